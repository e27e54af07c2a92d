// SPDX-License-Identifier: MIT
#include "fakes/script_runner.h"

#include <stdexcept>

#include "fakes/snapshot.h"

namespace {

bool Press(const ScriptAction& a, FakeWindow& window)
{
    if (a.Answer)
        window.Selections.Expect(*a.Answer);
    const std::size_t opened = window.Selections.Opened().size();
    window.Press(a.Button);
    // A refused button opened no dialog: its answer is not kept for a later one.
    window.Selections.DropPending();
    if (!a.Answer)
        return true;  // Button2 opens no dialog
    return a.Answer->Accept && window.Selections.Opened().size() > opened;
}

bool Click(const ScriptAction& a, FakeWindow& window)
{
    FakeCheckBox* box = window.Box(a.Box);
    if (!box)
        throw std::invalid_argument("no check box \"" + a.Box + "\"");
    return box->Click();
}

// An undo or redo that found a step moves one record between the two sides.
bool Step(MainController& c, void (MainController::*step)())
{
    const std::size_t back = c.UndoSteps();
    (c.*step)();
    return c.UndoSteps() != back;
}

}  // namespace

bool RunScriptAction(const ScriptAction& a, FakeWindow& window, std::ostream& out)
{
    switch (a.What) {
    case ScriptAction::Kind::Press: return Press(a, window);
    case ScriptAction::Kind::Click: return Click(a, window);
    case ScriptAction::Kind::Pick: window.KbmBox.Pick(a.Index); return true;
    case ScriptAction::Kind::Separator: window.Separator = a.Separator; return false;
    case ScriptAction::Kind::Dump: out << Snapshot(window); return false;
    case ScriptAction::Kind::Undo: return Step(window.Controller, &MainController::Undo);
    case ScriptAction::Kind::Redo: return Step(window.Controller, &MainController::Redo);
    case ScriptAction::Kind::Makeup: out << window.Controller.Makeup() << "\n\n"; return false;
    }
    return false;
}
