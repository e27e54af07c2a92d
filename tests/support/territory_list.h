// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <vector>

#include "tables/territory_record.h"

// The records of a territory file decoded into a list, for the tests and the
// benchmarks that compare records; the program reads with ReadTerritoryFile.
using TerritoryList = std::vector<TerritoryRecord>;

namespace support {

// Every record ReadTerritoryFile gives for `file`, decoded, in file order;
// empty for a missing or unreadable file. Never throws: memory running out
// leaves the records decoded so far.
TerritoryList LoadTerritoryList(const std::filesystem::path& file);

}  // namespace support
