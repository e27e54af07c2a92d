// SPDX-License-Identifier: MIT
// The memory room of a process read from fake /proc and cgroup folders: each
// limit alone, the least of several, the levels above a cgroup, and what a
// limit counts as used.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>

#include "tables/memory_room.h"

namespace {

constexpr std::uint64_t None = MemorySources::NoLimit;
const char* const V1None = "9223372036854771712\n";

// "path\tcontent" a file, below the fake root.
using Files = QStringList;

}  // namespace

Q_DECLARE_METATYPE(std::uint64_t)

class TestMemoryRoom : public QObject {
    Q_OBJECT

private slots:
    void room_data()
    {
        QTest::addColumn<Files>("files");
        QTest::addColumn<std::uint64_t>("addressSpace");
        QTest::addColumn<std::uint64_t>("data");
        QTest::addColumn<std::uint64_t>("expected");
        const QString meminfo = "proc/meminfo\tMemTotal: 99999 kB\nMemAvailable:    2048 kB\n";
        const QString status =
            "proc/self/status\tName:\tx\nVmSize:\t    4096 kB\nVmData:\t1024 kB\n";

        QTest::newRow("nothing known") << Files{} << None << None << None;
        QTest::newRow("available memory")
            << Files{meminfo} << None << None << std::uint64_t(2 << 20);
        QTest::newRow("v1 cgroup, reclaimable file pages count as room")
            << Files{"proc/self/cgroup\t5:cpu,cpuacct:/\n4:memory:/a/b\n",
                     "cgroup/memory/a/b/memory.limit_in_bytes\t1000000\n",
                     "cgroup/memory/a/b/memory.usage_in_bytes\t400000\n",
                     "cgroup/memory/a/b/memory.stat\tinactive_file 7\ntotal_inactive_file 100000\n",
                     QString("cgroup/memory/a/memory.limit_in_bytes\t") + V1None,
                     QString("cgroup/memory/memory.limit_in_bytes\t") + V1None,
                     meminfo}
            << None << None << std::uint64_t(700000);
        QTest::newRow("v1 cgroup, a level above is tighter")
            << Files{"proc/self/cgroup\t4:cpu,memory:/a/b\n",
                     "cgroup/memory/a/b/memory.limit_in_bytes\t1000000\n",
                     "cgroup/memory/a/b/memory.usage_in_bytes\t400000\n",
                     "cgroup/memory/a/memory.limit_in_bytes\t500000\n",
                     "cgroup/memory/a/memory.usage_in_bytes\t450000\n"}
            << None << None << std::uint64_t(50000);
        QTest::newRow("v1 cgroup, used beyond its limit")
            << Files{"proc/self/cgroup\t4:memory:/a\n",
                     "cgroup/memory/a/memory.limit_in_bytes\t1000\n",
                     "cgroup/memory/a/memory.usage_in_bytes\t2000\n"}
            << None << None << std::uint64_t(0);
        QTest::newRow("v1 controller not in the line of memory")
            << Files{"proc/self/cgroup\t4:cpu:/a\n",
                     "cgroup/memory/a/memory.limit_in_bytes\t1000\n",
                     "cgroup/memory/a/memory.usage_in_bytes\t0\n"}
            << None << None << None;
        QTest::newRow("v2 cgroup, memory.high below memory.max")
            << Files{"proc/self/cgroup\t0::/user.slice/app\n",
                     "cgroup/cgroup.controllers\tmemory\n",
                     "cgroup/user.slice/app/memory.max\tmax\n",
                     "cgroup/user.slice/app/memory.high\t800000\n",
                     "cgroup/user.slice/app/memory.current\t300000\n",
                     "cgroup/user.slice/app/memory.stat\tanon 1\ninactive_file 1000\n",
                     "cgroup/user.slice/memory.max\tmax\n",
                     "cgroup/user.slice/memory.high\tmax\n"}
            << None << None << std::uint64_t(501000);
        QTest::newRow("v2 beneath v1 (hybrid)")
            << Files{"proc/self/cgroup\t0::/app\n", "cgroup/unified/app/memory.max\t600000\n",
                     "cgroup/unified/app/memory.current\t100000\n"}
            << None << None << std::uint64_t(500000);
        QTest::newRow("address space less what is mapped")
            << Files{meminfo, status} << std::uint64_t(3 << 20) << None << std::uint64_t(0);
        QTest::newRow("address space below the available memory")
            << Files{meminfo, status} << std::uint64_t(5 << 20) << None << std::uint64_t(1 << 20);
        QTest::newRow("data limit") << Files{meminfo, status} << None << std::uint64_t(1536 << 10)
                                    << std::uint64_t(512 << 10);
        QTest::newRow("the least of all")
            << Files{"proc/self/cgroup\t4:memory:/a\n",
                     "cgroup/memory/a/memory.limit_in_bytes\t3000000\n",
                     "cgroup/memory/a/memory.usage_in_bytes\t0\n", meminfo, status}
            << std::uint64_t(7 << 20) << std::uint64_t(2816 << 10) << std::uint64_t(1792 << 10);
    }

    void room()
    {
        QFETCH(Files, files);
        QFETCH(std::uint64_t, addressSpace);
        QFETCH(std::uint64_t, data);
        QFETCH(std::uint64_t, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QVERIFY(QDir(root.path()).mkpath("proc/self"));
        for (const QString& entry : files) {
            const QString path = root.filePath(entry.section('\t', 0, 0));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(entry.section('\t', 1).toUtf8());
        }
        MemorySources sources;
        sources.proc = root.filePath("proc").toStdString();
        sources.cgroups = root.filePath("cgroup").toStdString();
        sources.addressSpaceLimit = addressSpace;
        sources.dataLimit = data;
        QCOMPARE(MemoryRoom(sources), expected);
    }

    // The running process: some room, and never more than it may map.
    void currentProcess()
    {
        const MemorySources current = MemorySources::Current();
        const std::uint64_t room = MemoryRoom(current);
        QVERIFY(room > 0);
        QVERIFY(room <= current.addressSpaceLimit);
    }
};

QTEST_GUILESS_MAIN(TestMemoryRoom)
#include "test_memory_room.moc"
