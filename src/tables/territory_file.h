// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tables/territory_record.h"
#include "tables/territory_records.h"

// The decoded records of a territory file, in file order.
using TerritoryList = std::vector<TerritoryRecord>;

// "Towns/city.dat" in the folder of the running executable (found through
// /proc/self/exe, so neither the working directory nor a symbolic link to the
// program counts). Empty when the executable's path cannot be read.
std::filesystem::path TerritoryFilePath();

// The same beside a given executable path: the path cut after its last '/'
// (the '/' stays), then "Towns/city.dat". Empty for a path without a '/'.
std::filesystem::path TerritoryFileBeside(const std::string& executablePath);

// Appends the records of the territory file beside the executable, decoded, as
// ReadTerritoryFile reads them. Never fails: a missing or broken file leaves
// the records read before the failure (maybe none).
void LoadTerritories(TerritoryList& list);

// The same for a file given by path.
void LoadTerritoriesFrom(const std::filesystem::path& file, TerritoryList& list);
