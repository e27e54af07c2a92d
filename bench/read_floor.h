// SPDX-License-Identifier: MIT
#pragma once

#include <benchmark/benchmark.h>
#include <cstddef>
#include <filesystem>

// The bytes of a file taken with one read call into fresh memory: pages newly
// mapped, which the read faults in, as the first use of a fresh buffer must.
// Empty on failure.
class FreshBytes {
public:
    // In huge pages where the kernel offers them when `hugePages`.
    explicit FreshBytes(const std::filesystem::path& file, bool hugePages = false);
    ~FreshBytes();
    FreshBytes(const FreshBytes&) = delete;
    FreshBytes& operator=(const FreshBytes&) = delete;

    const unsigned char* data() const { return bytes_; }
    std::size_t size() const { return size_; }
    bool ok() const { return bytes_ != nullptr; }

private:
    unsigned char* bytes_ = nullptr;
    std::size_t mapped_ = 0;
    std::size_t size_ = 0;
};

// The floor of loading a territory file: open, size, one read call into fresh
// memory, close. Times one such read of the generated file of state.range(0)
// records per iteration (manual time); the memory is given back outside the timing.
void RunReadFloor(benchmark::State& state, bool hugePages = false);
// Giving such bytes back: the time of the unmapping alone, per iteration.
void RunReleaseFloor(benchmark::State& state, bool hugePages = false);
