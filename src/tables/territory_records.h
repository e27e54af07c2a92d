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
// Move-only; the buffer goes with the last owner.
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

    // The 88 bytes of record `i` (below size()).
    const unsigned char* Bytes(std::size_t i) const { return bytes_ + i * TerritoryRecordSize; }
    // Its name as stored, cut to 71 bytes.
    std::string_view Name(std::size_t i) const { return TerritoryRecordName(Bytes(i)); }
    // The whole record, decoded.
    TerritoryRecord Record(std::size_t i) const { return DecodeTerritoryRecord(Bytes(i)); }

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
    bool AllocateLarge(std::size_t bytes) noexcept;
    void Release() noexcept;

    unsigned char* bytes_ = nullptr;
    std::size_t mapped_ = 0;  // bytes of the mapping, 0 when there is none
    std::size_t records_ = 0;
    std::uint64_t fileRecords_ = 0;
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
