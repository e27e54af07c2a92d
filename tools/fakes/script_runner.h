// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

#include "fakes/fake_window.h"
#include "fakes/script_parser.h"

// Runs one action of a script in the window, as calc-script does; a dump writes
// the snapshot to `out`, a makeup the premium's make-up and an empty line.
// Returns whether the action wrote the premium anew: an accepted dialog, "Новый
// расчет", a click taken by an enabled box, a pick in the class list (each of
// which reaches a handler that ends by recomputing), or an undo or redo that
// found a step.
bool RunScriptAction(const ScriptAction& action, FakeWindow& window, std::ostream& out);
