// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// One platform that Qt will try to start on, in its order.
struct PlatformCandidate {
    enum class Kind {
        X11,      // xcb: `target` is the X display name, empty when none is given
        Wayland,  // `target` is the compositor's socket path, empty when it has none
        Other,    // a platform the program leaves to Qt (offscreen, vnc, eglfs, ...)
    };
    Kind kind = Kind::Other;
    std::string target;
};

using EnvironmentLookup = char* (*)(const char* name);  // as std::getenv

// The platforms Qt 6 tries, as it chooses them: the -platform argument, else
// QT_QPA_PLATFORM (names separated by ';', options after ':'), else Wayland then
// X11 where WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", else X11.
// The X display is that of the -display argument, else DISPLAY; the Wayland
// socket is found as libwayland finds it.
std::vector<PlatformCandidate> PlatformsQtTries(int argc, char** argv,
                                                EnvironmentLookup environment);
