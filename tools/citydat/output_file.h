// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Puts `bytes` in the place of the file `target`, so that a reader finds the old
// file or the new one, never a part. The bytes go to a temporary file in the
// folder of the file that is replaced, which is then renamed over it.
//
// A symbolic link is followed: the file it points to is replaced and the link
// stays. An existing file keeps its permission bits and, where the process may
// set them, its owner and group. Refused, with the target left alone: an
// existing target that is not a regular file (folder, device node, FIFO,
// socket), a link that leads to no file, and a file the user may not write.
// On failure `error` says why and nothing has changed.
bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes, std::string& error);
