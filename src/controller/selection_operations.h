// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "tables/coefficient_tables.h"

// The selections, by what each chooses, in the order of their buttons. Each is
// the operation Select<name> of SelectionOperations. X(name).
#define OSAGO_SELECTIONS(X)                                                                        \
    X(VehicleType)                                                                                 \
    X(Territory)                                                                                   \
    X(Experience)                                                                                  \
    X(Power)                                                                                       \
    X(Period)                                                                                      \
    X(Term)

#define OSAGO_SELECTION_ENUMERATOR(name) name,
enum class Selection { OSAGO_SELECTIONS(OSAGO_SELECTION_ENUMERATOR) };
// Every selection, for whoever goes over all of them (the tests and the fakes).
inline constexpr Selection AllSelections[] = {
#define OSAGO_SELECTION_VALUE(name) Selection::name,
    OSAGO_SELECTIONS(OSAGO_SELECTION_VALUE)
#undef OSAGO_SELECTION_VALUE
};

// The name of its operation: "SelectVehicleType", ...
const char* SelectionName(Selection selection);
// Whether its dialog is one of the list dialogs (all but the territory's).
constexpr bool IsListSelection(Selection selection)
{
    return selection != Selection::Territory;
}

// The table a coefficient selection lists; nullptr for the vehicle type and the
// territory.
const CoefficientTable* CoefficientTableOf(Selection selection);

// The selection dialogs as the calculator window calls them. Each shows its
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
