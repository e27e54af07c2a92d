#include "bench/read_floor.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/territory_fixture.h"

namespace {
using Clock = std::chrono::steady_clock;
}  // namespace

void RunReadFloor(benchmark::State& state)
{
    const auto& file = Territories().File(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const auto start = Clock::now();
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || fstat(fd, &info) != 0) {
            state.SkipWithError("cannot open the generated file");
            break;
        }
        const auto size = static_cast<std::size_t>(info.st_size);
        std::unique_ptr<char[]> bytes(new char[size]);
        const ssize_t got = read(fd, bytes.get(), size);
        close(fd);
        if (got != static_cast<ssize_t>(size)) {
            state.SkipWithError("short read of the generated file");
            break;
        }
        benchmark::DoNotOptimize(bytes.get());
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
