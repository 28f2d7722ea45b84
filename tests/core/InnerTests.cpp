// The inner element and the zone's folder of inner elements: blocks, checks and preparation.
#include <gtest/gtest.h>

#include "core/tree/Reader.h"

#include <fstream>

#include "OpaqueTestSupport.h"
#include "core/base/Text.h"
#include "core/inner/InnerElement.h"
#include "core/tree/Loading.h"

using namespace opaquetest;

namespace {

// Fixture that reads a folder of inner elements below a hand-built Variant and Zone. Read fills
// folderNode, and FolderElement, At and Write work on that node, so a test calls Read first.
class Inner : public ::testing::Test {
protected:
    kv::ProjectTree tree;
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::TreeNode *variantNode = nullptr;
    kv::TreeNode *zoneNode = nullptr;
    kv::TreeNode *folderNode = nullptr;

    void SetUp() override {
        // Each test reads as a freshly opened tree window: the reader asks again.
        AskAllPending = true;
        // Both reader flags are globals that outlive a test; a leftover value would change how the
        // next test treats missing lines.
        CreateAllMissing = false;
        RegisterInnenBTKinds();
        kv::SetCurrentProjectTree(&tree);
        kv::SetTreeMessageList(&messages);
        variantNode = tree.Add("Variant");
        // The descriptor gets its type and element before it moves into the node; afterwards v is
        // empty and the node owns the data.
        auto v = std::make_unique<TNodeDescr>();
        v->NodeType = NT_Variant;
        v->Element = std::make_unique<TVariantData>();
        variantNode->SetData(std::move(v));
        // The zone gets no descriptor here; it only serves as the parent below which Read puts the
        // folder.
        zoneNode = tree.AddChild(variantNode, "Zone");
    }
    void TearDown() override {
        // The tree is emptied while the element kinds are still registered. The two global
        // pointers are then reset because tree and messages die with the fixture.
        tree.Clear();
        kv::SetTreeMessageList(nullptr);
        kv::SetCurrentProjectTree(nullptr);
        UnregisterInnenBTKinds();
    }
    // The text comes from the element's own writer, so tests start from lines in the written
    // format and spoil single keys of it.
    static TTextList DefaultElement() {
        TTextList lines;
        TData_InnenBT().WriteToList(lines, 1);
        return lines;
    }
    // The elements go between the head lines and the END line. A test passes its own head to leave
    // out or change folder keys.
    static TTextList Folder(const std::vector<TTextList> &elements,
                            TTextList head = {"BEGIN NODE_SpBT", "  EXPND = 0", "  FLAGS = 0",
                                              "  NAME = INTERNAL", "  SELECT = 0"}) {
        for (const TTextList &e : elements)
            head.insert(head.end(), e.begin(), e.end());
        head.push_back("END NODE_SpBT");
        return head;
    }
    // The blank after the key keeps a longer key with the same beginning from matching. Only the
    // first match goes; without a match the lines come back unchanged.
    static TTextList Remove(TTextList lines, const std::string &key) {
        for (auto it = lines.begin(); it != lines.end(); ++it)
            if (kv::Trim(*it).rfind(key + " ", 0) == 0) {
                // Erasing invalidates the iterator, so the loop has to end right after it.
                lines.erase(it);
                break;
            }
        return lines;
    }
    // Returns the load's error text, which is empty when the folder was read.
    std::string Read(const TTextList &lines) {
        return ReadFolderBelow(zoneNode, folderNode, lines, [] { ReadSpBTNode(); });
    }
    TData_SpBT &FolderElement() { return *dynamic_cast<TData_SpBT *>(NodeElement(folderNode)); }
    // Valid only after a successful Read and for i below folderNode->Count(), since neither the
    // index nor the cast is tested here.
    TData_InnenBT &At(std::size_t i) {
        return *dynamic_cast<TData_InnenBT *>(NodeElement(folderNode->Item(i)));
    }
    TTextList Write() {
        TTextList out;
        NodeElement(folderNode)->WriteToList(folderNode, out, 0);
        return out;
    }
};

// Both faces get equal coefficients, so a difference between the sides in a result can only come
// from the order of the layers.
TData_InnenBT Element(std::vector<TSchicht> layers, const std::string &area = "10") {
    TData_InnenBT e;
    e.Name = "Partition";
    e.Hsi1 = e.Hsi2 = "2.5";
    e.Fs1 = e.Fs2 = "0.6";
    e.Eps1 = e.Eps2 = "0.9";
    e.Walls = {Wall(area, std::move(layers))};
    return e;
}

// Runs the two preparation steps in their needed order: the wall's texts become numbers in
// SimData, then the calculation works on those. The element is taken by value because both steps
// write into it.
S_Var_BT_InnenBT Prepared(TData_InnenBT e, Real stepSeconds = 3600) {
    ConvertInnenBTWall(e);
    LayeredContext c;
    c.SecondsPerStep = stepSeconds;
    c.StartTemperature = 20;
    CalculateInnenBT(e.SimData, c);
    return e.SimData;
}

TEST_F(Inner, FolderAndDefaultElementReadAndWriteBack) {
    ASSERT_EQ(Read(Folder({DefaultElement()})), "");
    EXPECT_EQ(FolderElement().NAME, "INTERNAL");
    ASSERT_EQ(folderNode->Count(), 1u);
    TData_InnenBT &e = At(0);
    EXPECT_EQ(e.Name, "Internal Element");
    EXPECT_EQ(e.Hsi1, "2.5");
    EXPECT_EQ(e.Eps2, "0.9");
    ASSERT_EQ(e.Walls.size(), 1u);
    EXPECT_EQ(e.Walls[0].Layers.size(), 1u);
    EXPECT_FALSE(tree.Modified());
    e.Comment = "between rooms";
    e.RotLay = 1;
    const TTextList first = Write();
    ASSERT_EQ(Read(first), "");
    // Write, read and write again must give the same lines, so nothing is lost or reformatted in a
    // round trip.
    EXPECT_EQ(Write(), first);
    EXPECT_EQ(At(0).RotLay, 1);
}

TEST_F(Inner, FolderLinesFallBackAndAMissingFlagsLineStopsTheLoad) {
    // EXPND and NAME are left out: the load still succeeds, the node shows the fallback name, and
    // the project counts as modified because it now differs from the text.
    ASSERT_EQ(Read(Folder({}, {"BEGIN NODE_SpBT", "  FLAGS = 0", "  SELECT = 0"})), "");
    EXPECT_EQ(folderNode->Text(), "Speichermassen");
    EXPECT_TRUE(tree.Modified());
    EXPECT_NE(Read(Folder({}, {"BEGIN NODE_SpBT", "  EXPND = 0", "  NAME = INTERNAL"})), "");
}

TEST_F(Inner, ElementReaderEdges) {
    // RANGE 3 reads as 0, -1 stays (and nothing indexes with it).
    ASSERT_EQ(Read(Folder({ReplaceKey(DefaultElement(), "RANGE", "3"),
                           ReplaceKey(DefaultElement(), "RANGE", "-1")})),
              "");
    EXPECT_EQ(At(0).Range, 0);
    EXPECT_EQ(At(1).Range, -1);

    // Missing ROTLAY: the question; Yes creates it.
    ui.Script({kv::MsgAnswer::Yes, kv::MsgAnswer::No});
    ASSERT_EQ(Read(Folder({Remove(DefaultElement(), "ROTLAY")})), "");
    EXPECT_EQ(At(0).RotLay, 0);
    EXPECT_FALSE(ui.Boxes.empty());

    // Two walls: refused.
    TTextList two = DefaultElement();
    TTextList wall;
    Wall("1", {Layer("L", "0.1", "1.0")}).WriteToList(wall, 2);
    // The second wall goes in ahead of the element's last two lines, so the block still closes as
    // written.
    two.insert(two.end() - 2, wall.begin(), wall.end());
    EXPECT_NE(Read(Folder({two})).find("a not needed section was found at line: "),
              std::string::npos);
}

TEST_F(Inner, CheckLimitsAndAFailedCheckStopsTheRecalculation) {
    // The pointer to member lets one table aim each case at a different text field.
    struct Case {
        std::string TData_InnenBT::*Field;
        const char *Text;
        bool Valid;
    };
    // The limits 0.0001 and 1000 themselves pass. Zero is accepted for Fs1 but refused for Eps1.
    const Case cases[] = {
        {&TData_InnenBT::Hsi1, "0.0001", true}, {&TData_InnenBT::Hsi1, "1000", true},
        {&TData_InnenBT::Hsi1, "0", false},     {&TData_InnenBT::Hsi1, "1000.5", false},
        {&TData_InnenBT::Fs1, "0", true},       {&TData_InnenBT::Eps1, "0", false},
        {&TData_InnenBT::Hsi2, "abc", false}};
    for (const Case &c : cases) {
        // A fresh, otherwise valid element per case, so a finding can only stem from the one
        // changed field.
        TData_InnenBT e = Element({Layer("Concrete", "0.1", "2.0")});
        e.*c.Field = c.Text;
        bool valid = true;
        TTextList found;
        e.CheckData(valid, found);
        EXPECT_EQ(valid, c.Valid) << c.Text;
        EXPECT_EQ(found.size(), c.Valid ? 0u : 1u) << c.Text;
    }

    // Reading accepts the text x for EPS1; it is Calculate that refuses it, with one warning in
    // the message list.
    ASSERT_EQ(Read(Folder({ReplaceKey(DefaultElement(), "EPS1", "x")})), "");
    At(0).Calculate(folderNode->Item(0));
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0].text,
              "WARNING !\tInternal Element: Internal Element not recalculated (invalid input)");
}

