#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc-script/fake_window.h"
#include "calc-script/snapshot.h"
#include "engine/premium.h"
#include "tables/coefficient_tables.h"

// Thousands of random user actions against the controller with fake controls and
// scripted dialogs, the window's invariants checked after each one. A failing run
// is shrunk to a short calc-script that shows the fault on its own.
class TestRandomActions : public QObject {
    Q_OBJECT

private slots:
    void sequences_data();
    void sequences();
    void shrinkingKeepsTheFault();
};

namespace {

using Dialog = ScriptedSelections::Dialog;

// One user action, which can be replayed in a fresh window and written as a
// line of a calc-script.
struct Action {
    enum class Kind { Press, Click, Pick, Separator } What = Kind::Press;
    int Button = 0;
    bool Accept = false;
    int Row = 0;
    std::string K1, K2, Name;  // territory, the numbers as their script text
    std::string Box;
    int Index = 0;
    std::string Separator;
};

std::string ScriptLine(const Action& a)
{
    switch (a.What) {
    case Action::Kind::Click:
        return "click " + a.Box;
    case Action::Kind::Pick:
        return "pick KbmBox " + std::to_string(a.Index);
    case Action::Kind::Separator:
        return "separator " + a.Separator;
    case Action::Kind::Press:
        break;
    }
    std::string line = "press Button" + std::to_string(a.Button);
    if (a.Button == 2)
        return line;
    if (!a.Accept)
        return line + " cancel";
    if (a.Button == 3)
        return line + " accept " + a.K1 + " " + a.K2 + " " + a.Name;
    return line + " accept " + std::to_string(a.Row);
}

std::string Script(const std::vector<Action>& actions)
{
    std::string s;
    for (const Action& a : actions)
        s += ScriptLine(a) + "\n";
    return s + "dump\n";
}

Dialog DialogOf(int button)
{
    switch (button) {
    case 1:
        return Dialog::VehicleType;
    case 3:
        return Dialog::Territory;
    case 4:
        return Dialog::Experience;
    case 5:
        return Dialog::Power;
    case 6:
        return Dialog::Period;
    default:
        return Dialog::Term;
    }
}

// Returns whether the action reached a handler (and so a recalculation).
bool Apply(FakeWindow& w, const Action& a)
{
    switch (a.What) {
    case Action::Kind::Click:
        return w.Box(a.Box)->Click();
    case Action::Kind::Pick:
        w.KbmBox.Pick(a.Index);
        return true;
    case Action::Kind::Separator:
        w.Separator = a.Separator;
        return false;
    case Action::Kind::Press:
        break;
    }
    if (a.Button == 2) {
        w.Press(2);
        return true;
    }
    const Dialog dialog = DialogOf(a.Button);
    if (!a.Accept)
        w.Selections.Expect(ScriptedSelections::Cancel(dialog));
    else if (a.Button == 3)
        w.Selections.Expect(ScriptedSelections::AcceptTerritory(
            a.Name, std::strtod(a.K1.c_str(), nullptr), std::strtod(a.K2.c_str(), nullptr)));
    else
        w.Selections.Expect(ScriptedSelections::AcceptRow(dialog, a.Row));
    const std::size_t opened = w.Selections.Opened().size();
    w.Press(a.Button);
    if (w.Selections.HasPending())
        w.Selections.DropPending();  // refused: no dialog opened
    return a.Accept && w.Selections.Opened().size() > opened;
}

const char* const Boxes[] = {"Inostrannoe", "BukBox", "NoLimit", "KnBox", "JurLico", "Transit"};
const char* const Coefficients[] = {"0", "1", "1.8", "2", "0.5", "1.3", "2.45", "1.2", "0.05", "-0.5", "10"};
const char* const Names[] = {"Москва", "Прочие города", " Тверь ", "", "Ёлкино и прочие"};

Action RandomAction(std::mt19937_64& random, const FakeWindow& w)
{
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    Action a;
    const int roll = below(100);
    if (roll < 38) {
        // A click on an enabled box; a disabled one takes no input.
        std::vector<const char*> enabled;
        for (const char* name : Boxes)
            if (const_cast<FakeWindow&>(w).Box(name)->Enabled())
                enabled.push_back(name);
        a.What = Action::Kind::Click;
        a.Box = enabled[static_cast<std::size_t>(below(static_cast<int>(enabled.size())))];
        return a;
    }
    if (roll < 48) {
        a.What = Action::Kind::Pick;
        a.Index = below(KbmClassCount);
        return a;
    }
    if (roll < 50) {
        a.What = Action::Kind::Separator;
        a.Separator.assign(1, below(2) ? ',' : '.');
        return a;
    }
    a.What = Action::Kind::Press;
    if (roll < 53) {
        a.Button = 2;
        return a;
    }
    const int buttons[] = {1, 3, 4, 5, 6, 7};
    a.Button = buttons[below(6)];
    a.Accept = below(4) != 0;
    switch (a.Button) {
    case 1: {
        const int rows[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        a.Row = rows[below(15)];
        break;
    }
    case 3:
        a.K1 = Coefficients[below(static_cast<int>(std::size(Coefficients)))];
        a.K2 = Coefficients[below(static_cast<int>(std::size(Coefficients)))];
        a.Name = Names[below(static_cast<int>(std::size(Names)))];
        break;
    case 4:
        a.Row = below(static_cast<int>(KvsTable.Rows.size()));
        break;
    case 5:
        a.Row = below(static_cast<int>(KmTable.Rows.size()));
        break;
    case 6:
        a.Row = below(static_cast<int>(KsTable.Rows.size()));
        break;
    default:
        a.Row = below(static_cast<int>(KpTable.Rows.size()));
        break;
    }
    return a;
}

// The invariants; the first broken one, or nothing. `separator` is the one in
// force at the last recalculation: a change of the locale shows at the next one.
std::optional<std::string> Broken(const FakeWindow& w, bool recalculated, const std::string& separator)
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
    if (s.IsTractor != (s.VehicleRow == 13 || s.VehicleRow == 14))
        return "IsTractor is " + std::to_string(s.IsTractor) + " for row " + std::to_string(s.VehicleRow);
    const std::string shown = w.Itogo.Text();
    if (!(shown == "0" && !recalculated) && shown != PremiumText(w.Controller.Tariff(), separator))
        return "Itogo shows «" + shown + "» for a premium of " + std::to_string(w.Controller.Tariff());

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
        TariffState again = s;
        RegimeFlags flags;
        flags.Foreign = w.Inostrannoe.Checked();
        flags.Transit = w.Transit.Checked();
        flags.UnionState = w.BukBox.Checked();
        flags.LegalEntity = w.JurLico.Checked();
        const double tariff = ComputeTariff(again, flags);
        if (!(again == s))
            return std::string("recalculating once more changes the state");
        if (tariff != w.Controller.Tariff())
            return "the premium " + std::to_string(w.Controller.Tariff()) + " is not that of the state (" +
                   std::to_string(tariff) + ")";
    }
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
    for (const FakeCheckBox* box : {&w.Inostrannoe, &w.BukBox, &w.NoLimit, &w.KnBox, &w.JurLico, &w.Transit})
        if (box->Checked() || box->Enabled() != (box != &w.BukBox))
            return box->Name() + " after Button2 is not unchecked and enabled (BukBox disabled)";
    if (w.KbmBox.SelectedIndex() != KbmInitialClass)
        return std::string("KbmBox after Button2 is not on class 3");
    for (const FakeLabel* label : {&w.BaseLabel, &w.MestoLabel, &w.ExpLabel, &w.PowerLabel, &w.PeriodLabel,
                                   &w.SrokLabel})
        if (!label->Text().empty())
            return std::string("a coefficient label after Button2 is not empty");
    return std::nullopt;
}

