// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/list_selection_dialog.h"

// The vehicle type dialog over VehicleTypeTable; opens on row 2, "  - физических
// лиц". The header rows 0 and 5 can be selected but never accepted.
class TfrmSelbase : public ListSelectionDialog {
    Q_OBJECT
public:
    explicit TfrmSelbase(QWidget* parent = nullptr);
};

// Shows the dialog; on acceptance writes the four outputs of the chosen row and
// returns true, otherwise writes nothing. The dialog lives on this call's stack,
// so it goes on every path out, an exception too. With a parent it is that
// window's dialog, still a top-level window of its own.
bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                       std::uint8_t& vehicleRow, QWidget* parent = nullptr);
