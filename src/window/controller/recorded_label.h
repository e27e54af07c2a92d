// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "window/controller/controls.h"

// A label as the controller wrote it: the text and, for a choice, the caption of
// the row chosen (none for any other text; a territory's may be empty).
class RecordedLabel {
public:
    struct Written {
        std::string Text;
        std::optional<std::string> Caption;
        friend bool operator==(const Written&, const Written&) = default;
    };
    // Shared, never changed once written: a record of the window copies a pointer.
    class State {
    public:
        State() : written_(std::make_shared<const Written>()) {}
        explicit State(Written written)
            : written_(std::make_shared<const Written>(std::move(written)))
        {}
        const Written& operator*() const { return *written_; }
        const Written* operator->() const { return written_.get(); }
        friend bool operator==(const State& a, const State& b)
        {
            return a.written_ == b.written_ || *a.written_ == *b.written_;
        }

    private:
        std::shared_ptr<const Written> written_;
    };

    RecordedLabel(Label& label, std::string text)
        : label_(label), state_(Written{std::move(text), {}})
    {}

    const std::string& Text() const { return state_->Text; }
    const std::optional<std::string>& Caption() const { return state_->Caption; }
    const State& Recorded() const { return state_; }

    void SetText(const std::string& text) { Restore(State(Written{text, std::nullopt})); }
    // A choice: "caption  (numbers)".
    void ShowChoice(const std::string& caption, const std::string& numbers)
    {
        Restore(State(Written{caption + "  (" + numbers + ")", caption}));
    }
    void Restore(State state)
    {
        state_ = std::move(state);
        label_.SetText(state_->Text);
    }

private:
    Label& label_;
    State state_;
};
