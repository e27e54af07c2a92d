#pragma once

#include <QSize>

// The calculator window's choice buttons and the dialog each opens, with the
// dialog's designed inside at 96 dpi.
struct Choice {
    const char* button;
    const char* dialog;
    QSize inside;
};

inline const Choice Choices[] = {
    {"Button1", "frmSelbase", {681, 292}},   {"Button3", "frmSelCity", {517, 229}},
    {"Button4", "frmSelExp", {414, 87}},     {"Button5", "frmSelPower", {406, 109}},
    {"Button6", "frmSelPeriod", {414, 228}}, {"Button7", "frmSelSrok", {408, 203}},
};
