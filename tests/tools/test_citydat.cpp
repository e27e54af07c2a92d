// SPDX-License-Identifier: MIT
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include "support/program_run.h"
#include "support/territory_file_writer.h"

using namespace support;

namespace {

using Run = support::ProgramRun;

// The exit code of a run that could not take the other user's identity.
constexpr int NoSuchUser = 125;

// Runs citydat, as the user and group `asUser` when it is not -1.
Run Citydat(const QStringList& args, const QString& workingDir = QString(), int asUser = -1)
{
    // Same steps as for the caller's own identity, except for the hook, which is set only when
    // `asUser` is 0 or more.
    support::ProgramInput input;
    input.workingDir = workingDir;
    if (asUser >= 0)
        input.inChild = [asUser] {
            const auto id = static_cast<uid_t>(asUser);
            // Supplementary groups, then group, then user: after setuid a former root process may
            // no longer change its groups. Any failure ends the process with NoSuchUser, so
            // citydat never runs under a half-changed identity and the test can tell this from
            // citydat's own exit codes.
            if (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0)
                _exit(NoSuchUser);
        };
    return support::RunProgram(QStringLiteral(CITYDAT), args, input);
}

// The marker keeps a file that cannot be opened apart from an empty one, which some tests expect.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A file's type and, for a link, where it leads, as lstat sees them.
QByteArray Kind(const QString& path)
{
    // lstat looks at the link itself. With stat a link and its target would look alike, and a link
    // replaced by a plain file would go unnoticed.
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return "missing";
    if (S_ISLNK(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(QFile::encodeName(path).constData(), target, sizeof target);
        // readlink does not end the text with a NUL, so its return value gives the length; -1
        // becomes an empty target.
        return "link to " + QByteArray(target, n > 0 ? static_cast<qsizetype>(n) : 0);
    }
    // Only the type bits are kept, written in octal: "100000" for a regular file, "40000" for a
    // folder. A change of permissions therefore does not show here but in OwnerOf.
    return QByteArray::number(st.st_mode & S_IFMT, 8);
}

// The -1 values stand for a file that could not be examined, since no real mode is negative.
struct Owner {
    int mode = -1;
    int user = -1;
    int group = -1;
};

Owner OwnerOf(const QString& path)
{
    // stat follows links, so a link gives the values of the file behind it. The mask 07777 keeps
    // the permission, setuid, setgid and sticky bits and drops the file type.
    struct stat st {};
    if (stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<int>(st.st_mode & 07777), static_cast<int>(st.st_uid),
            static_cast<int>(st.st_gid)};
}

// Every entry under `folder`, with its kind, so that a stray file shows.
QStringList Entries(const QString& folder)
{
    QStringList entries;
    // Hidden is needed for names that start with a dot, System for FIFOs, sockets, devices and
    // dangling links. Links are listed but not entered, as FollowSymlinks is not given.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries << QDir(folder).relativeFilePath(path) + " " + QString::fromLatin1(Kind(path));
    }
    // The iterator's order is not defined; sorted lists taken before and after a run can be
    // compared directly.
    entries.sort();
    return entries;
}

bool MakeSocket(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name that fills sun_path would leave no room for the final NUL, which comes from the
    // zeroed struct. A very long temporary folder thus makes this return false instead of cutting
    // the name.
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool made =
        fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    // bind has already made the entry in the folder, and closing the descriptor does not remove
    // it, so the path still shows a socket when citydat meets it.
    if (fd >= 0)
        close(fd);
    return made;
}

}  // namespace

