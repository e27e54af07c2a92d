// SPDX-License-Identifier: MIT
#include "dialogs/uSelPower.h"

namespace {

// Defines the engine power dialog and its modal-style entry function. One constant description
// feeds both the dialog's design and SelectCoefficientRow, so the two work from the same table.
constexpr CoefficientDialog PowerDialog{"frmSelPower",   "Выберите мощность автомобиля",
                                        QSize(406, 109), "Мощность двигателя",
                                        KmTable,         true};

}  // namespace

TfrmSelPower::TfrmSelPower(QWidget* parent)
    : ListSelectionDialog(CoefficientDialogDesign(PowerDialog), parent)
{}

bool SelectPower(std::string& caption, double& km, QWidget* parent)
{
    TfrmSelPower dialog(parent);
    return SelectCoefficientRow(dialog, PowerDialog, caption, km);
}
