// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The text a tool reads, from a file or from standard input ("-"), bounded:
// anything but a regular file is refused unless it is standard input (a FIFO
// with no writer would block, a device may never end), and so is more than
// MaxInputBytes, at once for a file whose size says so, otherwise when read.
class InputFile {
public:
    // Far more than any territory list or script needs.
    static constexpr std::uint64_t MaxInputBytes = std::uint64_t{4} << 30;

    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // On failure `reason` says why ("cannot open: ...", "is a FIFO, ...").
    bool Open(const std::string& path, std::string& reason);

    // Up to `size` bytes; 0 at the end, -1 on failure (errno says why) or
    // when more than MaxInputBytes came (TooMuch() then holds).
    long Read(char* buffer, std::size_t size);
    bool TooMuch() const { return tooMuch_; }

    // Whether `path`, its links followed, is the very file being read (also
    // through another hard link, or when standard input is that file).
    bool IsFile(const std::string& path) const;

private:
    int fd_ = -1;
    bool owned_ = false;
    std::uint64_t total_ = 0;
    bool tooMuch_ = false;
};
