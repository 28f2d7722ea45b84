// Every layered kind through the real take-overs, the writer and the reader: what a kind's
// writer writes, its reader opens again, with the sections the kind allows.
#include "ProjectTestSupport.h"

#include "core/adjacent/AdjacentElement.h"
#include "core/adjacent/AdjacentTransfer.h"
#include "core/ground/GroundElement.h"
#include "core/ground/GroundTransfer.h"
#include "core/inner/InnerElement.h"
#include "core/inner/InnerTransfer.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/LayerGridRules.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"

using namespace projtest;

namespace {

// The tests need this project to hold at least one opaque, ground, between-zones and inner
// element, because First dereferences its way to each of them.
const fs::path Template6 = fs::path(KV_SOURCE_DIR) / "Templates" / "template6.kvd";

// Opens the template project anew for every test, so changes made to the elements in memory do not
// reach the next test.
struct LayeredKinds : ProjectEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    void SetUp() override {
        ProjectEnv::SetUp();
        // The kinds are registered before the project is opened. TearDown goes the other way round
        // and drops the tree first, so no element outlives the registration of its kind.
        RegisterAllElementKinds();
        tree = OpenProject(Template6);
        ASSERT_TRUE(tree);
        // Boxes from opening the template are dropped here, so a test that counts boxes sees its
        // own.
        ui.Clear();
    }
    void TearDown() override {
        tree.reset();
        UnregisterAllElementKinds();
        ProjectEnv::TearDown();
    }

    // Takes the first node, in the order of AllNodes, whose element casts to T. When there is none
    // it marks the test as failed but does not stop it, and the callers use the pointer without a
    // check.
    template <class T> static T *First(kv::ProjectTree &t) {
        for (kv::TreeNode *n : t.AllNodes())
            if (auto *e = dynamic_cast<T *>(NodeElement(n)))
                return e;
        ADD_FAILURE() << "no element of the kind";
        return nullptr;
    }
    // The walls of the first element of each layered kind, in the order opaque, ground, between
    // zones, inner.
    static std::vector<std::vector<TWand> *> Walls(kv::ProjectTree &t) {
        // The pointers lead into the elements themselves, so writing through them changes the
        // tree, and they are valid only while that tree lives.
        return {&First<TBTopak>(t)->Walls, &First<TData_ErdBT>(t)->Walls,
                &First<TBTadj>(t)->Walls, &First<TData_InnenBT>(t)->Walls};
    }

    // Saves, opens the saved file without a box and saves it again to the same bytes.
    std::unique_ptr<kv::ProjectTree> SaveAndReopen() {
        // Both files stay in the scratch folder, and a later step of a test may read a.kvd again.
        const fs::path a = scratch / "a.kvd", b = scratch / "b.kvd";
        EXPECT_TRUE(SaveProject(*tree, a, scratch / "Templates"));
        ui.Clear();
        std::unique_ptr<kv::ProjectTree> reopened = OpenProject(a);
        EXPECT_TRUE(reopened) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        if (!reopened)
            return nullptr;
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Boxes.front().Text;
        EXPECT_TRUE(SaveProject(*reopened, b, scratch / "Templates"));
        // Equal bytes show that reading and writing again loses and adds nothing, even where the
        // first save had to clean or drop something.
        EXPECT_EQ(ReadBytes(a), ReadBytes(b));
        return reopened;
    }
};

// Each section gets its own name, area and thickness so that a mix-up shows: the second is
// "Section 2" with area "3" and layers of "0.12".
TWandWDB ThreeSectionEntry() {
    TWandWDB entry;
    entry.name = "Three sections";
    for (int s = 0; s < 3; ++s) {
        TWand w;
        w.NAME = "Section " + std::to_string(s + 1);
        w.AREA = std::to_string(s + 2);
        TSchicht l = kv::DefaultNewLayer();
        l.Name = "Layer of section " + std::to_string(s + 1);
        l.d = "0.1" + std::to_string(s + 1);
        w.Layers = {l, l};
        entry.sections.push_back(w);
    }
    return entry;
}

TEST_F(LayeredKinds, ALibraryWallOfSeveralSectionsGoesIntoEveryKindAndTheProjectReopens) {
    const TWandWDB entry = ThreeSectionEntry();
    TBTopak &opaque = *First<TBTopak>(*tree);
    TData_ErdBT &ground = *First<TData_ErdBT>(*tree);
    TBTadj &between = *First<TBTadj>(*tree);
    TData_InnenBT &inner = *First<TData_InnenBT>(*tree);
    // Read before the take-over, because the library's first section brings an area of its own,
    // "2", which must not replace it.
    const std::string innerArea = inner.Walls[0].AREA;
    ui.DefaultAnswer = kv::MsgAnswer::Yes;
    ASSERT_TRUE(AssignDatabaseWall(opaque, opaque.OwnNode, entry));
    ASSERT_TRUE(TakeLibraryWallIntoErdBT(ground, ground.OwnNode, entry));
    ASSERT_TRUE(TakeLibraryWallIntoBTadj(between, between.OwnNode, entry));
    // Forgets the boxes of the three earlier take-overs, so the count below is that of the inner
    // element alone.
    ui.Clear();
    ASSERT_TRUE(TakeLibraryWallIntoInnenBT(inner, inner.OwnNode, entry));

    // The inner element holds one wall: asked once, it takes the first section and keeps its area.
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "Element = " + inner.Name);
    EXPECT_NE(ui.Boxes[0].Text.find("only the first segment will undertaken"), std::string::npos);
    EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesNo);
    ASSERT_EQ(inner.Walls.size(), 1u);
    EXPECT_EQ(inner.Walls[0].AREA, innerArea);
    EXPECT_EQ(inner.Walls[0].NAME, "Section 1");
    EXPECT_EQ(inner.Walls[0].Layers[0].Name, "Layer of section 1");

    std::unique_ptr<kv::ProjectTree> reopened = SaveAndReopen();
    ASSERT_TRUE(reopened);
    const std::vector<std::vector<TWand> *> walls = Walls(*reopened);
    // In the order of Walls: three sections for opaque, ground and between zones, one for inner.
    const std::size_t expected[] = {3, 3, 3, 1};
    for (std::size_t k = 0; k < walls.size(); ++k) {
        SCOPED_TRACE("kind " + std::to_string(k));
        ASSERT_EQ(walls[k]->size(), expected[k]);
        for (std::size_t s = 0; s < walls[k]->size(); ++s)
            EXPECT_EQ((*walls[k])[s].Layers[0].Name, "Layer of section " + std::to_string(s + 1));
    }
    EXPECT_EQ(First<TData_InnenBT>(*reopened)->Walls[0].AREA, innerArea);
}

