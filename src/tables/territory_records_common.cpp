// SPDX-License-Identifier: MIT
// What the territory reader does alike on every system: the records' buffer
// as a value, and how many records the room takes. The reading and the buffer's
// memory are the system's own (territory_records.cpp, territory_records_windows.cpp).
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "tables/cp1251.h"
#include "tables/territory_records.h"

// Holds the territory records as a movable value that owns two mappings: the raw buffer of 88-byte
// records and, once folding starts, a compact copy of names and coefficients. StartFolding lays
// out the second mapping, then FoldUpTo moves records across in index order and hands back the raw
// pages behind them. Name and Record compare the index with the count of folded records to choose
// which mapping to read, so callers get the same record before and after. RecordsThatFit turns a
// memory allowance into a count of records.
TerritoryRecords::TerritoryRecords(std::string_view bytes) noexcept
{
    const std::size_t records = bytes.size() / TerritoryRecordSize;
    fileRecords_ = records;
    // When the buffer cannot be had, records_ stays 0 while FileRecords() still tells how many
    // whole records were given.
    if (records > 0 && Allocate(records)) {
        std::memcpy(bytes_, bytes.data(), records * TerritoryRecordSize);
        records_ = records;
    }
}

TerritoryRecords::~TerritoryRecords()
{
    Release();
}

void TerritoryRecords::Release() noexcept
{
    FreeBuffer();
    records_ = 0;
    UnmapPages(fold_.pages, fold_.mapped);
    fold_ = Folding{};
}

// The product below is not checked for overflow: the constructor's count comes from bytes already
// in memory, and the file readers cap theirs at MaxRecords.
bool TerritoryRecords::Allocate(std::size_t records) noexcept
{
    Release();
    bytes_ = MapPages(records * TerritoryRecordSize, mapped_);
    return bytes_ != nullptr;
}

TerritoryRecords::TerritoryRecords(TerritoryRecords&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), mapped_(std::exchange(other.mapped_, 0)),
      released_(std::exchange(other.released_, 0)), records_(std::exchange(other.records_, 0)),
      fileRecords_(std::exchange(other.fileRecords_, 0)),
      fold_(std::exchange(other.fold_, Folding{}))
{}

TerritoryRecords& TerritoryRecords::operator=(TerritoryRecords&& other) noexcept
{
    // A move onto itself would otherwise release the very buffers it is about to take.
    if (this != &other) {
        Release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
        released_ = std::exchange(other.released_, 0);
        records_ = std::exchange(other.records_, 0);
        fileRecords_ = std::exchange(other.fileRecords_, 0);
        fold_ = std::exchange(other.fold_, Folding{});
    }
    return *this;
}

std::uint64_t RecordsThatFit(std::uint64_t room, const ReadingLimits& limits)
{
    // Subtracting a quarter, rather than multiplying by three first, cannot overflow even for the
    // largest room. With room 1000, fixedBytes 100 and bytesPerRecord 12, usable is 750 and 650 /
    // 100 gives 6 records.
    const std::uint64_t usable = room - room / 4;
    if (usable <= limits.fixedBytes)
        return 0;
    const std::uint64_t perRecord = std::uint64_t(TerritoryRecordSize) + limits.bytesPerRecord;
    return std::min<std::uint64_t>((usable - limits.fixedBytes) / perRecord, limits.maxRecords);
}

namespace {

constexpr std::size_t CoefficientBytes = 16;

struct CaseTables {
    std::array<char, 256> upper{};
    std::array<char, 256> lower{};  // back from an upper-cased byte
};

const CaseTables& Case()
{
    // Upper-casing takes each lower-case byte to an upper-case one of its own,
    // so a bit a byte brings a folded name back.
    static const CaseTables tables = [] {
        CaseTables t;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            const unsigned char up = Cp1251Upper(byte);
            t.upper[byte] = static_cast<char>(up);
            // Only bytes that upper-casing changes get a way back; the others never have their
            // case bit set, so their entry is not looked up.
            if (up != byte)
                t.lower[up] = static_cast<char>(byte);
        }
        return t;
    }();
    return tables;
}

}  // namespace

TerritoryName TerritoryRecords::Name(std::size_t i) const
{
    if (i >= fold_.records)
        return StoredName(i);
    const std::size_t at = FoldedNameStart(i);
    const std::size_t length = fold_.lengths[i];
    const CaseTables& tables = Case();
    std::array<char, TerritoryNameCapacity> bytes;
    for (std::size_t k = 0; k < length; ++k) {
        const std::size_t b = at + k;
        const char c = fold_.names[b];
        // The case bit of byte b is bit b % 8 of lower[b / 8]: for b = 13, bit 5 of lower[1].
        bytes[k] =
            (fold_.lower[b / 8] >> (b % 8)) & 1 ? tables.lower[static_cast<unsigned char>(c)] : c;
    }
    return std::string_view(bytes.data(), length);
}

