// The element between zones: blocks, coupling lines, checks, conversion, flows and zone identity.
#include <gtest/gtest.h>

#include <fstream>

#include "OpaqueTestSupport.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Text.h"
#include "core/tree/Loading.h"
#include "core/zone/ZoneElement.h"

using namespace opaquetest;

namespace {

// Takes the element between zones through its whole life: text block to element, element to
// checked and numeric data, numeric data to hourly flows. Each test works on a small tree of one
// variant with zones A, B and C. Read puts a folder of blocks below the variant, At reaches the
// elements in it and Write turns the folder back into text, so Read has to come first. Checks and
// flows are mostly tested on a bare Element() outside the tree. The current tree, the message list
// and the registered kinds are global, so SetUp sets them and TearDown takes them back.
class Adjacent : public ::testing::Test {
protected:
    kv::ProjectTree tree;
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::TreeNode *variantNode = nullptr;
    kv::TreeNode *folderNode = nullptr;
    std::vector<kv::TreeNode *> zones;

    void SetUp() override {
        RegisterBTadjKinds();
        kv::SetCurrentProjectTree(&tree);
        kv::SetTreeMessageList(&messages);
        kv::TreeNode *project = tree.Add("Project");
        variantNode = tree.AddChild(project, "Variant");
        auto v = std::make_unique<TNodeDescr>();
        v->NodeType = NT_Variant;
        v->Element = std::make_unique<TVariantData>();
        variantNode->SetData(std::move(v));
        for (const char *name : {"A", "B", "C"}) {
            kv::TreeNode *node = tree.AddChild(variantNode, name);
            auto d = std::make_unique<TNodeDescr>();
            d->NodeType = NT_Zone;
            auto zone = std::make_unique<TData_Zone>();
            zone->NAME = name;
            // The identity is the name in braces, so the tests can expect "{A}", "{B}" and "{C}"
            // without looking them up.
            zone->ZONE_ID = std::string("{") + name + "}";
            zone->ZoneNode = node;
            d->Element = std::move(zone);
            node->SetData(std::move(d));
            zones.push_back(node);
        }
    }
    void TearDown() override {
        // The tree is emptied while its kinds and message list are still registered; only then are
        // the global pointers reset, as the members they point to end with the fixture.
        tree.Clear();
        kv::SetTreeMessageList(nullptr);
        kv::SetCurrentProjectTree(nullptr);
        UnregisterBTadjKinds();
    }
    // The text of a default-constructed element. Read back, it gives one wall and one coupling
    // line, which the counts in the tests build on.
    static TTextList DefaultElement() {
        TTextList lines;
        TBTadj().WriteToList(lines, 1);
        return lines;
    }
    static TTextList Folder(const std::vector<TTextList> &elements) {
        TTextList lines = {"BEGIN ADJOPAK_FOLDER", "  NAME    = ADJACENT", "  EXPND   = 0",
                           "  FLAGS   = 0"};
        for (const TTextList &e : elements)
            lines.insert(lines.end(), e.begin(), e.end());
        lines.push_back("END ADJOPAK_FOLDER");
        return lines;
    }
    // Changes only the first line with the key. The blank or '=' after the key keeps a longer key
    // with the same beginning from matching. A key that is not found fails the test but still
    // returns the lines unchanged.
    static TTextList Replace(TTextList lines, const std::string &key, const std::string &value) {
        for (std::string &l : lines)
            if (kv::Trim(l).rfind(key + " ", 0) == 0 || kv::Trim(l).rfind(key + "=", 0) == 0) {
                l = "    " + key + " = " + value;
                return lines;
            }
        ADD_FAILURE() << key;
        return lines;
    }
    // Returns the error text of the reading, empty on success. It also provides folderNode, which
    // is null until then, so At and Write must not be used earlier.
    std::string Read(const TTextList &lines) {
        return ReadFolderBelow(variantNode, folderNode, lines,
                               [] { ReadFolderNode(AdjFolderNodeType); });
    }
    // The cast is dereferenced untested: item i has to exist and hold a TBTadj.
    TBTadj &At(std::size_t i) { return *dynamic_cast<TBTadj *>(NodeElement(folderNode->Item(i))); }
    TTextList Write() {
        TTextList out;
        NodeElement(folderNode)->WriteToList(folderNode, out, 0);
        return out;
    }
    // Sets the whole flag word to 1 or 0, so any other flag of the zone is lost.
    void Lock(std::size_t zone, bool locked) {
        NodeElement(zones[zone])->SetFlags(locked ? 1u : 0u);
    }
};

// An element that passes the check as it stands, so a case that changes one field is judged by
// that field alone.
TBTadj Element() {
    TBTadj e;
    e.NAME = "Partition";
    e.HSI = "2.5";
    e.HSE = "7.7";
    e.AI = e.AE = "0.6";
    e.EPS1 = e.EPS2 = "0.9";
    e.MFLOW12 = e.MFLOW21 = "0";
    e.Walls = {Wall("10", {Layer("Concrete", "0.2", "2.0", "2400", "1000", "4")})};
    return e;
}

// The order is hours from and to, days from and to, weeks from and to, then flow 1-2 and flow 2-1.
// The remark stays empty.
TDataTTcoup Coupling(const char *h1, const char *h2, const char *d1, const char *d2, const char *w1,
                     const char *w2, const char *f12, const char *f21) {
    return {h1, h2, d1, d2, w1, w2, f12, f21, ""};
}

TEST_F(Adjacent, BlockRoundTripKeepsSectionsLinesAndBothFaces) {
    TTextList block = Replace(DefaultElement(), "HSE", "7.5");
    block = Replace(block, "CHOICE", "2");
    // The second wall goes in ahead of the block's last two lines, where it is still read as a
    // wall of this element, next to the default one.
    TTextList wall;
    Wall("4*2.5", {Layer("Brick", "0.1", "0.8")}).WriteToList(wall, 2);
    block.insert(block.end() - 2, wall.begin(), wall.end());
    ASSERT_EQ(Read(Folder({block})), "");
    TBTadj &e = At(0);
    EXPECT_EQ(e.HSI, "2.5");
    EXPECT_EQ(e.HSE, "7.5");
    EXPECT_EQ(e.Walls.size(), 2u);
    ASSERT_EQ(e.Lines.size(), 1u);
    // Added in memory and not in the text, so this line, with its remark, has to survive a write
    // before it can be read.
    e.Lines.push_back(Coupling("8", "17", "1", "5", "1", "53", "100.0", "50.0"));
    e.Lines.back().Remark = "office";
    // The first text is already the program's own output. Reading it and writing again must give
    // the same lines, which covers the fields that are not compared one by one.
    const TTextList first = Write();
    ASSERT_EQ(Read(first), "");
    EXPECT_EQ(Write(), first);
    ASSERT_EQ(At(0).Lines.size(), 2u);
    EXPECT_EQ(At(0).Lines[1].Remark, "office");
    // The default block's zones are index 0 and name none: they adopt the first zone.
    EXPECT_EQ(At(0).IDZ_1, "{A}");
}

// A line reads with eight numbers and a remark after the last comma. The remark may be empty, but
// a further comma or a field that is no number drops the line. The rest of the element is kept.
TEST_F(Adjacent, CouplingLinesThatDoNotReadAreDroppedAndNamed) {
    struct Case {
        const char *Value;
        bool Reads;
        const char *Remark;
    };
    const Case cases[] = {
        {"1, 24, 1, 7, 1, 53, 100.0, 50.0, night", true, "night"},
        {"1, 24, 1, 7, 1, 53, 100.0, 50.0,", true, ""},
        {"1, 24, 1, 7, 1, 53, 100.0, x, night", false, ""},
        {"1, 24, 1, 7, 1, 53, 100.0, 50.0, night, late", false, ""},
        {"x, 24, 1, 7, 1, 53, 100.0, 50.0, night", false, ""},
    };
    for (const Case &c : cases) {
        // The message list lives as long as the fixture; without clearing it, the count of one
        // below would include the earlier cases.
        messages.ClearMessages();
        ui.Clear();
        ASSERT_EQ(Read(Folder({Replace(DefaultElement(), "TT", c.Value)})), "") << c.Value;
        EXPECT_EQ(At(0).Lines.size(), c.Reads ? 1u : 0u) << c.Value;
        EXPECT_EQ(At(0).Walls.size(), 1u);
        if (c.Reads) {
            EXPECT_EQ(At(0).Lines[0].Remark, c.Remark);
            EXPECT_TRUE(messages.Lines().empty());
        } else {
            ASSERT_EQ(messages.Lines().size(), 1u) << c.Value;
            EXPECT_NE(messages.Lines()[0].text.find("Adjacent Element"), std::string::npos);
        }
    }
    // Without a TT line the element ends up with no coupling lines, not with the default one.
    TTextList none;
    for (const std::string &l : DefaultElement())
        if (kv::Trim(l).rfind("TT ", 0) != 0)
            none.push_back(l);
    ASSERT_EQ(Read(Folder({none})), "");
    EXPECT_TRUE(At(0).Lines.empty());
}

TEST_F(Adjacent, PasteNamesAndDamagedBlocks) {
    ASSERT_EQ(Read(Folder({})), "");
    // The number in the pasted names comes from a counter that outlives a single test, so "(1)" is
    // certain only after a reset.
    ResetBTadjCopyCounter();
    TBTadj prototype;
    const TTextList block = PasteThreeCopies(prototype, folderNode);
    ASSERT_EQ(folderNode->Count(), 3u);
    EXPECT_EQ(folderNode->Item(0)->Text(), "Adjacent Element(1)");
    EXPECT_EQ(folderNode->Item(1)->Text(), "Adjacent Element(2)");
    EXPECT_EQ(folderNode->Item(2)->Text(), "Adjacent Element");
    // Without its first line the block is refused: the folder keeps its three elements and an
    // error box appears.
    prototype.PasteFromList("", folderNode, TTextList(block.begin() + 1, block.end()));
    EXPECT_EQ(folderNode->Count(), 3u);
    EXPECT_EQ(ui.Boxes.back().Text.rfind("Error #010: ", 0), 0u);
}

TEST_F(Adjacent, CheckLimitsAtTheirEdgesAndTheScheduleInModeTwo) {
    struct Case {
        std::string TBTadj::*Field;
        const char *Text;
        bool Valid;
    };
    // The pairs stand on both sides of a limit: 0.0001 passes for HSI and 0.00005 does not, a flow
    // of 1000000 passes and 2000000 does not. Zero is allowed for the area but not for EPS1.
    const Case cases[] = {
        {&TBTadj::HSI, "0.0001", true},       {&TBTadj::HSI, "0.00005", false},
        {&TBTadj::EPS1, "0", false},          {&TBTadj::AI, "0", true},
        {&TBTadj::MFLOW12, "2000000", false}, {&TBTadj::MFLOW21, "1000000", true}};
    for (const Case &c : cases) {
        TBTadj e = Element();
        e.*c.Field = c.Text;
        bool valid = true;
        TTextList found;
        e.CheckData(valid, found);
        EXPECT_EQ(valid, c.Valid) << c.Text;
    }
    // The same element passes with its constant flows; only the choice of the schedule makes the
    // missing lines an error.
    TBTadj e = Element();
    e.CHOICE = CouplingSchedule;
    bool valid = true;
    TTextList found;
    e.CheckData(valid, found);
    EXPECT_FALSE(valid);
    // Listed with the findings, so the check's box names it.
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(found, TTextList{"Error Schedule Interzonal Air Coupling:  No Line(s) defined!"});

    // Both results are reset, so neither the refusal nor its text carries over into the next
    // check.
    found.clear();
    // From and to may be equal, here the single hour 8, and days 1 to 7 with weeks 1 to 53 are the
    // full accepted span.
    e.Lines = {Coupling("8", "8", "1", "7", "1", "53", "1", "1")};
    valid = true;
    e.CheckData(valid, found);
    EXPECT_TRUE(valid);
    // From 9 to 8 runs backwards. The list was not cleared after the accepted schedule, so its
    // size of one also shows that the accepted one added nothing.
    e.Lines = {Coupling("9", "8", "1", "7", "1", "53", "1", "1")};
    e.CheckData(valid, found);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(ui.Boxes.empty());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("<HOUR>"), std::string::npos);
    found.clear();
    e.Lines = {Coupling("25", "25", "1", "7", "1", "53", "1", "1")};
    e.CheckData(valid, found);
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found[0].find("Interzonal Air Coupling: Schedule-Line 1 : Hour"), std::string::npos);
}