TEST_F(Inner, ConcreteWallStoresFromBothFaces) {
    // 0.3 m concrete, 10 m2: 0.1 m from each face.
    const S_Var_BT_InnenBT r =
        Prepared(Element({Layer("Concrete", "0.3", "2.0", "2400", "1000", "6")}));
    // 2400 * 1000 * 0.2 m * 10 m2 = 4.8e6 J/K, divided by 3600 gives 4000/3 Wh/K.
    EXPECT_NEAR(static_cast<double>(r.Ceff), 4000.0 / 3, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.Deff), 0.2, 1e-15);
    EXPECT_NEAR(static_cast<double>(r.R), 0.15, 1e-15);
    // 1/2.5 + 0.3/2.0 + 1/2.5 = 0.4 + 0.15 + 0.4 = 0.95.
    EXPECT_NEAR(static_cast<double>(1 / r.U), 0.95, 1e-15);

    // 0.12 m counts once, half from each side.
    const S_Var_BT_InnenBT thin =
        Prepared(Element({Layer("Concrete", "0.12", "2.0", "2400", "1000")}));
    EXPECT_NEAR(static_cast<double>(thin.Deff), 0.12, 1e-15);

    // Insulation on side 1: side 2 takes 0.1 m of the concrete.
    const S_Var_BT_InnenBT ins = Prepared(Element(
        {Layer("EPS", "0.05", "0.04", "20"), Layer("Concrete", "0.2", "2.0", "2400", "1000")}));
    // Side 1 adds nothing, neither the insulation nor the concrete behind it; otherwise the depth
    // would exceed 0.1.
    EXPECT_NEAR(static_cast<double>(ins.Deff), 0.1, 1e-15);

    // Divisions 3, 2, 1 and the Fourier number at 900 s: 1e-6 * 900 / 0.01^2 = 9.
    const S_Var_BT_InnenBT grid =
        Prepared(Element({Layer("A", "0.03", "1.0", "1000", "1000", "3"),
                          Layer("B", "0.02", "1.0", "1000", "1000", "2"),
                          Layer("C", "0.01", "1.0", "1000", "1000", "1")}),
                 900);
    // 3 + 2 + 1 divisions give six sublayers, each 0.01 m thick.
    EXPECT_EQ(grid.Sections[0].SubLayerCount, 6);
    EXPECT_NEAR(static_cast<double>(grid.Sections[0].SubLayers[0].Fo), 9, 1e-12);
    const S_Var_BT_InnenBT massless =
        Prepared(Element({Layer("Air", "0.05", "0.3", "1", "1000", "2", "3")}));
    // This layer gets the fixed marker instead of a computed Fourier number, hence the exact
    // comparison.
    EXPECT_EQ(massless.Sections[0].SubLayers[0].Fo, OpakMasslessFourier);
}