struct Failure {
    std::size_t At = 0;  // index of the action after which an invariant broke
    std::string What;
};

// Runs the actions in a fresh window, checking after each one.
std::optional<Failure> Run(const std::vector<Action>& actions,
                           std::optional<std::string> (*extra)(const FakeWindow&) = nullptr)
{
    FakeWindow w;
    bool recalculated = false;
    std::string separator = w.Separator;
    if (auto broken = Broken(w, recalculated, separator))
        return Failure{0, "at start: " + *broken};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        try {
            if (Apply(w, actions[i])) {
                recalculated = true;
                separator = w.Separator;
            }
        } catch (const std::exception& e) {
            return Failure{i, std::string("an exception: ") + e.what()};
        }
        std::optional<std::string> broken = Broken(w, recalculated, separator);
        if (!broken && actions[i].What == Action::Kind::Press && actions[i].Button == 2)
            broken = NotReset(w);
        if (!broken && extra)
            broken = extra(w);
        if (broken)
            return Failure{i, *broken + "\n" + Snapshot(w)};
    }
    return std::nullopt;
}

// The shortest prefix that fails; then runs of actions, long ones first, are
// dropped wherever the fault stays without them.
std::vector<Action> Shrink(std::vector<Action> actions, std::size_t failingAt,
                           std::optional<std::string> (*extra)(const FakeWindow&) = nullptr)
{
    actions.resize(failingAt + 1);
    const auto tryWithout = [&](std::size_t from, std::size_t count) {
        std::vector<Action> shorter = actions;
        shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(from),
                      shorter.begin() + static_cast<std::ptrdiff_t>(from + count));
        const auto f = Run(shorter, extra);
        if (!f)
            return false;
        shorter.resize(f->At + 1);
        actions = std::move(shorter);
        return true;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t chunk = std::max<std::size_t>(actions.size() / 2, 2); chunk >= 1; chunk /= 2) {
            // Long runs at their own steps, single actions and pairs at every place.
            const std::size_t step = chunk <= 2 ? 1 : chunk;
            for (std::size_t from = 0; from + chunk <= actions.size();) {
                if (actions.size() > 1 && tryWithout(from, chunk))
                    changed = true;
                else
                    from += step;
            }
        }
    }
    return actions;
}

