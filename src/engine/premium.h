// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "engine/tariff_state.h"
#include "engine/vehicle_group.h"

// The checked states of the four check boxes that pick the regime and the person.
struct RegimeFlags {
    bool Foreign = false;      // Inostrannoe
    bool Transit = false;      // Transit
    bool UnionState = false;   // BukBox: Belarus, Ukraine or Kazakhstan
    bool LegalEntity = false;  // JurLico
};

// Computes the bounded premium in roubles for a vehicle of that group (NoGroup, no
// vehicle chosen, gives 0). In the transit and foreign regimes it writes that
// regime's Kt, Kbm, Kvs and Ko into the state first; they stay there.
double ComputeTariff(TariffState& state, VehicleGroup group, const RegimeFlags& flags);

// The premium as the result label shows it: "%9.2f" with the given separator.
std::string PremiumText(double tariff, std::string_view decimalSeparator);
