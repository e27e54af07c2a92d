// SPDX-License-Identifier: MIT
// Where the territory file is on Linux: "Towns/city.dat" beside the running
// executable, as the system names it (Windows: territory_file_windows.cpp).
#include <string_view>
#include <system_error>

#include <sys/auxv.h>

#include "tables/territory_file.h"

namespace {

// What the system adds to the name of an executable removed since it started.
constexpr std::string_view DeletedMark = " (deleted)";

// The path of the running executable as far as the system tells: the file
// /proc/self/exe names (its folder counts even when the file has been removed
// since), else the name it was started by with its links followed. A memory
// file run through fexecve is named "/memfd:NAME (deleted)", and lies in no
// folder: then the name it was started by ("/dev/fd/N") leads to no file
// either, and the path is empty.
std::string ExecutablePath()
{
    std::error_code ec;
    std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (!ec && exe.ends_with(DeletedMark)) {
        exe.resize(exe.size() - DeletedMark.size());
        if (exe.starts_with("/memfd:"))
            exe.clear();
    }
    if (!ec && !exe.empty())
        return exe;
    const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
    if (started == nullptr)
        return {};
    const std::filesystem::path real = std::filesystem::canonical(started, ec);
    return ec || !std::filesystem::is_regular_file(real, ec) ? std::string() : real.string();
}

}  // namespace

std::filesystem::path TerritoryFilePath()
{
    return TerritoryFileBeside(ExecutablePath());
}
