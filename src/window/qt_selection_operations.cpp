// SPDX-License-Identifier: MIT
#include "window/qt_selection_operations.h"

#include "dialogs/uSelBase.h"
#include "dialogs/uSelCity.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"

// Passes each selection on to the global function of the same name, adding the stored parent as
// its last argument. The caller's references and the bool result go straight through, and nothing
// chosen is kept here between calls.
QtSelectionOperations::QtSelectionOperations(std::optional<std::filesystem::path> territoryFile,
                                             QWidget* parent)
    : territoryFile_(std::move(territoryFile)), parent_(parent)
{}

bool QtSelectionOperations::SelectVehicleType(std::string& caption, bool& isTractor,
                                              double& baseRate, std::uint8_t& vehicleRow)
{
    // The leading :: is needed: without it the name would find this member function, not the
    // dialog's.
    return ::SelectVehicleType(caption, isTractor, baseRate, vehicleRow, parent_);
}

bool QtSelectionOperations::SelectTerritory(std::string& name, double& k1, double& k2)
{
    // A file given at construction wins; otherwise TerritoryFilePath() is called at each opening,
    // and only then.
    return ::SelectTerritory(name, k1, k2, territoryFile_ ? *territoryFile_ : TerritoryFilePath(),
                             parent_);
}

bool QtSelectionOperations::SelectExperience(std::string& caption, double& kvs)
{
    return ::SelectExperience(caption, kvs, parent_);
}

bool QtSelectionOperations::SelectPower(std::string& caption, double& km)
{
    return ::SelectPower(caption, km, parent_);
}

bool QtSelectionOperations::SelectPeriod(std::string& caption, double& ks)
{
    return ::SelectPeriod(caption, ks, parent_);
}

bool QtSelectionOperations::SelectTerm(std::string& caption, double& kp)
{
    return ::SelectTerm(caption, kp, parent_);
}
