// SPDX-License-Identifier: MIT
#include "dialogs/uSelSrok.h"

namespace {

// Builds the insurance term dialog and runs its selection. Both steps read the one description
// below, so they share the same table and texts.
constexpr CoefficientDialog TermDialog{
    "frmSelSrok", "Выберите срок страхования", QSize(408, 203), "Период", KpTable, false};

}  // namespace

TfrmSelSrok::TfrmSelSrok(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(TermDialog), parent)
{}

bool SelectTerm(std::string& caption, double& kp, QWidget* parent)
{
    TfrmSelSrok dialog(parent);
    return SelectCoefficientRow(dialog, TermDialog, caption, kp);
}
