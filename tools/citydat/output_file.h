// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "citydat/temporary_file.h"

// Puts new bytes in the place of the file `target`, so that a reader finds the
// old file or the new one, never a part. The bytes go to a temporary file in the
// folder of the file that is replaced, which is renamed over it by Commit; an
// output never committed leaves no trace.
//
// A symbolic link is followed: the file it points to is replaced and the link
// stays. An existing file keeps its permission bits and, where the process may
// set them, its owner and group. Refused, with the target left alone: an
// existing target that is not a regular file (folder, device node, FIFO,
// socket), a link that leads to no file, and a file the user may not write.
class OutputFile {
public:
    // On failure of any step `error` says why and nothing has changed.
    bool Open(const std::filesystem::path& target, std::string& error);
    bool Write(std::string_view bytes, std::string& error);
    bool Commit(std::string& error);

private:
    std::string WriteError(int failure) const;

    std::filesystem::path file_;  // the target with its links followed
    bool exists_ = false;
    struct stat old_ {};
    TemporaryFile tmp_;
};