// Slots ending in _data fill a table, and the slot of the same name runs once per row. Input is
// written to a temporary folder, citydat runs as a separate program, and its exit code, its two
// outputs and the files it leaves are compared with records from the territory file writer.
class TestCitydat : public QObject {
    Q_OBJECT

private:
    // One folder for the whole class, so files such as city.dat live on from test to test and row
    // to row. A test must write its input anew and remove an output whose absence it wants to
    // check. Tests that need exact control over the folder make their own, called `here`.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    static int Umask()
    {
        // umask returns the old mask only while setting a new one, so the mask is 0 for a moment
        // and then put back. No file should be created between the two calls.
        const mode_t mask = umask(0);
        umask(mask);
        return static_cast<int>(mask);
    }

private slots:
    // When this fails Qt Test runs none of the other tests, which would otherwise work on paths in
    // a folder that does not exist.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void helpSaysHowToUseIt()
    {
        const Run r = Citydat({"--help"});
        QCOMPARE(r.exitCode, 0);
        for (const char* word :
             {"citydat build TOWNS.csv city.dat", "citydat dump city.dat", "NAME;K1;K2", "71", "88",
              "cp1251", "'#'", "temporary", "lone CR", "control character", "0 territories written",
              "nan(0xF)", "symbolic link", "device node", "FIFO", "socket", "as cp would",
              "owner and group"})
            QVERIFY2(r.out.contains(word), word);
        QVERIFY(r.err.isEmpty());
    }