TEST_F(Inner, TemperedAndForcedLayersReadTheirColumns) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "inner_ext.dat";
    {
        // The inner scope closes the stream, so all rows are on disk before the calculation opens
        // the file. Two header lines precede the 8760 hourly rows.
        std::ofstream out(file);
        out << "T F\n[C] [-]\n";
        for (int h = 0; h < 8760; ++h)
            out << "18.5 0.5\n";
    }
    TSchicht tempered = Layer("Screed", "0.04", "1.4", "2000", "1000", "4", "1");
    tempered.ColExtFile_H = "2";
    tempered.Gain_H = "100";
    TSchicht forced = Layer("Core", "0.1", "2.0", "2400", "1000", "2", "4");
    forced.ColExtFile_H = "0";
    TData_InnenBT e = Element({tempered, forced});
    ConvertInnenBTWall(e);
    LayeredContext c;
    c.ExtFileLoaded = true;
    c.ExtColumnCount = 2;
    c.ExtFile = file;
    CalculateInnenBT(e.SimData, c);
    const S_Var_WandBereich &s = e.SimData.Sections[0];
    ASSERT_EQ(s.SubLayers[0].GainFile_H.size(), 8760u);
    // The tempered layer takes 0.5 from its column, times the gain of 100, spread over 4
    // sublayers: 50 / 4 = 12.5.
    EXPECT_EQ(s.SubLayers[0].GainFile_H[0], Real(12.5L));
    // Sublayers 0 to 3 belong to the tempered layer, so 4 is the first of the forced one. It gets
    // the column's 18.5 unscaled and undivided.
    EXPECT_EQ(s.SubLayers[4].GainFile_H[0], Real(18.5L));
    EXPECT_EQ(e.SimData.ExtDataValid, 1);
    std::filesystem::remove(file);
}

} // namespace
