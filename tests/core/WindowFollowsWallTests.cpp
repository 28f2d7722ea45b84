// A window that follows its wall (ORDIFF 0) runs with the wall's orientation and slope, whatever
// its own lines hold; one with a direction of its own runs with its lines.
#include "ProjectTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"
#include "core/variant/ResultInputs.h"
#include "core/window/WindowElement.h"

using namespace projtest;

namespace {

struct WindowFollowingWall : RunEnv {
    std::vector<std::string> lines;

    void SetUp() override {
        RunEnv::SetUp();
        ASSERT_TRUE(
            kv::ReadTextLines(fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd", lines));
    }

    using Changes = std::vector<std::pair<std::string, std::string>>;

    // `text` with the given key lines of its first block `block` set to their values.
    static std::vector<std::string> WithLines(std::vector<std::string> text,
                                              const std::string &block, const Changes &changes) {
        const std::size_t begin = FindLine(text, "BEGIN " + block);
        for (const auto &[key, value] : changes) {
            std::size_t at = begin;
            while (at < text.size() && kv::Trim(text[at]).rfind(key + " ", 0) != 0 &&
                   kv::Trim(text[at]).rfind(key + "=", 0) != 0)
                ++at;
            EXPECT_LT(at, text.size()) << key;
            if (at < text.size())
                text[at] = text[at].substr(0, text[at].find('=') + 1) + " " + value;
        }
        return text;
    }
    // The template with the given lines of its one window set.
    std::vector<std::string> WithWindowLines(const Changes &changes) const {
        return WithLines(lines, "TRANS_ELEMENT", changes);
    }

    std::unique_ptr<kv::ProjectTree> Open(const std::vector<std::string> &text) {
        const fs::path file = scratch / "window.kvd";
        WriteLines(file, text);
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
        if (tree)
            RefreshElementStates();
        return tree;
    }

    // The lines a save writes.
    std::vector<std::string> Saved(kv::ProjectTree &tree) {
        const fs::path file = scratch / "saved.kvd";
        EXPECT_TRUE(SaveProject(tree, file, {}));
        std::vector<std::string> text;
        EXPECT_TRUE(kv::ReadTextLines(file, text));
        return text;
    }

    static TBTWindow *Window(kv::ProjectTree &tree) {
        for (kv::TreeNode *node : tree.AllNodes())
            if (auto *w = dynamic_cast<TBTWindow *>(NodeElement(node)))
                return w;
        return nullptr;
    }

    static TVariantData &Variant(kv::ProjectTree &tree) {
        return *FindVariantData(tree.GetFirstNode()->Item(0));
    }

    std::vector<Real> Run(kv::ProjectTree &tree) {
        kv::VariantRunTarget target(Variant(tree));
        EXPECT_EQ(kv::RunVariantSimulation(target, true).Outcome, kv::RunOutcome::Completed);
        return ZoneLoads(tree);
    }
};

TEST_F(WindowFollowingWall, RunsWithItsWallsDirectionWhateverItsOwnLinesHold) {
    std::unique_ptr<kv::ProjectTree> plain = Open(lines);
    ASSERT_TRUE(plain);
    const std::string plainInputs = kv::VariantInputs(Variant(*plain));
    const std::vector<Real> plainLoads = Run(*plain);
    ASSERT_FALSE(plainLoads.empty());
    kv::SetCurrentProjectTree(nullptr);
    plain.reset();

    // The wall faces south and stands upright; the window's lines say north, sloped.
    std::unique_ptr<kv::ProjectTree> following = Open(WithWindowLines(
        {{"ORIENT", "1"}, {"SLOPE", "1"}, {"DEG_ORIENT", "0"}, {"DEG_SLOPE", "45"}}));
    ASSERT_TRUE(following);
    TBTWindow *window = Window(*following);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->DEG_ORIENT, "0") << "the window's own line stays as the file has it";
    EXPECT_EQ(window->Data.DegOrient, 180);
    EXPECT_EQ(window->Data.DegSlope, 90);
    bool valid = true;
    TTextList findings;
    window->CheckData(valid, findings);
    EXPECT_TRUE(valid) << ::testing::PrintToString(findings);
    // Lines the run does not read are none of the inputs its results stand for.
    EXPECT_EQ(kv::VariantInputs(Variant(*following)), plainInputs);
    EXPECT_TRUE(Run(*following) == plainLoads) << "the run took the window's own direction";
    kv::SetCurrentProjectTree(nullptr);
}

TEST_F(WindowFollowingWall, AWindowWithADirectionOfItsOwnRunsWithItsLines) {
    std::unique_ptr<kv::ProjectTree> own =
        Open(WithWindowLines({{"ORDIFF", "1"}, {"ORIENT", "1"}, {"DEG_ORIENT", "0"}}));
    ASSERT_TRUE(own);
    TBTWindow *window = Window(*own);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->Data.DegOrient, 0);
    EXPECT_EQ(window->Data.DegSlope, 90);
    kv::SetCurrentProjectTree(nullptr);
}

// What a file runs with comes from the file alone, whichever way the run is started: kv_run's
// path (opened, every element recalculated, run) and START in the program (the variant's refresh,
// then the run) give the figures of a reference file that says the same in plain terms, and START
// changes no input.
TEST_F(WindowFollowingWall, EveryPathRunsTheFileAsItsPlainEquivalent) {
    const Changes tilted = {{"SLOPE", "1"}, {"DEG_SLOPE", "45"}};
    const Changes overhang = {{"OVERH", "1"}, {"FS_OP", "1.0"}, {"FS_Oa", "0.3"}};
    const Changes ownTilt = {{"ORDIFF", "1"}, {"SLOPE", "1"}, {"DEG_SLOPE", "45"}};
    const auto join = [](Changes a, const Changes &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char *what;
        Changes wall, window, referenceWindow;
    };
    // Projections shade an upright window only: a sloped one runs as without its overhang. The
    // glazing is the one the window holds (glazing 2005 in the template), whatever list position
    // the file gives with it.
    const std::vector<Case> cases = {
        {"overhang on a sloped wall the window follows", tilted, overhang, {}},
        {"overhang on a window sloped of its own", {}, join(ownTilt, overhang), ownTilt},
        {"list position 0 beside the values of glazing 2005", {}, {{"CHOICE", "0"}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> wall = WithLines(lines, "OPAK_ELEMENT", c.wall);
        std::unique_ptr<kv::ProjectTree> reference =
            Open(WithLines(wall, "TRANS_ELEMENT", c.referenceWindow));
        ASSERT_TRUE(reference);
        const std::vector<Real> expected = Run(*reference);
        ASSERT_FALSE(expected.empty());
        kv::SetCurrentProjectTree(nullptr);
        reference.reset();

        std::unique_ptr<kv::ProjectTree> tree = Open(WithLines(wall, "TRANS_ELEMENT", c.window));
        ASSERT_TRUE(tree);
        EXPECT_TRUE(Run(*tree) == expected) << "kv_run's path";
        const std::vector<std::string> before = Saved(*tree);
        RefreshVariantNode(tree->GetFirstNode()->Item(0));
        EXPECT_TRUE(Run(*tree) == expected) << "START";
        const std::vector<std::string> after = Saved(*tree);
        ASSERT_EQ(after.size(), before.size()) << "START wrote an input";
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i], before[i]) << "START wrote an input";
        kv::SetCurrentProjectTree(nullptr);
    }
}

} // namespace
