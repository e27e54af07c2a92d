// SPDX-License-Identifier: MIT
#include "fakes/fake_window.h"

#include <iterator>

#include "tables/coefficient_tables.h"

// Wires the fake controls to the controller and runs FormCreate at once, before any journal can be
// attached. Press maps button 1 to MainButtons[0] and calls its handler; StartJournal points every
// control at the one Journal.
FakeWindow::FakeWindow() : Controller(Refs(), Selections, [this] { return Separator; })
{
    Controller.FormCreate();
}

bool FakeWindow::Press(int button)
{
    if (button < 1 || button > static_cast<int>(std::size(MainButtons)))
        return false;
    (Controller.*MainButtons[button - 1].Click)();
    return true;
}

void FakeWindow::StartJournal()
{
    for (FakeCheckBox* box : Boxes())
        box->SetJournal(&Journal);
    KbmBox.SetJournal(&Journal);
#define OSAGO_JOURNAL_LABEL(name, text) name.SetJournal(&Journal);
    OSAGO_LABELS(OSAGO_JOURNAL_LABEL)
#undef OSAGO_JOURNAL_LABEL
}
