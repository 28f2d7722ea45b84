// A window that follows its wall (ORDIFF 0) runs with the wall's orientation and slope, whatever
// its own lines hold; one with a direction of its own runs with its lines.
#include "ProjectTestSupport.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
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

    // The template with the given lines of its one window set to `value`.
    std::vector<std::string>
    WithWindowLines(const std::vector<std::pair<std::string, std::string>> &changes) const {
        std::vector<std::string> edited = lines;
        const std::size_t begin = FindLine(edited, "BEGIN TRANS_ELEMENT");
        for (const auto &[key, value] : changes) {
            std::size_t at = begin;
            while (at < edited.size() && kv::Trim(edited[at]).rfind(key, 0) != 0)
                ++at;
            EXPECT_LT(at, edited.size()) << key;
            if (at < edited.size())
                edited[at] = edited[at].substr(0, edited[at].find('=') + 1) + " " + value;
        }
        return edited;
    }

    std::unique_ptr<kv::ProjectTree> Open(const std::vector<std::string> &text) {
        const fs::path file = scratch / "window.kvd";
        WriteLines(file, text);
        std::unique_ptr<kv::ProjectTree> tree = OpenProject(file);
        if (tree)
            RefreshElementStates();
        return tree;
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

} // namespace
