// SPDX-License-Identifier: MIT
#include "app/display_probes.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cstdint>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef OSAGO_HAVE_XCB
#include <xcb/xcb.h>
#endif

// libxcb, which Qt's X platform itself connects with: the same parsing of the
// name, the same transports and the same authorisation, so what opens here
// opens for Qt. Qt gives up where the screen is not there.
bool XDisplayOpens(const std::string& name)
{
#ifdef OSAGO_HAVE_XCB
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(name.c_str(), &screen);
    const bool open = xcb_connection_has_error(connection) == 0 && screen >= 0
        && screen < xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return open;
#else
    return !name.empty();  // the rest is left to Qt
#endif
}

// A compositor that takes the connection answers wl_display.sync (object 1,
// request 0, 12 bytes, new callback object 2) with the callback's done event:
// any byte back will do.
bool WaylandCompositorAnswers(const std::string& path)
{
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::uint32_t sync[3] = {1, 12u << 16, 2};
    char reply = 0;
    const bool answers =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
        && send(fd, sync, sizeof sync, MSG_NOSIGNAL) == sizeof sync && recv(fd, &reply, 1, 0) == 1;
    close(fd);
    return answers;
}

// Qt's Wayland platforms are plugins of their own, often not installed; Qt
// looks for platform plugins in QT_QPA_PLATFORM_PLUGIN_PATH, in "platforms" of
// each folder of QT_PLUGIN_PATH and in its own plugin folder.
bool QtHasWaylandPlatform()
{
    const QChar separator = QDir::listSeparator();
    QStringList folders =
        qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(separator, Qt::SkipEmptyParts);
    for (const QString& folder :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(separator, Qt::SkipEmptyParts))
        folders << folder + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    for (const QString& folder : folders)
        if (!QDir(folder).entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}
