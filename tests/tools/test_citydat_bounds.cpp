// SPDX-License-Identifier: MIT
// citydat build: what it takes as input, how much it says, and signals mid-build.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "citydat_run.h"
#include "support/folder_test.h"
#include "support/program_run.h"
#include "support/territory_file_writer.h"

using namespace citydat_test;
using namespace support;

extern char** environ;

namespace {

constexpr qint64 GiB = qint64{1} << 30;

// citydat building from a pipe the test holds open, so that it waits mid-build.
class HeldBuild {
public:
    HeldBuild(const QString& target)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        writeEnd_ = ends[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, ends[1]);
        // Through the emulator in a build for another machine, which hands the
        // signals on to citydat and ends as it ends.
        QList<QByteArray> words;
        for (const QString& word : support::Emulator())
            words << QFile::encodeName(word);
        words << QFile::encodeName(CitydatPath()) << "build"
              << "-" << QFile::encodeName(target);
        std::vector<char*> argv;
        for (QByteArray& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        // Each signal as a shell would leave it, whatever this process ignores or blocks.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t set;
        sigfillset(&set);
        posix_spawnattr_setsigdefault(&attributes, &set);
        sigemptyset(&set);
        posix_spawnattr_setsigmask(&attributes, &set);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        if (posix_spawnp(&pid_, argv[0], &actions, &attributes, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(ends[0]);
    }
    ~HeldBuild()
    {
        if (writeEnd_ >= 0)
            close(writeEnd_);
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    HeldBuild(const HeldBuild&) = delete;
    HeldBuild& operator=(const HeldBuild&) = delete;

    bool Started() const { return pid_ > 0; }
    bool Feed(const QByteArray& text)
    {
        return write(writeEnd_, text.constData(), static_cast<std::size_t>(text.size()))
            == text.size();
    }
    void Signal(int signal) const { kill(pid_, signal); }
    // The wait status once it has ended within a few seconds, or -1.
    int Ended()
    {
        int status = -1;
        ended_ = QTest::qWaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 10000);
        return ended_ ? status : -1;
    }

private:
    pid_t pid_ = -1;
    int writeEnd_ = -1;
    bool ended_ = false;
};

bool MakeSparse(const QString& path, qint64 size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(size);
}

}  // namespace

class TestCitydatBounds : public support::FolderTest {
    Q_OBJECT

    // A build from `source` into a fresh target, with stdin `stdinFile` if given.
    Run Build(const QString& source, const QString& stdinFile = QString(),
              const QByteArray& stdinText = QByteArray())
    {
        QFile::remove(path("city.dat"));
        support::ProgramInput input;
        input.stdinFile = stdinFile;
        input.stdinText = stdinText;
        return support::RunProgram(CitydatPath(), {"build", source, path("city.dat")}, input);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkpath("folder"));
        QVERIFY(mkfifo(QFile::encodeName(path("fifo")).constData(), 0600) == 0);
        QVERIFY(MakeSocket(path("socket")));
    }

