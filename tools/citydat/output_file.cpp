// SPDX-License-Identifier: MIT
#include "citydat/output_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
}

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device node";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    return "no regular file";
}

// The file that `target` names once symbolic links are followed, and whether it
// exists (then `status` describes it).
bool ResolveTarget(const std::filesystem::path& target, std::filesystem::path& file, bool& exists,
                   struct stat& status, std::string& error)
{
    file = target;
    if (::lstat(target.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            error = "cannot look at " + target.string() + ": " + Reason(errno);
            return false;
        }
        exists = false;
        return true;
    }
    if (S_ISLNK(status.st_mode)) {
        std::error_code ec;
        file = std::filesystem::canonical(target, ec);
        if (ec) {
            error = target.string() + " is a symbolic link that leads to no file (" + ec.message()
                + ")";
            return false;
        }
        if (::stat(file.c_str(), &status) != 0) {
            error = "cannot look at " + file.string() + ": " + Reason(errno);
            return false;
        }
    }
    exists = true;
    if (!S_ISREG(status.st_mode)) {
        error = (file == target ? target.string()
                                : target.string() + " (a link to " + file.string() + ")")
            + " is " + KindOf(status.st_mode) + ", not a regular file";
        return false;
    }
    // What cp asks before it writes over a file: the effective user's right to write it.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        error = "may not write " + file.string() + ": " + Reason(errno);
        return false;
    }
    return true;
}

// A new file beside `file`, created exclusively so that nothing already there
// (a file, a link) is written through.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& tmp,
                    std::string& error)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmp = file;
        tmp += ".tmp-" + std::to_string(random());
        const int fd =
            ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST) {
            error = "cannot make a temporary file beside " + file.string() + ": " + Reason(errno);
            return -1;
        }
    }
    error = "cannot find a free temporary name beside " + file.string();
    return -1;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The old file's owner and group where the process may set them (the owner
// first: a change of owner clears the set-user-ID bits), then its mode.
bool TakeOver(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
        static_cast<void>(::fchown(fd, static_cast<uid_t>(-1), old.st_gid));
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes, std::string& error)
{
    std::filesystem::path file;
    bool exists = false;
    struct stat old {};
    if (!ResolveTarget(target, file, exists, old, error))
        return false;

    std::filesystem::path tmp;
    const int fd = CreateTemporary(file, tmp, error);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && (!exists || TakeOver(fd, old)) && ::fsync(fd) == 0;
    int failure = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = "cannot write " + tmp.string() + ": " + Reason(failure);
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        failure = errno;
        ::unlink(tmp.c_str());
        error = "cannot replace " + file.string() + ": " + Reason(failure);
        return false;
    }
    return true;
}
