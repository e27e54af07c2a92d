// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tables/territory_name.h"

// One territory of the territory file: 88 bytes on disk, a length byte, a
// 71-byte name field in Windows Cyrillic (cp1251) and two little-endian doubles.
struct TerritoryRecord {
    TerritoryName Name;  // cp1251 bytes exactly as stored (at most 71)
    double TerritoryK1 = 0;
    double TerritoryK2 = 0;
};

// In file order. Filled once by LoadTerritories and not changed afterwards, so
// every record keeps its place while the list lives.
using TerritoryList = std::vector<TerritoryRecord>;

inline constexpr std::size_t TerritoryRecordSize = 88;
inline constexpr std::size_t TerritoryNameCapacity = TerritoryName::Capacity;

// "Towns/city.dat" in the folder of the running executable (found through
// /proc/self/exe, so neither the working directory nor a symbolic link to the
// program counts). Empty when the executable's path cannot be read.
std::filesystem::path TerritoryFilePath();

// The same beside a given executable path: the path cut after its last '/'
// (the '/' stays), then "Towns/city.dat". Empty for a path without a '/'.
std::filesystem::path TerritoryFileBeside(const std::string& executablePath);

// One record from its 88 bytes on disk. A stored name length above 71 is cut
// to 71, so the name never takes bytes of the coefficients.
TerritoryRecord DecodeTerritoryRecord(const unsigned char* bytes);

// The 88 bytes of a record; a name longer than 71 bytes is cut to 71 and the
// unused bytes of the name field are zero.
void EncodeTerritoryRecord(const TerritoryRecord& record, unsigned char* bytes);

// Appends the records of the territory file beside the executable. Never fails:
// a missing or broken file leaves the records read before the failure (maybe none).
void LoadTerritories(TerritoryList& list);

// The same for a file given by path.
void LoadTerritoriesFrom(const std::filesystem::path& file, TerritoryList& list);
