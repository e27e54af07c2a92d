// SPDX-License-Identifier: MIT
#include "app/display_check.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cstdlib>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef OSAGO_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// libxcb, which Qt's X platform itself connects with: the same parsing of
// DISPLAY, the same transports and the same authorisation, so what opens
// here opens for Qt.
bool XDisplayAnswers()
{
    if (!IsSet("DISPLAY"))
        return false;
#ifdef OSAGO_HAVE_XCB
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool open = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return open;
#else
    return true;  // left to Qt
#endif
}

// A Wayland display is a Unix socket: WAYLAND_DISPLAY itself when it is an
// absolute path, else that name in XDG_RUNTIME_DIR.
bool WaylandDisplayAnswers()
{
    if (!IsSet("WAYLAND_DISPLAY"))
        return false;
    std::string path = std::getenv("WAYLAND_DISPLAY");
    if (path.front() != '/') {
        if (!IsSet("XDG_RUNTIME_DIR"))
            return false;
        path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
    }
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool open = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return open;
}

// Qt's Wayland platforms are plugins of their own, often not installed; without
// one Qt cannot use a compositor however well it answers.
bool WaylandPlatformInstalled()
{
    QStringList folders =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders)
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("*qwayland*")}, QDir::Files)
                 .isEmpty())
            return true;
    return false;
}

}  // namespace

bool DisplayCanBeOpened()
{
    if (IsSet("QT_QPA_PLATFORM"))
        return true;
    return XDisplayAnswers() || (WaylandDisplayAnswers() && WaylandPlatformInstalled());
}
