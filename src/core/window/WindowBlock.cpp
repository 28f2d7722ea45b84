// The TRANS_ELEMENT block: writer, default block, reader and the "TT" schedule lines.
#include <variant>

#include "core/base/Numbers.h"
#include "core/base/ScheduleReader.h"
#include "core/base/Text.h"
#include "core/platform/MessageList.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/window/WindowElement.h"

namespace {

// Selects the reader call in ReadKey. Writing does not look at it: ValueText goes by the type of
// the field.
enum class KeyKind { Text, Int, Bool, List };
// What a failed read does: Required lets the ReaderError leave ReadFromList, Asked goes through
// AskCreateMissingLine before taking the fallback, Silent is handled without a question.
enum class OnRead { Required, Asked, Silent };

// A text field, an integer, a byte, or an index into the element's arrays (see FieldText).
struct IndexedText {
    int Group; // 0 horizon, 1 D, 2 RINV, 3 EF, 4 EB, 5 D_GAP, 6 GAS_GAP, 7 COND_GAP, 8 optics
    int Index;
};
using FieldRef = std::variant<std::string TBTWindow::*, std::int32_t TBTWindow::*,
                              std::uint8_t TBTWindow::*, IndexedText>;

// One key line of the block. WriteBlock and ReadFromList walk the same entries, so an entry added
// to the table is both written and read at its place.
struct KeyDef {
    std::string Key;
    // Holds the key with its own spacing up to the equals sign; the key in it must match Key, or a
    // saved line is not found again.
    std::string Prefix; // after the indentation
    KeyKind Kind;
    OnRead Mode;
    // Stands in for a line that is missing on read and can differ from the default block: eF2
    // falls back to 0.84 while a new window starts with 0.10. Required entries leave it empty, as
    // it is not used for them.
    std::string Fallback;
    std::string Default; // value in the default block
    FieldRef Field;
};

// Default lists of a double-pane glazing with argon filling.
const char *const DefaultLists[OptRowCount] = {
    "0.462, 0.465, 0.458, 0.448, 0.436, 0.412, 0.360, 0.263, 0.121, 0.000, 0.384",
    "0.237, 0.232, 0.231, 0.233, 0.241, 0.260, 0.303, 0.406, 0.614, 1.000, 0.289",
    "0.179, 0.172, 0.170, 0.173, 0.183, 0.202, 0.239, 0.328, 0.542, 0.999, 0.227",
    "0.114, 0.114, 0.116, 0.120, 0.125, 0.132, 0.139, 0.146, 0.147, 0.000, 0.128",
    "0.186, 0.188, 0.195, 0.199, 0.198, 0.197, 0.199, 0.186, 0.118, 0.000, 0.189",
    "0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0",
    "0.749, 0.754, 0.743, 0.730, 0.711, 0.674, 0.589, 0.428, 0.200, 0.000, 0.626",
    "0.121, 0.115, 0.114, 0.118, 0.132, 0.163, 0.228, 0.376, 0.649, 1.000, 0.203",
    "0.109, 0.102, 0.099, 0.102, 0.115, 0.140, 0.188, 0.296, 0.529, 0.999, 0.170",
};

// The block's key lines 3 to 101 without FLAGS, in block order.
const std::vector<KeyDef> &KeyTable() {
    static const std::vector<KeyDef> table = [] {
        using T = TBTWindow;
        using K = KeyKind;
        using M = OnRead;
        // The order matters for reading too: a Silent key is compared with the next line only, so
        // an entry out of block order would take its fallback and leave its line standing for the
        // following key.
        std::vector<KeyDef> k = {
            {"COMM", "  COMM  = ", K::Text, M::Required, "", "", &T::COMM},
            {"ORDIFF", "  ORDIFF= ", K::Bool, M::Required, "", "0", &T::ORDIFF},
            {"ORIENT", "  ORIENT= ", K::Int, M::Required, "", "0", &T::ORIENT},
            {"SLOPE", "  SLOPE = ", K::Int, M::Required, "", "0", &T::SLOPE},
            {"DEG_ORIENT", "  DEG_ORIENT= ", K::Text, M::Asked, "0", "0", &T::DEG_ORIENT},
            {"DEG_SLOPE", "  DEG_SLOPE = ", K::Text, M::Asked, "90", "90", &T::DEG_SLOPE},
            {"FSKY", "  FSKY = ", K::Text, M::Asked, "0.33", "0.33", &T::FSKY},
            {"FIX_AI", "  FIX_AI= ", K::Bool, M::Asked, "0", "0", &T::FIX_AI},
            {"DEG_AI", "  DEG_AI= ", K::Text, M::Asked, "0", "0", &T::DEG_AI},
            {"FSI", "  FSI   = ", K::Text, M::Required, "", "1.0", &T::FSI},
            {"AREA", "  AREA  = ", K::Text, M::Required, "", "0.0", &T::AREA},
            {"H", "  H     = ", K::Text, M::Asked, "1.0", "1.0", &T::H},
            {"L", "  L     = ", K::Text, M::Asked, "1.0", "1.0", &T::L},
            {"HSI", "  HSI   = ", K::Text, M::Required, "", "2.5", &T::HSI},
            {"HSE", "  HSE   = ", K::Text, M::Required, "", "20.0", &T::HSE},
            {"EXT_HSE", "  EXT_HSE = ", K::Bool, M::Asked, "1", "1", &T::EXT_HSE},
            {"UGLAS", "  UGLAS = ", K::Text, M::Required, "", "1.27", &T::UGLAS},
            {"GGLAS", "  GGLAS = ", K::Text, M::Required, "", "0.624", &T::GGLAS},
            {"UFRM", "  UFRM  = ", K::Text, M::Required, "", "1.0", &T::UFRM},
            {"FFRM", "  FFRM  = ", K::Text, M::Required, "", "30.0", &T::FFRM},
            {"CHK_RADDIN", "  CHK_RADDIN = ", K::Bool, M::Asked, "0", "0", &T::CHK_RADDIN},
            {"CHO_FS", "  CHO_FS= ", K::Int, M::Required, "", "0", &T::CHO_FS},
            {"COMM_FC", "  COMM_FC= ", K::Text, M::Asked, "", "", &T::COMM_FC},
            {"FS_EXT", "  FS_EXT= ", K::Text, M::Required, "", "0.0", &T::FS_EXT},
            {"RE_EXT", "  RE_EXT= ", K::Text, M::Asked, "0.0", "0.0", &T::RE_EXT},
            {"FSIMAX", "  FSIMAX= ", K::Text, M::Required, "", "0.0", &T::FSIMAX},
            {"RSIMAX", "  RSIMAX= ", K::Text, M::Asked, "0.0", "0.0", &T::RSIMAX},
            {"IMAX", "  IMAX  = ", K::Text, M::Required, "", "0.0", &T::IMAX},
            {"IMIN", "  IMIN  = ", K::Text, M::Asked, "0.0", "0.0", &T::IMIN},
            {"TMAX", "  TMAX  = ", K::Text, M::Required, "", "0.0", &T::TMAX},
            {"COLFILE", "  COLFILE = ", K::Int, M::Required, "", "0", &T::COLFILE},
            {"COLFILE_RE", "  COLFILE_RE = ", K::Int, M::Asked, "0", "0", &T::COLFILE_RE},
            {"HORIZ", "  HORIZ = ", K::Bool, M::Required, "", "0", &T::HORIZ},
            {"HDIR", "  HDIR  = ", K::Bool, M::Asked, "0", "0", &T::HDIR},
        };
        // Sixteen texts alternate between the two key families: index 0 is FS_Dh1, 1 is FS_Hh1, 2
        // is FS_Dh2 and 15 is FS_Hh8.
        for (int i = 0; i < 16; ++i) {
            const std::string key =
                std::string(i % 2 == 0 ? "FS_Dh" : "FS_Hh") + std::to_string(i / 2 + 1);
            k.push_back(
                {key, "  " + key + " = ", K::Text, M::Required, "", "0.0", IndexedText{0, i}});
        }
        const std::vector<KeyDef> rest = {
            {"FS_DH", "  FS_DH = ", K::Text, M::Required, "", "0.0", &T::FS_DH},
            {"OVERH", "  OVERH  = ", K::Bool, M::Required, "", "0", &T::OVERH},
            {"FS_OP", "  FS_OP  = ", K::Text, M::Required, "", "0.0", &T::FS_OP},
            {"FS_Oa", "  FS_Oa  = ", K::Text, M::Required, "", "0.0", &T::FS_Oa},
            {"FS_Ob1", "  FS_Ob1 = ", K::Text, M::Required, "", "0.0", &T::FS_Ob1},
            {"FS_Ob2", "  FS_Ob2 = ", K::Text, M::Required, "", "0.0", &T::FS_Ob2},
            {"SIDEW", "  SIDEW = ", K::Bool, M::Required, "", "0", &T::SIDEW},
            {"FS_SP1", "  FS_SP1 = ", K::Text, M::Required, "", "0.0", &T::FS_SP1},
            {"FS_Sa1", "  FS_Sa1 = ", K::Text, M::Required, "", "0.0", &T::FS_Sa1},
            {"FS_Sa11", "  FS_Sa11 = ", K::Text, M::Asked, "0.0", "0.0", &T::FS_Sa11},
            {"FS_Sb1", "  FS_Sb1 = ", K::Text, M::Required, "", "0.0", &T::FS_Sb1},
            {"FS_SP2", "  FS_SP2 = ", K::Text, M::Required, "", "0.0", &T::FS_SP2},
            {"FS_Sa2", "  FS_Sa2 = ", K::Text, M::Required, "", "0.0", &T::FS_Sa2},
            {"FS_Sa22", "  FS_Sa22 = ", K::Text, M::Asked, "0.0", "0.0", &T::FS_Sa22},
            {"FS_Sb2", "  FS_Sb2 = ", K::Text, M::Required, "", "0.0", &T::FS_Sb2},
            {"USER_OP", "  USER_OP= ", K::Bool, M::Asked, "0", "0", &T::USER_OP},
            {"FIX_U", "  FIX_U = ", K::Bool, M::Asked, "0", "0", &T::FIX_U},
            {"CHOICE", "  CHOICE= ", K::Int, M::Required, "", "13", &T::CHOICE},
            {"G_NAME", "  G_NAME= ", K::Text, M::Required, "", "Waermeschutzglas,Ar, 1.3 75/62",
             &T::G_NAME},
            {"WIN_ID", "  WIN_ID= ", K::Text, M::Required, "", "2005", &T::WIN_ID},
            {"NPANE", "  NPANE = ", K::Int, M::Required, "", "2", &T::NPANE},
            {"D1", "  D1    = ", K::Text, M::Asked, "4.0", "4.0", IndexedText{1, 0}},
            {"D2", "  D2    = ", K::Text, M::Asked, "4.0", "4.0", IndexedText{1, 1}},
            {"D3", "  D3    = ", K::Text, M::Asked, "0.0", "0.0", IndexedText{1, 2}},
            {"1/R1", "  1/R1  = ", K::Text, M::Asked, "225.0", "225.0", IndexedText{2, 0}},
            {"1/R2", "  1/R2  = ", K::Text, M::Asked, "225.0", "225.0", IndexedText{2, 1}},
            {"1/R3", "  1/R3  = ", K::Text, M::Asked, "0.0", "0.0", IndexedText{2, 2}},
            {"eF1", "  eF1   = ", K::Text, M::Asked, "0.84", "0.84", IndexedText{3, 0}},
            {"eF2", "  eF2   = ", K::Text, M::Asked, "0.84", "0.10", IndexedText{3, 1}},
            {"eF3", "  eF3   = ", K::Text, M::Asked, "0.0", "0.0", IndexedText{3, 2}},
            {"eB1", "  eB1   = ", K::Text, M::Asked, "0.84", "0.84", IndexedText{4, 0}},
            {"eB2", "  eB2   = ", K::Text, M::Asked, "0.84", "0.84", IndexedText{4, 1}},
            {"eB3", "  eB3   = ", K::Text, M::Asked, "0.0", "0.0", IndexedText{4, 2}},
            {"D_GAP1", "  D_GAP1   = ", K::Text, M::Asked, "16.0", "16.0", IndexedText{5, 0}},
            {"D_GAP2", "  D_GAP2   = ", K::Text, M::Silent, "0.0", "0.0", IndexedText{5, 1}},
            {"GAS_GAP1", "  GAS_GAP1 = ", K::Text, M::Silent, "Argon", "Argon", IndexedText{6, 0}},
            {"GAS_GAP2", "  GAS_GAP2 = ", K::Text, M::Silent, "", "", IndexedText{6, 1}},
            {"COND_GAP1", "  COND_GAP1= ", K::Text, M::Silent, "0.0162", "0.0162",
             IndexedText{7, 0}},
            {"COND_GAP2", "  COND_GAP2= ", K::Text, M::Silent, "0.0", "0.0", IndexedText{7, 1}},
        };
        k.insert(k.end(), rest.begin(), rest.end());
        // Block order of the lists: TRN, TRNvis, REF_F, REF_Fvis, REF_B, REF_Bvis, ABS1..3.
        const int order[OptRowCount] = {OptTRN,      OptTRNvis, OptREF_F, OptREF_Fvis, OptREF_B,
                                        OptREF_Bvis, OptABS1,   OptABS2,  OptABS3};
        // Here row is the optics index, not the place in the block, so key, default list and field
        // stay matched in whatever order the lines are written.
        for (int row : order) {
            std::string key = WindowOpticalKeys[row];
            // Pads the key to nine characters so that the equals signs line up: TRN gets six
            // blanks, TRNvis three. A key longer than nine would make the unsigned difference
            // wrap.
            std::string prefix = "  " + key + std::string(9 - key.size(), ' ') + "= ";
            // A missing list reads as eleven zeros, whereas a new window takes its list from
            // DefaultLists.
            k.push_back({key, prefix, K::List, M::Silent,
                         "0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0", DefaultLists[row],
                         IndexedText{8, row}});
        }
        return k;
    }();
    return table;
}

// Returns a pointer into the element, valid as long as the element lives; Index is used unchecked
// and must fit the array of its group.
std::string *IndexedField(TBTWindow &e, const IndexedText &f) {
    const auto i = static_cast<std::size_t>(f.Index);
    switch (f.Group) {
    case 0:
        return &e.FS_Hor[i];
    case 1:
        return &e.D[i];
    case 2:
        return &e.RINV[i];
    case 3:
        return &e.EF[i];
    case 4:
        return &e.EB[i];
    case 5:
        return &e.D_GAP[i];
    case 6:
        return &e.GAS_GAP[i];
    case 7:
        return &e.COND_GAP[i];
    default:
        // Group 8 ends here, since an optical row is eleven texts and not one; ValueText and Store
        // handle it before calling.
        return nullptr;
    }
}

// A row kept as typed with fewer than 11 values is written as it was read: the places it did not
// fill add nothing to the line.
std::string JoinList(const std::array<std::string, 11> &row) {
    // Only places at the end are dropped: three values give three, while an empty place between
    // two values stays as an empty item. The first place is kept, so a wholly empty row gives an
    // empty text.
    std::size_t count = row.size();
    while (count > 1 && row[count - 1].empty())
        --count;
    std::string s;
    for (std::size_t i = 0; i < count; ++i)
        s += (i ? ", " : "") + row[i];
    return s;
}

std::string ValueText(TBTWindow &e, const KeyDef &def) {
    return std::visit(
        [&](auto field) -> std::string {
            using F = decltype(field);
            // The branches are chosen at compile time because each kind of field reference needs
            // different code and the others would not compile for it.
            if constexpr (std::is_same_v<F, IndexedText>) {
                if (field.Group == 8)
                    return JoinList(e.OPT[static_cast<std::size_t>(field.Index)]);
                return *IndexedField(e, field);
            } else if constexpr (std::is_same_v<F, std::string TBTWindow::*>) {
                return e.*field;
            } else {
                return std::to_string(static_cast<long long>(e.*field));
            }
        },
        def.Field);
}

// Splits a list text of 11 values (as read, or a fallback) into the optical row. The last value
// takes the rest of the text, so a row with more values keeps them for the check to refuse.
void StoreList(std::array<std::string, 11> &row, const std::string &text) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // The eleventh place does not look for a comma. With twelve values it holds the last two,
        // comma included, and JoinList writes them back.
        const std::size_t comma = i + 1 < row.size() ? text.find(',', start) : std::string::npos;
        row[i] = kv::Trim(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // With no comma left, start moves to the end of the text, where substr gives an empty
        // string: the text "0.1, 0.2" fills two places and leaves nine empty.
        start = comma == std::string::npos ? text.size() : comma + 1;
    }
}