TEST_F(Adjacent, ConversionAndScheduledFlows) {
    TBTadj e = Element();
    e.CHOICE = CouplingSchedule;
    // Hours 8 to 17 of days 1 to 5 with 100 kg/h, and hour 12 of day 1 of week 1 with 50 more.
    e.Lines = {Coupling("8", "17", "1", "5", "1", "53", "100", "20"),
               Coupling("12", "12", "1", "1", "1", "1", "50", "0")};
    // The flows are calculated from e.Data, so the texts have to be converted first. Conversion
    // makes the bounds zero-based and keeps them inclusive: hours 8 to 17 become 7 to 16, week 53
    // becomes 52.
    BTadjToNumeric(e);
    const S_TTcoup_NumData &n = e.Data.Lines[0];
    EXPECT_EQ(n.HourFrom, 7);
    EXPECT_EQ(n.HourTo, 16);
    EXPECT_EQ(n.DayTo, 4);
    EXPECT_EQ(n.WeekTo, 52);
    AdjContext c;
    CalculateBTadj(e.Data, c);
    // A copy, because the next calculation fills the same vector again.
    const std::vector<Real> plain12 = e.Data.Flow12;
    EXPECT_EQ(plain12[6], 0);
    EXPECT_EQ(plain12[7], 100);
    // Lines that overlap add up: 100 + 50 in hour 12 of the first day.
    EXPECT_EQ(plain12[11], 150);
    EXPECT_EQ(plain12[16], 100);
    EXPECT_EQ(plain12[17], 0);
    EXPECT_EQ(plain12[24 * 5 + 10], 0); // the sixth day of the cycle
    // Index 179 is hour 12 of the first day of week 2. The second line holds for week 1 only, so
    // 100 remains.
    EXPECT_EQ(plain12[24 * 7 + 11], 100);
    EXPECT_EQ(e.Data.Flow21[8], 20);
    // Summer time: clock hours shift one hour earlier from hour 1994 to 7203.
    c.DaylightSaving = true;
    // Hour 1994 is index 1993. From there to index 7202 each hour takes the flow that the plain
    // year has one index later; the loop starts three hours ahead to catch the switch itself.
    CalculateBTadj(e.Data, c);
    for (int h = 1990; h < 2010; ++h)
        EXPECT_EQ(e.Data.Flow12[static_cast<std::size_t>(h)],
                  h >= 1993 && h <= 7202 ? plain12[static_cast<std::size_t>(h + 1)]
                                         : plain12[static_cast<std::size_t>(h)])
            << h;
    EXPECT_EQ(e.Data.Flow12[1999], plain12[2000]);

    // The schedule lines are still in the element, but with the constant choice the last hour of
    // the year has 12.5 and they add nothing.
    e.CHOICE = CouplingConstant;
    e.MFLOW12 = "12.5";
    BTadjToNumeric(e);
    CalculateBTadj(e.Data, c);
    EXPECT_EQ(e.Data.Flow12[8759], Real(12.5L));
    EXPECT_EQ(e.Data.Flow21[0], 0);
}