TerritoryRecord TerritoryRecords::Record(std::size_t i) const
{
    if (i >= fold_.records)
        return DecodeTerritoryRecord(Bytes(i));
    TerritoryRecord record;
    record.Name = Name(i);
    const unsigned char* const pair = fold_.coefficients + i * CoefficientBytes;
    record.TerritoryK1 = DecodeTerritoryCoefficient(pair);
    record.TerritoryK2 = DecodeTerritoryCoefficient(pair + 8);
    return record;
}

bool TerritoryRecords::StartFolding(std::size_t nameBytes) noexcept
{
    // Name starts are stored as 32-bit offsets, which bounds the bytes of names. A second call is
    // refused too, since it would lose the first mapping.
    if (fold_.pages || records_ == 0 || nameBytes > std::numeric_limits<std::uint32_t>::max())
        return false;
    // One entry more than the full strides: 64 records take 3, the last for where the final name
    // ends; 40 records take 2.
    const std::size_t starts = (records_ / NameStride + 1) * sizeof(std::uint32_t);
    const std::size_t bytes =
        records_ * CoefficientBytes + starts + records_ + nameBytes + (nameBytes + 7) / 8;
    // Zero-filled, so that a sparse file's empty records touch none of it.
    fold_.pages = MapPages(bytes, fold_.mapped);
    if (!fold_.pages)
        return false;
    // The parts go from the strictest alignment to the loosest: 16 bytes a record keeps the 32-bit
    // starts aligned, and what follows is single bytes.
    fold_.coefficients = fold_.pages;
    fold_.starts =
        reinterpret_cast<std::uint32_t*>(fold_.coefficients + records_ * CoefficientBytes);
    fold_.lengths = reinterpret_cast<unsigned char*>(fold_.starts) + starts;
    fold_.names = reinterpret_cast<char*>(fold_.lengths + records_);
    fold_.lower = reinterpret_cast<unsigned char*>(fold_.names + nameBytes);
    fold_.capacity = nameBytes;
    return true;
}

void TerritoryRecords::FoldUpTo(std::size_t end) noexcept
{
    end = std::min(end, records_);
    if (!fold_.pages || end <= fold_.records)
        return;
    const CaseTables& tables = Case();
    static const std::array<unsigned char, CoefficientBytes> zero{};
    // Locals, since a byte written through the names could otherwise alias any of them.
    char* const names = fold_.names;
    unsigned char* const lower = fold_.lower;
    std::size_t bytes = fold_.bytes;
    for (std::size_t i = fold_.records; i < end; ++i) {
        if (i % NameStride == 0)
            fold_.starts[i / NameStride] = static_cast<std::uint32_t>(bytes);
        const std::string_view name = StoredName(i);
        // Never past the room taken, whatever the caller counted.
        const std::size_t length = std::min(name.size(), fold_.capacity - bytes);
        for (std::size_t k = 0; k < length; ++k, ++bytes) {
            const char c = name[k];
            const char up = tables.upper[static_cast<unsigned char>(c)];
            names[bytes] = up;
            // The bit is only ever set, never cleared, which relies on the mapping starting out as
            // zeros.
            lower[bytes / 8] |= static_cast<unsigned char>(unsigned(up != c) << (bytes % 8));
        }
        fold_.lengths[i] = static_cast<unsigned char>(length);
        const unsigned char* const pair = Bytes(i) + TerritoryK1Offset;
        // Compared as bytes, not as doubles, so a negative zero is still copied. An all-zero pair
        // is skipped because writing it would touch a page that already reads as zeros.
        if (std::memcmp(pair, zero.data(), CoefficientBytes) != 0)
            std::memcpy(fold_.coefficients + i * CoefficientBytes, pair, CoefficientBytes);
    }
    fold_.bytes = bytes;
    fold_.records = end;
    if (end == records_) {
        if (records_ % NameStride == 0)
            fold_.starts[records_ / NameStride] = static_cast<std::uint32_t>(fold_.bytes);
        // All records now live in the folding, so the raw buffer goes whole; records_ stays, and
        // size() with it.
        FreeBuffer();
        return;
    }
    // Rounded down to whole pages, so the first record not yet folded stays readable even where it
    // shares a page with folded ones.
    GiveBackBelow(end * TerritoryRecordSize);
}