void Store(TBTWindow &e, const KeyDef &def, const std::string &text) {
    std::visit(
        [&](auto field) {
            using F = decltype(field);
            if constexpr (std::is_same_v<F, IndexedText>) {
                if (field.Group == 8)
                    StoreList(e.OPT[static_cast<std::size_t>(field.Index)], text);
                else
                    *IndexedField(e, field) = text;
            } else if constexpr (std::is_same_v<F, std::string TBTWindow::*>) {
                e.*field = text;
            } else {
                const auto n = kv::ParseInt(text);
                // Text that is no integer becomes 0. The cast narrows to the field's own type;
                // Bool keys arrive as 0 or 1 and fit a byte.
                e.*field = static_cast<std::remove_reference_t<decltype(e.*field)>>(n ? *n : 0);
            }
        },
        def.Field);
}

// Brings each kind of value to text so that Store needs one form for read values and fallbacks. A
// ReaderError from these calls passes through to ReadFromList, which decides by the entry's Mode.
std::string ReadKey(const KeyDef &def) {
    switch (def.Kind) {
    case KeyKind::Text:
        return ReadKeyValue(def.Key);
    case KeyKind::Int:
        return std::to_string(ReadIntValue(def.Key));
    case KeyKind::Bool:
        return ReadBoolValue(def.Key) ? "1" : "0";
    case KeyKind::List: {
        std::vector<std::string> values;
        ReadFloatList(values, 11, def.Key);
        std::string s;
        // Joined with commas only for StoreList to split again, which evens out the spacing of the
        // typed line.
        for (std::size_t i = 0; i < 11; ++i)
            s += (i ? ", " : "") + values[i];
        return s;
    }
    }
    return {};
}

