// The BOUNDARY_FOLDER and BOUNDARY_ELEMENT blocks.
#include <variant>

#include "core/base/Text.h"
#include "core/ground/GroundElement.h"
#include "core/platform/TreeNode.h"
#include "core/tree/FolderHead.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

namespace {

// Writes and reads the text blocks of a boundary element and of its folder. One table of keys
// drives saving an element, writing a default block and loading, so the order of its rows is the
// order of the lines in the text. ValueText and Store turn a field into text and back, and ReadKey
// fetches one key from the reader, whose position is shared state. Loading takes the flags, the
// keys and then the sections; a key that cannot be read ends the load or gets a fallback, as its
// row says.
enum class KeyKind { Text, Int, Float };
// How a failed key is met: the load fails, the fallback is taken silently, or after the
// reader's question.
enum class Missing { Fails, Silent, Ask };

using FieldRef = std::variant<std::string TData_ErdBT::*, std::int32_t TData_ErdBT::*>;

// Fallback serves a block that lacks the key, Default a newly written block, and the two may
// differ: KGROUND falls back to 1.6 while the default block says 2.0. An Int row needs a Fallback
// that std::stol can parse, because Store converts it.
struct KeyDef {
    const char *Key;
    const char *Prefix;
    KeyKind Kind;
    Missing OnMissing;
    const char *Fallback; // nullptr with BTNAME: the element's name
    const char *Default;  // the line of the default block
    FieldRef Field;
};

// Moving a row changes the line order for writing and reading alike. A new row marked Fails would
// stop blocks saved without that line from loading; Silent lets them load with the fallback.
const std::vector<KeyDef> &KeyTable() {
    using T = TData_ErdBT;
    static const std::vector<KeyDef> table = {
        {"BTNAME", "  BTNAME = ", KeyKind::Text, Missing::Silent, nullptr,
         "  BTNAME = Boundary Element", &T::BTNAME},
        {"COMM", "  COMM  = ", KeyKind::Text, Missing::Fails, "", "  COMM  =", &T::COMM},
        {"RANGE", "  RANGE = ", KeyKind::Int, Missing::Fails, "0", "  RANGE = 0", &T::iActBereich},
        {"BOUND", "  BOUND = ", KeyKind::Int, Missing::Fails, "4", "  BOUND = 4", &T::BOUND},
        {"HSI", "  HSI   = ", KeyKind::Float, Missing::Fails, "2.5", "  HSI   = 2.5", &T::HSI},
        {"HSE", "  HSE   = ", KeyKind::Float, Missing::Fails, "2.5", "  HSE   = 2.5", &T::HSE},
        {"ROTLAY", "  ROTLAY  = ", KeyKind::Int, Missing::Ask, "0", "  ROTLAY  = 0", &T::ROTLAY},
        {"AI", "  AI    = ", KeyKind::Float, Missing::Fails, "0.6", "  AI    = 0.6", &T::AI},
        {"AE", "  AE    = ", KeyKind::Float, Missing::Silent, "0.6", "  AE    = 0.6", &T::AE},
        {"EPSI", "  EPSI  = ", KeyKind::Float, Missing::Silent, "0.9", "  EPSI  = 0.9", &T::EPSI},
        {"TSEL", "  TSEL  = ", KeyKind::Int, Missing::Silent, "0", "  TSEL  = 0", &T::TSEL},
        {"TESET", "  TESET = ", KeyKind::Float, Missing::Fails, "0.0", "  TESET = 0.0", &T::TESET},
        {"M1", "  M1    = ", KeyKind::Float, Missing::Fails, "1.0", "  M1    = 1.0", &T::M1},
        {"B1", "  B1    = ", KeyKind::Float, Missing::Fails, "0.0", "  B1    = 0.0", &T::B1},
        {"M2", "  M2    = ", KeyKind::Float, Missing::Fails, "1.0", "  M2    = 1.0", &T::M2},
        {"B2", "  B2    = ", KeyKind::Float, Missing::Fails, "0.0", "  B2    = 0.0", &T::B2},
        {"TBOUND", "  TBOUND = ", KeyKind::Float, Missing::Fails, "9.0", "  TBOUND =  9.0",
         &T::TBOUND},
        {"TAMPL", "  TAMPL = ", KeyKind::Float, Missing::Fails, "10.0", "  TAMPL  = 10.0",
         &T::TAMPL},
        {"TPHASE", "  TPHASE = ", KeyKind::Float, Missing::Fails, "0", "  TPHASE = 0", &T::TPHASE},
        {"DGROUND", "  DGROUND = ", KeyKind::Float, Missing::Silent, "0.0", "  DGROUND = 0.0",
         &T::DGROUND},
        {"KGROUND", "  KGROUND = ", KeyKind::Float, Missing::Silent, "1.6", "  KGROUND = 2.0",
         &T::KGROUND},
        {"RGROUND", "  RGROUND = ", KeyKind::Float, Missing::Silent, "2000.0", "  RGROUND = 2000.0",
         &T::RGROUND},
        {"CGROUND", "  CGROUND = ", KeyKind::Float, Missing::Silent, "1000.0", "  CGROUND = 2000.0",
         &T::CGROUND},
        {"FX", "  FX      = ", KeyKind::Float, Missing::Silent, "1.0", "  FX      = 1.0", &T::FX},
        {"COLFILE", "  COLFILE = ", KeyKind::Int, Missing::Fails, "0", "  COLFILE = 0",
         &T::COLFILE},
        {"TZMEAN", "  TZMEAN  = ", KeyKind::Float, Missing::Silent, "20.0", "  TZMEAN  = 20.0",
         &T::TZMEAN},
        {"WWALL", "  WWALL   = ", KeyKind::Float, Missing::Silent, "0.24", "  WWALL   = 0.24",
         &T::WWALL},
        {"P_PERI", "  P_PERI  = ", KeyKind::Float, Missing::Silent, "20.0", "  P_PERI  = 20.0",
         &T::P_PERI},
        {"K_PERI", "  K_PERI  = ", KeyKind::Float, Missing::Silent, "0.04", "  K_PERI  = 0.04",
         &T::K_PERI},
        {"D_PERI", "  D_PERI  = ", KeyKind::Float, Missing::Silent, "0.06", "  D_PERI  = 0.06",
         &T::D_PERI},
        {"H_PERI", "  H_PERI  = ", KeyKind::Float, Missing::Silent, "1.0", "  H_PERI  = 1.0",
         &T::H_PERI},
        {"TC_BOUND", "  TC_BOUND = ", KeyKind::Int, Missing::Silent, "0", "  TC_BOUND = 0",
         &T::TC_BOUND},
    };
    return table;
}

std::string ValueText(TData_ErdBT &e, const KeyDef &def) {
    if (const auto *text = std::get_if<std::string TData_ErdBT::*>(&def.Field))
        return e.**text;
    const auto field = std::get<std::int32_t TData_ErdBT::*>(def.Field);
    // A resolved link follows the element, not its place, so the present position is written
    // instead of the field. With siblings P, Q, R and a link to R at position 2, removing Q makes
    // this 1.
    if (field == &TData_ErdBT::TC_BOUND)
        return std::to_string(e.LinkedPosition());
    return std::to_string(e.*field);
}

// The type of the field decides here, not Kind: a Float key points to a string and is kept as
// text. An Int text comes from ReadKey, which made it from an integer, or from the row's Fallback.
void Store(TData_ErdBT &e, const KeyDef &def, const std::string &text) {
    if (const auto *field = std::get_if<std::string TData_ErdBT::*>(&def.Field)) {
        e.**field = text;
        return;
    }
    e.*std::get<std::int32_t TData_ErdBT::*>(def.Field) =
        static_cast<std::int32_t>(std::stol(text));
}

std::string ReadKey(const KeyDef &def) {
    switch (def.Kind) {
    case KeyKind::Text:
        return ReadKeyValue(def.Key);
    case KeyKind::Int:
        // Turned back into text so that Store takes one type for all kinds: 4 becomes "4" here and
        // 4 again there.
        return std::to_string(ReadIntValue(def.Key));
    case KeyKind::Float:
        // Kept as typed: the element's check names a text that is no number by its key.
        return ReadKeyValue(def.Key);
    }
    return {};
}

// Fills up to 31 characters and leaves longer text as it is: "  EXPND = 0" has 11 and gets 20
// spaces.
std::string Pad31(const std::string &s) {
    return s.size() < 31 ? s + std::string(31 - s.size(), ' ') : s;
}

} // namespace

