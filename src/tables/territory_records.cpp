// SPDX-License-Identifier: MIT
#include "tables/territory_records.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tables/memory_room.h"

namespace {

constexpr std::size_t HugePage = std::size_t(2) << 20;
// Buffers from this size on are laid out for huge pages.
constexpr std::size_t LargeBuffer = 4 * HugePage;

constexpr std::size_t RoundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { reset(-1); }
    void reset(int fd)
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = fd;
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

unsigned char* TerritoryRecords::MapPages(std::size_t bytes, std::size_t& mapped) noexcept
{
    // Fresh pages from the system: zero until written, and not resident until touched.
    if (bytes < LargeBuffer) {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED)
            return nullptr;
        mapped = bytes;
        return static_cast<unsigned char*>(p);
    }
    // Large ones aligned to a huge page and asked to be backed by them where
    // the kernel offers them: a large file then faults in one page in 512, and
    // unmapping it at close frees a few hundred pages rather than tens of
    // thousands. A sparse file's holes stay untouched either way; a huge page
    // around a little data costs no more than the whole buffer, which was sized for.
    const std::size_t span = RoundUp(bytes, HugePage);
    if (span < bytes || span + HugePage < span)
        return nullptr;
    void* p = mmap(nullptr, span + HugePage, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    auto* const start = static_cast<unsigned char*>(p);
    auto* const aligned = reinterpret_cast<unsigned char*>(
        RoundUp(reinterpret_cast<std::uintptr_t>(start), HugePage));
    if (aligned > start)
        munmap(start, static_cast<std::size_t>(aligned - start));
    const std::size_t tail = static_cast<std::size_t>(start + span + HugePage - (aligned + span));
    if (tail > 0)
        munmap(aligned + span, tail);
#ifdef MADV_HUGEPAGE
    madvise(aligned, span, MADV_HUGEPAGE);  // a hint: refused, the small pages serve
#endif
    mapped = span;
    return aligned;
}

void TerritoryRecords::UnmapPages(unsigned char* pages, std::size_t mapped) noexcept
{
    if (mapped != 0)
        munmap(pages, mapped);
}

void TerritoryRecords::FreeBuffer() noexcept
{
    if (mapped_ > released_)
        UnmapPages(bytes_ + released_, mapped_ - released_);
    bytes_ = nullptr;
    mapped_ = 0;
    released_ = 0;
}

void TerritoryRecords::GiveBackBelow(std::size_t end) noexcept
{
    // Whole huge pages of a buffer laid out for them, so that none is split.
    const std::size_t unit =
        mapped_ >= LargeBuffer ? HugePage : static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t below = std::min(end / unit * unit, mapped_);
    if (below <= released_)
        return;
    munmap(bytes_ + released_, below - released_);
    released_ = below;
}

namespace {

// Records whose bytes, with what the caller builds over them, take no more
// than this are read without asking for the memory room: refusing them would
// not keep the process alive where its windows alone take more.
constexpr std::uint64_t PlainlyFits = std::uint64_t(4) << 20;

// The file opened and looked at: a FIFO or device put in the file's place
// neither blocks the opening (no writer needed) nor gets read. Its size in
// records, none when it is no regular file.
std::optional<std::uint64_t> OpenRecords(const std::filesystem::path& file, Descriptor& fd)
{
    if (file.empty())
        return std::nullopt;
    fd.reset(open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (fd.get() < 0 || fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size) / TerritoryRecordSize;
}

}  // namespace

TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file,
                                   const ReadingLimits& limits) noexcept
{
    Descriptor fd(-1);
    const std::optional<std::uint64_t> inFile = OpenRecords(file, fd);
    if (!inFile)
        return {};
    const std::uint64_t perRecord = std::uint64_t(TerritoryRecordSize) + limits.bytesPerRecord;
    std::uint64_t room = MemorySources::NoLimit;
    if (*inFile > PlainlyFits / perRecord) {
        try {
            room = MemoryRoom();
        } catch (...) {
            // Unknown: as large as the address space lets the buffer be.
        }
    }
    return TerritoryRecords::ReadOpened(fd.get(), *inFile, limits, room);
}

TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file, const ReadingLimits& limits,
                                   std::uint64_t room) noexcept
{
    Descriptor fd(-1);
    const std::optional<std::uint64_t> inFile = OpenRecords(file, fd);
    if (!inFile)
        return {};
    return TerritoryRecords::ReadOpened(fd.get(), *inFile, limits, room);
}

TerritoryRecords TerritoryRecords::ReadOpened(int fd, std::uint64_t inFile,
                                              const ReadingLimits& limits,
                                              std::uint64_t room) noexcept
{
    TerritoryRecords out;
    constexpr std::uint64_t MaxRecords =
        static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max()) / 2
        / TerritoryRecordSize;
    std::uint64_t records = std::min({inFile, MaxRecords, RecordsThatFit(room, limits)});
    // The room is a reading of a moment; a buffer the system still refuses
    // gives fewer records.
    while (records > 0 && !out.Allocate(static_cast<std::size_t>(records)))
        records -= records / 4 + 1;  // fine steps: each keeps three quarters
    out.fileRecords_ = inFile;
    if (records == 0)
        return out;
    const std::size_t got =
        ReadContent(fd, out.bytes_, static_cast<std::size_t>(records) * TerritoryRecordSize);
    out.records_ = got / TerritoryRecordSize;
    return out;
}
