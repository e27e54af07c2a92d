// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

// On X, gives the window's WM_ICON_NAME the value and encoding of its WM_NAME,
// which Qt leaves out (Qt sets only _NET_WM_ICON_NAME from the icon text). Older
// task bars and pagers read the ICCCM name. Does nothing on other platforms.
void MirrorTitleAsIconName(QWidget& window);
