// The ground element: its blocks with their fallbacks, checks, preparation and the link of kind 12.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "OpaqueTestSupport.h"
#include "core/base/Text.h"
#include "core/ground/GroundElement.h"
#include "core/tree/Loading.h"

using namespace opaquetest;

namespace {

// Drives the ground element along the two paths it is used on. Folder tests build a text block,
// read it below a zone node, look at the elements through the nodes and write them back to text.
// Calculation tests skip the tree: they fill an element's text fields, turn them into numbers and
// compare the prepared record with figures worked out by hand. The link tests join both, since a
// link is read as a position, held as a node and resolved again when the boundary elements are
// collected. The fixture registers its tree and message list as globals, so its set-up must run
// before any read and its tear-down before the members go.
class Ground : public ::testing::Test {
protected:
    kv::ProjectTree tree;
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::TreeNode *variantNode = nullptr;
    kv::TreeNode *zoneNode = nullptr;
    kv::TreeNode *folderNode = nullptr;
    // Not owned: points at the element inside variantNode's data and dies with it when the tree is
    // cleared.
    TVariantData *variant = nullptr;

    void SetUp() override {
        // A missing line asks again, as in a tree window of its own.
        AskAllPending = true;
        // Both flags are globals that outlive a test, so each test starts by setting them again.
        // With this one true a missing strict line could be created without a question, and the
        // scripted answers would go unused.
        CreateAllMissing = false;
        RegisterErdBTKinds();
        // The globals keep plain pointers to members of this fixture; TearDown must set them back
        // to null, or the next test would find pointers to destroyed objects.
        kv::SetCurrentProjectTree(&tree);
        kv::SetTreeMessageList(&messages);
        variantNode = tree.Add("Variant");
        auto v = std::make_unique<TNodeDescr>();
        v->NodeType = NT_Variant;
        v->Element = std::make_unique<TVariantData>();
        // Taken before the descriptor is moved into the node, because v is empty afterwards. The
        // move hands over ownership only; the element stays at its address, so the pointer remains
        // good.
        variant = static_cast<TVariantData *>(v->Element.get());
        variantNode->SetData(std::move(v));
        zoneNode = tree.AddChild(variantNode, "Zone");
    }
    // The tree is emptied first, while the current tree, the message list and the registered kinds
    // are all still in place for the elements being destroyed.
    void TearDown() override {
        tree.Clear();
        kv::SetTreeMessageList(nullptr);
        kv::SetCurrentProjectTree(nullptr);
        UnregisterElementKind(NT_BoundaryFolder);
        UnregisterElementKind(NT_BoundaryElement);
    }

