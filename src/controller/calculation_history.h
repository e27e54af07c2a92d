// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "controller/window_record.h"

// The steps of a calculation since the window was made: the records before each
// change, to go back to, and those undone, to go forward to again. Beyond
// MaxSteps the oldest step is forgotten, so that a window left running for
// days keeps its memory bounded (a step is well under a kilobyte).
class CalculationHistory {
public:
    static constexpr std::size_t MaxSteps = 100000;

    // A user's action changed the window from `before`; what was undone is gone.
    void Changed(WindowRecord before);
    // The record to go back to, or none; `current` is kept for Redo.
    std::optional<WindowRecord> Undo(WindowRecord current);
    // The record undone last, or none; `current` is kept for Undo.
    std::optional<WindowRecord> Redo(WindowRecord current);

    std::size_t UndoSteps() const { return back_.size(); }
    std::size_t RedoSteps() const { return forward_.size(); }

private:
    std::deque<WindowRecord> back_;
    std::deque<WindowRecord> forward_;
};
