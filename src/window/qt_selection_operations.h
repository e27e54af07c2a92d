// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>

#include "controller/selection_operations.h"

class QWidget;

// The selection operations of the calculator window, each through its real
// modal dialog.
class QtSelectionOperations : public SelectionOperations {
public:
    // Without a file the territory dialog reads the one beside the executable,
    // its path formed anew at every opening. The dialogs belong to `parent`, the
    // calculator window: they stay above it, share its task-bar entry and are
    // centred on its screen.
    explicit QtSelectionOperations(
        std::optional<std::filesystem::path> territoryFile = std::nullopt,
        QWidget* parent = nullptr);

    bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                           std::uint8_t& vehicleRow) override;
    bool SelectTerritory(std::string& name, double& k1, double& k2) override;
    bool SelectExperience(std::string& caption, double& kvs) override;
    bool SelectPower(std::string& caption, double& km) override;
    bool SelectPeriod(std::string& caption, double& ks) override;
    bool SelectTerm(std::string& caption, double& kp) override;

private:
    std::optional<std::filesystem::path> territoryFile_;
    QWidget* parent_;
};
