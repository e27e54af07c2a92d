// SPDX-License-Identifier: MIT
#pragma once

#include "controller/controls.h"
#include "controller/recorded_check_box.h"
#include "controller/recorded_class_list.h"
#include "controller/recorded_label.h"
#include "controller/window_controls.h"
#include "engine/premium.h"
#include "engine/tariff_state.h"

// The controls of the calculator window, as the controller reaches them: the
// check boxes, the class list, then the labels, each in the lists' order.
struct MainControls {
#define OSAGO_CHECK_BOX_MEMBER(name, enabled, handler) CheckBox& name;
    OSAGO_CHECK_BOXES(OSAGO_CHECK_BOX_MEMBER)
#undef OSAGO_CHECK_BOX_MEMBER
    ClassList& KbmBox;
#define OSAGO_LABEL_MEMBER(name, text) Label& name;
    OSAGO_LABELS(OSAGO_LABEL_MEMBER)
#undef OSAGO_LABEL_MEMBER
};

// The same controls as the controller records them.
struct RecordedControls {
#define OSAGO_RECORDED_BOX(name, enabled, handler) RecordedCheckBox name;
    OSAGO_CHECK_BOXES(OSAGO_RECORDED_BOX)
#undef OSAGO_RECORDED_BOX
    RecordedClassList KbmBox;
#define OSAGO_RECORDED_LABEL(name, text) RecordedLabel name;
    OSAGO_LABELS(OSAGO_RECORDED_LABEL)
#undef OSAGO_RECORDED_LABEL
};

// The whole calculation as the window shows it at one moment: what undo and
// redo go back and forth between.
struct WindowRecord {
    struct Controls {
#define OSAGO_BOX_STATE(name, enabled, handler) RecordedCheckBox::State name;
        OSAGO_CHECK_BOXES(OSAGO_BOX_STATE)
#undef OSAGO_BOX_STATE
        int KbmBox = 0;
#define OSAGO_LABEL_STATE(name, text) RecordedLabel::State name;
        OSAGO_LABELS(OSAGO_LABEL_STATE)
#undef OSAGO_LABEL_STATE
        friend bool operator==(const Controls&, const Controls&) = default;
    };

    Controls Shown;
    TariffState State;
    TariffResult Result;
    bool Computed = false;  // the premium has been computed since the window was made
};

// The controls still as recorded, compared in place.
bool SameControls(const RecordedControls& controls, const WindowRecord::Controls& record);

// The records of the controls in their creation state.
RecordedControls RecordControls(const MainControls& controls);
WindowRecord::Controls TakeRecord(const RecordedControls& controls);
// Writes every control as recorded; the caller keeps their handlers quiet.
void RestoreRecord(RecordedControls& controls, const WindowRecord::Controls& record);
