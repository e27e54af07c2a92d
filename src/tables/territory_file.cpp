// SPDX-License-Identifier: MIT
#include "tables/territory_file.h"

#include <algorithm>
#include <system_error>

namespace {

// Room for the whole list is taken at once (growing a list of a hundred thousand
// records step by step copies it many times over), but never more than this:
// a huge, say sparse, file still costs only what is really decoded.
constexpr std::size_t MaxReserve = 1 << 20;

}  // namespace

std::filesystem::path TerritoryFileBeside(const std::string& executablePath)
{
    const auto slash = executablePath.rfind('/');
    if (slash == std::string::npos)
        return {};
    return std::filesystem::path(executablePath.substr(0, slash + 1) + "Towns/city.dat");
}

#ifndef _WIN32  // Windows: territory_file_windows.cpp
std::filesystem::path TerritoryFilePath()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return TerritoryFileBeside(exe.string());
}
#endif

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
