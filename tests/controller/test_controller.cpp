// SPDX-License-Identifier: MIT
#include <QtTest>

#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/fake_controls.h"
#include "fakes/fake_window.h"
#include "fakes/snapshot.h"
#include "support/line_difference.h"
#include "tables/table_choice.h"

namespace {

// The fakes keep their journal as UTF-8 std::string, and the expected rows are QStringList, so
// both sides meet as QString here before they are compared line by line.
QStringList ToList(const std::vector<std::string>& journal)
{
    QStringList list;
    for (const std::string& entry : journal)
        list << QString::fromStdString(entry);
    return list;
}

// The journal entry a recalculation leaves while no vehicle is chosen: the sum padded to nine
// characters, five spaces and "0,00". It differs from the plain "Itogo «0»" of a cleared window,
// so counting the Zero entries in a row counts its recalculations.
const QString Zero = QStringLiteral("Itogo «     0,00»");

// The class put back, then each choice label emptied in the window's order.
QStringList EmptiedByFormCreate()
{
    QStringList journal{"KbmBox select 4"};
// OSAGO_CHOICES expands this once for each button and label pair, so the expected list follows
// that table and its order by itself.
#define OSAGO_EMPTIED(button, label) journal << #label " «»";
    OSAGO_CHOICES(OSAGO_EMPTIED)
#undef OSAGO_EMPTIED
    return journal;
}

// Writes a vehicle choice of row 2 and accepts it; every other dialog only notes
// where its outputs point and is cancelled.
class AddressSelections : public SelectionOperations {
public:
    bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                           std::uint8_t& vehicleRow) override
    {
        // The parameters are references, so these are the addresses of the caller's own variables.
        // They are noted before the row is written, and the caption is left out.
        outputs = {&isTractor, &baseRate, &vehicleRow};
        TakeVehicleRow(2, caption, isTractor, baseRate, vehicleRow);
        return true;
    }
    bool SelectTerritory(std::string&, double& k1, double& k2) override
    {
        outputs = {&k1, &k2};
        return false;
    }
    bool SelectExperience(std::string&, double& kvs) override { return Note(kvs); }
    bool SelectPower(std::string&, double& km) override { return Note(km); }
    bool SelectPeriod(std::string&, double& ks) override { return Note(ks); }
    bool SelectTerm(std::string&, double& kp) override { return Note(kp); }

    // Replaced at each dialog call, not added to, so a test must compare it before it presses the
    // next button.
    std::vector<const void*> outputs;

private:
    bool Note(double& coefficient)
    {
        outputs = {&coefficient};
        return false;
    }
};

// Fails the way a table number that does not convert would: the first outputs
// are written, then the error escapes.
class FailingSelections : public AddressSelections {
public:
    // Row 2 is written because the state starts at row 0: a test can then tell a write that stayed
    // from one that was undone. This override does not note the outputs.
    bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                           std::uint8_t& vehicleRow) override
    {
        isTractor = false;
        caption.clear();
        baseRate = 0;
        vehicleRow = 2;
        throw std::runtime_error("'1980,00' is not a valid floating point value");
    }
};

// Accepts the vehicle of row 2 and, from inside the dialog, asks the controller
// to undo, as a key reaching the window while a dialog runs would.
class UndoingSelections : public AddressSelections {
public:
    bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                           std::uint8_t& vehicleRow) override
    {
        // Runs while the button's action is still open and before this dialog has written
        // anything. If it took effect, it would take back whatever step came before the press.
        controller->Undo();
        return AddressSelections::SelectVehicleType(caption, isTractor, baseRate, vehicleRow);
    }
    // Not owned. The controller needs the selections in its constructor, so this can be filled
    // only afterwards, and it must be set before a vehicle is chosen.
    MainController* controller = nullptr;
};

}  // namespace

// Works at two levels. The cascade and undo-once tests drive a whole FakeWindow with its journal;
// the others build a bare MainController over FakeControls and must call FormCreate themselves
// before pressing anything. Qt Test runs each slot once per row of its _data namesake, or once
// where there is none.
class TestController : public QObject {
    Q_OBJECT

private slots:
    void cascadeRunsHandlersInOrder_data();
    void cascadeRunsHandlersInOrder();
    void creationRunsNoHandler();
    void selectionsWriteStraightIntoTheState();
    void failingSelectionStopsTheHandler();
    void undoRestoresEachControlOnce_data();
    void undoRestoresEachControlOnce();
    void failedActionIsAStep();
    void undoInsideAnActionDoesNothing();
};

