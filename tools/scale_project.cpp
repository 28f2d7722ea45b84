// Projects of many zones or many variants, to measure how the program's time and memory grow with
// a project (benchmark material, not a test).
//
//   scale_project --zones N BASE.kvd OUT.kvd      the first variant of BASE with its first zone
//                                                 N times (names numbered), as one variant
//   scale_project --adjacent N BASE.kvd OUT.kvd   as --zones, each copied zone with an element
//                                                 between zones to its neighbour (the variant's
//                                                 first such element N times)
//   scale_project --variants N BASE.kvd OUT.kvd   the first variant of BASE N times
//   scale_project --open PROJECT.kvd [START_FOLDER]
//                                                 opens the project as the main window does (read,
//                                                 then every element recalculated and every variant
//                                                 updated) and prints the seconds of both and the
//                                                 process's peak memory
//
// A base of one room with a window (Templates/template1.kvd) gives, with --zones, a variant of N
// such rooms and, with --variants, a project of N one-room variants. Template 6 (a bungalow on a
// heated basement) gives, with --adjacent, N basements in a row under the ground floor with a
// partition between neighbours, and with --zones the same rooms with the template's one partition.
// Run the made projects with kv_run under /usr/bin/time for the run's CPU time and peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ScaleProject.h"
#include "core/platform/ConsoleUi.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/tree/Loading.h"

namespace {

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int Open(const std::filesystem::path &project, const std::filesystem::path &startFolder) {
    kv::ConsoleUi ui;
    kv::SetUiPort(&ui);
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    kv::RecordStartFolder(startFolder);
    RegisterAllElementKinds();
    kv::InstallRunEntry();
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds();
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(project);
    if (!tree) {
        std::cerr << "scale_project: the project could not be opened\n";
        return 1;
    }
    const auto wall1 = std::chrono::steady_clock::now();
    const double cpu1 = CpuSeconds();
    const long readKb = PeakKilobytes();
    kv::ShellRefreshStates();
    const auto wall2 = std::chrono::steady_clock::now();
    const double cpu2 = CpuSeconds();
    auto seconds = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
    std::printf("read    %.2f s wall, %.2f s CPU, peak %ld KB\n", seconds(wall0, wall1),
                cpu1 - cpu0, readKb);
    std::printf("refresh %.2f s wall, %.2f s CPU, peak %ld KB\n", seconds(wall1, wall2),
                cpu2 - cpu1, PeakKilobytes());
    std::printf("open    %.2f s wall, %.2f s CPU, peak %ld KB\n", seconds(wall0, wall2),
                cpu2 - cpu0, PeakKilobytes());
    std::printf("message lines %zu\n", messages.Lines().size());
    kv::SetTreeMessageList(nullptr);
    kv::SetUiPort(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--open" && argc >= 3)
        return Open(argv[2], argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::path());
    if ((mode == "--zones" || mode == "--adjacent" || mode == "--variants") && argc == 5) {
        const int n = std::atoi(argv[2]);
        if (n >= 1)
            return kv::scale::Make(mode, n, argv[3], argv[4]);
    }
    std::cerr << "usage: scale_project --zones N BASE.kvd OUT.kvd\n"
                 "       scale_project --adjacent N BASE.kvd OUT.kvd\n"
                 "       scale_project --variants N BASE.kvd OUT.kvd\n"
                 "       scale_project --open PROJECT.kvd [START_FOLDER]\n";
    return 2;
}
