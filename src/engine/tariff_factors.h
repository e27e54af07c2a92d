// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "engine/extended.h"

// A fixed coefficient of the tariff rules, kept as the ratio it is: its double is
// what the state and the window hold, its extended value what the premium
// multiplies by (the nearest extended value, which for 1.3 and 0.2 is not the
// double widened).
struct FixedFactor {
    double Value;
    Extended Exact;
};

// numerator / denominator, both rounded once, at compile time.
consteval FixedFactor Ratio(std::uint32_t numerator, std::uint32_t denominator)
{
    return {static_cast<double>(numerator) / denominator,
            Extended::Nearest(numerator, denominator)};
}

// Ko with no limit on the number of drivers; a legal entity always has no limit,
// so its premium takes this in place of Kvs x Ko.
inline constexpr FixedFactor KoNoLimit = Ratio(3, 2);
// A vehicle in transit pays this share of the rate; its premium takes no Kt, Kbm or Ks.
inline constexpr FixedFactor TransitShare = Ratio(1, 5);
// A vehicle of a foreign state: Kt and, for a natural person, Kvs are fixed.
inline constexpr FixedFactor ForeignKt = Ratio(2, 1);
inline constexpr FixedFactor ForeignKvs = Ratio(13, 10);
// The premium is capped at this many base rates in the territory, the second
// with gross violations.
inline constexpr FixedFactor CapRates = Ratio(3, 1);
inline constexpr FixedFactor CapRatesWithViolations = Ratio(5, 1);
