// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <span>

// The fixed coefficients of the formulas (Ko with no limit, the transit share, the
// foreign Kt and Kvs, the caps) belong to the premium computation below this layer.
#include "engine/tariff_factors.h"

// One row of a list table: the caption and the coefficient as the dialog shows it.
// The number exists only as its text, written with a decimal comma.
struct CoefficientRow {
    const char* Caption;
    const char* CoefficientText;
};

struct CoefficientTable {
    std::span<const CoefficientRow> Rows;
    int DefaultRow;  // the row whose coefficient is 1, selected when the dialog opens
};

extern const CoefficientTable KvsTable;  // age and experience of the drivers
extern const CoefficientTable KmTable;   // engine power
extern const CoefficientTable KsTable;   // period of use within the year
extern const CoefficientTable KpTable;   // term of the insurance contract

// Bonus-malus coefficients by class index, the position in the class list.
inline constexpr int KbmClassCount = 15;
inline constexpr int KbmInitialClass = 4;  // class "3", Kbm 1
extern const std::array<double, KbmClassCount> KbmTable;
extern const std::array<const char*, KbmClassCount> KbmClassLabels;

// Kn with gross violations; without them Kn is 1.
inline constexpr FixedFactor KnGrossViolations = Ratio(3, 2);
