// SPDX-License-Identifier: MIT
#include "dialogs/uSelBase.h"

#include "tables/table_choice.h"
#include "tables/vehicle_types.h"

namespace {

// Turns VehicleTypeTable into the design of a list dialog, runs that dialog and passes the
// accepted row number with the caller's outputs to TakeVehicleRow. Rows are added in table order,
// one per entry, so a row number is also a table index.
ListDialogDesign VehicleDialogDesign()
{
    ListDialogDesign design;
    design.ObjectName = QStringLiteral("frmSelbase");
    design.Title = QStringLiteral("Выберите тип транспортного средства");
    design.ListArea = QSize(681, 292);
    design.Columns = {{QStringLiteral("Тип транспортного средства"), 500},
                      {QStringLiteral("Ставка, руб"), 85},
                      {QStringLiteral("Тариф, %"), 70}};
    for (const VehicleType& type : VehicleTypeTable) {
        std::vector<QString> texts{QString::fromUtf8(type.Caption)};
        // A row that cannot be chosen keeps its caption alone, one text for three columns.
        if (type.Choosable)
            texts.insert(texts.end(),
                         {QString::fromUtf8(type.RateText), QString::fromUtf8(type.PercentText)});
        design.Rows.push_back(std::move(texts));
        // Pushed once for each row, so Acceptable stays parallel to Rows.
        design.Acceptable.push_back(type.Choosable);
    }
    design.DefaultRow = 2;
    design.FocusDefaultRow = true;
    return design;
}

}  // namespace

TfrmSelbase::TfrmSelbase(QWidget* parent) : ListSelectionDialog(VehicleDialogDesign(), parent) {}

bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                       std::uint8_t& vehicleRow, QWidget* parent)
{
    TfrmSelbase dialog(parent);
    // Returning before TakeVehicleRow leaves the caller's values untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeVehicleRow(dialog.SelectedRow(), caption, isTractor, baseRate, vehicleRow);
    return true;
}
