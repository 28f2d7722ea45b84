/*
 * Checks the texts of the status panel, the shared labels of the main window and the way of a
 * project through a file and back. The panel is tested in two halves: ComposeStatusPanel turns a
 * hand-filled StatusPanelInput into texts without a tree, and StatusOfVariant fills such an input
 * from a node of a default project. The save test compares the tree before saving with the one
 * read back as a list of indented node texts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/platform/ScriptedUiPort.h"
#include "core/run/ElementKinds.h"
#include "core/shell/MainShared.h"
#include "core/shell/ShellProject.h"
#include "core/shell/StatusPanel.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"

using namespace kv;

TEST(ShellStatusPanel, FinishedRunShowsTimeAndDemand) {
    StatusPanelInput in;
    in.Errors = 2;
    in.Warnings = 1;
    in.ClimateFile = "TRY Deutschland.try";
    // 900 s are shown as 900 / 60 = 15 min.
    in.StepSeconds = 900;
    in.StartDay = 15;
    in.StartMonth = 3;
    in.StopDay = 14;
    in.StopMonth = 4;
    in.ResultsValid = true;
    in.CalcSeconds = 12;
    // 1234500 Wh / 1000 gives 1234.5 kWh; the cooling of zero is still written out, as 0.0,
    // because the results are valid.
    in.HeatingEnergyWh = 1234500;
    in.CoolingEnergyWh = 0;
    const StatusPanelText t = ComposeStatusPanel(in);
    EXPECT_EQ(t.Errors, " Errors: 2");
    EXPECT_EQ(t.Warnings, " Warnings: 1");
    EXPECT_EQ(t.Notes, " Notes: 0");
    EXPECT_EQ(t.Climate, " Climate: TRY Deutschland.try");
    EXPECT_FALSE(t.ClimateWarning);
    EXPECT_EQ(t.TimeStep, " Time step: 15 min");
    EXPECT_EQ(t.Period, " Period: 15.03. - 14.04.");
    EXPECT_EQ(t.Result, "Simulation finished!   (calc. time: 12 sec)");
    EXPECT_EQ(t.Demand, " Heating: 1234.5 kWh   Cooling: 0.0 kWh");
}

TEST(ShellStatusPanel, ClimateWarningsAndNoResults) {
    StatusPanelInput in;
    in.ClimateFile = "x.try";
    // The missing flag wins over a file name that is set; below, an empty name gives the same text
    // with the flag cleared.
    in.ClimateMissing = true;
    EXPECT_EQ(ComposeStatusPanel(in).Climate, " No climate file loaded !!!");
    in.ClimateMissing = false;
    in.ClimateFile.clear();
    EXPECT_EQ(ComposeStatusPanel(in).Climate, " No climate file loaded !!!");
    in.ClimateFile = "/lib/x.try";
    in.ClimateManipulated = true;
    const StatusPanelText t = ComposeStatusPanel(in);
    // A search backwards from position 0 can match only at the start, so what follows this prefix
    // is left open.
    EXPECT_EQ(t.Climate.rfind(" Manipulated climate data !!!", 0), 0u);
    EXPECT_TRUE(t.ClimateWarning);
    EXPECT_EQ(t.Result, "New simulation required");
    EXPECT_EQ(t.Demand, "");
    EXPECT_EQ(t.TimeStep, " Time step: 1 h");
}

TEST(ShellStatusPanel, TheDefaultVariantReadsItsClimateAndPeriod) {
    ScriptedUiPort ui;
    TreeCommands cmd;
    ASSERT_TRUE(NewProjectTree(cmd.Tree()));
    TreeNode *variant = cmd.Tree().GetFirstNode()->Item(0);
    ShellRefreshStates();
    // The node passed is the zone below the variant, so the variant's data must be found from a
    // node inside it.
    const StatusPanelInput in = StatusOfVariant(variant->Item(0));
    EXPECT_EQ(in.ClimateFile, "TRY Deutschland.try");
    EXPECT_FALSE(in.ClimateManipulated);
    EXPECT_FALSE(in.ResultsValid);
    EXPECT_EQ(ComposeStatusPanel(in).Period, " Period: 01.01. - 31.12.");
    EXPECT_EQ(ComposeStatusPanel(in).Result, "New simulation required");
    EXPECT_EQ(StatusOfVariant(cmd.Tree().GetFirstNode()).ClimateFile, ""); // the project node
}

TEST(ShellSharedState, StartsWithTheLoopAtZeroAndClearsTheLayerLabels) {
    MainShared &s = Shared();
    s.lb_Loop = "17";
    s.ResetForProject();
    EXPECT_EQ(s.lb_Loop, "0");
    s.lb_Grid_TabCol = "tab";
    s.lb_GridKind = "opBT";
    s.lb_GridName = "North";
    s.ClearLayerBufferLabels();
    // The joined text is empty only when all three labels are.
    EXPECT_EQ(s.lb_Grid_TabCol + s.lb_GridKind + s.lb_GridName, "");
}

namespace {
std::vector<std::string> TreeTexts(ProjectTree &tree) {
    std::vector<std::string> texts;
    for (TreeNode *n : tree.AllNodes())
        texts.push_back(std::string(static_cast<std::size_t>(n->Level()), ' ') + n->Text());
    return texts;
}
} // namespace

TEST(ShellSave, AProjectSavedAndReopenedHasTheSameTree) {
    ScriptedUiPort ui;
    RegisterAllElementKinds(); // the program's own kinds, as it saves and reads them
    const auto dir = std::filesystem::temp_directory_path() / "kv_shell_save_test";
    // Succeeds also when an earlier, aborted test has left the folder behind.
    std::filesystem::create_directories(dir / "Templates");
    const auto file = dir / "saved.kvd";
    std::vector<std::string> before;
    {
        // This block ends the first tree before the second is built, so only the file and the text
        // list carry over.
        TreeCommands cmd;
        ASSERT_TRUE(NewProjectTree(cmd.Tree()));
        cmd.SelectNode(cmd.Tree().GetFirstNode()->Item(0));
        ASSERT_TRUE(cmd.NodeDuplicateClick()); // a second variant
        before = TreeTexts(cmd.Tree());
        ASSERT_TRUE(SaveProject(cmd.Tree(), file, dir / "Templates"));
        // The detour through ".." still ends in the template folder, so comparing the plain path
        // texts would let this save pass.
        EXPECT_FALSE(SaveProject(cmd.Tree(), dir / "Templates" / ".." / "Templates" / "t.kvd",
                                 dir / "Templates"));
        EXPECT_FALSE(std::filesystem::exists(dir / "Templates" / "t.kvd"));
    }
    TreeCommands reopened;
    ASSERT_TRUE(OpenProjectFile(reopened.Tree(), file, &reopened.ProjectLoading));
    EXPECT_FALSE(reopened.ProjectLoading);
    EXPECT_EQ(TreeTexts(reopened.Tree()), before);
    // The project and two variants, each with its zone, the zone's seven children and the folder
    // between zones.
    EXPECT_EQ(before.size(), 21u);
    std::filesystem::remove_all(dir);
}
