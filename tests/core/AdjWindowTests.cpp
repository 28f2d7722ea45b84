// The window between zones: block, paste, checks, conversion and the wall's orientation.
#include <gtest/gtest.h>

#include "OpaqueTestSupport.h"
#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjWindowEngine.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Text.h"
#include "core/tree/Loading.h"
#include "core/zone/ZoneElement.h"

using namespace opaquetest;

namespace {

// Tests a window element between two zones, from its text block to the numeric record and the
// layer records built from it. Most tests build a project tree with a Variant node, compose a
// folder text with Folder, read it below that node with Read, and then look at the windows under
// the wall node or write the folder out again. Others skip the tree and change single fields of a
// window that passes the checks. The tree tests must call Read before they use WallNode, Window or
// Write, because Read is what sets folderNode. Complaints are observed in messages and ui.
class AdjWindow : public ::testing::Test {
protected:
    kv::ProjectTree tree;
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::TreeNode *variantNode = nullptr;
    kv::TreeNode *folderNode = nullptr;

    // The kinds are registered and the tree and message list installed before any node is made, so
    // that a later Read finds all of them in place. The Variant node gets its description and data
    // here because every folder is read below it.
    void SetUp() override {
        RegisterBTadjKinds();
        RegisterADJWindowKind();
        kv::SetCurrentProjectTree(&tree);
        kv::SetTreeMessageList(&messages);
        kv::TreeNode *project = tree.Add("Project");
        variantNode = tree.AddChild(project, "Variant");
        auto v = std::make_unique<TNodeDescr>();
        v->NodeType = NT_Variant;
        v->Element = std::make_unique<TVariantData>();
        variantNode->SetData(std::move(v));
    }
    // The tree is emptied while the message list, the current tree and the element kinds are still
    // in place. Only then are the global pointers reset, as they point at members of this fixture.
    void TearDown() override {
        tree.Clear();
        kv::SetTreeMessageList(nullptr);
        kv::SetCurrentProjectTree(nullptr);
        UnregisterADJWindowKind();
        UnregisterBTadjKinds();
    }
    // A folder with one element between zones holding the given window blocks.
    static TTextList Folder(const std::vector<TTextList> &windows) {
        TTextList element;
        // The wall's own writer supplies the block, so its key lines follow the element's format
        // without being repeated here.
        TBTadj().WriteToList(element, 1);
        const auto end = element.end() - 1; // before "END ADJOPAK_ELEMENT"
        TTextList lines = {"BEGIN ADJOPAK_FOLDER", "  NAME    = ADJACENT", "  EXPND   = 0",
                           "  FLAGS   = 0"};
        // The wall's last line is held back and added after the windows, which places their blocks
        // inside the wall's block. With no windows the wall's text comes out unchanged.
        lines.insert(lines.end(), element.begin(), end);
        for (const TTextList &w : windows)
            for (const std::string &l : w)
                lines.push_back("    " + l);
        lines.push_back(*end);
        lines.push_back("END ADJOPAK_FOLDER");
        return lines;
    }
    std::string Read(const TTextList &lines) {
        return ReadFolderBelow(variantNode, folderNode, lines,
                               [] { ReadFolderNode(AdjFolderNodeType); });
    }
    kv::TreeNode *WallNode() { return folderNode->Item(0); }
    // Child i must exist and be a window, so the tests assert that Read returned an empty string
    // before they call this.
    TADJWindow &Window(std::size_t i) {
        return *dynamic_cast<TADJWindow *>(NodeElement(WallNode()->Item(i)));
    }
    TTextList Write() {
        TTextList out;
        NodeElement(folderNode)->WriteToList(folderNode, out, 0);
        return out;
    }
};

TTextList DefaultBlock() {
    TTextList lines;
    TADJWindow().WriteToList(lines, 0);
    return lines;
}

// Replaces the value behind the first line whose key matches exactly, keeping the indentation and
// the padding before the equals sign: "  AREA  = 0.0" with the value 4 becomes "  AREA  = 4". The
// trimmed text before the sign is compared as well as the prefix, so a key that merely begins
// another one does not match. An unknown key fails the test but still returns the lines unchanged.
TTextList WithKey(TTextList lines, const std::string &key, const std::string &value) {
    for (std::string &l : lines)
        if (kv::Trim(l).rfind(key, 0) == 0 && kv::Trim(l).find('=') != std::string::npos &&
            kv::Trim(kv::Trim(l).substr(0, kv::Trim(l).find('='))) == key) {
            l = l.substr(0, l.find('=') + 1) + " " + value;
            return lines;
        }
    ADD_FAILURE() << key;
    return lines;
}

// Matches by prefix only and removes every line that fits, so the key given must not be the
// beginning of another key that should stay.
TTextList Without(TTextList lines, const std::string &key) {
    std::erase_if(lines, [&](const std::string &l) { return kv::Trim(l).rfind(key, 0) == 0; });
    return lines;
}

// Every input here lies within its limits, so a test that spoils one field gets the message for
// that field alone. The area is a formula on purpose: 2*1.5 has to evaluate to 3 on conversion.
TADJWindow Valid() {
    TADJWindow w;
    w.NAME = "Glass door";
    w.AREA = "2*1.5";
    w.FSI = "0.5";
    w.UGLAS = "1.1";
    w.GGLAS = "0.6";
    w.UFRM = "1.4";
    w.FFRM = "25";
    w.FS_EXT = w.FS_MAX = "0";
    w.IMAX = "0";
    for (auto &row : w.OPT)
        row.fill("0.5");
    return w;
}

// The literal list fixes the order and padding of the key lines as well as the defaults. Other
// tests rely on that order when they address lines by index.
TEST_F(AdjWindow, DefaultBlockAndRoundTripKeepTheStoredFields) {
    EXPECT_EQ(DefaultBlock(),
              (TTextList{"", "BEGIN ADJTRANS_ELEMENT", "  NAME  = Window", "  EXPND = 0",
                         "  FLAGS = 0", "  COMM  = ", "  ORDIFF= 0", "  ORIENT= 0", "  SLOPE = 0",
                         "  FSI   = 0.0", "  AREA  = 0.0", "  UGLAS = 0.0", "  GGLAS = 0.0",
                         "  UFRM  = 0.0", "  FFRM  = 30.0", "END ADJTRANS_ELEMENT"}));
    TTextList block = DefaultBlock();
    block = WithKey(block, "NAME", "Glass door");
    block = WithKey(block, "EXPND", "1");
    block = WithKey(block, "FLAGS", "1");
    block = WithKey(block, "COMM", "to the hall, east");
    block = WithKey(block, "ORDIFF", "1");
    block = WithKey(block, "ORIENT", "3");
    block = WithKey(block, "SLOPE", "2");
    block = WithKey(block, "AREA", "2*1.5");
    block = WithKey(block, "UGLAS", "1.1");
    // The second, default block shows that values read for one window do not carry over into the
    // next: its frame share is still 30.0 afterwards.
    ASSERT_EQ(Read(Folder({block, DefaultBlock()})), "");
    ASSERT_EQ(WallNode()->Count(), 2u);
    TADJWindow &w = Window(0);
    EXPECT_EQ(w.NAME, "Glass door");
    EXPECT_EQ(w.COMM, "to the hall, east");
    EXPECT_EQ(w.ORDIFF, 1);
    EXPECT_EQ(w.ORIENT, 3);
    EXPECT_EQ(w.SLOPE, 2);
    EXPECT_EQ(w.AREA, "2*1.5");
    EXPECT_TRUE(w.IsLocked());
    EXPECT_TRUE(WallNode()->Item(0)->Expanded());
    EXPECT_EQ(Window(1).FFRM, "30.0");
    // Written and read again, the text does not change.
    const TTextList first = Write();
    ASSERT_EQ(Read(first), "");
    EXPECT_EQ(Write(), first);
}

TEST_F(AdjWindow, ALostExchangedOrSpoiltKeyLineCostsOnlyItsOwnKey) {
    TTextList block = WithKey(DefaultBlock(), "AREA", "4");
    block = WithKey(block, "UGLAS", "1,1");
    block = WithKey(block, "FSI", "0.4");
    // The swap has to come before COMM is removed. COMM stands at index 5, so taking it out first
    // would move FSI and AREA to 8 and 9, and other lines would be exchanged.
    std::swap(block[9], block[10]); // AREA before FSI
    block = Without(block, "COMM");
    block = Without(block, "FFRM");
    ASSERT_EQ(Read(Folder({block})), "");
    TADJWindow &w = Window(0);
    EXPECT_EQ(w.COMM, "");
    EXPECT_EQ(w.AREA, "4");
    EXPECT_EQ(w.FSI, "0.4");
    EXPECT_EQ(w.UGLAS, "1,1"); // kept as typed; the check names it
    EXPECT_EQ(w.FFRM, "30.0");
    // Spoilt key lines are reported in the message list only; the user gets no box to answer.
    EXPECT_TRUE(ui.Boxes.empty());
    std::string lines;
    for (const auto &m : messages.Lines())
        lines += m.text + "\n";
    for (const char *part : {"ADJTRANS_ELEMENT (Window): key line COMM missing",
                             "ADJTRANS_ELEMENT (Window): key line FFRM missing",
                             "key line AREA out of order", "UGLAS = 1,1 is no number"})
        EXPECT_NE(lines.find(part), std::string::npos) << part << "\n" << lines;
    bool valid = true;
    TTextList found;
    // Only UGLAS is found. The missing FFRM line left the default 30.0, which is a number, and
    // AREA and FSI were read in spite of their exchanged lines.
    CheckADJWindowForRecalculation(w, valid, found);
    EXPECT_EQ(found, TTextList{"*  U-Value Glazing  :  \r\n\r\nUnacceptable input: UGLAS = 1,1 "
                               "is no number"});
    // A text that ends inside the block is no missing line: it ends the reading.
    TTextList cut = DefaultBlock();
    // Eight lines reach as far as ORIENT, so SLOPE and everything after it are gone, including the
    // END line. The folder built below leaves out the closing lines of the wall and the folder
    // too.
    cut.resize(8);
    TTextList folder = {"BEGIN ADJOPAK_FOLDER", "  NAME    = ADJACENT", "  EXPND   = 0",
                        "  FLAGS   = 0"};
    TTextList element;
    TBTadj().WriteToList(element, 1);
    folder.insert(folder.end(), element.begin(), element.end() - 1);
    folder.insert(folder.end(), cut.begin(), cut.end());
    EXPECT_NE(Read(folder), "");
}

TEST_F(AdjWindow, PasteNamesAndADamagedBlock) {
    ASSERT_EQ(Read(Folder({})), "");
    // The numbers in the names of pasted copies come from a counter outside the fixture. Without
    // the reset, the expected "Window(1)" would depend on what was pasted before.
    ResetADJWindowCopyCounter();
    TADJWindow prototype;
    const TTextList block = PasteThreeCopies(prototype, WallNode());
    ASSERT_EQ(WallNode()->Count(), 3u);
    EXPECT_EQ(WallNode()->Item(0)->Text(), "Window(1)");
    EXPECT_EQ(WallNode()->Item(1)->Text(), "Window(2)");
    EXPECT_EQ(WallNode()->Item(2)->Text(), "Window");
    EXPECT_EQ(WallNode()->Item(2)->ImageIndex(), 5);
    // A pasted window has the program lock cleared at once.
    TTextList locked = WithKey(block, "FLAGS", "4");
    prototype.PasteFromList("no_name_merge", WallNode(), locked);
    EXPECT_FALSE(Window(3).IsAnyLock());
    // The damaged block raises a box, and the scripted No answers it. The count then stays at 4:
    // the three copies and the window whose lock was cleared.
    ui.Script({kv::MsgAnswer::No});
    prototype.PasteFromList("", WallNode(), TTextList(block.begin() + 1, block.end()));
    EXPECT_EQ(WallNode()->Count(), 4u);
    EXPECT_EQ(ui.Boxes.back().Text.rfind("Error #010: ", 0), 0u);
}

TEST_F(AdjWindow, CheckLimitsAtTheirEdgesWithTheirMessageLines) {
    struct Case {
        std::string TADJWindow::*Field;
        const char *Text;
        const char *Message; // "" when the value passes
    };
    const Case cases[] = {
        {&TADJWindow::FFRM, "100", ""},
        {&TADJWindow::FFRM, "100.1", "*  Frame Portion  :  \r\nInvalid input! (Maximum = 100)\r\n"},
        {&TADJWindow::GGLAS, "-0.01",
         "*  g-Value Glazing  :  \r\nInvalid input! (Minimum = 0)\r\n"},
        {&TADJWindow::UGLAS, "x",
         "*  U-Value Glazing  :  \r\n\r\nUnacceptable input: UGLAS = x is no number"},
        {&TADJWindow::FSI, "1", ""},
        {&TADJWindow::FSI, "1.5", "*  Geo-Surf-Factor  :  \r\nInvalid input! (Maximum = 1)\r\n"},
        {&TADJWindow::IMAX, "1300", ""},
        {&TADJWindow::IMAX, "1301",
         "*  max. Irradiation  :  \r\nInvalid input! (Maximum = 1300)\r\n"},
        {&TADJWindow::AREA, "1000000", ""},
        {&TADJWindow::AREA, "-1", "*  Window-Area  :  \r\nInvalid input! (Minimum = 0)\r\n"},
        {&TADJWindow::AREA, "2*", "*  Area-Calculation: "},
    };
    for (const Case &c : cases) {
        TADJWindow w = Valid();
        // The member access binds tighter than the pointer-to-member operator, so this sets the
        // field that c.Field points to.
        w.*c.Field = c.Text;
        bool valid = true;
        TTextList found;
        w.CheckData(valid, found);
        // The flag must drop exactly when a message is expected, so a value on the limit (100, 1,
        // 1300, 1000000) passes and the next one beyond it does not.
        EXPECT_EQ(valid, std::string(c.Message).empty()) << c.Text;
        if (*c.Message) {
            ASSERT_EQ(found.size(), 1u) << c.Text;
            // Only the beginning is compared, because the area message goes on with further text
            // after its title.
            EXPECT_EQ(found[0].rfind(c.Message, 0), 0u) << found[0];
        }
    }
    struct Choice {
        std::int32_t TADJWindow::*Field;
        std::int32_t Value;
        const char *Message;
    };
    // Of the pane counts only -1 is refused. 0 passes, and ADJGlazingRecord then builds the same
    // number of layers as for two panes.
    const Choice choices[] = {
        {&TADJWindow::ORIENT, -1, "*  Orientation:   Invalid Choice"},
        {&TADJWindow::SLOPE, -1, "*  Slope:   Invalid Choice"},
        {&TADJWindow::CHOICE, -1, "*  Choice:   Invalid Choice"},
        {&TADJWindow::NPANE, -1, "*  No. of Panes less than 1:   Invalid Choice"},
        {&TADJWindow::NPANE, 0, ""}};
    for (const Choice &c : choices) {
        TADJWindow w = Valid();
        w.*c.Field = c.Value;
        bool valid = true;
        TTextList found;
        w.CheckData(valid, found);
        EXPECT_EQ(found, *c.Message ? TTextList{c.Message} : TTextList{});
    }
    // An empty optical cell is no number.
    TADJWindow w = Valid();
    w.OPT[5][10] = "";
    bool valid = true;
    TTextList found;
    w.CheckData(valid, found);
    EXPECT_EQ(found, TTextList{"*  Glazing-Data  :  \r\n\r\nUnacceptable input"});
}

TEST_F(AdjWindow, ConversionIsAllOrNothing) {
    TADJWindow w = Valid();
    ADJWindowToNumeric(w);
    EXPECT_EQ(w.Data.Area, 3);
    // 1.1 has no exact binary form. The L suffix keeps the literal in long double, so that the
    // exact comparison holds where that type is wider than double.
    EXPECT_EQ(w.Data.UGlas, 1.1L);
    EXPECT_EQ(w.Data.FrameShare, 25);
    // A field that is no number: the record keeps every earlier value.
    w.UGLAS = "2.0";
    // UGLAS is changed to a good value along with the bad frame share. If the conversion wrote
    // field by field into Data, UGlas could already be 2 when the exception is thrown.
    w.FFRM = "a lot";
    EXPECT_THROW(ADJWindowToNumeric(w), ADJWindowConversionError);
    EXPECT_EQ(w.Data.UGlas, 1.1L);
    // An area that does not evaluate keeps the previous area; the rest converts.
    w.FFRM = "20";
    w.AREA = "3*(";
    ADJWindowToNumeric(w);
    // Unlike the frame share, a faulty area does not stop the conversion: the area stays 3 from
    // the first call while UGlas moves on to 2.
    EXPECT_EQ(w.Data.Area, 3);
    EXPECT_EQ(w.Data.UGlas, 2);
    // A glazing U above the model's largest runs as the largest; the element keeps its own.
    w.UGLAS = "8.0";
    ADJWindowToNumeric(w);
    EXPECT_EQ(w.Data.UGlas, 6);
    EXPECT_EQ(w.UGLAS, "8.0");
}

// The one flag ORDIFF covers both values. The window that sets it keeps its orientation 7 and also
// its slope 0, although only the orientation was given a value of its own.
TEST_F(AdjWindow, TheWallsOrientationReachesWindowsThatFollowIt) {
    TADJWindow follows = Valid(), own = Valid();
    own.ORDIFF = 1;
    own.ORIENT = 7;
    for (TADJWindow *w : {&follows, &own}) {
        SetWindowOrientation(*w, 3);
        SetWindowSlope(*w, 2);
    }
    EXPECT_EQ(follows.ORIENT, 3);
    EXPECT_EQ(follows.SLOPE, 2);
    EXPECT_EQ(own.ORIENT, 7);
    EXPECT_EQ(own.SLOPE, 0);
}

// Checks the same rule through the tree: the wall's values go to each window node below it, and
// the second window keeps 8 and 0 because its block has ORDIFF 1.
TEST_F(AdjWindow, TheWallHandsItsOrientationToTheWindowsBelowIt) {
    ASSERT_EQ(Read(Folder({DefaultBlock(),
                           WithKey(WithKey(DefaultBlock(), "ORDIFF", "1"), "ORIENT", "8")})),
              "");
    auto &wall = *dynamic_cast<TBTadj *>(NodeElement(WallNode()));
    wall.ORIENT = 5;
    wall.SLOPE = 2;
    PropagateToWindows(WallNode());
    EXPECT_EQ(Window(0).ORIENT, 5);
    EXPECT_EQ(Window(0).SLOPE, 2);
    EXPECT_EQ(Window(1).ORIENT, 8);
    EXPECT_EQ(Window(1).SLOPE, 0);
}

TEST(AdjWindowParts, GlazingAndFrameCarryTheirUValuesWithoutTheRatedFilms) {
    S_ADJ_BT_opak wall;
    wall.Hsi1 = 2.5L;
    wall.Hsi2 = 7.7L;
    wall.Zone1 = 0;
    wall.Zone2 = 1;
    S_ADJtrans w;
    w.Name = "Door";
    w.Area = 4;
    w.FrameShare = 25;
    w.UGlas = 1.1L;
    w.UFrame = 1.4L;
    w.Fsi = 0.3L;
    // The film resistances taken off each U-value, about 0.170. The glazing's layers must then add
    // up to 1/1.1 - 0.170 = 0.739 and the frame's to 1/1.4 - 0.170 = 0.544. The wall's Hsi1 of 2.5
    // plays no part in this sum.
    const Real films = 0.04L + 1 / 7.7L;
    struct Case {
        std::int32_t Panes;
        std::size_t Layers; // panes and gaps
    };
    // Typed values count as a double glazing; a single pane keeps the rest behind it.
    for (const Case &c : {Case{0, 3}, Case{1, 2}, Case{2, 3}, Case{3, 5}}) {
        w.Panes = c.Panes;
        S_ADJ_BT_opak g;
        ASSERT_TRUE(ADJGlazingRecord(w, wall, g));
        ASSERT_EQ(g.Sections.size(), 1u);
        EXPECT_EQ(g.Sections[0].Layers.size(), c.Layers) << c.Panes;
        Real r = 0;
        for (const S_Var_BereichSchicht &l : g.Sections[0].Layers)
            r += l.d / l.Conductivity;
        EXPECT_NEAR(double(r), double(1 / 1.1L - films), 1e-15) << c.Panes;
        // A frame share of 25 splits the area of 4 into 3 for the glazing and 1 for the frame.
        // Only the glazing takes over the Fsi of 0.3; the frame's Fs1 is 0.
        EXPECT_EQ(g.A, 3);
        EXPECT_EQ(g.Fs1, 0.3L);
        EXPECT_EQ(g.Zone2, 1);
        EXPECT_EQ(g.Hsi2, 7.7L);
    }
    S_ADJ_BT_opak f;
    ASSERT_TRUE(ADJFrameRecord(w, wall, f));
    EXPECT_EQ(f.A, 1);
    EXPECT_EQ(f.Fs1, 0);
    EXPECT_NEAR(double(f.Sections[0].Layers[0].d / f.Sections[0].Layers[0].Conductivity),
                double(1 / 1.4L - films), 1e-15);
    // A glazing better than its films allow keeps the panes' capacity with little resistance
    // and says so; U 0 or a frame share of 100 leaves no glazing.
    w.Panes = 2;
    // 1/7 is about 0.143, less than the 0.170 of the films, so nothing positive is left for the
    // layers. The result has two layers instead of the three that a double glazing has otherwise.
    w.UGlas = 7;
    std::string problem;
    S_ADJ_BT_opak g;
    ASSERT_TRUE(ADJGlazingRecord(w, wall, g, &problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(g.Sections[0].Layers.size(), 2u);
    EXPECT_GT(g.Sections[0].Layers[0].Density, 0);
    w.UGlas = 0;
    EXPECT_FALSE(ADJGlazingRecord(w, wall, g));
    w.UGlas = 1.1L;
    // With the whole area given to the frame, 4 x (1 - 1) = 0 remains for the glazing.
    w.FrameShare = 100;
    EXPECT_FALSE(ADJGlazingRecord(w, wall, g));
}

TEST_F(AdjWindow, ARecalculationWithAnInputThatIsNoNumberSaysSoAndKeepsTheRecord) {
    ASSERT_EQ(Read(Folder({WithKey(WithKey(DefaultBlock(), "AREA", "2"), "UGLAS", "1.2")})), "");
    TADJWindow &w = Window(0);
    kv::TreeNode *node = WallNode()->Item(0);
    // The first calculation fills the record with known values, so that the later checks can tell
    // a kept record from one that was never filled.
    w.Calculate(node);
    EXPECT_EQ(w.Data.UGlas, 1.2L);
    EXPECT_EQ(w.Data.Area, 2);
    w.UGLAS = "1.2.3";
    // Cleared so that the count of one below covers the failed calculation alone.
    messages.ClearMessages();
    w.Calculate(node);
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0].text,
              "WARNING !\tAdjacent Window: Window not recalculated (invalid input)");
    EXPECT_EQ(w.Data.UGlas, 1.2L);
    // A locked window is left as it is.
    w.UGLAS = "1.5";
    w.Lock();
    w.Calculate(node);
    EXPECT_EQ(w.Data.UGlas, 1.2L);
}

// The wall is written with its child nodes, so the pasted text carries the window block along and
// the paste has to rebuild the window under the new wall.
TEST_F(AdjWindow, ACopiedWallTakesItsWindowsAlong) {
    ASSERT_EQ(Read(Folder({WithKey(WithKey(DefaultBlock(), "NAME", "Door"), "AREA", "2")})), "");
    TTextList copy;
    NodeElement(WallNode())->WriteToList(WallNode(), copy, 0);
    copy.erase(copy.begin());
    TBTadj prototype;
    prototype.PasteFromList("no_name_merge", folderNode, copy);
    ASSERT_EQ(folderNode->Count(), 2u);
    kv::TreeNode *pasted = folderNode->Item(1);
    ASSERT_EQ(pasted->Count(), 1u);
    auto *door = dynamic_cast<TADJWindow *>(NodeElement(pasted->Item(0)));
    ASSERT_TRUE(door);
    EXPECT_EQ(door->NAME, "Door");
    EXPECT_EQ(door->AREA, "2");
    // The new window must refer to its own node below the pasted wall, not to the node it was
    // copied from.
    EXPECT_EQ(door->OwnNode, pasted->Item(0));
    EXPECT_TRUE(ui.Boxes.empty());
}

// An editor whose controls hold a window's values as typed.
class FakeEditor : public IADJWindowEditor {
public:
    TADJWindow Typed = Valid();
    bool KeepsOwn = false;
    // Starts at a value that no test passes in, so the 4 seen later can only have come through
    // SetOrientation.
    int Orientation = -2;
    std::string ClassName() const override { return ADJWindowEditorClass; }
    std::string Caption() const override { return "Window between zones"; }
    bool IsModified() const override { return false; }
    void BringToFront() override {}
    void Close() override {}
    void RefreshData() override {}
    bool TakeOver() override { return true; }
    void StoreToElement(TADJWindow &e) override {
        // The assignment replaces the whole element, including its link to the tree. The node is
        // therefore remembered first and put back afterwards.
        const kv::TreeNode *node = e.OwnNode;
        e = Typed;
        e.OwnNode = const_cast<kv::TreeNode *>(node);
    }
    void LoadFromElement(TADJWindow &e) override { Typed = e; }
    void UpdateForm() override {}
    void ShowResults() override {}
    // The return value tells the caller whether the window keeps its own orientation. The index is
    // recorded only when it does not.
    bool SetOrientation(int index) override {
        if (!KeepsOwn)
            Orientation = index;
        return KeepsOwn;
    }
    bool SetSlope(int) override { return KeepsOwn; }
};

TEST_F(AdjWindow, TheEditorsInputsAreCheckedOnACopyAndItsCheckBoxDecidesTheOrientation) {
    FakeEditor editor;
    TADJWindow w = Valid();
    w.UGLAS = "1.3";
    TTextList found;
    EXPECT_TRUE(w.DialogValidData(found, &editor));
    editor.Typed.FFRM = "100.1";
    EXPECT_FALSE(w.DialogValidData(found, &editor));
    editor.Typed.FFRM = "many";
    // Emptied because the comparison below expects exactly one message, and the list was already
    // passed to the earlier calls.
    found.clear();
    EXPECT_FALSE(w.DialogValidData(found, &editor));
    EXPECT_EQ(
        found,
        TTextList{"*  Frame Portion  :  \r\n\r\nUnacceptable input: FFRM = many is no number"});
    EXPECT_EQ(w.UGLAS, "1.3"); // the element itself is untouched
    // With an open editor its check box decides, not the stored flag.
    w.Editor = &editor;
    // The flag is set against the check box both times. With 1 stored and the box off, the window
    // follows the wall to 4; with 0 stored and the box on, it stays at 4 when the wall sends 6.
    w.ORDIFF = 1;
    SetWindowOrientation(w, 4);
    EXPECT_EQ(w.ORIENT, 4);
    EXPECT_EQ(editor.Orientation, 4);
    editor.KeepsOwn = true;
    w.ORDIFF = 0;
    SetWindowOrientation(w, 6);
    EXPECT_EQ(w.ORIENT, 4);
    // The editor is a local object, so the window lets go of it before the two leave scope.
    w.Editor = nullptr;
}

} // namespace
