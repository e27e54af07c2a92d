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
    std::string name;  // as Qt takes it: lower case, without its options
};

using EnvironmentLookup = char* (*)(const char* name);  // as std::getenv

// What Qt 6 takes from the arguments before it starts a platform, read as it
// reads them: "--name" for "-name", each option taking the argument after it
// (an option last without one is dropped), the last of the same option
// winning, nothing stopping the reading ("--" included).
struct QtPlatformArguments {
    bool platformGiven = false;
    std::string platform;  // -platform
    bool pluginPathGiven = false;
    std::string pluginPath;  // -platformpluginpath
    bool displayGiven = false;
    std::string display;  // -display, which the xcb platform reads
};
QtPlatformArguments ReadQtPlatformArguments(int argc, char** argv, const std::string& platform);

// The platforms Qt 6 tries, as it chooses them: the -platform argument, else
// QT_QPA_PLATFORM (names separated by ';', options after ':'), else Wayland then
// X11 where WAYLAND_DISPLAY is set or XDG_SESSION_TYPE is "wayland", else X11.
// The X display is that of the -display argument, else DISPLAY; the Wayland
// socket is found as libwayland finds it.
std::vector<PlatformCandidate> PlatformsQtTries(int argc, char** argv,
                                                EnvironmentLookup environment);

// Where Qt looks for platform plugins first: -platformpluginpath, else
// QT_QPA_PLATFORM_PLUGIN_PATH.
std::string PlatformPluginPath(int argc, char** argv, EnvironmentLookup environment);
