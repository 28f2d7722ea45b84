#include "core/tree/HeldTexts.h"

#include <string_view>

#include "core/base/WorkClock.h"

namespace {

// Where the text stands in its key line: the whole value, or the first or last field of a
// comma-separated line (a thermal bridge's remark and a layer's name lead theirs, a schedule
// line's remark ends it).
enum class Place { Whole, FirstField, LastField };

struct Field {
    std::string_view Key;
    std::size_t Length;
    Place Where = Place::Whole;
};

struct Block {
    std::string_view Keyword;
    std::vector<Field> Fields;
};

constexpr std::size_t Name = 60; // the name fields of the editors and the tree's node texts
constexpr std::size_t Free = FreeTextLength;
constexpr std::size_t LineRemark = 101; // schedule and bridge remarks: 100 characters and one

// The free texts of each block, with the lengths of the fields that edit them. Names composed of
// other names (an element between zones: its zones and its comment; a ground element and its
// linked element) have no field of their own.
const std::vector<Block> &Blocks() {
    static const std::vector<Block> blocks = {
        {"PROJECT",
         {{"NAME", Free},
          {"COMM", Free},
          {"AUTHOR", Free},
          {"DATE", Free},
          {"ORDER", Free},
          {"COMPANY", Free},
          {"STREET", Free},
          {"ZIP", Free},
          {"LOCATION", Free},
          {"ANM", Free}}},
        {"VARIANT",
         {{"NAME", Name},
          {"COMM", 100},
          {"OBJECT", 40},
          {"STREET", 40},
          {"NO", 10},
          {"ZIP", 8},
          {"LOCATION", 30},
          {"DATE", 25},
          {"ANM", Free}}},
        {"NODE_ZONE", {{"NAME", Name}, {"COMM", Free}, {"ANM", Free}}},
        {"NODE_ERGZONE", {{"NAME", Name}, {"COMM", Free}, {"ANM", Free}}},
        {"OPAK_ELEMENT", {{"NAME", Name}, {"COMM", Name}}},
        // A wall section is named in the opaque editor (32 characters) or after its element.
        {"OBJ_WALL", {{"NAME", Name}, {"LAYER", 51, Place::FirstField}}},
        {"TRANS_ELEMENT",
         {{"NAME", Name}, {"COMM", Name}, {"COMM_FC", Name}, {"G_NAME", 100}, {"WIN_ID", 10}}},
        {"ADJOPAK_ELEMENT",
         {{"NAME", Free},
          {"COMM", Name},
          {"NAMEZ1", Name},
          {"NAMEZ2", Name},
          {"TT", LineRemark, Place::LastField}}},
        {"ADJTRANS_ELEMENT", {{"NAME", 35}, {"COMM", 70}}},
        {"BOUNDARY_ELEMENT", {{"NAME", Free}, {"BTNAME", Name}, {"COMM", Name}}},
        {"Internal_ELEMENT", {{"NAME", Name}, {"COMM", Name}}},
        {"NODE_TB", {{"NAME", Name}, {"TB", LineRemark, Place::FirstField}}},
        {"NODE_INFILTRATION",
         {{"NAME", Name},
          {"TTair", LineRemark, Place::LastField},
          {"TTvent", LineRemark, Place::LastField}}},
        {"NODE_IGain", {{"NAME", Name}, {"TT", 401, Place::LastField}}},
        {"NODE_Humid", {{"NAME", Name}, {"TThumid", Free, Place::LastField}}},
        {"OPAK_FOLDER", {{"NAME", Name}}},
        {"ADJOPAK_FOLDER", {{"NAME", Name}}},
        {"BOUNDARY_FOLDER", {{"NAME", Name}}},
        {"NODE_SpBT", {{"NAME", Name}}},
        {"VERGLAS_FOLDER", {{"NAME", Name}}},
    };
    return blocks;
}

bool Blank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && Blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The byte at which the text's character `count` starts, or the text's size when it has no more
// characters than that.
std::size_t CharacterStart(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count)
            return i;
    return text.size();
}

const Block *FindBlock(std::string_view keyword) {
    for (const Block &b : Blocks())
        if (b.Keyword == keyword)
            return &b;
    return nullptr;
}

struct Open {
    // Into the block's BEGIN line, which no cut changes.
    std::string_view Keyword;
    const Block *Rules;
    std::string Name;
};

} // namespace

std::vector<std::string> HoldTextsToTheirFields(std::vector<std::string> &lines,
                                                const std::function<void()> &pieceDone) {
    std::vector<std::string> notes;
    std::vector<Open> open;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (pieceDone && n % kv::WorkLinesPerPiece == kv::WorkLinesPerPiece - 1)
            pieceDone();
        std::string &line = lines[n];
        const std::string_view t = Trimmed(line);
        if (t.empty())
            continue;
        if (t.front() == 'B' && t.substr(0, 6) == "BEGIN ") {
            const std::string_view keyword = Trimmed(t.substr(6));
            open.push_back({keyword, FindBlock(keyword), {}});
            continue;
        }
        if (t.front() == 'E' && t.substr(0, 4) == "END ") {
            if (!open.empty())
                open.pop_back();
            continue;
        }
        // No field is shorter than 8 characters: a line no longer than that holds nothing to cut.
        if (open.empty() || !open.back().Rules || line.size() <= 8)
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view key = Trimmed(std::string_view(line).substr(0, eq));
        const Field *field = nullptr;
        for (const Field &f : open.back().Rules->Fields)
            if (f.Key == key)
                field = &f;
        if (!field)
            continue;
        // The text's bytes [b, e) in the line, trimmed as the readers trim it.
        const std::string_view value = Trimmed(std::string_view(line).substr(eq + 1));
        std::size_t b = value.empty() ? line.size() : value.data() - line.data();
        std::size_t e = b + value.size();
        if (field->Where == Place::FirstField) {
            const std::size_t comma = line.find(',', b);
            if (comma != std::string::npos && comma < e)
                e = comma;
        } else if (field->Where == Place::LastField) {
            const std::size_t comma = line.rfind(',', e);
            if (comma != std::string::npos && comma >= b)
                b = comma + 1;
        }
        const std::string_view text = Trimmed(std::string_view(line).substr(b, e - b));
        const std::size_t cut = CharacterStart(text, field->Length);
        if (key == "NAME")
            open.back().Name = std::string(text.substr(0, cut));
        if (cut == text.size())
            continue;
        notes.push_back(" WARNING !\t" + std::string(open.back().Keyword) + ":\t<" +
                        open.back().Name + "> : " + std::string(key) + " cut to " +
                        std::to_string(field->Length) + " characters (line " +
                        std::to_string(n + 1) + ")");
        const std::size_t at = static_cast<std::size_t>(text.data() - line.data());
        line.erase(at + cut, text.size() - cut);
    }
    return notes;
}
