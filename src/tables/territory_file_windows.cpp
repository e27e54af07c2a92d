// SPDX-License-Identifier: MIT
// Where the territory file is on Windows: "Towns\city.dat" beside the running
// executable, as GetModuleFileNameW names it (so a shortcut's working folder
// does not count).
#include <string>

#include <windows.h>

#include "tables/territory_file.h"

namespace {

// The executable's full path, however long: the buffer grows until the name
// fits (GetModuleFileNameW cuts it, filling the buffer, when it does not).
std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        if (path.size() >= 32768)  // the longest path Windows has
            return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::filesystem::path TerritoryFilePath()
{
    const std::filesystem::path exe(ExecutablePath());
    if (!exe.has_parent_path())
        return {};
    return exe.parent_path() / L"Towns" / L"city.dat";
}
