// SPDX-License-Identifier: MIT
#include "app/display_gate.h"

bool DisplayGateOpen(int, char**)
{
    return true;  // a Windows program always has the desktop it was started on
}
