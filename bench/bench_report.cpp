// The variant window's summary page: the report of a variant of 50 zones composed anew, and the
// element balance of a year at one-minute steps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/TreeNode.h"
#include "core/project/ProjectElement.h"
#include "core/report/ElementBalance.h"
#include "core/report/ElementTable.h"
#include "core/report/ReportSections.h"
#include "core/report/SummaryReport.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace {

namespace fs = std::filesystem;

// Benchmarks the reading side of a variant's results: composing its summary report, filling its
// element table and computing its element balance. Each benchmark first builds an Env, which
// writes a project file with the wanted number of zones to the temp folder, opens it and refreshes
// the element states. It then calls RunVariantSimulation once before the timed loop, so the loop
// measures only the report, table or balance call. The balance benchmark also fills the result
// series by hand. Env sets process-wide state such as the start folder and the tree's message
// list.
struct Env {
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    std::unique_ptr<kv::ProjectTree> tree;
    fs::path file;

    // box.kvd with its first variant's zone repeated to `zones` zones.
    explicit Env(int zones) {
        StartFolder = fs::path(KV_SOURCE_DIR);
        kv::SetTreeMessageList(&messages);
        RegisterAllElementKinds();
        kv::InstallRunEntry();
        std::vector<std::string> lines;
        kv::ReadTextLines(fs::path(KV_TEST_DATA) / "engine" / "box.kvd", lines);
        std::size_t begin = 0, end = 0;
        while (kv::Trim(lines[begin]) != "BEGIN NODE_ZONE")
            ++begin;
        end = begin;
        while (kv::Trim(lines[end]) != "END NODE_ZONE")
            ++end;
        // The + 1 takes in the END line itself, since an iterator range stops before its end.
        std::vector<std::string> out(lines.begin(), lines.begin() + static_cast<long>(end) + 1);
        // Counts from 1 because `out` already holds the original zone: 50 zones means 49 copies.
        for (int z = 1; z < zones; ++z)
            for (std::size_t i = begin; i <= end; ++i) {
                std::string l = lines[i];
                // Each copy needs its own id. Adding z to a twelve-digit base keeps the last group
                // at twelve digits: z = 1 gives 100000000001, z = 49 gives 100000000049.
                if (kv::Trim(l).rfind("ZONE_ID", 0) == 0)
                    l = "      ZONE_ID = {B0B0B0B0-0000-4000-8000-" +
                        std::to_string(100000000000LL + z) + "}";
                else if (kv::Trim(l) == "NAME = Box")
                    l = "      NAME = Box " + std::to_string(z);
                out.push_back(l);
            }
        out.insert(out.end(), lines.begin() + static_cast<long>(end) + 1, lines.end());
        // The name depends on the zone count alone, so both 50-zone benchmarks use the same path,
        // one after the other.
        file = fs::temp_directory_path() / ("kv_bench_report_" + std::to_string(zones) + ".kvd");
        kv::WriteTextLinesAtomic(file, out);
        tree = OpenProject(file);
        RefreshElementStates();
    }
    // The tree goes first, while the message list is still registered; the global pointers are
    // cleared before the members die. The error_code overload keeps a failed removal from throwing
    // out of the destructor.
    ~Env() {
        tree.reset();
        kv::SetCurrentProjectTree(nullptr);
        kv::SetTreeMessageList(nullptr);
        std::error_code ec;
        fs::remove(file, ec);
    }
    kv::TreeNode *VariantNode() { return tree->GetFirstNode()->Item(0); }
};

// The report of 50 zones after an update pass, each zone with six walls and its loads.
void BM_SummaryReport50Zones(benchmark::State &state) {
    Env env(50);
    RunVariantSimulation(env.VariantNode(), false);
    kv::ReportContext context;
    std::size_t lines = 0;
    for (auto _ : state) {
        const kv::ReportLines r = kv::WriteSummaryReport(env.VariantNode(), context);
        lines = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    // The size of the last iteration's report.
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_SummaryReport50Zones)->Unit(benchmark::kMillisecond);

// The element table of the same variant.
void BM_ElementTable50Zones(benchmark::State &state) {
    Env env(50);
    RunVariantSimulation(env.VariantNode(), false);
    for (auto _ : state) {
        const kv::ElementTable t = kv::FillElementTable(env.VariantNode());
        benchmark::DoNotOptimize(t.Rows.data());
    }
}
BENCHMARK(BM_ElementTable50Zones)->Unit(benchmark::kMillisecond);

// The balance of a year at 60 steps per hour for one zone with six walls: the walk over
// 525,600 steps with the series the engine leaves (zone per step, walls per hour).
void BM_ElementBalanceYearAt60Steps(benchmark::State &state) {
    Env env(1);
    kv::TreeNode *vn = env.VariantNode();
    RunVariantSimulation(vn, false);
    TVariantData &v = *FindVariantData(vn);
    const std::size_t S = 60, H = HoursPerYear, N = S * H;
    // The loop needs a full year at 60 steps per hour, so the period, step count and validity are
    // set to match the series filled below.
    v.VarData.StartHour = 0;
    v.VarData.StepsPerHour = static_cast<int>(S);
    v.VarData.ResultHours = static_cast<int>(H);
    v.VarData.ResultsValid = 1;
    TData_Zone &zone = *AsZone(NodeElement(vn->Item(0)));
    auto &series = zone.ZoneData.ResultSeries;
    auto &tz = kv::ZoneRealSeries(series, kv::ZoneSeriesSlot::resTz);
    auto &qh = kv::ZoneRealSeries(series, kv::ZoneSeriesSlot::resQhc);
    auto &qwb = kv::ZoneRealSeries(series, kv::ZoneSeriesSlot::resQwb);
    // The temperature series holds one value more than there are steps; the two heat series hold
    // one per step.
    tz.assign(N + 1, 20);
    qh.resize(N);
    qwb.assign(N, 5);
    // A sine of amplitude 1000 gives both signs: one period is about 62,832 steps, or 1,047 hours,
    // so the year holds some eight swings.
    for (std::size_t n = 0; n < N; ++n)
        qh[n] = 1000 * std::sin(static_cast<double>(n) * 1e-4);
    // Wall temperatures are hourly, hence H values and not N.
    for (const kv::CollectedOpaque &o : kv::CollectOpaqueForReport(vn->Item(0)))
        o.Element->Data.TSurfaceSiSeries.assign(H, 18);
    for (auto _ : state) {
        const kv::ElementBalanceResult b = kv::ComputeElementBalance(vn, [](int) {});
        benchmark::DoNotOptimize(b.Points.data());
    }
    // Counts time steps as items, so the reported rate is steps per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(N));
}
BENCHMARK(BM_ElementBalanceYearAt60Steps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
