#include "dialogs/uSelSrok.h"

#include "tables/table_choice.h"

TfrmSelSrok::TfrmSelSrok(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(QStringLiteral("frmSelSrok"),
                                                  QStringLiteral("Выберите срок страхования"),
                                                  QSize(408, 203), QStringLiteral("Период"),
                                                  KpTable, false),
                          parent)
{
}

bool SelectTerm(std::string& caption, double& kp, QWidget* parent)
{
    TfrmSelSrok dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeCoefficientRow(KpTable, dialog.SelectedRow(), caption, kp);
    return true;
}
