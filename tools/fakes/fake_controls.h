// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "controller/main_controller.h"
#include "fakes/fake_check_box.h"
#include "fakes/fake_class_list.h"
#include "fakes/fake_label.h"
#include "tables/coefficient_tables.h"

// The window's controls as fakes, in their creation state.
struct FakeControls {
// The list macro expands this once per check box, making a member and giving it its own identifier
// as its name, the text Box() looks for.
#define OSAGO_FAKE_CHECK_BOX(name, enabled, handler) FakeCheckBox name{#name, enabled};
    OSAGO_CHECK_BOXES(OSAGO_FAKE_CHECK_BOX)
#undef OSAGO_FAKE_CHECK_BOX
    FakeClassList KbmBox{"KbmBox", KbmClassCount, KbmInitialClass};
// Labels come from their list the same way, each starting with the text given there.
#define OSAGO_FAKE_LABEL(name, text) FakeLabel name{#name, text};
    OSAGO_LABELS(OSAGO_FAKE_LABEL)
#undef OSAGO_FAKE_LABEL

#define OSAGO_COUNT_CHECK_BOX(name, enabled, handler) +1
    static constexpr std::size_t BoxCount = 0 OSAGO_CHECK_BOXES(OSAGO_COUNT_CHECK_BOX);
#undef OSAGO_COUNT_CHECK_BOX

    // The check boxes in the window's order; scripts and snapshots name them so.
    std::array<FakeCheckBox*, BoxCount> Boxes()
    {
        return BoxesOf<FakeCheckBox>(*this);
    }
    std::array<const FakeCheckBox*, BoxCount> Boxes() const
    {
        return BoxesOf<const FakeCheckBox>(*this);
    }

    // The check box of that name, or nullptr.
    FakeCheckBox* Box(std::string_view name)
    {
        // Names are compared exactly, case included.
        for (FakeCheckBox* box : Boxes())
            if (box->Name() == name)
                return box;
        return nullptr;
    }

    // The controls in the form the controller takes. The braces fill MainControls by position:
    // check boxes, KbmBox, then labels, so its members must keep that order.
    MainControls Refs()
    {
#define OSAGO_CHECK_BOX_REF(name, enabled, handler) name,
#define OSAGO_LABEL_REF(name, text) name,
        return {OSAGO_CHECK_BOXES(OSAGO_CHECK_BOX_REF) KbmBox, OSAGO_LABELS(OSAGO_LABEL_REF)};
#undef OSAGO_CHECK_BOX_REF
#undef OSAGO_LABEL_REF
    }

private:
    // Controls is deduced as const or not, so one body serves both Boxes() overloads. The pointers
    // lead into `c` and last only as long as it does.
    template <class Box, class Controls> static std::array<Box*, BoxCount> BoxesOf(Controls& c)
    {
#define OSAGO_CHECK_BOX_POINTER(name, enabled, handler) &c.name,
        return {OSAGO_CHECK_BOXES(OSAGO_CHECK_BOX_POINTER)};
#undef OSAGO_CHECK_BOX_POINTER
    }
};
