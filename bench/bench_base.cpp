/*
 * Times splitting one climate line into fields and summing their parsed numbers; a field that does
 * not parse adds 0, and the sum keeps the work alive.
 */
#include <benchmark/benchmark.h>

#include "core/base/Numbers.h"
#include "core/base/Text.h"

static void BM_SplitAndParseClimateLine(benchmark::State &state) {
    const std::string line = "  1  1  1   -2.3  1013  85  2.1  270  0  0  300  5";
    for (auto _ : state) {
        auto f = kv::SplitFields(line);
        Real sum = 0;
        for (auto &x : f) sum += kv::ParseReal(x).value_or(0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SplitAndParseClimateLine);
BENCHMARK_MAIN();
