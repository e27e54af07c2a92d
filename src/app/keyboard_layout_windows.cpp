// SPDX-License-Identifier: MIT
#include <cstring>

#include <windows.h>

#include "app/keyboard_layout.h"
#include "app/russian_keyboard_filter.h"

namespace {

constexpr LANGID RussianLanguage = 0x0419;
constexpr UINT VKeyPlace = 0x2F;  // scan code of the key that carries "м" in the Russian layout
// ToUnicodeEx leaves the keyboard's dead-key state as it was.
constexpr UINT KeepKeyboardState = 0x4;

bool IsRussian(const char* layoutName)
{
    return layoutName && std::strcmp(layoutName, RussianKeyboardLayout) == 0;
}

// Whether `layout` really types Russian letters: Wine, for one, loads any layout
// by name but keeps typing what the X server's own layout gives.
bool TypesCyrillic(HKL layout)
{
    if (!layout || LOWORD(reinterpret_cast<ULONG_PTR>(layout)) != RussianLanguage)
        return false;
    const UINT virtualKey = MapVirtualKeyExW(VKeyPlace, MAPVK_VSC_TO_VK, layout);
    const BYTE noModifiers[256] = {};
    wchar_t typed[4] = {};
    const int count =
        ToUnicodeEx(virtualKey, VKeyPlace, noModifiers, typed, 4, KeepKeyboardState, layout);
    return count == 1 && typed[0] == L'\u043C';  // "м"
}

}  // namespace

KeyboardLayoutHandle LoadProgramKeyboardLayout(const char* layoutName, unsigned flags)
{
    if (!layoutName || std::strlen(layoutName) + 1 != KeyboardLayoutNameLength)
        return nullptr;
    wchar_t wideName[KeyboardLayoutNameLength] = {};
    for (int i = 0; layoutName[i]; ++i)
        wideName[i] = static_cast<unsigned char>(layoutName[i]);
    const bool activate = flags & KeyboardLayoutActivate;
    HKL layout = LoadKeyboardLayoutW(wideName, activate ? KLF_ACTIVATE : 0);
    // Where the Russian layout types no Cyrillic, the key places are remapped instead.
    if (activate && IsRussian(layoutName) && !TypesCyrillic(layout))
        InstallRussianKeyboardFilter();
    return layout;
}
