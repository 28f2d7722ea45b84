// What a run's results are computed from: after a run they match the variant's inputs until one
// of them changes, in the tree or in a file the run reads under the same name; what the tree
// only shows (a branch opened, an element marked, a number written in another form) is no input.
#include "ProjectTestSupport.h"

#include <functional>

#include "core/adjacent/AdjWindow.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/TreeNode.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/variant/ExternalData.h"
#include "core/variant/ResultInputs.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace {

struct ResultInputs : projtest::ProjectEnv {
    // The tree window without its widgets: the tree and the commands on it.
    std::unique_ptr<kv::TreeCommands> commands;

    void SetUp() override {
        projtest::ProjectEnv::SetUp();
        RegisterAllElementKinds();
        commands = std::make_unique<kv::TreeCommands>();
        ASSERT_TRUE(OpenProjectFile(commands->Tree(), std::filesystem::path(KV_TEST_DATA) /
                                                          "variant" / "everykind.kvd"));
        kv::InstallRunEntry();
        RefreshElementStates();
    }
    void TearDown() override {
        commands.reset();
        kv::UninstallRunEntry();
        projtest::ProjectEnv::TearDown();
    }
    kv::TreeNode *VariantNode() { return commands->Tree().GetFirstNode()->Item(0); }
    // The elements of a kind in the variant's branch, in tree order.
    template <class Element> std::vector<Element *> All() {
        std::vector<Element *> found;
        std::function<void(kv::TreeNode *)> visit = [&](kv::TreeNode *node) {
            if (auto *e = dynamic_cast<Element *>(NodeElement(node)))
                found.push_back(e);
            for (std::size_t i = 0; i < node->Count(); ++i)
                visit(node->Item(i));
        };
        visit(VariantNode());
        EXPECT_FALSE(found.empty());
        return found;
    }
    TVariantData &Variant() { return *FindVariantData(VariantNode()); }
    TData_Zone &Zone() { return *AsZone(NodeElement(VariantNode()->Item(0))); }
    void WriteExt(const std::string &value) {
        std::vector<std::string> lines = {"A", "[-]"};
        lines.resize(2 + 8760, value);
        projtest::WriteLines(scratch / "data.ext", lines);
    }
    void Run() {
        TVariantData &v = Variant();
        v.STARTD = v.STARTM = v.STOPD = v.STOPM = 0;
        RunVariantSimulation(VariantNode(), true);
        ASSERT_EQ(v.VarData.ResultsValid, 1);
    }
};

TEST_F(ResultInputs, ResultsMatchTheirInputsUntilOneChanges) {
    // One wall with the moisture check's own settings, the others with its standard ones.
    TBTopak &wall = *All<TBTopak>().at(0);
    TBTopak &standardWall = *All<TBTopak>().at(1);
    wall.GL_NORM = 0;
    // The window keeps a direction of its own: the run reads its lines (a window that follows its
    // wall runs with the wall's).
    TBTWindow &window = *All<TBTWindow>().at(0);
    window.ORDIFF = 1;
    TADJWindow &door = *All<TADJWindow>().at(0);
    ASSERT_EQ(door.ORDIFF, 0);
    WriteExt("1");
    ASSERT_TRUE(kv::ReadExtFile(Variant(), scratch / "data.ext").Accepted);
    Run();
    ASSERT_TRUE(kv::ResultsMatchInputs(Variant()));
    struct Case {
        const char *Change;
        std::function<void()> Apply, Undo;
        bool Kept;
    };
    const std::string tinit = Zone().T_INIT;
    const std::string volume = Zone().VZ_data;
    TSchicht &layer = wall.Walls[0].Layers[0];
    const TBTopak wallBefore = wall, standardWallBefore = standardWall;
    const TBTWindow windowBefore = window;
    const TADJWindow doorBefore = door;
    const Case cases[] = {
        {"a branch opened", [&] { VariantNode()->Item(0)->SetExpanded(true); },
         [&] { VariantNode()->Item(0)->SetExpanded(false); }, true},
        {"an element marked", [&] { Zone().Flags |= FlagMarked; },
         [&] { Zone().Flags &= ~FlagMarked; }, true},
        {"a number in another form", [&] { Zone().VZ_data = volume + ".00"; },
         [&] { Zone().VZ_data = volume; }, true},
        {"a number changed", [&] { Zone().T_INIT = "21.0"; }, [&] { Zone().T_INIT = tinit; },
         false},
        {"a layer's decimal in another form", [&] { layer.d += "00"; }, [&] { wall = wallBefore; },
         true},
        // Where the run reads a whole number, "2.0" is refused and "2" runs: two inputs.
        {"a window's azimuth with a decimal point", [&] { window.DEG_ORIENT += ".0"; },
         [&] { window = windowBefore; }, false},
        {"the direction lines of a window that follows its wall", [&] { door.ORIENT += 1; },
         [&] { door = doorBefore; }, true},
        {"a layer's node count with a decimal point", [&] { layer.ndx += ".0"; },
         [&] { wall = wallBefore; }, false},
        {"a schedule hour with a decimal point", [&] { window.TT.at(0).HourFrom += ".0"; },
         [&] { window = windowBefore; }, false},
        // The wall's check refuses the run for the values of its moisture check, unless the
        // standard settings replace them.
        {"a moisture-check temperature changed", [&] { wall.GL_T_Ta = "-29.0"; },
         [&] { wall = wallBefore; }, false},
        {"a moisture-check temperature the standard settings replace",
         [&] { standardWall.GL_T_Ta = "-29.0"; }, [&] { standardWall = standardWallBefore; }, true},
        {"the moisture check's own settings chosen", [&] { standardWall.GL_NORM = 0; },
         [&] { standardWall = standardWallBefore; }, false},
        {"an element locked", [&] { Zone().Lock(); }, [&] { Zone().Unlock(); }, false},
        {"the external file rewritten", [&] { WriteExt("25"); }, [&] { WriteExt("1"); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Change);
        c.Apply();
        EXPECT_EQ(kv::ResultsMatchInputs(Variant()), c.Kept);
        c.Undo();
    }
    // An update pass keeps results whose inputs stand, and ends them after a change; the file
    // written back with its old values is one.
    RunVariantSimulation(VariantNode(), false);
    EXPECT_EQ(Variant().VarData.ResultsValid, 0);
    Run();
    auto hours = [&] {
        return kv::ZoneRealSeries(Zone().ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz).size();
    };
    const std::size_t run = hours();
    ASSERT_GT(run, 0u);
    RunVariantSimulation(VariantNode(), false);
    EXPECT_EQ(Variant().VarData.ResultsValid, 1);
    EXPECT_EQ(hours(), run);
    EXPECT_TRUE(kv::ResultsMatchInputs(Variant()));
    Zone().T_INIT = "21.0";
    RunVariantSimulation(VariantNode(), false);
    EXPECT_EQ(Variant().VarData.ResultsValid, 0);
    EXPECT_EQ(hours(), 0u);
    EXPECT_FALSE(kv::ResultsMatchInputs(Variant()));
}

// A notice that an element's children changed sets off the recalculations of the element, of
// the folders and the variant above it and the update pass, and each asks whether the results
// stay: one comparison of the inputs answers them all, whether it finds them as they were or not.
TEST_F(ResultInputs, ANoticeOfChangedChildrenComparesTheInputsOnce) {
    kv::TreeNode *zone = VariantNode()->Item(0);
    const std::string tinit = Zone().T_INIT;
    struct Case {
        const char *Notice;
        kv::TreeNode *Node;
    };
    // The zone's parent is the variant; the folders answer for their elements.
    const Case cases[] = {{"the variant", VariantNode()},
                          {"the external folder", zone->Item(0)},
                          {"the boundary folder", zone->Item(1)},
                          {"the internal folder", zone->Item(2)}};
    for (const Case &c : cases) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(std::string(c.Notice) + (changed ? ", an input changed" : ", unchanged"));
            if (Variant().VarData.ResultsValid != 1)
                Run();
            if (changed)
                Zone().T_INIT = "21.5";
            const std::uint64_t builds = kv::InputBuilds();
            commands->NotifyChildrenChanged(c.Node);
            EXPECT_EQ(kv::InputBuilds() - builds, 1u);
            EXPECT_EQ(Variant().VarData.ResultsValid, changed ? 0 : 1);
            Zone().T_INIT = tinit;
        }
    }
}

