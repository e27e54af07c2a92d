// SPDX-License-Identifier: MIT
#include "common/utf8_path.h"
#include "tables/windows_path.h"

// A path too long for MAX_PATH takes its "\\?\" form here, so that every
// use of it, std::filesystem's and the streams' too, reaches the file.
std::filesystem::path Utf8Path(std::string_view text)
{
    return std::filesystem::path(
        OpenablePath(std::filesystem::path(std::u8string(text.begin(), text.end()))));
}

std::string PathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}