constexpr int ActionsPerSequence = 20000;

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
    std::vector<Action> actions;
    FakeWindow w;
    bool recalculated = false;
    std::string separator = w.Separator;
    for (int i = 0; i < ActionsPerSequence; ++i) {
        actions.push_back(RandomAction(random, w));
        std::optional<std::string> broken;
        try {
            if (Apply(w, actions.back())) {
                recalculated = true;
                separator = w.Separator;
            }
            broken = Broken(w, recalculated, separator);
            const Action& a = actions.back();
            if (!broken && a.What == Action::Kind::Press && a.Button == 2)
                broken = NotReset(w);
        } catch (const std::exception& e) {
            broken = std::string("an exception: ") + e.what();
        }
        if (broken) {
            const std::vector<Action> shrunk = Shrink(actions, actions.size() - 1);
            const auto again = Run(shrunk);
            QFAIL(qPrintable(QString::fromStdString(
                "after action " + std::to_string(i + 1) + " (" + ScriptLine(actions.back()) + "): " + *broken +
                "\nshrunk to this calc-script:\n" + Script(shrunk) + "which fails with: " +
                (again ? again->What : std::string("nothing (not reproducible)")))));
        }
    }
    // Every kind of action was tried, so the run was not stuck in one corner.
    QVERIFY(w.Selections.Opened().size() > ActionsPerSequence / 4);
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
    std::vector<Action> actions;
    FakeWindow w;
    for (int i = 0; i < 400; ++i) {
        actions.push_back(RandomAction(random, w));
        Apply(w, actions.back());
    }
    const auto failure = Run(actions, planted);
    QVERIFY(failure.has_value());
    const std::vector<Action> shrunk = Shrink(actions, failure->At, planted);
    // One click on Transit is all it takes from a fresh window.
    QCOMPARE(QString::fromStdString(Script(shrunk)), QStringLiteral("click Transit\ndump\n"));
    QVERIFY(Run(shrunk, planted).has_value());
}

QTEST_GUILESS_MAIN(TestRandomActions)
#include "test_random_actions.moc"
