#include "core/tree/Walls.h"

#include <algorithm>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/platform/InputChecks.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

namespace {
std::string Indent(int depth) {
    return std::string(static_cast<size_t>(depth > 0 ? depth : 0) * 2, ' ');
}
} // namespace

std::string LayerLineValue(const TSchicht &l) {
    std::string name = l.Name;
    for (char &c : name)
        if (c == ',' || c == '=')
            c = ' ';
    // The name is the line's first field: written empty, the line would read one field short.
    if (std::all_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) <= 0x20; }))
        name = "Layer";
    const std::string sep = ",   ";
    std::string r = name;
    for (const std::string *f : {&l.d, &l.Density, &l.Conductivity, &l.Capacity, &l.umin, &l.umax})
        r += sep + *f;
    r += sep + std::to_string(l.color);
    r += sep + std::to_string(l.pattern);
    for (const std::string *f : {&l.ndx, &l.TLay, &l.ColExtFile_H, &l.ColExtFile_C, &l.Tset_H,
                                 &l.Tset_C, &l.Gain_H, &l.Gain_C, &l.PCM_L, &l.PCM_dT, &l.PCM_Tm})
        r += sep + *f;
    return r;
}

void TWand::WriteToList(std::vector<std::string> &list, int depth) const {
    const std::string ind = Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN OBJ_WALL");
    list.push_back(kv::KeyValueLine(ind + "  NAME = ", NAME));
    list.push_back(kv::KeyValueLine(ind + "  AREA = ", AREA));
    list.push_back(ind);
    list.push_back(ind +
                   "    // Par:   Name, d, Density, Conductivity, Capacity, umin, umax, color, "
                   "pattern, ndx, TLay, ColExtFile_H, ColExtFile_C, Tset_H, Tset_C, Gain_H, "
                   "Gain_C, PCM_L, PCM_dT, PCM_Tm ");
    for (const TSchicht &l : Layers)
        list.push_back(kv::KeyValueLine(ind + "  LAYER = ", LayerLineValue(l)));
    list.push_back(ind + "END OBJ_WALL");
    list.push_back(ind);
}

void TWand::WriteDefault(std::vector<std::string> &list, int depth) const {
    const std::string ind = Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN OBJ_WALL");
    list.push_back(ind + "  NAME = New external Element");
    list.push_back(ind + "  ID   = 1");
    list.push_back(ind + "  AREA = 1.0");
    list.push_back(ind);
    list.push_back(ind + "  // Par:   Name,    d,   Density,   Conductivity,    Capacity");
    std::string layer = "  LAYER = Neue Schicht,   0.01,   ";
    for (int i = 0; i < 5; ++i)
        layer += "1.0,    ";
    for (int i = 0; i < 2; ++i)
        layer += "0,      ";
    list.push_back(ind + layer);
    list.push_back(ind + "END OBJ_WALL");
    list.push_back(ind);
}

// ---------------------------------------------------------------------------------------------
// Reading and checking

