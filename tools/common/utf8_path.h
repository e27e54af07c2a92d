// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A path from UTF-8 text, such as an argument: on Windows std::filesystem::path
// would read a plain string in the ANSI code page, and Cyrillic names would
// come out wrong.
std::filesystem::path Utf8Path(std::string_view text);

// The path as UTF-8 text, for a message.
std::string PathText(const std::filesystem::path& path);
