// SPDX-License-Identifier: MIT
// The territory file on Windows: found beside the executable and read from
// folders with Cyrillic names and paths longer than MAX_PATH, pipes and
// devices never read, a file with a hole read whole, and the memory room
// under a job's limit.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <bit>
#include <cstdint>

#include <io.h>
#include <windows.h>
// needs windows.h before it
#include <psapi.h>

#include "support/folder_test.h"
#include "support/territory_file_writer.h"
#include "support/territory_list.h"
#include "tables/memory_room.h"
#include "tables/territory_file.h"
#include "tables/territory_records.h"

using support::Bits1;
using support::Bits1_2;
using support::Bits1_8;
using support::Bits2;
using support::PrimerCp1251;
using support::TerritoryRecordBytes;
using support::WriteBytes;

namespace {

std::filesystem::path PathOf(const QString& path)
{
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdWString());
}

TerritoryList Load(const QString& path)
{
    return support::LoadTerritoryList(PathOf(path));
}

const QByteArray TwoRecords = TerritoryRecordBytes(PrimerCp1251, Bits1_8, Bits1)
    + TerritoryRecordBytes("Town", Bits2, Bits1_2);

// A folder below `base` whose path is longer than MAX_PATH, made of Cyrillic names.
QString LongFolder(const QString& base)
{
    QString folder = base;
    while (folder.size() <= MAX_PATH + 20)
        folder += QStringLiteral("/Территория-с-длинным-названием");
    return folder;
}

// What test_territory_probe prints for TwoRecords.
const QByteArray TwoRecordsProbed = "cff0e8ece5f0 3ffccccccccccccd 3ff0000000000000\n"
                                    "546f776e 4000000000000000 3ff3333333333333\n";

}  // namespace

