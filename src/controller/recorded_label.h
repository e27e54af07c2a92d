// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "controller/controls.h"

// A label as the controller wrote it: the text and, for a choice, the caption of
// the row chosen (none for any other text; a territory's may be empty).
class RecordedLabel {
public:
    struct Written {
        std::string Text;
        std::optional<std::string> Caption;
        friend bool operator==(const Written&, const Written&) = default;
    };
    // Shared, never changed while a record of the window holds it: a record copies
    // a pointer.
    class State {
    public:
        State() : written_(std::make_shared<Written>()) {}
        explicit State(Written written) : written_(std::make_shared<Written>(std::move(written))) {}
        // Writes in place when nothing else holds this text, else anew.
        void Replace(Written written)
        {
            if (written_.use_count() == 1)
                *written_ = std::move(written);
            else
                written_ = std::make_shared<Written>(std::move(written));
        }
        const Written& operator*() const { return *written_; }
        const Written* operator->() const { return written_.get(); }
        friend bool operator==(const State& a, const State& b)
        {
            return a.written_ == b.written_ || *a.written_ == *b.written_;
        }

    private:
        std::shared_ptr<Written> written_;
    };

    RecordedLabel(Label& label, std::string text)
        : label_(label), state_(Written{std::move(text), {}})
    {}

    const std::string& Text() const { return state_->Text; }
    const std::optional<std::string>& Caption() const { return state_->Caption; }
    const State& Recorded() const { return state_; }

    void SetText(const std::string& text) { Write({text, std::nullopt}); }
    // A choice: "caption  (numbers)".
    void ShowChoice(const std::string& caption, const std::string& numbers)
    {
        Write({caption + "  (" + numbers + ")", caption});
    }
    void Restore(State state)
    {
        state_ = std::move(state);
        label_.SetText(state_->Text);
    }

private:
    void Write(Written written)
    {
        state_.Replace(std::move(written));
        label_.SetText(state_->Text);
    }

    Label& label_;
    State state_;
};
