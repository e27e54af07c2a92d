// SPDX-License-Identifier: MIT
#include "controller/calculation_history.h"

#include <utility>

namespace {

// Keeps undo and redo as two stacks, with Move carrying a step from one to the other and leaving
// the current record in its place; with nothing to move, both stay as they are.
std::optional<WindowRecord> Move(std::deque<WindowRecord>& from, std::deque<WindowRecord>& to,
                                 WindowRecord current)
{
    if (from.empty())
        return std::nullopt;
    to.push_back(std::move(current));
    WindowRecord target = std::move(from.back());
    from.pop_back();
    return target;
}

}  // namespace

void CalculationHistory::Changed(WindowRecord before)
{
    // Move keeps the stacks' total unchanged, so limiting it here suffices.
    if (back_.size() == MaxSteps)
        back_.pop_front();
    back_.push_back(std::move(before));
    forward_.clear();
}

std::optional<WindowRecord> CalculationHistory::Undo(WindowRecord current)
{
    return Move(back_, forward_, std::move(current));
}

std::optional<WindowRecord> CalculationHistory::Redo(WindowRecord current)
{
    return Move(forward_, back_, std::move(current));
}