    // The default block of a new element, at the depth of a folder's child.
    static TTextList DefaultBlock() {
        TTextList lines;
        TData_ErdBT().WriteToList(lines, 1);
        return lines;
    }
    // The element blocks must already be indented as children, which DefaultBlock does. An empty
    // list gives a valid folder without elements, as the paste test needs.
    static TTextList Folder(const std::vector<TTextList> &elements) {
        TTextList lines = {"BEGIN BOUNDARY_FOLDER", "  NAME    = BOUNDARY", "  EXPND   = 0",
                           "  FLAGS   = 0"};
        for (const TTextList &e : elements)
            lines.insert(lines.end(), e.begin(), e.end());
        lines.push_back("END BOUNDARY_FOLDER");
        return lines;
    }
    // Drops the first line of each key and leaves later ones. The trimmed line must start with the
    // key and a space, so NAME does not hit BTNAME. A key that is not in the block is passed over
    // silently, so a misspelt key here would weaken a test unnoticed.
    static TTextList Remove(TTextList lines, const std::vector<std::string> &keys) {
        for (const std::string &key : keys)
            for (auto it = lines.begin(); it != lines.end(); ++it)
                if (kv::Trim(*it).rfind(key + " ", 0) == 0) {
                    // The erase makes the iterator invalid, so the loop has to be left at once.
                    lines.erase(it);
                    break;
                }
        return lines;
    }
    // Reads a folder block below the zone; the reader's message when it fails.
    std::string Read(const TTextList &lines) {
        // An empty string means success. folderNode starts as null and is set by this call, so At
        // and Write may be used only after a successful Read.
        return ReadFolderBelow(zoneNode, folderNode, lines,
                               [] { ReadFolderNode(BoundaryFolderNodeType); });
    }
    // Gives the live element, not a copy: a test that changes it changes what Write puts out. The
    // index is the position in the folder and shifts when a sibling is deleted.
    TData_ErdBT &At(std::size_t i) {
        return *dynamic_cast<TData_ErdBT *>(NodeElement(folderNode->Item(i)));
    }
    TTextList Write() {
        TTextList out;
        NodeElement(folderNode)->WriteToList(folderNode, out, 0);
        return out;
    }
};

// A prepared record of one section of the given layers between hsi and hse.
S_Var_BT_ErdBT Prepared(TData_ErdBT e) {
    // The text fields must become numbers first, because the calculation works on e.Data alone.
    // The element is passed by value, so a caller can alter one text field and prepare it again,
    // as the slab test does with BOUND.
    ErdBTToNumeric(e);
    ErdBTContext c;
    c.Layered.StartTemperature = 20;
    CalculateErdBT(e.Data, c);
    return e.Data;
}

// Gives a complete element whose fields are text, as typed by a user. Both faces take 2.5, so each
// adds 1 / 2.5 = 0.4 to the resistance; the hand-worked figures below build on that and on the
// ground values set here.
TData_ErdBT Element(int bound, const std::string &area, std::vector<TSchicht> layers) {
    TData_ErdBT e;
    ReaderStart(TTextList{});
    e.NAME = e.BTNAME = "Floor";
    e.BOUND = bound;
    e.HSI = e.HSE = "2.5";
    e.AI = e.AE = "0.6";
    e.EPSI = "0.9";
    e.TESET = e.B1 = e.B2 = "0.0";
    e.M1 = e.M2 = e.FX = "1.0";
    e.TBOUND = "9.0";
    e.TAMPL = "10.0";
    e.TPHASE = "0";
    e.DGROUND = "0.0";
    e.KGROUND = "2.0";
    e.RGROUND = e.CGROUND = "2000.0";
    e.TZMEAN = "20.0";
    e.WWALL = "0.24";
    e.P_PERI = "20.0";
    e.K_PERI = "0.04";
    e.D_PERI = "0.06";
    e.H_PERI = "1.0";
    e.Walls = {Wall(area, std::move(layers))};
    ReaderRelease();
    return e;
}

TEST_F(Ground, DefaultBlockReadsAsKindFourAndWritesBackTheSameKeys) {
    ASSERT_EQ(Read(Folder({DefaultBlock()})), "");
    ASSERT_EQ(folderNode->Count(), 1u);
    TData_ErdBT &e = At(0);
    EXPECT_EQ(e.NAME, "Boundary Element");
    EXPECT_EQ(e.BOUND, 4);
    EXPECT_EQ(e.CGROUND, "2000.0");
    EXPECT_EQ(e.KGROUND, "2.0");
    EXPECT_EQ(e.TBOUND, "9.0");
    ASSERT_EQ(e.Walls.size(), 1u);
    EXPECT_EQ(e.Walls[0].Layers.size(), 1u);
    // A complete block needs no fallback, so loading it leaves the tree unmodified; the next test
    // shows the opposite.
    EXPECT_FALSE(tree.Modified());

    // Written and read again: the same lines.
    e.COMM = "north part";
    // Differs from the default kind 4, so the round trip cannot pass merely because a new element
    // already holds the value.
    e.BOUND = 7;
    const TTextList first = Write();
    ASSERT_EQ(Read(first), "");
    EXPECT_EQ(Write(), first);
    EXPECT_EQ(At(0).COMM, "north part");
    // The written text has one line ahead of the folder's BEGIN line, hence index 1.
    EXPECT_EQ(first[1], "BEGIN BOUNDARY_FOLDER");
    EXPECT_EQ(first[2], "  NAME    = BOUNDARY");
}

TEST_F(Ground, MissingOptionalLinesTakeTheirFallbacksSilently) {
    const TTextList lines =
        Remove(DefaultBlock(),
               {"BTNAME", "AE", "EPSI", "TSEL", "DGROUND", "KGROUND", "RGROUND", "CGROUND", "FX",
                "TZMEAN", "WWALL", "P_PERI", "K_PERI", "D_PERI", "H_PERI", "TC_BOUND"});
    ASSERT_EQ(Read(Folder({lines})), "");
    const TData_ErdBT &e = At(0);
    struct Case {
        std::string TData_ErdBT::*Field;
        const char *Fallback;
    };
    // Fallbacks are not the defaults of a new element: KGROUND falls back to 1.6 where the default
    // block has 2.0, and CGROUND to 1000.0 instead of 2000.0. These two rows prove that the reader
    // filled the field.
    const Case cases[] = {{&TData_ErdBT::BTNAME, "Boundary Element"},
                          {&TData_ErdBT::AE, "0.6"},
                          {&TData_ErdBT::EPSI, "0.9"},
                          {&TData_ErdBT::DGROUND, "0.0"},
                          {&TData_ErdBT::KGROUND, "1.6"},
                          {&TData_ErdBT::RGROUND, "2000.0"},
                          {&TData_ErdBT::CGROUND, "1000.0"},
                          {&TData_ErdBT::FX, "1.0"},
                          {&TData_ErdBT::TZMEAN, "20.0"},
                          {&TData_ErdBT::WWALL, "0.24"},
                          {&TData_ErdBT::P_PERI, "20.0"},
                          {&TData_ErdBT::K_PERI, "0.04"},
                          {&TData_ErdBT::D_PERI, "0.06"},
                          {&TData_ErdBT::H_PERI, "1.0"}};
    for (const Case &c : cases)
        EXPECT_EQ(e.*c.Field, c.Fallback);
    // TSEL and TC_BOUND are numbers, not strings, so they do not fit the table of string members.
    EXPECT_EQ(e.TSEL, 0);
    EXPECT_EQ(e.TC_BOUND, 0);
    EXPECT_TRUE(ui.Boxes.empty());
    // No question is asked, yet the tree counts as modified, since the elements now hold values
    // that were not in the text.
    EXPECT_TRUE(tree.Modified());
}

TEST_F(Ground, BadOptionalLineFallsThroughToTheNextStrictKey) {
    // A misspelt KGROUND line is offered to every optional key up to FX; COLFILE then fails.
    TTextList misspelt = DefaultBlock();
    for (std::string &l : misspelt)
        if (kv::Trim(l).rfind("KGROUND", 0) == 0)
            l = "  KGRUND = 2.0";
    const std::string message = Read(Folder({misspelt}));
    EXPECT_NE(message.find("COLFILE"), std::string::npos) << message;
    // A value that is no number is the key's own: it loads as typed, for the check to name.
    ASSERT_EQ(Read(Folder({ReplaceKey(DefaultBlock(), "KGROUND", "abc")})), "");
    EXPECT_EQ(At(0).KGROUND, "abc");
}

TEST_F(Ground, MissingRotlayAsksAndNoStopsTheLoad) {
    // The answer is queued before the read, as the question comes up in the middle of it.
    ui.Script({kv::MsgAnswer::No});
    EXPECT_NE(Read(Folder({Remove(DefaultBlock(), {"ROTLAY"})})), "");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_NE(ui.Boxes[0].Text.find("Create new line ?"), std::string::npos);
}

TEST_F(Ground, SectionsRangeAndMissingSection) {
    TTextList two = ReplaceKey(DefaultBlock(), "RANGE", "5");
    TTextList wall;
    TWand w;
    w.AREA = "3";
    w.Layers = {Layer("Concrete", "0.1", "2.0")};
    w.WriteToList(wall, 2);
    // Goes in ahead of the block's last two lines, so that the new section is still inside the
    // element.
    two.insert(two.end() - 2, wall.begin(), wall.end());
    ASSERT_EQ(Read(Folder({two})), "");
    EXPECT_EQ(At(0).Walls.size(), 2u);
    // RANGE 5 points past the two sections, so the active index is brought back to the last one,
    // 1.
    EXPECT_EQ(At(0).iActBereich, 1);

    TTextList none;
    // Strips every line of the section. The layer's blank name is matched as the whole line "NAME
    // =", because a looser match would also take the element's own NAME line, which must stay.
    for (const std::string &l : DefaultBlock())
        if (l.find("OBJ_WALL") == std::string::npos && l.find("LAYER") == std::string::npos &&
            l.find("AREA") == std::string::npos && kv::Trim(l) != "NAME  =")
            none.push_back(l);
    EXPECT_NE(Read(Folder({none})).find("BEGIN OBJ_WALL"), std::string::npos);
}

TEST_F(Ground, PasteCountsNamesAndRefusesADamagedBlock) {
    ASSERT_EQ(Read(Folder({})), "");
    // The counter is shared beyond one test; without the reset the numbers in the names would
    // depend on which tests ran before.
    ResetErdBTCopyCounter();
    TData_ErdBT prototype;
    const TTextList block = PasteThreeCopies(prototype, folderNode);
    ASSERT_EQ(folderNode->Count(), 3u);
    EXPECT_EQ(folderNode->Item(0)->Text(), "Boundary Element(1)");
    EXPECT_EQ(folderNode->Item(1)->Text(), "Boundary Element(2)");
    EXPECT_EQ(folderNode->Item(2)->Text(), "Boundary Element");

    // BOUND must be a whole number, so "x" makes the block unreadable. The paste then adds
    // nothing, the count stays at 3, and the reason is shown in a box.
    prototype.PasteFromList("", folderNode, ReplaceKey(block, "BOUND", "x"));
    EXPECT_EQ(folderNode->Count(), 3u);
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Text.rfind("Error #010: ", 0), 0u);
}

