// SPDX-License-Identifier: MIT
#include <QtTest>

#include <stdexcept>
#include <string>
#include <vector>

#include "fakes/fake_controls.h"
#include "fakes/fake_window.h"
#include "tables/table_choice.h"

namespace {

QStringList ToList(const std::vector<std::string>& journal)
{
    QStringList list;
    for (const std::string& entry : journal)
        list << QString::fromStdString(entry);
    return list;
}

const QString Zero = QStringLiteral("Itogo «     0,00»");

QStringList EmptiedByFormCreate()
{
    return {"KbmBox select 4", "BaseLabel «»",   "MestoLabel «»", "ExpLabel «»",
            "PowerLabel «»",   "PeriodLabel «»", "SrokLabel «»"};
}

// Writes a vehicle choice of row 2 and accepts it; every other dialog only notes
// where its outputs point and is cancelled.
class AddressSelections : public SelectionOperations {
public:
    bool SelectVehicleType(std::string& caption, bool& isTractor, double& baseRate,
                           std::uint8_t& vehicleRow) override
    {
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

}  // namespace

class TestController : public QObject {
    Q_OBJECT

private slots:
    void cascadeRunsHandlersInOrder_data();
    void cascadeRunsHandlersInOrder();
    void creationRunsNoHandler();
    void selectionsWriteStraightIntoTheState();
    void failingSelectionStopsTheHandler();
};

void TestController::cascadeRunsHandlersInOrder_data()
{
    QTest::addColumn<QStringList>("before");  // boxes clicked first
    QTest::addColumn<QString>("action");      // a box clicked, or "Button2"
    QTest::addColumn<QStringList>("journal");

    QTest::newRow("new calculation from a foreign legal entity with BukBox")
        << QStringList{"JurLico", "Inostrannoe", "BukBox"} << "Button2"
        << (QStringList{"Inostrannoe off"} + EmptiedByFormCreate()
            + QStringList{"NoLimit enabled", "Transit enabled", "BukBox disabled", "BukBox off",
                          Zero, "NoLimit disabled", Zero, "JurLico off", "NoLimit enabled", Zero,
                          "Itogo «0»"}
            + EmptiedByFormCreate() + EmptiedByFormCreate() + QStringList{Zero});

    QTest::newRow("new calculation from a resident with NoLimit, KnBox and Transit")
        << QStringList{"NoLimit", "KnBox", "Transit"} << "Button2"
        << (QStringList{"NoLimit off", Zero, "KnBox off", Zero, "Transit off", Zero, "Itogo «0»"}
            + EmptiedByFormCreate() + EmptiedByFormCreate() + QStringList{Zero});

    QTest::newRow("Inostrannoe checked with NoLimit and Transit checked")
        << QStringList{"NoLimit", "Transit"} << "Inostrannoe"
        << (QStringList{"Inostrannoe on"} + EmptiedByFormCreate()
            + QStringList{"NoLimit off", Zero, "Transit off", Zero, "BukBox enabled",
                          "NoLimit disabled", "Transit disabled", Zero});

    QTest::newRow("JurLico checked with NoLimit checked runs JurLicoClick twice")
        << QStringList{"NoLimit"} << "JurLico"
        << QStringList{"JurLico on", "NoLimit off", "NoLimit disabled", Zero, Zero};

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
    for (const QString& box : before)
        QVERIFY(w.Box(box.toStdString())->Click());
    w.StartJournal();
    if (action == "Button2")
        w.Press(2);
    else
        QVERIFY(w.Box(action.toStdString())->Click());
    QCOMPARE(ToList(w.Journal), journal);
}

void TestController::creationRunsNoHandler()
{
    // FormCreate at start finds every box unchecked: nothing recalculates.
    FakeControls c;
    AddressSelections selections;
    MainController controller(c.Refs(), selections, [] { return std::string(","); });
    controller.FormCreate();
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
    QCOMPARE(controller.State().BaseRate, 0.0);
    QCOMPARE(c.BaseLabel.Text(), std::string());
    QCOMPARE(c.Itogo.Text(), std::string("0"));
}

QTEST_GUILESS_MAIN(TestController)
#include "test_controller.moc"
