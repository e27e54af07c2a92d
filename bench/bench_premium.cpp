// SPDX-License-Identifier: MIT
// One recalculation with its premium text against the bare product of the
// coefficients it multiplies. Recalculate is private to the controller, so it is
// reached the shortest way a user has: a pick in the class list runs
// KbmBoxChange, which looks up Kbm and recalculates (fake controls, no toolkit).
// A pick is also one step of the calculation, recorded for undo;
// BM_RecalculateWithoutStep calls KbmBoxChange itself, as a binding that
// records no step would, so the two ratios tell the recalculation and the
// step apart.
// BM_ComputeTariffAndText is the same work without the controller. The floor is
// the bare product with the fixed formatting any premium text needs
// (snprintf "%9.2f"); the bare product alone is shown beside it. The floors
// multiply on the x87 (long double) where there is one, as the premium did before
// its arithmetic moved to software; BM_SoftwareProduct is the same product with
// Extended, so its ratio is the cost of the software arithmetic.

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "bench/ratio_report.h"
#include "engine/extended.h"
#include "engine/premium.h"
#include "fakes/fake_window.h"
#include "support/x87_oracle.h"
#include "tables/coefficient_tables.h"
#include "tables/vehicle_types.h"

namespace {

using D = ScriptedSelections::Dialog;

// A natural person's passenger car with every choice made, so the resident
// formula multiplies all eight factors.
void ChooseEverything(FakeWindow& window)
{
    window.Selections.Expect(ScriptedSelections::AcceptRow(D::VehicleType, 2));
    window.Press(1);
    window.Selections.Expect(ScriptedSelections::AcceptTerritory("Москва", 1.8, 1));
    window.Press(3);
    window.Selections.Expect(ScriptedSelections::AcceptRow(D::Experience, 2));
    window.Press(4);
    window.Selections.Expect(ScriptedSelections::AcceptRow(D::Power, 3));
    window.Press(5);
    window.Selections.Expect(ScriptedSelections::AcceptRow(D::Period, 4));
    window.Press(6);
}

// The eight factors of the resident formula multiplied left to right in extended
// precision and stored.
double SoftwareProduct(const TariffState& s)
{
    return static_cast<double>(Product(s.BaseRate, s.Kt, s.Kbm, s.Kvs, s.Ko, s.Km, s.Ks, s.Kn));
}

#ifdef OSAGO_X87_ORACLE
double HardwareProduct(const TariffState& s)
{
    return static_cast<double>(static_cast<long double>(s.BaseRate) * s.Kt * s.Kbm * s.Kvs * s.Ko
                               * s.Km * s.Ks * s.Kn);
}
#else
double HardwareProduct(const TariffState& s)
{
    return SoftwareProduct(s);  // no x87 here: the floor is the software product
}
#endif

// The product of one state per iteration, the class cycling as in the others.
template <double (*Multiply)(const TariffState&)> void MultiplyAll(benchmark::State& state)
{
    FakeWindow window;
    ChooseEverything(window);
    TariffState s = window.Controller.State();
    int pick = 0;
    for (auto _ : state) {
        s.Kbm = KbmTable[static_cast<std::size_t>(pick)];
        pick = (pick + 1) % KbmClassCount;
        benchmark::DoNotOptimize(s);
        double tariff = Multiply(s);
        benchmark::DoNotOptimize(tariff);
    }
}

// The floor: the hardware product.
void BM_ProductFloor(benchmark::State& state)
{
    MultiplyAll<HardwareProduct>(state);
}
BENCHMARK(BM_ProductFloor);

void BM_SoftwareProduct(benchmark::State& state)
{
    MultiplyAll<SoftwareProduct>(state);
}
BENCHMARK(BM_SoftwareProduct);

// The floor: the same product, written with snprintf("%9.2f") as any premium
// text must be.
void BM_ProductAndTextFloor(benchmark::State& state)
{
    FakeWindow window;
    ChooseEverything(window);
    TariffState s = window.Controller.State();
    int pick = 0;
    char text[64];
    for (auto _ : state) {
        s.Kbm = KbmTable[static_cast<std::size_t>(pick)];
        pick = (pick + 1) % KbmClassCount;
        benchmark::DoNotOptimize(s);
        const double tariff = HardwareProduct(s);
        std::snprintf(text, sizeof text, "%9.2f", tariff);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ProductAndTextFloor);

void BM_RecalculateThroughController(benchmark::State& state)
{
    FakeWindow window;
    ChooseEverything(window);
    int pick = 0;
    for (auto _ : state) {
        window.KbmBox.Pick(pick);
        pick = (pick + 1) % KbmClassCount;
        benchmark::DoNotOptimize(window.Controller.Tariff());
    }
    if (window.Controller.Tariff() <= 0)
        state.SkipWithError("no premium was computed");
}
BENCHMARK(BM_RecalculateThroughController);

void BM_RecalculateWithoutStep(benchmark::State& state)
{
    FakeWindow window;
    ChooseEverything(window);
    for (auto _ : state) {
        window.Controller.KbmBoxChange();
        benchmark::DoNotOptimize(window.Controller.Tariff());
    }
    if (window.Controller.Tariff() <= 0 || window.Controller.UndoSteps() != 5)
        state.SkipWithError("no premium was computed, or a step was recorded");
}
BENCHMARK(BM_RecalculateWithoutStep);

void BM_ComputeTariffAndText(benchmark::State& state)
{
    FakeWindow window;
    ChooseEverything(window);
    TariffState s = window.Controller.State();
    const RegimeFlags flags;  // resident natural person
    int pick = 0;
    for (auto _ : state) {
        s.Kbm = KbmTable[static_cast<std::size_t>(pick)];
        pick = (pick + 1) % KbmClassCount;
        const double tariff = ComputeTariff(s, GroupOfRow(s.VehicleRow), flags).Tariff;
        std::string text = PremiumText(tariff, ",");
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ComputeTariffAndText);

}  // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv,
                         {{"A pick: Recalculate + text and its undo step",
                           {"BM_RecalculateThroughController"},
                           {"BM_ProductAndTextFloor"},
                           0,
                           0,
                           {}},
                          {"Recalculate + text, through the controller",
                           {"BM_RecalculateWithoutStep"},
                           {"BM_ProductAndTextFloor"},
                           0,
                           0,
                           {}},
                          {"ComputeTariff + PremiumText",
                           {"BM_ComputeTariffAndText"},
                           {"BM_ProductAndTextFloor"},
                           0,
                           0,
                           {}},
                          {"  against the bare product alone",
                           {"BM_ComputeTariffAndText"},
                           {"BM_ProductFloor"},
                           0,
                           0,
                           {}},
                          {"The software product against the hardware's",
                           {"BM_SoftwareProduct"},
                           {"BM_ProductFloor"},
                           0,
                           0,
                           {}}});
}
