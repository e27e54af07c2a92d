// SPDX-License-Identifier: MIT
// The memory room of a process read from fake /proc and cgroup folders: each
// limit alone, the least of several, the levels above a cgroup, and what a
// limit counts as used.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <pthread.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "tables/memory_room.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells of the address sanitizer through __has_feature, GCC through __SANITIZE_ADDRESS__, so
// the conditions below ask for both names.
#define OSAGO_ASAN 1
#endif
#endif

namespace {

constexpr std::uint64_t None = MemorySources::NoLimit;
// What a v1 cgroup without a limit reports: 2^63 less a page of 4096 bytes. Rows put it on the
// upper levels, where it must not count as the least.
const char* const V1None = "9223372036854771712\n";

// "path\tcontent" a file, below the fake root.
using Files = QStringList;

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(OSAGO_ASAN)                   \
    && !defined(OSAGO_UNDER_EMULATOR)
// In a child, with the arenas shared under an address-space limit that leaves
// room for the stacks of 320 MiB of threads and 32 MiB besides: starts them,
// each taking memory and holding it until all have started. An arena of a
// thread's own would take 64 MiB of that room, and a later thread could not
// start. The child's status: 0 where every thread started.
int ThreadsStartUnderLimit()
{
    // The limit and the malloc setting hold for a whole process, so a child changes them and the
    // parent, which waits, keeps its own address space for the later tests.
    const pid_t child = fork();
    if (child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal gives -1, so the caller does not take it for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pthread_attr_t defaults;
    std::size_t stack = 0;
    // Statuses 3 to 5 mean that the setup failed, 1 that a thread did not start. _exit leaves out
    // the exit handlers and static destructors inherited from the test program.
    if (pthread_getattr_default_np(&defaults) != 0
        || pthread_attr_getstacksize(&defaults, &stack) != 0 || stack == 0)
        _exit(3);
    // Stacks of 8 MiB, for example, give 320 / 8 = 40 threads.
    const int count = int((std::size_t(320) << 20) / stack);
    std::uint64_t mapped = 0;
    {
        QFile status("/proc/self/status");
        if (!status.open(QIODevice::ReadOnly))
            _exit(4);
        // The number follows the seven characters of "VmSize:" and is in kB; the shift by 10 turns
        // it into bytes.
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                mapped = line.mid(7).trimmed().split(' ').first().toULongLong() << 10;
    }
    rlimit limit{};
    getrlimit(RLIMIT_AS, &limit);
    // A soft limit may not exceed the hard one, hence the min. The 32 MiB of slack are half of one
    // 64 MiB arena, so an arena for a thread would take the room of later stacks.
    limit.rlim_cur =
        std::min<std::uint64_t>(limit.rlim_max, mapped + std::uint64_t(count) * stack + (32 << 20));
    // The limit has to be set first, since the sharing reports false without one, and both have to
    // precede the threads, which get their arenas when they first allocate.
    if (setrlimit(RLIMIT_AS, &limit) != 0 || !ShareOneMallocArenaUnderLimit())
        _exit(5);
    std::atomic<int> started = 0;
    std::atomic<bool> release = false;
    std::vector<std::thread> threads;
    // Sized before the threads start, so that each writes a slot of its own and no growth moves
    // the slots meanwhile.
    std::vector<std::unique_ptr<std::vector<char>>> taken(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        try {
            threads.emplace_back([&, i] {
                taken[std::size_t(i)] = std::make_unique<std::vector<char>>(4096, 'x');
                ++started;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        } catch (const std::exception&) {
            // std::thread throws when the system refuses a thread; the count then stays short and
            // the status becomes 1.
            break;
        }
        // Waits until the new thread has made its allocation, so the next one starts with that
        // memory already taken.
        while (started < i + 1)
            std::this_thread::yield();
    }
    // Set after a break as well, or the joins would wait for threads still looping on it.
    release = true;
    for (std::thread& thread : threads)
        thread.join();
    _exit(started == count ? 0 : 1);
}
#endif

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
        // These sizes are what the limits below lose: 4 MiB from the address space and 1 MiB from
        // the data limit.
        const QString status =
            "proc/self/status\tName:\tx\nVmSize:\t    4096 kB\nVmData:\t1024 kB\n";

        QTest::newRow("nothing known") << Files{} << None << None << None;
        QTest::newRow("available memory")
            << Files{meminfo} << None << None << std::uint64_t(2 << 20);
        // 1000000 - 400000 + 100000 = 700000. The total_ line counts, not the 7 before it, and the
        // 2 MiB available are more.
        QTest::newRow("v1 cgroup, reclaimable file pages count as room")
            << Files{"proc/self/cgroup\t5:cpu,cpuacct:/\n4:memory:/a/b\n",
                     "cgroup/memory/a/b/memory.limit_in_bytes\t1000000\n",
                     "cgroup/memory/a/b/memory.usage_in_bytes\t400000\n",
                     "cgroup/memory/a/b/memory.stat\tinactive_file 7\ntotal_inactive_file 100000\n",
                     QString("cgroup/memory/a/memory.limit_in_bytes\t") + V1None,
                     QString("cgroup/memory/memory.limit_in_bytes\t") + V1None,
                     meminfo}
            << None << None << std::uint64_t(700000);
        // The inner level leaves 600000, the one above 500000 - 450000 = 50000. The controller is
        // also found in a shared list, "cpu,memory".
        QTest::newRow("v1 cgroup, a level above is tighter")
            << Files{"proc/self/cgroup\t4:cpu,memory:/a/b\n",
                     "cgroup/memory/a/b/memory.limit_in_bytes\t1000000\n",
                     "cgroup/memory/a/b/memory.usage_in_bytes\t400000\n",
                     "cgroup/memory/a/memory.limit_in_bytes\t500000\n",
                     "cgroup/memory/a/memory.usage_in_bytes\t450000\n"}
            << None << None << std::uint64_t(50000);
        // 1000 - 2000 must end at 0; unsigned arithmetic would wrap to a huge room.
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
        // 800000 - 300000 + 1000 = 501000; "max" sets no limit on either level.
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
        // There is no memory.stat here, so nothing is added: 600000 - 100000 = 500000.
        QTest::newRow("v2 beneath v1 (hybrid)")
            << Files{"proc/self/cgroup\t0::/app\n", "cgroup/unified/app/memory.max\t600000\n",
                     "cgroup/unified/app/memory.current\t100000\n"}
            << None << None << std::uint64_t(500000);
        // 3 MiB allowed against 4 MiB mapped leaves 0, although 2 MiB are available.
        QTest::newRow("address space less what is mapped")
            << Files{meminfo, status} << std::uint64_t(3 << 20) << None << std::uint64_t(0);
        QTest::newRow("address space below the available memory")
            << Files{meminfo, status} << std::uint64_t(5 << 20) << None << std::uint64_t(1 << 20);
        QTest::newRow("data limit") << Files{meminfo, status} << None << std::uint64_t(1536 << 10)
                                    << std::uint64_t(512 << 10);
        // The cgroup leaves 3000000 bytes, the system 2 MiB, the address space 7 - 4 = 3 MiB and
        // the data limit 2816 - 1024 = 1792 KiB, which is the least.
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
        // Made even for a row without files, so "nothing known" meets an empty folder.
        QVERIFY(QDir(root.path()).mkpath("proc/self"));
        for (const QString& entry : files) {
            const QString path = root.filePath(entry.section('\t', 0, 0));
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            // Closed at the end of the loop's step, which flushes it before MemoryRoom reads.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Just the first tab parts path from content; later ones, as in "Name:\tx", stay in
            // the file.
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

    // Under an address-space limit each thread's own malloc arena would
    // reserve 64 MiB, and after a few no thread could start (a thread pool's
    // caller would then wait for ever): with the arena shared they all start.
    void threadsStartUnderAnAddressSpaceLimit()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(OSAGO_ASAN)
        QSKIP("the address sanitizer needs more address space than any limit leaves");
#elif defined(OSAGO_UNDER_EMULATOR)
        QSKIP("an emulator such as qemu-user maps its own memory within the limit");
#elif defined(__GLIBC__)
        QCOMPARE(ThreadsStartUnderLimit(), 0);
#else
        QSKIP("glibc's arenas only");
#endif
    }

    void nothingCappedWithoutALimit()
    {
        MemorySources none;
        // Passed explicitly, so a limit on the test's own process cannot change the result.
        none.addressSpaceLimit = none.dataLimit = MemorySources::NoLimit;
        QVERIFY(!ShareOneMallocArenaUnderLimit(none));
    }
};

QTEST_GUILESS_MAIN(TestMemoryRoom)
#include "test_memory_room.moc"
