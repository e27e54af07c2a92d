// SPDX-License-Identifier: MIT
// What the territory reader does alike on every system: the records' buffer
// as a value, and how many records the room takes. The reading and the buffer's
// memory are the system's own (territory_records.cpp, territory_records_windows.cpp).
#include <algorithm>
#include <cstring>
#include <utility>

#include "tables/territory_records.h"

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

std::uint64_t RecordsThatFit(std::uint64_t room, const ReadingLimits& limits)
{
    const std::uint64_t usable = room - room / 4;
    if (usable <= limits.fixedBytes)
        return 0;
    const std::uint64_t perRecord = std::uint64_t(TerritoryRecordSize) + limits.bytesPerRecord;
    return std::min<std::uint64_t>((usable - limits.fixedBytes) / perRecord, limits.maxRecords);
}