void TVarFolder_ErdBT::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    WriteFolderBlock(*this, node, list, depth, "BOUNDARY_FOLDER");
}

// The lines must keep the order in which ReadFromList takes them: flags, keys in table order,
// sections. A null node is written as not expanded.
void TData_ErdBT::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN BOUNDARY_ELEMENT");
    list.push_back(kv::KeyValueLine(ind + "  NAME  = ", NAME));
    list.push_back(ind + "  EXPND = " + (node && node->Expanded() ? "1" : "0"));
    list.push_back(ind + "  FLAGS = " + (IsLocked() ? "1" : "0"));
    for (const KeyDef &def : KeyTable())
        list.push_back(kv::KeyValueLine(ind + def.Prefix, ValueText(*this, def)));
    for (const TWand &wall : Walls)
        wall.WriteToList(list, depth + 1);
    WriteChildren(node, list, depth);
    list.push_back(ind + "END BOUNDARY_ELEMENT");
}

// Needs no values of the element: the key lines are the table's defaults. One section is included
// because ReadWalls refuses a block without any.
void TData_ErdBT::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    // The indentation goes in front after padding, so it does not count towards the 31 characters.
    auto add = [&](const std::string &line) { list.push_back(ind + Pad31(line)); };
    list.push_back(ind);
    add("BEGIN BOUNDARY_ELEMENT");
    add("  NAME  = Boundary Element");
    add("  EXPND = 0");
    add("  FLAGS = 0");
    for (const KeyDef &def : KeyTable())
        add(def.Default);
    add("");
    add("  BEGIN OBJ_WALL");
    add("    NAME  =");
    add("    AREA  = 0.0");
    add("");
    WriteDefaultLayerLines(list, ind);
    add("  END OBJ_WALL");
    add("");
    add("END BOUNDARY_ELEMENT");
}

