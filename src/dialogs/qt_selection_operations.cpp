/*
 * Forwards each selection to the global function of the same name, which fills the caller's
 * references and whose bool goes back unchanged. The one piece of state is the optional territory
 * path, read only when a territory is selected.
 */
#include "dialogs/qt_selection_operations.h"

#include "dialogs/uSelBase.h"
#include "dialogs/uSelCity.h"
#include "dialogs/uSelExp.h"
#include "dialogs/uSelPeriod.h"
#include "dialogs/uSelPower.h"
#include "dialogs/uSelSrok.h"

QtSelectionOperations::QtSelectionOperations(std::optional<std::filesystem::path> territoryFile)
    : territoryFile_(std::move(territoryFile))
{
}

bool QtSelectionOperations::SelectVehicleType(std::string& caption, bool& isTractor,
                                              double& baseRate, std::uint8_t& vehicleRow)
{
    // Without the leading :: the name would find this member first and call itself endlessly.
    return ::SelectVehicleType(caption, isTractor, baseRate, vehicleRow);
}

bool QtSelectionOperations::SelectTerritory(std::string& name, double& k1, double& k2)
{
    // Only the presence of a path is tested, so even an empty one given to the constructor is
    // used.
    return ::SelectTerritory(name, k1, k2, territoryFile_ ? *territoryFile_ : TerritoryFilePath());
}

bool QtSelectionOperations::SelectExperience(std::string& caption, double& kvs)
{
    return ::SelectExperience(caption, kvs);
}

bool QtSelectionOperations::SelectPower(std::string& caption, double& km)
{
    return ::SelectPower(caption, km);
}

bool QtSelectionOperations::SelectPeriod(std::string& caption, double& ks)
{
    return ::SelectPeriod(caption, ks);
}

bool QtSelectionOperations::SelectTerm(std::string& caption, double& kp)
{
    return ::SelectTerm(caption, kp);
}