// A run notes the inputs of its results once, with or without the variant window; a run that
// nothing compares afterwards (the headless runner) notes none, and a recalculation then ends its
// results rather than keep them unchecked.
TEST_F(ResultInputs, ARunNotesItsInputsOnceAndAHeadlessRunNone) {
    for (const auto inputs :
         {kv::VariantRunTarget::Inputs::Kept, kv::VariantRunTarget::Inputs::NotKept}) {
        const bool kept = inputs == kv::VariantRunTarget::Inputs::Kept;
        SCOPED_TRACE(kept ? "kept" : "not kept");
        TVariantData &v = Variant();
        v.STARTD = v.STARTM = v.STOPD = v.STOPM = 0;
        const std::uint64_t builds = kv::InputBuilds();
        {
            kv::VariantRunTarget target(v, inputs);
            ASSERT_EQ(kv::RunVariantSimulation(target, true).Outcome, kv::RunOutcome::Completed);
        }
        ASSERT_EQ(v.VarData.ResultsValid, 1);
        EXPECT_EQ(kv::InputBuilds() - builds, kept ? 1u : 0u);
        EXPECT_EQ(v.ResultInputs.empty(), !kept);
        RunVariantSimulation(VariantNode(), false);
        EXPECT_EQ(v.VarData.ResultsValid, kept ? 1 : 0);
    }
}

// The inputs are written as a save writes the zone, which stages its settings in the zone kind's
// staging record: not its years of results (megabytes, of short steps hundreds), which the text
// does not hold either.
TEST_F(ResultInputs, AZoneWithResultsIsWrittenWithoutCopyingThem) {
    Run();
    S_ZoneResultSeries &results = Zone().ZoneData.ResultSeries;
    const std::size_t hours = kv::ZoneRealSeries(results, kv::ZoneSeriesSlot::resTz).size();
    ASSERT_GT(hours, 0u);
    ZoneStaging().ZoneData.ResultSeries.Clear();
    const std::string inputs = kv::VariantInputs(Variant());
    for (const std::vector<Real> &series : ZoneStaging().ZoneData.ResultSeries.RealSeries)
        EXPECT_TRUE(series.empty());
    EXPECT_TRUE(ZoneStaging().ZoneData.ResultSeries.IntSeries.empty());
    EXPECT_EQ(kv::ZoneRealSeries(results, kv::ZoneSeriesSlot::resTz).size(), hours);
    // The same zone without its results: the same inputs.
    S_ZoneResultSeries aside;
    std::swap(aside, results);
    EXPECT_EQ(kv::VariantInputs(Variant()), inputs);
    std::swap(aside, results);
}

} // namespace
