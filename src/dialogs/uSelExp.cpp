#include "dialogs/uSelExp.h"

#include "tables/table_choice.h"

TfrmSelExp::TfrmSelExp(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(QStringLiteral("frmSelExp"),
                                                  QStringLiteral("Выберите возраст и стаж водителя"),
                                                  QSize(414, 87), QStringLiteral("Возраст и стаж водителя"),
                                                  KvsTable, true),
                          parent)
{
}

bool SelectExperience(std::string& caption, double& kvs, QWidget* parent)
{
    TfrmSelExp dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TakeCoefficientRow(KvsTable, dialog.SelectedRow(), caption, kvs);
    return true;
}
