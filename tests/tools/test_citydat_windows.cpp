// SPDX-License-Identifier: MIT
// citydat on Windows: Cyrillic and long paths in its arguments, the target
// replaced whole or left alone, what is no regular file refused, its
// temporary file gone after every failure and after Ctrl+Break.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <windows.h>

#include "support/folder_test.h"
#include "support/program_run.h"

namespace {

// Two well-formed lines, so a build from them must report 2 territories and write two records of
// 88 bytes, 176 in all.
const QByteArray Towns = "Москва;2;1.2\nЁлкино;1.8;1\n";
// dump's text of Towns, lines ended as the console expects.
const QByteArray TownsDumped = "Москва;2;1.2\r\nЁлкино;1.8;1\r\n";

// Runs the program whose path the build passes in the CITYDAT macro. With stdinText left out the
// input is empty, which suits the runs that name a file to read.
support::ProgramRun Citydat(const QStringList& args, const QByteArray& stdinText = {})
{
    support::ProgramInput input;
    input.stdinText = stdinText;
    return support::RunProgram(QStringLiteral(CITYDAT), args, input);
}

QByteArray ReadAll(const QString& path)
{
    // A file that cannot be opened yields a marker, not an empty array: its 12 bytes equal neither
    // "old" nor the 176 bytes of a good build, so the comparisons fail and show why.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool Write(const QString& path, const QByteArray& bytes)
{
    // WriteOnly truncates what was there. The QFile is closed when it goes out of scope on return,
    // so the program started next finds the bytes on the disk.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A folder path longer than MAX_PATH below `base`.
QString LongFolder(const QString& base)
{
    // MAX_PATH is 260 and each round adds 26 characters. From "long" ten rounds give 264, still
    // not above 280, so an eleventh makes it 290: the relative part alone passes the limit, while
    // each single folder name stays short enough for the file system.
    QString folder = base;
    while (folder.size() <= MAX_PATH + 20)
        folder += QStringLiteral("/Папка-с-длинным-названием");
    return folder;
}

}  // namespace

// The tests run the real program on files in one shared folder and judge it by exit code, output
// and what is left on disk. Each test has target names of its own, but TemporaryFiles looks at the
// whole folder, so a leftover of one run also fails the later tests that call it.
class TestCitydatWindows : public support::FolderTest {
    Q_OBJECT

    // citydat's temporary files in the folder: none is left after a run.
    QStringList TemporaryFiles() const
    {
        // Without QDir::Hidden a temporary file with the hidden attribute would be passed over and
        // the check would succeed wrongly. Subfolders are not searched.
        return QDir(dir.path()).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Runs once before the tests; towns.csv is the good input that several of them build from,
        // so none may change it.
        QVERIFY(Write(path(QStringLiteral("towns.csv")), Towns));
    }

    void buildsAndDumpsAnyPath_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Cyrillic") << QStringLiteral("Города");
        QTest::newRow("longer than MAX_PATH") << LongFolder(QStringLiteral("long"));
    }

    void buildsAndDumpsAnyPath()
    {
        QFETCH(QString, folder);
        QVERIFY(QDir().mkpath(path(folder)));
        // Backslashes, as paths are written on Windows; the same string then goes to both build
        // and dump.
        const QString target =
            QDir::toNativeSeparators(path(folder + QStringLiteral("/город.dat")));
        const support::ProgramRun built =
            Citydat({QStringLiteral("build"), path(QStringLiteral("towns.csv")), target});
        QCOMPARE(built.exitCode, 0);
        QCOMPARE(built.err, QByteArray("2 territories written\r\n"));
        QCOMPARE(ReadAll(target).size(), 2 * 88);
        const support::ProgramRun dumped = Citydat({QStringLiteral("dump"), target});
        QCOMPARE(dumped.exitCode, 0);
        QCOMPARE(dumped.out, TownsDumped);
    }

    // Standard input is read as bytes: no CR LF folding, no Ctrl+Z as its end.
    void standardInputAsBytes()
    {
        const QString target = path(QStringLiteral("stdin.dat"));
        // The escape \x1A ends at the semicolon, which is no hexadecimal digit. Read in text mode,
        // the input would stop after "A" at this Ctrl+Z.
        const support::ProgramRun built = Citydat(
            {QStringLiteral("build"), QStringLiteral("-"), target}, "A\x1A;1;1\r\nB;2;2\r\n");
        QCOMPARE(built.exitCode, 1);  // the control character is refused, not an end
        QVERIFY2(built.err.contains("<stdin>:1:"), built.err.constData());
        QVERIFY(!QFile::exists(target));
        QCOMPARE(TemporaryFiles(), QStringList());
    }

    // A failed build leaves the old file as it was and no temporary file.
    void oldFileKeptOnFailure()
    {
        const QString target = path(QStringLiteral("kept.dat"));
        QVERIFY(Write(target, "old"));
        // The first line is good and the second has no separators, so one valid record does not
        // make the build succeed.
        QVERIFY(Write(path(QStringLiteral("bad.csv")), "Москва;2;1.2\nno semicolons\n"));
        const support::ProgramRun built =
            Citydat({QStringLiteral("build"), path(QStringLiteral("bad.csv")), target});
        QCOMPARE(built.exitCode, 1);
        QCOMPARE(ReadAll(target), QByteArray("old"));
        QCOMPARE(TemporaryFiles(), QStringList());
    }

    void existingFileReplaced()
    {
        const QString target = path(QStringLiteral("replaced.dat"));
        // Far longer than the 176 bytes to be written: if the new data only went over the start of
        // the old file, the size would stay 5000.
        QVERIFY(Write(target, QByteArray(5000, 'x')));
        const support::ProgramRun built =
            Citydat({QStringLiteral("build"), path(QStringLiteral("towns.csv")), target});
        QCOMPARE(built.exitCode, 0);
        QCOMPARE(ReadAll(target).size(), 2 * 88);
        QCOMPARE(TemporaryFiles(), QStringList());
    }

    // Refused, and left alone: what is no regular file, and a read-only file.
    void targetsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("folder") << QStringLiteral("folder") << QByteArray("is a folder");
        QTest::newRow("read-only")
            << QStringLiteral("read-only.dat") << QByteArray("may not write");
        QTest::newRow("NUL") << QStringLiteral("NUL") << QByteArray("is a device node");
    }

