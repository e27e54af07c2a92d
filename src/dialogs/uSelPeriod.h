// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "dialogs/list_selection_dialog.h"

// The period of use dialog over KsTable; opens on row 7 (coefficient 1).
class TfrmSelPeriod : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelPeriod(QWidget* parent = nullptr);
};

// SelectCoefficientRow over a TfrmSelPeriod on this call's stack.
bool SelectPeriod(std::string& caption, double& ks, QWidget* parent = nullptr);
