// SPDX-License-Identifier: MIT
// Prints what the program's reader finds beside this program: a line a record,
// the name in hex, then the bit patterns of both coefficients in hex; and on
// stderr the path it looked at.
#include <bit>
#include <cstdint>
#include <cstdio>

#include "tables/territory_file.h"
#include "tables/territory_records.h"

int main()
{
    const std::filesystem::path file = TerritoryFilePath();
    const std::u8string shown = file.u8string();  // UTF-8 on Windows too
    std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(shown.c_str()));
    const TerritoryRecords records = ReadTerritoryFile(file);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TerritoryRecord r = records.Record(i);
        for (char c : r.Name)
            std::printf("%02x", static_cast<unsigned char>(c));
        std::printf(" %016llx %016llx\n",
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(r.TerritoryK1)),
                    static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(r.TerritoryK2)));
    }
    return 0;
}
