// SPDX-License-Identifier: MIT
#include "tables/territory_file.h"

// Keeps the last slash when cutting: "/opt/app/run" gives "/opt/app/Towns/city.dat", and "run"
// gives an empty path.
std::filesystem::path TerritoryFileBeside(const std::string& executablePath)
{
    const auto slash = executablePath.rfind('/');
    if (slash == std::string::npos)
        return {};
    return std::filesystem::path(executablePath.substr(0, slash + 1) + "Towns/city.dat");
}
