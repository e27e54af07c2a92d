// SPDX-License-Identifier: MIT
#include <QtTest>

#include <cfloat>
#include <cmath>

#include "engine/extended.h"
#include "engine/premium.h"

namespace {

// The rates and groups of the cases are those of the vehicle type rows their names give.
struct Case {
    VehicleGroup group = NoGroup;
    RegimeFlags flags;
    double baseRate = 0, kt = 0, kbm = 1, kvs = 0, ko = 1, km = 0, ks = 0, kp = 0, kn = 1;
};

// Regime values written back into the state; NAN where the call must leave the field alone.
struct After {
    double kt = NAN, kbm = NAN, kvs = NAN, ko = NAN;
};

TariffState StateOf(const Case& c)
{
    TariffState s;
    s.Reset();
    s.BaseRate = c.baseRate;
    s.Kt = c.kt;
    s.Kbm = c.kbm;
    s.Kvs = c.kvs;
    s.Ko = c.ko;
    s.Km = c.km;
    s.Ks = c.ks;
    s.Kp = c.kp;
    s.Kn = c.kn;
    return s;
}

constexpr RegimeFlags Resident{false, false, false, false};
constexpr RegimeFlags ResidentLegal{false, false, false, true};
constexpr RegimeFlags TransitPerson{false, true, false, false};
constexpr RegimeFlags TransitLegal{false, true, false, true};
constexpr RegimeFlags ForeignPerson{true, false, false, false};
constexpr RegimeFlags ForeignLegal{true, false, false, true};
constexpr RegimeFlags UnionPerson{true, false, true, false};

constexpr VehicleGroup Passenger = PassengerGroup;
constexpr VehicleGroup Trailer = TrailerGroup;
constexpr VehicleGroup Other = OtherGroup;
constexpr VehicleGroup NoVehicle = NoGroup;

}  // namespace

Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(After)

class TestPremium : public QObject {
    Q_OBJECT

private slots:
    void workedValues_data();
    void workedValues();
    void resetValues();
    void productIsExtendedLeftToRight();
    void bothBoundsKeepTheTerritory();
};

