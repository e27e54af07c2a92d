// SPDX-License-Identifier: MIT
#include "citydat/output_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/file_kind.h"

namespace {

std::string Reason(int error)
{
    return std::strerror(error);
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
            + " is " + FileKindText(status.st_mode) + ", not a regular file";
        return false;
    }
    // What cp asks before it writes over a file: the effective user's right to write it.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) {
        error = "may not write " + file.string() + ": " + Reason(errno);
        return false;
    }
    return true;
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

bool OutputFile::Open(const std::filesystem::path& target, std::string& error)
{
    return ResolveTarget(target, file_, exists_, old_, error) && tmp_.Create(file_, error);
}

std::string OutputFile::WriteError(int failure) const
{
    return "cannot write " + tmp_.Path().string() + ": " + Reason(failure);
}

bool OutputFile::Write(std::string_view bytes, std::string& error)
{
    if (WriteAll(tmp_.Descriptor(), bytes))
        return true;
    error = WriteError(errno);
    return false;
}

bool OutputFile::Commit(std::string& error)
{
    const int fd = tmp_.Descriptor();
    if ((exists_ && !TakeOver(fd, old_)) || ::fsync(fd) != 0 || !tmp_.Close()) {
        error = WriteError(errno);
        return false;
    }
    if (!tmp_.Keep(file_)) {
        error = "cannot replace " + file_.string() + ": " + Reason(errno);
        return false;
    }
    return true;
}
