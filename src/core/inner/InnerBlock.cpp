// The Internal_ELEMENT block and the NODE_SpBT block of the zone's folder of inner elements.
#include "core/base/Text.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/LayerGridRules.h"
#include "core/tree/KeywordTable.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

namespace {

// Fills a text with blanks up to 25 characters and leaves a longer one uncut: the 14 characters of
// "  END OBJ_WALL" get 11 blanks. The size test also keeps the unsigned subtraction from wrapping.
std::string Pad25(const std::string &s) {
    return s.size() < 25 ? s + std::string(25 - s.size(), ' ') : s;
}

// A key whose missing line is created after the reader's question.
template <class Read> void ReadAsking(Read read, const std::function<void()> &fallback) {
    try {
        read();
    } catch (const ReaderError &e) {
        // The fallback runs only if the question returns normally; an exception thrown from it
        // goes on to the caller and the value is not set here.
        AskCreateMissingLine(e);
        fallback();
    }
}

} // namespace

// Writes the element's present values. From FLAGS down to the wall the lines stand in the order in
// which ReadFromList asks for them, so a new key has to be placed at the same point in both.
// Without a node the block is written as collapsed.
void TData_InnenBT::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN Internal_ELEMENT");
    list.push_back(kv::KeyValueLine(ind + "  NAME  = ", Name));
    list.push_back(ind + "  EXPND = " + (node && node->Expanded() ? "1" : "0"));
    list.push_back(ind + "  FLAGS = " + (IsLocked() ? "1" : "0"));
    list.push_back(kv::KeyValueLine(ind + "  COMM  = ", Comment));
    list.push_back(ind + "  RANGE = " + std::to_string(Range));
    list.push_back(kv::KeyValueLine(ind + "  HSI1  = ", Hsi1));
    list.push_back(kv::KeyValueLine(ind + "  HSI2  = ", Hsi2));
    list.push_back(ind + "  ROTLAY  = " + std::to_string(RotLay));
    list.push_back(kv::KeyValueLine(ind + "  ABS1  = ", Fs1));
    list.push_back(kv::KeyValueLine(ind + "  ABS2  = ", Fs2));
    list.push_back(kv::KeyValueLine(ind + "  EPS1  = ", Eps1));
    list.push_back(kv::KeyValueLine(ind + "  EPS2  = ", Eps2));
    // The block holds one wall, and the reader refuses a second: only the first is written.
    if (!Walls.empty()) {
        Walls.front().WriteToList(list, depth + 1);
    } else {
        // ReadWalls insists on one section, so an element without a wall still gets one in the
        // list: area 0.0 with a single default layer. The element itself stays without a wall.
        TWand wall;
        wall.NAME = Name;
        wall.AREA = "0.0";
        wall.Layers.push_back(kv::DefaultNewLayer());
        wall.WriteToList(list, depth + 1);
    }
    WriteChildren(node, list, depth);
    list.push_back(ind + "END Internal_ELEMENT");
}

// Writes the block of an element with default values, independent of this object's fields. It has
// to be readable by ReadFromList like a block of real values, so its keys follow the same order.
void TData_InnenBT::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    for (const char *line :
         {"BEGIN Internal_ELEMENT", "  NAME   = Internal Element", "  EXPND  = 0", "  FLAGS  = 0",
          "@  COMM   =", "  RANGE  = 0", "  HSI1   = 2.5", "  HSI2   = 2.5", "@  ROTLAY  = 0",
          "  ABS1   = 0.6", "  ABS2   = 0.6", "  EPS1   = 0.9", "  EPS2   = 0.9", " ",
          "@  BEGIN OBJ_WALL", "    NAME  = Internal Element ", "@    AREA  = 0.0", "@"}) {
        // A leading @ marks a line to be filled up to 25 characters and is itself dropped: "@
        // COMM   =" becomes the 10 characters of the key and 15 blanks, and a lone @ becomes a
        // line of 25 blanks.
        const std::string text(line);
        list.push_back(ind + (text[0] == '@' ? Pad25(text.substr(1)) : text));
    }
    WriteDefaultLayerLines(list, ind);
    list.push_back(ind + Pad25("  END OBJ_WALL"));
    list.push_back(ind + Pad25(""));
    list.push_back(ind + "END Internal_ELEMENT      ");
}

// Takes the name from the caller and the rest from the reader's current block. The numbers of the
// faces stay texts here and are converted by ConvertInnenBTWall. Only ROTLAY, EPS1 and EPS2 have a
// default for a missing line; an exception from another key passes to the caller.
void TData_InnenBT::ReadFromList(const std::string &name) {
    Name = name;
    SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    Comment = ReadKeyValue("COMM");
    Range = ReadIntValue("RANGE");
    Hsi1 = ReadKeyValue("HSI1");
    Hsi2 = ReadKeyValue("HSI2");
    ReadAsking([&] { RotLay = ReadIntValue("ROTLAY"); }, [&] { RotLay = 0; });
    Fs1 = ReadKeyValue("ABS1");
    Fs2 = ReadKeyValue("ABS2");
    ReadAsking([&] { Eps1 = ReadKeyValue("EPS1"); }, [&] { Eps1 = "0.9"; });
    ReadAsking([&] { Eps2 = ReadKeyValue("EPS2"); }, [&] { Eps2 = "0.9"; });
    ReadWalls();
    // One wall: a larger index means the wall; a negative one stays for the check to report,
    // and nothing indexes with it.
    if (Range >= 1)
        Range = 0;
    // The block has no line for this setting, so a read element starts with it off.
    SaveLayerTemps = 0;
}