void TestPremium::workedValues_data()
{
    QTest::addColumn<Case>("c");
    QTest::addColumn<double>("tariff");  // the decimal value of the product
    QTest::addColumn<QString>("text");
    QTest::addColumn<After>("after");

    auto row = [](const char* name, Case c, double tariff, const char* text, After after = {}) {
        QTest::newRow(name) << c << tariff << QString::fromUtf8(text) << after;
    };
    // Coefficients a formula does not use get odd values, to show they take no part.
    row("resident person row 2", {Passenger, Resident, 1980, 1.8, 1, 1.3, 1, 1, 1, 0.5, 1}, 4633.2,
        "  4633,20");
    row("resident legal row 1, no Kvs or Ks",
        {Passenger, ResidentLegal, 2375, 1.8, 0.95, 0, 1, 1.3, 0, 0, 1}, 7919.4375, "  7919,44");
    row("resident person row 1", {Passenger, Resident, 2375, 1.8, 0.95, 1.15, 1, 1.3, 0.7, 0, 1},
        4250.098125, "  4250,10");
    // The last bit of the extended product decides the kopeck: in double arithmetic
    // the first shows 3812,44, with a 113-bit significand the second 1500,52.
    row("resident person row 1, 3812,445",
        {Passenger, Resident, 2375, 1.8, 2.45, 1.3, 1, 0.7, 0.4, 0, 1}, 3812.445, "  3812,45");
    row("resident person row 1, 1500,525",
        {Passenger, Resident, 2375, 1.8, 0.65, 1.2, 1.5, 0.5, 0.6, 0, 1}, 1500.525, "  1500,53");
    row("resident person row 6", {Other, Resident, 2025, 1.8, 0.9, 1, 1, 7, 0.9, 0, 1}, 2952.45,
        "  2952,45");
    row("resident legal row 6", {Other, ResidentLegal, 2025, 1.8, 0.9, 1, 1, 7, 0.9, 0, 1}, 4920.75,
        "  4920,75");
    row("resident trailer row 8", {Trailer, Resident, 810, 1.8, 2.45, 1.3, 1.5, 1.7, 0.7, 0, 1.5},
        1020.6, "  1020,60");
    row("resident legal trailer row 8",
        {Trailer, ResidentLegal, 810, 1.8, 2.45, 1.3, 1.5, 1.7, 0.7, 0, 1.5}, 1458, "  1458,00");
    row("capped at 3 x BaseRate x Kt", {Passenger, Resident, 1980, 1.8, 2.45, 1.3, 1, 1.7, 1, 0, 1},
        10692, " 10692,00");
    row("capped at 5 x BaseRate x Kt with violations",
        {Passenger, Resident, 1980, 1.8, 2.45, 1.3, 1, 1.7, 1, 0, 1.5}, 17820, " 17820,00");
    row("violations under the cap", {Passenger, Resident, 1980, 1.8, 1, 1.3, 1, 1, 1, 0, 1.5},
        6949.8, "  6949,80");
    row("resident person without Kvs", {Passenger, Resident, 1980, 1.8, 1, 0, 1, 1, 1, 0, 1}, 0,
        "     0,00");
    row("transit person row 2", {Passenger, TransitPerson, 1980, 1.8, 2.45, 1.3, 1, 1, 0.4, 0.3, 1},
        514.8, "   514,80", {1, NAN, NAN, NAN});
    row("transit legal row 2", {Passenger, TransitLegal, 1980, 1.8, 2.45, 1.3, 1, 1, 0.4, 0.3, 1},
        594, "   594,00", {1, NAN, NAN, NAN});
    row("transit trailer row 3", {Trailer, TransitPerson, 395, 0, 1, 0, 1, 0, 0, 0, 1.5}, 79,
        "    79,00", {1, NAN, NAN, NAN});
    row("transit legal trailer row 3", {Trailer, TransitLegal, 395, 0, 1, 0, 1, 0, 0, 0, 1}, 79,
        "    79,00", {1, NAN, NAN, NAN});
    row("foreign person row 2",
        {Passenger, ForeignPerson, 1980, 1.8, 2.45, 0, 1.5, 1.3, 0.4, 0.2, 1}, 1338.48, "  1338,48",
        {2, 1, 1.3, 1});
    row("foreign legal row 2", {Passenger, ForeignLegal, 1980, 1.8, 2.45, 0, 1, 1.3, 0.4, 0.2, 1},
        1544.4, "  1544,40", {2, 1, 1, 1.5});
    row("foreign person with violations under the cap",
        {Passenger, ForeignPerson, 1980, 0, 1, 0, 1, 1.7, 0, 1, 1.5}, 13127.4, " 13127,40",
        {2, 1, 1.3, 1});
    row("foreign trailer row 14", {Trailer, ForeignPerson, 305, 0, 1, 0, 1, 0, 0, 1, 1}, 610,
        "   610,00", {2, 1, 1.3, 1});
    row("foreign without Kp", {Passenger, ForeignPerson, 1980, 0, 1, 0, 1, 1, 1, 0, 1}, 0,
        "     0,00", {2, 1, 1.3, 1});
    row("union state row 2", {Passenger, UnionPerson, 1980, 1.8, 2.45, 1.3, 1.5, 1, 0.4, 0.5, 1},
        990, "   990,00", {1, 1, 1, 1});
    row("union state row 1, an exact half",
        {Passenger, UnionPerson, 2375, 0, 1, 0, 1, 0.5, 0, 0.5, 1.5}, 890.625, "   890,63",
        {1, 1, 1, 1});
    row("no vehicle chosen", {NoVehicle, Resident, 0, 0, 1, 0, 1, 0, 0, 0, 1}, 0, "     0,00");
    // With no vehicle the premium is 0 outright, not whatever the bound makes of an
    // old value: a negative territory coefficient gives a negative cap.
    row("no vehicle with a negative Kt", {NoVehicle, Resident, 0, -1.5, 1, 0, 1, 0, 0, 0, 1}, 0,
        "     0,00");
    row("header row 5", {NoVehicle, Resident, 1980, 1.8, 1, 1, 1, 1, 1, 1, 1}, 0, "     0,00");
    row("row beyond the table", {NoVehicle, TransitPerson, 1980, 1.8, 1, 1, 1, 1, 1, 1, 1}, 0,
        "     0,00", {1, NAN, NAN, NAN});
    row("no vehicle, foreign regime still writes the state",
        {NoVehicle, ForeignLegal, 0, 0, 2.45, 0, 1, 0, 0, 0, 1}, 0, "     0,00", {2, 1, 1, 1.5});
}

