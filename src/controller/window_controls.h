// SPDX-License-Identifier: MIT
#pragma once

// The controls of the calculator window that its behaviour reaches, each written
// once. The controller's MainControls, the Qt window's members and bindings and
// the fake window are all made from these lists, so a new control is one line
// here plus its place in the window's layout.

// The check boxes, in the window's order (scripts and snapshots name them so):
// X(name, enabled when the window is made, the controller's handler of a change).
#define OSAGO_CHECK_BOXES(X)                                                                       \
    X(Inostrannoe, true, InostrannoeClick)                                                         \
    X(BukBox, false, BukBoxClick)                                                                  \
    X(NoLimit, true, NoLimitClick)                                                                 \
    X(KnBox, true, KnBoxClick)                                                                     \
    X(JurLico, true, JurLicoClick)                                                                 \
    X(Transit, true, TransitClick)

// The labels the controller writes, in the window's order: the six that show the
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
