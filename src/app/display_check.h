// SPDX-License-Identifier: MIT
#pragma once

// The line on standard error when the program finds no display to open.
inline constexpr char NoDisplayMessage[] =
    "Не удается открыть дисплей X11 (DISPLAY не задан или недоступен): calculator needs a "
    "graphical desktop.";

// Whether the platform that Qt will pick can open its display, asked before the
// application object is made: without one Qt aborts with a core dump. An
// explicit QT_QPA_PLATFORM is taken as it stands (true). Otherwise true when
// the X display of DISPLAY accepts a connection, or a Wayland compositor
// listens on the socket of WAYLAND_DISPLAY and Qt has a Wayland platform.
bool DisplayCanBeOpened();
