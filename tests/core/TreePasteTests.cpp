/*
 * Runs text blocks through the reader and back. A paste hands lines to the prototype in a folder's
 * record, which reads them, adds a node below the folder and gives it an element; a damaged block
 * ends in a message box and no node. The reader works on global state (lines, position, node
 * stack, current name), so the calls must follow the order of the lines, and the tests look at
 * what is left afterwards. Writing gives the lines back with name, expansion and flags brought up
 * to date.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/Text.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/tree/GenericElement.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"

using namespace kv;

namespace {

const std::filesystem::path Data = std::filesystem::path(KV_TEST_DATA) / "tree";

// A folder node as the loader makes it: its record carries the folder's descriptor.
struct Paste : ::testing::Test {
    ProjectTree tree;
    ScriptedUiPort ui;
    TreeNode *folder = nullptr;
    void SetUp() override {
        // The registry of kinds is global. With nothing registered for these types the paste makes
        // a generic element, which keeps the lines of its block.
        for (int t : {100, 200, 201})
            UnregisterElementKind(static_cast<std::int16_t>(t));
        folder = tree.Add("External walls");
        auto record = std::make_unique<TNodeDescr>();
        record->NodeType = NT_OpakFolder;
        record->TypeDescr = OpakFolderNodeType;
        record->Element = std::make_unique<TGenericElement>(NT_OpakFolder, true);
        // PasteFromList runs on this prototype, which is an element and not a folder, so an
        // OPAK_ELEMENT block is expected.
        record->Prototype = std::make_unique<TGenericElement>(NT_OpakElement, false);
        folder->SetData(std::move(record));
    }
    void PasteBlock(const TTextList &lines) {
        folder->Data()->Prototype->PasteFromList("Copy of ", folder, lines);
    }
};

const TTextList Element = {"BEGIN OPAK_ELEMENT", "  NAME = North",   "  EXPND = 1",
                           "  FLAGS = 0",        "  DEG_ORIENT = 0", "END OPAK_ELEMENT"};

TEST_F(Paste, BasePasteNamesEachCopyByTheCounterAndKeepsTheBlock) {
    // The counter is global and may have moved in other tests, so the expected numbers start from
    // its present value: at 5 the copies become North(5) and North(6). The prefix passed by
    // PasteBlock does not appear in the name.
    const std::int32_t first = BaseCopyCounter;
    PasteBlock(Element);
    PasteBlock(Element);
    ASSERT_EQ(folder->Count(), 2u);
    EXPECT_EQ(folder->Item(0)->Text(), "North(" + std::to_string(first) + ")");
    EXPECT_EQ(folder->Item(1)->Text(), "North(" + std::to_string(first + 1) + ")");
    EXPECT_TRUE(ui.Boxes.empty());

    TreeNode *node = folder->Item(1);
    const TNodeDescr *d = node->Data();
    EXPECT_EQ(d->NodeType, 200);
    EXPECT_EQ(d->ElementMark, 1);
    // The record keeps the EXPND = 1 of the block while the node itself is not expanded, which is
    // why the line written further down says 0.
    EXPECT_EQ(d->Expanded, 1);
    EXPECT_EQ(d->TypeDescr.Type, 5); // the placeholder record
    EXPECT_EQ(d->Prototype, nullptr);
    EXPECT_EQ(node->ImageIndex(), 0);
    EXPECT_EQ(ReaderPastedNode, node);
    EXPECT_TRUE(ReaderPastedExpanded);
    EXPECT_TRUE(ReaderLines.empty()); // the lines are released

    TTextList written;
    d->Element->WriteToList(node, written, 0);
    TTextList expected = Element;
    // Two lines differ from the block that was pasted, at positions 1 and 2; the others come back
    // as they were.
    expected[1] = "  NAME = " + node->Text();
    expected[2] = "  EXPND = 0"; // the node's current state is written
    EXPECT_EQ(written, expected);
}

TEST_F(Paste, ABlockOfAnotherKindPastesNothingAndShowsError010) {
    TTextList zone = Element;
    zone.front() = "BEGIN VARIANT";
    PasteBlock(zone);
    EXPECT_EQ(folder->Count(), 0u);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Error #010: In file \r\n\n" + ReaderFileName +
                                    "\r\n\nat line: 1\r\n\nBEGIN OPAK_ELEMENT expected !");
}

TEST_F(Paste, ADamagedBlockLeavesTheTreeAsItWas) {
    // In order: a block that ends too early, one without NAME, one with another block nested in
    // the element, and one without lines.
    const TTextList cases[] = {
        {"BEGIN OPAK_ELEMENT", "  NAME = North", "  EXPND = 1", "  FLAGS = 0"}, // no END
        {"BEGIN OPAK_ELEMENT", "  EXPND = 1", "END OPAK_ELEMENT"},
        {"BEGIN OPAK_ELEMENT", "  NAME = N", "  EXPND = 0", "  BEGIN NODE_TB", "END OPAK_ELEMENT"},
        {},
    };
    for (const TTextList &lines : cases) {
        ui.Clear();
        PasteBlock(lines);
        EXPECT_EQ(folder->Count(), 0u);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        // Searching backwards from position 0 tests the start of the text; the rest differs from
        // case to case.
        EXPECT_EQ(ui.Boxes[0].Text.rfind("Error #010: ", 0), 0u) << ui.Boxes[0].Text;
    }
}

TEST_F(Paste, ReadsAGenericFolderAndWritesTheFileBackUnchanged) {
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextLines(Data / "opak_folder.kvd", lines));
    ReaderStart(lines);
    // The folder block as the loader reads it.
    ExpectBegin(NT_OpakFolder, "OPAK_FOLDER");
    TreeNode *node = tree.AddChild(nullptr, ReadNodeName());
    // Read here because the line stands here in the block; it is applied to the node after the
    // children are in.
    const bool expanded = ReadBoolValue("EXPND");
    auto record = std::make_unique<TNodeDescr>();
    record->TypeDescr = OpakFolderNodeType;
    record->Element = OpakFolderNodeType.Create(node);
    node->SetData(std::move(record));
    // The line that ends this loop has been consumed as well. The step back after the loop returns
    // it, so that ExpectEnd finds the folder's END.
    while (ReadBeginType() == NT_OpakElement) {
        TreeNode *child = tree.AddChild(node, ReadNodeName());
        child->SetExpanded(ReadBoolValue("EXPND"));
        // Set before ChildCreate, which is given the node and reads the rest of the block up to
        // END.
        ReaderElementName = child->Text();
        auto r = std::make_unique<TNodeDescr>();
        r->Element = OpakFolderNodeType.ChildCreate(child);
        child->SetData(std::move(r));
        ExpectEnd(NT_OpakElement, "OPAK_ELEMENT");
    }
    --ReaderNextLine;
    ExpectEnd(NT_OpakFolder, "OPAK_FOLDER");
    node->SetExpanded(expanded);
    ReaderRelease();

    ASSERT_EQ(node->Count(), 2u);
    EXPECT_EQ(NodeElement(node->Item(0))->GetName(), "North wall");
    EXPECT_TRUE(NodeElement(node->Item(0))->IsLocked());

    TTextList written;
    NodeElement(node)->WriteToList(node, written, 0);
    EXPECT_EQ(written, lines);

    // A lock changed in the program is what the FLAGS line then says.
    NodeElement(node->Item(0))->SetFlags(4);
    NodeElement(node->Item(1))->SetFlags(5);
    written.clear();
    NodeElement(node)->WriteToList(node, written, 0);
    // Bit 4 is not stored: flags 4 are written as 0 and flags 5 as 1. The blanks before the equals
    // sign stay as each line had them.
    EXPECT_EQ(written[7], "    FLAGS      = 0");
    EXPECT_EQ(written[23], "    FLAGS = 1");
}

TEST_F(Paste, ARegisteredKindReadsItsOwnBlock) {
    std::string createdFor;
    // The first function makes an element without a block, the second reads a block for a node.
    // NAME and EXPND are consumed before the second one runs, so it begins at FLAGS.
    RegisterElementKind(
        NT_OpakElement, [] { return std::make_unique<TGenericElement>(NT_OpakElement, false); },
        [&](TreeNode *node) {
            createdFor = ReaderElementName;
            EXPECT_EQ(ReaderTopNode(), node);
            auto e = std::make_unique<TGenericElement>(NT_OpakElement, false);
            e->SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
            // The value is not needed, but the line must be consumed, or it would stand where END
            // is expected.
            ReadKeyValue("DEG_ORIENT");
            return e;
        });
    PasteBlock(Element);
    // Done before the first ASSERT, which could leave the test: the registered lambda holds a
    // reference to the local createdFor.
    UnregisterElementKind(NT_OpakElement);
    ASSERT_EQ(folder->Count(), 1u);
    EXPECT_EQ(createdFor, folder->Item(0)->Text());
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(ReaderNodeStack.empty());
}

} // namespace
