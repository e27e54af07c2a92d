// SPDX-License-Identifier: MIT
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <future>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/folder_test.h"
#include "support/program_run.h"
#include "support/territory_file_writer.h"
#include "support/territory_list.h"
#include "tables/territory_file.h"
#include "tables/territory_records.h"

using support::Bits0;
using support::Bits0_3;
using support::Bits0_5;
using support::Bits1;
using support::Bits12;
using support::Bits1_2;
using support::Bits1_625;
using support::Bits1_8;
using support::Bits2;
using support::BitsDenormMin;
using support::BitsInf;
using support::BitsMinus0;
using support::BitsMinus1_5;
using support::BitsMinusInf;
using support::BitsNaN;
using support::BitsNaNPayload;
using support::PrimerCp1251;
using support::TerritoryRecordBytes;
using support::WriteBytes;
using support::YolkaCp1251;

namespace {

// A record as it should come out of a file. The name is held as raw bytes, not as decoded text,
// and the coefficients as bit patterns, so that the comparison is exact.
struct Expected {
    QByteArray name;
    std::uint64_t k1;
    std::uint64_t k2;
};

// Compared as doubles, a NaN would differ from itself and minus zero would equal zero. The bits
// tell them apart and also show a changed NaN payload.
std::uint64_t BitsOf(double d)
{
    return std::bit_cast<std::uint64_t>(d);
}

TerritoryList Load(const QString& path)
{
    return support::LoadTerritoryList(std::filesystem::path(path.toStdString()));
}

// A failing QCOMPARE returns from this helper alone: the test is marked as failed, but the caller
// goes on with its next line. The sizes are compared first, as the loop indexes both lists by the
// expected one.
void Compare(const TerritoryList& list, const QList<Expected>& expected)
{
    QCOMPARE(list.size(), static_cast<std::size_t>(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const TerritoryRecord& r = list[static_cast<std::size_t>(i)];
        // Made from the whole string with its length, so a zero byte inside a name does not end
        // the comparison early.
        QCOMPARE(QByteArray::fromStdString(r.Name.str()), expected[i].name);
        QCOMPARE(BitsOf(r.TerritoryK1), expected[i].k1);
        QCOMPARE(BitsOf(r.TerritoryK2), expected[i].k2);
    }
}

const QList<Expected> ThreeRecords = {
    {PrimerCp1251, Bits1_8, Bits1},
    {"Town", Bits2, Bits1_2},
    {YolkaCp1251, Bits0_5, Bits0_3},
};

// Three records of 88 bytes, one after another with nothing between, 264 bytes in all.
QByteArray ThreeRecordBytes()
{
    QByteArray b;
    for (const Expected& e : ThreeRecords)
        b += TerritoryRecordBytes(e.name, e.k1, e.k2);
    return b;
}

// The second number of statm is the resident size in pages; with pages of 4096 bytes it is
// multiplied by 4 to give KiB.
long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// ReadWrite keeps what the file holds, whereas opening for writing alone would empty it and lose
// the sparse file's size and first record.
bool WriteAt(const QString& file, qint64 offset, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::ReadWrite) && f.seek(offset) && f.write(bytes) == bytes.size();
}

}  // namespace

Q_DECLARE_METATYPE(QList<Expected>)

