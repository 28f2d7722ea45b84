// The division-count rule of the layered elements: the rule on texts and on whole counts, what an
// editor keeps of the counts it shows, and the run applying it wherever a section is prepared.
#include <gtest/gtest.h>

#include "ProjectTestSupport.h"
#include "core/opaque/OpaqueElement.h"
#include "core/tree/LayerDivisionSum.h"

using namespace projtest;

namespace {

TEST(LayerDivisionSum, FewRaisedManyReported) {
    struct Case {
        std::vector<std::string> in, out;
        bool tooMany;
    };
    const Case cases[] = {
        {{"1"}, {"3"}, false},
        {{"2"}, {"3"}, false},
        {{"3"}, {"3"}, false},
        {{"1", "1"}, {"1", "2"}, false},
        {{"0", "1", "0"}, {"1", "2", "0"}, false},
        {{"x", "2"}, {"1", "2"}, false}, // a text that is no number counts 0
        {{"40", "40", "40"}, {"40", "40", "40"}, true},
        {{"50", "50"}, {"50", "50"}, false}, // exactly 100 passes
        {{"50", "51"}, {"50", "51"}, true},
    };
    for (const Case &c : cases) {
        const kv::DivisionSum r = kv::ApplyDivisionSumRule(c.in);
        EXPECT_EQ(r.Counts, c.out) << c.in.size() << " " << c.in[0];
        EXPECT_EQ(r.TooMany, c.tooMany) << c.in[0];
        // The run's counts follow the same rule.
        std::vector<long long> whole;
        for (const std::string &t : c.in)
            whole.push_back(t == "x" ? 0 : std::stoll(t));
        const bool raised = kv::RaiseDivisionSum(whole);
        EXPECT_EQ(raised, r.Counts != c.in) << c.in[0];
        for (std::size_t i = 0; i < whole.size(); ++i)
            EXPECT_EQ(std::to_string(whole[i]), r.Counts[i] == "x" ? "0" : r.Counts[i]);
    }
}

TEST(LayerDivisionSum, AnEditorKeepsTheHeldCountsUnlessTheUserChangedThemOtherwise) {
    auto wall = [](std::vector<std::string> counts) {
        TWand w;
        for (const std::string &c : counts) {
            TSchicht l;
            l.ndx = c;
            w.Layers.push_back(l);
        }
        return w;
    };
    auto counts = [](const TWand &w) {
        std::vector<std::string> out;
        for (const TSchicht &l : w.Layers)
            out.push_back(l.ndx);
        return out;
    };
    struct Case {
        std::vector<std::string> held, shown, stored;
    };
    const Case cases[] = {
        {{"1", "1"}, {"1", "2"}, {"1", "1"}}, // raised on showing only
        {{"1"}, {"3"}, {"1"}},
        {{"1", "1"}, {"1", "5"}, {"1", "5"}},      // typed
        {{"4", "4"}, {"4", "4"}, {"4", "4"}},      // nothing to raise
        {{"1", "1"}, {"1", "2", "3"}, {"1", "2", "3"}}, // a layer added
    };
    for (const Case &c : cases) {
        std::vector<TWand> shown{wall(c.shown)};
        kv::KeepHeldDivisions(shown, {wall(c.held)});
        EXPECT_EQ(counts(shown[0]), c.stored) << c.shown.back();
    }
}

struct DivisionsInTheRun : RunEnv {};

// box600's floor: a timber flooring and an insulation of one division each. The run raises the
// insulation to two wherever it prepares the floor, the element keeping the file's counts, so
// the file runs as the file with the rule applied by hand.
TEST_F(DivisionsInTheRun, RaisesTheCountsItRunsAndKeepsTheFiles) {
    const fs::path box = fs::path(KV_TEST_DATA) / "window" / "box600.kvd";
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(box);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    TBTopak *floor = nullptr;
    for (kv::TreeNode *n : tree->AllNodes())
        if (auto *e = dynamic_cast<TBTopak *>(NodeElement(n)); e && e->NAME == "Floor" && !floor)
            floor = e;
    ASSERT_NE(floor, nullptr);
    ASSERT_EQ(floor->Walls.at(0).Layers.size(), 2u);
    EXPECT_EQ(floor->Walls[0].Layers[0].ndx, "1");
    EXPECT_EQ(floor->Walls[0].Layers[1].ndx, "1");
    EXPECT_EQ(floor->Data.Sections.at(0).Layers.at(0).ndx, 1);
    EXPECT_EQ(floor->Data.Sections[0].Layers.at(1).ndx, 2);
    tree.reset();

    const std::string insulation = "LAYER = Insulation,   1.003,   10,   0.04,   840,   1,   1,"
                                   "   16777215,   7,   ";
    const std::string asFiled = ExactFiguresOf(box, 0, {}, scratch / "filed");
    const std::string byHand =
        ExactFiguresOf(box, 0, {{insulation + "1,", insulation + "2,"}}, scratch / "by_hand");
    EXPECT_EQ(asFiled, byHand);
    EXPECT_NE(asFiled.find("zone"), std::string::npos) << asFiled;
}

} // namespace