    // A FIFO without a writer would hold it for ever, a device may never end.
    void inputThatIsNoRegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("FIFO") << path("fifo") << QByteArray("is a FIFO, not a regular file");
        QTest::newRow("endless device")
            << "/dev/zero" << QByteArray("is a device node, not a regular file");
        QTest::newRow("folder") << path("folder") << QByteArray("is a folder, not a regular file");
        QTest::newRow("socket") << path("socket") << QByteArray("cannot open");
    }
    void inputThatIsNoRegularFileIsRefused()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, reason);
        const Run r = Build(source);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.left(r.err.indexOf(':', 9) + 2),
                 "citydat: " + QFile::encodeName(source) + ": ");
        QVERIFY2(r.err.contains(reason), r.err.constData());
        QVERIFY(!QFile::exists(path("city.dat")));
    }

    // Standard input may be anything, named "-" or by its name in /dev.
    void standardInputMayBeAPipe_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("-") << "-";
        QTest::newRow("/dev/stdin") << "/dev/stdin";
    }
    void standardInputMayBeAPipe()
    {
        QFETCH(QString, source);
        const Run r = Build(source, QString(), "A;1;1\nbad\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(source == "-" ? "<stdin>:2: " : "/dev/stdin:2: "),
                 r.err.constData());
        QCOMPARE(Build(source, QString(), "A;1;1\nB;2;2").exitCode, 0);
        QCOMPARE(ReadFile(path("city.dat")),
                 TerritoryRecordBytes("A", Bits1, Bits1) + TerritoryRecordBytes("B", Bits2, Bits2));
    }

    // The bound on a line counts its bytes before the line end.
    void lineLengthBound_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("1024, LF") << 1024 << QByteArray("\n");
        QTest::newRow("1024, CR LF") << 1024 << QByteArray("\r\n");
        QTest::newRow("1024, CR") << 1024 << QByteArray("\r");
        QTest::newRow("1024, last") << 1024 << QByteArray();
        QTest::newRow("1025, LF") << 1025 << QByteArray("\n");
        QTest::newRow("1025, CR LF") << 1025 << QByteArray("\r\n");
        QTest::newRow("1025, last") << 1025 << QByteArray();
    }
    void lineLengthBound()
    {
        QFETCH(int, length);
        QFETCH(QByteArray, end);
        QByteArray line = "Town;1;2";
        line += QByteArray(length - line.size(), ' ');
        QVERIFY(WriteBytes(path("long.csv"), "A;1;1\n# c\n" + line + end));
        const Run r = Build(path("long.csv"));
        if (length <= 1024) {
            QCOMPARE(r.err, QByteArray("2 territories written\n"));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err,
                 QFile::encodeName(path("long.csv"))
                     + ":3: the line is longer than 1024 bytes, which no territory needs; "
                       "reading stopped\ncitydat: nothing written to "
                     + QFile::encodeName(path("city.dat")) + "\n");
    }

    // A line that never ends is refused once its first bytes are in, without
    // reading on; the lines before it were still read.
    void endlessLineIsRefusedAtOnce()
    {
        const Run r = Build("-", "/dev/zero");
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("<stdin>:1: the line is longer than 1024 bytes"),
                 r.err.constData());
        QVERIFY(WriteBytes(path("tail.csv"), "A;1;1\nbad\n"));
        QVERIFY(MakeSparse(path("zeros.csv"), GiB));
        QFile zeros(path("zeros.csv"));
        QVERIFY(zeros.open(QIODevice::ReadWrite) && zeros.write("A;1;1\nbad\n") == 10);
        zeros.close();
        const Run sparse = Build(path("zeros.csv"));
        QCOMPARE(sparse.exitCode, 1);
        QVERIFY2(sparse.err.contains(":2: expected NAME;K1;K2")
                     && sparse.err.contains(":3: the line is longer"),
                 sparse.err.constData());
    }

    // More text than any territory list needs is refused, from a file before
    // anything is read; exactly the bound is read (and here refused for its line).
    void totalInputBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("onStdin");
        QTest::addColumn<QByteArray>("message");
        const QByteArray tooLarge = ": is larger than 4 GiB";
        QTest::newRow("4 GiB + 1") << 4 * GiB + 1 << false << tooLarge;
        QTest::newRow("4 GiB + 1 on stdin") << 4 * GiB + 1 << true << tooLarge;
        QTest::newRow("4 GiB") << 4 * GiB << false << QByteArray(":1: the line is longer");
    }
    void totalInputBound()
    {
        QFETCH(qint64, size);
        QFETCH(bool, onStdin);
        QFETCH(QByteArray, message);
        if (!MakeSparse(path("huge.csv"), size))
            QSKIP("this file system cannot hold a sparse file of 4 GiB");
        const Run r = onStdin ? Build("-", path("huge.csv")) : Build(path("huge.csv"));
        QFile::remove(path("huge.csv"));
        QCOMPARE(r.exitCode, 1);
        const QByteArray source = onStdin ? "<stdin>" : QFile::encodeName(path("huge.csv"));
        QVERIFY2(r.err.contains(source + message), r.err.constData());
        QVERIFY(!QFile::exists(path("city.dat")));
    }

    // The first 20 bad lines are shown, then only how many more there were.
    void badLinesShownAreBounded_data()
    {
        QTest::addColumn<int>("bad");
        QTest::addColumn<QByteArray>("more");
        QTest::newRow("20") << 20 << QByteArray();
        QTest::newRow("21") << 21 << QByteArray("1 more bad lines not shown\n");
        QTest::newRow("5000") << 5000 << QByteArray("4980 more bad lines not shown\n");
    }
    void badLinesShownAreBounded()
    {
        QFETCH(int, bad);
        QFETCH(QByteArray, more);
        QVERIFY(WriteBytes(path("bad.csv"), QByteArray("Good;1;1\nbad\n").repeated(bad)));
        const Run r = Build(path("bad.csv"));
        QCOMPARE(r.exitCode, 1);
        const QByteArray source = QFile::encodeName(path("bad.csv"));
        QCOMPARE(r.err.count("\n" + source + ":") + 1, 20);  // the first line starts the text
        QVERIFY(r.err.startsWith(source + ":2: "));
        QVERIFY(r.err.contains(source + ":40: expected") && !r.err.contains(":42:"));
        const QByteArray tail = more.isEmpty() ? QByteArray() : "citydat: " + source + ": " + more;
        QVERIFY2(r.err.endsWith(tail + "citydat: nothing written to "
                                + QFile::encodeName(path("city.dat")) + "\n"),
                 r.err.constData());
    }

    // A long field is shown cut, its control bytes escaped.
    void longFieldIsShownCut()
    {
        QVERIFY(WriteBytes(path("field.csv"), "Town;" + QByteArray(1000, '\x01') + ";1\n"));
        const Run r = Build(path("field.csv"));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            r.err.contains("bad first coefficient '" + QByteArray("\\x01").repeated(40) + "...'"),
            r.err.constData());
        QVERIFY2(r.err.size() < 400, r.err.constData());
    }

    // A signal that ends citydat mid-build takes its temporary file with it and
    // leaves the old file; the signal still ends it.
    void signalMidBuildLeavesNoTemporaryFile_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGPIPE") << int(SIGPIPE);
    }
    void signalMidBuildLeavesNoTemporaryFile()
    {
        QFETCH(int, signal);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString target = here.filePath("city.dat");
        QVERIFY(WriteBytes(target, "old"));
        HeldBuild build(target);
        QVERIFY(build.Started());
        QVERIFY(build.Feed(QByteArray("Town;1;1\n").repeated(10000)));
        QVERIFY2(QTest::qWaitFor([&] { return !TemporaryFiles(here.path()).isEmpty(); }, 10000),
                 "no temporary file while the text is still coming");
        build.Signal(signal);
        const int status = build.Ended();
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal,
                 qPrintable(QString::number(status)));
        QCOMPARE(TemporaryFiles(here.path()), QStringList());
        QCOMPARE(ReadFile(target), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestCitydatBounds)
#include "test_citydat_bounds.moc"
