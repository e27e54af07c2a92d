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

// Shows the dialog; on acceptance writes the coefficient and then the caption
// of the chosen row and returns true, otherwise writes nothing. The dialog lives
// on this call's stack, so it goes on every path out, an exception too.
bool SelectTerm(std::string& caption, double& kp, QWidget* parent = nullptr);
