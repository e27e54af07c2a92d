// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/extended.h"
#include "engine/tariff_state.h"
#include "engine/vehicle_group.h"

// The checked states of the check boxes that pick the regime and the person.
struct RegimeFlags {
    bool Foreign = false;      // Inostrannoe
    bool Transit = false;      // Transit
    bool UnionState = false;   // BukBox: Belarus, Ukraine or Kazakhstan
    bool LegalEntity = false;  // JurLico
};

// What a factor of the premium stands for.
enum class FactorKind : std::uint8_t {
    BaseRate,
    Kt,
    Kbm,
    Kvs,
    Ko,
    LegalEntity,  // a legal entity's Ko with no limit, in place of Kvs x Ko
    Km,
    Ks,
    Kp,
    Kn,
    Transit,  // the share a vehicle in transit pays
};

struct TariffFactor {
    FactorKind Kind = FactorKind::BaseRate;
    double Value = 0;  // as the state holds it and the window writes it
    Extended Exact;    // what the premium multiplies by
};

// The cap, when it took the premium's place.
struct TariffCap {
    double Rates = 0;    // base rates in the territory: 3, or 5 with gross violations
    double Bound = 0;    // the premium shown
    double Product = 0;  // the product of the factors, which reached the bound
};

struct TariffResult {
    static constexpr std::size_t MaxFactors = 8;

    double Tariff = 0;  // roubles
    std::array<TariffFactor, MaxFactors> FactorsUsed{};
    std::size_t FactorCount = 0;
    std::optional<TariffCap> Cap;

    // The factors in the order the premium multiplies them, left to right; none
    // when no vehicle is chosen.
    std::span<const TariffFactor> Factors() const { return {FactorsUsed.data(), FactorCount}; }
};

// The state as the regime reads it: in the transit and foreign regimes that
// regime's Kt, Kbm, Kvs and Ko take the place of the chosen ones.
TariffState RegimeState(TariffState state, const RegimeFlags& flags);

// The bounded premium for a vehicle of that group (NoGroup, no vehicle chosen,
// gives 0) and what it was made of. Changes nothing: the regime's values are
// applied to a copy of the state.
TariffResult ComputeTariff(const TariffState& state, VehicleGroup group, const RegimeFlags& flags);

// The premium as the result label shows it: "%9.2f" with the given separator.
std::string PremiumText(double tariff, std::string_view decimalSeparator);
