// SPDX-License-Identifier: MIT
// citydat build: the output file, what stands in its place, its permissions.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "citydat_run.h"
#include "support/folder_test.h"
#include "support/territory_file_writer.h"

using namespace citydat_test;
using namespace support;

// Runs citydat build against outputs of many kinds and checks that it either replaces the old file
// completely or leaves everything as it was. The large data-driven test first places the old
// regular file, then the link or special file that leads to it or stands in its place, records the
// state, runs build and hands over to one of two checking helpers. Other tests cover missing
// folders, missing write permission as another user and a write cut short by a size limit. Helpers
// that use QVERIFY return only from themselves on failure, so callers must ask whether the test
// has failed before they go on.
class TestCitydatOutput : public support::FolderTest {
    Q_OBJECT

    static QByteArray OldRecord() { return TerritoryRecordBytes("Old", Bits1, Bits1); }
    // The pointer leads into one static buffer and is good only until the next call, so never use
    // two results in one expression. Code that needs two paths at once keeps its own QByteArray
    // instead.
    static const char* Name(const QString& path)
    {
        static QByteArray name;
        name = QFile::encodeName(path);
        return name.constData();
    }

    // What stood at the output before the build.
    struct Before {
        // Taken from the regular file the output leads to, not from a link on the way. Where there
        // was no such file the value is not looked at.
        Owner owner;
        QByteArray kind;
        // Listed after the input text is written, so any difference later comes from build.
        QStringList entries;
    };

    // True for the kinds where a regular file exists before the build. A dangling link and links
    // to a folder or device are left out on purpose.
    static bool LeadsToFile(const QString& kind)
    {
        return QStringList{"file", "other owner", "link", "link into folder", "link to link"}
            .contains(kind);
    }

    // The old regular file of `kind` with `mode`, where the output leads; its path.
    static QString PlaceOldFile(const QTemporaryDir& here, const QString& kind, int mode)
    {
        // For kinds without an old file this path is returned as it is; for "nothing" it is where
        // the new file will appear.
        QString file = here.filePath("out/city.dat");
        if (!LeadsToFile(kind))
            return file;
        // Links to a folder or device also start with "link", but they have already returned
        // above, so only the three kinds that end at a file get here.
        if (kind.startsWith("link"))
            file =
                here.filePath(kind == "link into folder" ? "elsewhere/real.dat" : "out/real.dat");
        // QVERIFY contains a plain return, which does not compile in a function that returns a
        // QString; the void lambda takes it. The path is returned even after a failure, so the
        // caller has to check for one.
        [&] {
            QVERIFY(WriteBytes(file, OldRecord()));
            // Set after writing, since the umask does not affect chmod and a file already at 0444
            // could not be written by an ordinary user.
            QVERIFY(chmod(Name(file), static_cast<mode_t>(mode)) == 0);
        }();
        return file;
    }

    // What stands at the output path itself: a link, or no regular file.
    static void PlaceAtTarget(const QTemporaryDir& here, const QString& kind, const QString& target)
    {
        const QByteArray at = QFile::encodeName(target);
        // Relative link texts are resolved from the folder holding the link, here out, so
        // ../elsewhere/real.dat is the same file that the helper above creates.
        const std::map<QString, const char*> links = {{"link", "real.dat"},
                                                      {"link into folder", "../elsewhere/real.dat"},
                                                      {"dangling link", "missing.dat"},
                                                      {"link to folder", "../elsewhere"},
                                                      {"link to device", "/dev/null"}};
        if (const auto link = links.find(kind); link != links.end())
            QVERIFY(symlink(link->second, at.constData()) == 0);
        // The output leads to middle.dat and that to real.dat. A build that followed only one step
        // would replace the middle link with a file.
        if (kind == "link to link") {
            const QByteArray middle = QFile::encodeName(here.filePath("out/middle.dat"));
            QVERIFY(symlink("real.dat", middle.constData()) == 0);
            QVERIFY(symlink(middle.constData(), at.constData()) == 0);
        }
        if (kind == "folder")
            QVERIFY(QDir(here.path()).mkpath("out/city.dat"));
        if (kind == "fifo")
            QVERIFY(mkfifo(at.constData(), 0644) == 0);
        if (kind == "socket")
            QVERIFY(MakeSocket(target));
    }

