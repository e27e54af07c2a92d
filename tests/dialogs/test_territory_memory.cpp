// SPDX-License-Identifier: MIT
// The territory dialog over files larger than the memory there is: sparse
// files of hundreds of GiB with no limit, and a file of 3.2 million records
// in a memory cgroup and under a limit on address space, each far smaller
// than the file. Each runs the dialog probe as a child, which must end
// normally whatever the file: the list is the records that fit, and the title
// says how many of how many.

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <optional>

#include "support/territory_file_writer.h"
#include "tables/territory_file.h"

namespace {

const QString Caption = QStringLiteral("Выберите территорию использования ТС");
constexpr qint64 BigRecords = 3'200'000;
// Only the first records hold names, more bytes than any cgroup limit below
// (a dialog that took them all would be killed there); the rest of the big
// file is a hole, past anything a limit below lets the dialog read, and
// within the address-space limit (a dialog that took it all would show
// the whole file).
constexpr qint64 NamedRecords = 2'500'000;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// Counts as the title writes them, by Qt's Russian locale.
QString Grouped(qint64 n)
{
    return QLocale(QLocale::Russian, QLocale::Russia).toString(n);
}

// Lower-case names of three to five syllables, two of the twelve with "к".
QByteArray NameOf(qint64 record, const QList<QByteArray>& syllables)
{
    std::uint64_t x = std::uint64_t(record) * 6364136223846793005ULL + 1442695040888963407ULL;
    x ^= x >> 29;
    QByteArray name;
    const int count = 3 + int(x % 3);
    for (int s = 0; s < count; ++s) {
        x = x * 6364136223846793005ULL + 1;
        name += syllables[int((x >> 33) % std::uint64_t(syllables.size()))];
    }
    return name;
}

QByteArray Cp1251(const QString& text)
{
    const QByteArray record = support::TerritoryRecordBytes({text, 1.0, 1.0}, '\0');
    return record.mid(1, static_cast<unsigned char>(record[0]));
}

struct ProbeRun {
    bool ok = false;
    QString failure;
    QList<qint64> counts;  // "opened", then each "filter"
    QStringList titles;
};

ProbeRun ReadProbe(QProcess& probe)
{
    ProbeRun run;
    if (!probe.waitForFinished(120000)) {
        probe.kill();
        probe.waitForFinished();
        run.failure = "the probe did not end";
        return run;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        run.failure = QString("the probe ended with status %1, code %2: %3")
                          .arg(probe.exitStatus())
                          .arg(probe.exitCode())
                          .arg(QString::fromUtf8(probe.readAllStandardError().right(400)));
        return run;
    }
    for (const QString& line :
         QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("title "))
            run.titles << line.mid(6);
        else
            run.counts << line.section(' ', 1).toLongLong();
    }
    run.ok = run.counts.size() == run.titles.size() && !run.counts.isEmpty();
    if (!run.ok)
        run.failure = "the probe's output is not a count and a title a step";
    return run;
}

// The memory cgroup folder this process is in (v1), when it can make one below.
std::optional<QString> WritableMemoryCgroup()
{
    QFile self("/proc/self/cgroup");
    if (!self.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : self.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(':');
        if (parts.size() == 3 && parts[1].split(',').contains("memory")) {
            const QString dir = "/sys/fs/cgroup/memory" + QString::fromUtf8(parts[2]);
            if (QFile::exists(dir + "/memory.limit_in_bytes"))
                return dir;
        }
    }
    return std::nullopt;
}

}  // namespace

