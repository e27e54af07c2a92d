// SPDX-License-Identifier: MIT
#include "tables/territory_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "tables/territory_records.h"

namespace {

static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

// Room for the whole list is taken at once (growing a list of a hundred thousand
// records step by step copies it many times over), but never more than this:
// a huge, say sparse, file still costs only what is really decoded.
constexpr std::size_t MaxReserve = 1 << 20;

double ReadLittleEndianDouble(const unsigned char* p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

void WriteLittleEndianDouble(double value, unsigned char* p)
{
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        p[i] = static_cast<unsigned char>(bits & 0xFF);
}

}  // namespace

std::filesystem::path TerritoryFileBeside(const std::string& executablePath)
{
    const auto slash = executablePath.rfind('/');
    if (slash == std::string::npos)
        return {};
    return std::filesystem::path(executablePath.substr(0, slash + 1) + "Towns/city.dat");
}

std::filesystem::path TerritoryFilePath()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return TerritoryFileBeside(exe.string());
}

TerritoryRecord DecodeTerritoryRecord(const unsigned char* bytes)
{
    TerritoryRecord record;
    const std::size_t length = std::min<std::size_t>(bytes[0], TerritoryNameCapacity);
    record.Name.Assign({reinterpret_cast<const char*>(bytes + 1), length});
    record.TerritoryK1 = ReadLittleEndianDouble(bytes + 72);
    record.TerritoryK2 = ReadLittleEndianDouble(bytes + 80);
    return record;
}

void EncodeTerritoryRecord(const TerritoryRecord& record, unsigned char* bytes)
{
    std::memset(bytes, 0, TerritoryRecordSize);
    const std::size_t length = std::min(record.Name.size(), TerritoryNameCapacity);
    bytes[0] = static_cast<unsigned char>(length);
    std::memcpy(bytes + 1, record.Name.data(), length);
    WriteLittleEndianDouble(record.TerritoryK1, bytes + 72);
    WriteLittleEndianDouble(record.TerritoryK2, bytes + 80);
}

void LoadTerritoriesFrom(const std::filesystem::path& file, TerritoryList& list)
{
    // Nothing may escape: memory running out on a huge file leaves the records
    // decoded so far (push_back adds a record whole or not at all).
    try {
        const TerritoryRecords records =
            ReadTerritoryFile(file, ReadingLimits{sizeof(TerritoryRecord), 0});
        list.reserve(list.size() + std::min<std::size_t>(records.size(), MaxReserve));
        for (std::size_t i = 0; i < records.size(); ++i)
            list.push_back(records.Record(i));
    } catch (...) {
    }
}

void LoadTerritories(TerritoryList& list)
{
    try {
        LoadTerritoriesFrom(TerritoryFilePath(), list);
    } catch (...) {
    }
}
