// SPDX-License-Identifier: MIT
#include "dialogs/uSelExp.h"

namespace {

// Describes the dialog once, over KvsTable; the constructor builds the list from this constant and
// SelectExperience passes the same one on, so the rows and the result share a table.
constexpr CoefficientDialog ExperienceDialog{"frmSelExp",    "Выберите возраст и стаж водителя",
                                             QSize(414, 87), "Возраст и стаж водителя",
                                             KvsTable,       true};

}  // namespace

TfrmSelExp::TfrmSelExp(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(ExperienceDialog), parent)
{}

bool SelectExperience(std::string& caption, double& kvs, QWidget* parent)
{
    TfrmSelExp dialog(parent);
    return SelectCoefficientRow(dialog, ExperienceDialog, caption, kvs);
}
