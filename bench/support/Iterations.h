#pragma once
// The iterations a benchmark with a fixed count measures over, or a single one when the
// tests only run it to see that it still works (SHRINE_BENCH_ONCE set): its figures mean
// nothing then.

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {

inline benchmark::IterationCount FixedIterations(benchmark::IterationCount measured) {
    return std::getenv("SHRINE_BENCH_ONCE") ? 1 : measured;
}

}  // namespace bench