TEST_F(LayeredKinds, AnInnerElementAnsweringNoKeepsItsWall) {
    TData_InnenBT &inner = *First<TData_InnenBT>(*tree);
    // A full copy, since a take-over would change the element's own list in place.
    const std::vector<TWand> before = inner.Walls;
    ui.Script({kv::MsgAnswer::No});
    EXPECT_FALSE(TakeLibraryWallIntoInnenBT(inner, inner.OwnNode, ThreeSectionEntry()));
    ASSERT_EQ(inner.Walls.size(), before.size());
    EXPECT_EQ(inner.Walls[0].Layers.size(), before[0].Layers.size());
    EXPECT_EQ(inner.Walls[0].Layers[0].Name, before[0].Layers[0].Name);
}

TEST_F(LayeredKinds, TheInnerWriterWritesTheOneWallItsReaderTakes) {
    TData_InnenBT &inner = *First<TData_InnenBT>(*tree);
    TWand second = inner.Walls[0];
    second.NAME = "Second";
    // Puts the second wall in directly, past the take-over that would have kept the list at one.
    // The first save already drops it, so the byte comparison in SaveAndReopen still holds.
    inner.Walls.push_back(second);
    std::unique_ptr<kv::ProjectTree> reopened = SaveAndReopen();
    ASSERT_TRUE(reopened);
    ASSERT_EQ(First<TData_InnenBT>(*reopened)->Walls.size(), 1u);
    EXPECT_EQ(First<TData_InnenBT>(*reopened)->Walls[0].NAME, inner.Walls[0].NAME);
}

// A layer name that cleans to nothing (typed, pasted or from a library row without a name) is
// written as "Layer" in every kind, and a file that already holds an empty first field opens.
TEST_F(LayeredKinds, ALayerNameOfNothingButBlanksCommasOrEqualsSignsReopens) {
    // Each pair is the name set in memory and the name read back. In the last one the comma and
    // the equals sign each become a blank.
    const std::vector<std::pair<std::string, std::string>> names = {
        {"", "Layer"}, {",", "Layer"}, {"=", "Layer"}, {" ", "Layer"}, {"a,b=c", "a b c"}};
    // The names repeat by layer index, so a sixth layer starts again with the empty one, and
    // "a,b=c" is reached only in a wall of five or more layers.
    for (std::vector<TWand> *walls : Walls(*tree))
        for (TWand &w : *walls)
            for (std::size_t i = 0; i < w.Layers.size(); ++i)
                w.Layers[i].Name = names[i % names.size()].first;
    std::unique_ptr<kv::ProjectTree> reopened = SaveAndReopen();
    ASSERT_TRUE(reopened);
    for (std::vector<TWand> *walls : Walls(*reopened))
        for (const TWand &w : *walls)
            for (std::size_t i = 0; i < w.Layers.size(); ++i)
                EXPECT_EQ(w.Layers[i].Name, names[i % names.size()].second) << i;

    // The same file with the first field of every "Layer" line emptied.
    std::string bytes = ReadBytes(scratch / "a.kvd");
    std::size_t emptied = 0;
    // Swaps 14 characters for 9 and searches on from the same place. The new text no longer
    // matches, so the loop moves forward.
    for (std::size_t at = bytes.find("LAYER = Layer,"); at != std::string::npos;
         at = bytes.find("LAYER = Layer,", at), ++emptied)
        bytes.replace(at, 14, "LAYER = ,");
    // Guards against a search text that no longer fits what the writer writes, which would leave
    // the file unchanged and the rest of the test without meaning.
    ASSERT_GT(emptied, 3u);
    {
        // The inner block closes the stream, so the whole file is on disk before it is opened.
        // Binary mode keeps the line ends as saved.
        std::ofstream out(scratch / "empty.kvd", std::ios::binary);
        out << bytes;
    }
    ui.Clear();
    std::unique_ptr<kv::ProjectTree> old = OpenProject(scratch / "empty.kvd");
    ASSERT_TRUE(old) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    EXPECT_TRUE(ui.Boxes.empty());
    // The reader keeps the empty name; "Layer" is filled in on writing. The equal thickness below
    // shows that the empty field did not shift the fields after it.
    EXPECT_EQ(First<TBTopak>(*old)->Walls[0].Layers[0].Name, "");
    EXPECT_EQ(First<TBTopak>(*old)->Walls[0].Layers[0].d, First<TBTopak>(*reopened)->Walls[0].Layers[0].d);
}

} // namespace
