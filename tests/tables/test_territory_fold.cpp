// SPDX-License-Identifier: MIT
// Records whose names are folded for the filter read as they were stored:
// every name byte back in its case, every coefficient bit as in the file,
// whether all of them are folded or only those below a point.
#include <QtTest>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "support/territory_file_writer.h"
#include "tables/cp1251.h"
#include "tables/territory_records.h"

using support::TerritoryRecordBytes;

namespace {

// Every byte in names of every case and length, the length byte above the
// field, junk after a name, coefficients of every kind.
QByteArray Records()
{
    // Compared with ==, a NaN differs from itself and minus zero equals zero, so these values show
    // a lost bit only when compared as patterns.
    const std::uint64_t bits[] = {
        support::Bits0,   support::BitsMinus0,    support::Bits1_8,     support::BitsNaNPayload,
        support::BitsInf, support::BitsDenormMin, support::BitsMinus1_5};
    QByteArray all;
    int k = 0;
    // The arguments of a call are worked out before k goes up, so in the loop below k is the index
    // of the record being added.
    const auto add = [&](const QByteArray& record) {
        all += record;
        ++k;
    };
    // Takes the 256 byte values five at a time: 52 records, the last holding the byte 255 alone.
    for (int b = 0; b < 256; b += 5) {
        QByteArray name;
        for (int c = b; c < b + 5 && c < 256; ++c)
            name += char(c);
        // The shift by 3 gives a record two different patterns: record 0 takes bits[0] and
        // bits[3], record 5 takes bits[5] and bits[1]. Odd records have 0xEE as the fill, even
        // ones zero.
        add(TerritoryRecordBytes(name, bits[k % 7], bits[(k + 3) % 7], k % 2 ? '\xEE' : '\0'));
    }
    // An empty name adds nothing to the folded bytes, so the name after it starts at the same
    // offset.
    add(TerritoryRecordBytes("", support::Bits0, support::Bits0));
    add(TerritoryRecordBytes(QByteArray(71, '\xE0'), support::Bits2, support::Bits1));
    add(TerritoryRecordBytes(200, QByteArray(71, 'q'), support::Bits1, support::Bits2));
    // The length byte counts 3 while six letters are given, so the last three lie beyond the
    // stated length.
    add(TerritoryRecordBytes(3, "\xCF\xF0\xE8\xEC\xE5\xF0", support::Bits1, support::Bits0));
    add(TerritoryRecordBytes("", support::Bits0, support::Bits0));
    add(TerritoryRecordBytes(support::PrimerCp1251 + " " + support::YolkaCp1251, support::Bits12,
                             support::BitsNaN));
    return all;
}

// Checks each name by both ways of reading it, Name(i) and Record(i). A failed QCOMPARE returns
// from this helper only: the test is marked as failed, but its caller goes on.
void CompareRecords(const TerritoryRecords& folded, const TerritoryRecords& stored)
{
    QCOMPARE(folded.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const TerritoryRecord a = folded.Record(i);
        const TerritoryRecord b = stored.Record(i);
        QCOMPARE(QByteArray::fromStdString(folded.Name(i).str()),
                 QByteArray::fromStdString(b.Name.str()));
        QCOMPARE(QByteArray::fromStdString(a.Name.str()), QByteArray::fromStdString(b.Name.str()));
        QCOMPARE(folded.NameSize(i), b.Name.size());
        // Compared as integers, so that the sign of zero and the payload of a NaN count too.
        QCOMPARE(std::bit_cast<std::uint64_t>(a.TerritoryK1),
                 std::bit_cast<std::uint64_t>(b.TerritoryK1));
        QCOMPARE(std::bit_cast<std::uint64_t>(a.TerritoryK2),
                 std::bit_cast<std::uint64_t>(b.TerritoryK2));
    }
}

// The sum of the stored name lengths, which the tests pass to StartFolding as the room for the
// names.
std::size_t NameBytes(const TerritoryRecords& records)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        bytes += records.StoredName(i).size();
    return bytes;
}

}  // namespace