// Accepts exactly one section. The wall is read into a local first, so an exception inside its
// block leaves Walls empty instead of holding half a wall.
void TData_InnenBT::ReadWalls() {
    Walls.clear();
    SkipCommentLines();
    if (!IsBeginOfType(NT_Wall)) {
        if (ReaderNextLine < ReaderLineCount)
            ReaderLineNumber = ReaderNextLine + 1;
        throw ReaderError(kv::ReaderFrame("In File  ") +
                          "the definition of a section (BEGIN OBJ_WALL) will be expected !");
    }
    TWand wall;
    ReadWallBlock(wall);
    Walls.push_back(std::move(wall));
    SkipCommentLines();
    if (IsBeginOfType(NT_Wall)) {
        ReaderLineNumber = ReaderNextLine + 1;
        throw ReaderError("In File  \r\n\n" + ReaderFileName + "\r\n\n" +
                          "a not needed section was found at line: " +
                          std::to_string(ReaderLineNumber) + "\r\n\n");
    }
}

// Writes the folder with its children between SELECT and END. ReadSpBTNode expects the head lines
// in this order.
void TData_SpBT::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN NODE_SpBT");
    list.push_back(ind + "  EXPND = " + (node && node->Expanded() ? "1" : "0"));
    list.push_back(ind + "  FLAGS = " + (IsLocked() ? "1" : "0"));
    list.push_back(kv::KeyValueLine(ind + "  NAME = ", NAME));
    list.push_back(ind + "  SELECT = " + std::to_string(SELECT));
    WriteChildren(node, list, depth);
    list.push_back(ind + "END NODE_SpBT");
    list.push_back(ind);
}

void TData_SpBT::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN NODE_SpBT");
    list.push_back(ind + "  EXPND = 0");
    list.push_back(ind + "  FLAGS = 0");
    list.push_back(ind + "  NAME = INTERNAL");
    list.push_back(ind + "  SELECT = 0");
    list.push_back(ind + "END NODE_SpBT");
    list.push_back(ind);
}

// Reads the folder's head lines, hangs a node with its record into the tree, then reads the inner
// elements below it and last the END line. The node must exist before the children, because they
// are attached through the reader's stack.
void ReadSpBTNode() {
    TDataIO io;
    // A failed line is given back for the next step, which takes its default.
    auto recover = [&](const ReaderError &e) {
        // An error of this kind is not a missing line, so no default can stand in for it and the
        // reading ends.
        if (e.ErrorKind == ReaderError::Kind::ListIndex)
            throw e;
        io.RecoverMissingKey(e.Message());
    };
    try {
        io.ExpectBegin("NODE_SpBT");
    } catch (const ReaderError &e) {
        recover(e);
    }
    bool expanded = true;
    try {
        expanded = io.ReadBool("EXPND");
    } catch (const ReaderError &e) {
        recover(e);
    }
    // FLAGS has no default: its error reaches the caller before a node has been added to the tree.
    const int flags = io.ReadInt("FLAGS");
    std::string name = "Speichermassen";
    try {
        name = io.ReadNodeName();
    } catch (const ReaderError &e) {
        recover(e);
    }
    kv::TreeNode *top = ReaderTopNode();
    kv::ProjectTree *tree = top ? top->Tree() : kv::CurrentProjectTree();
    kv::TreeNode *node = tree->AddChild(top, name);
    auto folder = std::make_unique<TData_SpBT>();
    folder->NAME = name;
    folder->OwnNode = node;
    try {
        folder->SELECT = io.ReadInt("SELECT");
    } catch (const ReaderError &e) {
        recover(e);
        folder->SELECT = 0;
    }
    folder->SetFlags(static_cast<std::uint32_t>(flags));
    folder->ImageIndex = folder->SelectedIndex = 8;
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = NT_SpBTFolder;
    // The record takes ownership here and the local pointer is empty afterwards, so everything set
    // on the folder has to be set above.
    record->Element = std::move(folder);
    record->Expanded = expanded ? 1 : 0;
    record->ElementMark = 0;
    record->Popup = tree->PopupMenu;
    record->TypeDescr = SpBTFolderNodeType;
    record->Prototype = CreateElementForFolderType(NT_SpBTFolder);
    node->SetData(std::move(record));
    node->SetImageIndex(8);
    node->SetSelectedIndex(8);
    // While this node is on top of the stack the inner elements are read below it; the pop
    // restores the parent for what follows the block.
    ReaderPushNode(node);
    ReadElementNodes(SpBTFolderNodeType);
    ReaderPopNode();
    try {
        io.ExpectEnd("NODE_SpBT");
    } catch (const ReaderError &e) {
        recover(e);
    }
    // Done last, when the children are already in the tree.
    if (expanded)
        node->Expand();
}