void TestController::cascadeRunsHandlersInOrder_data()
{
    QTest::addColumn<QStringList>("before");  // boxes clicked first
    QTest::addColumn<QString>("action");      // a box clicked, or "Button2"
    QTest::addColumn<QStringList>("journal");

    // Unchecking Inostrannoe unchecks BukBox, whose own recalculation comes first, nested in the
    // outer handler. NoLimit is enabled and then disabled again because JurLico is still on at
    // that moment; it is freed for good only when JurLico goes off.
    QTest::newRow("new calculation from a foreign legal entity with BukBox")
        << QStringList{"JurLico", "Inostrannoe", "BukBox"} << "Button2"
        << (QStringList{"Inostrannoe off"} + EmptiedByFormCreate()
            + QStringList{"NoLimit enabled", "Transit enabled", "BukBox disabled", "BukBox off",
                          Zero, "NoLimit disabled", Zero, "JurLico off", "NoLimit enabled", Zero,
                          "Itogo «0»"}
            + EmptiedByFormCreate() + EmptiedByFormCreate() + QStringList{Zero});

    // Inostrannoe, JurLico and BukBox were already off, so they leave no entry and run no handler.
    // Each box that does go off recalculates once, before the premium is cleared.
    QTest::newRow("new calculation from a resident with NoLimit, KnBox and Transit")
        << QStringList{"NoLimit", "KnBox", "Transit"} << "Button2"
        << (QStringList{"NoLimit off", Zero, "KnBox off", Zero, "Transit off", Zero, "Itogo «0»"}
            + EmptiedByFormCreate() + EmptiedByFormCreate() + QStringList{Zero});

    // Three recalculations: one from NoLimit going off, one from Transit, and the last from
    // Inostrannoe itself, after the boxes have been enabled and disabled.
    QTest::newRow("Inostrannoe checked with NoLimit and Transit checked")
        << QStringList{"NoLimit", "Transit"} << "Inostrannoe"
        << (QStringList{"Inostrannoe on"} + EmptiedByFormCreate()
            + QStringList{"NoLimit off", Zero, "Transit off", Zero, "BukBox enabled",
                          "NoLimit disabled", "Transit disabled", Zero});

    // Unchecking NoLimit starts the second run inside the first. Both recalculate, hence two Zero
    // entries, but NoLimit is written as disabled only once.
    QTest::newRow("JurLico checked with NoLimit checked runs JurLicoClick twice")
        << QStringList{"NoLimit"} << "JurLico"
        << QStringList{"JurLico on", "NoLimit off", "NoLimit disabled", Zero, Zero};

    // With JurLico off, NoLimit stays enabled, unlike in the first row. The two Zero entries are
    // the nested one of BukBox and then that of Inostrannoe.
    QTest::newRow("Inostrannoe unchecked with BukBox checked")
        << QStringList{"Inostrannoe", "BukBox"} << "Inostrannoe"
        << (QStringList{"Inostrannoe off"} + EmptiedByFormCreate()
            + QStringList{"NoLimit enabled", "Transit enabled", "BukBox disabled", "BukBox off",
                          Zero, Zero});
}

void TestController::cascadeRunsHandlersInOrder()
{
    QFETCH(QStringList, before);
    QFETCH(QString, action);
    QFETCH(QStringList, journal);

    FakeWindow w;
    // A disabled box refuses the click, so a wrong order in the row fails here: BukBox, for one,
    // can be clicked only after Inostrannoe has enabled it.
    for (const QString& box : before)
        QVERIFY(w.Box(box.toStdString())->Click());
    // Started only now, so that the preparing clicks leave nothing in the compared journal.
    w.StartJournal();
    if (action == "Button2")
        w.Press(2);
    else
        QVERIFY(w.Box(action.toStdString())->Click());
    COMPARE_LINES(ToList(w.Journal), journal);
}

void TestController::creationRunsNoHandler()
{
    // FormCreate at start finds every box unchecked: nothing recalculates.
    FakeControls c;
    AddressSelections selections;
    MainController controller(c.Refs(), selections, [] { return std::string(","); });
    controller.FormCreate();
    // A recalculation would have left the padded "     0,00" here, so the plain "0" shows that
    // none ran.
    QCOMPARE(c.Itogo.Text(), std::string("0"));
    QCOMPARE(c.KbmBox.SelectedIndex(), 4);
    QVERIFY(!c.BukBox.Enabled());
    QVERIFY(c.NoLimit.Enabled());
    QVERIFY(c.Transit.Enabled());
}

void TestController::selectionsWriteStraightIntoTheState()
{
    FakeControls c;
    AddressSelections selections;
    MainController controller(c.Refs(), selections, [] { return std::string(","); });
    controller.FormCreate();
    // Must stay a reference: the addresses below are compared with members of the controller's own
    // state, and a copy would have others.
    const TariffState& s = controller.State();

    controller.Button1Click();
    QCOMPARE(selections.outputs,
             (std::vector<const void*>{&s.IsTractor, &s.BaseRate, &s.VehicleRow}));
    controller.Button3Click();
    QCOMPARE(selections.outputs, (std::vector<const void*>{&s.TerritoryK1, &s.TerritoryK2}));
    controller.Button4Click();
    QCOMPARE(selections.outputs, std::vector<const void*>{&s.Kvs});
    controller.Button5Click();
    QCOMPARE(selections.outputs, std::vector<const void*>{&s.Km});
    controller.Button6Click();
    QCOMPARE(selections.outputs, std::vector<const void*>{&s.Ks});
    controller.Button7Click();
    QCOMPARE(selections.outputs, std::vector<const void*>{&s.Kp});
}

