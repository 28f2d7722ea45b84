// A building with a partition between every two neighbouring rooms: template 6 with its basement
// N times, each copy with an element between zones to the next zone (scale_project --adjacent N),
// beside the same building with the template's one such element (scale_project --zones N). What
// the core does with it: the opening (the file read, every element recalculated, the variant's
// update pass with its check, as scale_project --open does it) and a year's run.
//
//   bench_partitions [--benchmark_filter=...]
//
// Each benchmark runs once: under `valgrind --tool=callgrind` a filter that selects one gives its
// whole-process instructions (`--toggle-collect='*Measured*'` the measured action's alone), and
// under /usr/bin/time -v its peak memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/platform/ConsoleUi.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"

#include "../tools/ScaleProject.h"

namespace {

namespace fs = std::filesystem;

// The building made by scale_project `mode` ("--adjacent" or "--zones") from template 6.
fs::path Building(const std::string &mode, int rooms) {
    const fs::path file = fs::temp_directory_path() /
                          ("kv_bench_partitions" + mode + std::to_string(rooms) + "_" +
                           std::to_string(::getpid()) + ".kvd");
    if (kv::scale::Make(mode, rooms, fs::path(KV_SOURCE_DIR) / "Templates" / "template6.kvd",
                        file) != 0)
        return {};
    return file;
}

void InstallProgram() {
    static kv::ConsoleUi ui;
    static kv::MessageList messages;
    static bool installed = false;
    if (installed)
        return;
    kv::SetUiPort(&ui);
    kv::SetTreeMessageList(&messages);
    kv::RecordStartFolder(KV_SOURCE_DIR);
    RegisterAllElementKinds();
    kv::InstallRunEntry();
    installed = true;
}

__attribute__((noinline)) std::unique_ptr<kv::ProjectTree> MeasuredOpen(const fs::path &file) {
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
    if (tree)
        kv::ShellRefreshStates();
    return tree;
}

__attribute__((noinline)) void MeasuredRun(kv::TreeNode *variantNode) {
    CallRunVariantSimulation(variantNode, true);
}

void Open(benchmark::State &state, const std::string &mode) {
    InstallProgram();
    const fs::path file = Building(mode, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<kv::ProjectTree> tree = MeasuredOpen(file);
        if (!tree)
            state.SkipWithError("the project did not open");
        kv::SetCurrentProjectTree(nullptr);
    }
    fs::remove(file);
}

void Run(benchmark::State &state, const std::string &mode) {
    InstallProgram();
    const fs::path file = Building(mode, static_cast<int>(state.range(0)));
    std::unique_ptr<kv::ProjectTree> tree = MeasuredOpen(file);
    fs::remove(file);
    if (!tree) {
        state.SkipWithError("the project did not open");
        return;
    }
    kv::TreeNode *variantNode = tree->GetFirstNode()->Item(0);
    for (auto _ : state)
        MeasuredRun(variantNode);
    const S_Variant_Data &d = FindVariantData(variantNode)->VarData;
    state.counters["valid"] = d.ResultsValid == 1;
    state.counters["Qh_kWh"] = static_cast<double>(d.HeatingEnergy) / 1000;
    kv::SetCurrentProjectTree(nullptr);
}

void BM_OpenPartitions(benchmark::State &state) { Open(state, "--adjacent"); }
BENCHMARK(BM_OpenPartitions)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OpenOnePartition(benchmark::State &state) { Open(state, "--zones"); }
BENCHMARK(BM_OpenOnePartition)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RunPartitions(benchmark::State &state) { Run(state, "--adjacent"); }
BENCHMARK(BM_RunPartitions)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RunOnePartition(benchmark::State &state) { Run(state, "--zones"); }
BENCHMARK(BM_RunOnePartition)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
