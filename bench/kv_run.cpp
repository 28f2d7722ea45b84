// Benchmark program: loads a project file, runs every variant headless and prints the results of
// every zone with the wall and CPU time of each run.
//
//   kv_run [--exact] [--help] PROJECT.kvd [START_FOLDER]
//   kv_run [--exact] --each [START_FOLDER]
//
// The options (--exact, --each, --help) may stand anywhere among the arguments; after "--" every
// argument is a file. An option it does not know, or a file too many, is refused with the usage
// (exit status 2), so a mistyped option never runs without what it asked for.
// --each reads the projects from standard input, one file name a line, and runs each as it comes,
// as a run of its own would, ending its output with the line "end of project, status N" (N the
// exit status that run would have had); it ends with its input. A search over many small changes
// of a project, each run to see whether it is taken, then starts one process instead of hundreds,
// and reads the climate file once (the program's loads keep the file they read last).
// The start folder (default: the current directory) holds Lib/ClimateData with the climate files
// the variants name. Boxes the run would show go to standard error and are answered "Yes".
// A variant the check refuses to run has the check's messages printed, as the program's message
// list shows them. The exit status is 1 when the project was not loaded or a variant's run did not
// complete, 0 otherwise.
// --exact prints every zone figure to 21 digits and a digest of every result series the run left
// in the zone's and its elements' records, so two builds can be compared bit for bit; it prints
// no times.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/engine/EnergyBalance.h"
#include "core/engine/Report.h"
#include "core/platform/ConsoleUi.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/ExactFigures.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"

namespace {

std::string Fixed(Real v, int decimals) { return kv::FormatFixed(v, decimals); }

// A run refused before its first hour has no figures.
bool Refused(kv::RunOutcome outcome) {
    switch (outcome) {
    case kv::RunOutcome::Completed:
    case kv::RunOutcome::StoppedByUser:
    case kv::RunOutcome::Failed:
    case kv::RunOutcome::SolarError:
        return false;
    case kv::RunOutcome::ClimateMissing:
    case kv::RunOutcome::Locked:
    case kv::RunOutcome::PassActive:
    case kv::RunOutcome::ClimateLoadFailed:
    case kv::RunOutcome::FormsNotAccepted:
    case kv::RunOutcome::ErrorsExist:
    case kv::RunOutcome::NotEnoughMemory:
        break;
    }
    return true;
}

void PrintFigures(const kv::VariantRun &model) {
    if (model.Zones.empty())
        std::cout << "  no zone to step\n";
    for (const kv::ZoneRun &z : model.Zones) {
        const kv::ZoneRunSummary &m = z.Summary;
        std::cout << "  Zone " << z.Name << ": heating " << Fixed(m.HeatingEnergyWh / 1000, 3)
                  << " kWh, cooling " << Fixed(m.CoolingEnergyWh / 1000, 3) << " kWh, peak heating "
                  << Fixed(m.PeakHeatingW, 1) << " W, peak cooling " << Fixed(m.PeakCoolingW, 1)
                  << " W, T min/mean/max " << Fixed(m.MinTemperature, 2) << " / "
                  << Fixed(m.MeanTemperature, 2) << " / " << Fixed(m.MaxTemperature, 2)
                  << " degC\n";
        const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(z);
        std::printf("  energy balance: residual %.3e J of %.3e J\n",
                    static_cast<double>(b.Residual()), static_cast<double>(b.GrossJ));
    }
    // An element between zones is a balance of its own: the heat its faces took from its zones
    // and its layers took against what it stores.
    for (const kv::AdjacentRun &e : model.Adjacent) {
        if (!e.Active)
            continue;
        const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(e);
        std::cout << "  Between zones " << e.Name << ": ";
        std::printf("energy balance: residual %.3e J of %.3e J\n",
                    static_cast<double>(b.Residual()), static_cast<double>(b.GrossJ));
    }
}

// A line of the message list that tells how long the run took: two runs of one build differ in it.
bool RunTimeLine(const std::string &line) {
    return line.starts_with(kv::TextComputingTime) || line.starts_with(kv::TextCpuTime);
}

constexpr const char *Usage = "usage: kv_run [--exact] [--help] PROJECT.kvd [START_FOLDER]\n"
                              "       kv_run [--exact] --each [START_FOLDER]\n";

struct Options {
    bool exact = false;
    bool each = false;
    bool help = false;
    std::vector<std::string> files; // the project unless --each, then the start folder
};

// The command line, or the words that refuse it.
std::optional<Options> ReadOptions(int argc, char **argv, std::string &refusal) {
    Options o;
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!filesOnly && arg == "--") {
            filesOnly = true;
        } else if (!filesOnly && arg == "--exact") {
            o.exact = true;
        } else if (!filesOnly && arg == "--each") {
            o.each = true;
        } else if (!filesOnly && (arg == "--help" || arg == "-h")) {
            o.help = true;
        } else if (!filesOnly && arg.size() > 1 && arg[0] == '-') {
            refusal = "kv_run: unknown option " + arg;
            return std::nullopt;
        } else {
            o.files.push_back(arg);
        }
    }
    if (o.files.size() > (o.each ? 1U : 2U)) {
        refusal = "kv_run: one argument too many: " + o.files[o.each ? 1 : 2];
        return std::nullopt;
    }
    if (o.files.empty() && !o.help && !o.each) {
        refusal = "kv_run: no project file";
        return std::nullopt;
    }
    return o;
}

