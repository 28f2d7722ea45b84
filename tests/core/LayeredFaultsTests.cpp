// A project whose ground, inner and between-zones elements carry the faults users meet: an
// unreadable coupling line, an inner element whose section index is -1, a linked ground element
// naming a position beyond its folder, a ceiling towards a locked zone. The fixture opens with a
// message, the run is refused with the check's lines naming each element, and nothing is lost:
// the project writes back and reopens with every element. Part of the sanitizer run as well.
#include "ProjectTestSupport.h"

#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"

using namespace projtest;

namespace {

const fs::path BrokenFile = fs::path(KV_TEST_DATA) / "ground" / "broken.kvd";

struct LayeredFaults : RunEnv {
    bool Said(const std::string &text) const {
        for (const auto &l : messages.Lines())
            if (l.text.find(text) != std::string::npos)
                return true;
        return false;
    }
    static std::vector<std::string> Names(kv::TreeNode *node) {
        std::vector<std::string> out;
        const std::function<void(kv::TreeNode *)> walk = [&](kv::TreeNode *n) {
            out.push_back(n->Text());
            for (std::size_t i = 0; i < n->Count(); ++i)
                walk(n->Item(i));
        };
        walk(node);
        return out;
    }
};

TEST_F(LayeredFaults, BrokenElementsLoadRefuseTheRunAndWriteBack) {
    std::unique_ptr<kv::ProjectTree> tree = OpenProject(BrokenFile);
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    EXPECT_TRUE(Said("Adjacent Element"));
    RefreshElementStates();
    kv::TreeNode *variantNode = tree->GetFirstNode()->Item(0);
    kv::VariantRunTarget target(*FindVariantData(variantNode));
    const kv::RunReport report = kv::RunVariantSimulation(target, true);
    EXPECT_EQ(report.Outcome, kv::RunOutcome::ErrorsExist);
    EXPECT_EQ(report.Driver.HoursDone, 0);
    EXPECT_TRUE(Said("<Linked slab> : No valid linked element"));
    EXPECT_TRUE(Said("<Ceiling> : Zone not active"));

    const std::vector<std::string> before = Names(tree->GetFirstNode());
    const fs::path copy = scratch / "broken-copy.kvd";
    ASSERT_TRUE(SaveProject(*tree, copy, scratch / "Templates"));
    tree.reset();
    std::unique_ptr<kv::ProjectTree> again = OpenProject(copy);
    ASSERT_TRUE(again);
    EXPECT_EQ(Names(again->GetFirstNode()), before);
}

} // namespace
