// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>

#include "tables/territory_record.h"

// What the caller will build over the records it reads, beside their own 88
// bytes each, so that the records it takes leave room for that too.
struct ReadingLimits {
    std::size_t bytesPerRecord = 0;
    std::size_t fixedBytes = 0;
    std::size_t maxRecords = std::numeric_limits<std::size_t>::max();
};

// The records of the territory file where they lie: the file's bytes in one
// buffer, 88 bytes a record, each decoded only when it is asked for. Nothing
// is kept per record, so opening a large file costs no more than its bytes.
//
// For a search through all names they can be folded: each name upper-cased
// into one run of bytes, a bit for each byte that was lower-case, and the
// coefficients into an array of their own, the 88 bytes given back to the
// system as they are left behind. Folded, the records take about what their
// names and coefficients take, an eighth more for the case, a byte for the
// length: not the 72 bytes a name field takes whatever the name.
// Move-only; the buffers go with the last owner.
class TerritoryRecords {
public:
    TerritoryRecords() = default;
    // A copy of `bytes`; a broken tail is no record. Empty when memory runs out.
    explicit TerritoryRecords(std::string_view bytes) noexcept;
    ~TerritoryRecords();
    TerritoryRecords(TerritoryRecords&& other) noexcept;
    TerritoryRecords& operator=(TerritoryRecords&& other) noexcept;
    TerritoryRecords(const TerritoryRecords&) = delete;
    TerritoryRecords& operator=(const TerritoryRecords&) = delete;

    // Whole records.
    std::size_t size() const { return records_; }
    // Whole records of the file when it was read; more than size() when not
    // all of them could be taken.
    std::uint64_t FileRecords() const { return fileRecords_; }
    bool empty() const { return records_ == 0; }

    // The 88 bytes of record `i` (below size()) as read; only while its name
    // is not folded (from Folded() on).
    const unsigned char* Bytes(std::size_t i) const { return bytes_ + i * TerritoryRecordSize; }
    // Its name as stored, cut to 71 bytes.
    TerritoryName Name(std::size_t i) const;
    // The same as it lies in the record; only while its name is not folded.
    std::string_view StoredName(std::size_t i) const { return TerritoryRecordName(Bytes(i)); }
    // Its name's size in bytes.
    std::size_t NameSize(std::size_t i) const
    {
        return i < fold_.records ? fold_.lengths[i] : StoredName(i).size();
    }
    // The whole record, decoded.
    TerritoryRecord Record(std::size_t i) const;

    // Folding, in steps. Takes the room for names of `nameBytes` bytes in all
    // (the sum of StoredName(i).size()); false when it cannot be had, and then
    // nothing is folded.
    bool StartFolding(std::size_t nameBytes) noexcept;
    // Folds the records below `end`, after those folded before.
    void FoldUpTo(std::size_t end) noexcept;
    // Records folded: all of them below this.
    std::size_t Folded() const { return fold_.records; }
    // The folded names back to back, upper-cased: those of the folded records.
    const char* FoldedNames() const { return fold_.names; }
    std::size_t FoldedBytes() const { return fold_.bytes; }
    // Each folded record's name length.
    const unsigned char* NameLengths() const { return fold_.lengths; }
    // Where the names of records 0, NameStride, 2 * NameStride, ... start among
    // the folded names; after the last record, where its name ends when the
    // count of records is a multiple of NameStride.
    static constexpr std::size_t NameStride = 32;
    const std::uint32_t* NameStarts() const { return fold_.starts; }
    // Where the name of folded record `i` starts among the folded names, or
    // where the last folded name ends for `i` at Folded().
    std::size_t FoldedNameStart(std::size_t i) const
    {
        const std::size_t first = i - i % NameStride;
        std::size_t at = fold_.starts[first / NameStride];
        for (std::size_t k = first; k < i; ++k)
            at += fold_.lengths[k];
        return at;
    }

private:
    friend TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file,
                                              const ReadingLimits& limits,
                                              std::uint64_t room) noexcept;
    friend TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file,
                                              const ReadingLimits& limits) noexcept;
    // The records of the open file `fd` of `inFile` records, as many as `room` allows.
    static TerritoryRecords ReadOpened(int fd, std::uint64_t inFile, const ReadingLimits& limits,
                                       std::uint64_t room) noexcept;

    // Room for `records` records, zero-filled, taken from the system only as it is
    // touched; false when it cannot be had.
    bool Allocate(std::size_t records) noexcept;
    // Fresh zero-filled pages, taken from the system only as they are touched,
    // and how many bytes were mapped; none when they cannot be had.
    static unsigned char* MapPages(std::size_t bytes, std::size_t& mapped) noexcept;
    static void UnmapPages(unsigned char* pages, std::size_t mapped) noexcept;
    void Release() noexcept;
    // Gives the whole buffer back; the records stay only where they are folded.
    void FreeBuffer() noexcept;
    // Gives the buffer's bytes below `end` back to the system, in whole pages.
    void GiveBackBelow(std::size_t end) noexcept;

    // One mapping: the coefficients, 16 bytes a record, then the starts, the
    // lengths, the names and their case bits.
    struct Folding {
        unsigned char* pages = nullptr;
        std::size_t mapped = 0;
        unsigned char* coefficients = nullptr;
        std::uint32_t* starts = nullptr;
        unsigned char* lengths = nullptr;
        char* names = nullptr;
        unsigned char* lower = nullptr;  // a bit a byte of the names
        std::size_t records = 0;
        std::size_t bytes = 0;
        std::size_t capacity = 0;  // bytes of names room was taken for
    };

    unsigned char* bytes_ = nullptr;
    std::size_t mapped_ = 0;    // bytes of the mapping, 0 when there is none
    std::size_t released_ = 0;  // bytes at its start given back
    std::size_t records_ = 0;
    std::uint64_t fileRecords_ = 0;
    Folding fold_;
};

// Reads the territory file at `file` into one buffer. Only a regular file is
// read; a missing or unreadable one gives no record. Bytes after the last whole
// record, or after a failed read, are no record. A file too large for the
// memory there is (MemoryRoom()) gives the records that fit with what `limits`
// says the caller builds over them, three quarters of the room at most, the
// rest left to everything else. Never throws.
TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file,
                                   const ReadingLimits& limits = {}) noexcept;
// The same with the room given, in bytes.
TerritoryRecords ReadTerritoryFile(const std::filesystem::path& file, const ReadingLimits& limits,
                                   std::uint64_t room) noexcept;

// How many records fit in `room` bytes under `limits`.
std::uint64_t RecordsThatFit(std::uint64_t room, const ReadingLimits& limits);