// Coupling flows from the external data file: a year fills every hour; a file the variant's Load
// refuses (shorter or longer than a year, a flow that is no number) is not read, every hour
// stays 0 and the run's check names the file; a column the file does not have and negative flows
// are each told in one error box.
TEST_F(Adjacent, FlowsFromTheExternalFileTakeAYearOrNothing) {
    // The process number in the name keeps test processes that run at the same time from writing
    // to one file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("adj_ext_" + std::to_string(::getpid()) + ".dat");
    // Two heading lines, then one line an hour. Row 3 is always "40 -5", so every file has one
    // negative flow in its second column.
    auto writeRows = [&](int rows, const std::string &row) {
        std::ofstream out(file);
        out << "m12 m21\n[kg/h] [kg/h]\n";
        for (int h = 0; h < rows; ++h)
            out << (h == 3 ? "40 -5" : row) << "\n";
    };
    const std::string columnBox =
        "ADJACENT ELEMENT:\r\n\r\nInput-error external file: No valid column selected!";
    const std::string negativeBox =
        "ADJACENT ELEMENT:\r\n\r\nInput-error external file: Negative coupling values "
        "found!\r\nNegative values were automatically set to 0.0!";
    struct Case {
        const char *what;
        int rows;
        int c12, c21;
        // Hours 99 and 100 are the last row of the short file and the first hour after it; both
        // stay 0, so a short file is not used in part.
        Real flow12At0, flow12At99, flow12At100, flow21At3;
        std::vector<std::string> boxes;
    };
    // Columns count from 0: in a file of two columns, 2 lies beyond the end and -1 means none. The
    // first case has the same hundred rows with good columns and no box, so the box in the last
    // two comes from the column.
    const Case cases[] = {
        {"a hundred rows", 100, 0, 1, 0, 0, 0, 0, {}},
        {"a year", 8760, 0, 1, 30, 30, 30, 0, {negativeBox}},
        {"more than a year", 8761, 0, 1, 0, 0, 0, 0, {}},
        {"flow 1-2 from a column beyond the file", 100, 2, 1, 0, 0, 0, 0, {columnBox}},
        {"flow 2-1 from no column", 100, 0, -1, 0, 0, 0, 0, {columnBox}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        writeRows(k.rows, "30 7");
        TBTadj e = Element();
        e.CHOICE = CouplingFile;
        e.CFILE12 = k.c12;
        e.CFILE21 = k.c21;
        BTadjToNumeric(e);
        AdjContext c;
        // The test states itself that the file is loaded and has two columns; the rows are read
        // from the path during the calculation.
        c.Layered.ExtFileLoaded = true;
        c.Layered.ExtColumnCount = 2;
        c.Layered.ExtFile = file;
        ui.Clear();
        messages.ClearMessages();
        CalculateBTadj(e.Data, c);
        EXPECT_EQ(e.Data.Flow12[0], k.flow12At0);
        EXPECT_EQ(e.Data.Flow12[99], k.flow12At99);
        EXPECT_EQ(e.Data.Flow12[100], k.flow12At100);
        // Row 3 differs from the others, so 40 here shows that each hour takes its own row. Its -5
        // becomes 0 in the other direction.
        EXPECT_EQ(e.Data.Flow12[3], k.flow12At0 == 0 ? 0 : 40);
        EXPECT_EQ(e.Data.Flow21[3], k.flow21At3);
        EXPECT_EQ(e.Data.Flow21[0], k.flow12At0 == 0 ? 0 : 7);
        EXPECT_EQ(e.Data.Flow12.size(), 8760u);
        // Nothing here makes the run's check refuse the element.
        EXPECT_EQ(e.Data.ValuesValid, 1);
        EXPECT_EQ(ui.Texts(), k.boxes);
        for (const auto &b : ui.Boxes) {
            EXPECT_EQ(b.Title, "ERROR");
            EXPECT_EQ(b.Icon, kv::MsgIcon::Error);
        }
        EXPECT_TRUE(messages.Lines().empty());
    }
    // A flow that is no number: no hour takes a flow from the file.
    writeRows(8760, "30 x7");
    // Only the second column is spoilt, yet flow 1-2 stays 0 as well: one bad column keeps both
    // directions from being taken.
    TBTadj e = Element();
    e.CHOICE = CouplingFile;
    e.CFILE12 = 0;
    e.CFILE21 = 1;
    BTadjToNumeric(e);
    AdjContext c;
    c.Layered.ExtFileLoaded = true;
    c.Layered.ExtColumnCount = 2;
    c.Layered.ExtFile = file;
    ui.Clear();
    CalculateBTadj(e.Data, c);
    EXPECT_EQ(e.Data.Flow12[0], 0);
    EXPECT_EQ(e.Data.Flow21[0], 0);
    EXPECT_EQ(e.Data.ValuesValid, 1);
    std::filesystem::remove(file);
}

TEST_F(Adjacent, ZonesAreHeldByIdentityThroughLocking) {
    TTextList block = Replace(DefaultElement(), "ZONE1", "1");
    block = Replace(block, "ZONE2", "2");
    block = Replace(block, "IDZ_1", "{B}");
    block = Replace(block, "IDZ_2", "{C}");
    ASSERT_EQ(Read(Folder({block})), "");
    // Collecting also turns the identities into positions among the zones that are not locked:
    // with none locked, B is 1 and C is 2.
    std::vector<TBTadj *> collected = CollectAdjacentElements(variantNode);
    ASSERT_EQ(collected.size(), 1u);
    EXPECT_EQ(collected[0]->Data.Zone1, 1);
    EXPECT_EQ(collected[0]->Data.Zone2, 2);

    // Locking A shifts the positions, not the zones.
    Lock(0, true);
    // Data keeps the old positions until the elements are collected again. With A out of the
    // count, B moves to 0 and C to 1.
    collected = CollectAdjacentElements(variantNode);
    EXPECT_EQ(collected[0]->Data.Zone1, 0);
    EXPECT_EQ(collected[0]->Data.Zone2, 1);
    // The text takes the new position together with the unchanged identity, so the two agree when
    // it is read.
    TTextList written = Write();
    EXPECT_NE(std::find(written.begin(), written.end(), "    IDZ_1 = {B}"), written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), "    ZONE1 = 0"), written.end());

    // Locking B: the element faces a zone that is not active.
    Lock(1, true);
    // A locked zone has no position, hence -1, but the identity stays and the link returns once
    // the zone is unlocked.
    collected = CollectAdjacentElements(variantNode);
    EXPECT_EQ(collected[0]->Data.Zone1, -1);
    EXPECT_EQ(At(0).IDZ_1, "{B}");

    // Identifiers that name no zone (a pasted variant) adopt the zones at the indexes.
    Lock(0, false);
    Lock(1, false);
    At(0).IDZ_1 = "{old-1}";
    At(0).IDZ_2 = "{old-2}";
    // With unknown identities the indexes decide: 2 is C and 0 is A. Adopting them gives no
    // message.
    At(0).ZONE1 = 2;
    At(0).ZONE2 = 0;
    CheckAdjWallZoneRefs();
    EXPECT_EQ(At(0).IDZ_1, "{C}");
    EXPECT_EQ(At(0).IDZ_2, "{A}");
    EXPECT_TRUE(messages.Lines().empty());
    // Neither identity nor index: the warning, and the first zone.
    At(0).IDZ_1 = "{old-1}";
    // Index 7 is beyond the three zones, so nothing is left to go by for side 1.
    At(0).ZONE1 = 7;
    CheckAdjWallZoneRefs();
    EXPECT_EQ(At(0).ZONE1, 0);
    EXPECT_FALSE(messages.Lines().empty());
}

} // namespace
