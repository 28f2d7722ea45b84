// What keeping a run's results valid costs in a variant of N rooms (template 1's room N times, as
// scale_project --zones N makes it), after a year's run (the second, so that the run started from
// valid results), so that every zone holds its results: building the variant's inputs as one text,
// and a notice that a zone changed with no input changed (what an editor's OK sets off: the
// variant's recalculation and the update pass, each asking whether the results stay). The counter
// `builds` is how often the inputs were built per iteration.
//
//   bench_result_inputs [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/platform/ConsoleUi.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"

#include "../tools/ScaleProject.h"

namespace {

namespace fs = std::filesystem;

// Template 1 with its first zone `zones` times: the project scale_project --zones makes.
fs::path RoomsProject(int zones) {
    const fs::path file = fs::temp_directory_path() / ("kv_bench_rooms_" + std::to_string(zones) +
                                                       "_" + std::to_string(::getpid()) + ".kvd");
    kv::scale::Make("--zones", zones, fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd",
                    file);
    return file;
}

// The program's tree with the project open and its variant run, once per size.
struct RunProject {
    std::unique_ptr<kv::TreeCommands> commands;
    kv::TreeNode *variantNode = nullptr;
    TVariantData *variant = nullptr;
    kv::TreeNode *zoneNode = nullptr;
    bool ok = false;

    explicit RunProject(int zones) {
        commands = std::make_unique<kv::TreeCommands>();
        const fs::path file = RoomsProject(zones);
        const bool opened = OpenProjectFile(commands->Tree(), file);
        fs::remove(file);
        if (!opened)
            return;
        RefreshElementStates();
        variantNode = commands->Tree().GetFirstNode()->Item(0);
        variant = FindVariantData(variantNode);
        zoneNode = variantNode->Item(0);
        // Run twice, as START is pressed again: the second run starts from valid results.
        CallRunVariantSimulation(variantNode, true);
        CallRunVariantSimulation(variantNode, true);
        ok = variant->VarData.ResultsValid == 1;
    }
};

RunProject &Project(int zones) {
    static kv::ConsoleUi ui;
    static bool installed = false;
    if (!installed) {
        kv::SetUiPort(&ui);
        kv::RecordStartFolder(KV_SOURCE_DIR);
        RegisterAllElementKinds();
        kv::InstallRunEntry();
        installed = true;
    }
    static std::map<int, std::unique_ptr<RunProject>> projects;
    if (!projects.count(zones)) {
        // One project at a time: a year of results of 200 rooms is some gigabytes.
        projects.clear();
        projects[zones] = std::make_unique<RunProject>(zones);
    }
    RunProject &p = *projects[zones];
    p.commands->MakeCurrent();
    return p;
}

// `act` on the benchmark's project after its run (a skip when it did not run), with the builds
// of the inputs it cost per iteration; the project after the last.
template <class Act> RunProject *CountBuilds(benchmark::State &state, Act act) {
    RunProject &p = Project(static_cast<int>(state.range(0)));
    if (!p.ok) {
        state.SkipWithError("the project did not run");
        return nullptr;
    }
    const std::uint64_t builds = kv::InputBuilds();
    for (auto _ : state)
        act(p);
    state.counters["builds"] = benchmark::Counter(static_cast<double>(kv::InputBuilds() - builds),
                                                  benchmark::Counter::kAvgIterations);
    return &p;
}

void BM_InputsAfterARun(benchmark::State &state) {
    CountBuilds(state,
                [](RunProject &p) { benchmark::DoNotOptimize(kv::VariantInputs(*p.variant)); });
}

void BM_UnchangedZoneNotice(benchmark::State &state) {
    const RunProject *p =
        CountBuilds(state, [](RunProject &r) { r.commands->NotifyChildrenChanged(r.variantNode); });
    if (p && p->variant->VarData.ResultsValid != 1)
        state.SkipWithError("the results ended");
}

} // namespace

// By size, so that each variant is run once.
int main(int argc, char **argv) {
    for (const int zones : {10, 200}) {
        benchmark::RegisterBenchmark("BM_InputsAfterARun", BM_InputsAfterARun)
            ->Arg(zones)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_UnchangedZoneNotice", BM_UnchangedZoneNotice)
            ->Arg(zones)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
