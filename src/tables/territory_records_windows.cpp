// SPDX-License-Identifier: MIT
// The territory file's records on Windows: the buffer from VirtualAlloc, the
// file read with the Windows file API, holes of a sparse file skipped.
#include <algorithm>
#include <cstring>
#include <string>

#include <windows.h>
#include <winioctl.h>

#include "tables/memory_room.h"
#include "tables/territory_records.h"
#include "tables/windows_handle.h"
#include "tables/windows_path.h"

namespace {

// Reads bytes [from, to) of the file to the same place of `buffer`; the end of
// what could be read.
std::size_t ReadRange(HANDLE file, unsigned char* buffer, std::size_t from, std::size_t to)
{
    constexpr std::size_t MaxCall = std::size_t(1) << 30;
    while (from < to) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(from) >> 32);
        DWORD n = 0;
        if (!ReadFile(file, buffer + from, static_cast<DWORD>(std::min(to - from, MaxCall)), &n,
                      &at)
            || n == 0)
            return from;
        from += n;
    }
    return to;
}

std::uint64_t FileSize(HANDLE file)
{
    LARGE_INTEGER size{};
    return GetFileSizeEx(file, &size) && size.QuadPart > 0
        ? static_cast<std::uint64_t>(size.QuadPart)
        : 0;
}

// Reads the first `want` bytes of the file into the zero-filled `buffer`,
// reading only the ranges the file system has allocated (the holes of a sparse
// file read as zeros, which the buffer holds already). Returns how many bytes
// from the start hold the file's content: less than `want` when a read fails
// or the file has been shortened.
std::size_t ReadContent(HANDLE file, unsigned char* buffer, std::size_t want)
{
    FILE_ALLOCATED_RANGE_BUFFER query{};
    query.Length.QuadPart = static_cast<LONGLONG>(want);
    FILE_ALLOCATED_RANGE_BUFFER ranges[64];
    for (;;) {
        DWORD bytes = 0;
        const BOOL done = DeviceIoControl(file, FSCTL_QUERY_ALLOCATED_RANGES, &query, sizeof query,
                                          ranges, sizeof ranges, &bytes, nullptr);
        const std::size_t at = static_cast<std::size_t>(query.FileOffset.QuadPart);
        if (!done && GetLastError() != ERROR_MORE_DATA)
            return ReadRange(file, buffer, at, want);  // ranges unknown here: read it all
        const std::size_t count = bytes / sizeof ranges[0];
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t start = static_cast<std::size_t>(ranges[i].FileOffset.QuadPart);
            const std::size_t end =
                std::min(want, start + static_cast<std::size_t>(ranges[i].Length.QuadPart));
            if (start >= want)
                return want;
            const std::size_t got = ReadRange(file, buffer, start, end);
            if (got < end)
                return got;
            query.FileOffset.QuadPart = static_cast<LONGLONG>(end);
        }
        query.Length.QuadPart = static_cast<LONGLONG>(want) - query.FileOffset.QuadPart;
        if (done || count == 0 || query.Length.QuadPart <= 0)
            break;
    }
    // A hole up to the end of the file, wherever that is now.
    const std::size_t at = static_cast<std::size_t>(query.FileOffset.QuadPart);
    return std::max(at, static_cast<std::size_t>(std::min<std::uint64_t>(want, FileSize(file))));
}

}  // namespace

unsigned char* TerritoryRecords::MapPages(std::size_t bytes, std::size_t& mapped) noexcept
{
    // Fresh pages from the system: zero, and not resident until touched.
    void* p = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!p)
        return nullptr;
    mapped = bytes;
    return static_cast<unsigned char*>(p);
}

void TerritoryRecords::UnmapPages(unsigned char* pages, std::size_t mapped) noexcept
{
    if (mapped != 0)
        VirtualFree(pages, 0, MEM_RELEASE);
}

void TerritoryRecords::FreeBuffer() noexcept
{
    UnmapPages(bytes_, mapped_);
    bytes_ = nullptr;
    mapped_ = 0;
    released_ = 0;
}

void TerritoryRecords::GiveBackBelow(std::size_t end) noexcept
{
    // Decommitted, the pages cost nothing; the range goes with the rest at release.
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    const std::size_t below = std::min(end / page * page, mapped_);
    if (below <= released_)
        return;
    VirtualFree(bytes_ + released_, below - released_, MEM_DECOMMIT);
    released_ = below;
}

TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file,
                                   const ReadingLimits& limits) noexcept
{
    std::uint64_t room = MemorySources::NoLimit;
    try {
        room = MemoryRoom();
    } catch (...) {
        // Unknown: as large as the address space lets the buffer be.
    }
    return ReadTerritoryFile(file, limits, room);
}

TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file, const ReadingLimits& limits,
                                   std::uint64_t room) noexcept
{
    TerritoryRecords out;
    if (file.empty())
        return out;
    std::wstring path;
    try {
        path = OpenablePath(file);
    } catch (...) {
        return out;
    }
    // Opened first and then looked at: only a disk file is read, never a pipe
    // or a device put in the file's place (a folder does not open as a file).
    const WindowsHandle handle(CreateFileW(
        path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE || GetFileType(handle.get()) != FILE_TYPE_DISK)
        return out;
    const std::uint64_t size = FileSize(handle.get());
    if (size == 0)
        return out;

    constexpr std::uint64_t MaxRecords =
        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 2
        / TerritoryRecordSize;
    const std::uint64_t inFile = size / TerritoryRecordSize;
    std::uint64_t records = std::min({inFile, MaxRecords, RecordsThatFit(room, limits)});
    // The room is a reading of a moment; a buffer the system still refuses
    // gives fewer records.
    while (records > 0 && !out.Allocate(static_cast<std::size_t>(records)))
        records -= records / 4 + 1;  // fine steps: each keeps three quarters
    out.fileRecords_ = inFile;
    if (records == 0)
        return out;
    const std::size_t got = ReadContent(handle.get(), out.bytes_,
                                        static_cast<std::size_t>(records) * TerritoryRecordSize);
    out.records_ = got / TerritoryRecordSize;
    return out;
}