// Each case reads the same bytes into two lists, folds one of them and uses the untouched one as
// the reference.
class TestTerritoryFold : public QObject {
    Q_OBJECT

private slots:
    void readAsStoredAtEveryStep_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("step");
        // The number of records follows from the bytes, so a record added to Records() is covered
        // without a change here.
        const int all = int(Records().size() / qsizetype(TerritoryRecordSize));
        QTest::newRow("one at a time") << all << 1;
        // Steps of 31, 32 and 33 end just before, on and just after a stride's edge.
        QTest::newRow("a stride less one") << all << 31;
        QTest::newRow("a stride") << all << 32;
        QTest::newRow("a stride and one") << all << 33;
        QTest::newRow("all at once") << all << all;
        QTest::newRow("a multiple of the stride") << 64 << 7;
    }

    void readAsStoredAtEveryStep()
    {
        QFETCH(int, records);
        QFETCH(int, step);
        const QByteArray bytes = Records().left(records * qsizetype(TerritoryRecordSize));
        const std::string_view view(bytes.constData(), std::size_t(bytes.size()));
        const TerritoryRecords stored(view);
        TerritoryRecords folded(view);
        // Folding has to be started, with room for all the names, before FoldUpTo is called.
        QVERIFY(folded.StartFolding(NameBytes(folded)));
        for (std::size_t end = 0; end < folded.size();) {
            // The end is cut to the size of the list: for 58 records a step of 31 stops at 31 and
            // then at 58, not 62.
            end = std::min(folded.size(), end + std::size_t(step));
            folded.FoldUpTo(end);
            QCOMPARE(folded.Folded(), end);
            // The whole list is compared after each step, so names already folded and names still
            // as stored are both read while they stand side by side.
            CompareRecords(folded, stored);
        }

        // The names upper-cased back to back, and where each stride starts.
        std::string upper;
        // Before name i is appended, the size of upper is the offset where that name must start,
        // so the check of the start comes before the append.
        for (std::size_t i = 0; i < stored.size(); ++i) {
            if (i % TerritoryRecords::NameStride == 0)
                QCOMPARE(std::size_t(folded.NameStarts()[i / TerritoryRecords::NameStride]),
                         upper.size());
            // Folding keeps a name's length. A name is thus found from the start of its stride
            // plus the lengths of the names before it in that stride.
            QCOMPARE(std::size_t(folded.NameLengths()[i]), stored.StoredName(i).size());
            upper += Cp1251UpperCase(stored.StoredName(i));
        }
        if (stored.size() % TerritoryRecords::NameStride == 0)
            QCOMPARE(std::size_t(folded.NameStarts()[stored.size() / TerritoryRecords::NameStride]),
                     upper.size());
        // The sizes are compared first, so a wrong count is reported before the bytes themselves
        // are compared.
        QCOMPARE(folded.FoldedBytes(), upper.size());
        QCOMPARE(std::string(folded.FoldedNames(), folded.FoldedBytes()), upper);

        // Moved, they are the same records.
        const TerritoryRecords moved = std::move(folded);
        // The original case must still be restored from the folded names after the move, with the
        // untouched list as the reference again.
        CompareRecords(moved, stored);
    }

    // Folding is taken once; no room for the names is none taken at all.
    void roomTakenOnce()
    {
        const QByteArray bytes = Records();
        TerritoryRecords records(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        QVERIFY(records.StartFolding(NameBytes(records)));
        // The second call asks for the same room as the first, so it is refused because folding
        // has already started, not because of the size.
        QVERIFY(!records.StartFolding(NameBytes(records)));
        TerritoryRecords none;
        QVERIFY(!none.StartFolding(0));
        // With folding not started, a call with an end past the empty list must change nothing,
        // and the count stays at 0.
        none.FoldUpTo(10);
        QCOMPARE(none.Folded(), std::size_t(0));
    }
};

QTEST_APPLESS_MAIN(TestTerritoryFold)
#include "test_territory_fold.moc"
