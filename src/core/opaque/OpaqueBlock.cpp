// The OPAK_ELEMENT block: writer, default block, reader and the wall sections.
#include <variant>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/opaque/OpaqueElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

namespace {

// One table of key definitions drives the block in both directions: the writer turns fields into
// lines, the default block takes its values from the same entries, and the reader walks the table
// in the same order and stores what it finds. Every value passes as text between a line and its
// field; the variant in an entry decides whether it lands in a string, an integer or a horizon
// text. The wall sections follow the keys and the child nodes come last, in writing as in reading.
enum class KeyKind { Text, Int, Bool, Float, IntText };

using FieldRef = std::variant<std::string TBTopak::*, std::int32_t TBTopak::*,
                              std::uint8_t TBTopak::*, int /* horizon text 0..15 */>;

// Entries hold member pointers instead of addresses, so one table serves every element. The char
// pointers are not owned: whatever they point to has to live as long as the table.
struct KeyDef {
    const char *Key;
    const char *Prefix; // as written, after the indentation
    KeyKind Kind;
    const char *Fallback; // nullptr: a failure ends the read
    const char *Default;  // the value in the default block
    FieldRef Field;
};

// Keys 4 to 67 of the block (NAME, EXPND and FLAGS are handled apart), in block order.
const std::vector<KeyDef> &KeyTable() {
    // Built once, on the first call, then shared by reference; the order of the entries is the
    // order of the lines in the block, so a new key belongs at its place in the block.
    static const std::vector<KeyDef> table = [] {
        using T = TBTopak;
        std::vector<KeyDef> k = {
            {"COMM", "  COMM  = ", KeyKind::Text, nullptr, "", &T::COMM},
            {"ORIENT", "  ORIENT= ", KeyKind::Int, nullptr, "1", &T::ORIENT},
            {"SLOPE", "  SLOPE = ", KeyKind::Int, nullptr, "3", &T::SLOPE},
            {"DEG_ORIENT", "  DEG_ORIENT= ", KeyKind::Text, "0", "0", &T::DEG_ORIENT},
            {"DEG_SLOPE", "  DEG_SLOPE = ", KeyKind::Text, "90", "90", &T::DEG_SLOPE},
            {"FSKY", "  FSKY  = ", KeyKind::Text, "0.33", "0.33", &T::FSKY},
            {"HSI", "  HSI   = ", KeyKind::Float, nullptr, "2.5", &T::HSI},
            {"HSE", "  HSE   = ", KeyKind::Float, nullptr, "20.0", &T::HSE},
            {"ROTLAY", "  ROTLAY  = ", KeyKind::Int, "0", "0", &T::ROTLAY},
            {"EXT_HSE", "  EXT_HSE = ", KeyKind::Bool, "1", "1", &T::EXT_HSE},
            {"COLFILE", "  COLFILE = ", KeyKind::Int, "0", "0", &T::COLFILE},
            {"AI", "  AI    = ", KeyKind::Float, nullptr, "0.6", &T::AI},
            {"AE", "  AE    = ", KeyKind::Float, nullptr, "0.6", &T::AE},
            {"EPSI", "  EPSI  = ", KeyKind::Text, "0.9", "0.9", &T::EPSI},
            {"EPSE", "  EPSE  = ", KeyKind::Text, "0.9", "0.9", &T::EPSE},
            {"RANGE", "  RANGE = ", KeyKind::Int, nullptr, "0", &T::iBereich},
            {"H", "  H      = ", KeyKind::Text, "1.0", "1.0", &T::H},
            {"L", "  L      = ", KeyKind::Text, "1.0", "1.0", &T::L},
            {"HORIZ", "  HORIZ  = ", KeyKind::Bool, "0", "0", &T::HORIZ},
            {"HDIR", "  HDIR   = ", KeyKind::Bool, "0", "0", &T::HDIR},
        };
        // Even places are distances and odd places heights; HorizonText relies on this
        // alternation.
        static const char *const horizonKeys[16] = {
            "FS_Dh1", "FS_Hh1", "FS_Dh2", "FS_Hh2", "FS_Dh3", "FS_Hh3", "FS_Dh4", "FS_Hh4",
            "FS_Dh5", "FS_Hh5", "FS_Dh6", "FS_Hh6", "FS_Dh7", "FS_Hh7", "FS_Dh8", "FS_Hh8"};
        // Static because the entries keep c_str() of these strings; a local array would leave them
        // dangling once the lambda returns.
        static std::string horizonPrefixes[16];
        for (int i = 0; i < 16; ++i) {
            horizonPrefixes[i] = std::string("  ") + horizonKeys[i] + " = ";
            // The index itself is the field reference. A missing first line is stored as "0" and
            // the other fifteen as "0.0", and the text is written back just as it was stored.
            k.push_back({horizonKeys[i], horizonPrefixes[i].c_str(), KeyKind::Text,
                         i == 0 ? "0" : "0.0", "0.0", i});
        }
        const std::vector<KeyDef> rest = {
            {"FS_DH", "  FS_DH  = ", KeyKind::Text, "0.0", "0.0", &T::FS_DH},
            {"OVERH", "  OVERH  = ", KeyKind::Bool, "0", "0", &T::OVERH},
            {"FS_OP", "  FS_OP  = ", KeyKind::Text, "0.0", "0.0", &T::FS_OP},
            {"FS_Oa", "  FS_Oa  = ", KeyKind::Text, "0.0", "0.0", &T::FS_Oa},
            {"FS_Ob1", "  FS_Ob1 = ", KeyKind::Text, "0.0", "0.0", &T::FS_Ob1},
            {"FS_Ob2", "  FS_Ob2 = ", KeyKind::Text, "0.0", "0.0", &T::FS_Ob2},
            {"SIDEW", "  SIDEW  = ", KeyKind::Bool, "0", "0", &T::SIDEW},
            {"FS_SP1", "  FS_SP1 = ", KeyKind::Text, "0.0", "0.0", &T::FS_SP1},
            {"FS_Sa1", "  FS_Sa1 = ", KeyKind::Text, "0", "0.0", &T::FS_Sa1},
            {"FS_Sa11", "  FS_Sa11= ", KeyKind::Text, "0.0", "0.0", &T::FS_Sa11},
            {"FS_Sb1", "  FS_Sb1 = ", KeyKind::Text, "0.0", "0.0", &T::FS_Sb1},
            {"FS_SP2", "  FS_SP2 = ", KeyKind::Text, "0.0", "0.0", &T::FS_SP2},
            {"FS_Sa2", "  FS_Sa2 = ", KeyKind::Text, "0.0", "0.0", &T::FS_Sa2},
            {"FS_Sa22", "  FS_Sa22= ", KeyKind::Text, "0.0", "0.0", &T::FS_Sa22},
            {"FS_Sb2", "  FS_Sb2 = ", KeyKind::Text, "0.0", "0.0", &T::FS_Sb2},
            {"GL_RG", "  GL_RG    = ", KeyKind::Int, "0", "0", &T::GL_RG},
            {"GL_NORM", "  GL_NORM  = ", KeyKind::Bool, "1", "1", &T::GL_NORM},
            {"GL_T_Ti", "  GL_T_Ti  = ", KeyKind::Float, "0.0", "0.0", &T::GL_T_Ti},
            {"GL_T_Ta", "  GL_T_Ta  = ", KeyKind::Float, "-20.0", "-20.0", &T::GL_T_Ta},
            {"GL_T_Phii", "  GL_T_Phii= ", KeyKind::Float, "0.0", "0.0", &T::GL_T_Phii},
            {"GL_T_Phia", "  GL_T_Phia= ", KeyKind::Float, "0.0", "0.0", &T::GL_T_Phia},
            {"GL_Tt", "  GL_Tt    = ", KeyKind::IntText, "0", "0", &T::GL_Tt},
            {"GL_Vt", "  GL_Vt    = ", KeyKind::IntText, "0", "0", &T::GL_Vt},
            {"GL_V_Phi", "  GL_V_Phi = ", KeyKind::Float, "0.0", "0.0", &T::GL_V_Phi},
            {"GL_V_To", "  GL_V_To  = ", KeyKind::Float, "0.0", "0.0", &T::GL_V_To},
            {"GL_V_T", "  GL_V_T   = ", KeyKind::Float, "0.0", "0.0", &T::GL_V_T},
            {"GL_HSI", "  GL_HSI   = ", KeyKind::Float, "4.0", "4.0", &T::GL_HSI},
            {"GL_HSE", "  GL_HSE   = ", KeyKind::Float, "25.0", "25.0", &T::GL_HSE},
        };
        // Appended last so that these 28 keys follow the 20 general and the 16 horizon ones.
        k.insert(k.end(), rest.begin(), rest.end());
        return k;
    }();
    return table;
}

// Maps 0..15 to the pair arrays: 5 is odd and 5 / 2 = 2, so it gives FS_Hh[2], the text of key
// FS_Hh3. Returning a reference lets ValueText read and Store write through the same mapping.
std::string &HorizonText(TBTopak &e, int i) {
    return i % 2 == 0 ? e.FS_Dh[static_cast<std::size_t>(i / 2)]
                      : e.FS_Hh[static_cast<std::size_t>(i / 2)];
}

std::string ValueText(TBTopak &e, const KeyDef &def) {
    return std::visit(
        [&](auto field) -> std::string {
            using F = decltype(field);
            // The branches must be resolved at compile time, since e.*field does not compile for
            // the plain int of a horizon text.
            if constexpr (std::is_same_v<F, int>)
                return HorizonText(e, field);
            else if constexpr (std::is_same_v<F, std::string TBTopak::*>)
                return e.*field;
            else
                return std::to_string(static_cast<long long>(e.*field));
        },
        def.Field);
}

// Stores a read value (or a fallback) in the field.
void Store(TBTopak &e, const KeyDef &def, const std::string &text) {
    std::visit(
        [&](auto field) {
            using F = decltype(field);
            if constexpr (std::is_same_v<F, int>) {
                HorizonText(e, field) = text;
            } else if constexpr (std::is_same_v<F, std::string TBTopak::*>) {
                e.*field = text;
            } else {
                // Text that ParseInt refuses is stored as 0. The cast goes to the field's own
                // type, 32-bit or 8-bit; the reference is stripped because e.*field is an lvalue.
                const auto n = kv::ParseInt(text);
                e.*field = static_cast<std::remove_reference_t<decltype(e.*field)>>(n ? *n : 0);
            }
        },
        def.Field);
}

// Reads one key line by its kind; the value as the text to store.
std::string ReadKey(const KeyDef &def) {
    // Numbers take a detour through text so that Store has one input form. Float values stay text,
    // while IntText is read as an integer but ends in a string field.
    switch (def.Kind) {
    case KeyKind::Text:
        return ReadKeyValue(def.Key);
    case KeyKind::Int:
        return std::to_string(ReadIntValue(def.Key));
    case KeyKind::Bool:
        return ReadBoolValue(def.Key) ? "1" : "0";
    case KeyKind::Float:
        return ReadFloatText(def.Key);
    case KeyKind::IntText:
        return std::to_string(ReadIntValue(def.Key));
    }
    // Reached by no enumerator; it gives the function a result after the switch.
    return {};
}

// Pads to 31 characters and leaves longer text alone. "BEGIN OPAK_ELEMENT" has 18 and gets 13
// blanks; the indentation is added outside this width.
std::string Pad31(const std::string &s) {
    return s.size() < 31 ? s + std::string(31 - s.size(), ' ') : s;
}

} // namespace

