// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

#include "tables/territory_records.h"

// "Towns/city.dat" in the folder of the running executable (found through
// /proc/self/exe, so neither the working directory nor a symbolic link to the
// program counts). An executable removed since it started (an upgrade replaced
// it) still names its folder. Empty when the executable lies in no folder (run
// from a memory file through fexecve) or its path cannot be read. The file is
// read with ReadTerritoryFile (tables/territory_records.h).
std::filesystem::path TerritoryFilePath();

// The same beside a given executable path: the path cut after its last '/'
// (the '/' stays), then "Towns/city.dat". Empty for a path without a '/'.
std::filesystem::path TerritoryFileBeside(const std::string& executablePath);
