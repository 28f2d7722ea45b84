// Benchmark program: loads a project file, runs every variant headless and prints the results of
// every zone with the wall and CPU time of each run.
//
//   kv_run [--exact] PROJECT.kvd [START_FOLDER]
//
// The start folder (default: the current directory) holds Lib/ClimateData with the climate files
// the variants name. Boxes the run would show go to standard error and are answered "Yes".
// --exact prints every zone figure to 21 digits and a digest of every result series the run left
// in the zone's and its elements' records, so two builds can be compared bit for bit; it prints
// no times.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/adjacent/AdjacentRecord.h"
#include "core/base/Numbers.h"
#include "core/engine/EnergyBalance.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerRecord.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/ConsoleUi.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowRecord.h"
#include "core/zone/ZoneElement.h"

namespace {

std::string Fixed(Real v, int decimals) { return kv::FormatFixed(v, decimals); }

// FNV-1a over the significant bytes of each value and the series' length.
class Digest {
public:
    void Add(const std::vector<Real> &series) {
        AddBytes(series.size());
        for (Real v : series) {
            unsigned char bytes[sizeof(Real)] = {};
            std::memcpy(bytes, &v, sizeof(Real));
            // An 80-bit value leaves padding bytes of no defined content.
            for (std::size_t i = 0; i < 10 && i < sizeof(Real); ++i)
                Byte(bytes[i]);
        }
    }
    template <class T> void AddBytes(const T &value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes)
            Byte(b);
    }
    std::uint64_t Value() const { return hash; }

private:
    void Byte(unsigned char b) {
        hash ^= b;
        hash *= 1099511628211ULL;
    }
    std::uint64_t hash = 1469598103934665603ULL;
};

void PrintDigest(const char *what, const Digest &d) {
    std::printf("    %s %016llx\n", what, static_cast<unsigned long long>(d.Value()));
}

void PrintExact(kv::VariantRunTarget &target) {
    for (int zi = 0; zi < target.ZoneCount(); ++zi) {
        TData_Zone &zone = target.Zone(zi);
        const S_Data_Zone &d = zone.ZoneData;
        std::printf("  exact zone %s\n", zone.NAME.c_str());
        for (Real v : d.RunResults.Values)
            std::printf("    %.21Lg\n", v);
        std::printf("    degree hours %.21Lg, problems %d, steps %d\n",
                    d.RunResults.OverTempDegreeHours,
                    static_cast<int>(d.RunResults.ConvergenceProblems),
                    static_cast<int>(d.RunResults.Count0));
        Digest zs;
        for (const auto &s : d.ResultSeries.RealSeries)
            zs.Add(s);
        for (std::int32_t v : d.ResultSeries.IntSeries)
            zs.AddBytes(v);
        PrintDigest("zone series", zs);
        for (const S_Var_BT_opak *r : zone.OpakRecords) {
            Digest e;
            for (const auto *s :
                 {&r->FproSeries, &r->QAbsSiSeries, &r->TSurfaceSiSeries, &r->TSurfaceSeSeries,
                  &r->QLayerSeries, &r->IrrBeam, &r->IrrDiffuse})
                e.Add(*s);
            for (const auto &section : r->Sections)
                for (const auto &sub : section.SubLayers) {
                    e.Add(sub.TStore);
                    e.Add(std::vector<Real>{sub.T});
                }
            PrintDigest("opaque", e);
        }
        for (const S_Var_BT_trans *r : zone.WindowRecords) {
            Digest e;
            for (const auto *s : {&r->resFtot, &r->resItrans, &r->resQabs, &r->resTsi, &r->resTse,
                                  &r->Ug_h, &r->Idir_h, &r->Idif_h})
                e.Add(*s);
            for (const auto &s : r->resTnode)
                e.Add(s);
            PrintDigest("window", e);
        }
        for (const S_Var_BT_ErdBT *r : zone.GroundRecords) {
            Digest e;
            for (const auto *s : {&r->QsiSeries, &r->TsiSeries, &r->TsbSeries, &r->QLayerSeries})
                e.Add(*s);
            PrintDigest("ground", e);
        }
        for (const S_Var_BT_InnenBT *r : zone.InnerRecords) {
            Digest e;
            for (const auto *s : {&r->Qabs1, &r->Qabs2, &r->Tsi1, &r->Tsi2, &r->Qlayer})
                e.Add(*s);
            PrintDigest("inner", e);
        }
    }
    // The variant's elements between zones once, after its zones.
    for (const S_ADJ_BT_opak *r : target.AdjacentRecords()) {
        Digest e;
        for (const auto *s : {&r->Qabs1, &r->Qabs2, &r->Ts1, &r->Ts2, &r->Qc12, &r->Qc21,
                              &r->QLayer, &r->Qsol, &r->Qto2})
            e.Add(*s);
        PrintDigest("between zones", e);
    }
}

} // namespace