// With a null element the key values come from the Default column and the result is the block of a
// new window; a null node counts as collapsed.
void WriteBlock(TBTWindow *e, kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN TRANS_ELEMENT");
    list.push_back(kv::KeyValueLine(ind + "  NAME  = ", e ? e->NAME : std::string("Window")));
    list.push_back(ind + "  EXPND = " + (node && node->Expanded() ? "1" : "0"));
    list.push_back(ind + "  FLAGS = " + (e && e->IsLocked() ? "1" : "0"));
    for (const KeyDef &def : KeyTable()) {
        if (def.Key == "CHK_RADDIN") {
            // Reading turns a CHK_RADDIN of 1 into CHO_FS 4. Writing 0 here lets the saved CHO_FS
            // stand at the next read, even if it has changed since.
            list.push_back(ind + "  CHK_RADDIN = 0");
            continue;
        }
        list.push_back(kv::KeyValueLine(ind + def.Prefix, e ? ValueText(*e, def) : def.Default));
    }
    // A new window gets one schedule line; an element writes as many as TT holds, possibly none.
    if (!e) {
        list.push_back(ind + "  // Par:    ");
        list.push_back(ind + "  TT    = 1,   24,   1,   7,   1,   53,   0.0,  0.0");
    } else {
        for (const TDataTTwin &line : e->TT)
            list.push_back(kv::KeyValueLine(ind + "  TT    =      ",
                                            kv::JoinScheduleFields(line, ScheduleTwoValues)));
    }
    list.push_back(ind + "END TRANS_ELEMENT");
}

