// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "tables/coefficient_tables.h"

// The six selections, by what each chooses.
enum class Selection { VehicleType, Territory, Experience, Power, Period, Term };

// The table a coefficient selection lists; nullptr for the vehicle type and the
// territory.
const CoefficientTable* CoefficientTableOf(Selection selection);

// The six selection dialogs as the calculator window calls them. Each shows its
// dialog modally and returns true only when the user accepted a row; only then
// are its outputs written (straight into the caller's variables). On false
// nothing has been written. An exception may pass through (the caller stops).
// Texts are UTF-8.
class SelectionOperations {
public:
    virtual ~SelectionOperations() = default;
    virtual bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                                   std::uint8_t& vehicleRow) = 0;
    virtual bool SelectTerritory(std::string& name, double& k1, double& k2) = 0;
    virtual bool SelectExperience(std::string& caption, double& kvs) = 0;
    virtual bool SelectPower(std::string& caption, double& km) = 0;
    virtual bool SelectPeriod(std::string& caption, double& ks) = 0;
    virtual bool SelectTerm(std::string& caption, double& kp) = 0;
};
