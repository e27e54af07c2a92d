// SPDX-License-Identifier: MIT
#pragma once

// The keyboard layout service as start-up calls it. On Windows it is the
// system's own (LoadKeyboardLayoutW), with the program's key-place layer only
// where the Russian layout does not type Cyrillic; elsewhere the desktop's
// layout is shared by every program and is left alone, and the layout loaded
// here is put in force for this program only, by remapping the keys that reach
// its widgets.

using KeyboardLayoutHandle = const void*;

// Eight hexadecimal digits and the terminating zero.
inline constexpr int KeyboardLayoutNameLength = 9;
// Makes the loaded layout the active one.
inline constexpr unsigned KeyboardLayoutActivate = 1;
// "00000419", the Russian layout (language 0419).
inline constexpr char RussianKeyboardLayout[] = "00000419";

// Loads the layout named by `layoutName` and, with KeyboardLayoutActivate, puts it
// in force: at once if the application object exists, else as soon as it has been
// made. Outside Windows the Russian layout is the only one there is: any other
// name gives null and changes nothing. On Windows the result is the system's
// (LoadKeyboardLayoutW's), and start-up does not look at it.
KeyboardLayoutHandle LoadProgramKeyboardLayout(const char* layoutName, unsigned flags);
