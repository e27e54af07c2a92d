// SPDX-License-Identifier: MIT
// Prints what LoadTerritories finds beside this program: a line a record, the
// name in hex, then the bit patterns of both coefficients in hex.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "tables/territory_file.h"

int main()
{
    TerritoryList list;
    LoadTerritories(list);
    for (const TerritoryRecord& r : list) {
        for (char c : r.Name)
            std::printf("%02x", static_cast<unsigned char>(c));
        std::printf(" %016llx %016llx\n",
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(r.TerritoryK1)),
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(r.TerritoryK2)));
    }
    return 0;
}
