// What the readers of the external data file cost a START: template 1 made N rooms (as
// scale_project makes them) over one day, its variant naming a file of three columns (a
// temperature, a power and a share of the hour), every room reading them: its heating set point,
// its internal gains and their operating hours, its window's shading factor and resistance, the
// forced temperature of a layer of an inner wall and its ventilation rate.
//
//   bench_ext_columns [--benchmark_filter=...]
//   KV_ZONES=20 bench_ext_columns          (another number of rooms than 200)
//   KV_KEEP=/tmp/ext bench_ext_columns     (the projects and the file kept there, for kv_run)
//
// BM_ExtColumnsStart/0: the rooms read nothing from the file (the variant still names it);
// /1: every room reads the columns. The difference is what the readers cost; its instructions
// are measured with callgrind on the START alone:
//   valgrind --tool=callgrind --toggle-collect='kv::RunVariantSimulation*'
//       build/bench_ext_columns --benchmark_filter=BM_ExtColumnsStart/1
// `wall_ms` and `cpu_ms` are the START's time, `peak_MB` the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "../tools/ScaleProject.h"
#include "core/base/Numbers.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"

namespace {

namespace fs = std::filesystem;

int Rooms() {
    const char *n = std::getenv("KV_ZONES");
    return n && *n ? std::atoi(n) : 200;
}

fs::path Folder() {
    if (const char *keep = std::getenv("KV_KEEP"); keep && *keep) {
        fs::create_directories(keep);
        return keep;
    }
    static const fs::path made = [] {
        const fs::path f = fs::temp_directory_path() / ("kv-ext-columns-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return made;
}

void WriteCrLf(const fs::path &file, const std::vector<std::string> &lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string &line : lines)
        out << line << "\r\n";
}

// The columns, from 0: a temperature [C], a power [W] and a share [-], changing hour by hour.
void WriteYear(const fs::path &file) {
    std::vector<std::string> lines = {"# three columns for every room", "T\tP\tF", "[C]\t[W]\t[-]"};
    for (int h = 0; h < 8760; ++h) {
        const int s = (h * 7) % 24;
        lines.push_back(kv::FormatFixed(19 + Real(s) / 8, 2) + "\t" +
                        kv::FormatFixed(40 + Real(s) * 5, 1) + "\t" +
                        kv::FormatFixed(Real(s) / 24, 3));
    }
    WriteCrLf(file, lines);
}

// The k-th line `key = ...` of every block `BEGIN block` set to `value`.
void SetInBlocks(std::vector<std::string> &lines, const std::string &block, const std::string &key,
                 const std::string &value, int occurrence = 0) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (kv::scale::Trimmed(lines[i]) != "BEGIN " + block)
            continue;
        int seen = 0;
        for (std::size_t k = i + 1; k < lines.size(); ++k) {
            const std::string t = kv::scale::Trimmed(lines[k]);
            if (t == "END " + block)
                break;
            const std::size_t eq = t.find('=');
            if (eq == std::string::npos)
                continue;
            std::string own = t.substr(0, eq);
            own.erase(own.find_last_not_of(" \t") + 1);
            if (own != key || seen++ != occurrence)
                continue;
            lines[k] = lines[k].substr(0, lines[k].find('=') + 1) + " " + value;
            break;
        }
    }
}

void Replace(std::vector<std::string> &lines, const std::string &from, const std::string &to) {
    for (std::string &line : lines)
        if (const std::size_t at = line.find(from); at != std::string::npos)
            line.replace(at, from.size(), to);
}

// Template 1 made `rooms` rooms over one day; with `reading`, every room reads the file.
fs::path MakeProject(int rooms, bool reading) {
    const fs::path folder = Folder();
    const fs::path ext = folder / "three-columns.ext";
    if (!fs::exists(ext))
        WriteYear(ext);
    const fs::path scaled = folder / ("template1-" + std::to_string(rooms) + ".kvd");
    if (kv::scale::Make("--zones", rooms, fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd",
                        scaled) != 0)
        return {};
    std::vector<std::string> lines;
    if (!kv::ReadTextLines(scaled, lines))
        return {};
    SetInBlocks(lines, "VARIANT", "EXT_FILE", ext.string());
    SetInBlocks(lines, "VARIANT", "STOPD", "0");
    SetInBlocks(lines, "VARIANT", "STOPM", "0");
    if (reading) {
        SetInBlocks(lines, "NODE_ZONE", "CHK_EXT_H", "1");
        SetInBlocks(lines, "NODE_ZONE", "COLFILE_H", "0");
        SetInBlocks(lines, "NODE_IGain", "CHOICE", "2");
        SetInBlocks(lines, "NODE_IGain", "COLFILE", "1", 0);
        SetInBlocks(lines, "NODE_IGain", "COLFILE", "1", 1);
        SetInBlocks(lines, "NODE_IGain", "COLFILE", "2", 2);
        SetInBlocks(lines, "TRANS_ELEMENT", "CHO_FS", "3");
        SetInBlocks(lines, "TRANS_ELEMENT", "COLFILE", "2");
        SetInBlocks(lines, "TRANS_ELEMENT", "COLFILE_RE", "2");
        SetInBlocks(lines, "NODE_INFILTRATION", "CHOICE_VENT", "3");
        SetInBlocks(lines, "NODE_INFILTRATION", "CHK_TIN", "1");
        SetInBlocks(lines, "NODE_INFILTRATION", "COLFILE_VENT", "2");
        // The brick of the walls to the neighbours held at the file's temperature (column 0).
        Replace(lines, "8421631,   18,   4,   0,   0,", "8421631,   18,   4,   4,   0,");
    }
    const fs::path project =
        folder / ("ext-columns-" + std::to_string(rooms) + (reading ? "-reading" : "-none") + ".kvd");
    std::ofstream out(project, std::ios::binary);
    for (const std::string &line : lines)
        out << line << "\r\n";
    return project;
}

void BM_ExtColumnsStart(benchmark::State &state) {
    kv::ScriptedUiPort ui;
    ui.DefaultAnswer = kv::MsgAnswer::Yes;
    kv::SetUiPort(&ui);
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    StartFolder = KV_SOURCE_DIR;
    RegisterAllElementKinds();
    kv::InstallRunEntry();
    const fs::path file = MakeProject(Rooms(), state.range(0) != 0);
    std::unique_ptr<kv::ProjectTree> tree = file.empty() ? nullptr : OpenProject(file);
    if (!tree) {
        state.SkipWithError("the project was not made or not loaded");
        return;
    }
    RefreshElementStates();
    TVariantData *variant = FindVariantData(tree->GetFirstNode()->Item(0));
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        kv::VariantRunTarget target(*variant, kv::VariantRunTarget::Inputs::NotKept);
        const auto wall0 = std::chrono::steady_clock::now();
        const std::clock_t cpu0 = std::clock();
        const kv::RunReport r = kv::RunVariantSimulation(target, true);
        wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0)
                   .count();
        cpu = 1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC;
        if (r.Outcome != kv::RunOutcome::Completed) {
            for (const std::string &t : ui.Texts())
                std::cerr << t << "\n";
            state.SkipWithError("the run did not complete");
            break;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["wall_ms"] = wall;
    state.counters["cpu_ms"] = cpu;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["heating_kWh"] = static_cast<double>(variant->VarData.HeatingEnergy / 1000);
    tree.reset();
    kv::SetCurrentProjectTree(nullptr);
    kv::SetTreeMessageList(nullptr);
    kv::SetUiPort(nullptr);
}
BENCHMARK(BM_ExtColumnsStart)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
