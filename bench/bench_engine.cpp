// Speed of the driver: a one-zone box of six layered surfaces over a year.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include "../tests/core/EngineTestModel.h"
#include "core/engine/Driver.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"

using namespace kv;
using namespace kv::test;

namespace {

const std::vector<ClimateHour> &Climate() {
    static const std::vector<ClimateHour> c = SwingingClimate();
    return c;
}

VariantRun MakeRun(int stepsPerHour, std::vector<Real> &heat, std::vector<Real> &cool) {
    heat.assign(HoursPerYear, 20);
    cool.assign(HoursPerYear, 26);
    ZoneRun zone = BoxZone(WallLayers(), 12);
    zone.Heating = zone.Cooling = true;
    zone.HeatSetPoint = heat;
    zone.CoolSetPoint = cool;
    return BoxRun(Climate(), std::move(zone), stepsPerHour);
}

// Times the hour loop alone (the irradiance of the surfaces is already allocated, as in every run
// after the first when neither climate nor orientation changed). A warm-up run first touches the
// series' memory, whose page faults a real run pays once, not per zone and step.
void TimeHourLoop(benchmark::State &state, VariantRun &run, bool warmUp) {
    PrepareRun(run, DefaultKindSteps());
    AllocateRunIrradiance(run, DefaultKindSteps(), true);
    if (warmUp)
        RunHours(run, DefaultKindSteps());
    for (auto _ : state) {
        state.PauseTiming();
        PrepareRun(run, DefaultKindSteps());
        state.ResumeTiming();
        const DriverResult r = RunHours(run, DefaultKindSteps());
        benchmark::DoNotOptimize(r);
    }
}

void BM_EngineYearBox(benchmark::State &state) {
    const int steps = static_cast<int>(state.range(0));
    std::vector<Real> heat, cool;
    VariantRun run = MakeRun(steps, heat, cool);
    TimeHourLoop(state, run, false);
    state.counters["heating_kWh"] = run.Zones[0].Summary.HeatingEnergyWh / 1000;
    state.counters["steps"] = static_cast<double>(HoursPerYear) * steps;
}
BENCHMARK(BM_EngineYearBox)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineYearBox)->Arg(60)->Iterations(3)->Unit(benchmark::kMillisecond);

// The hour loop with 1 to 16 such zones at 4 steps per hour: the cost is proportional to the zones.
void BM_EngineYearZones(benchmark::State &state) {
    std::vector<Real> heat, cool;
    VariantRun run = MakeRun(4, heat, cool);
    const ZoneRun one = run.Zones[0];
    for (int z = 1; z < state.range(0); ++z) {
        run.Zones.push_back(one);
        run.Zones.back().Name = "Box " + std::to_string(z + 1);
    }
    TimeHourLoop(state, run, true);
    state.counters["zones"] = static_cast<double>(run.Zones.size());
}
BENCHMARK(BM_EngineYearZones)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond);

// The allocation of a year's irradiance for the six surfaces.
void BM_EngineIrradianceYear(benchmark::State &state) {
    std::vector<Real> heat, cool;
    VariantRun run = MakeRun(1, heat, cool);
    PrepareRun(run, DefaultKindSteps());
    for (auto _ : state)
        AllocateRunIrradiance(run, DefaultKindSteps(), true);
}
BENCHMARK(BM_EngineIrradianceYear)->Unit(benchmark::kMillisecond);

// The whole run of a year at 60 steps per hour, once, with the resident memory it leaves.
void BM_EngineYearBoxResidentMemory(benchmark::State &state) {
    for (auto _ : state) {
        std::vector<Real> heat, cool;
        VariantRun run = MakeRun(60, heat, cool);
        PrepareRun(run, DefaultKindSteps());
        AllocateRunIrradiance(run, DefaultKindSteps(), true);
        const DriverResult r = RunHours(run, DefaultKindSteps());
        benchmark::DoNotOptimize(r);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["maxRSS_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    }
}
BENCHMARK(BM_EngineYearBoxResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A whole run of the box project's first variant through the run entry: climate load, the zone's
// preparation, the model from the records, the year and the results back into the records.
void BM_EngineBoxProjectRun(benchmark::State &state) {
    ScriptedUiPort ui;
    ui.DefaultAnswer = MsgAnswer::Yes;
    SetUiPort(&ui);
    MessageList messages;
    SetTreeMessageList(&messages);
    StartFolder = KV_SOURCE_DIR;
    RegisterAllElementKinds();
    InstallRunEntry();
    std::unique_ptr<ProjectTree> tree =
        OpenProject(std::filesystem::path(KV_TEST_DATA) / "engine" / "box.kvd");
    if (!tree) {
        state.SkipWithError("box.kvd not loaded");
        return;
    }
    RefreshElementStates();
    TVariantData *variant = FindVariantData(tree->GetFirstNode()->Item(0));
    for (auto _ : state) {
        VariantRunTarget target(*variant, VariantRunTarget::Inputs::NotKept);
        const RunReport r = RunVariantSimulation(target, true);
        benchmark::DoNotOptimize(r);
    }
    state.counters["heating_kWh"] = static_cast<double>(variant->VarData.HeatingEnergy / 1000);
    tree.reset();
    SetCurrentProjectTree(nullptr);
    SetTreeMessageList(nullptr);
    SetUiPort(nullptr);
}
BENCHMARK(BM_EngineBoxProjectRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
