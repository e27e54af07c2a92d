// SPDX-License-Identifier: MIT
#include "fakes/scripted_selections.h"

#include <iterator>
#include <stdexcept>

#include "controller/main_controller.h"
#include "tables/table_choice.h"

std::optional<ScriptedSelections::Dialog> DialogOfButton(int button)
{
    // The range is checked before the index is formed, so 0 and numbers past the last button give
    // no dialog instead of reading outside the array.
    if (button < 1 || button > static_cast<int>(std::size(MainButtons)))
        return std::nullopt;
    return MainButtons[button - 1].Opens;
}

// Row, name and numbers keep their defaults, as the Select methods return before reading them when
// Accept is false.
ScriptedSelections::Answer ScriptedSelections::Cancel(Dialog of)
{
    Answer a;
    a.Of = of;
    return a;
}

// The row is stored unchecked; for scripts, ParseAnswer has already bounded it.
ScriptedSelections::Answer ScriptedSelections::AcceptRow(Dialog of, int row)
{
    Answer a;
    a.Of = of;
    a.Accept = true;
    a.Row = row;
    return a;
}

ScriptedSelections::Answer ScriptedSelections::AcceptTerritory(std::string name, double k1,
                                                               double k2)
{
    Answer a;
    a.Of = Dialog::Territory;
    a.Accept = true;
    a.Name = std::move(name);
    a.K1 = k1;
    a.K2 = k2;
    return a;
}

ScriptedSelections::Answer ScriptedSelections::Open(Dialog dialog)
{
    // Checked before anything changes, so a mismatch leaves both the pending answer and the list
    // of openings as they were.
    if (!pending_ || pending_->Of != dialog)
        throw std::logic_error(std::string(SelectionName(dialog))
                               + " opened without a scripted answer");
    // Cancelled dialogs are recorded too. The script runner compares the length of this list
    // before and after a press to learn whether the button opened its dialog.
    opened_.push_back(dialog);
    Answer a = std::move(*pending_);
    // Moving the value out does not empty the optional; without the reset a second opening would
    // find the old answer.
    pending_.reset();
    return a;
}

// On cancel the outputs are left untouched and false is returned; the other Select methods do the
// same.
bool ScriptedSelections::SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                                           std::uint8_t& vehicleRow)
{
    const Answer a = Open(Dialog::VehicleType);
    if (!a.Accept)
        return false;
    TakeVehicleRow(a.Row, caption, isTractor, baseRate, vehicleRow);
    return true;
}

bool ScriptedSelections::SelectTerritory(std::string& name, double& k1, double& k2)
{
    const Answer a = Open(Dialog::Territory);
    if (!a.Accept)
        return false;
    name = a.Name;
    k1 = a.K1;
    k2 = a.K2;
    return true;
}

bool ScriptedSelections::SelectCoefficient(Dialog dialog, std::string& caption, double& coefficient)
{
    const Answer a = Open(dialog);
    if (!a.Accept)
        return false;
    // Looked up only for an accepted answer, so a cancel needs no table. The answer is already
    // used up by now, even if this throws.
    const CoefficientTable* table = CoefficientTableOf(dialog);
    if (!table)
        throw std::logic_error("not a coefficient dialog");
    TakeCoefficientRow(*table, a.Row, caption, coefficient);
    return true;
}

bool ScriptedSelections::SelectExperience(std::string& caption, double& kvs)
{
    return SelectCoefficient(Dialog::Experience, caption, kvs);
}

bool ScriptedSelections::SelectPower(std::string& caption, double& km)
{
    return SelectCoefficient(Dialog::Power, caption, km);
}

bool ScriptedSelections::SelectPeriod(std::string& caption, double& ks)
{
    return SelectCoefficient(Dialog::Period, caption, ks);
}

// Only an answer made for Term fits here; one made for Period makes Open throw.
bool ScriptedSelections::SelectTerm(std::string& caption, double& kp)
{
    return SelectCoefficient(Dialog::Term, caption, kp);
}