// Loads the project and runs each of its variants, printing what each gave; the exit status of a
// run of this project alone.
int RunProject(const std::string &file, bool exact, kv::MessageList &messages) {
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
    if (!tree) {
        std::cerr << "kv_run: the project could not be loaded\n";
        return 1;
    }
    // As after opening in the program: every element recalculated, every variant updated.
    RefreshElementStates();
    int variants = 0;
    bool allCompleted = true;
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
            allCompleted = allCompleted && report.Outcome == kv::RunOutcome::Completed;
            // The refusal names no finding: the check, run again as a click on the variant runs
            // it, lists them.
            if (report.Outcome == kv::RunOutcome::ErrorsExist) {
                messages.ClearMessages();
                kv::RunVariantSimulation(target, false);
            }
            std::cout << "Variant: " << variant->NAME << "  (outcome "
                      << static_cast<int>(report.Outcome) << ", " << report.Driver.HoursDone
                      << " h)\n";
            if (Refused(report.Outcome)) {
                std::cout << "  refused before its first hour\n";
            } else {
                PrintFigures(target.Model());
                if (exact)
                    std::fputs(kv::ExactFigures(*variant).c_str(), stdout);
                else
                    std::printf(
                        "  wall %.3f s, CPU %.3f s, the run's allocation estimated %.1f MB\n", wall,
                        cpu, static_cast<double>(report.RunBytes) / 1e6);
            }
            for (const auto &line : messages.Texts())
                if (!exact || !RunTimeLine(line))
                    std::cout << "  | " << line << "\n";
        }
    }
    if (variants == 0)
        std::cout << "no variant in the project\n";
    return allCompleted ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    std::string refusal;
    const std::optional<Options> options = ReadOptions(argc, argv, refusal);
    if (!options) {
        std::cerr << refusal << "\n" << Usage;
        return 2;
    }
    if (options->help) {
        std::cout << Usage;
        return 0;
    }
    const bool exact = options->exact;
    kv::ConsoleUi ui;
    kv::SetUiPort(&ui);
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    const std::size_t startAt = options->each ? 0 : 1;
    kv::RecordStartFolder(options->files.size() > startAt
                              ? std::filesystem::path(options->files[startAt])
                              : std::filesystem::path());
    RegisterAllElementKinds();
    kv::InstallRunEntry();

    int status = 0;
    if (options->each) {
        std::string file;
        while (std::getline(std::cin, file)) {
            if (!file.empty() && file.back() == '\r')
                file.pop_back();
            const int ran = RunProject(file, exact, messages);
            std::cout << "end of project, status " << ran << std::endl;
        }
    } else {
        status = RunProject(options->files[0], exact, messages);
    }
    kv::SetTreeMessageList(nullptr);
    kv::SetUiPort(nullptr);
    return status;
}
