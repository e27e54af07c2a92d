// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// What the territory list holds against what it should: the list shows
// `shown` rows of the `matches` the filter text matches (all records read,
// for no text), over `read` of the file's `inFile` records.
struct TerritoryListExtent {
    std::uint64_t shown = 0;
    std::uint64_t matches = 0;
    bool filtered = false;
    std::uint64_t read = 0;
    std::uint64_t inFile = 0;
};

// The dialog's title: its caption alone for a whole list; a partial one says
// how many of how many are shown, so that it is never taken for the whole.
QString TerritoryDialogTitle(const TerritoryListExtent& extent);

// A count in Russian digit groups: 3 100 000, the groups joined by no-break spaces.
QString GroupedCount(std::uint64_t count);
