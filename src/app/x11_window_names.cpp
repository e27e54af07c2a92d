// SPDX-License-Identifier: MIT
#include "app/x11_window_names.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if defined(OSAGO_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace {

// Only the xcb platform's windows are X windows; offscreen answers the X
// interface too, without a connection.
xcb_connection_t* XConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    const auto length = static_cast<std::uint16_t>(std::strlen(name));
    // The 0 asks the server to create the atom if it does not exist yet. The reply costs a round
    // trip, and without one the result stays XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr);
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (reply)
        atom = reply->atom;
    std::free(reply);
    return atom;
}

void SetText(xcb_connection_t* connection, xcb_window_t id, xcb_atom_t property, xcb_atom_t type,
             const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Format 8 makes the length a count of bytes, not characters: six Cyrillic letters are 12
    // bytes in UTF-8.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, type, 8,
                        static_cast<std::uint32_t>(bytes.size()), bytes.constData());
}

// Popups and tool tips are never named to the desktop.
bool IsNamedWindow(const QWidget& widget)
{
    const Qt::WindowType type = widget.windowType();
    // isWindow() leaves out child widgets, whose names no task bar shows.
    return widget.isWindow() && type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop;
}

}  // namespace

bool X11WindowNames::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Show comes after the native window is made with its title, before it is
    // mapped; the others after Qt has written the changed title.
    case QEvent::Show:
    case QEvent::WindowTitleChange:
    // The modified mark is part of the shown title where the caption has the [*] placeholder, so
    // this changes the title too.
    case QEvent::ModifiedChange:
    case QEvent::IconTextChange:
        if (watched->isWidgetType()) {
            auto& widget = static_cast<QWidget&>(*watched);
            // internalWinId() is 0 until the native window exists, whereas winId() would create it
            // here, too early. A title set before that is written at Show.
            if (IsNamedWindow(widget) && widget.internalWinId())
                Write(widget);
        }
        break;
    default: break;
    }
    // The event is only observed; returning true would keep it from the widget.
    return false;
}

void X11WindowNames::Write(QWidget& window)
{
    xcb_connection_t* connection = XConnection();
    const QWindow* handle = window.windowHandle();
    if (!connection || !handle)
        return;
    // Asked for once and then kept, since an atom stays the same for the life of the X server.
    // After a failure it is still XCB_ATOM_NONE, so the next call asks again.
    if (utf8String_ == XCB_ATOM_NONE)
        utf8String_ = InternAtom(connection, "UTF8_STRING");
    if (utf8String_ == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // The window handle has the title as Qt shows it, with the [*] placeholder resolved; the
    // widget's windowTitle() would still contain it.
    const QString title = handle->title();
    const QString iconText = window.windowIconText();
    SetText(connection, id, XCB_ATOM_WM_NAME, utf8String_, title);
    SetText(connection, id, XCB_ATOM_WM_ICON_NAME, utf8String_,
            iconText.isEmpty() ? title : iconText);
    // xcb only queues the changes; without the flush they could wait until something else is sent.
    xcb_flush(connection);
}

#else

bool X11WindowNames::eventFilter(QObject*, QEvent*)
{
    return false;
}

void X11WindowNames::Write(QWidget&) {}

#endif
