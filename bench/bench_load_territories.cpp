// SPDX-License-Identifier: MIT
// Reading the territory file against the floor of reading the same bytes with
// one read call into fresh memory: the records in place (ReadTerritoryFile, as
// the dialog reads them) and the decoded list (support::LoadTerritoryList). The ratios
// to BM_ReadFloor at the same size are the figures; all are measured in the
// same run. Large buffers of records are in huge pages where the kernel
// offers them, so they are also held to a read into such pages, and their
// release at close to the unmapping of the floor's small pages.

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/ratio_report.h"
#include "bench/read_floor.h"
#include "bench/territory_fixture.h"
#include "support/territory_list.h"
#include "tables/territory_file.h"
#include "tables/territory_records.h"

namespace {

using Clock = std::chrono::steady_clock;

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000)->Arg(150000)->Arg(3000000)->UseManualTime()->Unit(
        benchmark::kMicrosecond);
}

// Open, size, one read into fresh memory, close: what any reader must at least do.
void BM_ReadFloor(benchmark::State& state)
{
    RunReadFloor(state);
}
BENCHMARK(BM_ReadFloor)->Apply(Sizes);

// The same read into memory in huge pages.
void BM_ReadFloorHuge(benchmark::State& state)
{
    RunReadFloor(state, true);
}
BENCHMARK(BM_ReadFloorHuge)->Apply(Sizes);

void BM_ReleaseFloor(benchmark::State& state)
{
    RunReleaseFloor(state);
}
// The timed part is a small share of each iteration: a fixed count keeps the run short.
BENCHMARK(BM_ReleaseFloor)->Apply(Sizes)->Iterations(20);

// The records given back, as the dialog does when it goes.
void BM_ReleaseRecords(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto& file = Territories().File(records);
    for (auto _ : state) {
        TerritoryRecords read = ReadTerritoryFile(file);
        if (read.size() != records) {
            state.SkipWithError("the generated file did not read whole");
            break;
        }
        const auto start = Clock::now();
        read = TerritoryRecords();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_ReleaseRecords)->Apply(Sizes)->Iterations(20);

// The records are released outside the timing: the dialog does that when it goes.
void BM_ReadTerritoryFile(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto& file = Territories().File(records);
    for (auto _ : state) {
        TerritoryRecords read;
        const auto start = Clock::now();
        read = ReadTerritoryFile(file);
        benchmark::DoNotOptimize(read.Bytes(0));
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (read.size() != records) {
            state.SkipWithError("the generated file did not read whole");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations()
                            * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_ReadTerritoryFile)->Apply(Sizes);

void BM_LoadTerritories(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto& file = Territories().File(records);
    for (auto _ : state) {
        const auto start = Clock::now();
        const TerritoryList list = support::LoadTerritoryList(file);
        benchmark::DoNotOptimize(list.data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (list.size() != records) {
            state.SkipWithError("the generated file did not load whole");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations()
                            * static_cast<std::int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_LoadTerritories)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv)
{
    std::vector<Ratio> ratios;
    for (const char* size : {"1000", "10000", "150000", "3000000"}) {
        const bool small = std::string(size) == "1000";
        ratios.push_back({std::string("ReadTerritoryFile, ") + size + " records",
                          {std::string("BM_ReadTerritoryFile/") + size},
                          {std::string("BM_ReadFloor/") + size},
                          small ? 1.3 : 1.5,
                          0,
                          {}});
        ratios.push_back({"  against a read into huge pages",
                          {std::string("BM_ReadTerritoryFile/") + size},
                          {std::string("BM_ReadFloorHuge/") + size},
                          0,
                          0,
                          {}});
        ratios.push_back({"  given back, against unmapping small pages",
                          {std::string("BM_ReleaseRecords/") + size},
                          {std::string("BM_ReleaseFloor/") + size},
                          0,
                          0,
                          {}});
        ratios.push_back({std::string("LoadTerritories, ") + size + " records",
                          {std::string("BM_LoadTerritories/") + size},
                          {std::string("BM_ReadFloor/") + size},
                          0,
                          0,
                          {}});
    }
    return RunWithRatios(argc, argv, ratios);
}
