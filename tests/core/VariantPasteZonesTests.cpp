#include "ProjectTestSupport.h"

#include <algorithm>
#include <stdexcept>

#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

using namespace projtest;

namespace {

struct VariantPasteZones : ProjectEnv {
    void TearDown() override {
        UnregisterAllElementKinds();
        ProjectEnv::TearDown();
    }
};

const std::string Id1 = "{B0B0B0B0-0000-4000-8000-000000000001}";
const std::string Id3 = "{B0B0B0B0-0000-4000-8000-000000000003}";

// The box project whose first variant holds a second zone and a wall between its two zones.
fs::path TwoZonesWithAWallBetween(const fs::path &out) {
    std::vector<std::string> lines;
    EXPECT_TRUE(kv::ReadTextLines(fs::path(KV_TEST_DATA) / "engine" / "box.kvd", lines));
    const std::size_t begin = FindLine(lines, "BEGIN NODE_ZONE");
    std::size_t end = begin;
    while (kv::Trim(lines[end]) != "END NODE_ZONE")
        ++end;
    std::vector<std::string> zone(lines.begin() + static_cast<long>(begin),
                                  lines.begin() + static_cast<long>(end) + 1);
    for (std::string &line : zone) {
        if (kv::Trim(line).rfind("ZONE_ID", 0) == 0)
            line = "      ZONE_ID = " + Id3;
        else if (kv::Trim(line) == "NAME = Box")
            line = "      NAME = Second";
    }
    lines.insert(lines.begin() + static_cast<long>(end) + 1, zone.begin(), zone.end());
    TTextList wall;
    TBTadj().WriteToList(wall, 3);
    for (std::string &line : wall) {
        const std::string t = kv::Trim(line);
        if (t.rfind("ZONE2", 0) == 0)
            line = "        ZONE2 = 1";
        else if (t.rfind("IDZ_1", 0) == 0)
            line = "        IDZ_1 = " + Id1;
        else if (t.rfind("IDZ_2", 0) == 0)
            line = "        IDZ_2 = " + Id3;
        else if (t.rfind("NAME", 0) == 0 && t.find("Adjacent") != std::string::npos)
            line = "        NAME = Party wall";
    }
    const std::size_t folderEnd = FindLine(lines, "END ADJOPAK_FOLDER");
    lines.insert(lines.begin() + static_cast<long>(folderEnd), wall.begin(), wall.end());
    WriteLines(out, lines);
    return out;
}

// The key lines of every wall between zones of a saved file, with the zone identities of the
// variant it stands in: {variant, ZONE1, ZONE2, IDZ_1, IDZ_2, the variant's zone ids...}.
struct SavedWall {
    std::string Variant, Zone1, Zone2, Id1, Id2;
    std::vector<std::string> ZoneIds;
};

std::vector<SavedWall> WallsOf(const std::vector<std::string> &lines) {
    std::vector<SavedWall> walls;
    std::string variant;
    std::vector<std::string> zoneIds;
    bool inWall = false;
    for (const std::string &raw : lines) {
        const std::string t = kv::Trim(raw);
        const std::size_t eq = t.find('=');
        const std::string key = eq == std::string::npos ? "" : kv::Trim(t.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : kv::Trim(t.substr(eq + 1));
        if (t == "BEGIN VARIANT") {
            variant.clear();
            zoneIds.clear();
        } else if (key == "NAME" && variant.empty()) {
            variant = value;
        } else if (key == "ZONE_ID") {
            zoneIds.push_back(value);
        } else if (t == "BEGIN ADJOPAK_ELEMENT") {
            inWall = true;
            walls.push_back({variant, "", "", "", "", zoneIds});
        } else if (t.rfind("BEGIN ", 0) == 0) {
            inWall = false;
        } else if (inWall && key == "ZONE1") {
            walls.back().Zone1 = value;
        } else if (inWall && key == "ZONE2") {
            walls.back().Zone2 = value;
        } else if (inWall && key == "IDZ_1") {
            walls.back().Id1 = value;
        } else if (inWall && key == "IDZ_2") {
            walls.back().Id2 = value;
        }
    }
    return walls;
}

// A pasted variant's walls between zones name the pasted zones, so saving and opening again
// keeps them where they were; and an Insert into a locked variant never sets its walls to other
// zones or to "NONE". Both with the wall as its own kind and as a kept block of an unbuilt kind.
TEST_F(VariantPasteZones, APastedVariantsWallsNameItsOwnZones) {
    for (const bool wallKind : {false, true}) {
        SCOPED_TRACE(wallKind ? "wall kind" : "kept block");
        RegisterAllElementKinds();
        if (!wallKind) {
            UnregisterBTadjKinds();
            UnregisterADJWindowKind();
        }
        kv::TreeCommands cmd;
        const fs::path source = TwoZonesWithAWallBetween(scratch / "two.kvd");
        ASSERT_TRUE(OpenProjectFile(cmd.Tree(), source, &cmd.ProjectLoading))
            << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        kv::TreeNode *project = cmd.Tree().GetFirstNode();
        kv::TreeNode *box = project->Item(0);
        ASSERT_EQ(box->Text(), "Box");
        cmd.SelectNode(box);
        cmd.NodeCopyClick();
        cmd.SelectNode(project);
        ASSERT_TRUE(cmd.NodeInsertClick()) << ::testing::PrintToString(ui.Texts());

        // Insert into a locked variant: a zone copied from the other variant.
        kv::TreeNode *other = project->Item(1);
        cmd.SelectNode(box);
        ASSERT_TRUE(cmd.NodeLockClick());
        cmd.SelectNode(other->Item(0));
        cmd.NodeCopyClick();
        cmd.SelectNode(box);
        cmd.NodeInsertClick();

        const fs::path saved = scratch / "saved.kvd";
        ASSERT_TRUE(SaveProject(cmd.Tree(), saved, scratch / "Templates"));
        kv::TreeCommands reopened;
        ASSERT_TRUE(OpenProjectFile(reopened.Tree(), saved, &reopened.ProjectLoading));
        for (const std::string &line : reopened.Messages().Texts())
            EXPECT_EQ(line.find("ADJ wall"), std::string::npos) << line;
        const fs::path again = scratch / "again.kvd";
        ASSERT_TRUE(SaveProject(reopened.Tree(), again, scratch / "Templates"));
        std::vector<std::string> lines;
        ASSERT_TRUE(kv::ReadTextLines(again, lines));
        const std::vector<SavedWall> walls = WallsOf(lines);
        ASSERT_EQ(walls.size(), 2u);
        EXPECT_EQ(walls[0].Variant, "Box");
        EXPECT_NE(walls[1].Variant, "Box");
        for (const SavedWall &w : walls) {
            SCOPED_TRACE(w.Variant);
            ASSERT_GE(w.ZoneIds.size(), 2u);
            EXPECT_EQ(w.Zone1, "0");
            EXPECT_EQ(w.Zone2, "1");
            EXPECT_EQ(w.Id1, w.ZoneIds[0]);
            EXPECT_EQ(w.Id2, w.ZoneIds[1]);
        }
        // The pasted zones have identities of their own.
        EXPECT_NE(walls[1].ZoneIds[0], Id1);
        EXPECT_NE(walls[1].ZoneIds[1], Id3);
        EXPECT_EQ(walls[0].Id1, Id1);
        EXPECT_EQ(walls[0].Id2, Id3);
        UnregisterAllElementKinds();
    }
}

// A pasted block gets the warnings a load gives for its values that are no number, once each and
// naming the pasted node: an external element (a block of its own reader) and a zone (a keyword
// table, whose reader names the value itself).
TEST_F(VariantPasteZones, PastedValuesThatAreNoNumberAreNamedOnce) {
    RegisterAllElementKinds();
    kv::TreeCommands cmd;
    ASSERT_TRUE(OpenProjectFile(cmd.Tree(), fs::path(KV_TEST_DATA) / "engine" / "box.kvd",
                                &cmd.ProjectLoading));
    kv::TreeNode *box = cmd.Tree().GetFirstNode()->Item(0);
    kv::TreeNode *zone = box->Item(0);
    kv::TreeNode *folder = zone->Item(0);
    kv::TreeNode *wall = folder->Item(0);
    auto *element = dynamic_cast<TBTopak *>(NodeElement(wall));
    auto *zoneElement = dynamic_cast<TData_Zone *>(NodeElement(zone));
    ASSERT_TRUE(element && zoneElement);
    element->H = "2,7";
    zoneElement->T_INIT = "19,5";
    struct Case {
        kv::TreeNode *copied, *target;
        std::string block, key;
    };
    const Case cases[] = {{wall, folder, "OPAK_ELEMENT", "H = 2,7"},
                          {zone, box, "NODE_ZONE", "T_INIT = 19,5"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.block);
        cmd.Messages().ClearMessages();
        cmd.SelectNode(c.copied);
        cmd.NodeCopyClick();
        std::vector<kv::TreeNode *> before;
        for (std::size_t i = 0; i < c.target->Count(); ++i)
            before.push_back(c.target->Item(i));
        cmd.SelectNode(c.target);
        ASSERT_TRUE(cmd.NodeInsertClick()) << ::testing::PrintToString(ui.Texts());
        kv::TreeNode *pasted = nullptr;
        for (std::size_t i = 0; i < c.target->Count(); ++i)
            if (std::find(before.begin(), before.end(), c.target->Item(i)) == before.end())
                pasted = c.target->Item(i);
        ASSERT_TRUE(pasted);
        int named = 0;
        for (const std::string &line : cmd.Messages().Texts())
            named += line.find(" WARNING !\t" + c.block + ":\t<" + pasted->Text() + "> : " + c.key +
                               " is no number") == 0;
        EXPECT_EQ(named, 1) << ::testing::PrintToString(cmd.Messages().Texts());
    }
}

// A pasted variant whose reading stops with anything but a reader's error (here its first pass
// runs out of memory) leaves the tree as it was, says why and throws nothing past the paste.
TEST_F(VariantPasteZones, APasteStoppedOutsideTheReaderLeavesNoVariant) {
    RegisterAllElementKinds();
    kv::TreeCommands cmd;
    ASSERT_TRUE(OpenProjectFile(cmd.Tree(), fs::path(KV_TEST_DATA) / "engine" / "box.kvd",
                                &cmd.ProjectLoading));
    kv::TreeNode *project = cmd.Tree().GetFirstNode();
    const std::size_t variants = project->Count();
    const std::size_t nodes = cmd.Tree().AllNodes().size();
    cmd.SelectNode(project->Item(0));
    cmd.NodeCopyClick();
    cmd.SelectNode(project);
    ui.Clear();
    SetRunVariantSimulationHook([](kv::TreeNode *, bool) { throw std::bad_alloc(); });
    EXPECT_NO_THROW(cmd.NodeInsertClick());
    SetRunVariantSimulationHook(nullptr);
    EXPECT_EQ(project->Count(), variants);
    EXPECT_EQ(cmd.Tree().AllNodes().size(), nodes);
    const auto texts = ui.Texts();
    EXPECT_NE(std::find_if(texts.begin(), texts.end(),
                           [](const std::string &t) { return t.rfind("Error #010: ", 0) == 0; }),
              texts.end())
        << ::testing::PrintToString(texts);
    // The next paste reads afresh.
    ui.Clear();
    EXPECT_TRUE(cmd.NodeInsertClick()) << ::testing::PrintToString(ui.Texts());
    EXPECT_EQ(project->Count(), variants + 1);
}

} // namespace