TEST_F(Ground, CheckLimitsPassAtTheirEdges) {
    struct Case {
        std::string TData_ErdBT::*Field;
        const char *Text;
        bool Valid;
    };
    // Each row spoils or stretches one field of an otherwise valid element, so the verdict can
    // come only from that field. The pairs stand on either side of a limit: 1000 passes for HSE
    // and 1000.1 does not.
    const Case cases[] = {
        {&TData_ErdBT::HSI, "0.0001", true},  {&TData_ErdBT::HSI, "0", false},
        {&TData_ErdBT::HSE, "1000", true},    {&TData_ErdBT::HSE, "1000.1", false},
        {&TData_ErdBT::AE, "1", true},        {&TData_ErdBT::AE, "1.5", false},
        {&TData_ErdBT::EPSI, "0.001", true},  {&TData_ErdBT::EPSI, "0", false},
        {&TData_ErdBT::FX, "-1", true},       {&TData_ErdBT::FX, "2.01", false},
        {&TData_ErdBT::TPHASE, "365", true},  {&TData_ErdBT::TPHASE, "-366", false},
        {&TData_ErdBT::P_PERI, "1", true},    {&TData_ErdBT::P_PERI, "0.9", false},
        {&TData_ErdBT::TZMEAN, "abc", false},
    };
    for (const Case &c : cases) {
        TData_ErdBT e = Element(7, "10", {Layer("Concrete", "0.1", "2.0")});
        e.*c.Field = c.Text;
        bool valid = true;
        TTextList found;
        e.CheckData(valid, found);
        EXPECT_EQ(valid, c.Valid) << c.Text;
        EXPECT_EQ(found.empty(), c.Valid) << c.Text;
    }
    TData_ErdBT e = Element(7, "10", {Layer("Concrete", "0.1", "2.0")});
    // One bad field must give exactly one message, and the message carries the field's label
    // rather than its key.
    e.AE = "1.5";
    bool valid = true;
    TTextList found;
    e.CheckData(valid, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Boundary distribution factor <fs(b)>"), std::string::npos);
}

TEST_F(Ground, ResistanceAndEffectiveCapacityOfConcrete) {
    // 0.24 m concrete between 2.5 and 2.5: RT = 0.12 + 0.4 + 0.4.
    const S_Var_BT_ErdBT r =
        Prepared(Element(0, "10", {Layer("Concrete", "0.24", "2.0", "2400", "1000", "6")}));
    EXPECT_NEAR(static_cast<double>(1 / r.U), 0.92, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.RConstruction), 0.12, 1e-15);
    EXPECT_EQ(r.Sections[0].SubLayerCount, 6);
    // 0.1 m counts: 0.1 * 2400 * 1000 / 3600 Wh/m2K over 10 m2.
    EXPECT_NEAR(static_cast<double>(r.CEff), 0.1 * 2400 * 1000 / 3600.0 * 10, 1e-9);

    // Two sections of the same layers and different areas: the same RT.
    TData_ErdBT two = Element(0, "4", {Layer("Concrete", "0.24", "2.0", "2400", "1000", "6")});
    // The areas 4 and 6 add up to the 10 of the single section, so the capacity must come out the
    // same: 66.67 x 4 + 66.67 x 6 = 666.7 Wh/K.
    two.Walls.push_back(Wall("6", {Layer("Concrete", "0.24", "2.0", "2400", "1000", "6")}));
    const S_Var_BT_ErdBT r2 = Prepared(two);
    EXPECT_NEAR(static_cast<double>(r2.RUpper), static_cast<double>(r2.RLower), 1e-15);
    EXPECT_NEAR(static_cast<double>(1 / r2.U), 0.92, 1e-15);
    // Each section counts its own area and layers.
    EXPECT_NEAR(static_cast<double>(r2.CEff), static_cast<double>(r.CEff), 1e-9);

    // Kinds 3, 4, 5 count half of a 0.1 m element; kind 0 counts all of it.
    for (int kind : {0, 3, 4, 5}) {
        const S_Var_BT_ErdBT k =
            Prepared(Element(kind, "1", {Layer("Concrete", "0.1", "2.0", "2400", "1000")}));
        EXPECT_NEAR(static_cast<double>(k.DEff), kind == 0 ? 0.1 : 0.05, 1e-15) << kind;
    }
    // An insulating first layer: nothing counts.
    const S_Var_BT_ErdBT ins = Prepared(Element(
        0, "1", {Layer("EPS", "0.1", "0.035", "20"), Layer("Concrete", "0.2", "2.0", "2400")}));
    EXPECT_EQ(ins.CEff, 0);
}

