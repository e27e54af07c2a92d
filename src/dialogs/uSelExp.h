#pragma once

#include <string>

#include "dialogs/list_selection_dialog.h"

// The age and experience dialog over KvsTable; opens on row 3 (coefficient 1).
class TfrmSelExp : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelExp(QWidget* parent = nullptr);
};

// Shows the dialog; on acceptance writes the coefficient and then the caption
// of the chosen row and returns true, otherwise writes nothing. The dialog lives
// on this call's stack, so it goes on every path out, an exception too.
bool SelectExperience(std::string& caption, double& kvs, QWidget* parent = nullptr);