void TBTopak::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN OPAK_ELEMENT");
    list.push_back(kv::KeyValueLine(ind + "  NAME  = ", NAME));
    // Without a node the element is written as collapsed.
    list.push_back(ind + "  EXPND = " + (node && node->Expanded() ? "1" : "0"));
    // Just the lock state goes into FLAGS, as 0 or 1.
    list.push_back(ind + "  FLAGS = " + (IsLocked() ? "1" : "0"));
    for (const KeyDef &def : KeyTable())
        list.push_back(kv::KeyValueLine(ind + def.Prefix, ValueText(*this, def)));
    // Sections have to come directly after the keys, where ReadFromList calls ReadWalls.
    for (const TWand &wall : Walls)
        wall.WriteToList(list, depth + 1);
    WriteChildren(node, list, depth);
    list.push_back(ind + "END OPAK_ELEMENT");
}

// Writes the block of a new element from the table's defaults, with one section of area 0.0 and
// the default layers.
void TBTopak::WriteToList(TTextList &list, int depth) {
    const std::string ind = kv::Indent(depth);
    auto add = [&](const std::string &line) { list.push_back(ind + Pad31(line)); };
    list.push_back(ind);
    add("BEGIN OPAK_ELEMENT");
    add("  NAME  = External Element");
    add("  EXPND = 0");
    add("  FLAGS = 0");
    for (const KeyDef &def : KeyTable()) {
        const std::string key = def.Key;
        // These two lines are spaced differently from the table's prefixes, so they are spelled
        // out here.
        if (key == "FSKY")
            add("  FSKY = 0.33");
        else if (key == "SIDEW")
            add("  SIDEW =  0");
        else
            add(def.Prefix + std::string(def.Default));
    }
    add("");
    add("  BEGIN OBJ_WALL");
    add("    NAME  =");
    add("    AREA  = 0.0");
    add("");
    // Gets the indentation itself because it appends to the list directly, past the padding of
    // add.
    WriteDefaultLayerLines(list, ind);
    add("  END OBJ_WALL");
    add("");
    add("END OPAK_ELEMENT");
}

