// SPDX-License-Identifier: MIT
#pragma once

#include <QChar>
#include <QtGlobal>

// What the Russian (ЙЦУКЕН) layout gives for a key, found by the key's place on
// the keyboard. Only the keys whose character the Russian layout changes are
// known: the letter keys, the punctuation keys that carry letters there, and the
// shifted digits and slashes it reassigns. Anything else gives a null QChar.

// The keyboard's own code of a key, as key events carry it, names its place
// whatever layout the desktop has: on Windows it is the PC scan code itself; on
// X11 and Wayland the xkb keycode, Linux's code of the key (that scan code) + 8.
#if defined(Q_OS_WIN)
inline constexpr quint32 NativeScanCodeOffset = 0;
#else
inline constexpr quint32 NativeScanCodeOffset = 8;
#endif

// By the keyboard's own code of the key (QKeyEvent::nativeScanCode).
QChar RussianCharForScanCode(quint32 scanCode, bool shifted);

// By the Qt key of the US layout, for events that bring no native code (the
// offscreen platform, synthetic events). Shifted punctuation has keys of its own
// (Qt::Key_BraceLeft for '{'), so `shifted` only picks the case of letters.
QChar RussianCharForUsKey(int key, bool shifted);
