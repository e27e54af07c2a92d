// SPDX-License-Identifier: MIT
#include "fakes/fake_window.h"

#include <iterator>

#include "tables/coefficient_tables.h"

FakeWindow::FakeWindow() : Controller(Refs(), Selections, [this] { return Separator; })
{
    Controller.FormCreate();
}

bool FakeWindow::Press(int button)
{
    using Handler = void (MainController::*)();
    static constexpr Handler clicks[] = {
        &MainController::Button1Click, &MainController::Button2Click, &MainController::Button3Click,
        &MainController::Button4Click, &MainController::Button5Click, &MainController::Button6Click,
        &MainController::Button7Click,
    };
    if (button < 1 || button > static_cast<int>(std::size(clicks)))
        return false;
    (Controller.*clicks[button - 1])();
    return true;
}

void FakeWindow::StartJournal()
{
    for (FakeCheckBox* box : Boxes())
        box->SetJournal(&Journal);
    KbmBox.SetJournal(&Journal);
    for (FakeLabel* label :
         {&BaseLabel, &MestoLabel, &ExpLabel, &PowerLabel, &PeriodLabel, &SrokLabel, &Itogo})
        label->SetJournal(&Journal);
}
