// SPDX-License-Identifier: MIT
#include "dialogs/territory_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

#include "tables/cp1251.h"
#include "tables/memory_room.h"

namespace {

constexpr std::size_t Block = TerritoryFilter::SliceRecords;

using UpperTable = std::array<char, 256>;

const UpperTable& Upper()
{
    static const UpperTable table = [] {
        UpperTable t{};
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] =
                static_cast<char>(Cp1251Upper(static_cast<unsigned char>(b)));
        return t;
    }();
    return table;
}

const std::string& UpperOther()
{
    static const std::string other = [] {
        std::string cp1251;
        Utf8ToCp1251("прочие", cp1251);
        return Cp1251UpperCase(cp1251);
    }();
    return other;
}

// The first `c` in `names` from `at`, npos when none: one byte needs no compare after it.
std::size_t Find(std::string_view names, char c, std::size_t at)
{
    if (at >= names.size())
        return std::string_view::npos;
    const void* hit = std::memchr(names.data() + at, c, names.size() - at);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - names.data())
               : std::string_view::npos;
}

void UpperCopy(std::string_view name, char* out)
{
    const UpperTable& upper = Upper();
    for (const char c : name)
        *out++ = upper[static_cast<unsigned char>(c)];
}

}  // namespace

struct TerritoryFilter::Level {
    std::string text;
    std::vector<std::uint32_t> rows;  // record indices, in file order
    std::size_t matches = 0;          // rows.size() unless not all could be held
    bool whole = true;                // false when not all matches are in rows
};

struct TerritoryFilter::Change {
    std::string text;
    std::optional<std::string> key;
    std::size_t keep = 0;  // levels that stay below the new one
    bool scan = false;     // false: the result is a kept level, or all records
    const std::vector<std::uint32_t>* base = nullptr;  // rows searched; none: all records
    std::size_t at = 0;
    std::vector<std::uint32_t> rows;
    std::size_t room = 0;  // row indices it may hold
    std::size_t matches = 0;
    bool whole = true;  // false when the scan had to stop early
    bool done = false;
};

TerritoryFilter::TerritoryFilter(TerritoryRecords& records, std::size_t maxKeptRows,
                                 RoomReading room)
    : records_(records), count_(std::min<std::size_t>(records.size(), INT_MAX)),
      maxKeptRows_(maxKeptRows), room_(room ? room : [] { return MemoryRoom(); }),
      roomGiven_(room != nullptr)
{}

TerritoryFilter::~TerritoryFilter() = default;

void TerritoryFilter::Start(const std::string& text, const std::optional<std::string>& key) noexcept
{
    pending_.reset();
    try {
        auto change = std::make_unique<Change>();
        // So that committing cannot fail; before a level is pointed at.
        levels_.reserve(levels_.size() + 1);
        if (!text.empty()) {
            std::size_t k = 0;
            while (k < levels_.size() && levels_[k].whole && text.starts_with(levels_[k].text))
                ++k;
            if (k == 0 || levels_[k - 1].text != text) {
                change->scan = true;
                change->text = text;
                change->key = key;
                // A text can match no more than the rows it searches.
                const std::size_t most = k > 0 ? levels_[k - 1].rows.size() : count_;
                if (keptRows_ + most > maxKeptRows_)
                    k = DropSpareLevels(k);
                change->base = k > 0 && !PassBeatsRows(most) ? &levels_[k - 1].rows : nullptr;
                // Taken at once, so that the scan never grows it.
                change->room = std::min(most, maxKeptRows_ - std::min(maxKeptRows_, keptRows_));
                ReserveRows(*change);
            }
            change->keep = k;
        }
        change->done = !change->scan;
        pending_ = std::move(change);
    } catch (...) {
        pending_.reset();
    }
}

void TerritoryFilter::ReserveRows(Change& change) noexcept
{
    // Where the room for every row cannot be had (the address space is full of
    // other threads' reservations, say), half of it still holds the first
    // matches; with none at all every match is still counted.
    for (;;) {
        try {
            change.rows.reserve(change.room);
            return;
        } catch (const std::bad_alloc&) {
            if (change.room == 0)
                return;
            change.room /= 2;
        }
    }
}