namespace {
// The integer of a layer field; a field that passed the number test but is no whole number ends
// the read like the platform's conversion did, with a message naming the text.
int LayerInt(const std::string &text) {
    auto v = kv::ParseInt(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        throw ReaderError("In File  \r\n\n" + ReaderFileName + "\r\n\n" +
                          "at line: " + std::to_string(ReaderLineNumber) + "\r\n\n'" + text +
                          "' is not a valid integer value");
    return static_cast<int>(*v);
}
} // namespace

void ReadLayerLine(std::vector<TSchicht> &layers) {
    std::vector<std::string> f(20);
    ReadFieldList(f, 20, "LAYER");
    TSchicht l;
    l.Name = f[0];
    l.d = f[1];
    l.Density = f[2];
    l.Conductivity = f[3];
    l.Capacity = f[4];
    l.umin = f[5];
    l.umax = f[6];
    l.color = LayerInt(f[7]);
    l.pattern = LayerInt(f[8]);
    l.ndx = f[9];
    l.TLay = std::to_string(LayerInt(f[10]));
    l.ColExtFile_H = std::to_string(LayerInt(f[11]));
    l.ColExtFile_C = std::to_string(LayerInt(f[12]));
    l.Tset_H = f[13];
    l.Tset_C = f[14];
    l.Gain_H = f[15];
    l.Gain_C = f[16];
    l.PCM_L = f[17];
    l.PCM_dT = f[18];
    l.PCM_Tm = f[19];
    layers.push_back(std::move(l));
}

void ReadWallBlock(TWand &wall) {
    wall.Layers.clear();
    ExpectBegin(NT_Wall, "OBJ_WALL");
    wall.NAME = ReadKeyValue("NAME");
    wall.AREA = ReadKeyValue("AREA");
    if (!NextLineHasKey("LAYER"))
        throw ReaderError("In File \r\n\n" + ReaderFileName + "\r\n\n" +
                          "at line: " + std::to_string(ReaderLineNumber) + "\r\n\n" +
                          "a definition of a layer will be expected !");
    do {
        ReadLayerLine(wall.Layers);
    } while (NextLineHasKey("LAYER"));
    ExpectEnd(NT_Wall, "OBJ_WALL");
}

bool TWand::ValidateDialog(std::vector<std::string> &messages, int /*sectionIndex*/) const {
    bool valid = true;
    try {
        Real area = EvalExpression(AREA);
        CheckFloatRange(valid, kv::FormatGeneral(area), messages, "Area", 1000000, 0);
    } catch (const kv::EvalError &e) {
        // An assignment at the top level gives no number: reported the same way.
        messages.push_back(std::string("*  Area-Calculation: ") + e.what() + " (AREA = " + AREA +
                           ")");
        valid = false;
    }
    int n = 0;
    for (const TSchicht &l : Layers) {
        const std::string p = "Layer " + std::to_string(++n);
        // A field of a LAYER line has no key of its own: a text that is no number is named by
        // the layer's name and the field's name in the line's header.
        const std::string k = "LAYER \"" + l.Name + "\" : ";
        CheckFloatKey(valid, l.d, messages, p + " : Thickness", k + "d", 10, 0.00001L);
        CheckFloatKey(valid, l.Density, messages, p + " : Density", k + "Density", 10000, 0.1L);
        CheckFloatKey(valid, l.Conductivity, messages, p + " : Conduction", k + "Conductivity",
                      10000, 0.001L);
        CheckFloatKey(valid, l.Capacity, messages, p + " : Capacity", k + "Capacity", 100000, 0.1L);
        CheckFloatKey(valid, l.umin, messages, p + " : u min", k + "umin", 10000000, 0.1L);
        CheckFloatKey(valid, l.umax, messages, p + " : u max", k + "umax", 10000000, 0.1L);
        // Divisions that are no whole number (a file may hold 2.5) get the integer message; a
        // count above the limit is told the way to a finer grid.
        const std::size_t before = messages.size();
        CheckIntTextKey(valid, l.ndx, 1, p + " : Divisions", k + "ndx", messages,
                        MaxLayerDivisions);
        if (const auto n = kv::ParseInt(l.ndx);
            messages.size() > before && n && *n > MaxLayerDivisions)
            messages.back() += MoreDivisionsWayOut();
        // The extended settings have no range of their own, but the run reads every one of
        // them as a number, whatever the layer's kind (an empty one takes its default in the
        // layer grid).
        const std::pair<const std::string *, const char *> extended[] = {
            {&l.Tset_H, "Tset_H"}, {&l.Tset_C, "Tset_C"}, {&l.Gain_H, "Gain_H"},
            {&l.Gain_C, "Gain_C"}, {&l.PCM_L, "PCM_L"},   {&l.PCM_dT, "PCM_dT"},
            {&l.PCM_Tm, "PCM_Tm"}};
        for (const auto &[text, name] : extended)
            if (!text->empty() && !kv::ParseReal(*text))
                CheckFloatKey(valid, *text, messages, p + " : Extended settings", k + name, 0, 0);
    }
    return valid;
}

std::string MoreDivisionsWayOut() {
    return "A layer takes at most " + std::to_string(MaxLayerDivisions) +
           " divisions: split a thicker layer into thinner layers.\r\n";
}

void WriteDefaultLayerLines(std::vector<std::string> &list, const std::string &indent) {
    list.push_back(indent +
                   "    // Par:   Name, d, Density, Conductivity, Capacity, umin, umax, color, "
                   "pattern, ndx, TLay, ColExtFile_H, ColExtFile_C, Tset_H, Tset_C, Gain_H, "
                   "Gain_C, PCM_L, PCM_dT, PCM_Tm ");
    list.push_back(indent + "    LAYER = Layer 1,  0.1,   1000,   1.0,     1000, 0.1,   1.0,   "
                            "16777215,    7,    3,    0,       0,           0,          "
                            "0.0,   0.0,    0.0,    0.0,   100.0,  4.0,   20.0");
}
