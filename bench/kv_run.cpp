// Benchmark program: loads a project file, runs every variant headless and prints the results of
// every zone with the wall and CPU time of each run.
//
//   kv_run PROJECT.kvd [START_FOLDER]
//
// The start folder (default: the current directory) holds Lib/ClimateData with the climate files
// the variants name. Boxes the run would show go to standard error and are answered "Yes".
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/base/Numbers.h"
#include "core/engine/EnergyBalance.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"

namespace {

class ConsoleUi : public kv::UiPort {
public:
    kv::MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon,
                             kv::MsgButtons buttons) override {
        std::cerr << (title.empty() ? std::string("BOX") : title) << ": " << text << "\n";
        return kv::FitAnswer(kv::MsgAnswer::Yes, buttons);
    }
    bool ChooseFile(kv::FileChoice &) override { return false; }
    void processEvents() override {}
};

std::string Fixed(Real v, int decimals) { return kv::FormatFixed(v, decimals); }

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::cerr << "usage: kv_run PROJECT.kvd [START_FOLDER]\n";
        return 2;
    }
    ConsoleUi ui;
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
            kv::VariantRunTarget target(*variant);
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
            std::printf("  wall %.3f s, CPU %.3f s\n", wall, cpu);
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
