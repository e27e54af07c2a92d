// SPDX-License-Identifier: MIT
#include <QtTest>

#include <algorithm>
#include <exception>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/premium.h"
#include "fakes/fake_window.h"
#include "fakes/makeup_check.h"
#include "fakes/script_parser.h"
#include "fakes/script_runner.h"
#include "fakes/snapshot.h"
#include "support/line_difference.h"
#include "tables/coefficient_tables.h"
#include "tables/vehicle_types.h"

// Thousands of random user actions against the controller with fake controls and
// scripted dialogs, the window's invariants checked after each one. A failing run
// is shrunk to a short calc-script that shows the fault on its own.
class TestRandomActions : public QObject {
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void undoReachesEveryEarlierState_data();
    void undoReachesEveryEarlierState();
    void shrinkingKeepsTheFault();
};

namespace {

// A run is kept as the lines of a calc-script. Each line is read by calc-script's
// parser and run by its runner, and every replay parses the printed script
// back, so what a failure prints is exactly what was run.
using Lines = std::vector<std::string>;

std::string Script(const Lines& lines)
{
    std::string s;
    for (const std::string& line : lines)
        s += line + "\n";
    return s + "dump\n";
}

std::vector<ScriptAction> Parse(const std::string& script)
{
    return ParseScript(script);
}

// "Новый расчет": the button that opens no dialog.
bool IsNewCalculation(const ScriptAction& a)
{
    return a.What == ScriptAction::Kind::Press && !DialogOfButton(a.Button);
}

std::vector<int> ChoosableVehicleRows()
{
    std::vector<int> rows;
    for (int row = 0; row < VehicleTypeCount; ++row)
        if (VehicleTypeTable[static_cast<std::size_t>(row)].Choosable)
            rows.push_back(row);
    return rows;
}

const char* const Coefficients[] = {"0",    "1",   "1.8",  "2",    "0.5", "1.3",
                                    "2.45", "1.2", "0.05", "-0.5", "10"};
const char* const Names[] = {"Москва", "Прочие города", " Тверь ", "", "Ёлкино и прочие"};

const MainButton& NewCalculationButton()
{
    for (const MainButton& button : MainButtons)
        if (!button.Opens)
            return button;
    throw std::logic_error("no button for a new calculation");
}

// The buttons that open a dialog.
std::vector<const MainButton*> ChoiceButtons()
{
    std::vector<const MainButton*> buttons;
    for (const MainButton& button : MainButtons)
        if (button.Opens)
            buttons.push_back(&button);
    return buttons;
}

// What an accepted dialog answers in a script line.
template <class Below> std::string RandomAnswer(Selection dialog, Below& below)
{
    if (dialog == Selection::VehicleType) {
        static const std::vector<int> rows = ChoosableVehicleRows();
        return std::to_string(rows[static_cast<std::size_t>(below(static_cast<int>(rows.size())))]);
    }
    if (dialog == Selection::Territory) {
        std::string answer = Coefficients[below(static_cast<int>(std::size(Coefficients)))];
        answer += std::string(" ") + Coefficients[below(static_cast<int>(std::size(Coefficients)))];
        return answer + " " + Names[below(static_cast<int>(std::size(Names)))];
    }
    // Every other dialog lists a coefficient table.
    const CoefficientTable* table = CoefficientTableOf(dialog);
    if (!table)
        throw std::logic_error(std::string("no random answer for ") + SelectionName(dialog));
    return std::to_string(below(static_cast<int>(table->Rows.size())));
}

// One user action as a script line.
std::string RandomLine(std::mt19937_64& random, const FakeWindow& w)
{
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int roll = below(100);
    if (roll < 34) {
        // A click on an enabled box; a disabled one takes no input.
        std::vector<const FakeCheckBox*> enabled;
        for (const FakeCheckBox* box : w.Boxes())
            if (box->Enabled())
                enabled.push_back(box);
        return "click "
            + enabled[static_cast<std::size_t>(below(static_cast<int>(enabled.size())))]->Name();
    }
    if (roll < 44)
        return "pick KbmBox " + std::to_string(below(KbmClassCount));
    if (roll < 46)
        return std::string("separator ") + (below(2) ? "," : ".");
    if (roll < 49)
        return "press " + std::string(NewCalculationButton().Name);
    if (roll < 53)
        return "undo";
    if (roll < 55)
        return "redo";
    static const std::vector<const MainButton*> buttons = ChoiceButtons();
    const MainButton& button = *buttons[static_cast<std::size_t>(below(int(buttons.size())))];
    const bool accept = below(4) != 0;
    const std::string answer = RandomAnswer(*button.Opens, below);
    return "press " + std::string(button.Name) + (accept ? " accept " + answer : " cancel");
}

// The invariants; the first broken one, or nothing. `separator` is the one in
// force at the last recalculation: a change of the locale shows at the next one.
std::optional<std::string> Broken(const FakeWindow& w, bool recalculated,
                                  const std::string& separator)
{
    const TariffState& s = w.Controller.State();
    for (const FakeCheckBox* box : {&w.NoLimit, &w.Transit, &w.BukBox})
        if (!box->Enabled() && box->Checked())
            return box->Name() + " is disabled but checked";
    if (w.Transit.Checked() && w.Inostrannoe.Checked())
        return std::string("Transit and Inostrannoe are both checked");
    if (s.Ko != 1 && s.Ko != 1.5)
        return "Ko is " + std::to_string(s.Ko);
    if (s.Kn != 1 && s.Kn != 1.5)
        return "Kn is " + std::to_string(s.Kn);
    if (s.Kn != (w.KnBox.Checked() ? 1.5 : 1))
        return std::string("Kn does not agree with KnBox");
    if (std::find(KbmTable.begin(), KbmTable.end(), s.Kbm) == KbmTable.end())
        return "Kbm " + std::to_string(s.Kbm) + " is no entry of the class table";
    if (s.IsTractor != IsTractorRow(s.VehicleRow))
        return "IsTractor is " + std::to_string(s.IsTractor) + " for row "
            + std::to_string(s.VehicleRow);
    const std::string shown = w.Itogo.Text();
    if (!(shown == "0" && !w.Controller.PremiumComputed())
        && shown != PremiumText(w.Controller.Tariff(), separator))
        return "Itogo shows «" + shown + "» for a premium of "
            + std::to_string(w.Controller.Tariff());

    // Following from the enabled states of the boxes: BukBox only for a foreign
    // vehicle, Transit only for a resident one, NoLimit never for a legal entity
    // or a foreign vehicle.
    if (w.BukBox.Enabled() != w.Inostrannoe.Checked())
        return std::string("BukBox is enabled exactly while Inostrannoe is checked: broken");
    if (w.Transit.Enabled() == w.Inostrannoe.Checked())
        return std::string("Transit is enabled exactly while Inostrannoe is unchecked: broken");
    if (w.NoLimit.Enabled() && (w.JurLico.Checked() || w.Inostrannoe.Checked()))
        return std::string("NoLimit is enabled for a legal entity or a foreign vehicle");

    // Every action ends with a recalculation or changes nothing, so the premium
    // shown is the premium of the state and the boxes as they are now.
    if (recalculated) {
        RegimeFlags flags;
        flags.Foreign = w.Inostrannoe.Checked();
        flags.Transit = w.Transit.Checked();
        flags.UnionState = w.BukBox.Checked();
        flags.LegalEntity = w.JurLico.Checked();
        if (!SameBits(RegimeState(s, flags), s))
            return std::string("the state does not hold the regime's values");
        const double tariff = ComputeTariff(s, GroupOfRow(s.VehicleRow), flags).Tariff;
        if (tariff != w.Controller.Tariff())
            return "the premium " + std::to_string(w.Controller.Tariff())
                + " is not that of the state (" + std::to_string(tariff) + ")";
    }
    if (auto fault = MakeupFault(w))
        return "the make-up: " + *fault;
    return std::nullopt;
}

// After "Новый расчет" the window is as after a reset.
std::optional<std::string> NotReset(const FakeWindow& w)
{
    TariffState reset;
    reset.Reset();
    if (!(w.Controller.State() == reset))
        return std::string("the state after Button2 is not the reset one");
    if (w.Controller.Tariff() != 0)
        return std::string("the premium after Button2 is not 0");
    const FakeControls made;  // as the window was made
    for (std::size_t i = 0; i < made.Boxes().size(); ++i)
        if (w.Boxes()[i]->Checked() || w.Boxes()[i]->Enabled() != made.Boxes()[i]->Enabled())
            return w.Boxes()[i]->Name() + " after Button2 is not unchecked and "
                + (made.Boxes()[i]->Enabled() ? "enabled" : "disabled");
    if (w.KbmBox.SelectedIndex() != KbmInitialClass)
        return std::string("KbmBox after Button2 is not on class 3");
#define OSAGO_CHOICE_EMPTIED(button, label)                                                        \
    if (!w.label.Text().empty())                                                                   \
        return std::string(#label " after Button2 is not empty");
    OSAGO_CHOICES(OSAGO_CHOICE_EMPTIED)
#undef OSAGO_CHOICE_EMPTIED
    return std::nullopt;
}

struct Failure {
    std::size_t At = 0;  // index of the action after which an invariant broke
    std::string What;
};

// Parses the script and runs it in a fresh window, checking after each action.
std::optional<Failure> Run(const std::string& script,
                           std::optional<std::string> (*extra)(const FakeWindow&) = nullptr)
{
    FakeWindow w;
    std::ostringstream dumps;
    bool recalculated = false;
    std::string separator = w.Separator;
    if (auto broken = Broken(w, recalculated, separator))
        return Failure{0, "at start: " + *broken};
    for (const ScriptAction& action : Parse(script)) {
        const std::size_t at = static_cast<std::size_t>(action.Line - 1);
        try {
            if (RunScriptAction(action, w, dumps)) {
                recalculated = true;
                separator = w.Separator;
            }
        } catch (const std::exception& e) {
            return Failure{at, std::string("an exception: ") + e.what()};
        }
        std::optional<std::string> broken = Broken(w, recalculated, separator);
        if (!broken && IsNewCalculation(action))
            broken = NotReset(w);
        if (!broken && extra)
            broken = extra(w);
        if (broken)
            return Failure{at, *broken + "\n" + Snapshot(w)};
    }
    return std::nullopt;
}

// The shortest prefix that fails; then runs of actions, long ones first, are
// dropped wherever the fault stays without them.
Lines Shrink(Lines lines, std::size_t failingAt,
             std::optional<std::string> (*extra)(const FakeWindow&) = nullptr)
{
    lines.resize(failingAt + 1);
    const auto tryWithout = [&](std::size_t from, std::size_t count) {
        Lines shorter = lines;
        shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(from),
                      shorter.begin() + static_cast<std::ptrdiff_t>(from + count));
        const auto f = Run(Script(shorter), extra);
        if (!f)
            return false;
        shorter.resize(f->At + 1);
        lines = std::move(shorter);
        return true;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t chunk = std::max<std::size_t>(lines.size() / 2, 2); chunk >= 1;
             chunk /= 2) {
            // Long runs at their own steps, single lines and pairs at every place.
            const std::size_t step = chunk <= 2 ? 1 : chunk;
            for (std::size_t from = 0; from + chunk <= lines.size();) {
                if (lines.size() > 1 && tryWithout(from, chunk))
                    changed = true;
                else
                    from += step;
            }
        }
    }
    return lines;
}

