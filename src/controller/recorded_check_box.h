// SPDX-License-Identifier: MIT
#pragma once

#include "controller/controls.h"

// A check box as the controller knows it: its own record of the box, kept from
// what the controller sets and from the box's reports of a change, so that the
// behaviour never asks the box back.
class RecordedCheckBox {
public:
    struct State {
        bool Checked = false;
        bool Enabled = true;
        friend bool operator==(const State&, const State&) = default;
    };

    // Every box of the window is made unchecked.
    RecordedCheckBox(CheckBox& box, bool enabled) : box_(box), state_{false, enabled} {}

    bool Checked() const { return state_.Checked; }
    bool Enabled() const { return state_.Enabled; }
    const State& Recorded() const { return state_; }

    // The box reports the change nested inside, before its handler runs.
    void SetChecked(bool checked) { box_.SetChecked(checked); }
    void SetEnabled(bool enabled)
    {
        state_.Enabled = enabled;
        box_.SetEnabled(enabled);
    }
    // Takes the box's report that its checked state changed.
    void Reported() { state_.Checked = box_.Checked(); }
    // Puts the box back as recorded; whoever calls it keeps the handlers quiet.
    void Restore(const State& state)
    {
        SetChecked(state.Checked);
        SetEnabled(state.Enabled);
    }

    CheckBox& Box() { return box_; }

private:
    CheckBox& box_;
    State state_;
};
