// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QWidget;

// On X, writes each window's ICCCM names, WM_NAME and WM_ICON_NAME, as
// UTF8_STRING. Qt writes WM_NAME through Xlib in the C library's locale, which
// under the C locale means type STRING (Latin-1) holding UTF-8 bytes, and leaves
// WM_ICON_NAME out; older task bars and pagers read these. Installed as an event
// filter on the application, it rewrites both after each time Qt may have
// written WM_NAME: before a window is mapped and at every change of its title.
// Does nothing on other platforms.
class X11WindowNames : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // WM_NAME, the title Qt gave the window; WM_ICON_NAME, its icon text or,
    // without one, the title too.
    void Write(QWidget& window);

private:
    unsigned utf8String_ = 0;  // the atom, once asked for
};
