// SPDX-License-Identifier: MIT
#include "support/territory_list.h"

#include <algorithm>

#include "tables/territory_records.h"

namespace {

// Room for the whole list is taken at once, but never more than this: a huge,
// say sparse, file still costs only what is really decoded.
constexpr std::size_t MaxReserve = 1 << 20;

}  // namespace

namespace support {

TerritoryList LoadTerritoryList(const std::filesystem::path& file)
{
    TerritoryList list;
    try {
        const TerritoryRecords records =
            ReadTerritoryFile(file, ReadingLimits{sizeof(TerritoryRecord), 0});
        list.reserve(std::min<std::size_t>(records.size(), MaxReserve));
        for (std::size_t i = 0; i < records.size(); ++i)
            list.push_back(records.Record(i));
    } catch (...) {
    }
    return list;
}

}  // namespace support
