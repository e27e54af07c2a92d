// SPDX-License-Identifier: MIT
// citydat dump: printing a territory file, and the round trip through build.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "citydat_run.h"
#include "support/folder_test.h"
#include "support/territory_file_writer.h"

using namespace citydat_test;
using namespace support;

// Runs the citydat program on files written into the fixture's folder and compares exit code,
// standard output and standard error with exact expectations. Round trips go both ways: text
// through build, dump and build again, and record bytes through dump and build. The remaining
// tests give dump records with odd lengths, control characters or unusual numbers, and paths that
// are no file. Every data-driven test pairs a _data slot with the slot of the same name, which
// fetches the columns by name and type. Rows reuse the same file names, so each one writes its
// input before it runs the program.
class TestCitydatDump : public support::FolderTest {
    Q_OBJECT

private slots:
    // Without a valid temporary folder every path below would be useless, and a failure here makes
    // Qt Test skip the other tests.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // dump gives back the text build read, or (`dumped`) the same names and
    // numbers in the form a spreadsheet writes and build reads as well.
    void textRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("dumped");  // empty: the text itself
        QTest::newRow("plain coefficients")
            << QByteArray("Town;1.8;1\nCity;2;1.2\nVillage;0.5;0.3\n") << QByteArray();
        // The numbers must come out with the fewest digits that still read back to the same
        // double: 0.1 stays 0.1, 5e-324 is the smallest positive double and
        // 1.7976931348623157e+308 the largest finite one. The repeated name x also shows that
        // duplicates are neither merged nor dropped.
        QTest::newRow("shortest forms")
            << QByteArray("x;0.1;1e+22\nx;5e-324;1.7976931348623157e+308\nx;0;123456.789\n")
            << QByteArray();
        // An empty name, spaces around a name and bytes outside ASCII must all pass through
        // untrimmed and unconverted.
        QTest::newRow("names as written")
            << QByteArray(";1;1\n  lead and trail  ;1;1\n\xD0\x81\xD1\x91 \xE2\x84\x96 "
                          "\xC2\x98;1;1\n")
            << QByteArray();
        // 71 bytes is the longest name a record gives back, so this fills the field with no room
        // to spare.
        QTest::newRow("71-byte name") << QByteArray(71, 'x') + ";1;2\n" << QByteArray();
        // Inside quotes a doubled quote stands for one, so the last line, four quotes before its
        // numbers, is a name of a single quote character.
        QTest::newRow("names a spreadsheet quotes")
            << QByteArray("\"a;b\";1;1\n\"A \"\"B\"\"\";1;1\n\"#c\";1;1\n\"\"\"\";1;1\n")
            << QByteArray();
        // The last two fields are the numbers and all before them is the name, so a;b;c;1;1 gives
        // the name a;b;c. Dump adds quotes where the name needs them, and drops needless quotes
        // and the spaces around a number.
        QTest::newRow("quoted as needed")
            << QByteArray("a;b;c;1;1\na\"b;1;1\n\"plain\";\"1.5\"; 2 \n")
            << QByteArray("\"a;b;c\";1;1\n\"a\"\"b\";1;1\nplain;1.5;2\n");
    }
    void textRoundTrips()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, dumped);
        QVERIFY(WriteBytes(path("towns.csv"), text));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("city.dat")}).exitCode, 0);
        const Run r = Citydat({"dump", path("city.dat")});
        QCOMPARE(r.exitCode, 0);
        // An empty expectation means the input text itself, so a row fills in the second column
        // only where dump changes the form.
        QCOMPARE(r.out, dumped.isEmpty() ? text : dumped);
        // And the dumped text builds the same file again.
        QVERIFY(WriteBytes(path("again.csv"), r.out));
        QCOMPARE(Citydat({"build", path("again.csv"), path("again.dat")}).exitCode, 0);
        // Comparing the bytes of both files catches a lost bit in a coefficient that equal-looking
        // text could hide.
        QCOMPARE(ReadFile(path("again.dat")), ReadFile(path("city.dat")));
    }

    void fileRoundTrips()
    {
        QByteArray bytes;
        // b takes the values 0, 64, 128 and 192, giving first bytes 0x98, 0x40, 0x80 and 0xC0.
        // Zero is swapped for 0x98 because dump warns of a NUL in a name and would not exit with
        // 0. A lone 0x80, 0x98 or 0xC0 is not valid UTF-8, so the names must travel as raw bytes.
        for (int b = 0; b < 256; b += 64)
            bytes += TerritoryRecordBytes(QByteArray(1, static_cast<char>(b ? b : 0x98)) + "z",
                                          Bits1_625, BitsDenormMin);
        bytes += TerritoryRecordBytes(QByteArray(71, '\xFF'), Bits0, Bits12);
        // The name starts with # and holds quotes and a semicolon, so it survives only if dump
        // quotes it and build undoes that.
        bytes += TerritoryRecordBytes("#\"x;\"", Bits1, Bits1);
        QVERIFY(WriteBytes(path("given.dat"), bytes));
        const Run r = Citydat({"dump", path("given.dat")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(WriteBytes(path("towns.csv"), r.out));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("again.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("again.dat")), bytes);
    }

    void dumpShowsWhatTheReaderLoads()
    {
        // The first record claims 200 bytes but has a field of 71, so 71 are shown. The second
        // claims 3 of abcdef, so abc is shown. The last 50 bytes are too few even for a name field
        // and make no record.
        QVERIFY(WriteBytes(path("odd.dat"),
                           TerritoryRecordBytes(200, QByteArray(71, 'n'), Bits1, Bits2)
                               + TerritoryRecordBytes(3, "abcdef", Bits0_5, Bits0_3, '\xEE')
                               + QByteArray(50, 'q')));
        const Run r = Citydat({"dump", path("odd.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray(71, 'n') + ";1;2\nabc;0.5;0.3\n");
        // The leftover bytes are reported on standard error only: the exit code above is still 0
        // and the output holds just the two records.
        QVERIFY(r.err.contains("50 bytes"));
    }

    // A record build would refuse is still shown, and named.
    void dumpWarnsOfRecordsBuildCannotReadBack_data()
    {
        QTest::addColumn<QByteArray>("name");
        // Coefficients are passed as bit patterns rather than doubles, so that minus zero and NaN
        // reach the record exactly as given.
        QTest::addColumn<std::uint64_t>("k1");
        QTest::addColumn<std::uint64_t>("k2");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("why");
        const QByteArray control("the name holds a control character");
        const QByteArray number("a coefficient is negative or not a finite number");
        QTest::newRow("line break")
            << QByteArray("a\nb") << Bits1 << Bits1 << QByteArray("a\nb;1;1") << control;
        QTest::newRow("carriage return")
            << QByteArray("a\rb") << Bits1 << Bits1 << QByteArray("a\rb;1;1") << control;
        QTest::newRow("tab") << QByteArray("a\tb") << Bits1 << Bits1 << QByteArray("a\tb;1;1")
                             << control;
        // The explicit lengths 3 and 7 are needed because a QByteArray made from a plain string
        // literal ends at the first NUL.
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << Bits1 << Bits1 << QByteArray("a\0b;1;1", 7)
                             << control;
        QTest::newRow("escape") << QByteArray("\x1b[1m") << Bits1 << Bits1
                                << QByteArray("\x1b[1m;1;1") << control;
        QTest::newRow("DEL") << QByteArray("a\x7f") << Bits1 << Bits1 << QByteArray("a\x7f;1;1")
                             << control;
        QTest::newRow("negative") << QByteArray("a") << BitsMinus1_5 << Bits1
                                  << QByteArray("a;-1.5;1") << number;
        // Minus zero compares equal to zero, so a test for less than zero would miss it; the sign
        // bit has to be looked at.
        QTest::newRow("minus zero")
            << QByteArray("a") << Bits1 << BitsMinus0 << QByteArray("a;1;-0") << number;
        QTest::newRow("infinity") << QByteArray("a") << BitsInf << Bits1 << QByteArray("a;inf;1")
                                  << number;
        QTest::newRow("minus infinity")
            << QByteArray("a") << Bits1 << BitsMinusInf << QByteArray("a;1;-inf") << number;
        QTest::newRow("NaN") << QByteArray("a") << BitsNaN << Bits1 << QByteArray("a;nan;1")
                             << number;
    }
    void dumpWarnsOfRecordsBuildCannotReadBack()
    {
        QFETCH(QByteArray, name);
        QFETCH(std::uint64_t, k1);
        QFETCH(std::uint64_t, k2);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, why);
        QVERIFY(WriteBytes(path("odd.dat"),
                           TerritoryRecordBytes("ok", Bits1, Bits1)
                               + TerritoryRecordBytes(name, k1, k2)));
        const Run r = Citydat({"dump", path("odd.dat")});
        // Dump prints the whole file and still fails, so a script can tell that the text will not
        // build.
        QVERIFY(r.exitCode > 0);
        QCOMPARE(r.out, "ok;1;1\n" + line + "\n");
        // Records are counted from 1, and the good record before the odd one must draw no warning.
        QVERIFY2(r.err.contains("record 2: " + why), r.err.constData());
        QVERIFY(!r.err.contains("record 1"));
    }

    void dumpRefusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("missing") << "missing.dat";
        QTest::newRow("folder") << "folder";
    }
    void dumpRefusesWhatIsNoFile()
    {
        QFETCH(QString, file);
        // Only the second row uses the folder; making it again where it already exists does no
        // harm.
        QDir(dir.path()).mkpath("folder");
        const Run r = Citydat({"dump", path(file)});
        QVERIFY(r.exitCode > 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    // dump shows a NaN with its sign and fraction field; build refuses it.
    void nanIsShownWhole_data()
    {
        // The constants are cast to quint64 in the rows because Qt Test wants the exact column
        // type, and std::uint64_t may be a different type of the same size.
        QTest::addColumn<quint64>("bits");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("quiet") << quint64(0x7FF8000000000000) << QByteArray("nan");
        QTest::newRow("quiet, negative") << quint64(0xFFF8000000000000) << QByteArray("-nan");
        // A fraction of zero would be infinity, so 1 is the least a NaN can have. Only the quiet
        // bit alone, 0x8000000000000, is printed without brackets.
        QTest::newRow("signalling, least") << quint64(0x7FF0000000000001) << QByteArray("nan(0x1)");
        QTest::newRow("signalling, payload") << quint64(BitsNaNPayload) << QByteArray("nan(0x123)");
        QTest::newRow("signalling, highest")
            << quint64(0x7FF7FFFFFFFFFFFF) << QByteArray("nan(0x7ffffffffffff)");
        // The bracket holds all 52 fraction bits, quiet bit included: 0x7FF8000000000123 has the
        // fraction 0x8000000000123.
        QTest::newRow("quiet, payload")
            << quint64(0x7FF8000000000123) << QByteArray("nan(0x8000000000123)");
        QTest::newRow("quiet, negative payload")
            << quint64(0xFFF800000000ABCD) << QByteArray("-nan(0x800000000abcd)");
        QTest::newRow("all ones") << quint64(0xFFFFFFFFFFFFFFFF)
                                  << QByteArray("-nan(0xfffffffffffff)");
        QTest::newRow("negative, least") << quint64(0xFFF0000000000001) << QByteArray("-nan(0x1)");
    }
    // The same bits go in as the first coefficient of one record and the second of the other, so
    // both columns are checked in one run.
    void nanIsShownWhole()
    {
        QFETCH(quint64, bits);
        QFETCH(QByteArray, text);
        const QByteArray bytes =
            TerritoryRecordBytes("a", bits, Bits1) + TerritoryRecordBytes("b", Bits2, bits);
        QVERIFY(WriteBytes(path("nan.dat"), bytes));
        const Run dump = Citydat({"dump", path("nan.dat")});
        QCOMPARE(dump.exitCode, 1);
        QCOMPARE(dump.out, "a;" + text + ";1\nb;2;" + text + "\n");
        QVERIFY(dump.err.contains("record 1: ") && dump.err.contains("record 2: "));
        QVERIFY(WriteBytes(path("nan.csv"), dump.out));
        // A file left by an earlier row would make the last check fail for the wrong reason.
        QFile::remove(path("nan-again.dat"));
        const Run build = Citydat({"build", path("nan.csv"), path("nan-again.dat")});
        QCOMPARE(build.exitCode, 1);
        // Both lines must be named in a single run, so build may not stop at the first bad line.
        // The number after the colon is the line in the text, counted from 1.
        for (const QByteArray& refusal :
             {":1: the first coefficient '" + text + "' is not a finite number",
              ":2: the second coefficient '" + text + "' is not a finite number"})
            QVERIFY2(build.err.contains(refusal), build.err.constData());
        QVERIFY(!QFile::exists(path("nan-again.dat")));
    }
};

// The guiless main sets up a QCoreApplication, so no display is needed. The moc file has to be
// included after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCitydatDump)
#include "test_citydat_dump.moc"
