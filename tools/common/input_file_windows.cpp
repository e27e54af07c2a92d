// SPDX-License-Identifier: MIT
// The text a tool reads, through the C runtime's descriptors on Windows.
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "common/file_kind.h"
#include "common/input_file.h"
#include "common/utf8_path.h"
#include "tables/windows_path.h"

namespace {

std::string TooLargeText()
{
    return "is larger than " + std::to_string(InputFile::MaxInputBytes >> 30)
        + " GiB, more than any such text needs";
}

// A folder cannot be opened as a file at all; said as on other systems.
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

InputFile::~InputFile()
{
    if (owned_)
        ::_close(fd_);
}

bool InputFile::Open(const std::string& path, std::string& reason)
{
    const bool standardInput = path == "-";
    const std::wstring wide = standardInput ? std::wstring() : Utf8Path(path).native();
    fd_ = standardInput ? 0 : ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    owned_ = !standardInput && fd_ >= 0;
    if (fd_ < 0 && IsFolder(wide)) {
        reason = std::string("is ") + FileKindText(_S_IFDIR)
            + ", not a regular file (only standard input may be one)";
        return false;
    }
    struct _stat64 status {};
    if (fd_ < 0 || ::_fstat64(fd_, &status) != 0) {
        reason = std::string("cannot open: ") + std::strerror(errno);
        return false;
    }
    const bool regular = (status.st_mode & _S_IFMT) == _S_IFREG;
    // A device (CON, NUL, COM1) or a pipe named as the file is refused.
    if (!regular && !standardInput) {
        reason = std::string("is ") + FileKindText(status.st_mode)
            + ", not a regular file (only standard input may be one)";
        return false;
    }
    if (regular && static_cast<std::uint64_t>(status.st_size) > MaxInputBytes) {
        reason = TooLargeText();
        return false;
    }
    if (standardInput)
        ::_setmode(fd_, _O_BINARY);  // the bytes as they come: no CR LF or Ctrl+Z handling
    return true;
}

bool InputFile::IsFile(const std::string& path) const
{
    // The same file is the same volume and file index, whatever the name or link.
    const auto reading = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
    const HANDLE named = CreateFileW(OpenablePath(Utf8Path(path)).c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION a{};
    BY_HANDLE_FILE_INFORMATION b{};
    const bool same = reading != INVALID_HANDLE_VALUE && GetFileInformationByHandle(reading, &a)
        && GetFileInformationByHandle(named, &b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber
        && a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    CloseHandle(named);
    return same;
}

long InputFile::Read(char* buffer, std::size_t size)
{
    constexpr std::size_t MaxCall = 1u << 30;
    const int n = ::_read(fd_, buffer, static_cast<unsigned>(size < MaxCall ? size : MaxCall));
    if (n > 0) {
        total_ += static_cast<std::uint64_t>(n);
        if (total_ > MaxInputBytes) {
            tooMuch_ = true;
            return -1;
        }
    }
    return n;
}
