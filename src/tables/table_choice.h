// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "tables/coefficient_tables.h"

// What an accepted row of a list dialog hands back. Shared by the real dialogs and
// by everything that stands in for them, so the outputs are worked out in one place.

// The built-in tables write their numbers with a comma; they are converted with
// that comma whatever the user's separator is, so a choice never fails.
inline constexpr char TableDecimalSeparator[] = ",";

// Vehicle type row (1-4, 6-16): writes the four outputs in the dialog's order
// (flag, caption, rate and row cleared first, then set from the row).
void TakeVehicleRow(int row, std::string& caption, bool& isTractor, double& baseRate,
                    std::uint8_t& vehicleRow);

// Coefficient row: the value is written before the caption.
void TakeCoefficientRow(const CoefficientTable& table, int row, std::string& caption,
                        double& coefficient);