TEST_F(Ground, GroundSineAtTheSurface) {
    TData_ErdBT e = Element(0, "10", {Layer("Concrete", "0.24", "2.0", "2400")});
    e.TPHASE = "30";
    const S_Var_BT_ErdBT r = Prepared(e);
    // Uses 3.14 as the calculation does. With the full value of pi the expected temperatures would
    // be off by about 0.0002 at hour 0, far outside the tolerance of 1e-9.
    const double omega = 2 * 3.14 / (365 * 86400.0);
    // At hour 0 a TPHASE of 30 gives 24 x (30 - 120) = -2160 hours, close to a quarter year back,
    // so the sine is nearly -1 and the temperature about 9 - 10 = -1.
    for (int h : {0, 100, 4380, 8759})
        EXPECT_NEAR(static_cast<double>(r.TbHourly[static_cast<std::size_t>(h)]),
                    9 + 10 * std::sin(omega * 3600 * (h + 24 * (30 - 120))), 1e-9)
            << h;
}

TEST_F(Ground, SlabOnGroundAfterTheStandardsSimplifiedMethod) {
    // 100 m2 floor, 20 m perimeter, 0.1 m layer of conductivity 1, ground 2.0 / 2000 / 2000.
    TData_ErdBT e = Element(7, "100", {Layer("Layer 1", "0.1", "1.0")});
    const S_Var_BT_ErdBT r = Prepared(e);
    EXPECT_NEAR(static_cast<double>(r.BPrime), 10, 1e-12);
    // 0.24 + 2.0 x (0.4 + 0.1 + 0.4) = 2.04, from WWALL, KGROUND, the two faces and the layer's
    // 0.1 / 1.0.
    EXPECT_NEAR(static_cast<double>(r.Dt), 2.04, 1e-12);
    // The root of 3.15e7 x 2.0 / (pi x 2000 x 2000), with the year rounded to 3.15e7 seconds; 365
    // full days would give 2.2403 and miss the tolerance.
    EXPECT_NEAR(static_cast<double>(r.Delta), 2.2391, 5e-5);
    EXPECT_NEAR(static_cast<double>(r.U0), 0.33444, 5e-6);
    EXPECT_NEAR(static_cast<double>(r.Hg), 33.444, 5e-4);
    // The mean loss through the element is Hg (Tz,m - Te,m).
    long double mean = 0;
    for (Real t : r.TbHourly)
        mean += t;
    mean /= 8760;
    // In numbers: 33.444 x 11 is about 367.9 W, and 100 m2 at 1 / 0.9 need a difference of 3.31 K
    // for it, so the hourly temperatures average about 16.7, well above the 9 of TBOUND.
    EXPECT_NEAR(static_cast<double>(r.U * r.Area * (20 - mean)),
                static_cast<double>(r.Hg * (20 - 9)), 1e-3);

    e.BOUND = 11;
    const S_Var_BT_ErdBT wall = Prepared(e);
    // DGROUND was typed as 0.0; for kind 11 the preparation puts 0.1 in its place.
    EXPECT_EQ(wall.DGROUND, Real(0.1L));
    // Without an area there is nothing to spread the loss over, so the hours must be exactly 0 and
    // not the result of a division by zero.
    TData_ErdBT none = Element(7, "0", {Layer("Layer 1", "0.1", "1.0")});
    const S_Var_BT_ErdBT zero = Prepared(none);
    for (Real t : zero.TbHourly)
        ASSERT_EQ(t, 0);
}

