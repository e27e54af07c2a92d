// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>

// A new file beside another, which never outlives a failure: it is removed when
// the object goes without Keep() having renamed it, and when SIGINT, SIGTERM,
// SIGHUP or SIGPIPE ends the process (the signal then ends it as it would
// have). One may exist at a time.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    // Creates "FILE.tmp-N" exclusively, so that nothing already there (a file,
    // a link) is written through; on failure `error` says why.
    bool Create(const std::filesystem::path& file, std::string& error);
    int Descriptor() const { return fd_; }
    const std::filesystem::path& Path() const { return path_; }
    // Closes the file; false (errno says why) when the close reports an error.
    bool Close();
    // Renames the closed file to `file`; false, with errno set, when it cannot.
    bool Keep(const std::filesystem::path& file);

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool exists_ = false;
};
