#pragma once

#include <benchmark/benchmark.h>

// The floor of loading a territory file: open, size, one read call into fresh
// memory, close. Times one such read of the generated file of state.range(0)
// records per iteration (manual time).
void RunReadFloor(benchmark::State& state);
