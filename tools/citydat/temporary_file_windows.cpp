// SPDX-License-Identifier: MIT
// The temporary file on Windows: made with CreateFileW so that it may be
// deleted while it is open, which is what Ctrl+C, Ctrl+Break and the closing of
// the console do through the console's control handler.
#include <cerrno>
#include <random>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "citydat/temporary_file.h"
#include "common/utf8_path.h"
#include "common/windows_error.h"
#include "tables/windows_path.h"

namespace {

// The name the control handler removes. The handler runs on a thread of its
// own; the lock keeps it from the moments the file and its name change.
CRITICAL_SECTION pendingLock;
std::wstring* pendingName = nullptr;
bool ending = false;

BOOL WINAPI RemoveAndEnd(DWORD)
{
    EnterCriticalSection(&pendingLock);
    ending = true;
    // Opened with FILE_SHARE_DELETE: the name goes now, the file when it is closed.
    if (pendingName)
        DeleteFileW(pendingName->c_str());
    LeaveCriticalSection(&pendingLock);
    return FALSE;  // the default handler ends the process, as it would have
}

void InstallHandler()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    InitializeCriticalSection(&pendingLock);
    SetConsoleCtrlHandler(RemoveAndEnd, TRUE);
}

class PendingHeld {
public:
    PendingHeld() { EnterCriticalSection(&pendingLock); }
    ~PendingHeld() { LeaveCriticalSection(&pendingLock); }
    PendingHeld(const PendingHeld&) = delete;
    PendingHeld& operator=(const PendingHeld&) = delete;
};

void Forget()
{
    delete pendingName;
    pendingName = nullptr;
}

bool FileExists(const std::filesystem::path& file)
{
    return GetFileAttributesW(OpenablePath(file).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TemporaryFile::~TemporaryFile()
{
    if (fd_ >= 0)
        ::_close(fd_);
    if (!exists_)
        return;
    const PendingHeld held;
    DeleteFileW(pendingName ? pendingName->c_str() : path_.c_str());
    Forget();
}

bool TemporaryFile::Create(const std::filesystem::path& file, std::string& error)
{
    InstallHandler();
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = file;
        path_ += ".tmp-" + std::to_string(random());
        const PendingHeld held;
        if (ending)
            break;
        // CREATE_NEW: nothing already there is written through.
        const std::wstring name = OpenablePath(path_);
        const HANDLE handle =
            CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                        CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            fd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
            if (fd_ < 0) {
                CloseHandle(handle);
                DeleteFileW(name.c_str());
                break;
            }
            exists_ = true;
            pendingName = new std::wstring(name);
            return true;
        }
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) {
            error = "cannot make a temporary file beside " + PathText(file) + ": "
                + WindowsErrorText(code);
            return false;
        }
    }
    error = "cannot make a temporary file beside " + PathText(file);
    return false;
}

bool TemporaryFile::Close()
{
    const int fd = fd_;
    fd_ = -1;
    return ::_close(fd) == 0;
}

bool TemporaryFile::Keep(const std::filesystem::path& file)
{
    const PendingHeld held;
    if (ending) {
        SetLastError(ERROR_OPERATION_ABORTED);
        return false;
    }
    // An existing file is replaced by ReplaceFileW, which keeps its attributes
    // and security settings (as its mode is kept on POSIX systems); a new one is
    // moved in place. Either way the file is the old one or the new one, never
    // a part: without a backup name, a failed replace leaves both as they were.
    const bool replaced = FileExists(file)
        ? ReplaceFileW(OpenablePath(file).c_str(), pendingName->c_str(), nullptr,
                       REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                       nullptr)
        : MoveFileExW(pendingName->c_str(), OpenablePath(file).c_str(),
                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        return false;
    exists_ = false;
    Forget();
    return true;
}
