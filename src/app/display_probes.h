// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/socket_probe.h"

// An X display name as libxcb reads it: [PROTOCOL/][HOST]:DISPLAY[.SCREEN].
struct XDisplayName {
    std::string protocol;
    std::string host;
    int display = 0;
    int screen = 0;
};
// Empty where libxcb would refuse the name; a name that is a socket path is
// not read here either.
std::optional<XDisplayName> ParseXDisplayName(std::string_view name);

// The questions asked in process, each bounded by the caller's poll: the X
// connection set-up (with the authorisation libxcb would send), Wayland's
// wl_display.sync, the start of a D-Bus authentication. Null where the answer
// needs something that could block unbounded (a host name to look up, a form
// only libxcb or libdbus knows): then XDisplayOpens in a child, or nothing.
// An X name that libxcb would refuse gives a probe that has already said No.
std::unique_ptr<SocketProbe> XDisplayProbe(const std::string& name);
std::unique_ptr<SocketProbe> WaylandProbe(const std::string& path);
std::unique_ptr<SocketProbe> BusProbe(const std::string& address);

// Whether the X display `name` opens and has the screen the name asks for, as
// Qt's X platform opens it with libxcb. Blocks until the server answers: ask it
// through ChildProbe.
bool XDisplayOpens(const std::string& name);

// The platform names Qt can load (the keys of its platform plugins), sorted:
// those in `pluginPath` (its -platformpluginpath or QT_QPA_PLATFORM_PLUGIN_PATH),
// in "platforms" of each folder of QT_PLUGIN_PATH, of Qt's own plugin folder
// and of the program's folder.
std::vector<std::string> QtPlatformKeys(const std::string& pluginPath);
