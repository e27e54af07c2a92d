// SPDX-License-Identifier: MIT
#include "bench/read_floor.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/territory_fixture.h"

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

// Members are set only once the whole file has been read; every failure leaves bytes_ null, which
// ok() reports, and nothing is thrown.
FreshBytes::FreshBytes(const std::filesystem::path& file, bool hugePages)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // An empty file counts as a failure too, since mmap refuses a length of zero.
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_size <= 0) {
        if (fd >= 0)
            close(fd);
        return;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    // Straight from the system, never a warm heap block that an earlier
    // iteration has faulted in already.
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
#ifdef MADV_HUGEPAGE
    // The advice has to come before the read, which is what faults the pages in. Its result is
    // ignored: if refused, ordinary pages serve.
    if (p != MAP_FAILED && hugePages)
        madvise(p, size, MADV_HUGEPAGE);
#endif
    if (p != MAP_FAILED) {
        const ssize_t got = read(fd, p, size);
        // A short read is a failure. The mapping is released here because the destructor unmaps
        // only when bytes_ is set.
        if (got == static_cast<ssize_t>(size)) {
            bytes_ = static_cast<unsigned char*>(p);
            size_ = size;
        } else {
            munmap(p, size);
            p = nullptr;
        }
    }
    if (bytes_)
        mapped_ = size;
    close(fd);
}

FreshBytes::~FreshBytes()
{
    if (bytes_)
        munmap(bytes_, mapped_);
}

void RunReadFloor(benchmark::State& state, bool hugePages)
{
    const auto& file = Territories().File(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // Declared before the clock starts, so that its destructor unmaps after the time has been
        // taken.
        std::optional<FreshBytes> bytes;
        const auto start = Clock::now();
        bytes.emplace(file, hugePages);
        // These two keep the compiler from treating the bytes as unused.
        benchmark::DoNotOptimize(bytes->data());
        benchmark::ClobberMemory();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!bytes->ok()) {
            state.SkipWithError("cannot read the generated file");
            break;
        }
        state.SetIterationTime(seconds);
    }
    // Iterations times file size lets the library print a throughput.
    state.SetBytesProcessed(state.iterations()
                            * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

void RunReleaseFloor(benchmark::State& state, bool hugePages)
{
    const auto& file = Territories().File(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::optional<FreshBytes> bytes;
        // The read is done before the clock starts, so the pages are resident and the unmapping
        // has real memory to free.
        bytes.emplace(file, hugePages);
        if (!bytes->ok()) {
            state.SkipWithError("cannot read the generated file");
            break;
        }
        const auto start = Clock::now();
        // Destroying the object runs munmap, the only work between the two clock readings.
        bytes.reset();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
