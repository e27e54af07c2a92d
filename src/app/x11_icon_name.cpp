// SPDX-License-Identifier: MIT
#include "app/x11_icon_name.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(OSAGO_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>

#include <xcb/xcb.h>

// Copies a window's WM_NAME to its WM_ICON_NAME through xcb, bytes and type alike, so the encoding
// carries over unchanged. The name is read back from the X server, so it must have been written
// before the call. Built without xcb, the function is empty.
void MirrorTitleAsIconName(QWidget& window)
{
    // Only the xcb platform's windows are X windows; offscreen answers the X
    // interface too, without a connection.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());  // made with its WM_NAME
    // The length counts four-byte units, so 1024 asks for up to 4096 bytes.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    xcb_get_property_reply_t* name = xcb_get_property_reply(connection, cookie, nullptr);
    if (!name)
        return;
    // A window without the property answers with type none, and then the icon name stays
    // untouched.
    if (name->format == 8 && name->type != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_ICON_NAME,
                            name->type, 8,
                            static_cast<std::uint32_t>(xcb_get_property_value_length(name)),
                            xcb_get_property_value(name));
    std::free(name);
    xcb_flush(connection);
}

#else

void MirrorTitleAsIconName(QWidget&) {}

#endif
