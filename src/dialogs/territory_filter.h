// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/territory_records.h"

// Which records the territory list shows under a filter text, worked out in
// steps so that a scan of a huge file can give way to the event loop.
//
// The shown rows are every record whose upper-cased name holds the upper-cased
// text, plus every record whose name holds "прочие" in any case, in file order;
// all records for an empty text. The records fold their names (upper-cased,
// back to back) and the "прочие" marks are found at the first text that needs
// them, or before as the event loop has time (Prepare). A text that
// extends the one before searches only the rows that one showed; the result of
// each text on the way is kept, so stepping back needs no scan, and an empty
// text is all records at once.
//
// Start() begins a change, Work() does it a slice at a time, Commit() shows its
// result; until then the rows of the text before stay. A new Start() drops a
// change not yet committed. Never throws: should memory run out, the rows
// found so far are the result.
class TerritoryFilter {
public:
    // Records (or rows) handled between two looks at the clock.
    static constexpr std::size_t SliceRecords = 16384;

    // Rows are counted as int by the view: records past the largest int are never shown.
    // At most `maxKeptRows` row indices are held over all the texts kept, so
    // that memory taken stays within what was sized: texts kept for stepping
    // back go first, and at three a record a new text always fits. Should its
    // rows still not fit, it shows those that do and counts all (MatchCount).
    // The upper-cased names are built only where they leave most of the memory
    // room (`room`, MemoryRoom() when none is given); else each name is folded
    // as it is searched.
    using RoomReading = std::uint64_t (*)();
    explicit TerritoryFilter(TerritoryRecords& records,
                             std::size_t maxKeptRows = std::numeric_limits<std::size_t>::max(),
                             RoomReading room = nullptr);
    ~TerritoryFilter();
    TerritoryFilter(const TerritoryFilter&) = delete;
    TerritoryFilter& operator=(const TerritoryFilter&) = delete;

    // `text` is the filter as typed (UTF-8), `key` its upper-cased cp1251 form,
    // none when a character of it has no cp1251 byte (then no name matches).
    void Start(const std::string& text, const std::optional<std::string>& key) noexcept;
    // Goes on with the change for about `budget`; true when it can be committed.
    bool Work(std::chrono::steady_clock::duration budget) noexcept;
    bool Pending() const { return pending_ != nullptr; }
    // Builds the filter data ahead of the first text that needs it, for about
    // `budget`, as the event loop has time; true when it is there (or will
    // not be: each name is then folded as it is searched).
    bool Prepare(std::chrono::steady_clock::duration budget) noexcept;
    // Drops the change not yet committed; the rows shown stay.
    void Drop() noexcept;
    // Shows the finished change (after Work() returned true).
    void Commit() noexcept;

    // Whether each name is upper-cased as it is searched, the names built
    // beforehand not fitting the room.
    bool FoldsEachName() const { return direct_; }

    // Whether the upper-cased names and the marks have been built.
    bool FilterDataBuilt() const { return sized_ && (direct_ || built_ == count_); }

    // The text whose rows are shown, and those rows.
    const std::string& ShownText() const;
    std::size_t RowCount() const;
    std::size_t RecordAt(std::size_t row) const;
    // How many records the shown text matches: more than RowCount() when not
    // all of them could be held.
    std::size_t MatchCount() const;

private:
    struct Level;
    struct Change;

    bool BuildStep() noexcept;  // true when the filter data is there
    bool SizeStep() noexcept;   // true when the names are counted
    bool TakeData() noexcept;   // true when the buffer is there (or will not be)
    void MarkOthers(std::size_t from, std::size_t to);
    // Whether searching all names costs less than the rows of a shorter text.
    bool PassBeatsRows(std::size_t rows) const;
    void ScanStep() noexcept;
    void ScanAll(std::size_t from, std::size_t to);
    void ScanRows(const std::vector<std::uint32_t>& rows, std::size_t from, std::size_t to);
    void Found(std::size_t record);
    // A name among the upper-cased names, and the byte where it starts.
    struct Name {
        std::size_t index;
        std::size_t at;
    };
    // From `name` on to the name below `to` that holds byte `hit` of the
    // names; index `to` when none does.
    Name SkipTo(std::size_t hit, std::size_t to, Name name) const;
    // The first record from `from` on marked as an other; `to` when none is below it.
    std::size_t NextOther(std::size_t from, std::size_t to) const;
    // Frees the levels that are neither searched by a change keeping `keep`
    // levels nor shown; the levels that change keeps now.
    std::size_t DropSpareLevels(std::size_t keep);
    // Takes the room for the change's rows at once, or as much of it as can be had.
    static void ReserveRows(Change& change) noexcept;
    bool Holds(std::size_t record, const std::string& key) const;
    bool Other(std::size_t record) const;

    TerritoryRecords& records_;
    const std::size_t count_;
    const std::size_t maxKeptRows_;
    std::size_t keptRows_ = 0;  // row indices held by the levels
    const RoomReading room_;
    const bool roomGiven_;

    // The filter data: the records' folded names (upper-cased back to back),
    // their lengths (at most 71) and where every Stride-th starts, and the
    // "прочие" marks, a bit a record.
    static constexpr std::size_t Stride = TerritoryRecords::NameStride;
    std::unique_ptr<std::uint64_t[]> data_;
    std::uint64_t* others_ = nullptr;
    const std::uint32_t* strideStarts_ = nullptr;  // count_ / Stride + 1
    const unsigned char* lengths_ = nullptr;
    const char* names_ = nullptr;
    std::size_t built_ = 0;      // records whose filter data is there
    std::size_t nameBytes_ = 0;  // of all names, once counted
    bool sized_ = false;
    bool direct_ = false;  // no filter data to be had: fold each name as it is searched

    std::vector<Level> levels_;  // each text extends the one below; none: all records
    std::unique_ptr<Change> pending_;
    std::string empty_;
};
