#pragma once
#include <string>
#include <vector>

// One layer of a wall section. Eighteen values are kept as the texts the user typed; colour and
// pattern are integers. The field order is the order of a LAYER line.
struct TSchicht {
    std::string Name;
    std::string d;
    std::string Density;
    std::string Conductivity;
    std::string Capacity;
    std::string umin;
    std::string umax;
    int color = 0;
    int pattern = 0;
    std::string ndx;
    std::string TLay;
    std::string ColExtFile_H;
    std::string ColExtFile_C;
    std::string Tset_H;
    std::string Tset_C;
    std::string Gain_H;
    std::string Gain_C;
    std::string PCM_L;
    std::string PCM_dT;
    std::string PCM_Tm;
};

// A layer is split into at most this many sublayers. A thicker layer that needs more is entered
// as several thinner layers; the refusal of a larger count and the check's division note say so.
inline constexpr int MaxLayerDivisions = 10;
// What the user can do instead of more divisions, after the refusal of a larger count.
std::string MoreDivisionsWayOut();

// One wall section: its name, its area as typed (a number or an expression) and its layers, the
// first layer first.
class TWand {
public:
    TWand() { Layers.reserve(1); }
    virtual ~TWand() = default;
    TWand(const TWand &) = default;
    TWand &operator=(const TWand &) = default;

    // The block of a new wall. Nothing reads it back: its ID line and its nine-field LAYER line
    // are kept as the file format has them, for compatibility of the text only.
    virtual void WriteDefault(std::vector<std::string> &list, int depth) const;
    // The OBJ_WALL block with one LAYER line per layer.
    virtual void WriteToList(std::vector<std::string> &list, int depth) const;
    // Appends one message per violated value; true when the wall is valid.
    virtual bool ValidateDialog(std::vector<std::string> &messages, int sectionIndex) const;

    std::string NAME;
    std::string AREA;
    std::vector<TSchicht> Layers;
};

// The LAYER line value of a layer: the 20 fields joined by ",   "; commas and equals signs of the
// name become blanks so the line reads back with 20 fields, and a name left blank is written as
// "Layer", so the first field is never empty.
std::string LayerLineValue(const TSchicht &layer);

// Reads one OBJ_WALL block at the reader position into the wall (name, area, layers replaced).
// Throws the reader's message text on a damaged block.
void ReadWallBlock(TWand &wall);
// Reads the next LAYER line and appends one layer.
void ReadLayerLine(std::vector<TSchicht> &layers);

// The parameter comment and the one default LAYER line of a new element's wall block, each
// behind `indent`.
void WriteDefaultLayerLines(std::vector<std::string> &list, const std::string &indent);
