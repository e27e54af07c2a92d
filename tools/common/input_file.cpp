// SPDX-License-Identifier: MIT
#include "common/input_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_kind.h"

namespace {

// Whether `status` describes the same file as standard input (also when it is
// reached by a name such as /dev/stdin).
bool IsStandardInput(const struct stat& status)
{
    // A device and inode pair identifies one file. When fstat fails, as with a closed standard
    // input, nothing counts as the same.
    struct stat in {};
    return ::fstat(STDIN_FILENO, &in) == 0 && in.st_dev == status.st_dev
        && in.st_ino == status.st_ino;
}

// The shift by 30 turns bytes into whole GiB: 4 << 30 gives "4".
std::string TooLargeText()
{
    return "is larger than " + std::to_string(InputFile::MaxInputBytes >> 30)
        + " GiB, more than any such text needs";
}

}  // namespace

// Standard input is only borrowed and stays open.
InputFile::~InputFile()
{
    if (owned_)
        ::close(fd_);
}

bool InputFile::Open(const std::string& path, std::string& reason)
{
    const bool standardInput = path == "-";
    // Not blocking, so that a FIFO without a writer cannot hold the open.
    fd_ = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Set before the checks below, so that a file they refuse is still closed by the destructor.
    owned_ = !standardInput && fd_ >= 0;
    struct stat status {};
    // A failed open skips fstat, so errno is still the one open set.
    if (fd_ < 0 || ::fstat(fd_, &status) != 0) {
        reason = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(status.st_mode) && !standardInput && !IsStandardInput(status)) {
        reason = std::string("is ") + FileKindText(status.st_mode)
            + ", not a regular file (only standard input may be one)";
        return false;
    }
    // Only a regular file has a size to go by; a pipe is measured by Read as its bytes come.
    if (S_ISREG(status.st_mode) && static_cast<std::uint64_t>(status.st_size) > MaxInputBytes) {
        reason = TooLargeText();
        return false;
    }
    // Later reads should wait for data. Standard input was not opened here, so its flags stay
    // untouched.
    if (owned_)
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    return true;
}

bool InputFile::IsFile(const std::string& path) const
{
    struct stat reading {};
    struct stat named {};
    return ::fstat(fd_, &reading) == 0 && ::stat(path.c_str(), &named) == 0
        && reading.st_dev == named.st_dev && reading.st_ino == named.st_ino;
}

long InputFile::Read(char* buffer, std::size_t size)
{
    ssize_t n = 0;
    // A signal that interrupts the call before any byte came is no failure.
    do
        n = ::read(fd_, buffer, size);
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        total_ += static_cast<std::uint64_t>(n);
        // Exactly MaxInputBytes still passes; one byte more fails, also for a file that grew after
        // Open.
        if (total_ > MaxInputBytes) {
            tooMuch_ = true;
            return -1;
        }
    }
    return static_cast<long>(n);
}
