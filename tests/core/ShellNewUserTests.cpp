// What a new user does first: a new project, a wall added to the zone's external folder with
// New, RUN on the variant. The default blocks must make a variant that passes its check and
// simulates a year with the shipped climate.
#include "ProjectTestSupport.h"

#include "core/opaque/OpaqueElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

using namespace projtest;

namespace {

struct NewUser : RunEnv {
    void SetUp() override {
        RunEnv::SetUp();
        kv::SetRunEntryHook(
            [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
    }
    void TearDown() override {
        kv::SetRunEntryHook({});
        RunEnv::TearDown();
    }
};

TEST_F(NewUser, NewProjectWithOneNewWallSimulatesAYear) {
    kv::TreeCommands cmd;
    ASSERT_TRUE(NewProjectTree(cmd.Tree(), &cmd.ProjectLoading));
    kv::TreeNode *variantNode = cmd.Tree().GetFirstNode()->Item(0);
    kv::TreeNode *zoneNode = variantNode->Item(0);
    kv::TreeNode *external = zoneNode->Item(0);
    ASSERT_EQ(external->Data()->NodeType, NT_OpakFolder);

    cmd.SelectNode(external);
    ASSERT_TRUE(cmd.NodeNewClick());
    ASSERT_EQ(external->Count(), 1u);
    auto *wall = dynamic_cast<TBTopak *>(NodeElement(external->Item(0)));
    ASSERT_TRUE(wall);
    // A new wall has no area yet: the check refuses the run until one is given.
    cmd.SelectNode(variantNode);
    ASSERT_TRUE(cmd.BtnRunClick());
    EXPECT_EQ(FindVariantData(variantNode)->ErrorCount, 1);
    EXPECT_EQ(FindVariantData(variantNode)->VarData.ResultsValid, 0);

    // The area typed in, taken over as the editor's OK does: recalculation, then an update pass.
    ASSERT_FALSE(wall->Walls.empty());
    wall->Walls[0].AREA = "12";
    wall->Calculate(external->Item(0));
    CallRunVariantSimulation(variantNode, false);

    cmd.SelectNode(variantNode);
    ASSERT_TRUE(cmd.BtnRunClick());
    TVariantData *v = FindVariantData(variantNode);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ErrorCount, 0) << ::testing::PrintToString(cmd.Messages().Texts());
    EXPECT_EQ(v->VarData.ResultsValid, 1) << ::testing::PrintToString(ui.Texts());
    const TData_Zone *zone = AsZone(NodeElement(zoneNode));
    ASSERT_TRUE(zone);
    const auto &tz = kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
    EXPECT_EQ(tz.size(), 8761u);
}

} // namespace
