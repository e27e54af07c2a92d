#pragma once

#include <string>

#include "dialogs/list_selection_dialog.h"

// The engine power dialog over KmTable; opens on row 2 (coefficient 1).
class TfrmSelPower : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelPower(QWidget* parent = nullptr);
};

// Shows the dialog; on acceptance writes the coefficient and then the caption
// of the chosen row and returns true, otherwise writes nothing. The dialog lives
// on this call's stack, so it goes on every path out, an exception too.
bool SelectPower(std::string& caption, double& km, QWidget* parent = nullptr);
