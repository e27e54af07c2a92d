// SPDX-License-Identifier: MIT
#pragma once

#include "app/display_check.h"

// The application title, beside the main window's own caption.
inline constexpr char ApplicationTitle[] = "Расчет тарифа по ОСАГО 2006";

// Puts the Russian keyboard layout in force, makes the application and the main
// window, and runs the event loop until the window is closed. Returns the exit
// code. Where the window cannot be opened, one line on standard error and 1;
// `wait` bounds the wait for a display that takes the connection and is slow.
int RunCalculator(int& argc, char** argv, DisplayWait wait = StartupWait);
