// SPDX-License-Identifier: MIT
#include "tables/territory_record.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Converts a territory record between its stored bytes and its fields, with reading and writing
// sharing one set of offsets. Coefficients are assembled byte by byte, so the stored order does
// not depend on the processor. No function here receives a buffer size, so the caller must provide
// enough bytes.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

double ReadLittleEndianDouble(const unsigned char* p)
{
    std::uint64_t bits = 0;
    // The last byte is the most significant: 00 00 00 00 00 00 F0 3F builds 0x3FF0000000000000,
    // which is 1.0.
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

std::string_view TerritoryRecordName(const unsigned char* bytes)
{
    const std::size_t length =
        std::min<std::size_t>(bytes[TerritoryNameLengthOffset], TerritoryNameCapacity);
    // The view points into the caller's bytes and is valid only as long as they are.
    return {reinterpret_cast<const char*>(bytes + TerritoryNameOffset), length};
}

double DecodeTerritoryCoefficient(const unsigned char* bytes)
{
    return ReadLittleEndianDouble(bytes);
}

TerritoryRecord DecodeTerritoryRecord(const unsigned char* bytes)
{
    TerritoryRecord record;
    record.Name.Assign(TerritoryRecordName(bytes));
    record.TerritoryK1 = ReadLittleEndianDouble(bytes + TerritoryK1Offset);
    record.TerritoryK2 = ReadLittleEndianDouble(bytes + TerritoryK2Offset);
    return record;
}

void EncodeTerritoryRecord(const TerritoryRecord& record, unsigned char* bytes)
{
    // Clearing first leaves zeros after a short name instead of whatever the buffer held.
    std::memset(bytes, 0, TerritoryRecordSize);
    const std::size_t length = std::min(record.Name.size(), TerritoryNameCapacity);
    bytes[TerritoryNameLengthOffset] = static_cast<unsigned char>(length);
    std::memcpy(bytes + TerritoryNameOffset, record.Name.data(), length);
    WriteLittleEndianDouble(record.TerritoryK1, bytes + TerritoryK1Offset);
    WriteLittleEndianDouble(record.TerritoryK2, bytes + TerritoryK2Offset);
}
