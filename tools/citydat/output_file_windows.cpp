// SPDX-License-Identifier: MIT
// The replaced output on Windows, with the file API: the target looked at
// through a handle, the new bytes flushed to the disk before they take its place.
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include "citydat/output_file.h"
#include "common/file_kind.h"
#include "common/utf8_path.h"
#include "common/windows_error.h"
#include "tables/windows_handle.h"
#include "tables/windows_path.h"

namespace {

// The file a handle is open on, with links followed, without the "\\?\" that
// GetFinalPathNameByHandleW puts before it where it is not needed.
std::filesystem::path FinalPath(HANDLE handle, const std::filesystem::path& otherwise)
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (n == 0)
            return otherwise;
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(n);
    }
    if (path.size() < MAX_PATH && path.starts_with(L"\\\\?\\") && path.size() > 6
        && path[5] == L':')
        path.erase(0, 4);
    return std::filesystem::path(path);
}

// What a handle that is no disk file is open on, as a mode for FileKindText.
unsigned short KindOf(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info)
{
    switch (GetFileType(handle)) {
    case FILE_TYPE_CHAR: return _S_IFCHR;
    case FILE_TYPE_PIPE: return _S_IFIFO;
    default: return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? _S_IFDIR : 0;
    }
}

// The file that `target` names once links are followed, and whether it exists;
// refused when it is no regular file or the user may not write it.
bool ResolveTarget(const std::filesystem::path& target, std::filesystem::path& file, bool& exists,
                   std::string& error)
{
    file = target;
    exists = false;
    // No access asked for: only a look at what is there, even a folder.
    const WindowsHandle look(CreateFileW(
        OpenablePath(target).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (look.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // A name that is there though nothing opens it is a link to no file.
        if (GetFileAttributesW(OpenablePath(target).c_str()) != INVALID_FILE_ATTRIBUTES) {
            error = PathText(target) + " is a symbolic link that leads to no file ("
                + WindowsErrorText(code) + ")";
            return false;
        }
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
            return true;
        error = "cannot look at " + PathText(target) + ": " + WindowsErrorText(code);
        return false;
    }
    exists = true;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool disk = GetFileType(look.get()) == FILE_TYPE_DISK;
    if (!disk || !GetFileInformationByHandle(look.get(), &info)
        || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = PathText(target) + " is " + FileKindText(KindOf(look.get(), info))
            + ", not a regular file";
        return false;
    }
    file = FinalPath(look.get(), target);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
        error = "may not write " + PathText(file) + ": the file is read-only";
        return false;
    }
    // What cp asks before it writes over a file: the right to write it.
    const WindowsHandle write(CreateFileW(OpenablePath(file).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (write.get() == INVALID_HANDLE_VALUE) {
        error = "may not write " + PathText(file) + ": " + WindowsErrorText(GetLastError());
        return false;
    }
    return true;
}

HANDLE FileHandle(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

}  // namespace

bool OutputFile::Open(const std::filesystem::path& target, std::string& error)
{
    return ResolveTarget(target, file_, exists_, error) && tmp_.Create(file_, error);
}

std::string OutputFile::WriteError(int failure) const
{
    return "cannot write " + PathText(tmp_.Path()) + ": "
        + WindowsErrorText(static_cast<unsigned long>(failure));
}

bool OutputFile::Write(std::string_view bytes, std::string& error)
{
    const HANDLE handle = FileHandle(tmp_.Descriptor());
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0) {
            error = WriteError(static_cast<int>(GetLastError()));
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

bool OutputFile::Commit(std::string& error)
{
    if (!FlushFileBuffers(FileHandle(tmp_.Descriptor()))) {
        error = WriteError(static_cast<int>(GetLastError()));
        return false;
    }
    if (!tmp_.Close()) {
        error = "cannot write " + PathText(tmp_.Path());
        return false;
    }
    if (!tmp_.Keep(file_)) {
        error = "cannot replace " + PathText(file_) + ": " + WindowsErrorText(GetLastError());
        return false;
    }
    return true;
}