void TestPremium::workedValues()
{
    QFETCH(Case, c);
    QFETCH(double, tariff);
    QFETCH(QString, text);
    QFETCH(After, after);

    const TariffState s = StateOf(c);
    const TariffResult first = ComputeTariff(s, c.group, c.flags);
    const TariffResult second = ComputeTariff(s, c.group, c.flags);
    // Nothing is written: the state stays as given and a second call gives the same.
    QVERIFY(SameBits(s, StateOf(c)));
    QCOMPARE(second.Tariff, first.Tariff);
    QCOMPARE(second.FactorCount, first.FactorCount);
    const double got = first.Tariff;

    // The stored double may differ from the decimal value by a unit in the last place.
    QVERIFY2(got == tariff || std::nextafter(got, tariff) == tariff,
             qPrintable(QString::number(got, 'g', 17)));
    QCOMPARE(QString::fromStdString(PremiumText(got, ",")), text);

    // The factors reported multiply, left to right, to the premium or to the
    // product the cap replaced.
    if (first.FactorCount > 0) {
        Extended product = first.Factors()[0].Exact;
        for (std::size_t i = 1; i < first.FactorCount; ++i)
            product = product * first.Factors()[i].Exact;
        QCOMPARE(static_cast<double>(product), first.Cap ? first.Cap->Product : got);
        for (const TariffFactor& f : first.Factors())
            QCOMPARE(static_cast<double>(f.Exact), f.Value);
    }
    if (first.Cap)
        QCOMPARE(first.Cap->Bound, got);

    // The regime's values as the state takes them.
    const TariffState r = RegimeState(s, c.flags);
    QCOMPARE(r.Kt, std::isnan(after.kt) ? s.Kt : after.kt);
    QCOMPARE(r.Kbm, std::isnan(after.kbm) ? s.Kbm : after.kbm);
    QCOMPARE(r.Kvs, std::isnan(after.kvs) ? s.Kvs : after.kvs);
    QCOMPARE(r.Ko, std::isnan(after.ko) ? s.Ko : after.ko);
    // Nothing else in the record changes.
    TariffState rest = r;
    rest.Kt = s.Kt;
    rest.Kbm = s.Kbm;
    rest.Kvs = s.Kvs;
    rest.Ko = s.Ko;
    QVERIFY(rest == s);
}

void TestPremium::resetValues()
{
    TariffState s;
    s.TerritoryK1 = 1.8;
    s.TerritoryK2 = 1;
    s.IsTractor = true;
    s.VehicleRow = 14;
    s.BaseRate = 305;
    s.Kt = s.Kvs = s.Km = s.Ks = s.Kp = 0.7;
    s.Ko = s.Kn = 1.5;
    s.Kbm = 2.45;
    s.Reset();
    QCOMPARE(s.TerritoryK1, 0.0);
    QCOMPARE(s.TerritoryK2, 0.0);
    QCOMPARE(s.IsTractor, false);
    QCOMPARE(int(s.VehicleRow), 0);
    for (double v : {s.BaseRate, s.Kt, s.Kvs, s.Km, s.Ks, s.Kp})
        QCOMPARE(v, 0.0);
    for (double v : {s.Ko, s.Kbm, s.Kn})
        QCOMPARE(v, 1.0);
    QVERIFY(s == TariffState{});
    QCOMPARE(ComputeTariff(s, NoGroup, Resident).Tariff, 0.0);
}

void TestPremium::productIsExtendedLeftToRight()
{
    // In double DBL_MAX * 2 overflows; in extended the product comes back.
    QCOMPARE(static_cast<double>(Product(DBL_MAX, 2.0, 0.5)), DBL_MAX);
    // 0.1 * 3 rounds differently in extended and in double.
    const Extended e = Product(0.1, 3.0);
    QVERIFY(e != static_cast<Extended>(0.1 * 3.0));
}

void TestPremium::bothBoundsKeepTheTerritory()
{
    // A driver with gross violations never pays less than the same driver without.
    for (double kt : {0.5, 1.0, 1.3, 1.7, 1.8, 2.0}) {
        for (double kbm : {0.5, 1.0, 2.3, 2.45}) {
            Case c{PassengerGroup, Resident, 1980, kt, kbm, 1.3, 1.5, 1.7, 1, 0, 1};
            const TariffState without = StateOf(c);
            c.kn = 1.5;
            const TariffState with = StateOf(c);
            QVERIFY2(ComputeTariff(with, PassengerGroup, Resident).Tariff
                         >= ComputeTariff(without, PassengerGroup, Resident).Tariff,
                     qPrintable(QStringLiteral("Kt %1 Kbm %2").arg(kt).arg(kbm)));
        }
    }
}

QTEST_GUILESS_MAIN(TestPremium)
#include "test_premium.moc"
