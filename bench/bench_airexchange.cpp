// Speed of the driver with the zone loads: the box of six layered surfaces with scheduled
// infiltration (base and increased rates), ventilation, gains, a moisture source and thermal
// bridges, over a year; beside it the same box without them.
#include <benchmark/benchmark.h>

#include "../tests/core/EngineTestModel.h"
#include "core/engine/Driver.h"

using namespace kv;
using namespace kv::test;

namespace {

// One value per hour of the year in each series. The benchmark declares its `Loads` before the run
// built from it, so the series outlive that run.
struct Loads {
    std::vector<Real> heat, cool, gainsC, gainsR, n, extra, vent, tin, moisture;
    std::vector<std::int32_t> day;
};

VariantRun MakeRun(int stepsPerHour, Loads &l, bool withLoads) {
    // Built on the first call and shared by all later ones, so every variant runs under the same
    // climate.
    static const std::vector<ClimateHour> climate = SwingingClimate();
    const std::size_t hours = HoursPerYear;
    l.heat.assign(hours, 20);
    l.cool.assign(hours, 26);
    l.gainsC.resize(hours);
    l.gainsR.resize(hours);
    l.n.assign(hours, 0.5L);
    l.extra.resize(hours);
    l.vent.resize(hours);
    l.tin.assign(hours, 18);
    l.moisture.resize(hours);
    l.day.resize(hours);
    for (std::size_t h = 0; h < hours; ++h) {
        // Hours 8 to 17 of every day count as occupied, ten in all: h = 41 gives 41 % 24 = 17 and
        // is occupied, h = 42 gives 18 and is not.
        const bool office = h % 24 >= 8 && h % 24 < 18;
        l.gainsC[h] = office ? 80 : 10;
        l.gainsR[h] = office ? 120 : 0;
        l.extra[h] = office ? 2 : 0;
        l.day[h] = office ? 1 : 0;
        l.vent[h] = office ? 1 : 0;
        l.moisture[h] = office ? 0.1L : 0.02L;
    }
    ZoneRun zone = BoxZone(WallLayers(), 12);
    zone.Heating = zone.Cooling = true;
    zone.HeatSetPoint = l.heat;
    zone.CoolSetPoint = l.cool;
    // The set points above apply in both variants, so the two differ only by what is set here.
    // Without loads the series are still filled but not handed to the zone.
    if (withLoads) {
        zone.GainsConvective = l.gainsC;
        zone.GainsRadiative = l.gainsR;
        zone.MoistureGainKgPerH = l.moisture;
        zone.BridgeConductance = 2.5L;
        AirExchangeRun &a = zone.AirExchange;
        a.Present = true;
        a.Choice = 2;
        a.AirChange = l.n;
        a.ExtraAirChange = l.extra;
        a.DayCount = l.day;
        a.AddDay = true;
        a.Tn = 23;
        a.TeMinInc = 12;
        a.VentRate = l.vent;
        a.InletTemp = l.tin;
    }
    return BoxRun(climate, std::move(zone), stepsPerHour);
}

void BM_EngineYearBoxWithAirExchange(benchmark::State &state) {
    const int steps = static_cast<int>(state.range(0));
    const bool withLoads = state.range(1) != 0;
    Loads loads;
    VariantRun run = MakeRun(steps, loads, withLoads);
    PrepareRun(run, DefaultKindSteps());
    AllocateRunIrradiance(run, DefaultKindSteps(), true);
    // An untimed run first, so that one-time costs such as first touching memory stay out of the
    // measured iterations.
    RunHours(run, DefaultKindSteps());
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration runs from a newly prepared state, with the timer paused so that only the
        // hour loop counts. The irradiance is allocated once above and not again here.
        PrepareRun(run, DefaultKindSteps());
        state.ResumeTiming();
        const DriverResult r = RunHours(run, DefaultKindSteps());
        benchmark::DoNotOptimize(r);
    }
    // Taken from the last run, in Wh divided by 1000; comparing it between the variants shows
    // whether the loads took effect.
    state.counters["heating_kWh"] = run.Zones[0].Summary.HeatingEnergyWh / 1000;
    state.counters["steps"] = static_cast<double>(HoursPerYear) * steps;
}
BENCHMARK(BM_EngineYearBoxWithAirExchange)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);
// The second argument switches the loads off (0) or on (1). At 60 steps per hour the iterations
// are fixed at 3 to bound the duration.
BENCHMARK(BM_EngineYearBoxWithAirExchange)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
