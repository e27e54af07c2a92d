// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "controller/main_controller.h"

// The calculator window's choice buttons and the dialog each opens.
struct Choice {
    const char* button;
    const char* dialog;  // its object name, "" for a dialog not written here yet
};

inline const char* DialogObjectName(Selection selection)
{
    switch (selection) {
    case Selection::VehicleType: return "frmSelbase";
    case Selection::Territory: return "frmSelCity";
    case Selection::Experience: return "frmSelExp";
    case Selection::Power: return "frmSelPower";
    case Selection::Period: return "frmSelPeriod";
    case Selection::Term: return "frmSelSrok";
    }
    return "";
}

// Every button of the window that opens a dialog, in the window's order.
inline std::vector<Choice> ChoiceButtons()
{
    std::vector<Choice> choices;
    for (const MainButton& button : MainButtons)
        if (button.Opens)
            choices.push_back({button.Name, DialogObjectName(*button.Opens)});
    return choices;
}

inline const std::vector<Choice> Choices = ChoiceButtons();
