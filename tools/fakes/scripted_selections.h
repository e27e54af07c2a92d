// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "controller/selection_operations.h"
#include "tables/coefficient_tables.h"

// The selection dialogs replaced by answers given in advance. An accepted list
// row is turned into outputs by the same code the real dialogs use.
class ScriptedSelections : public SelectionOperations {
public:
    using Dialog = Selection;

    struct Answer {
        Dialog Of = Dialog::VehicleType;
        bool Accept = false;
        int Row = 0;       // list dialogs: the accepted table row
        std::string Name;  // territory dialog
        double K1 = 0;
        double K2 = 0;
    };

    static Answer Cancel(Dialog of);
    static Answer AcceptRow(Dialog of, int row);
    static Answer AcceptTerritory(std::string name, double k1, double k2);

    // The answer of the next dialog to open; replaces one not yet used.
    void Expect(Answer answer) { pending_ = std::move(answer); }
    // Forgets an answer no dialog has used (the button was refused).
    void DropPending() { pending_.reset(); }
    bool HasPending() const { return pending_.has_value(); }

    // Dialogs opened so far, accepted or cancelled, in order.
    const std::vector<Dialog>& Opened() const { return opened_; }

    bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                           std::uint8_t& vehicleRow) override;
    bool SelectTerritory(std::string& name, double& k1, double& k2) override;
    bool SelectExperience(std::string& caption, double& kvs) override;
    bool SelectPower(std::string& caption, double& km) override;
    bool SelectPeriod(std::string& caption, double& ks) override;
    bool SelectTerm(std::string& caption, double& kp) override;

private:
    // Counts the opening and hands out the pending answer, which must be for this
    // dialog: a dialog opening without one is a fault of the test (std::logic_error).
    Answer Open(Dialog dialog);
    bool SelectCoefficient(Dialog dialog, std::string& caption, double& coefficient);

    std::optional<Answer> pending_;
    std::vector<Dialog> opened_;
};

// The dialog that button N of the window (MainButtons[N - 1]) opens; none for
// "Новый расчет" and for numbers that name no button.
std::optional<ScriptedSelections::Dialog> DialogOfButton(int button);
