// Speed of the ground, inner and between-zones steps: two zones joined by a partition, each with
// external walls, one with a ground floor and an inner wall, over a year.
#include <benchmark/benchmark.h>

#include "../tests/core/EngineTestModel.h"
#include "core/engine/Driver.h"
#include "core/engine/Steps.h"

using namespace kv;
using namespace kv::test;

namespace {

const std::vector<ClimateHour> &Climate() {
    static const std::vector<ClimateHour> c = SwingingClimate();
    return c;
}

struct Model {
    std::vector<Real> heat = std::vector<Real>(HoursPerYear, 20);
    std::vector<Real> cool = std::vector<Real>(HoursPerYear, 26);
    std::vector<Real> tb = std::vector<Real>(HoursPerYear, 10);
    std::vector<Real> flow = std::vector<Real>(HoursPerYear, 30);
    VariantRun run;
};

ZoneRun Zone(const char *name, Model &m) {
    ZoneRun z;
    z.Name = name;
    z.Volume = 75;
    z.FloorArea = 30;
    z.HeatCapacity = 1.2L * 1005 * 75 + 5000 * 30;
    z.StartTemperature = 20;
    z.Heating = z.Cooling = true;
    z.HeatSetPoint = m.heat;
    z.CoolSetPoint = m.cool;
    return z;
}

OpaqueRun Wall(Real azimuth) {
    OpaqueRun e;
    e.Layers = WallLayers();
    e.Area = 15;
    e.Hci = 2.5L;
    e.HceFixed = 20;
    e.SolarWeight = 15;
    e.Azimuth = azimuth;
    e.Tilt = 90;
    return e;
}

// `joined`: the partition is an element between zones; otherwise each zone gets an adiabatic
// ground element of the same construction in its place (the cost without the group).
void Build(Model &m, int stepsPerHour, bool joined) {
    VariantRun &run = m.run;
    run.Settings.StartHour = 0;
    run.Settings.EndHour = HoursPerYear;
    run.Settings.StepsPerHour = stepsPerHour;
    run.Settings.IterationCode = joined ? 25 : 1;
    run.Settings.Site = {48.8L, 9.0L, 15.0L};
    run.Climate = Climate();
    run.Zones = {Zone("West", m), Zone("East", m)};
    run.Zones[0].Opaque = {Wall(270), Wall(180)};
    run.Zones[1].Opaque = {Wall(90), Wall(0)};
    GroundRun floor;
    floor.Area = 30;
    floor.Sections = {
        SectionOf({Layer(0.2L, 2.0L, 2400, 1000, 4), Layer(0.1L, 0.04L, 30, 1400, 2)}, 30)};
    floor.Fsi = 30;
    floor.BoundKind = 0;
    floor.Tb = m.tb;
    run.Zones[0].Ground.push_back(floor);
    InnerRun inner;
    inner.Area = 20;
    inner.Sections = {SectionOf({Layer(0.115L, 0.8L, 1600, 1000, 3)}, 20)};
    inner.Fs1 = inner.Fs2 = 20;
    run.Zones[1].Inner.push_back(inner);
    const std::vector<LayerSpec> partition = {Layer(0.175L, 0.99L, 1800, 1000, 4)};
    if (joined) {
        AdjacentRun p;
        p.Area = 12;
        p.Sections = {SectionOf(partition, 12)};
        p.Fs1 = p.Fs2 = 12;
        p.Zone1 = 0;
        p.Zone2 = 1;
        p.Flow12 = m.flow;
        p.Flow21 = m.flow;
        run.Adjacent = {p};
        AdjacentRun &e = run.Adjacent.back();
        e.Zones[0] = &run.Zones[0];
        e.Zones[1] = &run.Zones[1];
        run.Zones[0].AdjacentFaces.push_back({&e, 0});
        run.Zones[1].AdjacentFaces.push_back({&e, 1});
    } else {
        GroundRun half;
        half.Area = 12;
        half.Sections = {SectionOf(partition, 12)};
        half.Fsi = 12;
        half.BoundKind = 5;
        run.Zones[0].Ground.push_back(half);
        run.Zones[1].Ground.push_back(half);
    }
    for (ZoneRun &z : run.Zones)
        SumTotalsFromElements(z);
}

void BM_LayeredYear(benchmark::State &state) {
    Model m;
    Build(m, static_cast<int>(state.range(0)), state.range(1) != 0);
    PrepareRun(m.run, DefaultKindSteps());
    AllocateRunIrradiance(m.run, DefaultKindSteps(), true);
    DriverResult r;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRun(m.run, DefaultKindSteps());
        state.ResumeTiming();
        r = RunHours(m.run, DefaultKindSteps());
        benchmark::DoNotOptimize(r);
    }
    state.counters["iterations_max"] = r.Stats.MaxIterations;
    state.counters["heating_kWh"] =
        (m.run.Zones[0].Summary.HeatingEnergyWh + m.run.Zones[1].Summary.HeatingEnergyWh) / 1000;
}

} // namespace

// Arguments: steps per hour; 1 with the partition between the zones, 0 with it split into two
// adiabatic halves.
BENCHMARK(BM_LayeredYear)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({60, 0})
    ->Args({60, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