constexpr int ActionsPerSequence = 20000;

// A snapshot without the count of dialogs opened, which no undo takes back.
std::string Shown(const FakeWindow& w)
{
    std::string s = Snapshot(w);
    return s.substr(0, s.find("Opened "));
}

}  // namespace

void TestRandomActions::sequences_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed : {1ull, 2ull, 3ull, 20060701ull, 42ull, 7ull})
        QTest::newRow(qPrintable("seed " + QString::number(seed))) << seed;
}

void TestRandomActions::sequences()
{
    QFETCH(quint64, seed);
    std::mt19937_64 random(seed);
    Lines lines;
    FakeWindow w;
    std::ostringstream dumps;
    bool recalculated = false;
    std::string separator = w.Separator;
    for (int i = 0; i < ActionsPerSequence; ++i) {
        lines.push_back(RandomLine(random, w));
        std::vector<ScriptAction> parsed;
        try {
            parsed = Parse(lines.back());
        } catch (const ScriptError& e) {
            QFAIL(qPrintable(QString::fromStdString("calc-script cannot read the line \""
                                                    + lines.back() + "\": " + e.what())));
        }
        QCOMPARE(parsed.size(), std::size_t{1});
        const ScriptAction& action = parsed.front();
        std::optional<std::string> broken;
        try {
            if (RunScriptAction(action, w, dumps)) {
                recalculated = true;
                separator = w.Separator;
            }
            broken = Broken(w, recalculated, separator);
            if (!broken && IsNewCalculation(action))
                broken = NotReset(w);
        } catch (const std::exception& e) {
            broken = std::string("an exception: ") + e.what();
        }
        if (broken) {
            const std::string script = Script(Shrink(lines, lines.size() - 1));
            const auto again = Run(script);
            QFAIL(qPrintable(QString::fromStdString(
                "after action " + std::to_string(i + 1) + " (" + lines.back() + "): " + *broken
                + "\nshrunk to this calc-script:\n" + script + "which fails with: "
                + (again ? again->What : std::string("nothing (not reproducible)")))));
        }
    }
    // Every kind of action was tried, so the run was not stuck in one corner.
    QVERIFY(w.Selections.Opened().size() > ActionsPerSequence / 4);
}