int main(int argc, char **argv) {
    bool exact = false;
    if (argc > 1 && std::string(argv[1]) == "--exact") {
        exact = true;
        --argc;
        ++argv;
    }
    if (argc < 2) {
        std::cerr << "usage: kv_run [--exact] PROJECT.kvd [START_FOLDER]\n";
        return 2;
    }
    kv::ConsoleUi ui;
    kv::SetUiPort(&ui);
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    kv::RecordStartFolder(argc > 2 ? std::filesystem::path(argv[2]) : std::filesystem::path());
    RegisterAllElementKinds();
    kv::InstallRunEntry();

    std::unique_ptr<kv::ProjectTree> tree = OpenProject(argv[1]);
    if (!tree) {
        std::cerr << "kv_run: the project could not be loaded\n";
        return 1;
    }
    // As after opening in the program: every element recalculated, every variant updated.
    RefreshElementStates();
    int variants = 0;
    for (std::size_t r = 0; r < tree->Count(); ++r) {
        kv::TreeNode *project = tree->Item(r);
        for (std::size_t i = 0; i < project->Count(); ++i) {
            TVariantData *variant = FindVariantData(project->Item(i));
            if (!variant)
                continue;
            ++variants;
            messages.ClearMessages();
            // Nothing compares the inputs after this run: the variant keeps none.
            kv::VariantRunTarget target(*variant, kv::VariantRunTarget::Inputs::NotKept);
            const auto wall0 = std::chrono::steady_clock::now();
            const std::clock_t cpu0 = std::clock();
            const kv::RunReport report = kv::RunVariantSimulation(target, true);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            const double cpu = static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
            std::cout << "Variant: " << variant->NAME << "  (outcome "
                      << static_cast<int>(report.Outcome) << ", " << report.Driver.HoursDone
                      << " h)\n";
            const kv::VariantRun &model = target.Model();
            if (model.Zones.empty())
                std::cout << "  no zone to step\n";
            for (const kv::ZoneRun &z : model.Zones) {
                const kv::ZoneRunSummary &m = z.Summary;
                std::cout << "  Zone " << z.Name << ": heating "
                          << Fixed(m.HeatingEnergyWh / 1000, 3) << " kWh, cooling "
                          << Fixed(m.CoolingEnergyWh / 1000, 3) << " kWh, peak heating "
                          << Fixed(m.PeakHeatingW, 1) << " W, peak cooling "
                          << Fixed(m.PeakCoolingW, 1) << " W, T min/mean/max "
                          << Fixed(m.MinTemperature, 2) << " / " << Fixed(m.MeanTemperature, 2)
                          << " / " << Fixed(m.MaxTemperature, 2) << " degC\n";
                const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(z);
                std::printf("  energy balance: residual %.3e J of %.3e J\n",
                            static_cast<double>(b.Residual()), static_cast<double>(b.GrossJ));
            }
            if (exact)
                PrintExact(target);
            else
                std::printf("  wall %.3f s, CPU %.3f s, the run's allocation estimated %.1f MB\n",
                            wall, cpu, static_cast<double>(report.RunBytes) / 1e6);
            for (const auto &line : messages.Texts())
                std::cout << "  | " << line << "\n";
        }
    }
    if (variants == 0)
        std::cout << "no variant in the project\n";
    kv::SetTreeMessageList(nullptr);
    kv::SetUiPort(nullptr);
    return 0;
}
