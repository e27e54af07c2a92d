// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

// Windows only: `file` as CreateFileW and the other wide calls take it however
// long it is. A path too long for MAX_PATH is made absolute and given the
// "\\?\" form (UNC paths "\\?\UNC\"), which has no such limit; a shorter one
// stays as it is.
std::wstring OpenablePath(const std::filesystem::path& file);
