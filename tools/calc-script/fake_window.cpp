/*
 * Runs the controller on fake controls. Construction joins the two and runs FormCreate, Press
 * turns a button number into its click handler, and StartJournal attaches one shared journal to
 * the controls.
 */
#include "calc-script/fake_window.h"

#include "tables/coefficient_tables.h"

// The lambda reads Separator at each call, so a later change to it reaches the controller without
// building a new one.
FakeWindow::FakeWindow() : Controller(Refs(), Selections, [this] { return Separator; })
{
    Controller.FormCreate();
}

bool FakeWindow::Press(int button)
{
    switch (button) {
    case 1:
        Controller.Button1Click();
        return true;
    case 2:
        Controller.Button2Click();
        return true;
    case 3:
        Controller.Button3Click();
        return true;
    case 4:
        Controller.Button4Click();
        return true;
    case 5:
        Controller.Button5Click();
        return true;
    case 6:
        Controller.Button6Click();
        return true;
    case 7:
        Controller.Button7Click();
        return true;
    default:
        return false;
    }
}

void FakeWindow::StartJournal()
{
    for (FakeCheckBox* box : Boxes())
        box->SetJournal(&Journal);
    KbmBox.SetJournal(&Journal);
    for (FakeLabel* label : {&BaseLabel, &MestoLabel, &ExpLabel, &PowerLabel, &PeriodLabel,
                             &SrokLabel, &Itogo})
        label->SetJournal(&Journal);
}
