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

class TestCitydatDump : public support::FolderTest {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void textRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain coefficients")
            << QByteArray("Town;1.8;1\nCity;2;1.2\nVillage;0.5;0.3\n");
        QTest::newRow("shortest forms")
            << QByteArray("x;0.1;1e+22\nx;5e-324;1.7976931348623157e+308\nx;-0;123456.789\n");
        QTest::newRow("non-finite") << QByteArray("x;nan;inf\nx;-inf;12\n");
        QTest::newRow("names as written")
            << QByteArray(";1;1\n  lead and trail  ;1;1\na;b;c;1;1\n\xD0\x81\xD1\x91 \xE2\x84\x96 "
                          "\xC2\x98;1;1\n");
        QTest::newRow("71-byte name") << QByteArray(71, 'x') + ";1;2\n";
    }
    void textRoundTrips()
    {
        QFETCH(QByteArray, text);
        QVERIFY(WriteBytes(path("towns.csv"), text));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("city.dat")}).exitCode, 0);
        const Run r = Citydat({"dump", path("city.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, text);
    }

    void fileRoundTrips()
    {
        QByteArray bytes;
        for (int b = 0; b < 256; b += 64)
            bytes += TerritoryRecordBytes(QByteArray(1, static_cast<char>(b ? b : 0x98)) + "z",
                                          Bits1_625, BitsDenormMin);
        bytes += TerritoryRecordBytes(QByteArray(71, '\xFF'), BitsMinusInf, Bits12);
        QVERIFY(WriteBytes(path("given.dat"), bytes));
        const Run r = Citydat({"dump", path("given.dat")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(WriteBytes(path("towns.csv"), r.out));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("again.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("again.dat")), bytes);
    }

    void dumpShowsWhatTheReaderLoads()
    {
        QVERIFY(WriteBytes(path("odd.dat"),
                           TerritoryRecordBytes(200, QByteArray(71, 'n'), Bits1, Bits2)
                               + TerritoryRecordBytes(3, "abcdef", Bits0_5, Bits0_3, '\xEE')
                               + QByteArray(50, 'q')));
        const Run r = Citydat({"dump", path("odd.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray(71, 'n') + ";1;2\nabc;0.5;0.3\n");
        QVERIFY(r.err.contains("50 bytes"));
    }

    void dumpWarnsOfNamesBuildCannotReadBack_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("line break") << QByteArray("a\nb");
        QTest::newRow("starts with #") << QByteArray("#a");
        QTest::newRow("carriage return") << QByteArray("a\rb");
        QTest::newRow("tab") << QByteArray("a\tb");
        QTest::newRow("NUL") << QByteArray("a\0b", 3);
        QTest::newRow("escape") << QByteArray("\x1b[1m");
        QTest::newRow("DEL") << QByteArray("a\x7f");
    }
    void dumpWarnsOfNamesBuildCannotReadBack()
    {
        QFETCH(QByteArray, name);
        QVERIFY(WriteBytes(path("odd.dat"),
                           TerritoryRecordBytes("ok", Bits1, Bits1)
                               + TerritoryRecordBytes(name, Bits1, Bits1)));
        const Run r = Citydat({"dump", path("odd.dat")});
        QVERIFY(r.exitCode > 0);
        QCOMPARE(r.out, "ok;1;1\n" + name + ";1;1\n");
        QVERIFY(r.err.contains("record 2"));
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
        QDir(dir.path()).mkpath("folder");
        const Run r = Citydat({"dump", path(file)});
        QVERIFY(r.exitCode > 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }

    // NaNs keep their sign and fraction field through dump and build.
    void nanRoundTrips_data()
    {
        QTest::addColumn<quint64>("bits");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("quiet") << quint64(0x7FF8000000000000) << QByteArray("nan");
        QTest::newRow("quiet, negative") << quint64(0xFFF8000000000000) << QByteArray("-nan");
        QTest::newRow("signalling, least") << quint64(0x7FF0000000000001) << QByteArray("nan(0x1)");
        QTest::newRow("signalling, payload") << quint64(BitsNaNPayload) << QByteArray("nan(0x123)");
        QTest::newRow("signalling, highest")
            << quint64(0x7FF7FFFFFFFFFFFF) << QByteArray("nan(0x7ffffffffffff)");
        QTest::newRow("quiet, payload")
            << quint64(0x7FF8000000000123) << QByteArray("nan(0x8000000000123)");
        QTest::newRow("quiet, negative payload")
            << quint64(0xFFF800000000ABCD) << QByteArray("-nan(0x800000000abcd)");
        QTest::newRow("all ones") << quint64(0xFFFFFFFFFFFFFFFF)
                                  << QByteArray("-nan(0xfffffffffffff)");
        QTest::newRow("negative, least") << quint64(0xFFF0000000000001) << QByteArray("-nan(0x1)");
    }
    void nanRoundTrips()
    {
        QFETCH(quint64, bits);
        QFETCH(QByteArray, text);
        const QByteArray bytes =
            TerritoryRecordBytes("a", bits, Bits1) + TerritoryRecordBytes("b", BitsMinus1_5, bits);
        QVERIFY(WriteBytes(path("nan.dat"), bytes));
        const Run dump = Citydat({"dump", path("nan.dat")});
        QCOMPARE(dump.exitCode, 0);
        QCOMPARE(dump.out, "a;" + text + ";1\nb;-1.5;" + text + "\n");
        QVERIFY(WriteBytes(path("nan.csv"), dump.out));
        QCOMPARE(Citydat({"build", path("nan.csv"), path("nan-again.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("nan-again.dat")), bytes);
    }
};

QTEST_GUILESS_MAIN(TestCitydatDump)
#include "test_citydat_dump.moc"
