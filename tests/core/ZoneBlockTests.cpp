/*
 * Checks how a zone turns into a block of text lines and how such a block becomes a zone again, on
 * project save and load as well as on copy and paste. Most tests take a project with one default
 * zone, write it to lines, alter or remove some of them, feed the result to the paste or load code
 * and compare the zone that comes out. Reader, save flag, copy counter, current tree and message
 * list are shared by the whole process, so a test sets those it depends on beforehand, and
 * pointers to local objects have to be cleared before those objects go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "ZoneTestSupport.h"
#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/tree/Reader.h"
#include "core/tree/Saving.h"
#include "core/zone/ZoneBlock.h"
#include "core/zoneloads/ZoneLoadKinds.h"

using zonetest::Project;

TEST(ZoneBlock, NewProjectHasOneDefaultZoneWithItsSevenChildren) {
    Project p;
    ASSERT_TRUE(p.created) << ::testing::PrintToString(p.loadBoxes);
    ASSERT_EQ(p.ZoneNodes().size(), 1u);
    kv::TreeNode *zoneNode = p.ZoneNodes()[0];
    ASSERT_EQ(zoneNode->Count(), 7u);
    // The order is part of the check: child i must have types[i], so a folder that is created in
    // another place fails even if all seven exist.
    const std::int16_t types[] = {NT_OpakFolder,     NT_BoundaryFolder, NT_SpBTFolder,
                                  NT_ThermalBridges, NT_Infiltration,   NT_IGain,
                                  NT_Humid};
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(zoneNode->Item(i)->Data()->NodeType, types[i]) << i;
    EXPECT_EQ(zoneNode->Item(0)->Text(), "EXTERNAL");
    EXPECT_EQ(zoneNode->Item(2)->Text(), "INTERNAL");
    TData_Zone *zone = p.Zone();
    EXPECT_EQ(zone->ZoneNode, zoneNode);
    EXPECT_EQ(zone->ZONE_ID.size(), 16u);
    ASSERT_EQ(zone->TThLines.size(), 1u);
    EXPECT_EQ(zone->TThLines[0], (TDataTTh{"1", "24", "1", "7", "1", "53", "0.0", "", ""}));
    EXPECT_TRUE(zone->Remarks.empty());
    EXPECT_EQ(zoneNode->Data()->NodeType, NT_Zone);
    EXPECT_EQ(zoneNode->ImageIndex(), 2);
    // The zone can be cut or deleted; its fixed children only with it.
    EXPECT_EQ(zoneNode->Data()->ElementMark, 1);
    // Starts at child 2, hence the index i - 2 below: 8 belongs to the NT_SpBTFolder child and 18
    // to NT_Humid, child 6.
    const int images[] = {8, 10, 11, 12, 18};
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_EQ(zoneNode->Item(i)->Data()->ElementMark, 0) << i;
        EXPECT_EQ(zoneNode->Item(i)->ImageIndex(), images[i - 2]) << i;
    }
}

namespace {

std::vector<std::string> SavedLines(kv::ProjectTree &tree) {
    // The flag tells the writer that this is a real save, which makes it write the zone's own
    // ZONE_ID; without it the block counts as a copy and gets a fresh one. It has to be down again
    // before a test writes a copy.
    ProjectSaveInProgress = true;
    std::vector<std::string> lines = ProjectFileLines(tree);
    ProjectSaveInProgress = false;
    return lines;
}

bool LoadLines(kv::ProjectTree &tree, const std::vector<std::string> &lines) {
    // The tree stays current after the return, so a caller whose tree is local must reset the
    // pointer before that tree is destroyed.
    kv::SetCurrentProjectTree(&tree);
    ReaderStart(lines);
    bool ok = true;
    try {
        LoadProjectTree(tree);
    } catch (const ReaderError &) {
        // A reader error becomes the return value instead of leaving the function, so that the
        // reader is released after a failed load too.
        ok = false;
    }
    ReaderRelease();
    return ok;
}

using zonetest::ZoneBlock;

// The first match in the list wins. A zone writes its own lines before its children's, so in a
// zone block this is the zone's value even if a child uses the same key.
std::string ValueOf(const std::vector<std::string> &lines, const std::string &key) {
    for (const std::string &l : lines) {
        const std::string t = kv::Trim(l);
        // The match must begin the trimmed line, so NAME does not hit a longer key that ends in
        // NAME. The value starts after the key and the three characters of " = ": for ZONE_ID at 7
        // + 3 = 10.
        if (t.rfind(key + " = ", 0) == 0)
            return t.substr(key.size() + 3);
    }
    return "<none>";
}

// Without the first line of the key (the zone's own, before its children).
std::vector<std::string> Without(std::vector<std::string> lines, const std::string &key) {
    // Works on its own copy of the lines, so calls can be nested to remove several keys. If the
    // key is absent the list comes back unchanged.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) {
        return kv::Trim(l).rfind(key + " =", 0) == 0;
    });
    if (it != lines.end())
        lines.erase(it);
    return lines;
}

} // namespace

// Writes, loads into a second tree and writes again; both texts must be equal. That alone would
// not notice a field that is never written, so the fields are also compared one by one.
TEST(ZoneBlock, SavedProjectReadsBackAsItWasWritten) {
    Project p;
    ASSERT_TRUE(p.created);
    TData_Zone *zone = p.Zone();
    zone->NAME = "Office";
    p.ZoneNodes()[0]->SetText("Office");
    zone->COMM = "second floor";
    zone->VZ = "10*5*2.5";
    zone->CHK_TTH = 0;
    zone->COLFILE_H = -1;
    zone->TThLines = {{"8", "18", "1", "5", "1", "53", "21.5", "", ""},
                      {"1", "24", "1", "7", "1", "53", "18", "", ""}};
    // An empty schedule must stay empty after loading and not be filled with the default line a
    // new zone has.
    zone->TTcLines.clear();
    // The second remark is empty on purpose: it must come back as a remark of its own and not
    // vanish.
    zone->Remarks = {"first remark", ""};
    zone->Lock();
    p.ZoneNodes()[0]->Expand();

    const std::vector<std::string> first = SavedLines(p.tree);
    kv::ProjectTree again;
    ASSERT_TRUE(LoadLines(again, first)) << (p.ui.Texts().empty() ? "" : p.ui.Texts().back());
    EXPECT_EQ(SavedLines(again), first);

    TData_Zone *read = AsZone(NodeElement(again.GetFirstNode()->GetFirstChild()->GetFirstChild()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->NAME, "Office");
    EXPECT_EQ(read->ZONE_ID, zone->ZONE_ID);
    EXPECT_EQ(read->VZ, "10*5*2.5");
    EXPECT_EQ(read->COLFILE_H, -1);
    EXPECT_EQ(read->TThLines, zone->TThLines);
    EXPECT_TRUE(read->TTcLines.empty());
    EXPECT_EQ(read->Remarks, zone->Remarks);
    EXPECT_TRUE(read->IsLocked());
    EXPECT_TRUE(read->ZoneNode->Expanded());
    EXPECT_EQ(read->ZoneNode->Count(), 7u);
    // LoadLines made the local tree the current one, and it is destroyed at the end of this test.
    kv::SetCurrentProjectTree(nullptr);
}

TEST(ZoneBlock, WritesTheLinesAtTheTreeDepth) {
    Project p;
    TData_Zone *zone = p.Zone();
    zone->Remarks = {"r"};
    std::vector<std::string> lines;
    // Depth 2 means four spaces before BEGIN and END, two per level, and six before the zone's own
    // fields.
    zone->WriteToList(p.ZoneNodes()[0], lines, 2);
    ASSERT_GE(lines.size(), 80u);
    EXPECT_EQ(lines[0], "    ");
    EXPECT_EQ(lines[1], "    BEGIN NODE_ZONE");
    EXPECT_EQ(lines[2], "      EXPND = 0");
    EXPECT_EQ(lines[3], "      FLAGS = 0");
    EXPECT_EQ(lines[4], "      NAME = Zone");
    EXPECT_EQ(lines[5], "      SELECT = 0");
    // NAME stands at index 4 and ZONE_PLAN 73 lines after it, at 77. With one TTh line, one TTc
    // line and one remark at 78 to 80, the first child block opens at 81. A field added or removed
    // in between shifts all of these.
    EXPECT_EQ(lines[4 + 73], "      ZONE_PLAN = -");
    // The schedule entry holds nine texts, but the last two are empty and are left out together
    // with their commas.
    EXPECT_EQ(lines[78], "      TTh = 1,   24,   1,   7,   1,   53,   0.0");
    EXPECT_EQ(lines[79], "      TTc = 1,   24,   1,   7,   1,   53,   0.0");
    EXPECT_EQ(lines[80], "      ANM       = r");
    // The first child block at depth 3; the folder's block opens with a line of indentation only.
    EXPECT_EQ(lines[81], "      ");
    EXPECT_EQ(lines[82], "      BEGIN OPAK_FOLDER");
    EXPECT_EQ(lines[lines.size() - 2], "    END NODE_ZONE");
    EXPECT_EQ(lines.back(), "    ");
}

TEST(ZoneBlock, OnlyTheSavedProjectKeepsTheZoneId) {
    Project p;
    TData_Zone *zone = p.Zone();
    zone->ZONE_ID = "0123456789ABCDEF";
    const auto saved = SavedLines(p.tree);
    EXPECT_EQ(ValueOf(saved, "ZONE_ID"), "0123456789ABCDEF");
    // Written outside a save, so the copy must carry a new id, while the zone in the tree keeps
    // its old one, as the last check shows.
    const auto copied = ZoneBlock(p.ZoneNodes()[0]);
    const std::string fresh = ValueOf(copied, "ZONE_ID");
    EXPECT_EQ(fresh.size(), 16u);
    EXPECT_NE(fresh, "0123456789ABCDEF");
    EXPECT_EQ(zone->ZONE_ID, "0123456789ABCDEF");
}

TEST(ZoneBlock, MissingLinesTakeTheirDefaultsAndMarkTheProjectModified) {
    Project p;
    kv::TreeNode *zoneNode = p.ZoneNodes()[0];
    TData_Zone *zone = p.Zone();
    zone->NAME = "Office";
    // Differs from the default "-", so the check on the pasted zone shows that the default was
    // taken and not the source's text.
    zone->COMM = "kept?";
    zone->TZH = "21";
    zone->ZONE_ID = "NONE";
    auto block = ZoneBlock(zoneNode);
    block = Without(Without(Without(Without(Without(block, "COMM"), "ZONE_ID"), "EXPND"), "FLAGS"),
                    "NAME");
    // Cleared after the block is built and right before the paste, so a set flag afterwards can
    // only come from the paste.
    p.tree.SetModified(false);
    const std::size_t before = p.Variant()->Count();
    p.Variant()->Data()->Prototype->PasteFromList("", p.Variant(), block);
    ASSERT_EQ(p.Variant()->Count(), before + 1) << ::testing::PrintToString(p.ui.Texts());
    TData_Zone *pasted = p.Zone(1);
    EXPECT_EQ(pasted->COMM, "-");
    EXPECT_EQ(pasted->ZONE_ID, "NONE");
    EXPECT_EQ(pasted->TZH, "21");
    // The counter in the brackets is not set in this test, so only the part before it is compared.
    EXPECT_EQ(pasted->NAME.substr(0, 5), "Zone(");
    EXPECT_EQ(pasted->Flags, 0u);
    // Without an EXPND line the node ends up expanded, whereas a block that says EXPND = 0 leaves
    // it collapsed.
    EXPECT_TRUE(pasted->ZoneNode->Expanded());
    EXPECT_TRUE(p.tree.Modified());
    EXPECT_TRUE(p.ui.Texts().empty());
}

TEST(ZoneBlock, FlagsWordIsReadWholeAndWrittenAsTheUsersLockOnly) {
    Project p;
    auto block = ZoneBlock(p.ZoneNodes()[0]);
    for (std::string &l : block)
        if (kv::Trim(l) == "FLAGS = 0")
            l = "  FLAGS = 5";
    p.Variant()->Data()->Prototype->PasteFromList("", p.Variant(), block);
    TData_Zone *pasted = p.Zone(1);
    // 5 is binary 101. Both bits arrive in the zone, but writing keeps only the lowest, so the
    // next block says 1.
    EXPECT_EQ(pasted->Flags, 5u);
    EXPECT_EQ(ValueOf(ZoneBlock(pasted->ZoneNode), "FLAGS"), "1");
}

TEST(ZoneBlock, PastedZonesAreNumberedByTheCopyCounterAndStandBeforeTheAdjacentFolder) {
    Project p;
    kv::TreeNode *variant = p.Variant();
    TTreeElement *prototype = variant->Data()->Prototype.get();
    // The counter is global and moves on with each paste, so it is set here to make the expected
    // names independent of earlier tests.
    ZoneCopyCounter = 3;
    std::vector<std::string> fresh;
    prototype->WriteToList(fresh, 0);
    prototype->PasteFromList("", variant, fresh);
    ASSERT_EQ(p.ZoneNodes().size(), 2u);
    kv::TreeNode *newNode = p.ZoneNodes()[1];
    EXPECT_EQ(newNode->Text(), "Zone(3)");
    EXPECT_FALSE(newNode->Expanded());
    EXPECT_EQ(newNode->GetNextSibling()->Data()->NodeType, NT_AdjFolder);
    EXPECT_EQ(newNode->Count(), 7u);
    EXPECT_EQ(ZoneCopyCounter, 4);

    // Duplicate: the block of an existing zone; the name word is not used.
    p.Zone(0)->NAME = "Office";
    ZoneCopyCounter = 5;
    prototype->PasteFromList("Copy of ", variant, ZoneBlock(p.ZoneNodes()[0]));
    EXPECT_EQ(p.ZoneNodes()[2]->Text(), "Office(5)");
    EXPECT_NE(p.Zone(2)->ZONE_ID, p.Zone(0)->ZONE_ID);
    prototype->PasteFromList("Copy of ", variant, ZoneBlock(p.ZoneNodes()[2]));
    // The number is appended to the whole old name and does not replace an earlier one: the paste
    // before used 5, this one takes 6.
    EXPECT_EQ(p.ZoneNodes()[3]->Text(), "Office(5)(6)");
}

TEST(ZoneBlock, FailedPasteRemovesThePartialZoneAndShowsTheReadersMessage) {
    Project p;
    auto block = ZoneBlock(p.ZoneNodes()[0]);
    // Without its first child block the zone cannot be read.
    auto begin = std::find_if(block.begin(), block.end(), [](const std::string &l) {
        return kv::Trim(l) == "BEGIN OPAK_FOLDER";
    });
    auto end = std::find_if(block.begin(), block.end(),
                            [](const std::string &l) { return kv::Trim(l) == "END OPAK_FOLDER"; });
    ASSERT_NE(begin, block.end());
    // The end of an erase range is exclusive, so end + 1 removes the END line too and leaves no
    // stray line behind.
    block.erase(begin, end + 1);
    const std::size_t nodesBefore = p.tree.AllNodes().size();
    p.ui.Clear();
    p.Variant()->Data()->Prototype->PasteFromList("", p.Variant(), block);
    // The zone node and whatever children were already created must be gone again, so all nodes of
    // the tree are counted and not just the zones.
    EXPECT_EQ(p.tree.AllNodes().size(), nodesBefore);
    ASSERT_EQ(p.ui.Texts().size(), 1u);
    EXPECT_EQ(p.ui.Texts()[0].rfind("Error #010: ", 0), 0u) << p.ui.Texts()[0];
}

TEST(ZoneBlock, UnreadableScheduleLineIsDroppedAndNamedTheRestLoads) {
    Project p;
    p.Zone()->NAME = "Office";
    auto block = ZoneBlock(p.ZoneNodes()[0]);
    for (std::string &l : block)
        if (kv::Trim(l).rfind("TTh =", 0) == 0) {
            // Six values only; the seventh, the temperature, is missing. The good line inserted
            // after it shows that reading goes on past the bad one.
            l = "  TTh = 1,   24,   1,   7,   1,   53";
            block.insert(std::find(block.begin(), block.end(), l) + 1,
                         "  TTh = 7,   22,   1,   5,   1,   53,   21");
            // The insert may move the vector's storage, which invalidates the loop's iterators and
            // the reference l, so the loop must end here.
            break;
        }
    p.ui.Clear();
    p.messages.ClearMessages();
    ZoneCopyCounter = 8;
    p.Variant()->Data()->Prototype->PasteFromList("", p.Variant(), block);
    ASSERT_EQ(p.ZoneNodes().size(), 2u);
    TData_Zone *pasted = p.Zone(1);
    // Only the good line; no line of -10000 degrees in its place.
    ASSERT_EQ(pasted->TThLines.size(), 1u);
    EXPECT_EQ(pasted->TThLines[0].Value1, "21");
    EXPECT_EQ(pasted->TTcLines.size(), 1u);
    ASSERT_EQ(p.ui.Texts().size(), 1u);
    EXPECT_NE(p.ui.Texts()[0].find("for TTh text with 6 Float-Value and Name expected !"),
              std::string::npos);
    const auto lines = p.messages.Texts();
    ASSERT_EQ(lines.size(), 1u);
    // The warning uses the name the pasted zone has received, with the counter value 8 set above,
    // and quotes the dropped line without its indentation.
    EXPECT_EQ(lines[0], "WARNING !\tZone: Office(8): unreadable schedule line dropped: TTh = 1,   "
                        "24,   1,   7,   1,   53");
}

TEST(ZoneBlock, ProjectFileWithAnUnreadableScheduleLineLoadsWithoutIt) {
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    RegisterAllElementKinds();
    kv::ProjectTree tree;
    const std::string file = std::string(KV_TEST_DATA) + "/zone/unreadable_schedule_line.kvd";
    ASSERT_TRUE(OpenProjectFile(tree, file)) << ::testing::PrintToString(ui.Texts());
    TData_Zone *zone = AsZone(NodeElement(tree.GetFirstNode()->GetFirstChild()->GetFirstChild()));
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->NAME, "Office");
    ASSERT_EQ(zone->TThLines.size(), 2u);
    EXPECT_EQ(zone->TThLines[0].Value1, "20.0");
    EXPECT_EQ(zone->TThLines[1].Value1, "1.0");
    const auto boxes = ui.Texts();
    // Loading this file may show other boxes as well, so the wanted one is searched for instead of
    // expecting a fixed number.
    const auto box = std::find_if(boxes.begin(), boxes.end(), [](const std::string &t) {
        return t.find("for TTh the value in Pos. 6") != std::string::npos;
    });
    ASSERT_NE(box, boxes.end()) << ::testing::PrintToString(boxes);
    EXPECT_NE(box->find("at line: 150"), std::string::npos);
    const auto lines = messages.Texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "WARNING !\tZone: Office: unreadable schedule line dropped: TTh = 1,   "
                        "24,   1,   7,   1,   5x,   -10000"),
              lines.end())
        << ::testing::PrintToString(lines);
    // The file still holds the line: the project is changed, so closing asks before it is lost.
    EXPECT_TRUE(tree.Modified());
    // The message list is a local object, so the global pointer to it must be cleared before the
    // test returns.
    kv::SetTreeMessageList(nullptr);
    kv::SetCurrentProjectTree(nullptr);
}

// The file still holds a dropped line: the project loads changed, so closing asks before the line
// is lost; the same file without that line loads unchanged.
TEST(ZoneBlock, ADroppedScheduleLineLoadsTheProjectChanged) {
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::SetTreeMessageList(&messages);
    RegisterAllElementKinds();
    // The file's older zone-load blocks are kept as they are: nothing else changes at load.
    UnregisterZoneLoadKinds();
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(
        std::filesystem::path(KV_TEST_DATA) / "zone" / "unreadable_schedule_line.kvd", lines));
    const auto bad = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return l.find("5x,") != std::string::npos;
    });
    ASSERT_NE(bad, lines.end());
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("kv_dropped_line_" + std::to_string(::getpid()) + ".kvd");
    // Both variants are written and opened in the same way, so the one schedule line is the only
    // difference that can set the modified flag.
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "line dropped" : "clean file");
        // The iterator bad belongs to lines and is not valid for this copy; only its distance from
        // the start is carried over.
        std::vector<std::string> text = lines;
        if (!dropped)
            text.erase(text.begin() + (bad - lines.begin()));
        ASSERT_TRUE(kv::WriteTextLinesAtomic(file, text));
        kv::ProjectTree tree;
        ASSERT_TRUE(OpenProjectFile(tree, file)) << ::testing::PrintToString(ui.Texts());
        EXPECT_EQ(tree.Modified(), dropped);
    }
    std::filesystem::remove(file);
    UnregisterAllElementKinds();
    kv::SetTreeMessageList(nullptr);
    kv::SetCurrentProjectTree(nullptr);
}

TEST(ZoneBlock, ReadFromListTakesTheLinesIntoTheZoneAndKeepsItsNodeAndFlags) {
    Project p;
    TData_Zone *zone = p.Zone();
    zone->TZH = "23";
    zone->Remarks = {"note"};
    auto block = ZoneBlock(p.ZoneNodes()[0]);
    // The lines after NAME up to the first child block.
    const auto name = std::find_if(block.begin(), block.end(), [](const std::string &l) {
        return kv::Trim(l).rfind("NAME =", 0) == 0;
    });
    // Starts behind the NAME line because ReadFromList gets the name as its argument. EXPND and
    // FLAGS stand before NAME and are skipped with it, so the lock set on the target below must
    // survive the reading.
    ReaderStart(std::vector<std::string>(name + 1, block.end()));
    TData_Zone target;
    target.Lock();
    kv::TreeNode *node = p.ZoneNodes()[0];
    target.ZoneNode = node;
    target.ReadFromList("Read");
    ReaderRelease();
    EXPECT_EQ(target.NAME, "Read");
    EXPECT_EQ(target.TZH, "23");
    EXPECT_EQ(target.Remarks, kv::STRVECTOR_T{"note"});
    EXPECT_EQ(target.TThLines, zone->TThLines);
    EXPECT_TRUE(target.IsLocked());
    EXPECT_EQ(target.ZoneNode, node);
}
