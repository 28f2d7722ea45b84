// The checks of the wall between zones name the key and the text of a value that is no number,
// on a project file and through the update pass that refuses the run.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <functional>

#include "core/adjacent/AdjWindow.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"

using namespace projtest;

namespace {

const fs::path TwoZonesProject = fs::path(KV_TEST_DATA) / "adjacent" / "twozones.kvd";

struct AdjacentKeyChecks : RunEnv {};

TEST_F(AdjacentKeyChecks, ValuesThatAreNoNumberAreNamedByTheirKeys) {
    struct Case {
        const char *what;
        std::vector<std::vector<std::string>> lines; // block, key, value
        std::vector<std::string> findings;
    };
    const Case cases[] = {
        {"wall",
         {{"ADJOPAK_ELEMENT", "HSI", "2,5"},
          {"ADJOPAK_ELEMENT", "MFLOW12", "abc"},
          {"ADJOPAK_ELEMENT", "LAYER",
           "Brick,   0.24,   1800,   0.8,   1000,   5,   10,   255,   3,   2.5,   0,   0,   0,   "
           "20,   26,   0,   0,   0,   0,   0"}},
         {"<Partition> : Input refused, element not recalculated: General Settings - Heat transfer "
          "coefficient, (zone 1) <hsi1> : Unacceptable input: HSI = 2,5 is no number",
          "<m-flow> : Unacceptable input: MFLOW12 = abc is no number",
          "Layer 1 : Divisions : Invalid input (Integer value expected): LAYER \"Brick\" : ndx = "
          "2.5"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        ASSERT_TRUE(kv::ReadTextLines(TwoZonesProject, lines));
        // Each key as the element's own line: the wall's from its block, the door's from its own.
        for (const std::vector<std::string> &change : c.lines) {
            const std::string &key = change[1];
            bool found = false;
            for (std::size_t i = FindLine(lines, "BEGIN " + change[0]); i < lines.size(); ++i) {
                const std::string line = kv::Trim(lines[i]);
                if (line.rfind(key, 0) == 0 &&
                    kv::Trim(line.substr(key.size())).rfind('=', 0) == 0) {
                    lines[i] = "          " + key + " = " + change[2];
                    found = true;
                    break;
                }
            }
            ASSERT_TRUE(found) << key;
        }
        WriteLines(scratch / "spoilt.kvd", lines);
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(scratch / "spoilt.kvd");
        ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        RefreshElementStates();
        kv::TreeNode *variant = tree->GetFirstNode()->Item(0);
        messages.ClearMessages();
        RunVariantSimulation(variant, false);
        // The wall stands in both zones' parts of the check.
        for (const std::string &finding : c.findings)
            EXPECT_EQ(LinesWith(messages, finding), 2)
                << finding << ::testing::PrintToString(messages.Texts());
        EXPECT_EQ(LinesWith(messages, "does not convert"), 0);
        ui.Boxes.clear();
        RunVariantSimulation(variant, true);
        EXPECT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(FindVariantData(variant)->VarData.ResultsValid, 0);
    }
}

// A door between the zones whose value is no number keeps its last numbers and its findings; the
// check names its key as an error, and the run is refused instead of going ahead on the door's
// old numbers.
TEST_F(AdjacentKeyChecks, ADoorWithAValueThatIsNoNumberRefusesTheRunByItsKey) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(TwoZonesProject, lines));
    const std::size_t door = FindLine(lines, "BEGIN ADJTRANS_ELEMENT");
    const std::size_t uglas =
        door +
        static_cast<std::size_t>(
            std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(door), lines.end(),
                         [](const std::string &l) { return kv::Trim(l).rfind("UGLAS", 0) == 0; }) -
            (lines.begin() + static_cast<std::ptrdiff_t>(door)));
    ASSERT_LT(uglas, lines.size());
    lines[uglas] = "          UGLAS = 1,1";
    WriteLines(scratch / "door.kvd", lines);
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(scratch / "door.kvd");
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    RefreshElementStates();
    kv::TreeNode *variant = tree->GetFirstNode()->Item(0);
    messages.ClearMessages();
    RunVariantSimulation(variant, false);
    // The door stands in its wall, which is in both zones' parts of the check.
    EXPECT_EQ(LinesWith(messages,
                        " ERROR !\tAdjacent Window:\t<Glass door> : Input refused, element "
                        "not recalculated: U-Value Glazing : Unacceptable input: UGLAS "
                        "= 1,1 is no number"),
              2)
        << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, "does not convert"), 0);
    EXPECT_EQ(FindVariantData(variant)->ErrorCount, 2)
        << ::testing::PrintToString(messages.Texts());
    ui.Boxes.clear();
    RunVariantSimulation(variant, true);
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(FindVariantData(variant)->VarData.ResultsValid, 0);

    // Mended, the door no longer stops the run.
    TADJWindow *loaded = nullptr;
    std::function<void(kv::TreeNode *)> find = [&](kv::TreeNode *node) {
        if (!loaded)
            loaded = dynamic_cast<TADJWindow *>(NodeElement(node));
        for (std::size_t i = 0; i < node->Count(); ++i)
            find(node->Item(i));
    };
    find(variant);
    ASSERT_TRUE(loaded);
    loaded->UGLAS = "1.1";
    loaded->Calculate(loaded->OwnNode);
    messages.ClearMessages();
    RunVariantSimulation(variant, false);
    EXPECT_EQ(LinesWith(messages, "Adjacent Window"), 0)
        << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(loaded->Data.UGlas, 1.1L);
}

} // namespace
