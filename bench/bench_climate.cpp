/*
 * Times the reading of the yearly input: the climate load from disk, its parsing alone, and the
 * weekday table. The first two use the same climate file, so their difference is roughly what file
 * access, checks and storing cost. A load or parse error marks its benchmark as failed with the
 * message.
 */
#include <benchmark/benchmark.h>

#include "core/base/Text.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/Weekdays.h"

namespace {

const std::filesystem::path ShippedClimate =
    kv::ClimateDataFolder(KV_SOURCE_DIR) / "TRY Deutschland.try";

// The whole load as a run does it: read the file, check it, modify and store 8760 hours.
void BM_LoadClimateForSimulation(benchmark::State &state) {
    ClimateVariantSettings s;
    s.TEMULT = "1.1";
    s.TEADD = "-0.5";
    for (auto _ : state) {
        // New results for each iteration, so no load can reuse what an earlier one filled.
        ClimateYear year;
        ClimateLocationTexts texts;
        bool missing = false;
        auto r = LoadClimateForSimulation(ShippedClimate, s, year, texts, missing);
        if (!r.Ok())
            state.SkipWithError(r.Message.c_str());
        benchmark::DoNotOptimize(year.Climate.data());
    }
    // Counts 8760 hours per iteration, so the reported rate is hours of climate per second.
    state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_LoadClimateForSimulation)->Unit(benchmark::kMillisecond);

// The parsing alone, from lines already in memory.
void BM_ParseClimateData(benchmark::State &state) {
    std::vector<std::string> lines;
    // Read once before the loop, which keeps the disk out of the timing; finding the first data
    // line is still timed.
    kv::ReadTextLines(ShippedClimate, lines);
    const ClimateModifiers m;
    for (auto _ : state) {
        ClimateTable table;
        auto error =
            kv::ParseClimateData(lines, kv::ClimateFirstDataLine(lines), m, nullptr, "", table);
        if (error)
            state.SkipWithError(error->Message.c_str());
        benchmark::DoNotOptimize(table.data());
    }
    state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_ParseClimateData)->Unit(benchmark::kMillisecond);

void BM_ReadWeekdayTable(benchmark::State &state) {
    const auto file = kv::WeekdayFilePath(KV_SOURCE_DIR);
    for (auto _ : state)
        benchmark::DoNotOptimize(kv::ReadWeekdayTable(file));
}
BENCHMARK(BM_ReadWeekdayTable)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
