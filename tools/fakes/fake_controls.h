// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "fakes/fake_check_box.h"
#include "fakes/fake_class_list.h"
#include "fakes/fake_label.h"
#include "tables/coefficient_tables.h"
#include "window/controller/main_controller.h"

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

    // The six check boxes in the window's order; scripts and snapshots name them so.
    std::array<FakeCheckBox*, 6> Boxes() { return BoxesOf<FakeCheckBox>(*this); }
    std::array<const FakeCheckBox*, 6> Boxes() const { return BoxesOf<const FakeCheckBox>(*this); }

    // The check box of that name, or nullptr.
    FakeCheckBox* Box(std::string_view name)
    {
        for (FakeCheckBox* box : Boxes())
            if (box->Name() == name)
                return box;
        return nullptr;
    }

    MainControls Refs()
    {
        return {Inostrannoe, BukBox,     NoLimit,  KnBox,      JurLico,     Transit,   KbmBox,
                BaseLabel,   MestoLabel, ExpLabel, PowerLabel, PeriodLabel, SrokLabel, Itogo};
    }

private:
    template <class Box, class Controls> static std::array<Box*, 6> BoxesOf(Controls& c)
    {
        return {&c.Inostrannoe, &c.BukBox, &c.NoLimit, &c.KnBox, &c.JurLico, &c.Transit};
    }
};
