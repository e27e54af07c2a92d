// SPDX-License-Identifier: MIT
#pragma once

// The program's own keyboard layout service. The desktop's layout is shared by
// every program and is left alone; the layout loaded here is put in force for
// this program only, by remapping the keys that reach its widgets.

using KeyboardLayoutHandle = const void*;

// Eight hexadecimal digits and the terminating zero.
inline constexpr int KeyboardLayoutNameLength = 9;
// Makes the loaded layout the active one.
inline constexpr unsigned KeyboardLayoutActivate = 1;
// "00000419", the Russian layout (language 0419): the only one this program has.
inline constexpr char RussianKeyboardLayout[] = "00000419";

// Loads the layout named by `layoutName` and, with KeyboardLayoutActivate, puts it
// in force: at once if the application object exists, else as soon as it has been
// made. Returns null for a layout this program does not have, and changes nothing then.
KeyboardLayoutHandle LoadKeyboardLayoutA(const char* layoutName, unsigned flags);