class TestTerritory : public support::FolderTest {
    Q_OBJECT

private slots:
    // The tests share this folder. QTest runs none of them if this check fails.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void loadsWholeRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<Expected>>("expected");
        const QByteArray three = ThreeRecordBytes();
        QTest::newRow("three records in file order") << three << ThreeRecords;
        QTest::newRow("three records and 50 trailing bytes")
            << three + QByteArray(50, '\x7F') << ThreeRecords;
        // 87 bytes are the longest tail that is not yet a record: 264 + 87 = 351 bytes still hold
        // three. The tail must neither become a fourth record nor spoil the others.
        QTest::newRow("three records and 87 trailing bytes")
            << three + QByteArray(87, '\x7F') << ThreeRecords;
        QTest::newRow("87 bytes") << TerritoryRecordBytes("Town", Bits1, Bits1).left(87)
                                  << QList<Expected>{};
        QTest::newRow("empty file") << QByteArray() << QList<Expected>{};
        // The length byte is 0 while the field is full of 0xFF, so the length alone decides where
        // the name ends.
        QTest::newRow("empty name, junk in the field")
            << TerritoryRecordBytes(0, "", Bits1, Bits2, '\xFF')
            << QList<Expected>{{"", Bits1, Bits2}};
        QTest::newRow("blanks around the name kept")
            << TerritoryRecordBytes("  a b  ", Bits1, Bits1)
            << QList<Expected>{{"  a b  ", Bits1, Bits1}};
        // The length 5 is given because the bytes start with a zero, at which a plain C string
        // would end.
        QTest::newRow("every byte value may be in a name")
            << TerritoryRecordBytes(QByteArray("\x00\x0A\x98\xFF;", 5), Bits1, Bits1)
            << QList<Expected>{{QByteArray("\x00\x0A\x98\xFF;", 5), Bits1, Bits1}};
        // 71 bytes fill the field completely: with the length byte before it and two coefficients
        // of 8 bytes after it, that makes the 88 of a record.
        QTest::newRow("a name of 71 bytes")
            << TerritoryRecordBytes(QByteArray(71, 'x'), Bits1, Bits2)
            << QList<Expected>{{QByteArray(71, 'x'), Bits1, Bits2}};
    }
    void loadsWholeRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<Expected>, expected);
        QVERIFY(WriteBytes(path("city.dat"), bytes));
        Compare(Load(path("city.dat")), expected);
    }

    void bytesAfterTheNameAreNotRead()
    {
        // Same records, different junk after each name.
        QByteArray zeros, junk;
        for (const Expected& e : ThreeRecords) {
            zeros += TerritoryRecordBytes(e.name, e.k1, e.k2, '\0');
            junk += TerritoryRecordBytes(e.name, e.k1, e.k2, '\xEE');
        }
        // Makes sure that the filler really differs; with equal files the two comparisons below
        // would show nothing.
        QVERIFY(zeros != junk);
        QVERIFY(WriteBytes(path("zeros.dat"), zeros));
        QVERIFY(WriteBytes(path("junk.dat"), junk));
        Compare(Load(path("zeros.dat")), ThreeRecords);
        Compare(Load(path("junk.dat")), ThreeRecords);
    }

    // The columns are quint64, a type QTest knows without a declaration, and hold bit patterns
    // rather than doubles.
    void coefficientsTakenAsStored_data()
    {
        QTest::addColumn<quint64>("k1");
        QTest::addColumn<quint64>("k2");
        QTest::newRow("zero and minus zero") << quint64{Bits0} << quint64{BitsMinus0};
        QTest::newRow("negative and twelve") << quint64{BitsMinus1_5} << quint64{Bits12};
        // A payload survives if the eight bytes are copied as they are; turning the value into
        // text and back would lose it.
        QTest::newRow("nan and nan with payload") << quint64{BitsNaN} << quint64{BitsNaNPayload};
        QTest::newRow("infinities") << quint64{BitsInf} << quint64{BitsMinusInf};
        QTest::newRow("smallest denormal and 1.625")
            << quint64{BitsDenormMin} << quint64{Bits1_625};
    }
    void coefficientsTakenAsStored()
    {
        QFETCH(quint64, k1);
        QFETCH(quint64, k2);
        QVERIFY(WriteBytes(path("city.dat"), TerritoryRecordBytes("a", k1, k2)));
        Compare(Load(path("city.dat")), {{"a", k1, k2}});
    }

    // 72 is the first length beyond the field and 255 the largest a byte can hold.
    void lengthAboveTheFieldIsCut_data()
    {
        QTest::addColumn<int>("lengthByte");
        QTest::newRow("72") << 72;
        QTest::newRow("200") << 200;
        QTest::newRow("255") << 255;
    }
    void lengthAboveTheFieldIsCut()
    {
        // The coefficients' bytes (0xCD, 0x3F, ...) must not show up in the name.
        QFETCH(int, lengthByte);
        const QByteArray field(71, 'n');
        // The second record shows that the reader moves on by 88 bytes whatever the length byte
        // claims. Stepping by the length would miss "next".
        QVERIFY(WriteBytes(path("city.dat"),
                           TerritoryRecordBytes(lengthByte, field, Bits1_8, Bits2)
                               + TerritoryRecordBytes("next", Bits1, Bits1)));
        Compare(Load(path("city.dat")), {{field, Bits1_8, Bits2}, {"next", Bits1, Bits1}});
    }

    void fileReplacedBetweenLoads()
    {
        QVERIFY(WriteBytes(path("city.dat"), ThreeRecordBytes()));
        Compare(Load(path("city.dat")), ThreeRecords);
        // Replaced by another file under the same name, as an editor or citydat does.
        QVERIFY(WriteBytes(path("new.dat"), TerritoryRecordBytes("new", Bits2, Bits2)));
        // After the rename the path leads to a different file. A reader that kept the first one
        // open, or remembered its records, would still return three.
        QVERIFY(::rename(QFile::encodeName(path("new.dat")).constData(),
                         QFile::encodeName(path("city.dat")).constData())
                == 0);
        Compare(Load(path("city.dat")), {{"new", Bits2, Bits2}});
        // And overwritten in place, shorter.
        QVERIFY(WriteBytes(path("city.dat"), TerritoryRecordBytes("x", Bits0, Bits0)));
        Compare(Load(path("city.dat")), {{"x", Bits0, Bits0}});
    }

    void unreadablePlacesGiveAnEmptyList_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing folder") << "missing folder";
        QTest::newRow("missing file") << "missing file";
        QTest::newRow("folder in place of the file") << "folder";
        QTest::newRow("named pipe in place of the file") << "fifo";
        QTest::newRow("dangling link") << "dangling link";
        QTest::newRow("empty path") << "empty path";
    }
    void unreadablePlacesGiveAnEmptyList()
    {
        QFETCH(QString, kind);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        QString file = here.filePath("Towns/city.dat");
        // mkdir runs for each kind, as it stands before the ||; for "missing folder" its result
        // does not matter, since the path is then turned to Nowhere, which is not created.
        QVERIFY(QDir(here.path()).mkdir("Towns") || kind == "missing folder");
        // "missing file" has no branch of its own: Towns stays empty and the path is left as it
        // is.
        if (kind == "missing folder")
            file = here.filePath("Nowhere/city.dat");
        else if (kind == "folder")
            QVERIFY(QDir(here.path()).mkpath("Towns/city.dat"));
        else if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);  // must not block
        else if (kind == "dangling link")
            QVERIFY(QFile::link(here.filePath("gone.dat"), file));
        else if (kind == "empty path")
            file.clear();
        // An empty list is the one answer for these places: an exception would fail the row, and a
        // reader that waited for a writer on the pipe would hang it.
        QVERIFY(Load(file).empty());
    }

    // The file swapped for a FIFO and back, as fast as can be, while it is
    // read: each read gives the file or nothing, and none blocks waiting for
    // a writer to the FIFO.
    void fifoSwappedInNeverBlocks()
    {
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QByteArray file = QFile::encodeName(here.filePath("file"));
        const QByteArray fifo = QFile::encodeName(here.filePath("fifo"));
        const QByteArray next = QFile::encodeName(here.filePath("next"));
        const QByteArray city = QFile::encodeName(here.filePath("city.dat"));
        QVERIFY(WriteBytes(here.filePath("file"), ThreeRecordBytes()));
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0);
        // A second name for the same file. The name "file" remains when city.dat is renamed over,
        // so the swapper can bring the file back.
        QVERIFY(::link(file.constData(), city.constData()) == 0);

        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            // Has to start with the FIFO. Renaming one name of a file over another name of the
            // same file does nothing and would leave "next" in place, after which each further
            // link would fail. By taking turns, the two names differ at each rename.
            for (bool toFifo = true; !stop; toFifo = !toFifo) {
                // A second name for either, renamed over the file's: the swap is atomic.
                if (::link(toFifo ? fifo.constData() : file.constData(), next.constData()) == 0)
                    ::rename(next.constData(), city.constData());
            }
        });
        std::atomic<int> files = 0, nothing = 0, other = 0;
        // Runs in a thread of its own, so that a blocked read shows as a timeout below and does
        // not hang the test.
        auto reads = std::async(std::launch::async, [&] {
            for (int i = 0; i < 3000; ++i) {
                const std::size_t read = ReadTerritoryFile(city.toStdString()).size();
                // Three records mean the file was met and none that the FIFO was; another number
                // would be a mixture of both.
                ++(read == 3 ? files : read == 0 ? nothing : other);
            }
        });
        const bool finished = reads.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        // The swapper is stopped and joined before anything is checked: a failed check returns
        // from the function, and destroying a thread that is still joinable ends the program.
        stop = true;
        swapper.join();
        if (!finished) {
            // Let the blocked read go (a writer opening the FIFO wakes it), then fail.
            const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            // A future from std::async waits in its destructor too, so the read has to be freed
            // before the function is left. The open cannot block itself: with O_NONBLOCK it fails
            // at once where the FIFO has no reader.
            reads.wait();
            ::close(writer);
            QFAIL("a read blocked on the FIFO");
        }
        QCOMPARE(int(other), 0);
        // Both outcomes must have occurred at least once, which shows that swaps took place while
        // the reads ran.
        QVERIFY2(files > 0 && nothing > 0,
                 "the swaps never met the reads: the test proved nothing");
    }

    // A file larger than the room takes the first records that fit, with the
    // caller's own costs and a quarter of the room left, and knows how many
    // the file has.
    void recordsThatFitTheRoom_data()
    {
        QTest::addColumn<quint64>("room");
        QTest::addColumn<int>("perRecord");
        QTest::addColumn<int>("fixed");
        QTest::addColumn<int>("maxRecords");
        QTest::addColumn<int>("expected");
        const quint64 r = TerritoryRecordSize;
        // A quarter of 4 * 88 = 352 bytes is left free; the other 264 are exactly three records.
        QTest::newRow("room for all") << 4 * r << 0 << 0 << 9 << 3;
        // 8 * 88 / 3 is 234 in whole numbers. Less a quarter, 58, it leaves 176, exactly two
        // records, so rounding the other way would lose one.
        QTest::newRow("three quarters for two") << 8 * r / 3 << 0 << 0 << 9 << 2;
        // Two records with 12 bytes of the caller's for each, and 10 once, need 2 * 100 + 10 =
        // 210. The room is 280, and three quarters of it are those 210.
        QTest::newRow("the caller's costs") << (2 * (r + 12) + 10) * 4 / 3 << 12 << 10 << 9 << 2;
        // The fixed 1000 exceed the 264 that may be used. The result must be 0 and not the huge
        // number that an unsigned subtraction would give.
        QTest::newRow("fixed cost beyond the room") << 4 * r << 0 << 1000 << 9 << 0;
        QTest::newRow("no room") << quint64(0) << 0 << 0 << 9 << 0;
        // There is room for many records here, so the caller's maximum decides.
        QTest::newRow("at most one") << 40 * r << 0 << 0 << 1 << 1;
    }

    void recordsThatFitTheRoom()
    {
        QFETCH(quint64, room);
        QFETCH(int, perRecord);
        QFETCH(int, fixed);
        QFETCH(int, maxRecords);
        QFETCH(int, expected);
        QVERIFY(WriteBytes(path("room.dat"), ThreeRecordBytes()));
        const ReadingLimits limits{std::size_t(perRecord), std::size_t(fixed),
                                   std::size_t(maxRecords)};
        const TerritoryRecords records =
            ReadTerritoryFile(path("room.dat").toStdString(), limits, room);
        QCOMPARE(records.size(), std::size_t(expected));
        // The file's own count stays 3 even where fewer records were taken, so a caller can tell
        // that some were left out.
        QCOMPARE(records.FileRecords(), std::uint64_t(3));
        TerritoryList decoded;
        for (std::size_t i = 0; i < records.size(); ++i)
            decoded.push_back(records.Record(i));
        Compare(decoded, ThreeRecords.mid(0, expected));
    }

    // The records are the bytes as they were read: a file cut short or
    // emptied after reading changes nothing in them.
    void recordsOutliveTheFileShortened()
    {
        QVERIFY(WriteBytes(path("cut.dat"), ThreeRecordBytes()));
        const TerritoryRecords records = ReadTerritoryFile(path("cut.dat").toStdString());
        // The file is emptied while the records are still in use. Had they been a mapping of it,
        // touching a page now beyond its end would raise SIGBUS.
        QVERIFY(QFile::resize(path("cut.dat"), 0));
        QCOMPARE(records.size(), std::size_t(3));
        TerritoryList decoded;
        for (std::size_t i = 0; i < records.size(); ++i)
            decoded.push_back(records.Record(i));
        Compare(decoded, ThreeRecords);
        QCOMPARE(QByteArray::fromStdString(std::string(records.Name(2))), YolkaCp1251);
    }

    // A sparse file of 2 GiB, a record at each end and nothing between: every
    // record is there at once, and the holes cost no memory.
    void sparseFileOfTwoGiB()
    {
        const qint64 size = qint64(1) << 31;
        // 2^31 / 88 gives 24403223 whole records and 24 bytes over, so the last record does not
        // end at the end of the file.
        const std::size_t count = std::size_t(size / TerritoryRecordSize);
        const QString file = path("sparse.dat");
        QFile::remove(file);
        QVERIFY(WriteBytes(file, TerritoryRecordBytes("Town", Bits2, Bits1_2)));
        // Growing the file this way writes no data: the new part is a hole that reads as zeros.
        QVERIFY(QFile::resize(file, size));
        QVERIFY(WriteAt(file, qint64(count - 1) * qint64(TerritoryRecordSize),
                        TerritoryRecordBytes("Last", Bits1, Bits0_5)));
        const long before = ResidentKiB();
        const TerritoryRecords records = ReadTerritoryFile(file.toStdString());
        QCOMPARE(records.size(), count);
        // The middle record comes out of the hole: length 0 gives an empty name, and zero bytes
        // give coefficients of 0.
        TerritoryList ends{records.Record(0), records.Record(count / 2), records.Record(count - 1)};
        QVERIFY2(ResidentKiB() - before < 64 * 1024, "the holes were read into memory");
        Compare(ends, {{"Town", Bits2, Bits1_2}, {"", Bits0, Bits0}, {"Last", Bits1, Bits0_5}});

        // Folded, the empty records take their length byte and the starts
        // kept; their zero coefficients stay untouched.
        TerritoryRecords folded = ReadTerritoryFile(file.toStdString());
        // The argument is the number of bytes in the names together, here "Town" and "Last", 4 + 4
        // = 8.
        QVERIFY(folded.StartFolding(8));
        folded.FoldUpTo(count);
        TerritoryList foldedEnds{folded.Record(0), folded.Record(count / 2),
                                 folded.Record(count - 1)};
        Compare(foldedEnds,
                {{"Town", Bits2, Bits1_2}, {"", Bits0, Bits0}, {"Last", Bits1, Bits0_5}});
        // Besides the 64 MiB, 5/4 of a byte is allowed for each record, about 29 MiB. Touching the
        // 16 bytes of coefficients in each would take some 370 MiB and fail.
        QVERIFY2(ResidentKiB() - before < 64 * 1024 + long(count * 5 / 4 / 1024),
                 "folding touched the coefficients of the holes");
        QFile::remove(file);
    }

    // Folded, the records give the file's bytes back: the names, their case
    // and lengths and the coefficients take about 30 bytes a record here
    // against the 88 read.
    void foldingGivesTheBytesBack()
    {
        constexpr std::size_t count = 600'000;
        QByteArray bytes;
        bytes.reserve(qsizetype(count * TerritoryRecordSize));
        for (std::size_t i = 0; i < count; ++i)
            bytes += TerritoryRecordBytes("Town " + QByteArray::number(qulonglong(i % 1000)),
                                          Bits1_8, Bits2);
        // The source bytes are dropped on the next line, so the records must hold a copy of their
        // own. Dropping them before the measurement also keeps their 50 MiB out of it.
        TerritoryRecords records(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        bytes = QByteArray();
        std::size_t names = 0;
        // Summed beforehand because StartFolding wants the total length of the names, here 6 to 8
        // bytes each.
        for (std::size_t i = 0; i < count; ++i)
            names += records.StoredName(i).size();
        const long before = ResidentKiB();
        QVERIFY(records.StartFolding(names));
        // Folds in steps, starting with an end of 0, which has nothing to fold. The last step ends
        // at 589824, so the call after the loop is needed for the rest up to 600000.
        for (std::size_t end = 0; end < count; end += 16384)
            records.FoldUpTo(end);
        records.FoldUpTo(count);
        const long fell = before - ResidentKiB();
        // 44 bytes a record, half of the 88, must have gone back to the system. Memory merely
        // freed inside the process would still count as resident.
        QVERIFY2(fell > long(count * 44 / 1024),
                 qPrintable(QString("resident memory fell by %1 KiB").arg(fell)));
        QCOMPARE(records.Record(count - 1).Name, "Town 999");
        QCOMPARE(BitsOf(records.Record(count - 1).TerritoryK1), Bits1_8);
    }

    void fileWithoutReadPermission()
    {
        if (::geteuid() == 0)
            QSKIP("root reads files without read permission");
        QVERIFY(WriteBytes(path("locked.dat"), ThreeRecordBytes()));
        QVERIFY(QFile::setPermissions(path("locked.dat"), QFileDevice::WriteOwner));
        QVERIFY(Load(path("locked.dat")).empty());
    }

    void linkToAFileIsFollowed()
    {
        QVERIFY(WriteBytes(path("real.dat"), ThreeRecordBytes()));
        // Creating a link fails where the name is already taken, so a leftover in the shared
        // folder is removed first.
        QFile::remove(path("link.dat"));
        QVERIFY(QFile::link(path("real.dat"), path("link.dat")));
        Compare(Load(path("link.dat")), ThreeRecords);
    }

    void pathBesideTheExecutable_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("in a folder") << "/opt/osago/bin/calc" << "/opt/osago/bin/Towns/city.dat";
        QTest::newRow("in the root") << "/calc" << "/Towns/city.dat";
        QTest::newRow("blanks and dots") << "/home/a b/.x/calc.v2" << "/home/a b/.x/Towns/city.dat";
        // A bare name says nothing of a folder. The answer is an empty path, since
        // "Towns/city.dat" would be looked up in the working directory.
        QTest::newRow("no folder at all") << "calc" << "";
        // clang-format on
    }
    void pathBesideTheExecutable()
    {
        QFETCH(QString, executable);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(TerritoryFileBeside(executable.toStdString()).string()),
                 expected);
    }

    void pathOfThisProgram()
    {
        QCOMPARE(QString::fromStdString(TerritoryFilePath().string()),
                 QCoreApplication::applicationDirPath() + "/Towns/city.dat");
    }

    // The probe prints what the reader finds beside itself: one line a
    // record, the name in hex, then the bit patterns of the coefficients.
    void foundBesideTheExecutable_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QByteArray>("expected");
        // 546f776e is "Town" in hex, 4000000000000000 the double 2 and 3ff3333333333333 the double
        // 1.2.
        QTest::newRow("from another working directory")
            << "file" << QByteArray("546f776e 4000000000000000 3ff3333333333333\n");
        QTest::newRow("through a link to the program")
            << "link" << QByteArray("546f776e 4000000000000000 3ff3333333333333\n");
        // A file does lie below the working directory in this layout, so the empty output shows
        // that the probe does not fall back to it.
        QTest::newRow("no Towns folder") << "no folder" << QByteArray();
        QTest::newRow("folder in place of the file") << "folder" << QByteArray();
    }
    void foundBesideTheExecutable()
    {
        QFETCH(QString, layout);
        QFETCH(QByteArray, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir r(root.path());
        QVERIFY(r.mkpath("app") && r.mkpath("cwd/Towns") && r.mkpath("elsewhere"));
        const QString probe = root.filePath("app/probe");
        // QFile::copy carries the permissions over, so the copy can be run. The probe has to be
        // copied because its own folder decides what it finds.
        QVERIFY(QFile::copy(QStringLiteral(TERRITORY_PROBE), probe));
        // A decoy where the working directory would lead.
        QVERIFY(WriteBytes(root.filePath("cwd/Towns/city.dat"),
                           TerritoryRecordBytes("cwd", Bits1, Bits1)));
        if (layout == "file" || layout == "link") {
            QVERIFY(r.mkpath("app/Towns"));
            QVERIFY(WriteBytes(root.filePath("app/Towns/city.dat"),
                               TerritoryRecordBytes("Town", Bits2, Bits1_2)));
        } else if (layout == "folder") {
            QVERIFY(r.mkpath("app/Towns/city.dat"));
        }
        QString program = probe;
        if (layout == "link") {
            // A link elsewhere, with a decoy beside it: the real program's folder counts.
            QVERIFY(r.mkpath("elsewhere/Towns"));
            QVERIFY(WriteBytes(root.filePath("elsewhere/Towns/city.dat"),
                               TerritoryRecordBytes("link", Bits1, Bits1)));
            program = root.filePath("elsewhere/probe");
            QVERIFY(QFile::link(probe, program));
        }
        const support::ProgramRun run =
            support::RunProgram(program, {}, {{}, {}, root.filePath("cwd"), {}});
        // Finding no file is no error for the probe: it ends with 0 in the rows without output
        // too.
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
    }

    // Started through fexecve, the probe is named by what the system tells: a
    // memory file lies in no folder (never "/Towns/city.dat" at the root), a
    // program removed since it started (as an upgrade replaces it) keeps its
    // folder, and a removed folder gives its old path, where nothing is.
    void foundWhenRunFromNoFile_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("beside");  // the path is app/Towns/city.dat, else empty
        QTest::addColumn<QByteArray>("expected");
        const QByteArray town("546f776e 4000000000000000 3ff3333333333333\n");
        QTest::newRow("memory file") << "memfd" << false << QByteArray();
        QTest::newRow("program removed") << "program removed" << true << town;
        // The path is still reported although nothing lies there any more, so the path line is
        // filled while no record is printed.
        QTest::newRow("folder removed") << "folder removed" << true << QByteArray();
    }
    void foundWhenRunFromNoFile()
    {
        QFETCH(QString, start);
        QFETCH(bool, beside);
        QFETCH(QByteArray, expected);
        if (!support::Emulator().isEmpty())
            QSKIP("fexecve runs a program of this machine only");
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("app/Towns"));
        const QString probe = root.filePath("app/probe");
        QVERIFY(QFile::copy(QStringLiteral(TERRITORY_PROBE), probe));
        QVERIFY(WriteBytes(root.filePath("app/Towns/city.dat"),
                           TerritoryRecordBytes("Town", Bits2, Bits1_2)));
        const QByteArray program = QFile::encodeName(probe);
        int memory = -1;
        if (start == "memfd") {
            // The child inherits the descriptor through fork, and MFD_CLOEXEC closes it once the
            // probe has started.
            memory = ::memfd_create("probe", MFD_CLOEXEC);
            QFile file(probe);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(memory >= 0 && !bytes.isEmpty());
            QVERIFY(::write(memory, bytes.constData(), size_t(bytes.size())) == bytes.size());
        }
        // As the system names it, links in the temporary folder's path followed.
        const QByteArray app = QFile::encodeName(QDir(root.filePath("app")).canonicalPath());
        const QByteArray towns = app + "/Towns", city = app + "/Towns/city.dat";
        const bool folderGoes = start == "folder removed";
        // Only system calls in the child of this threaded test: no allocation.
        const auto inChild = [&] {
            int fd = memory;
            if (fd < 0) {
                // Opened before its name is removed: the open descriptor keeps the program's
                // contents alive, and fexecve needs no name.
                fd = ::open(program.constData(), O_RDONLY | O_CLOEXEC);
                ::unlink(program.constData());
            }
            // The order matters, as rmdir takes empty folders only: first the file, then Towns,
            // then app, from which the program itself has already gone.
            if (folderGoes
                && (::unlink(city.constData()) != 0 || ::rmdir(towns.constData()) != 0
                    || ::rmdir(app.constData()) != 0))
                _exit(125);
            // A name without a folder, so the probe cannot learn its place from its first
            // argument.
            char* const argv[] = {const_cast<char*>("probe"), nullptr};
            ::fexecve(fd, argv, environ);
            // Reached if fexecve fails, since on success it does not return. 126 here and 125
            // above tell the two failures apart in the exit code.
            _exit(126);
        };
        const support::ProgramRun run =
            support::RunProgram(probe, {}, {{}, {}, root.path(), inChild});
        if (memory >= 0)
            ::close(memory);
        QCOMPARE(run.exitCode, 0);
        // The probe writes the path it looked at to its error output, one line, which is empty for
        // the memory file.
        QCOMPARE(run.err, beside ? app + "/Towns/city.dat\n" : QByteArray("\n"));
        QCOMPARE(run.out, expected);
    }
};

QTEST_GUILESS_MAIN(TestTerritory)
#include "test_territory.moc"