void TestController::failingSelectionStopsTheHandler()
{
    FakeControls c;
    FailingSelections selections;
    MainController controller(c.Refs(), selections, [] { return std::string(","); });
    controller.FormCreate();

    QVERIFY_THROWS_EXCEPTION(std::runtime_error, controller.Button1Click());
    // What was written before the error stays; no label and no recalculation follow.
    QCOMPARE(int(controller.State().VehicleRow), 2);
    // The zero written by the dialog, not a rate from the tariff table.
    QCOMPARE(controller.State().BaseRate, 0.0);
    QCOMPARE(c.BaseLabel.Text(), std::string());
    QCOMPARE(c.Itogo.Text(), std::string("0"));
}

void TestController::undoRestoresEachControlOnce_data()
{
    QTest::addColumn<QStringList>("clicks");  // after a chosen car and territory
    QTest::newRow("the foreign cascade") << QStringList{"KnBox", "JurLico", "Inostrannoe"};
    // The second JurLico click unchecks it again, which enables NoLimit for the third.
    QTest::newRow("NoLimit after a legal entity") << QStringList{"JurLico", "JurLico", "NoLimit"};
    QTest::newRow("Transit then foreign") << QStringList{"Transit", "Inostrannoe", "BukBox"};
}

// Putting a record back writes each control straight to its recorded state: no
// handler runs, so no cascade writes a control twice or recomputes the premium.
void TestController::undoRestoresEachControlOnce()
{
    QFETCH(QStringList, clicks);
    FakeWindow w;
    // The answer has to be queued before the press, since the dialog is run within it.
    w.Selections.Expect(ScriptedSelections::AcceptRow(ScriptedSelections::Dialog::VehicleType, 2));
    w.Press(1);
    w.Selections.Expect(ScriptedSelections::AcceptTerritory("Москва", 1.8, 1.5));
    w.Press(3);
    std::vector<std::string> before{Snapshot(w)};
    for (const QString& box : clicks) {
        QVERIFY(w.Box(box.toStdString())->Click());
        before.push_back(Snapshot(w));
    }
    // The condition tests i and then lowers it, so three clicks, giving four snapshots, visit 2, 1
    // and 0. The last snapshot is the present state and is skipped, and the unsigned index never
    // wraps inside the body.
    for (std::size_t i = before.size() - 1; i-- > 0;) {
        w.Journal.clear();
        w.StartJournal();
        w.Controller.Undo();
        COMPARE_LINES(Snapshot(w), before[i]);
        QStringList written;
        for (const std::string& entry : w.Journal) {
            // Checking a box and enabling it are separate writes: "BukBox off" counts as "BukBox"
            // and "BukBox disabled" as "BukBox enabling", so one undo may do both, but neither
            // twice.
            const QString control = QString::fromStdString(entry.substr(0, entry.find(' ')))
                + (entry.find("able") != std::string::npos ? " enabling" : "");
            QVERIFY2(!written.contains(control), qPrintable(ToList(w.Journal).join('\n')));
            written << control;
        }
        // Without this an undo that wrote nothing to the journal would pass the loop above.
        QVERIFY(written.contains("Itogo"));
    }
}

void TestController::failedActionIsAStep()
{
    FakeControls c;
    FailingSelections selections;
    MainController controller(c.Refs(), selections, [] { return std::string(","); });
    controller.FormCreate();
    // The inner parentheses are needed because a call binds tighter than .* does.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, (controller.*MainButtons[0].Click)());
    // What the dialog wrote before failing is taken back by one undo.
    QCOMPARE(controller.UndoSteps(), std::size_t{1});
    controller.Undo();
    QCOMPARE(int(controller.State().VehicleRow), 0);
    QCOMPARE(c.Itogo.Text(), std::string("0"));
    // The failed press can be redone like any other step.
    QCOMPARE(controller.RedoSteps(), std::size_t{1});
}

void TestController::undoInsideAnActionDoesNothing()
{
    FakeControls c;
    UndoingSelections selections;
    MainController controller(c.Refs(), selections, [] { return std::string(","); });
    selections.controller = &controller;
    controller.FormCreate();
    // Gives the undo inside the dialog a step it could take back; with no earlier step the test
    // would prove nothing.
    QVERIFY(c.KnBox.Click());
    (controller.*MainButtons[0].Click)();
    // KnBox stayed checked and the car was taken: the press is one more step.
    QVERIFY(c.KnBox.Checked());
    QCOMPARE(int(controller.State().VehicleRow), 2);
    QCOMPARE(controller.State().Kn, 1.5);
    // The KnBox click and the vehicle press. A redo step below would mean that the inner undo had
    // moved a record.
    QCOMPARE(controller.UndoSteps(), std::size_t{2});
    QCOMPARE(controller.RedoSteps(), std::size_t{0});
}

// Runs on a QCoreApplication, so no display or platform plugin is needed.
QTEST_GUILESS_MAIN(TestController)
#include "test_controller.moc"