std::size_t TerritoryFilter::DropSpareLevels(std::size_t keep)
{
    // Kept only so that Backspace needs no scan: every level but the one to be
    // searched and the one shown can go, and then a new text always fits.
    std::vector<Level> left;
    left.reserve(2);
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        if (i + 1 == keep || i + 1 == levels_.size())
            left.push_back(std::move(levels_[i]));
        else
            keptRows_ -= levels_[i].rows.size();
    }
    levels_ = std::move(left);
    levels_.reserve(levels_.size() + 1);
    return keep > 0 ? 1 : 0;
}

bool TerritoryFilter::Work(std::chrono::steady_clock::duration budget) noexcept
{
    if (!pending_)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!pending_->done) {
        if (BuildStep())
            ScanStep();
        if (std::chrono::steady_clock::now() >= deadline)
            break;
    }
    return pending_->done;
}

bool TerritoryFilter::Prepare(std::chrono::steady_clock::duration budget) noexcept
{
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (!BuildStep()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
    return true;
}

bool TerritoryFilter::PassBeatsRows(std::size_t rows) const
{
    // A row of a shorter text is looked up where it lies, a cache miss or two
    // in names spread over megabytes, and one search each; one search through
    // all names streams them. Measured with the caches shared with other
    // work, a row costs about as much as this many bytes of the pass.
    constexpr std::size_t RowBytes = 256;
    return sized_ && !direct_ && built_ == count_ && rows > nameBytes_ / RowBytes;
}

void TerritoryFilter::Commit() noexcept
{
    if (!pending_ || !pending_->done)
        return;
    for (std::size_t k = pending_->keep; k < levels_.size(); ++k)
        keptRows_ -= levels_[k].rows.size();
    levels_.erase(levels_.begin() + static_cast<std::ptrdiff_t>(pending_->keep), levels_.end());
    if (pending_->scan) {
        Change& c = *pending_;
        try {
            c.rows.shrink_to_fit();  // a few matches keep no room reserved for all
        } catch (...) {
        }
        keptRows_ += c.rows.size();
        const bool whole = c.whole && c.matches == c.rows.size();
        levels_.push_back({std::move(c.text), std::move(c.rows), c.matches, whole});
    }
    pending_.reset();
}

void TerritoryFilter::Drop() noexcept
{
    pending_.reset();
}

const std::string& TerritoryFilter::ShownText() const
{
    return levels_.empty() ? empty_ : levels_.back().text;
}

std::size_t TerritoryFilter::RowCount() const
{
    return levels_.empty() ? count_ : levels_.back().rows.size();
}

std::size_t TerritoryFilter::MatchCount() const
{
    return levels_.empty() ? count_ : levels_.back().matches;
}

std::size_t TerritoryFilter::RecordAt(std::size_t row) const
{
    return levels_.empty() ? row : levels_.back().rows[row];
}

bool TerritoryFilter::SizeStep() noexcept
{
    const std::size_t end = std::min(count_, built_ + Block);
    for (; built_ < end; ++built_)
        nameBytes_ += records_.NameSize(built_);
    if (built_ < count_)
        return false;
    sized_ = true;
    built_ = 0;
    return true;
}

bool TerritoryFilter::BuildStep() noexcept
{
    if (direct_ || (sized_ && built_ == count_))
        return true;
    if (!sized_)
        // First the size of the names, so that the buffer is taken once, exactly.
        return SizeStep() && TakeData();
    // Then the records fold a block of names, and one search for the others
    // goes through the names just written, still in the cache.
    const std::size_t from = built_;
    const std::size_t end = std::min(count_, built_ + Block);
    records_.FoldUpTo(end);
    built_ = end;
    MarkOthers(from, end);
    return built_ == count_;
}

bool TerritoryFilter::TakeData() noexcept
{
    if (nameBytes_ > std::numeric_limits<std::uint32_t>::max()) {
        direct_ = true;
        return true;
    }
    const std::size_t markWords = (count_ + 63) / 64;
    // What folding takes beside the records' buffer, which it gives back as
    // it goes: the names, their case and lengths, the starts kept.
    const std::size_t bytes = markWords * sizeof(std::uint64_t)
        + (count_ / Stride + 1) * sizeof(std::uint32_t) + count_ + nameBytes_ + nameBytes_ / 8;
    // Only a speed-up: taken when it leaves most of the room there is, as
    // no fail tells of a memory cgroup's limit before the kill. Data this
    // small cannot be what tips the process over, so the room is not read.
    constexpr std::size_t SmallData = std::size_t(4) << 20;
    const bool small = !roomGiven_ && bytes <= SmallData;
    const bool folding = records_.NameLengths() != nullptr;  // by a filter before
    if (!folding && !small && bytes > room_() / 2) {
        direct_ = true;
        return true;
    }
    data_.reset(new (std::nothrow) std::uint64_t[markWords]);
    if (!data_ || (!folding && !records_.StartFolding(nameBytes_))) {
        data_.reset();
        direct_ = true;
        return true;
    }
    others_ = data_.get();
    strideStarts_ = records_.NameStarts();
    lengths_ = records_.NameLengths();
    names_ = records_.FoldedNames();
    return count_ == 0;
}

TerritoryFilter::Name TerritoryFilter::SkipTo(std::size_t hit, std::size_t to, Name name) const
{
    // Hits are near one another for a common letter: the lengths lead there.
    // A rare text's hits are far apart: a galloping search among the starts
    // kept leads to the right few names. Locals, since a byte read through
    // lengths_ could otherwise alias any of them.
    const unsigned char* const lengths = lengths_;
    const std::uint32_t* const starts = strideStarts_;
    std::size_t i = name.index;
    std::size_t at = name.at;
    const std::size_t strides = (to + Stride - 1) / Stride;  // of the names below `to`
    std::size_t s = i / Stride + 1;
    if (s < strides && starts[s] <= hit) {
        std::size_t step = 1;
        while (s + step < strides && starts[s + step] <= hit) {
            s += step;
            step *= 2;
        }
        const std::uint32_t* above =
            std::upper_bound(starts + s + 1, starts + std::min(strides, s + step), hit);
        s = static_cast<std::size_t>(above - starts) - 1;
        i = s * Stride;
        at = starts[s];
    }
    while (i < to && at + lengths[i] <= hit)
        at += lengths[i++];
    return {i, at};
}

void TerritoryFilter::MarkOthers(std::size_t from, std::size_t to)
{
    // A block starts at a whole word of marks.
    std::fill(others_ + from / 64, others_ + (to + 63) / 64, 0);
    const std::string_view other = UpperOther();
    const std::string_view names(names_, records_.FoldedBytes());
    Name name{from, records_.FoldedNameStart(from)};
    std::size_t search = name.at;
    while (name.index < to) {
        const std::size_t hit = names.find(other, search);
        if (hit == std::string_view::npos)
            return;
        name = SkipTo(hit, to, name);
        if (name.index == to)
            return;
        const std::size_t end = name.at + lengths_[name.index];
        // A hit that runs into the next name is none; search on from its second byte.
        if (hit + other.size() <= end) {
            others_[name.index / 64] |= std::uint64_t(1) << (name.index % 64);
            name = {name.index + 1, end};
            search = end;
        } else {
            search = hit + 1;
        }
    }
}

inline void TerritoryFilter::Found(std::size_t record)
{
    Change& change = *pending_;
    ++change.matches;
    if (change.rows.size() < change.room)
        change.rows.push_back(static_cast<std::uint32_t>(record));
}

void TerritoryFilter::ScanStep() noexcept
{
    Change& change = *pending_;
    const std::size_t limit = change.base ? change.base->size() : count_;
    const std::size_t end = std::min(limit, change.at + Block);
    try {
        if (change.base)
            ScanRows(*change.base, change.at, end);
        else
            ScanAll(change.at, end);
    } catch (...) {
        // Out of memory: the rows found so far are the result.
        change.whole = false;
        change.done = true;
        return;
    }
    change.at = end;
    change.done = end == limit;
}

void TerritoryFilter::ScanAll(std::size_t from, std::size_t to)
{
    Change& change = *pending_;
    if (!change.key || direct_) {
        for (std::size_t i = from; i < to; ++i)
            if ((change.key && Holds(i, *change.key)) || Other(i))
                Found(i);
        return;
    }
    // One search through the names of the block laid end to end; between two
    // hits only the others are looked for, among their marks.
    const std::string_view key = *change.key;
    const std::string_view names(names_, records_.FoldedNameStart(to));
    const unsigned char* const lengths = lengths_;
    const std::size_t strides = (to + Stride - 1) / Stride;  // of the names below `to`
    // The rows found, kept in locals: a hit costs a store, the way the
    // compiler sees they cannot be the names.
    std::vector<std::uint32_t>& rows = change.rows;
    const std::size_t room = change.room;
    std::size_t matches = change.matches;
    const auto keepOther = [&](std::size_t record) {
        ++matches;
        if (rows.size() < room)
            rows.push_back(static_cast<std::uint32_t>(record));
    };
    std::size_t i = from;
    std::size_t at = records_.FoldedNameStart(from);
    std::size_t other = NextOther(from, to);
    for (;;) {
        const std::size_t hit = key.size() == 1 ? Find(names, key[0], at) : names.find(key, at);
        if (hit == std::string_view::npos) {
            for (; other < to; other = NextOther(other + 1, to))
                keepOther(other);
            break;
        }
        // A common letter's next hit is a few names on: their lengths lead
        // there. A far one is found among the starts kept. The name that
        // holds the hit lies below `to`, so the lengths need no other bound.
        const std::size_t next = i / Stride + 1;
        if (next < strides && strideStarts_[next] <= hit) {
            const Name name = SkipTo(hit, to, {i, at});
            i = name.index;
            at = name.at;
        } else {
            while (at + lengths[i] <= hit)
                at += lengths[i++];
        }
        for (; other < i; other = NextOther(other + 1, to))
            keepOther(other);
        const std::size_t end = at + lengths[i];
        // A hit that runs into the next name is none; nor can this name hold
        // another one, which would have to start later and end sooner.
        if (hit + key.size() <= end || other == i) {
            ++matches;
            if (rows.size() < room)
                rows.push_back(static_cast<std::uint32_t>(i));
        }
        if (other == i)
            other = NextOther(i + 1, to);
        at = end;
        if (++i == to)
            break;
    }
    change.matches = matches;
}

std::size_t TerritoryFilter::NextOther(std::size_t from, std::size_t to) const
{
    while (from < to) {
        const std::uint64_t marks = others_[from / 64] >> (from % 64);
        if (marks != 0)
            return std::min(to, from + static_cast<std::size_t>(std::countr_zero(marks)));
        from = (from / 64 + 1) * 64;
    }
    return to;
}

void TerritoryFilter::ScanRows(const std::vector<std::uint32_t>& rows, std::size_t from,
                               std::size_t to)
{
    Change& change = *pending_;
    if (!change.key || direct_) {
        for (std::size_t r = from; r < to; ++r)
            if ((change.key && Holds(rows[r], *change.key)) || Other(rows[r]))
                Found(rows[r]);
        return;
    }
    // The rows are in file order: each name's start is summed on from the
    // row before while it lies in the same stride.
    const std::string_view key = *change.key;
    std::size_t i = count_;
    std::size_t at = 0;
    for (std::size_t r = from; r < to; ++r) {
        const std::size_t record = rows[r];
        if (i > record || i / Stride != record / Stride) {
            i = record - record % Stride;
            at = strideStarts_[i / Stride];
        }
        for (; i < record; ++i)
            at += lengths_[i];
        const std::string_view name(names_ + at, lengths_[record]);
        if (name.find(key) != std::string_view::npos || Other(record))
            Found(record);
    }
}

bool TerritoryFilter::Holds(std::size_t record, const std::string& key) const
{
    if (!direct_)
        return std::string_view(names_ + records_.FoldedNameStart(record), lengths_[record])
                   .find(key)
            != std::string_view::npos;
    const std::string_view name = records_.StoredName(record);
    char upper[TerritoryNameCapacity];
    UpperCopy(name, upper);
    return std::string_view(upper, name.size()).find(key) != std::string_view::npos;
}

bool TerritoryFilter::Other(std::size_t record) const
{
    return direct_ ? Holds(record, UpperOther()) : (others_[record / 64] >> (record % 64)) & 1;
}
