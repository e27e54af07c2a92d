// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

// The controls of the calculator window that its behaviour reaches, each written
// once. The controller's MainControls, its resets and handler table, the Qt
// window's members, bindings and tab order, the fake window, its snapshot and
// journal and the script's names are all made from these lists, so a new control
// is one line here plus its place in the window's layout and in OSAGO_TAB_ORDER.

// The check boxes, in the window's order (scripts and snapshots name them so):
// X(name, enabled when the window is made, the controller's handler of a change).
#define OSAGO_CHECK_BOXES(X)                                                                       \
    X(Inostrannoe, true, InostrannoeClick)                                                         \
    X(BukBox, false, BukBoxClick)                                                                  \
    X(NoLimit, true, NoLimitClick)                                                                 \
    X(KnBox, true, KnBoxClick)                                                                     \
    X(JurLico, true, JurLicoClick)                                                                 \
    X(Transit, true, TransitClick)

// The labels the controller writes, in the window's order: those that show the
// choices, then the premium. X(name, text when the window is made).
#define OSAGO_LABELS(X)                                                                            \
    X(BaseLabel, "")                                                                               \
    X(MestoLabel, "")                                                                              \
    X(ExpLabel, "")                                                                                \
    X(PowerLabel, "")                                                                              \
    X(PeriodLabel, "")                                                                             \
    X(SrokLabel, "")                                                                               \
    X(Itogo, "0")

// Each choice button with the label that shows what it chose: X(button, label).
#define OSAGO_CHOICES(X)                                                                           \
    X(Button1, BaseLabel)                                                                          \
    X(Button3, MestoLabel)                                                                         \
    X(Button4, ExpLabel)                                                                           \
    X(Button5, PowerLabel)                                                                         \
    X(Button6, PeriodLabel)                                                                        \
    X(Button7, SrokLabel)

// The buttons, by number: X(name, the controller's handler of a press, the
// selection it opens or std::nullopt).
#define OSAGO_BUTTONS(X)                                                                           \
    X(Button1, Button1Click, Selection::VehicleType)                                               \
    X(Button2, Button2Click, std::nullopt)                                                         \
    X(Button3, Button3Click, Selection::Territory)                                                 \
    X(Button4, Button4Click, Selection::Experience)                                                \
    X(Button5, Button5Click, Selection::Power)                                                     \
    X(Button6, Button6Click, Selection::Period)                                                    \
    X(Button7, Button7Click, Selection::Term)

// The window's focus order, every box, button and the class list once (checked
// below), then the premium, for those who cannot see it: X(name).
#define OSAGO_TAB_ORDER(X)                                                                         \
    X(Button1)                                                                                     \
    X(Button2)                                                                                     \
    X(Button3)                                                                                     \
    X(Button4)                                                                                     \
    X(NoLimit)                                                                                     \
    X(Button5)                                                                                     \
    X(Button6)                                                                                     \
    X(Button7)                                                                                     \
    X(Inostrannoe)                                                                                 \
    X(JurLico)                                                                                     \
    X(Transit)                                                                                     \
    X(KnBox)                                                                                       \
    X(KbmBox)                                                                                      \
    X(BukBox)                                                                                      \
    X(Itogo)

namespace window_controls {

#define OSAGO_FOCUSABLE_NAME(name, ...) #name,
inline constexpr std::string_view Focusable[] = {
    OSAGO_CHECK_BOXES(OSAGO_FOCUSABLE_NAME) OSAGO_BUTTONS(OSAGO_FOCUSABLE_NAME) "KbmBox", "Itogo"};
inline constexpr std::string_view TabOrder[] = {OSAGO_TAB_ORDER(OSAGO_FOCUSABLE_NAME)};
#undef OSAGO_FOCUSABLE_NAME

constexpr bool EachOnceInTabOrder()
{
    for (std::string_view name : Focusable) {
        std::size_t times = 0;
        for (std::string_view placed : TabOrder)
            times += placed == name ? 1 : 0;
        if (times != 1)
            return false;
    }
    return std::size(TabOrder) == std::size(Focusable);
}

static_assert(EachOnceInTabOrder(),
              "OSAGO_TAB_ORDER must name every check box, button, KbmBox and Itogo once");

}  // namespace window_controls
