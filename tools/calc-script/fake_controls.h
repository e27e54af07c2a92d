/*
 * Bundles one fake for each control the controller works with, set to its starting state, and
 * hands them all over as a single MainControls.
 */
#pragma once

#include "calc-script/fake_check_box.h"
#include "calc-script/fake_class_list.h"
#include "calc-script/fake_label.h"
#include "tables/coefficient_tables.h"
#include "window/main_controller.h"

// The window's controls as fakes, in their creation state.
struct FakeControls {
    FakeCheckBox Inostrannoe{"Inostrannoe"};
    FakeCheckBox BukBox{"BukBox", false};
    FakeCheckBox NoLimit{"NoLimit"};
    FakeCheckBox KnBox{"KnBox"};
    FakeCheckBox JurLico{"JurLico"};
    FakeCheckBox Transit{"Transit"};
    FakeClassList KbmBox{"KbmBox", KbmClassCount, KbmInitialClass};
    FakeLabel BaseLabel{"BaseLabel"};
    FakeLabel MestoLabel{"MestoLabel"};
    FakeLabel ExpLabel{"ExpLabel"};
    FakeLabel PowerLabel{"PowerLabel"};
    FakeLabel PeriodLabel{"PeriodLabel"};
    FakeLabel SrokLabel{"SrokLabel"};
    FakeLabel Itogo{"Itogo", "0"};

    // The list is positional, so its order must follow MainControls. Two labels swapped here would
    // still compile, and the controller would then write to the wrong one.
    MainControls Refs()
    {
        return {Inostrannoe, BukBox, NoLimit, KnBox, JurLico, Transit, KbmBox, BaseLabel,
                MestoLabel, ExpLabel, PowerLabel, PeriodLabel, SrokLabel, Itogo};
    }
};