void TestRandomActions::undoReachesEveryEarlierState_data()
{
    QTest::addColumn<quint64>("seed");
    for (quint64 seed : {11ull, 12ull, 13ull, 14ull})
        QTest::newRow(qPrintable("seed " + QString::number(seed))) << seed;
}

// Random steps, each snapshot kept; then undo back to every one of them and redo
// forward again. A premium is written anew with the separator of the moment, so
// the separator stays as it is here; the scripts' own undo and redo steps are
// left out, so that every step is a new one.
void TestRandomActions::undoReachesEveryEarlierState()
{
    QFETCH(quint64, seed);
    std::mt19937_64 random(seed);
    FakeWindow w;
    std::ostringstream dumps;
    std::vector<std::string> before;  // the window before each step
    std::string script;
    while (before.size() < 300) {
        const std::string line = RandomLine(random, w);
        if (line == "undo" || line == "redo" || line.rfind("separator", 0) == 0)
            continue;
        script += line + "\n";
        const std::string shown = Shown(w);
        const std::size_t steps = w.Controller.UndoSteps();
        for (const ScriptAction& action : Parse(line))
            RunScriptAction(action, w, dumps);
        QCOMPARE(w.Controller.RedoSteps(), std::size_t{0});
        if (w.Controller.UndoSteps() == steps) {
            // No step: nothing the window shows has changed.
            COMPARE_LINES(Shown(w), shown);
            continue;
        }
        QCOMPARE(w.Controller.UndoSteps(), steps + 1);
        before.push_back(shown);
    }
    const auto fail = [&](const std::string& what) {
        return what + " after this calc-script:\n" + script;
    };
    std::vector<std::string> after{Shown(w)};
    for (std::size_t i = before.size(); i-- > 0;) {
        const std::size_t opened = w.Selections.Opened().size();
        w.Controller.Undo();
        const QString difference =
            support::FirstDifference(support::Lines(Shown(w)), support::Lines(before[i]));
        QVERIFY2(difference.isEmpty(),
                 fail("undo " + std::to_string(before.size() - i) + ": " + difference.toStdString())
                     .c_str());
        QCOMPARE(w.Selections.Opened().size(), opened);
        const auto broken = Broken(w, true, w.Separator);
        QVERIFY2(!broken, fail(broken.value_or("")).c_str());
        after.push_back(Shown(w));
    }
    w.Controller.Undo();  // nothing left
    COMPARE_LINES(Shown(w), after.back());
    for (std::size_t i = after.size() - 1; i-- > 0;) {
        w.Controller.Redo();
        const QString difference =
            support::FirstDifference(support::Lines(Shown(w)), support::Lines(after[i]));
        QVERIFY2(difference.isEmpty(),
                 fail("redo back to step " + std::to_string(i) + ": " + difference.toStdString())
                     .c_str());
    }
    QCOMPARE(w.Controller.RedoSteps(), std::size_t{0});
}

// The shrinking itself, on a fault planted by an extra check: "Kt 1 and Inostrannoe
// unchecked" stands for a broken invariant, reached after a transit click.
void TestRandomActions::shrinkingKeepsTheFault()
{
    const auto planted = +[](const FakeWindow& w) -> std::optional<std::string> {
        if (w.Controller.State().Kt == 1 && w.Transit.Checked())
            return std::string("planted");
        return std::nullopt;
    };
    std::mt19937_64 random(5);
    Lines lines;
    FakeWindow w;
    std::ostringstream dumps;
    for (int i = 0; i < 400; ++i) {
        lines.push_back(RandomLine(random, w));
        for (const ScriptAction& action : Parse(lines.back()))
            RunScriptAction(action, w, dumps);
    }
    const auto failure = Run(Script(lines), planted);
    QVERIFY(failure.has_value());
    const std::string script = Script(Shrink(lines, failure->At, planted));
    // One click on Transit is all it takes from a fresh window.
    QCOMPARE(QString::fromStdString(script), QStringLiteral("click Transit\ndump\n"));
    QVERIFY(Run(script, planted).has_value());
}

QTEST_GUILESS_MAIN(TestRandomActions)
#include "test_random_actions.moc"
