// SPDX-License-Identifier: MIT
#include "dialogs/uSelPeriod.h"

namespace {

// Keeps the period dialog's description in one constant over KsTable, used both to build the list
// and to take the accepted row's result.
constexpr CoefficientDialog PeriodDialog{
    "frmSelPeriod", "Выберите период использования ТС", QSize(414, 228), "Период", KsTable, true};

}  // namespace

TfrmSelPeriod::TfrmSelPeriod(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(PeriodDialog), parent)
{}

bool SelectPeriod(std::string& caption, double& ks, QWidget* parent)
{
    TfrmSelPeriod dialog(parent);
    return SelectCoefficientRow(dialog, PeriodDialog, caption, ks);
}
