// SPDX-License-Identifier: MIT
// The territory file reader on arbitrary file contents, the records read in
// place and copied from the bytes, and what the territory dialog and the window
// do with each record: decode and upper-case the name, write both coefficients.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/number_text.h"
#include "fuzz_check.h"
#include "slow_fixed_text.h"
#include "tables/cp1251.h"
#include "tables/territory_records.h"

namespace {

// One in-memory file for the whole run, reached through its /proc path: no disk.
int FileDescriptor()
{
    // Created on the first call and kept open for later inputs, which is why WriteFile must empty
    // it each time.
    static const int fd = memfd_create("city.dat", 0);
    if (fd < 0)
        FuzzFail("memfd_create failed");
    return fd;
}

void WriteFile(int fd, const std::uint8_t* data, std::size_t size)
{
    // Both steps are needed. Without the truncation a shorter input would keep the tail of a
    // longer one, and truncating does not move the offset, so writing on from the old position
    // would leave a gap of zeros at the front.
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0)
        FuzzFail("cannot empty the file");
    std::size_t done = 0;
    while (done < size) {
        // A write may take only part of the data, so the loop goes on from what was done. A result
        // of zero counts as failure, or the loop might not end.
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            FuzzFail("cannot write the file");
        done += static_cast<std::size_t>(n);
    }
}

// Builds the value from little-endian bytes by shifts, so neither the alignment of p nor the
// host's byte order matters. It serves as the expected value for the coefficients the reader
// decodes.
double StoredDouble(const std::uint8_t* p)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= std::uint64_t(p[i]) << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Unlike ==, this accepts a NaN with the same bits and tells -0 from 0. Arbitrary file bytes
// produce both.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first);
}

}  // namespace