class TestTerritoryMemory : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString big_;
    QList<QByteArray> syllables_;
    QByteArray k_;

    // The big file, written at its first use: named records, then a hole.
    const QString& BigFile()
    {
        if (!big_.isEmpty())
            return big_;
        const QString path = dir_.filePath("big.dat");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the big territory file");
        QByteArray chunk;
        for (qint64 i = 0; i < NamedRecords; ++i) {
            chunk += support::TerritoryRecordBytes(NameOf(i, syllables_), support::Bits1_2,
                                                   support::Bits1);
            if (chunk.size() >= (8 << 20) || i + 1 == NamedRecords) {
                if (file.write(chunk) != chunk.size())
                    qFatal("cannot write the big territory file");
                chunk.clear();
            }
        }
        if (!file.resize(BigRecords * qint64(TerritoryRecordSize)))
            qFatal("cannot size the big territory file");
        big_ = path;
        return big_;
    }

    // Records among the first `read` whose name holds `text` (names are lower case).
    qint64 Matches(qint64 read, const QByteArray& text) const
    {
        qint64 n = 0;
        for (qint64 i = 0; i < std::min(read, NamedRecords); ++i)
            n += NameOf(i, syllables_).contains(text);
        return n;
    }

    // A run over the big file cut to the records that fit, with "к", "ка"
    // and an empty filter typed: typing works, every match of the records
    // read is shown or the title says how many are, and the title always says
    // the list is not the whole file.
    void CheckBigFileRun(const ProbeRun& run)
    {
        QVERIFY2(run.ok, qPrintable(run.failure));
        QCOMPARE(run.counts.size(), 4);
        const qint64 read = run.counts[0];
        qInfo("%lld of %lld records read", read, BigRecords);
        QVERIFY2(read > 0 && read < BigRecords, qPrintable(QString::number(read)));
        const QString file = QString("%1 из %2").arg(Grouped(read), Grouped(BigRecords));
        QCOMPARE(run.titles[0], Caption + " — показаны " + file);
        const QString searched = "поиск по " + file + " записей";
        const QByteArray texts[] = {k_, k_ + Cp1251("а")};
        for (int t = 0; t < 2; ++t) {
            const qint64 shown = run.counts[1 + t];
            const qint64 matches = Matches(read, texts[t]);
            QVERIFY(matches > 0);
            if (shown == matches)
                QCOMPARE(run.titles[1 + t], Caption + " — " + searched);
            else
                QCOMPARE(run.titles[1 + t],
                         Caption + " — показаны " + Grouped(shown) + " из " + Grouped(matches)
                             + ", " + searched);
        }
        QCOMPARE(run.counts[3], read);
        QCOMPARE(run.titles[3], run.titles[0]);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        for (const char* s :
             {"ка", "ко", "ту", "ге", "да", "ме", "ли", "ва", "ро", "ни", "се", "му"})
            syllables_ << Cp1251(QString::fromUtf8(s));
        k_ = Cp1251("к");
    }

    void cleanupTestCase()
    {
        if (!big_.isEmpty())
            QFile::remove(big_);
    }

    // Far more records than memory holds, nearly all of them holes: the list
    // opens with the records that fit and says so.
    void hugeSparseFile_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("180 GiB") << (qint64(180) << 30);
        QTest::newRow("1 TiB") << (qint64(1) << 40);
    }

    void hugeSparseFile()
    {
        QFETCH(qint64, size);
        const QString path = dir_.filePath("sparse.dat");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(support::TerritoryRecordBytes(Cp1251("Москва"), support::Bits2,
                                                         support::Bits1_2))
                == qint64(TerritoryRecordSize));
        QVERIFY(file.resize(size));
        file.close();
        QProcess probe;
        probe.start(TERRITORY_DIALOG_PROBE, {path});
        const ProbeRun run = ReadProbe(probe);
        QFile::remove(path);
        QVERIFY2(run.ok, qPrintable(run.failure));
        const qint64 records = size / qint64(TerritoryRecordSize);
        const qint64 shown = run.counts[0];
        QVERIFY2(shown > 0 && shown < records, qPrintable(QString::number(shown)));
        QCOMPARE(run.titles[0],
                 Caption + " — показаны " + Grouped(shown) + " из " + Grouped(records));
    }

    // In a memory cgroup the kernel kills rather than refuses: the list must
    // be sized from the cgroup's limit.
    void bigFileInAMemoryCgroup_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::newRow("120 MB") << qint64(120'000'000);
        QTest::newRow("200 MB") << qint64(200'000'000);
    }

    void bigFileInAMemoryCgroup()
    {
        QFETCH(qint64, limit);
        if (Sanitized)
            QSKIP("the sanitizers' own memory does not fit the limits of this test");
        const std::optional<QString> parent = WritableMemoryCgroup();
        if (!parent)
            QSKIP(
                "no cgroup v1 memory controller here (under v2 a test needs a delegated subtree)");
        const QString cgroup =
            *parent + QString("/osago-test-%1").arg(QCoreApplication::applicationPid());
        if (!QDir().mkdir(cgroup))
            QSKIP(qPrintable("cannot make a memory cgroup below " + *parent + " (not root?)"));
        QFile limitFile(cgroup + "/memory.limit_in_bytes");
        const bool limited =
            limitFile.open(QIODevice::WriteOnly) && limitFile.write(QByteArray::number(limit)) > 0;
        limitFile.close();
        ProbeRun run;
        if (limited) {
            QProcess probe;
            probe.start("sh",
                        {"-c", "echo $$ > \"$1/cgroup.procs\" && exec \"$2\" \"$3\" к ка ''", "sh",
                         cgroup, TERRITORY_DIALOG_PROBE, BigFile()});
            run = ReadProbe(probe);
        }
        QDir().rmdir(cgroup);
        QVERIFY2(limited, "cannot set the cgroup's memory limit");
        CheckBigFileRun(run);
    }

    // Under a limit on address space allocations fail instead: the filter
    // must not drop the matches it cannot hold without saying so.
    void bigFileUnderAnAddressSpaceLimit()
    {
        if (Sanitized)
            QSKIP("the address sanitizer needs more address space than any limit leaves");
        QProcess probe;
        probe.start("prlimit",
                    {"--as=400000000", "--", TERRITORY_DIALOG_PROBE, BigFile(),
                     QString::fromUtf8("к"), QString::fromUtf8("ка"), ""});
        CheckBigFileRun(ReadProbe(probe));
    }
};

QTEST_GUILESS_MAIN(TestTerritoryMemory)
#include "test_territory_memory.moc"
