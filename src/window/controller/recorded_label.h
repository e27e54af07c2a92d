// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "window/controller/controls.h"

// A label as the controller wrote it: the text and, for a choice, the caption of
// the row chosen (none for any other text; a territory's may be empty).
class RecordedLabel {
public:
    struct State {
        std::string Text;
        std::optional<std::string> Caption;
        friend bool operator==(const State&, const State&) = default;
    };

    RecordedLabel(Label& label, std::string text) : label_(label), state_{std::move(text), {}} {}

    const std::string& Text() const { return state_.Text; }
    const std::optional<std::string>& Caption() const { return state_.Caption; }
    const State& Recorded() const { return state_; }

    void SetText(const std::string& text) { Restore({text, std::nullopt}); }
    // A choice: "caption  (numbers)".
    void ShowChoice(const std::string& caption, const std::string& numbers)
    {
        Restore({caption + "  (" + numbers + ")", caption});
    }
    void Restore(State state)
    {
        state_ = std::move(state);
        label_.SetText(state_.Text);
    }

private:
    Label& label_;
    State state_;
};
