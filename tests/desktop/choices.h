// SPDX-License-Identifier: MIT
#pragma once

// The calculator window's choice buttons and the dialog each opens.
struct Choice {
    const char* button;
    const char* dialog;
};

inline const Choice Choices[] = {
    {"Button1", "frmSelbase"},  {"Button3", "frmSelCity"},   {"Button4", "frmSelExp"},
    {"Button5", "frmSelPower"}, {"Button6", "frmSelPeriod"}, {"Button7", "frmSelSrok"},
};