    // An empty list is a row too: citydat called without arguments must point to --help and fail,
    // not wait for input.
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
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("--help"));
    }

    void buildWritesTheRecords()
    {
        const QByteArray csv =
            "\xEF\xBB\xBF# territories\n"
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80;1.8;1\n"  // Пример
            "\n"
            "   \t\n"
            "  a;b; c  ;2; 1.2\r\n"  // semicolons and blanks in the name
            "  # not at the start, so a name;0.5;0.3\n"
            ";0;-0\n"
            "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0;nan;-inf";  // ёлка, no final line break
        QVERIFY(WriteBytes(path("towns.csv"), csv));
        const Run r = Citydat({"build", path("towns.csv"), path("city.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray("5 territories written\n"));
        QCOMPARE(ReadFile(path("city.dat")),
                 TerritoryRecordBytes(PrimerCp1251, Bits1_8, Bits1)
                     + TerritoryRecordBytes("  a;b; c  ", Bits2, Bits1_2)
                     + TerritoryRecordBytes("  # not at the start, so a name", Bits0_5, Bits0_3)
                     + TerritoryRecordBytes("", Bits0, BitsMinus0)
                     + TerritoryRecordBytes(YolkaCp1251, BitsNaN, BitsMinusInf));
    }

    // Input without a territory is no error: the output is still made, with 0 bytes.
    void buildOfNothingMakesAnEmptyFile()
    {
        QVERIFY(WriteBytes(path("towns.csv"), "# only a comment\n\n"));
        const Run r = Citydat({"build", path("towns.csv"), path("empty.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray("0 territories written\n"));
        QCOMPARE(ReadFile(path("empty.dat")), QByteArray());
    }

    // These texts must come back byte for byte, so they use only what dump itself writes: no
    // comments, no blanks around numbers, and numbers in their shortest form.
    void textRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain coefficients")
            << QByteArray("Town;1.8;1\nCity;2;1.2\nVillage;0.5;0.3\n");
        // Holds the smallest positive double, 5e-324, and the largest; one digit too few in dump
        // would change the value read back.
        QTest::newRow("shortest forms")
            << QByteArray("x;0.1;1e+22\nx;5e-324;1.7976931348623157e+308\nx;-0;123456.789\n");
        QTest::newRow("non-finite") << QByteArray("x;nan;inf\nx;-inf;12\n");
        // The last name mixes Cyrillic letters, the numero sign and U+0098, which has to pass as
        // well although cp1251 assigns no character to byte 0x98.
        QTest::newRow("names as written")
            << QByteArray(";1;1\n  lead and trail  ;1;1\na;b;c;1;1\n\xD0\x81\xD1\x91 \xE2\x84\x96 "
                          "\xC2\x98;1;1\n");
        // 71 bytes is the longest name a record can hold; a name of 72 is refused in
        // buildRefusesABadLine.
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

    // The other direction from textRoundTrips: starting from records, dump and then build must
    // give the same bytes.
    void fileRoundTrips()
    {
        QByteArray bytes;
        // `b` takes 0, 64, 128 and 192. Build refuses NUL in a name, so 0 is swapped for 0x98, and
        // the names start with the bytes 0x98, 0x40, 0x80 and 0xC0.
        for (int b = 0; b < 256; b += 64)
            bytes += TerritoryRecordBytes(QByteArray(1, static_cast<char>(b ? b : 0x98)) + "z",
                                          Bits1_625, BitsDenormMin);
        // In cp1251 0xFF is a letter that takes two bytes in UTF-8, so this name is 142 bytes long
        // in the text and must still fit, as the limit counts cp1251 bytes.
        bytes += TerritoryRecordBytes(QByteArray(71, '\xFF'), BitsMinusInf, Bits12);
        QVERIFY(WriteBytes(path("given.dat"), bytes));
        const Run r = Citydat({"dump", path("given.dat")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(WriteBytes(path("towns.csv"), r.out));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("again.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("again.dat")), bytes);
    }

    // The first record claims a name of 200 bytes and shows the 71 it has room for; the second
    // claims 3, so only "abc" of "abcdef" appears. The last 50 bytes are too few for a record of
    // 88: they are reported on stderr, but the run still succeeds.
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

    // These names are possible in a record, but as text they would be split, taken for a comment
    // or refused by build.
    void dumpWarnsOfNamesBuildCannotReadBack_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("line break") << QByteArray("a\nb");
        QTest::newRow("starts with #") << QByteArray("#a");
        QTest::newRow("carriage return") << QByteArray("a\rb");
        QTest::newRow("tab") << QByteArray("a\tb");
        // The length is given because a QByteArray made from a plain C string would end at the
        // NUL.
        QTest::newRow("NUL") << QByteArray("a\0b", 3);
        QTest::newRow("escape") << QByteArray("\x1b[1m");
        QTest::newRow("DEL") << QByteArray("a\x7f");
    }
    // The warning does not hold back output: both records are printed as they are, and only the
    // exit code and stderr tell of the trouble. Records are counted from 1, so the odd one is
    // record 2.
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
        // Only the second row needs the folder; mkpath also succeeds when it is already there.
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
        // 36 Latin letters and 36 Cyrillic ones make 72 bytes in cp1251, one too many, though 108
        // in UTF-8. The expected "72" shows which of the two is counted.
        QTest::newRow("72 cp1251 bytes")
            << QByteArray(36, 'x') + QByteArray("\xD1\x8F").repeated(36) + ";1;1"
            << QByteArray("72");
        QTest::newRow("character cp1251 lacks")
            << QByteArray("K\xC3\xA4se;1;1") << QByteArray("cp1251");
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80;1;1") << QByteArray("cp1251");
        // These bytes are Cyrillic letters in cp1251, as in a table saved in that encoding instead
        // of UTF-8.
        QTest::newRow("invalid UTF-8") << QByteArray("\xCF\xF0\xE8;1;1") << QByteArray("UTF-8");
        QTest::newRow("decimal comma") << QByteArray("Town;1,8;1") << QByteArray("1,8");
        QTest::newRow("empty coefficient") << QByteArray("Town;;1") << QByteArray("first");
        QTest::newRow("trailing letters") << QByteArray("Town;1;1.2x") << QByteArray("1.2x");
        // calc-script accepts a leading plus, citydat does not.
        QTest::newRow("plus sign") << QByteArray("Town;+1;1") << QByteArray("+1");
        QTest::newRow("one semicolon") << QByteArray("Town;1") << QByteArray("two semicolons");
        QTest::newRow("no semicolon") << QByteArray("Town") << QByteArray("two semicolons");
        QTest::newRow("tab in the name")
            << QByteArray("A\tB;1;1") << QByteArray("control character \\t");
        QTest::newRow("NUL in the name")
            << QByteArray("A\0B;1;1", 7) << QByteArray("control character \\0");
        QTest::newRow("escape in the name")
            << QByteArray("\x1b[31mA;1;1") << QByteArray("control character \\x1b");
        QTest::newRow("DEL in the name")
            << QByteArray("A\x7f;1;1") << QByteArray("control character \\x7f");
        // The explicit length of 9 carries the NUL into the line; without it the text would stop
        // after "Town;1".
        QTest::newRow("NUL after a number") << QByteArray("Town;1\0;1", 9) << QByteArray("'1\\0'");
        QTest::newRow("NUL after the last number")
            << QByteArray("Town;1;2\0", 9) << QByteArray("second coefficient '2\\0'");
        // The literal is in two parts because the compiler would read "\x015" as a single escape.
        // The message must show the byte 0x01 as \x01 and then the digit 5.
        QTest::newRow("control byte in a number") << QByteArray("Town;1\x01"
                                                                "5;1")
                                                  << QByteArray("'1\\x015'");
        // Here the file holds a backslash and a zero as typed. Doubling the backslash keeps the
        // message apart from the one for a real NUL, which reads '1\0'.
        QTest::newRow("backslash in a number")
            << QByteArray("Town;1\\0;1") << QByteArray("'1\\\\0'");
        QTest::newRow("not UTF-8 in a number")
            << QByteArray("Town;1\xFF;1") << QByteArray("'1\\xff'");
        QTest::newRow("C1 control in a number") << QByteArray("Town;1\xC2\x9B"
                                                              "2;1")
                                                << QByteArray("'1\\u009b2'");
        // A printable letter is shown as it is; only control characters, backslashes and invalid
        // bytes are escaped.
        QTest::newRow("UTF-8 in a number")
            << QByteArray("Town;1\xD0\xB5;1") << QByteArray("'1\xD0\xB5'");
        QTest::newRow("NaN without its fraction")
            << QByteArray("Town;nan(0x);1") << QByteArray("'nan(0x)'");
        // With all fraction bits 0 the pattern would be an infinity, not a NaN.
        QTest::newRow("NaN of fraction 0")
            << QByteArray("Town;nan(0x0);1") << QByteArray("'nan(0x0)'");
        // This is 2 to the power 52, one more than the 52-bit fraction field of a double can hold.
        QTest::newRow("NaN fraction too wide")
            << QByteArray("Town;nan(0x10000000000000);1") << QByteArray("'nan(0x10000000000000)'");
        QTest::newRow("NaN in decimal")
            << QByteArray("Town;nan(123);1") << QByteArray("'nan(123)'");
        QTest::newRow("NaN empty brackets") << QByteArray("Town;nan();1") << QByteArray("'nan()'");
        QTest::newRow("NaN unclosed") << QByteArray("Town;nan(0x1;1") << QByteArray("'nan(0x1'");
        QTest::newRow("NaN with plus") << QByteArray("Town;+nan;1") << QByteArray("'+nan'");
        QTest::newRow("NaN with two signs") << QByteArray("Town;--nan;1") << QByteArray("'--nan'");
        QTest::newRow("NaN and more") << QByteArray("Town;nanx;1") << QByteArray("'nanx'");
    }
    void buildRefusesABadLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, reason);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString csv = here.filePath("towns.csv");
        const QString target = here.filePath("city.dat");
        // The bad line is the third, since the comment before it counts. Good lines around it show
        // that one error stops the whole output and that only this line is named.
        QVERIFY(WriteBytes(csv, "Good;1;1\n# comment\n" + line + "\nAlso good;2;2\n"));
        // Old content in place lets the test tell an untouched target from one that was emptied or
        // partly written.
        QVERIFY(WriteBytes(target, "old content"));
        const Run r = Citydat({"build", csv, target});
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.err.contains(QFile::encodeName(csv) + ":3: "), r.err.constData());
        QVERIFY2(r.err.contains(reason), r.err.constData());
        QVERIFY(!r.err.contains(":1:") && !r.err.contains(":4:"));
        // Nothing written: the old file stands and no temporary file is left.
        QCOMPARE(ReadFile(target), QByteArray("old content"));
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"city.dat", "towns.csv"}));
    }

    void buildNamesEveryBadLine()
    {
        QVERIFY(WriteBytes(path("towns.csv"), "bad\nGood;1;1\nTown;x;1\n"));
        const Run r = Citydat({"build", path("towns.csv"), path("never.dat")});
        QVERIFY(r.exitCode > 0);
        QVERIFY(r.err.contains(":1: ") && r.err.contains(":3: ") && !r.err.contains(":2: "));
        QVERIFY(!QFile::exists(path("never.dat")));
    }

    void buildRefusesAnUnwritableTarget_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        // clang-format off
        QTest::newRow("target folder missing") << "towns.csv" << "nowhere/city.dat";
        QTest::newRow("target is a folder") << "towns.csv" << "folder";
        QTest::newRow("source missing") << "missing.csv" << "city2.dat";
        QTest::newRow("source is a folder") << "folder" << "city2.dat";
        // clang-format on
    }
    // The folder's listing must be the same before and after, so neither city2.dat nor a hidden
    // temporary file may appear. The listing is taken after the test's own files are made.
    void buildRefusesAnUnwritableTarget()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(WriteBytes(path("towns.csv"), "Good;1;1\n"));
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const Run r = Citydat({"build", path(source), path(target)});
        QVERIFY(r.exitCode > 0);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        QVERIFY(QFileInfo(path("folder")).isDir());
    }

    // The old file has three records, 264 bytes, and the new one a single record of 88, so
    // leftovers of the old end would show.
    void buildReplacesAnOldFile()
    {
        QVERIFY(WriteBytes(path("towns.csv"), "New;2;1\n"));
        QVERIFY(WriteBytes(path("old.dat"), TerritoryRecordBytes("Old", Bits1, Bits1).repeated(3)));
        QCOMPARE(Citydat({"build", path("towns.csv"), path("old.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("old.dat")), TerritoryRecordBytes("New", Bits2, Bits1));
    }

    // What stands at the output path decides: a regular file is replaced (through
    // any links) keeping its mode and owner, anything else is refused and left.
    void buildOverAnExistingOutput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>(
            "refusal");                 // part of the message, empty when the file is replaced
        QTest::addColumn<int>("mode");  // of the replaced file
        // The mode a newly created file gets: with a umask of 022 this is 0644. The test's own
        // mask serves because the child inherits it.
        const int fresh = 0666 & ~Umask();
        QTest::newRow("nothing yet") << "nothing" << QByteArray() << fresh;
        QTest::newRow("file 0640") << "file" << QByteArray() << 0640;
        QTest::newRow("file 0755") << "file" << QByteArray() << 0755;
        QTest::newRow("file 0604") << "file" << QByteArray() << 0604;
        // The mode matters here too: for root the refusal is cleared, and the file must then keep
        // 0444.
        QTest::newRow("file 0444") << "file" << QByteArray("may not write") << 0444;
        QTest::newRow("file of another owner") << "other owner" << QByteArray() << 0640;
        QTest::newRow("link to a file") << "link" << QByteArray() << 0600;
        QTest::newRow("link into another folder") << "link into folder" << QByteArray() << 0640;
        QTest::newRow("link to a link") << "link to link" << QByteArray() << 0640;
        // From here on the output is refused and the mode is not looked at, so it is 0.
        QTest::newRow("link to nothing") << "dangling link" << QByteArray("leads to no file") << 0;
        QTest::newRow("link to a folder") << "link to folder" << QByteArray("is a folder") << 0;
        QTest::newRow("link to a device node")
            << "link to device" << QByteArray("is a device node") << 0;
        QTest::newRow("folder") << "folder" << QByteArray("is a folder") << 0;
        QTest::newRow("FIFO") << "fifo" << QByteArray("is a FIFO") << 0;
        QTest::newRow("socket") << "socket" << QByteArray("is a socket") << 0;
        QTest::newRow("device node") << "device" << QByteArray("is a device node") << 0;
    }
    // The test sets up one kind of output, records what is there, runs build and then checks
    // either a replacement or a refusal. `target` is what build is given; `file` is the regular
    // file that ends up written, and the two differ only for links.
    void buildOverAnExistingOutput()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, refusal);
        QFETCH(int, mode);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString target = here.filePath("out/city.dat");  // the path given to build
        QString file = target;                                 // the regular file it leads to
        QVERIFY(QDir(here.path()).mkpath("out") && QDir(here.path()).mkpath("elsewhere"));
        const auto name = [](const QString& path) { return QFile::encodeName(path); };
        const QByteArray old = TerritoryRecordBytes("Old", Bits1, Bits1);
        const bool leadsToFile = kind == "file" || kind == "other owner" || kind == "link"
            || kind == "link into folder" || kind == "link to link";
        if (leadsToFile) {
            if (kind.startsWith("link"))
                file = here.filePath(kind == "link into folder" ? "elsewhere/real.dat"
                                                                : "out/real.dat");
            QVERIFY(WriteBytes(file, old));
            // chmod sets the exact mode, whereas a mode given at creation would be narrowed by the
            // umask.
            QVERIFY(chmod(name(file).constData(), static_cast<mode_t>(mode)) == 0);
        }
        if (kind == "other owner" && chown(name(file).constData(), 65534, 65534) != 0)
            QSKIP("only root may give a file to another user");
        // A relative link is resolved from the folder it stands in, so this means out/real.dat
        // whatever the working directory is.
        if (kind == "link")
            QVERIFY(symlink("real.dat", name(target).constData()) == 0);
        // The real file is in another folder than the link, so following the link only as far as
        // its own folder would put the new file in the wrong place.
        if (kind == "link into folder")
            QVERIFY(symlink("../elsewhere/real.dat", name(target).constData()) == 0);
        // city.dat leads by an absolute path to middle.dat, which leads by a relative one to
        // real.dat, so both forms and more than one step are covered.
        if (kind == "link to link") {
            QVERIFY(symlink("real.dat", name(here.filePath("out/middle.dat")).constData()) == 0);
            QVERIFY(
                symlink(name(here.filePath("out/middle.dat")).constData(), name(target).constData())
                == 0);
        }
        // missing.dat is never made, and the listings compared below would show it if build
        // created it through the link.
        if (kind == "dangling link")
            QVERIFY(symlink("missing.dat", name(target).constData()) == 0);
        if (kind == "link to folder")
            QVERIFY(symlink("../elsewhere", name(target).constData()) == 0);
        if (kind == "link to device")
            QVERIFY(symlink("/dev/null", name(target).constData()) == 0);
        if (kind == "folder")
            QVERIFY(QDir(here.path()).mkpath("out/city.dat"));
        if (kind == "fifo")
            QVERIFY(mkfifo(name(target).constData(), 0644) == 0);
        if (kind == "socket")
            QVERIFY(MakeSocket(target));
        // Device 1, 3 is the null device on Linux. Making a node takes privileges, so an ordinary
        // user skips this row.
        if (kind == "device" && mknod(name(target).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("this user may not make a device node");
        // As root a file of mode 0444 may be written, and cp writes over it too.
        if (refusal == "may not write" && access(name(file).constData(), W_OK) == 0)
            refusal.clear();
        QVERIFY(WriteBytes(here.filePath("towns.csv"), "New;2;1\n"));
        // These three are taken once the setup is complete, towns.csv included, so any later
        // difference comes from the run. For the row "nothing" the owner stays at -1 and is not
        // compared.
        const Owner owner = OwnerOf(file);
        const QByteArray kindBefore = Kind(target);
        const QStringList before = Entries(here.path());

        const Run r = Citydat({"build", here.filePath("towns.csv"), target});
        if (refusal.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.err, QByteArray("1 territory written\n"));
            QCOMPARE(ReadFile(file), TerritoryRecordBytes("New", Bits2, Bits1));
            // In the row "nothing" the run adds city.dat itself, so the kind and the listing do
            // change there.
            if (kind != "nothing") {
                QCOMPARE(Kind(target), kindBefore);  // a link stays the same link
                QCOMPARE(Entries(here.path()), before);
            }
            const Owner now = OwnerOf(file);
            // For a fresh file this is the mode left by the umask, for an old one the mode it had
            // before, even though its content is new.
            QCOMPARE(now.mode, mode);
            if (kind != "nothing") {
                QCOMPARE(now.user, owner.user);
                QCOMPARE(now.group, owner.group);
            }
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains(refusal) && r.err.contains("nothing written"),
                     r.err.constData());
            QCOMPARE(Kind(target), kindBefore);
            QCOMPARE(Entries(here.path()), before);
            // Only this refused kind has content to compare; for the others the kind and the
            // listing must suffice.
            if (kind == "file")
                QCOMPARE(ReadFile(file), old);
        }
        // Needed beside the listings because the row "nothing" does not compare them.
        for (const QString& entry : Entries(here.path()))
            QVERIFY2(!entry.contains(".tmp-"), qPrintable(entry));
        // Run as root, a rename through the link could have put a regular file in place of
        // /dev/null.
        QCOMPARE(Kind("/dev/null"), QByteArray::number(S_IFCHR, 8));
    }

    // A user who may not write the file is refused even where the folder would
    // let the file be renamed over; as root the run takes the user "nobody".
    void buildRefusesWhatTheUserMayNotWrite_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<QString>("message");  // %1 the output path
        // The folder is open to anyone, so a rename over the file would succeed; the file's own
        // mode has to be what stops the run.
        QTest::newRow("read-only file")
            << 0777 << 0444 << "citydat: may not write %1: Permission denied; nothing written\n";
        // The opposite case: the file may be written, but there is no way to make a temporary file
        // beside it. Build must then give up and not write into the old file directly.
        QTest::newRow("read-only folder") << 0555 << 0666
                                          << "citydat: cannot make a temporary file beside %1: "
                                             "Permission denied; nothing written\n";
    }
    void buildRefusesWhatTheUserMayNotWrite()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(QString, message);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString target = here.filePath("city.dat");
        const QByteArray old = TerritoryRecordBytes("Old", Bits1, Bits1);
        QVERIFY(WriteBytes(target, old));
        QVERIFY(chmod(QFile::encodeName(target).constData(), static_cast<mode_t>(fileMode)) == 0);
        QVERIFY(WriteBytes(here.filePath("towns.csv"), "New;2;1\n"));
        // The input must be readable for the other user whatever the umask was, or the run would
        // fail for the wrong reason.
        QVERIFY(chmod(QFile::encodeName(here.filePath("towns.csv")).constData(), 0644) == 0);
        // Comes last, since after 0555 an ordinary user could not add files here. It also opens
        // the folder to others, as a temporary folder starts out private to its owner.
        QVERIFY(chmod(QFile::encodeName(here.path()).constData(), static_cast<mode_t>(folderMode))
                == 0);
        const QStringList before = Entries(here.path());
        const Run r = Citydat({"build", here.filePath("towns.csv"), target}, QString(),
                              getuid() == 0 ? 65534 : -1);
        // Restored before the first check that can leave the function, because the temporary
        // folder could not be emptied on deletion without write permission.
        QVERIFY(chmod(QFile::encodeName(here.path()).constData(), 0700) == 0);
        if (r.exitCode == NoSuchUser)
            QSKIP("cannot run as the user nobody");
        QCOMPARE(r.exitCode, 1);
        // The whole of stderr is compared, with the output path put in for %1.
        QCOMPARE(r.err, QFile::encodeName(message.arg(target)));
        QCOMPARE(ReadFile(target), old);
        QCOMPARE(Entries(here.path()), before);
    }

    void buildSaysHowManyItWrote_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("empty input") << QByteArray() << QByteArray("0 territories written\n");
        QTest::newRow("only comments")
            << QByteArray("# none\n\n") << QByteArray("0 territories written\n");
        QTest::newRow("one") << QByteArray("A;1;1\n") << QByteArray("1 territory written\n");
        QTest::newRow("three") << QByteArray("A;1;1\n# no\nB;1;1\nC;1;1")
                               << QByteArray("3 territories written\n");
    }
    void buildSaysHowManyItWrote()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, message);
        QVERIFY(WriteBytes(path("towns.csv"), text));
        // Removes the result of the row before, so that the size checked below can only come from
        // this run.
        QFile::remove(path("count.dat"));
        const Run r = Citydat({"build", path("towns.csv"), path("count.dat")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, message);
        // A record takes 88 bytes and the message starts with the count, so "3 territories
        // written" means 264 bytes. Only the first digit is read, so a row must stay below ten
        // territories.
        QCOMPARE(ReadFile(path("count.dat")).size(), 88 * message.left(1).toInt());
    }

    // LF, CR LF and a lone CR each end a line; line numbers count them all.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("errors");  // expected stderr when refused, else empty
        QTest::newRow("LF") << QByteArray("A;1;1\nB;2;2\n") << QByteArray();
        QTest::newRow("CR LF") << QByteArray("A;1;1\r\nB;2;2\r\n") << QByteArray();
        QTest::newRow("CR") << QByteArray("A;1;1\rB;2;2\r") << QByteArray();
        QTest::newRow("CR without a last one") << QByteArray("A;1;1\rB;2;2") << QByteArray();
        QTest::newRow("mixed, blank lines between")
            << QByteArray("A;1;1\r\r\n\n\rB;2;2\n") << QByteArray();
        // If a lone CR did not end a line, the comment would swallow both records.
        QTest::newRow("comment ended by CR") << QByteArray("# c;9;9\rA;1;1\rB;2;2") << QByteArray();
        QTest::newRow("numbered through CR")
            << QByteArray("A;1;1\rbad\r\nB;2;2\rx;y;1\n")
            << QByteArray(":2: expected NAME;K1;K2 (two semicolons)\n"
                          ":4: bad first coefficient 'y'");
    }
    void lineEnds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, errors);
        QVERIFY(WriteBytes(path("towns.csv"), text));
        // An earlier row may have left this file, and a refused row must find it absent
        // afterwards.
        QFile::remove(path("ends.dat"));
        const Run r = Citydat({"build", path("towns.csv"), path("ends.dat")});
        if (errors.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.err, QByteArray("2 territories written\n"));
            QCOMPARE(ReadFile(path("ends.dat")),
                     TerritoryRecordBytes("A", Bits1, Bits1)
                         + TerritoryRecordBytes("B", Bits2, Bits2));
        } else {
            QCOMPARE(r.exitCode, 1);
            for (const QByteArray& part : errors.split('\n'))
                QVERIFY2(r.err.contains(QFile::encodeName(path("towns.csv")) + part),
                         r.err.constData());
            QVERIFY(!QFile::exists(path("ends.dat")));
        }
    }

    // NaNs keep their sign and fraction field through dump and build.
    void nanRoundTrips_data()
    {
        QTest::addColumn<quint64>("bits");
        QTest::addColumn<QByteArray>("text");
        // The plain word "nan" means that only the top bit of the fraction is set. Other fractions
        // are written out in hexadecimal.
        QTest::newRow("quiet") << quint64(0x7FF8000000000000) << QByteArray("nan");
        QTest::newRow("quiet, negative") << quint64(0xFFF8000000000000) << QByteArray("-nan");
        QTest::newRow("signalling, least") << quint64(0x7FF0000000000001) << QByteArray("nan(0x1)");
        QTest::newRow("signalling, payload") << quint64(BitsNaNPayload) << QByteArray("nan(0x123)");
        // The top fraction bit is clear and the 51 below it are set, so adding 1 would give the
        // plain quiet NaN.
        QTest::newRow("signalling, highest")
            << quint64(0x7FF7FFFFFFFFFFFF) << QByteArray("nan(0x7ffffffffffff)");
        QTest::newRow("quiet, payload")
            << quint64(0x7FF8000000000123) << QByteArray("nan(0x8000000000123)");
        QTest::newRow("quiet, negative payload")
            << quint64(0xFFF800000000ABCD) << QByteArray("-nan(0x800000000abcd)");
        // The sign bit becomes the minus, and the 52 fraction bits become thirteen digits f.
        QTest::newRow("all ones") << quint64(0xFFFFFFFFFFFFFFFF)
                                  << QByteArray("-nan(0xfffffffffffff)");
        QTest::newRow("negative, least") << quint64(0xFFF0000000000001) << QByteArray("-nan(0x1)");
    }
    // The values travel as integers, since copying a signalling NaN as a double may change its
    // bits and NaNs never compare equal. The pattern stands once as first and once as second
    // coefficient, so both fields are tested.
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

    // build reads the NaN forms in any letter case, and blanks around them.
    void nanTextIsRead()
    {
        // The last number has 16 digits, but its leading zeros add nothing: the value is
        // 0x8000000000000, the fraction of a plain NaN. It therefore gives the same bits as
        // "-NAN", and the width limit applies to the value, not to the number of digits.
        QVERIFY(
            WriteBytes(path("nan.csv"), "a; NaN ;\tNAN(0X123)\nb;-NAN;-nan(0x0008000000000000)\n"));
        QCOMPARE(Citydat({"build", path("nan.csv"), path("nan.dat")}).exitCode, 0);
        QCOMPARE(ReadFile(path("nan.dat")),
                 TerritoryRecordBytes("a", BitsNaN, BitsNaNPayload)
                     + TerritoryRecordBytes("b", 0xFFF8000000000000, 0xFFF8000000000000));
    }
};

// Needs no display, as only a core application is made. The include below brings in the code moc
// generates for a Q_OBJECT class declared in a source file.
QTEST_GUILESS_MAIN(TestCitydat)
#include "test_citydat.moc"
