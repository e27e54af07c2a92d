// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "dialogs/list_selection_dialog.h"

// The engine power dialog over KmTable; opens on row 2 (coefficient 1).
class TfrmSelPower : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelPower(QWidget* parent = nullptr);
};

// SelectCoefficientRow over a TfrmSelPower on this call's stack.
bool SelectPower(std::string& caption, double& km, QWidget* parent = nullptr);
