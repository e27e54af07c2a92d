#pragma once

#include <string>

#include "dialogs/list_selection_dialog.h"

// The period of use dialog over KsTable; opens on row 7 (coefficient 1).
class TfrmSelPeriod : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelPeriod(QWidget* parent = nullptr);
};

// Shows the dialog; on acceptance writes the coefficient and then the caption
// of the chosen row and returns true, otherwise writes nothing. The dialog lives
// on this call's stack, so it goes on every path out, an exception too.
bool SelectPeriod(std::string& caption, double& ks, QWidget* parent = nullptr);