// Boundary temperatures from the external data file: a year fills every hour; a file the
// variant's Load refuses (shorter or longer than a year, a value that is no number) is not read,
// every hour stays 0, and the run's check names the file.
TEST_F(Ground, ExternalFileRowsFillEveryHourAndAFileTheLoadRefusesIsNotRead) {
    // The process number in the name keeps test programs running side by side from overwriting
    // each other's file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("ground_ext_" + std::to_string(::getpid()) + ".dat");
    struct Case {
        const char *what;
        int rows;
        const char *value;
        Real at0, at99, at100;
        std::uint8_t valid;
    };
    const Case cases[] = {
        {"a hundred rows", 100, "5.5", 0, 0, 0, 1},
        {"a year", 8760, "5.5", 5.5L, 5.5L, 5.5L, 1},
        {"more than a year", 8761, "5.5", 0, 0, 0, 1},
        {"no number", 8760, "5,5", 0, 0, 0, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        {
            // The stream lives in a block of its own so that it is closed, and its rows are on
            // disk, before the calculation opens the file.
            std::ofstream out(file);
            out << "h Tb\n[h] [C]\n";
            for (int h = 0; h < k.rows; ++h)
                out << h << " " << k.value << "\n";
        }
        TData_ErdBT e = Element(6, "10", {Layer("Concrete", "0.1", "2.0")});
        // Selects the Tb column and not the hours: hour 99 must read 5.5, not 99.
        e.COLFILE = 1;
        ErdBTToNumeric(e);
        ErdBTContext c;
        c.Layered.ExtFileLoaded = true;
        c.Layered.ExtColumnCount = 2;
        c.Layered.ExtFile = file;
        messages.ClearMessages();
        CalculateErdBT(e.Data, c);
        // The vector has its full length even when the file is refused, so the indexes below are
        // valid in every case.
        ASSERT_EQ(e.Data.TbFile.size(), 8760u);
        EXPECT_EQ(e.Data.TbFile[0], k.at0);
        EXPECT_EQ(e.Data.TbFile[99], k.at99);
        EXPECT_EQ(e.Data.TbFile[100], k.at100);
        // A refused file does not make the record invalid here and adds no message; the zeros are
        // the only trace at this stage.
        EXPECT_EQ(e.Data.DataValid, k.valid);
        EXPECT_EQ(messages.Lines().size(), k.valid ? 0u : 1u);
    }
    std::filesystem::remove(file);
}

// A linked element's boundary face takes the linked surface's temperature through the link's
// coefficient, whatever its HSE holds: a value kept from another kind, one out of range or no
// number at all neither changes its figures nor is refused; any other kind takes its HSE.
TEST_F(Ground, ALinkedElementTakesTheLinksBoundaryCoefficientWhateverItsHseHolds) {
    struct Case {
        const char *hse;
        bool validUnlinked; // the same text for a slab on the ground (kind 7)
    };
    const Case cases[] = {
        {"2.5", true}, {"1000", true}, {"0", false}, {"5000", false}, {"abc", false}};
    for (const Case &c : cases) {
        TData_ErdBT linked = Element(BoundLinked, "10", {Layer("Concrete", "0.24", "2.0")});
        linked.HSE = c.hse;
        bool valid = true;
        TTextList found;
        linked.CheckData(valid, found);
        EXPECT_TRUE(valid) << c.hse << ": " << (found.empty() ? "" : found.front());
        const S_Var_BT_ErdBT r = Prepared(linked);
        EXPECT_EQ(r.HSE, LinkedBoundaryHse) << c.hse;
        // 1/2.5 + 0.24/2.0 + 1/1000.
        EXPECT_NEAR(static_cast<double>(1 / r.U), 0.4 + 0.12 + 0.001, 1e-15) << c.hse;

        TData_ErdBT slab = Element(BoundIsoPlate, "10", {Layer("Concrete", "0.24", "2.0")});
        slab.HSE = c.hse;
        valid = true;
        slab.CheckData(valid, found);
        EXPECT_EQ(valid, c.validUnlinked) << c.hse;
        // Refused texts are not prepared; std::stod would throw on "abc".
        if (c.validUnlinked) {
            EXPECT_NEAR(static_cast<double>(Prepared(slab).HSE), std::stod(c.hse), 1e-15) << c.hse;
        }
    }
}

TEST_F(Ground, LinkedElementIsHeldThroughLockingAndWrittenAsItsPosition) {
    TTextList a = ReplaceKey(DefaultBlock(), "BTNAME", "A");
    TTextList b = ReplaceKey(DefaultBlock(), "BTNAME", "B");
    TTextList c = ReplaceKey(ReplaceKey(DefaultBlock(), "BOUND", "12"), "TC_BOUND", "1");
    ASSERT_EQ(Read(Folder({a, b, c})), "");
    std::vector<S_Var_BT_ErdBT> copies;
    std::vector<S_Var_BT_ErdBT *> pointers;
    // The numbers must be up to date in every element before the collection, which hands out the
    // numeric records.
    for (std::size_t i = 0; i < 3; ++i)
        ErdBTToNumeric(At(i));
    CollectBoundaryElements(copies, pointers, zoneNode);
    ASSERT_EQ(pointers.size(), 3u);
    EXPECT_EQ(pointers[2]->LinkedIndex, 1);
    EXPECT_TRUE(CheckBoundaryLinks(pointers).empty());

    // Locking A shifts the list; the link still names B, now at position 0.
    At(0).SetFlags(1);
    copies.clear();
    pointers.clear();
    CollectBoundaryElements(copies, pointers, zoneNode);
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_EQ(pointers[1]->LinkedIndex, 0);
    const TTextList written = Write();
    int tcLines = 0;
    for (const std::string &l : written)
        if (kv::Trim(l) == "TC_BOUND = 0")
            ++tcLines;
    // A and B hold 0 by default, and the third element now writes 0 as well, because its link
    // follows B from position 1 to 0.
    EXPECT_EQ(tcLines, 3);

    // Locking B leaves the kind-12 element without a valid link.
    At(1).SetFlags(1);
    copies.clear();
    pointers.clear();
    CollectBoundaryElements(copies, pointers, zoneNode);
    const std::vector<std::string> broken = CheckBoundaryLinks(pointers);
    ASSERT_EQ(broken.size(), 1u);
}

// The linked element deleted since: the link finds nothing (no read of the element that was),
// is written as none and is reported broken, also once an element stands where it stood.
TEST_F(Ground, ALinkedElementDeletedSinceIsNoLongerFoundAndWrittenAsNone) {
    TTextList a = ReplaceKey(DefaultBlock(), "BTNAME", "A");
    TTextList b = ReplaceKey(DefaultBlock(), "BTNAME", "B");
    TTextList c = ReplaceKey(ReplaceKey(DefaultBlock(), "BOUND", "12"), "TC_BOUND", "1");
    ASSERT_EQ(Read(Folder({a, b, c})), "");
    ASSERT_EQ(At(2).Linked(), folderNode->Item(1));
    folderNode->Item(1)->Delete();
    TTextList d;
    TData_ErdBT().WriteToList(d, 0);
    // Pasting takes the block without the first line that writing puts ahead of it.
    d.erase(d.begin());
    TData_ErdBT().PasteFromList("", folderNode, d);
    ASSERT_EQ(folderNode->Count(), 3u);
    // Position 1 now holds the third element, as the deletion moved it up and the pasted one went
    // to the end.
    EXPECT_EQ(At(1).Linked(), nullptr);
    const TTextList written = Write();
    std::vector<std::string> links;
    for (const std::string &l : written)
        if (kv::Trim(l).rfind("TC_BOUND", 0) == 0)
            links.push_back(kv::Trim(l));
    // None is written as -1 because 0 is a real position; with 0 the link would turn to A at the
    // next read.
    EXPECT_EQ(links, (std::vector<std::string>{"TC_BOUND = 0", "TC_BOUND = -1", "TC_BOUND = 0"}));
    for (std::size_t i = 0; i < 3; ++i)
        ErdBTToNumeric(At(i));
    std::vector<S_Var_BT_ErdBT> copies;
    std::vector<S_Var_BT_ErdBT *> pointers;
    CollectBoundaryElements(copies, pointers, zoneNode);
    EXPECT_EQ(CheckBoundaryLinks(pointers).size(), 1u);

    // Read again (in place of the folder), the element links nothing.
    ASSERT_EQ(Read(written), "");
    EXPECT_EQ(At(1).Linked(), nullptr);
}

} // namespace
