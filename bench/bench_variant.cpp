// What the variant window's pages compute: a year's climate evaluation and the zone result table
// of a year at one-minute steps (built, summed and a screenful of cells formatted).
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/engine/ClimateLoad.h"
#include "core/engine/Weekdays.h"
#include "core/variant/ClimateEvaluation.h"
#include "core/variant/RegionMap.h"
#include "core/variant/ZoneResults.h"

namespace {

ClimateTable ShippedYear() {
    ClimateVariantSettings s;
    ClimateYear year;
    ClimateLocationTexts texts;
    bool missing = false;
    LoadClimateForSimulation(kv::ClimateDataFolder(KV_SOURCE_DIR) / "TRY Deutschland.try", s, year,
                             texts, missing);
    return year.Climate;
}

void BM_ClimateEvaluationYear(benchmark::State &state) {
    const ClimateTable climate = ShippedYear();
    kv::ClimateEvaluationInput in;
    in.Climate = &climate;
    in.Latitude = 48.8L;
    in.Longitude = 9.0L;
    in.RefMeridian = 15;
    in.GroundReflectance = 0.2L;
    in.Plane = {4, 0}; // south, vertical
    for (auto _ : state) {
        kv::ClimateYearTable t(in);
        benchmark::DoNotOptimize(t.Sums().YearItot);
    }
    state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_ClimateEvaluationYear)->Unit(benchmark::kMillisecond);

struct MinuteYear {
    ClimateTable climate = ShippedYear();
    std::vector<std::string> weekdays = kv::MakeWeekdayLines();
    std::vector<std::vector<Real>> tz, qz;
    kv::ZoneResultInput Input(int zones, int stepsPerHour = 60) {
        const size_t steps = static_cast<size_t>(stepsPerHour) * (HoursPerYear - 1);
        tz.assign(static_cast<size_t>(zones), std::vector<Real>(steps + 1));
        qz.assign(static_cast<size_t>(zones), std::vector<Real>(steps));
        for (size_t i = 0; i < steps; ++i)
            for (int z = 0; z < zones; ++z) {
                tz[static_cast<size_t>(z)][i] = 20 + std::sin(static_cast<double>(i) * 1e-3);
                qz[static_cast<size_t>(z)][i] = 1000 * std::cos(static_cast<double>(i) * 1e-3);
            }
        kv::ZoneResultInput in;
        in.StepsPerHour = stepsPerHour;
        in.HourCount = HoursPerYear;
        in.Climate = &climate;
        in.Weekdays = &weekdays;
        for (int z = 0; z < zones; ++z)
            in.Zones.push_back({"Zone", &tz[static_cast<size_t>(z)], &qz[static_cast<size_t>(z)]});
        return in;
    }
};

// Building the table of 525,541 rows and the monthly summary over all of them.
void BM_ZoneTableYearAtOneMinute(benchmark::State &state) {
    MinuteYear y;
    const kv::ZoneResultInput in = y.Input(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        kv::ZoneResultTable t(in);
        const kv::ZoneResultSummary s = t.Summary();
        benchmark::DoNotOptimize(s.YearHeatingWh);
    }
    state.SetItemsProcessed(state.iterations() * (60 * (HoursPerYear - 1) + 1));
}
BENCHMARK(BM_ZoneTableYearAtOneMinute)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The monthly summary of a year of many zones at hourly steps, walked in the window's pieces (a
// quarter of a million values a piece): the variant window and its report each walk it after a run.
void BM_ZoneSummaryOfManyZones(benchmark::State &state) {
    MinuteYear y;
    const int zones = static_cast<int>(state.range(0));
    const kv::ZoneResultTable t(y.Input(zones, 1));
    for (auto _ : state) {
        kv::ZoneResultTable::SummaryWalk walk(t);
        while (walk.Next(std::max(1, (1 << 18) / zones))) {
        }
        benchmark::DoNotOptimize(walk.Result().YearHeatingWh);
    }
    state.SetItemsProcessed(state.iterations() * zones * (HoursPerYear - 1));
}
BENCHMARK(BM_ZoneSummaryOfManyZones)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

// What a view pays per screen: 40 rows of every column formatted, anywhere in the year.
void BM_ZoneTableScreenOfCells(benchmark::State &state) {
    MinuteYear y;
    const kv::ZoneResultTable t(y.Input(4));
    int row = 2;
    for (auto _ : state) {
        for (int r = row; r < row + 40; ++r)
            for (int c = 0; c < t.Columns(); ++c)
                benchmark::DoNotOptimize(t.Cell(r, c));
        row = (row + 7919) % (t.Rows() - 50) + 2;
    }
    state.SetItemsProcessed(state.iterations() * 40 * t.Columns());
}
BENCHMARK(BM_ZoneTableScreenOfCells)->Unit(benchmark::kMicrosecond);

} // namespace

// The region map's picture, every pixel's colour once (what the climate page draws).
static void BM_RegionMapPicture(benchmark::State &state) {
    for (auto _ : state) {
        unsigned sum = 0;
        for (int y = 0; y < kv::RegionMapSize; ++y)
            for (int x = 0; x < kv::RegionMapSize; ++x)
                sum += kv::RegionMapPixel(x, y);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RegionMapPicture)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
