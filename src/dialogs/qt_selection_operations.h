#pragma once

#include <filesystem>
#include <optional>

#include "dialogs/selection_operations.h"

// The selection operations of the calculator window, each through its real
// modal dialog.
class QtSelectionOperations : public SelectionOperations {
public:
    // Without a file the territory dialog reads the one beside the executable,
    // its path formed anew at every opening.
    explicit QtSelectionOperations(std::optional<std::filesystem::path> territoryFile = std::nullopt);

    bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                           std::uint8_t& vehicleRow) override;
    bool SelectTerritory(std::string& name, double& k1, double& k2) override;
    bool SelectExperience(std::string& caption, double& kvs) override;
    bool SelectPower(std::string& caption, double& km) override;
    bool SelectPeriod(std::string& caption, double& ks) override;
    bool SelectTerm(std::string& caption, double& kp) override;

private:
    std::optional<std::filesystem::path> territoryFile_;
};
