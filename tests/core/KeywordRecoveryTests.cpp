#include "ProjectTestSupport.h"

#include <functional>

#include "core/opaque/OpaqueElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"
#include "core/zone/ZoneElement.h"
#include "core/zoneloads/ZoneLoadElements.h"

using namespace projtest;

namespace {

struct KeywordRecovery : ProjectEnv {
    void SetUp() override {
        ProjectEnv::SetUp();
        RegisterAllElementKinds();
        AskAllPending = true;
        CreateAllMissing = false;
    }
    void TearDown() override {
        UnregisterAllElementKinds();
        AskAllPending = true;
        CreateAllMissing = false;
        ProjectEnv::TearDown();
    }
    int Lines(const std::string &part) const {
        int n = 0;
        for (const auto &line : messages.Lines())
            n += line.text.find(part) != std::string::npos;
        return n;
    }
};

void ForEachNode(kv::TreeNode *node, const std::function<void(kv::TreeNode *)> &f) {
    f(node);
    for (std::size_t i = 0; i < node->Count(); ++i)
        ForEachNode(node->Item(i), f);
}

template <class T> std::vector<T *> ElementsOf(kv::ProjectTree &tree) {
    std::vector<T *> found;
    ForEachNode(tree.GetFirstNode(), [&](kv::TreeNode *node) {
        if (auto *e = dynamic_cast<T *>(NodeElement(node)))
            found.push_back(e);
    });
    return found;
}

// A spoilt, missing or exchanged key line of a keyword-table block (zone, gains, humidity) costs
// only its own key: the file opens, every other key and every block after it reads as written,
// each fault is named once with its key, and a value that is no number is kept as typed, so the
// zone's check refuses it by its key and the next save writes it back.
TEST_F(KeywordRecovery, ASpoiltKeyLineCostsOnlyItsOwnKey) {
    std::vector<std::string> box;
    ASSERT_TRUE(kv::ReadTextLines(fs::path(KV_TEST_DATA) / "engine" / "box.kvd", box));
    box[FindLine(box, "T_INIT")] = "      T_INIT = 19,5";
    box.erase(box.begin() + static_cast<long>(FindLine(box, "CAIR")));
    box[FindLine(box, "IGAIN")] = "        IGAIN = abc";
    const size_t humid = FindLine(box, "HUMID =");
    box[humid] = "        HUMID = 0.25";
    std::swap(box[humid], box[humid + 1]);
    WriteLines(scratch / "in.kvd", box);

    auto tree = OpenProject(scratch / "in.kvd");
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(Lines("NODE_ZONE:\t<Box> : T_INIT = 19,5 is no number (line"), 1);
    EXPECT_EQ(Lines("NODE_ZONE (Box): key line CAIR missing"), 1);
    EXPECT_EQ(Lines("NODE_IGain:\t<Gains> : IGAIN = abc is no number (line"), 1);
    EXPECT_EQ(Lines("NODE_Humid (Humidity): key line COLFILE out of order"), 1);
    EXPECT_TRUE(tree->Modified());

    const auto zones = ElementsOf<TData_Zone>(*tree);
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]->T_INIT, "19,5");
    EXPECT_EQ(zones[0]->VZ, "5*4*2.5");
    EXPECT_EQ(zones[1]->T_INIT, "20.0");
    const auto humidity = ElementsOf<TData_Humid>(*tree);
    ASSERT_EQ(humidity.size(), 2u);
    EXPECT_EQ(humidity[0]->HUMID, "0.25");
    EXPECT_EQ(ElementsOf<TBTopak>(*tree).size(), 12u);

    bool valid = true;
    TTextList findings;
    zones[0]->CheckData(valid, findings);
    EXPECT_FALSE(valid);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("T_INIT = 19,5 is no number"), std::string::npos);

    // Saved, the spoilt value is written back as typed, every line in its place: a second round
    // gives the same bytes and names only the value that is no number.
    ASSERT_TRUE(SaveProject(*tree, scratch / "a.kvd", scratch / "Templates"));
    messages.ClearMessages();
    auto again = OpenProject(scratch / "a.kvd");
    ASSERT_TRUE(again);
    EXPECT_EQ(Lines("T_INIT = 19,5 is no number"), 1);
    EXPECT_EQ(Lines("key line"), 0);
    ASSERT_TRUE(SaveProject(*again, scratch / "b.kvd", scratch / "Templates"));
    EXPECT_EQ(ReadBytes(scratch / "a.kvd"), ReadBytes(scratch / "b.kvd"));
}

} // namespace
