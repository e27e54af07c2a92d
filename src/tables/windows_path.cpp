// SPDX-License-Identifier: MIT
#include "tables/windows_path.h"

#include <windows.h>

std::wstring OpenablePath(const std::filesystem::path& file)
{
    const std::wstring& path = file.native();
    // Room left for what is put after a folder's name ("\*.*", a file name).
    if (path.size() < MAX_PATH - 12 || path.starts_with(L"\\\\?\\"))
        return path;
    std::wstring full(path.size() + MAX_PATH, L'\0');
    const DWORD n =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        return path;
    full.resize(n);
    if (full.starts_with(L"\\\\"))  // \\server\share\... is \\?\UNC\server\share\...
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
