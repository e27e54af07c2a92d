// SPDX-License-Identifier: MIT
#include "window/controller/calculation_history.h"

#include <utility>

namespace {

// Undo and redo are two stacks of window records. A step takes the newest record off one and puts
// the current record on the other, so the opposite step can bring it back; with nothing to take,
// both stacks stay as they are.
std::optional<WindowRecord> Move(std::vector<WindowRecord>& from, std::vector<WindowRecord>& to,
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
    back_.push_back(std::move(before));
    // Records undone earlier don't follow from the new change, so Redo has nothing to return after
    // it.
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
