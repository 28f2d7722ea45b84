#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/TreeNode.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/ExactFigures.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace projtest {

namespace fs = std::filesystem;

inline const fs::path DataDir = fs::path(KV_TEST_DATA) / "project";

// A fresh scratch folder per test, removed afterwards.
inline fs::path ProjectScratchDir(const std::string &name) {
    fs::path p = fs::temp_directory_path() / ("kv_proj_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

inline std::string ReadBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteLines(const fs::path &p, const std::vector<std::string> &lines) {
    ASSERT_TRUE(kv::WriteTextLinesAtomic(p, lines));
}

// The lines a new default project writes.
inline std::vector<std::string> DefaultProjectLines() {
    std::vector<std::string> lines;
    TProjectData project;
    project.WriteToList(lines, 0);
    return lines;
}

// The index of the first line that starts with `start` after its indentation.
inline size_t FindLine(const std::vector<std::string> &lines, const std::string &start) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (kv::Trim(lines[i]).rfind(start, 0) == 0)
            return i;
    ADD_FAILURE() << "no line " << start;
    return 0;
}

// How many lines of the message list hold `part`.
inline int LinesWith(const kv::MessageList &list, const std::string &part) {
    int n = 0;
    for (const std::string &line : list.Texts())
        n += line.find(part) != std::string::npos;
    return n;
}

// The program state a project test works in: the source tree as start folder (its Lib holds the
// shipped climate and weekday table), a scripted UI, a message list standing for the tree
// window's, fresh copy counters, zones and opaque elements as generic blocks (a fixture that
// needs the kinds registers them after this); all given back afterwards.
struct ProjectEnv : ::testing::Test {
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    fs::path savedStart;
    fs::path scratch;

    void SetUp() override {
        savedStart = StartFolder;
        StartFolder = fs::path(KV_SOURCE_DIR);
        kv::SetTreeMessageList(&messages);
        UnregisterAllElementKinds();
        kv::UninstallRunEntry();
        ResetCopyCounters();
        ReaderFileName.clear();
        ui.DefaultAnswer = kv::MsgAnswer::Yes;
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        scratch = ProjectScratchDir(std::string(info->test_suite_name()) + "_" + info->name());
    }
    void TearDown() override {
        StartFolder = savedStart;
        kv::SetTreeMessageList(nullptr);
        kv::SetCurrentProjectTree(nullptr);
        std::error_code ec;
        fs::remove_all(scratch, ec);
    }
};

// A project environment with every element kind registered and the run entry installed, as the
// program starts; what a test hooks into the run ends with it.
struct RunEnv : ProjectEnv {
    void SetUp() override {
        ProjectEnv::SetUp();
        RegisterAllElementKinds();
        kv::InstallRunEntry();
    }
    void TearDown() override {
        kv::UninstallRunEntry();
        SetRunVariantSimulationHook(nullptr);
        UnregisterAllElementKinds();
        ProjectEnv::TearDown();
    }
};

// The zones' hourly heating and cooling of the last run, every zone's series one after another.
inline std::vector<Real> ZoneLoads(kv::ProjectTree &tree) {
    std::vector<Real> out;
    for (kv::TreeNode *node : tree.AllNodes())
        if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(node))) {
            const auto &q =
                kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resQhc);
            out.insert(out.end(), q.begin(), q.end());
        }
    return out;
}

// The project at `path` (the file as it is, with each {from, to} of `replaced` replaced
// throughout) opened and its variant `variant` run as kv_run runs it: the variant's exact figures,
// or the first box's text where it did not run. Needs a RunEnv.
inline std::string ExactFiguresOf(const fs::path &path, std::size_t variant,
                                  const std::vector<std::pair<std::string, std::string>> &replaced,
                                  const fs::path &scratch) {
    std::string bytes = ReadBytes(path);
    for (const auto &[from, to] : replaced) {
        EXPECT_NE(bytes.find(from), std::string::npos) << from;
        for (std::size_t at = bytes.find(from); at != std::string::npos;
             at = bytes.find(from, at + to.size()))
            bytes.replace(at, from.size(), to);
    }
    fs::create_directories(scratch);
    const fs::path file = scratch / path.filename();
    std::ofstream(file, std::ios::binary) << bytes;
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
    if (!tree)
        return "not opened";
    RefreshElementStates();
    TVariantData &v = *FindVariantData(tree->GetFirstNode()->Item(variant));
    kv::VariantRunTarget target(v);
    kv::RunVariantSimulation(target, true);
    if (v.VarData.ResultsValid != 1)
        return "did not run";
    return kv::ExactFigures(v);
}

} // namespace projtest