int FuzzTerritoryFile(const std::uint8_t* data, std::size_t size)
{
    const int fd = FileDescriptor();
    WriteFile(fd, data, size);

    // The division drops an incomplete record at the end, and both ways of reading must do the
    // same. A file shorter than one record has none.
    const std::size_t records = size / TerritoryRecordSize;
    // The records where they lie, read from the file and copied from its bytes.
    const TerritoryRecords inPlace = ReadTerritoryFile("/proc/self/fd/" + std::to_string(fd));
    const TerritoryRecords copied(std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzRequire(inPlace.size() == records && copied.size() == records,
                std::to_string(size) + " bytes gave " + std::to_string(inPlace.size())
                    + " records in place");

    const std::string other = Cp1251UpperCase("\xef\xf0\xee\xf7\xe8\xe5");  // "прочие"
    for (std::size_t i = 0; i < records; ++i) {
        const std::uint8_t* bytes = data + i * TerritoryRecordSize;
        const TerritoryRecord r = inPlace.Record(i);
        // The length byte can claim more than the name field holds, so the expected length is
        // capped at the capacity.
        const std::size_t length =
            std::min<std::size_t>(bytes[TerritoryNameLengthOffset], TerritoryNameCapacity);
        const std::string where = "record " + std::to_string(i);
        FuzzRequire(std::memcmp(inPlace.Bytes(i), bytes, TerritoryRecordSize) == 0
                        && std::memcmp(copied.Bytes(i), bytes, TerritoryRecordSize) == 0,
                    where + ": bytes in place differ from the file's");
        const TerritoryRecord fromCopy = copied.Record(i);
        FuzzRequire(inPlace.Name(i) == std::string_view(r.Name) && fromCopy.Name == r.Name
                        && SameBits(fromCopy.TerritoryK1, r.TerritoryK1)
                        && SameBits(fromCopy.TerritoryK2, r.TerritoryK2),
                    where + ": decoded in place differs from the copy");
        // The expected name has an explicit length, so a zero byte inside it does not cut the
        // comparison short.
        FuzzRequire(std::string_view(r.Name)
                        == std::string_view(
                            reinterpret_cast<const char*>(bytes + TerritoryNameOffset), length),
                    where + ": name \"" + Escaped(r.Name) + "\"");
        FuzzRequire(SameBits(r.TerritoryK1, StoredDouble(bytes + TerritoryK1Offset)),
                    where + ": first coefficient");
        FuzzRequire(SameBits(r.TerritoryK2, StoredDouble(bytes + TerritoryK2Offset)),
                    where + ": second coefficient");

        // The same record written back reads the same.
        std::uint8_t again[TerritoryRecordSize];
        // The fields are compared after the round trip rather than the raw bytes, because bytes
        // beyond the name's length are not part of the decoded name.
        EncodeTerritoryRecord(r, again);
        const TerritoryRecord decoded = DecodeTerritoryRecord(again);
        FuzzRequire(std::string_view(decoded.Name) == std::string_view(r.Name)
                        && SameBits(decoded.TerritoryK1, r.TerritoryK1)
                        && SameBits(decoded.TerritoryK2, r.TerritoryK2),
                    where + ": does not survive writing and reading");

        // What the dialog shows and filters by.
        std::string back;
        // The conversion must come first: it fills back, which the right side of the && then
        // compares.
        FuzzRequire(Utf8ToCp1251(Cp1251ToUtf8(r.Name), back) && back == std::string_view(r.Name),
                    where + ": the name does not survive decoding");
        const std::string upper = Cp1251UpperCase(r.Name);
        FuzzRequire(upper.size() == r.Name.size(), where + ": upper case changed the length");
        (void)upper.find(other);
        // The coefficients can be any bit pattern, so NaN, infinities and huge values reach the
        // text functions here too.
        for (const double k : {r.TerritoryK1, r.TerritoryK2}) {
            const std::string column = CoefficientColumnText(k, ",");
            FuzzRequire(column == Trimmed(SlowFixedText(k, 2, 6, ",")),
                        where + ": column text \"" + Escaped(column) + "\"");
            // Only emptiness is checked for this text; the column text above is compared with the
            // reference in full.
            FuzzRequire(!GeneralText(k, ",").empty(), where + ": empty label number");
        }
    }

    // Folded for the filter, in uneven steps, the records read as stored.
    TerritoryRecords folded(std::string_view(reinterpret_cast<const char*>(data), size));
    // The total is taken before folding starts, because StartFolding is given the number of name
    // bytes.
    std::size_t nameBytes = 0;
    for (std::size_t i = 0; i < records; ++i)
        nameBytes += folded.NameSize(i);
    // When StartFolding returns false the checks on folded names are skipped, and the input still
    // passes.
    if (folded.StartFolding(nameBytes)) {
        // The ends run 0, 1, 3, 7, 8, 10, 14, 15 and so on, so the steps vary from one to seven
        // records and the first call asks for none.
        for (std::size_t end = 0; end < records; end += 1 + end % 7)
            folded.FoldUpTo(end);
        // The loop stops short of the full count, so this call folds what is left. With no records
        // it is the only call.
        folded.FoldUpTo(records);
        std::string names;
        for (std::size_t i = 0; i < records; ++i) {
            // The copied records were never folded, so equality here shows that folding leaves the
            // name's case and both coefficients as Record reports them.
            const TerritoryRecord a = folded.Record(i);
            const TerritoryRecord b = copied.Record(i);
            FuzzRequire(a.Name == b.Name && SameBits(a.TerritoryK1, b.TerritoryK1)
                            && SameBits(a.TerritoryK2, b.TerritoryK2),
                        "record " + std::to_string(i) + ": folded differs from the copy");
            // Names are joined in record order with nothing between them, the layout the folded
            // bytes must have.
            names += Cp1251UpperCase(b.Name);
        }
        // The byte count is passed along so that zero bytes inside names are compared too.
        FuzzRequire(std::string_view(folded.FoldedNames(), folded.FoldedBytes()) == names,
                    "the folded names differ from the names upper-cased");
    }
    return 0;
}
