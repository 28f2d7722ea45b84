// The monthly table of a window between zones: five series of a year read row by row through
// the result table, at 1 and 60 steps per hour.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/adjacent/AdjWindowViews.h"
#include "core/results/SeriesResultTable.h"

namespace {

void BM_ADJWindowMonthly(benchmark::State &state) {
    const int steps = static_cast<int>(state.range(0));
    const std::size_t n = static_cast<std::size_t>(8760 * steps);
    std::vector<std::vector<Real>> values(5, std::vector<Real>(n));
    std::vector<kv::SeriesResultTable::Series> s;
    for (int k = 0; k < 5; ++k) {
        std::vector<Real> &v = values[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < n; ++i)
            v[i] = 50 * std::sin(static_cast<double>(i) * 1e-3 + k);
        s.push_back({"S" + std::to_string(k), "[W]", &v});
    }
    const kv::SeriesResultTable table(std::move(s), steps);
    const int first = kv::SeriesResultTable::FirstSeries;
    for (auto _ : state) {
        const ADJWindowMonthly m =
            ADJWindowMonthlyValues(table, first + 3, first + 2, first + 4, 1.5L, steps);
        benchmark::DoNotOptimize(m.Year.Flow);
    }
    state.counters["rows"] = static_cast<double>(n);
}

} // namespace

BENCHMARK(BM_ADJWindowMonthly)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