void TData_ErdBT::ReadFromList(const std::string &name) {
    // Set before the keys are read, because a missing BTNAME falls back to it.
    NAME = name;
    SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    for (const KeyDef &def : KeyTable()) {
        // No handler here: a ReaderError leaves the method and ends the load of the element.
        if (def.OnMissing == Missing::Fails) {
            Store(*this, def, ReadKey(def));
            continue;
        }
        try {
            Store(*this, def, ReadKey(def));
        } catch (const ReaderError &e) {
            if (def.OnMissing == Missing::Ask) {
                AskCreateMissingLine(e); // throws when the line is not to be created
            } else {
                // A read past the last line consumed nothing to give back.
                if (e.ErrorKind == ReaderError::Kind::ListIndex)
                    throw;
                // The line just read belongs to a later key. If AE is missing, the reader has
                // taken the EPSI line; stepping back lets the next row read it.
                --ReaderNextLine;
                // The element now holds a value that its text did not, so the project counts as
                // changed.
                if (kv::ProjectTree *tree = kv::CurrentProjectTree())
                    tree->SetModified(true);
            }
            Store(*this, def, def.Fallback ? def.Fallback : NAME);
        }
    }
    // Leaves the link pending: TC_BOUND is only a position among siblings, and those further down
    // may not have been read yet. Linked() resolves it later.
    LinkTo(0);
    ReadWalls();
    // An index past the end moves to the last one: with a count of 2, a stored 5 becomes 1.
    if (iActBereich >= AnzahlBereicheBP())
        iActBereich = AnzahlBereicheBP() - 1;
    // Has no key in the block, so it starts from 0 after each load.
    SaveSchichtTemp = 0;
}

// Reads sections until the next block is of another type. At least one is required, so Walls is
// not empty after a normal return.
void TData_ErdBT::ReadWalls() {
    SkipCommentLines();
    if (!IsBeginOfType(NT_Wall)) {
        if (ReaderNextLine < ReaderLineCount)
            ReaderLineNumber = ReaderNextLine + 1;
        throw ReaderError(kv::ReaderFrame("In File  ") +
                          "the definition of a section (BEGIN OBJ_WALL) will be expected !");
    }
    // The constructor already put one section in; without clearing, it would stay in front of
    // those read. Clearing only after the check keeps the old sections when the block is refused.
    Walls.clear();
    while (IsBeginOfType(NT_Wall)) {
        TWand wall;
        ReadWallBlock(wall);
        Walls.push_back(std::move(wall));
    }
}
