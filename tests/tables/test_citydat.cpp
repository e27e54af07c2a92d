/*
 * Runs the citydat command-line program as a separate process and checks its exit code, its two
 * output streams and the files it leaves behind. `build` turns lines of name and two coefficients
 * into 88-byte records, and `dump` turns records back into such lines. Expected files are put
 * together from hand-made records and bit patterns, so the program's encoder is not checked
 * against itself; the round trips then join the two commands. Most tests share one temporary
 * folder, so each writes the inputs it needs before it starts the program.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "test_territory_fixture.h"

using namespace fixture;

namespace {

// The exit code stays -1 when the program did not start, crashed or ran out of time. Tests of a
// refusal therefore ask for a code above 0 and not merely for one other than 0, so that a crash
// does not pass as a refusal.
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run Citydat(const QStringList& args, const QString& workingDir = QString())
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(CITYDAT), args);
    Run r;
    // A failed start also makes waitForFinished return false. After a timeout the QProcess
    // destructor kills the program, so no process outlives the call.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which is a valid
    // result of `build`.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

}  // namespace

class TestCitydat : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void helpSaysHowToUseIt()
    {
        const Run r = Citydat({"--help"});
        QCOMPARE(r.exitCode, 0);
        for (const char* word : {"citydat build TOWNS.csv city.dat", "citydat dump city.dat", "NAME;K1;K2",
                                 "71", "88", "cp1251", "'#'", "temporary"})
            QVERIFY2(r.out.contains(word), word);
        QVERIFY(r.err.isEmpty());
    }

    void wrongUseIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"make", "a", "b"};
        QTest::newRow("build without target") << QStringList{"build", "towns.csv"};
        QTest::newRow("dump with two files") << QStringList{"dump", "a", "b"};
    }
    void wrongUseIsRefused()
    {
        QFETCH(QStringList, args);
        const Run r = Citydat(args);
        QVERIFY(r.exitCode > 0);
        // Standard output is where `dump` puts its text, so a usage error has to leave it empty
        // and speak on standard error.
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("--help"));
    }

    void buildWritesTheRecords()
    {
        // Eight lines that give five records: the comment after the byte order mark and the two
        // blank lines give none. The last two semicolons part the fields, so "  a;b; c  ;2; 1.2"
        // has the name "  a;b; c  " with its blanks kept, while the blank before 1.2 and the
        // carriage return are dropped. An empty name is still a record.
        const QByteArray csv =
            "\xEF\xBB\xBF# territories\n"
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80;1.8;1\n"  // Пример
            "\n"
            "   \t\n"
            "  a;b; c  ;2; 1.2\r\n"  // semicolons and blanks in the name
            "  # not at the start, so a name;0.5;0.3\n"
            ";0;-0\n"
            "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0;nan;-inf";  // ёлка, no final line break
        QVERIFY(WriteFile(path("towns.csv"), csv));
        const Run r = Citydat({"build", path("towns.csv"), path("city.dat")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        // Compared as bytes and not as numbers, since -0 equals 0 and a NaN does not equal itself.
        // The five records make 440 bytes.
        QCOMPARE(ReadFile(path("city.dat")),
                 Record(PrimerCp1251, Bits1_8, Bits1) + Record("  a;b; c  ", Bits2, Bits1_2) +
                     Record("  # not at the start, so a name", Bits0_5, Bits0_3) + Record("", Bits0, BitsMinus0) +
                     Record(YolkaCp1251, BitsNaN, BitsMinusInf));
    }

    void buildOfNothingMakesAnEmptyFile()
    {
        QVERIFY(WriteFile(path("towns.csv"), "# only a comment\n\n"));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("empty.dat")}).exitCode, 0);
        // Without the marker in ReadFile, a file that was never made would pass here as well.
        QCOMPARE(ReadFile(path("empty.dat")), QByteArray());
    }

    // The rows are already in the form `dump` prints: no byte order mark, comments or blank lines,
    // bare line feeds and the shortest digits that read back as the same double. Other input could
    // build the same file and yet not come back as the same text.
    void textRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain coefficients") << QByteArray("Town;1.8;1\nCity;2;1.2\nVillage;0.5;0.3\n");
        // 5e-324 is the smallest positive double and 1.7976931348623157e+308 the largest finite
        // one, so both ends of the range are covered.
        QTest::newRow("shortest forms") << QByteArray("x;0.1;1e+22\nx;5e-324;1.7976931348623157e+308\nx;-0;123456.789\n");
        QTest::newRow("non-finite") << QByteArray("x;nan;inf\nx;-inf;12\n");
        // The last name holds Ё, ё, № and U+0098, the control character that stands for the
        // unassigned byte 0x98.
        QTest::newRow("names as written")
            << QByteArray(";1;1\n  lead and trail  ;1;1\na;b;c;1;1\n\xD0\x81\xD1\x91 \xE2\x84\x96 \xC2\x98;1;1\n");
        QTest::newRow("71-byte name") << QByteArray(71, 'x') + ";1;2\n";
    }
    void textRoundTrips()
    {
        QFETCH(QByteArray, text);
        QVERIFY(WriteFile(path("towns.csv"), text));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("city.dat")}).exitCode, 0);
        const Run r = Citydat({"dump", path("city.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, text);
    }

    // The opposite direction: here bytes are given, and they must survive the way through text.
    void fileRoundTrips()
    {
        QByteArray bytes;
        // b takes 0, 64, 128 and 192, and 0 is replaced by 0x98, so the names begin with the bytes
        // 0x98, 0x40, 0x80 and 0xC0.
        for (int b = 0; b < 256; b += 64)
            bytes += Record(QByteArray(1, static_cast<char>(b ? b : 0x98)) + "z", Bits1_625, BitsDenormMin);
        // The byte 0xFF is я, which takes two bytes in UTF-8. This name is 142 bytes long in the
        // text and still fits, because the limit counts cp1251 bytes.
        bytes += Record(QByteArray(71, '\xFF'), BitsMinusInf, Bits12);
        QVERIFY(WriteFile(path("given.dat"), bytes));
        const Run r = Citydat({"dump", path("given.dat")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(WriteFile(path("towns.csv"), r.out));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("again.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("again.dat")), bytes);
    }

    void dumpShowsWhatTheReaderLoads()
    {
        // A length byte of 200 is cut to the 71 bytes of the field, and a length of 3 takes only
        // "abc" of "abcdef" and none of the 0xEE fill. The 50 bytes at the end are too few for a
        // record: they are reported on standard error, but the exit code stays 0.
        QVERIFY(WriteFile(path("odd.dat"), Record(200, QByteArray(71, 'n'), Bits1, Bits2) +
                                               Record(3, "abcdef", Bits0_5, Bits0_3, '\xEE') +
                                               QByteArray(50, 'q')));
        const Run r = Citydat({"dump", path("odd.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray(71, 'n') + ";1;2\nabc;0.5;0.3\n");
        QVERIFY(r.err.contains("50 bytes"));
    }

    // Such a name is legal in a record but not in a line: "a\nb" would be read back as two lines
    // and "#a" as a comment.
    void dumpWarnsOfNamesBuildCannotReadBack_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("line break") << QByteArray("a\nb");
        QTest::newRow("starts with #") << QByteArray("#a");
    }
    void dumpWarnsOfNamesBuildCannotReadBack()
    {
        QFETCH(QByteArray, name);
        QVERIFY(WriteFile(path("odd.dat"), Record("ok", Bits1, Bits1) + Record(name, Bits1, Bits1)));
        const Run r = Citydat({"dump", path("odd.dat")});
        QVERIFY(r.exitCode > 0);
        // The output is still complete; only the exit code and the message tell of the trouble.
        // Records are counted from 1 in the message.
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

    void buildRefusesABadLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("reason");
        // 36 one-byte letters and 36 times я make 72 bytes in cp1251, one more than the field
        // holds, though the UTF-8 text has 108.
        QTest::newRow("72 cp1251 bytes") << QByteArray(36, 'x') + QByteArray("\xD1\x8F").repeated(36) + ";1;1"
                                         << QByteArray("72");
        QTest::newRow("character cp1251 lacks") << QByteArray("K\xC3\xA4se;1;1") << QByteArray("cp1251");
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80;1;1") << QByteArray("cp1251");
        // These are the cp1251 bytes of "При", as in a list saved in the wrong encoding: 0xCF
        // opens a two-byte sequence, and 0xF0 cannot continue it.
        QTest::newRow("invalid UTF-8") << QByteArray("\xCF\xF0\xE8;1;1") << QByteArray("UTF-8");
        QTest::newRow("decimal comma") << QByteArray("Town;1,8;1") << QByteArray("1,8");
        QTest::newRow("empty coefficient") << QByteArray("Town;;1") << QByteArray("first");
        QTest::newRow("trailing letters") << QByteArray("Town;1;1.2x") << QByteArray("1.2x");
        QTest::newRow("plus sign") << QByteArray("Town;+1;1") << QByteArray("+1");
        QTest::newRow("one semicolon") << QByteArray("Town;1") << QByteArray("two semicolons");
        QTest::newRow("no semicolon") << QByteArray("Town") << QByteArray("two semicolons");
    }
    void buildRefusesABadLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, reason);
        // A folder of its own, so that the listing at the end can be compared with exactly two
        // names.
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString csv = here.filePath("towns.csv");
        const QString target = here.filePath("city.dat");
        QVERIFY(WriteFile(csv, "Good;1;1\n# comment\n" + line + "\nAlso good;2;2\n"));
        QVERIFY(WriteFile(target, "old content"));
        const Run r = Citydat({"build", csv, target});
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.err.contains(QFile::encodeName(csv) + ":3: "), r.err.constData());
        QVERIFY2(r.err.contains(reason), r.err.constData());
        QVERIFY(!r.err.contains(":1:") && !r.err.contains(":4:"));
        // Nothing written: the old file stands and no temporary file is left.
        QCOMPARE(ReadFile(target), QByteArray("old content"));
        // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
        // would be seen.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"city.dat", "towns.csv"}));
    }

    void buildNamesEveryBadLine()
    {
        QVERIFY(WriteFile(path("towns.csv"), "bad\nGood;1;1\nTown;x;1\n"));
        const Run r = Citydat({"build", path("towns.csv"), path("never.dat")});
        QVERIFY(r.exitCode > 0);
        QVERIFY(r.err.contains(":1: ") && r.err.contains(":3: ") && !r.err.contains(":2: "));
        QVERIFY(!QFile::exists(path("never.dat")));
    }

    // The last two rows fail at the source instead, with a target that could be written; that
    // target must not appear either.
    void buildRefusesAnUnwritableTarget_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("target folder missing") << "towns.csv" << "nowhere/city.dat";
        QTest::newRow("target is a folder") << "towns.csv" << "folder";
        QTest::newRow("source missing") << "missing.csv" << "city2.dat";
        QTest::newRow("source is a folder") << "folder" << "city2.dat";
    }
    void buildRefusesAnUnwritableTarget()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(WriteFile(path("towns.csv"), "Good;1;1\n"));
        // The shared folder may hold files of earlier tests, so its contents are compared before
        // and after instead of with a fixed list.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const Run r = Citydat({"build", path(source), path(target)});
        QVERIFY(r.exitCode > 0);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QVERIFY(QFileInfo(path("folder")).isDir());
    }

    void buildReplacesAnOldFile()
    {
        QVERIFY(WriteFile(path("towns.csv"), "New;2;1\n"));
        // The old file has 264 bytes and the new one 88, so a rewrite in place without cutting the
        // file would leave old records at the end.
        QVERIFY(WriteFile(path("old.dat"), Record("Old", Bits1, Bits1).repeated(3)));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("old.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("old.dat")), Record("New", Bits2, Bits1));
    }
};

QTEST_GUILESS_MAIN(TestCitydat)
#include "test_citydat.moc"
