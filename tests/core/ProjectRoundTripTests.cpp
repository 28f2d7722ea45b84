#include "ProjectTestSupport.h"

#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"

using namespace projtest;

namespace {
struct RoundTrip : ProjectEnv {
    // Opens, saves, opens the saved file and saves again; the two saved files must be equal.
    std::string SaveTwice(const fs::path &source) {
        auto first = OpenProject(source);
        EXPECT_TRUE(first) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        if (!first)
            return {};
        const fs::path a = scratch / "a.kvd", b = scratch / "b.kvd";
        EXPECT_TRUE(SaveProject(*first, a, scratch / "Templates"));
        auto second = OpenProject(a);
        EXPECT_TRUE(second);
        if (!second)
            return {};
        EXPECT_TRUE(SaveProject(*second, b, scratch / "Templates"));
        const std::string bytesA = ReadBytes(a), bytesB = ReadBytes(b);
        EXPECT_EQ(bytesA, bytesB);
        return bytesA;
    }
};

TEST_F(RoundTrip, NewProjectSavesReadsAndSavesToTheSameBytes) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    const fs::path p = scratch / "new.kvd";
    ASSERT_TRUE(SaveProject(*tree, p, scratch / "Templates"));
    const std::string bytes = SaveTwice(p);
    EXPECT_EQ(bytes, ReadBytes(p));
    // Every line ends with CR LF; the text ends with the empty line after END PROJECT.
    EXPECT_EQ(bytes.substr(bytes.size() - 15), "END PROJECT\r\n\r\n");
    EXPECT_EQ(bytes.find("\n") - 1, bytes.find("\r\n"));
}

TEST_F(RoundTrip, EveryKindOfBlockRoundTripsUnknownKindsIncluded) {
    const std::string bytes = SaveTwice(DataDir / "allkinds.kvd");
    ASSERT_FALSE(bytes.empty());
    // The unknown nested block and the kinds without their own element keep their text.
    for (const char *text : {"BEGIN FUTURE_BLOCK", "  FUTURE_KEY = 7", "BEGIN TRANS_ELEMENT",
                             "LAYER = Beton,", "BEGIN NODE_Humid", "TTh = 1,   24",
                             "BEGIN ADJTRANS_ELEMENT", "ANM       = second remark"})
        EXPECT_NE(bytes.find(text), std::string::npos) << text;
}

TEST_F(RoundTrip, TheLoadedTreeHasTheVariantsZonesAndFolders) {
    auto tree = OpenProject(DataDir / "allkinds.kvd");
    ASSERT_TRUE(tree);
    kv::TreeNode *root = tree->GetFirstNode();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Text(), "All kinds");
    ASSERT_EQ(root->Count(), 2u);
    kv::TreeNode *variant = root->Item(0);
    EXPECT_EQ(variant->Data()->NodeType, 7);
    EXPECT_EQ(variant->ImageIndex(), 1);
    ASSERT_EQ(variant->Count(), 3u); // two zones and the folder between zones
    EXPECT_EQ(variant->Item(0)->Text(), "Living");
    EXPECT_EQ(variant->Item(0)->Data()->ZoneMark, 1);
    kv::TreeNode *adj = variant->Item(2);
    EXPECT_EQ(adj->Data()->NodeType, 600);
    ASSERT_EQ(adj->Count(), 1u);
    EXPECT_EQ(adj->Item(0)->Data()->NodeType, 601);
    EXPECT_EQ(adj->Item(0)->Text(), "Party wall");
    auto *project = dynamic_cast<TProjectData *>(NodeElement(root));
    ASSERT_TRUE(project);
    EXPECT_EQ(project->AUTHOR, "A. Engineer");
    EXPECT_EQ(project->Remarks, (kv::STRVECTOR_T{"", "second remark"}));
    EXPECT_FALSE(tree->Modified());
    EXPECT_EQ(kv::CurrentProjectTree(), tree.get());
}

} // namespace
