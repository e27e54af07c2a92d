// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

#include "tables/territory_name.h"

// One territory of the territory file: 88 bytes on disk, a length byte, a
// 71-byte name field in Windows Cyrillic (cp1251) and two little-endian IEEE
// doubles, the same bytes on every machine.
struct TerritoryRecord {
    TerritoryName Name;  // cp1251 bytes exactly as stored (at most 71)
    double TerritoryK1 = 0;
    double TerritoryK2 = 0;
};

// Where each field of a record lies.
inline constexpr std::size_t TerritoryNameLengthOffset = 0;
inline constexpr std::size_t TerritoryNameOffset = 1;
inline constexpr std::size_t TerritoryNameCapacity = TerritoryName::Capacity;
inline constexpr std::size_t TerritoryK1Offset = TerritoryNameOffset + TerritoryNameCapacity;
inline constexpr std::size_t TerritoryK2Offset = TerritoryK1Offset + 8;
inline constexpr std::size_t TerritoryRecordSize = TerritoryK2Offset + 8;
static_assert(TerritoryK1Offset == 72 && TerritoryK2Offset == 80 && TerritoryRecordSize == 88);

// The name of a record from its bytes, as stored; a stored length above 71 is
// cut to 71, so the name never takes bytes of the coefficients.
std::string_view TerritoryRecordName(const unsigned char* bytes);

// A coefficient from its 8 bytes as stored (little-endian).
double DecodeTerritoryCoefficient(const unsigned char* bytes);

// One record from its 88 bytes.
TerritoryRecord DecodeTerritoryRecord(const unsigned char* bytes);

// The 88 bytes of a record; a name longer than 71 bytes is cut to 71 and the
// unused bytes of the name field are zero.
void EncodeTerritoryRecord(const TerritoryRecord& record, unsigned char* bytes);
