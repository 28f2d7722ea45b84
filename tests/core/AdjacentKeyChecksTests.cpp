// The checks of the wall between zones name the key and the text of a value that is no number,
// on a project file and through the update pass that refuses the run.
#include "ProjectTestSupport.h"

#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"

using namespace projtest;

namespace {

const fs::path TwoZonesFile = fs::path(KV_TEST_DATA) / "adjacent" / "twozones.kvd";

int LinesWith(const kv::MessageList &list, const std::string &part) {
    int n = 0;
    for (const std::string &line : list.Texts())
        n += line.find(part) != std::string::npos;
    return n;
}

struct AdjacentKeyChecks : ProjectEnv {
    void SetUp() override {
        ProjectEnv::SetUp();
        RegisterAllElementKinds();
        kv::InstallRunEntry();
    }
    void TearDown() override {
        kv::SetRunTargetResolver({});
        ProjectEnv::TearDown();
    }
};

} // namespace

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
        ASSERT_TRUE(kv::ReadTextLines(TwoZonesFile, lines));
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