class TestTerritoryWindows : public support::FolderTest {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void readFromAnyFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Cyrillic") << QStringLiteral("Территории");
        QTest::newRow("longer than MAX_PATH") << LongFolder(QStringLiteral("long"));
    }

    void readFromAnyFolder()
    {
        QFETCH(QString, folder);
        const QString file = path(folder + QStringLiteral("/city.dat"));
        QVERIFY(WriteBytes(file, TwoRecords));
        const TerritoryList list = Load(file);
        QCOMPARE(list.size(), std::size_t(2));
        QCOMPARE(QByteArray::fromStdString(list[0].Name.str()), PrimerCp1251);
        QCOMPARE(std::bit_cast<std::uint64_t>(list[1].TerritoryK2), Bits1_2);
    }

    // The path comes from GetModuleFileNameW, with the system's separator.
    // (Windows starts no program from a folder longer than MAX_PATH.)
    void foundBesideTheExecutable_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("Cyrillic") << QStringLiteral("Программа");
    }

    void foundBesideTheExecutable()
    {
        QFETCH(QString, folder);
        const QString program = path(folder + QStringLiteral("/probe.exe"));
        QVERIFY(QDir().mkpath(path(folder + QStringLiteral("/Towns"))));
        QVERIFY(QFile::copy(QStringLiteral(TERRITORY_PROBE), program));
        QVERIFY(WriteBytes(path(folder + QStringLiteral("/Towns/city.dat")), TwoRecords));
        QProcess probe;
        probe.setWorkingDirectory(dir.path());  // another folder than the program's
        probe.start(program, {});
        QVERIFY2(probe.waitForFinished(30000), qPrintable(probe.errorString()));
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(probe.readAllStandardOutput().replace("\r\n", "\n"), TwoRecordsProbed);
    }

    void pathOfThisProgram()
    {
        const std::filesystem::path expected =
            PathOf(QCoreApplication::applicationDirPath() + QStringLiteral("/Towns/city.dat"));
        QCOMPARE(QString::fromStdWString(TerritoryFilePath().native()),
                 QString::fromStdWString(expected.native()));
    }

    // A pipe or a device named as the file gives no record, and never blocks.
    void pipesAndDevicesAreNotRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("NUL") << QStringLiteral("NUL");
        QTest::newRow("CON") << QStringLiteral("CON");
        QTest::newRow("pipe") << QStringLiteral("\\\\.\\pipe\\osago-territory-%1")
                                     .arg(QCoreApplication::applicationPid());
        QTest::newRow("folder") << QStringLiteral("Towns-folder");
    }

    void pipesAndDevicesAreNotRead()
    {
        QFETCH(QString, name);
        QString file = name;
        HANDLE pipe = INVALID_HANDLE_VALUE;
        if (name.startsWith(QLatin1String("\\\\.\\pipe\\"))) {
            pipe =
                CreateNamedPipeW(reinterpret_cast<const wchar_t*>(name.utf16()),
                                 PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
            QVERIFY(pipe != INVALID_HANDLE_VALUE);
        } else if (name == QLatin1String("Towns-folder")) {
            file = path(name);
            QVERIFY(QDir().mkpath(file));
        }
        const TerritoryList list = Load(file);
        if (pipe != INVALID_HANDLE_VALUE)
            CloseHandle(pipe);
        QCOMPARE(list.size(), std::size_t(0));
    }

    // Made with a hole in the middle where the system can (a sparse file);
    // the hole reads as zeros, so the records after it are there.
    void fileWithAHole()
    {
        const QString file = path(QStringLiteral("holed.dat"));
        constexpr qint64 Records = (64 << 20) / 88;
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            DWORD bytes = 0;
            DeviceIoControl(reinterpret_cast<HANDLE>(_get_osfhandle(out.handle())),
                            FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &bytes, nullptr);
            QVERIFY(out.write(TwoRecords) == TwoRecords.size());
            QVERIFY(out.seek((Records - 2) * 88));
            QVERIFY(out.write(TwoRecords) == TwoRecords.size());
            QVERIFY(out.write("tail") == 4);
        }
        const TerritoryRecords records = ReadTerritoryFile(PathOf(file));
        QCOMPARE(records.size(), std::size_t(Records));
        QCOMPARE(records.FileRecords(), std::uint64_t(Records));
        QCOMPARE(QByteArray(records.Name(Records - 2).data(), records.Name(Records - 2).size()),
                 PrimerCp1251);
        QCOMPARE(records.Name(2).size(), std::size_t(0));  // the hole: a record of zeros
        QCOMPARE(std::bit_cast<std::uint64_t>(records.Record(Records - 1).TerritoryK1), Bits2);
    }

    // Last: the process stays in the job. The job's limit on the process bounds
    // the room, less what the process has committed already.
    void roomUnderAJobLimit()
    {
        const std::uint64_t before = MemoryRoom();
        QVERIFY(before > 0);
        PROCESS_MEMORY_COUNTERS_EX counters{};
        QVERIFY(K32GetProcessMemoryInfo(GetCurrentProcess(),
                                        reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                        sizeof counters));
        constexpr std::uint64_t Allowed = 256 << 20;
        const HANDLE job = CreateJobObjectW(nullptr, nullptr);
        QVERIFY(job);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limit{};
        limit.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY;
        limit.ProcessMemoryLimit = counters.PrivateUsage + Allowed;
        QVERIFY(
            SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limit, sizeof limit));
        QVERIFY(AssignProcessToJobObject(job, GetCurrentProcess()));
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION seen{};
        QVERIFY(QueryInformationJobObject(nullptr, JobObjectExtendedLimitInformation, &seen,
                                          sizeof seen, nullptr));
        if (!(seen.BasicLimitInformation.LimitFlags & JOB_OBJECT_LIMIT_PROCESS_MEMORY))
            QSKIP("this system (Wine) keeps no memory limit of a job");
        const std::uint64_t room = MemoryRoom();
        QVERIFY2(room <= Allowed, qPrintable(QString::number(room)));
        QVERIFY(room > Allowed / 2);
    }
};

QTEST_GUILESS_MAIN(TestTerritoryWindows)
#include "test_territory_windows.moc"
