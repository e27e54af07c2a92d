// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "dialogs/list_selection_dialog.h"

// The age and experience dialog over KvsTable; opens on row 3 (coefficient 1).
class TfrmSelExp : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelExp(QWidget* parent = nullptr);
};

// SelectCoefficientRow over a TfrmSelExp on this call's stack.
bool SelectExperience(std::string& caption, double& kvs, QWidget* parent = nullptr);
