// SPDX-License-Identifier: MIT
#include "tables/territory_records.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tables/memory_room.h"

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads bytes [from, to) of the file to the same place of `buffer`; the end of
// what could be read.
std::size_t ReadRange(int fd, unsigned char* buffer, std::size_t from, std::size_t to)
{
    constexpr std::size_t MaxCall = std::size_t(1) << 30;
    while (from < to) {
        const ssize_t n =
            pread(fd, buffer + from, std::min(to - from, MaxCall), static_cast<off_t>(from));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return from;
        from += static_cast<std::size_t>(n);
    }
    return to;
}

// Reads the first `want` bytes of the file into the zero-filled `buffer`,
// skipping the holes of a sparse file (they read as zeros, which the buffer
// holds already, so a sparse file costs neither time nor memory). Returns how
// many bytes from the start hold the file's content: less than `want` when a
// read fails or the file has been shortened.
std::size_t ReadContent(int fd, unsigned char* buffer, std::size_t want)
{
    std::size_t at = 0;
    while (at < want) {
        const off_t data = lseek(fd, static_cast<off_t>(at), SEEK_DATA);
        if (data < 0) {
            if (errno != ENXIO)
                return ReadRange(fd, buffer, at, want);  // holes unknown here: read it all
            // No data after `at`: a hole up to the end of the file, wherever that is now.
            struct stat now {};
            if (fstat(fd, &now) != 0 || now.st_size < 0)
                return at;
            return std::max(at, std::min(want, static_cast<std::size_t>(now.st_size)));
        }
        const std::size_t start = static_cast<std::size_t>(data);
        if (start >= want)
            return want;
        const off_t hole = lseek(fd, data, SEEK_HOLE);
        const std::size_t end =
            hole <= data ? want : std::min(want, static_cast<std::size_t>(hole));
        const std::size_t got = ReadRange(fd, buffer, start, end);
        if (got < end)
            return got;
        at = end;
    }
    return want;
}

}  // namespace

TerritoryRecords::TerritoryRecords(std::string_view bytes) noexcept
{
    const std::size_t records = bytes.size() / TerritoryRecordSize;
    fileRecords_ = records;
    if (records > 0 && Allocate(records)) {
        std::memcpy(bytes_, bytes.data(), records * TerritoryRecordSize);
        records_ = records;
    }
}

TerritoryRecords::~TerritoryRecords()
{
    Release();
}

TerritoryRecords::TerritoryRecords(TerritoryRecords&& other) noexcept
    : bytes_(other.bytes_), mapped_(other.mapped_), records_(other.records_),
      fileRecords_(other.fileRecords_)
{
    other.bytes_ = nullptr;
    other.mapped_ = 0;
    other.records_ = 0;
    other.fileRecords_ = 0;
}

TerritoryRecords& TerritoryRecords::operator=(TerritoryRecords&& other) noexcept
{
    if (this != &other) {
        Release();
        std::swap(bytes_, other.bytes_);
        std::swap(mapped_, other.mapped_);
        std::swap(records_, other.records_);
        std::swap(fileRecords_, other.fileRecords_);
    }
    return *this;
}

bool TerritoryRecords::Allocate(std::size_t records) noexcept
{
    Release();
    // Fresh pages from the system: zero until written, and not resident until touched.
    const std::size_t bytes = records * TerritoryRecordSize;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return false;
    bytes_ = static_cast<unsigned char*>(p);
    mapped_ = bytes;
    return true;
}

void TerritoryRecords::Release() noexcept
{
    if (mapped_ != 0)
        munmap(bytes_, mapped_);
    bytes_ = nullptr;
    mapped_ = 0;
    records_ = 0;
}

std::uint64_t RecordsThatFit(std::uint64_t room, const ReadingLimits& limits)
{
    const std::uint64_t usable = room - room / 4;
    if (usable <= limits.fixedBytes)
        return 0;
    const std::uint64_t perRecord = std::uint64_t(TerritoryRecordSize) + limits.bytesPerRecord;
    return std::min<std::uint64_t>((usable - limits.fixedBytes) / perRecord, limits.maxRecords);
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
    // Opened first and then looked at: a FIFO or device put in the file's place
    // neither blocks the opening (no writer needed) nor gets read.
    const Descriptor fd(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return out;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return out;

    constexpr std::uint64_t MaxRecords =
        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 2
        / TerritoryRecordSize;
    const std::uint64_t inFile = static_cast<std::uint64_t>(st.st_size) / TerritoryRecordSize;
    std::uint64_t records = std::min({inFile, MaxRecords, RecordsThatFit(room, limits)});
    // The room is a reading of a moment; a buffer the system still refuses
    // gives fewer records.
    while (records > 0 && !out.Allocate(static_cast<std::size_t>(records)))
        records -= records / 4 + 1;  // fine steps: each keeps three quarters
    out.fileRecords_ = inFile;
    if (records == 0)
        return out;
    const std::size_t got =
        ReadContent(fd.get(), out.bytes_, static_cast<std::size_t>(records) * TerritoryRecordSize);
    out.records_ = got / TerritoryRecordSize;
    return out;
}