    static void CheckReplaced(const Run& r, const QString& kind, const QString& target,
                              const QString& file, int mode, const Before& before,
                              const QString& folder)
    {
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray("1 territory written\n"));
        // Read by the path of the real file rather than through the output, which shows that the
        // data landed where the link leads.
        QCOMPARE(ReadFile(file), TerritoryRecordBytes("New", Bits2, Bits1));
        const Owner now = OwnerOf(file);
        QCOMPARE(now.mode, mode);
        // A new file changes both the kind at the output and the folder listing, so the
        // comparisons below hold only where something stood before.
        if (kind == "nothing")
            return;
        QCOMPARE(Kind(target), before.kind);  // a link stays the same link
        // Replacing must neither add nor remove a name, so a stray temporary file would show up
        // here.
        QCOMPARE(Entries(folder), before.entries);
        QCOMPARE(now.user, before.owner.user);
        QCOMPARE(now.group, before.owner.group);
    }

    static void CheckRefused(const Run& r, const QString& kind, const QByteArray& refusal,
                             const QString& target, const QString& file, const Before& before,
                             const QString& folder)
    {
        QCOMPARE(r.exitCode, 1);
        // The message has to give both the reason and the promise that nothing was written.
        QVERIFY2(r.err.contains(refusal) && r.err.contains("nothing written"), r.err.constData());
        QCOMPARE(Kind(target), before.kind);
        QCOMPARE(Entries(folder), before.entries);
        // Of the kinds that are refused, only this one has an old regular file whose content can
        // be compared.
        if (kind == "file")
            QCOMPARE(ReadFile(file), OldRecord());
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void buildRefusesAnUnwritableTarget_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        // clang-format off
        QTest::newRow("target folder missing") << "towns.csv" << "nowhere/city.dat";
        QTest::newRow("target is a folder") << "towns.csv" << "folder";
        // The output named here does not exist, and a failed read of the source must not create
        // it.
        QTest::newRow("source missing") << "missing.csv" << "city2.dat";
        QTest::newRow("source is a folder") << "folder" << "city2.dat";
        // clang-format on
    }
    void buildRefusesAnUnwritableTarget()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(WriteBytes(path("towns.csv"), "Good;1;1\n"));
        // Hidden entries are included so that a leftover temporary file with a leading dot is
        // noticed too.
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const Run r = Citydat({"build", path(source), path(target)});
        QVERIFY(r.exitCode > 0);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        // The listing compares names only, so a file put in place of the folder would pass it.
        QVERIFY(QFileInfo(path("folder")).isDir());
    }

    void buildReplacesAnOldFile()
    {
        QVERIFY(WriteBytes(path("towns.csv"), "New;2;1\n"));
        // The old file has three records and the new one a single record, so any tail of the old
        // content left behind would break the comparison.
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
        // A new file gets 0666 less the umask: with a umask of 022 that is 0644.
        const int fresh = 0666 & ~Umask();
        QTest::newRow("nothing yet") << "nothing" << QByteArray() << fresh;
        QTest::newRow("file 0640") << "file" << QByteArray() << 0640;
        // The execute bits can only come from the old file, since a newly made one starts from
        // 0666.
        QTest::newRow("file 0755") << "file" << QByteArray() << 0755;
        QTest::newRow("file 0604") << "file" << QByteArray() << 0604;
        // The refusal expected here is dropped at run time if the user may write the file all the
        // same, as root may; the file must then be replaced and keep 0444.
        QTest::newRow("file 0444") << "file" << QByteArray("may not write") << 0444;
        QTest::newRow("file of another owner") << "other owner" << QByteArray() << 0640;
        QTest::newRow("link to a file") << "link" << QByteArray() << 0600;
        QTest::newRow("link into another folder") << "link into folder" << QByteArray() << 0640;
        QTest::newRow("link to a link") << "link to link" << QByteArray() << 0640;
        // The mode is 0 in this and the following rows because no regular file is made and the
        // check for refusals does not take a mode.
        QTest::newRow("link to nothing") << "dangling link" << QByteArray("leads to no file") << 0;
        QTest::newRow("link to a folder") << "link to folder" << QByteArray("is a folder") << 0;
        QTest::newRow("link to a device node")
            << "link to device" << QByteArray("is a device node") << 0;
        QTest::newRow("folder") << "folder" << QByteArray("is a folder") << 0;
        QTest::newRow("FIFO") << "fifo" << QByteArray("is a FIFO") << 0;
        QTest::newRow("socket") << "socket" << QByteArray("is a socket") << 0;
        QTest::newRow("device node") << "device" << QByteArray("is a device node") << 0;
    }
    void buildOverAnExistingOutput()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, refusal);
        QFETCH(int, mode);
        // Each row gets a folder of its own, so links, sockets and odd modes from one row cannot
        // disturb the next.
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString target = here.filePath("out/city.dat");  // the path given to build
        QVERIFY(QDir(here.path()).mkpath("out") && QDir(here.path()).mkpath("elsewhere"));
        const QString file = PlaceOldFile(here, kind, mode);  // the regular file it leads to
        // A failed check inside the helper ended only its lambda; without this the test would go
        // on with a half-made setup.
        if (QTest::currentTestFailed())
            return;
        // Done before any link is placed, and on the real file, so the new file has a foreign
        // owner to keep.
        if (kind == "other owner" && chown(Name(file), Nobody, Nobody) != 0)
            QSKIP("only root may give a file to another user");
        // Made here and not in the helper because QSKIP, like QVERIFY, returns only from the
        // function it stands in.
        if (kind == "device" && mknod(Name(target), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("this user may not make a device node");
        PlaceAtTarget(here, kind, target);
        if (QTest::currentTestFailed())
            return;
        // As root a file of mode 0444 may be written, and cp writes over it too.
        if (refusal == "may not write" && access(Name(file), W_OK) == 0)
            refusal.clear();
        QVERIFY(WriteBytes(here.filePath("towns.csv"), "New;2;1\n"));
        // The last step before the run: the owner is that of the real file, the kind that of the
        // output path itself.
        const Before before{OwnerOf(file), Kind(target), Entries(here.path())};

        const Run r = Citydat({"build", here.filePath("towns.csv"), target});
        if (refusal.isEmpty())
            CheckReplaced(r, kind, target, file, mode, before, here.path());
        else
            CheckRefused(r, kind, refusal, target, file, before, here.path());
        // Checked after success and refusal alike.
        QCOMPARE(TemporaryFiles(here.path()), QStringList());
        // With enough rights, a build that followed the link to the device could put a regular
        // file in its place for the whole system. The kind is the file type in octal, 20000 for a
        // character device.
        QCOMPARE(Kind("/dev/null"), QByteArray::number(S_IFCHR, 8));
    }

    // A user who may not write the file is refused even where the folder would
    // let the file be renamed over; as root the run takes the user "nobody".
    void buildRefusesWhatTheUserMayNotWrite_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<QString>("message");  // %1 the output path
        // The open folder would allow a rename over the file, so only an explicit check of the
        // file's own permission can refuse this.
        QTest::newRow("read-only file")
            << 0777 << 0444 << "citydat: may not write %1: Permission denied; nothing written\n";
        // Here the file itself could be written, but a temporary file cannot be made beside it,
        // and build must not fall back to writing in place.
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
        // The other user has to be able to read the text whatever the umask of this run is.
        QVERIFY(chmod(QFile::encodeName(here.filePath("towns.csv")).constData(), 0644) == 0);
        // Comes after all files are made, since a folder of mode 0555 would no longer let an
        // ordinary user add any.
        QVERIFY(chmod(QFile::encodeName(here.path()).constData(), static_cast<mode_t>(folderMode))
                == 0);
        const QStringList before = Entries(here.path());
        // Root passes permission checks regardless of mode, so the refusals would not happen; -1
        // keeps the current user.
        const int user = getuid() == 0 ? Nobody : -1;
        // The other user must reach the program and its text, wherever the tree is built.
        const QString unreachable = user < 0 ? QString()
                                             : UnreachableBy(user, CitydatPath(), X_OK)
                + UnreachableBy(user, here.filePath("towns.csv"), R_OK);
        // The program is not started if the other user cannot reach it; the empty result is never
        // compared, because the test is skipped below.
        const Run r = unreachable.isEmpty()
            ? Citydat({"build", here.filePath("towns.csv"), target}, QString(), user)
            : Run{};
        // Restored before any check or skip that may leave the function, otherwise the temporary
        // folder could not be emptied and removed.
        QVERIFY(chmod(QFile::encodeName(here.path()).constData(), 0700) == 0);
        if (!unreachable.isEmpty())
            QSKIP(qPrintable(unreachable));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QFile::encodeName(message.arg(target)));
        QCOMPARE(ReadFile(target), old);
        QCOMPARE(Entries(here.path()), before);
    }

    // The check before a run as another user names what stands in the way.
    void otherUserCheckNamesTheFolderItCannotEnter()
    {
        if (getuid() != 0)
            QSKIP("only root may take another user's identity");
        // This tests the helper used above rather than citydat, since a wrong answer from it would
        // skip that test or blame the wrong folder.
        QTemporaryDir here;
        QVERIFY(here.isValid());
        QVERIFY(QDir(here.path()).mkpath("open/locked"));
        // QTemporaryDir makes its folder for the owner alone, so it has to be opened for the
        // locked one below to be the only obstacle.
        QVERIFY(chmod(Name(here.path()), 0755) == 0);
        QVERIFY(chmod(Name(here.filePath("open")), 0755) == 0);
        QVERIFY(chmod(Name(here.filePath("open/locked")), 0700) == 0);
        QVERIFY(WriteBytes(here.filePath("open/towns.csv"), "A;1;1\n"));
        QVERIFY(WriteBytes(here.filePath("open/locked/towns.csv"), "A;1;1\n"));
        QVERIFY(chmod(Name(here.filePath("open/towns.csv")), 0644) == 0);
        // The file itself is readable by all, so the answer must name the folder and not the file.
        QVERIFY(chmod(Name(here.filePath("open/locked/towns.csv")), 0644) == 0);
        // The neighbour in the open folder is tried first; if even that is out of reach, something
        // above the test folder is closed and the comparison below would name another place.
        const QString unreachable = UnreachableBy(Nobody, here.filePath("open/towns.csv"), R_OK);
        if (!unreachable.isEmpty())
            QSKIP(qPrintable(unreachable));  // the temporary folder itself is closed to it
        QCOMPARE(UnreachableBy(Nobody, here.filePath("open/locked/towns.csv"), R_OK),
                 "the user 65534 cannot enter " + here.filePath("open/locked") + ", which holds "
                     + here.filePath("open/locked/towns.csv"));
        QVERIFY(chmod(Name(here.filePath("open/locked")), 0700) == 0);
    }

    // A write that fails part way (here the file size limit) leaves the old file
    // and no temporary one.
    void buildLeavesNothingWhenWritingFails()
    {
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString target = here.filePath("city.dat");
        QVERIFY(WriteBytes(target, OldRecord()));
        // The coefficients alone take 10 × 16 = 160 bytes, so writing must run into the limit of
        // 100 bytes set below.
        QVERIFY(WriteBytes(here.filePath("towns.csv"), QByteArray("Town;1;1\n").repeated(10)));
        support::ProgramInput input;
        // The limit is set in the child so that the test process can go on writing its own files.
        input.inChild = [] {
            const rlimit limit{100, 100};
            // By default this signal kills the process. When it is ignored, write fails with an
            // error that build can report, and an ignored signal stays ignored across exec.
            signal(SIGXFSZ, SIG_IGN);
            // The status 125 differs from the 1 expected below, so a limit that could not be set
            // is not mistaken for a refusal. _exit leaves out the exit handlers and buffers
            // inherited from the test process.
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(125);
        };
        const Run r = support::RunProgram(CitydatPath(),
                                          {"build", here.filePath("towns.csv"), target}, input);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("File too large") && r.err.contains("nothing written"),
                 r.err.constData());
        // The old record must be whole, which rules out a build that empties or overwrites the
        // output before the new data is complete.
        QCOMPARE(ReadFile(target), OldRecord());
        QCOMPARE(TemporaryFiles(here.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestCitydatOutput)
#include "test_citydat_output.moc"
