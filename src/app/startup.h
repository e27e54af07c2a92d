// SPDX-License-Identifier: MIT
#pragma once

// The application title, beside the main window's own caption.
inline constexpr char ApplicationTitle[] = "Расчет тарифа по ОСАГО 2006";

// Puts the Russian keyboard layout in force, makes the application and the main
// window, and runs the event loop until the window is closed. Returns the exit code.
int RunCalculator(int& argc, char** argv);
