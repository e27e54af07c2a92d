// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "dialogs/list_selection_dialog.h"

// The insurance term dialog over KpTable; opens with row 11 selected but, unlike
// the other list dialogs, not made the current row.
class TfrmSelSrok : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelSrok(QWidget* parent = nullptr);
};

// SelectCoefficientRow over a TfrmSelSrok on this call's stack.
bool SelectTerm(std::string& caption, double& kp, QWidget* parent = nullptr);
