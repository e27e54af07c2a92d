// SPDX-License-Identifier: MIT
#include "common/utf8_path.h"

// Converts between UTF-8 text and paths by way of std::u8string, whose character type marks the
// bytes as UTF-8.
std::filesystem::path Utf8Path(std::string_view text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