void TBTopak::ReadFromList(const std::string &name) {
    NAME = name;
    SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    for (const KeyDef &def : KeyTable()) {
        // No fallback: the reader's exception leaves the function, with the earlier fields already
        // stored.
        if (!def.Fallback) {
            Store(*this, def, ReadKey(def));
            continue;
        }
        // ReadKey runs before Store is entered, so a failed read leaves the field untouched until
        // the fallback is set. A missing GL_T_Ta thus becomes "-20.0" if the user agrees.
        try {
            Store(*this, def, ReadKey(def));
        } catch (const ReaderError &e) {
            AskCreateMissingLine(e); // throws when the line is not to be created
            Store(*this, def, def.Fallback);
        }
    }
    // Sections are read before the index is limited against AnzahlBereiche(): with 2 there, a
    // RANGE of 5 becomes 1. A count of 0 would give -1, which the second test raises to 0.
    ReadWalls();
    if (iBereich >= AnzahlBereiche())
        iBereich = AnzahlBereiche() - 1;
    // The editor and the conversion use it as a section index.
    if (iBereich < 0)
        iBereich = 0;
    // No key of the block carries this value, so it is reset on each read.
    SaveSchichtTemp = 0;
    ReadElementNodes(GlazingNodeType);
}

void TBTopak::ReadWalls() {
    Walls.clear();
    SkipCommentLines();
    // At least one section is required; further ones are optional.
    if (!IsBeginOfType(NT_Wall)) {
        // Points the error at the line where the section was expected, counting from 1 while
        // ReaderNextLine counts from 0. At the end of the text the last line number stays.
        if (ReaderNextLine < ReaderLineCount)
            ReaderLineNumber = ReaderNextLine + 1;
        throw ReaderError(kv::ReaderFrame("In File  ") +
                          "the definition of a section (BEGIN OBJ_WALL) will be expected !");
    }
    // Ends at the first block of another type; each pass depends on ReadWallBlock moving the
    // reader past its block.
    while (IsBeginOfType(NT_Wall)) {
        TWand wall;
        // A section joins the list after it was read completely, so an exception adds no
        // half-filled one.
        ReadWallBlock(wall);
        Walls.push_back(std::move(wall));
    }
}