    void targetsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, reason);
        // NUL is passed bare, so that it names the device and not an entry of the test folder.
        QString target = name == QLatin1String("NUL") ? name : path(name);
        if (name == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(target));
        if (name == QLatin1String("read-only.dat")) {
            QVERIFY(Write(target, "old"));
            // The wide-character call needs UTF-16. The pointer comes from a temporary QString,
            // which lives until the end of the full expression, so it is valid during the call but
            // must not be kept.
            QVERIFY(SetFileAttributesW(
                reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(target).utf16()),
                FILE_ATTRIBUTE_READONLY));
        }
        const support::ProgramRun built =
            Citydat({QStringLiteral("build"), path(QStringLiteral("towns.csv")), target});
        QCOMPARE(built.exitCode, 1);
        QVERIFY2(built.err.contains(reason), built.err.constData());
        if (name == QLatin1String("read-only.dat"))
            QCOMPARE(ReadAll(target), QByteArray("old"));
        QCOMPARE(TemporaryFiles(), QStringList());
    }

    void inputsRefused_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("NUL") << QStringLiteral("NUL");
        // Both inputs go to citydat as they stand, not through path(), so "." is the folder it is
        // started in.
        QTest::newRow("folder") << QStringLiteral(".");
    }

    void inputsRefused()
    {
        QFETCH(QString, input);
        const QString target = path(QStringLiteral("refused-input.dat"));
        const support::ProgramRun built = Citydat({QStringLiteral("build"), input, target});
        QCOMPARE(built.exitCode, 1);
        QVERIFY2(built.err.contains("not a regular file"), built.err.constData());
        QVERIFY(!QFile::exists(target));
    }

    // Ctrl+Break while citydat waits for its input: the temporary file goes.
    void temporaryFileGoneOnCtrlBreak()
    {
        const QString target = path(QStringLiteral("broken.dat"));
        QProcess citydat;
        // In a group of its own citydat can be sent Ctrl+Break without the test receiving it too.
        // The group's number is the process id, which is why processId() serves as the event's
        // target below.
        citydat.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments* args) {
            args->flags |= CREATE_NEW_PROCESS_GROUP;
        });
        citydat.start(QStringLiteral(CITYDAT),
                      {QStringLiteral("build"), QStringLiteral("-"), target});
        QVERIFY(citydat.waitForStarted(30000));
        citydat.write("Москва;2;1.2\n");  // stdin stays open: citydat waits for more
        const QStringList temporary = {QStringLiteral("broken.dat.tmp-*")};
        // The event must not be sent before the temporary file exists, or its absence at the end
        // would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(dir.path()).entryList(temporary, QDir::Files).isEmpty(),
                                 30000);
        // QSKIP leaves the function here, and the destructor of QProcess then ends the citydat
        // still waiting for input.
        if (!GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, static_cast<DWORD>(citydat.processId())))
            QSKIP("no console shared with citydat to send Ctrl+Break through");
        // The exit code and the folder are looked at only once the process has ended; before that
        // its cleanup might still be running.
        QVERIFY(citydat.waitForFinished(30000));
        QVERIFY(citydat.exitCode() != 0);
        QCOMPARE(QDir(dir.path()).entryList(temporary, QDir::Files), QStringList());
        QVERIFY(!QFile::exists(target));
    }
};

QTEST_GUILESS_MAIN(TestCitydatWindows)
#include "test_citydat_windows.moc"
