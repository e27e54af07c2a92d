#include "dialogs/uSelPeriod.h"

#include "tables/table_choice.h"

TfrmSelPeriod::TfrmSelPeriod(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(QStringLiteral("frmSelPeriod"),
                                                  QStringLiteral("Выберите период использования ТС"),
                                                  QSize(414, 228), QStringLiteral("Период"),
                                                  KsTable, true),
                          parent)
{
}

bool SelectPeriod(std::string& caption, double& ks, QWidget* parent)
{
    TfrmSelPeriod dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeCoefficientRow(KsTable, dialog.SelectedRow(), caption, ks);
    return true;
}
