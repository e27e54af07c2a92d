// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

#include "fakes/fake_window.h"
#include "fakes/script_parser.h"

// Runs one action of a script in the window, as calc-script does; a dump writes
// the snapshot to `out`. Returns whether the action reached a handler, which
// always ends by recomputing the premium: an accepted dialog, "Новый расчет", a
// click taken by an enabled box or a pick in the class list.
bool RunScriptAction(const ScriptAction& action, FakeWindow& window, std::ostream& out);