// An optical row whose line does not read as 11 numbers keeps its text as typed, so the next save
// writes it back; the load names the window, the row and each value that is no number (or the
// count of values) in the words of the scan at Open, and the element's check refuses the row by
// the same key.
void KeepOpticalRow(TBTWindow &e, const KeyDef &def, std::size_t lineIndex) {
    const std::string &line = ReaderLines[lineIndex];
    const std::size_t eq = line.find('=');
    const std::string text = kv::Trim(eq == std::string::npos ? "" : line.substr(eq + 1));
    // Stored before the messages are made, and as typed: "0.5, x, 0.7" keeps the x in the second
    // place.
    Store(e, def, text);
    const std::string head = " WARNING !\tTRANS_ELEMENT:\t<" + e.NAME + "> : " + def.Key;
    const std::string where = " (line " + std::to_string(lineIndex + 1) + ", kept as typed)";
    // Each value among the first 11 that is no number gets its own message, counted from 1; a
    // wrong count adds one more. Values beyond the eleventh show only in the count.
    const kv::STRVECTOR_T values = kv::SplitAt(text, ',');
    for (std::size_t i = 0; i < values.size() && i < 11; ++i)
        if (!IsFloatText(kv::Trim(values[i])))
            ::AddMessage(kv::MessageKindWarning, head + " value " + std::to_string(i + 1) + " = " +
                                                     kv::Trim(values[i]) + " is no number" + where);
    if (values.size() != 11)
        ::AddMessage(kv::MessageKindWarning, head + " holds " + std::to_string(values.size()) +
                                                 " values instead of 11" + where);
}

