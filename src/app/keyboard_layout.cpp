// SPDX-License-Identifier: MIT
#include "app/keyboard_layout.h"

#include <cstring>

#include "app/russian_keyboard_filter.h"

namespace {

struct KeyboardLayout {
    const char* Name;
};

constexpr KeyboardLayout Russian{RussianKeyboardLayout};

}  // namespace

KeyboardLayoutHandle LoadProgramKeyboardLayout(const char* layoutName, unsigned flags)
{
    // The null test must come first, as strcmp cannot take a null name.
    if (!layoutName || std::strcmp(layoutName, Russian.Name) != 0)
        return nullptr;
    if (flags & KeyboardLayoutActivate)
        InstallRussianKeyboardFilter();
    // The handle points to a constant: repeated loads give the same one, and nobody frees it.
    return &Russian;
}
