#include "dialogs/uSelPower.h"

#include "tables/table_choice.h"

TfrmSelPower::TfrmSelPower(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(QStringLiteral("frmSelPower"),
                                                  QStringLiteral("Выберите мощность автомобиля"),
                                                  QSize(406, 109), QStringLiteral("Мощность двигателя"),
                                                  KmTable, true),
                          parent)
{
}

bool SelectPower(std::string& caption, double& km, QWidget* parent)
{
    TfrmSelPower dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeCoefficientRow(KmTable, dialog.SelectedRow(), caption, km);
    return true;
}
