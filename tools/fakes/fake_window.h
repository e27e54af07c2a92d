// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "controller/main_controller.h"
#include "fakes/fake_controls.h"
#include "fakes/scripted_selections.h"

// The calculator window without a toolkit: fake controls in their creation state,
// scripted dialogs and the real controller, which has run FormCreate.
class FakeWindow : public FakeControls {
public:
    FakeWindow();
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    // Runs ButtonNClick (1 to 7); false for another number.
    bool Press(int button);
    // From now on every control change and label write is noted in Journal.
    void StartJournal();

    ScriptedSelections Selections;
    std::string Separator = ",";  // the locale's decimal separator, read at every use
    std::vector<std::string> Journal;
    MainController Controller;
};