// Whether the next key line (comments skipped) carries `key`; the reader does not move on.
bool NextKeyIs(const std::string &key) {
    // Moves the reader past comment lines, so ReaderNextLine then is the key line itself;
    // ReadFromList takes its index from there.
    SkipCommentLines();
    if (ReaderNextLine >= ReaderLineCount)
        return false;
    const std::string line = kv::Trim(ReaderLines[static_cast<std::size_t>(ReaderNextLine)]);
    const std::size_t eq = line.find('=');
    // The whole name before the equals sign must be equal, including case.
    return eq != std::string::npos && kv::Trim(line.substr(0, eq)) == key;
}

} // namespace

void TBTWindow::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    WriteBlock(this, node, list, depth);
}

void TBTWindow::WriteToList(TTextList &list, int depth) {
    WriteBlock(nullptr, nullptr, list, depth);
}

// Fills the element from the reader's lines. It starts at FLAGS, which follows NAME and EXPND in
// the block, so the name comes as an argument, and it stops after the TT lines; the END line is
// left to the caller.
void TBTWindow::ReadFromList(const std::string &name) {
    // Set first, because the warnings for optical rows and schedule lines name the window.
    NAME = name;
    SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    for (const KeyDef &def : KeyTable()) {
        switch (def.Mode) {
        case OnRead::Required:
            Store(*this, def, ReadKey(def));
            break;
        case OnRead::Asked:
            try {
                Store(*this, def, ReadKey(def));
            } catch (const ReaderError &e) {
                AskCreateMissingLine(e); // throws when the line is not to be created
                Store(*this, def, def.Fallback);
            }
            break;
        case OnRead::Silent:
            // A missing line is left for the next key; a line of this key with a bad value is
            // used up.
            if (!NextKeyIs(def.Key)) {
                Store(*this, def, def.Fallback);
                // The optical lists come after CHO_FS, so this 0 replaces the value read earlier,
                // even the 4 set for CHK_RADDIN.
                if (def.Key == "ABS3")
                    CHO_FS = 0;
                break;
            }
            {
                // Taken before ReadKey, which moves the reader on even when the value is bad;
                // KeepOpticalRow needs the line itself.
                const auto lineIndex = static_cast<std::size_t>(ReaderNextLine);
                try {
                    Store(*this, def, ReadKey(def));
                } catch (const ReaderError &e) {
                    if (e.ErrorKind == ReaderError::Kind::ListIndex)
                        throw;
                    // Nothing of an optical row is lost to one value that does not read.
                    if (def.Kind == KeyKind::List) {
                        KeepOpticalRow(*this, def, lineIndex);
                        break;
                    }
                    Store(*this, def, def.Fallback);
                }
            }
            break;
        }
        // Tested right after CHO_FS is stored: CHK_RADDIN stands earlier in the table and is known
        // by now, and an assignment made sooner would be overwritten by the CHO_FS line.
        if (def.Key == "CHO_FS" && CHK_RADDIN == 1)
            CHO_FS = 4;
    }
    ReadScheduleLines();
}

void TBTWindow::ReadScheduleLines() {
    // A second read replaces the schedule instead of adding to it.
    TT.clear();
    while (NextLineHasKey("TT")) {
        try {
            TT.push_back(kv::ReadScheduleLine("TT", ScheduleTwoValues));
        } catch (const ReaderError &e) {
            // A bad line costs only itself and the loop goes on with the next. This needs
            // ReadScheduleLine to have used the line up, or the loop would meet it again.
            kv::ReportDroppedScheduleLine(e.Message(), "Window", NAME, kv::CurrentReaderLineText());
        }
    }
}

// The element name must already be in ReaderElementName. If reading throws, the unique_ptr frees
// the half-filled element and nothing reaches the node; otherwise the caller owns the result.
std::unique_ptr<TTreeElement> CreateWindowElement(kv::TreeNode *node) {
    auto element = std::make_unique<TBTWindow>();
    element->ReadFromList(ReaderElementName);
    element->OwnNode = node;
    element->Editor = nullptr;
    element->HasEditor = 1;
    return element;
}
