#pragma once
// The rules of the layer grid that every layered-element editor shares, as data: the texts of a
// layer's column, reading a column back with the defaults of empty cells, the division count of
// the outer layers, the default new layer, and the layer-table buffer between the editors with
// its row translation between the kinds.
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/tree/Walls.h"

namespace kv {

struct MainShared;

// The opaque editor shows the two diffusion numbers as rows 7 and 8, so its hidden rows are 9 to
// 18; the other layered editors have hidden rows 7 to 16.
struct LayerGridLayout {
    bool DiffusionRows = true;
    int RowCount() const { return DiffusionRows ? 19 : 17; }
    int VisibleRows() const { return DiffusionRows ? 9 : 7; }
    int FirstHiddenRow() const { return DiffusionRows ? 9 : 7; }
    // The buffer kind the editor writes.
    std::string Kind;
    // The lead of the messages of empty cells: the editors between zones and inside a zone say
    // "Layer-Setting", the others "Layer-Settings".
    const char *ErrorLead() const;
    // The refusals of an edit of the thickness (`byKey`: started by the edit key) and of the
    // division outside the first section; the ground editor names the thickness for both.
    const char *ThicknessRefusal(bool byKey) const;
    const char *DivisionRefusal() const;
};
LayerGridLayout OpaqueLayerLayout();
LayerGridLayout LayerLayoutOfKind(const std::string &kind);

// One layer's column, rows 0 to RowCount() - 1.
using LayerColumn = std::vector<std::string>;

// " Layer " and the column number, then the layer's texts in row order.
LayerColumn LayerToColumn(const TSchicht &layer, int columnNumber, const LayerGridLayout &layout);

// The layer of a column. Every empty tested cell takes its default, which is written back into
// the cell, and its message (the text after the common "ERROR Layer-Settings" lead) is appended
// in row order. Colour and pattern are not in the grid and stay 0.
TSchicht LayerFromColumn(LayerColumn &column, const LayerGridLayout &layout,
                         std::vector<std::string> &messages);
// The lead of the messages of LayerFromColumn in most editors, shown in a box titled "ERROR".
inline constexpr const char *LayerSettingsErrorLead = "ERROR Layer-Settings: \r\n \r\n";

// A new layer of the layer menu: "-----", 0.1 m, white with pattern 7.
TSchicht DefaultNewLayer();

// Minutes of a variant's time-step choice 0 to 4 (60, 30, 15, 5, 1); 60 outside the list.
int StepMinutesOfChoice(int choice);
// The divisions of an outer layer from its material, its face's film coefficient and the time
// step: the node size the explicit scheme keeps stable, clamped to 1..10.
int LayerDivisions(Real d, Real lambda, Real rho, Real c, Real h, int stepMinutes);

// The layer-table buffer. `layers` are the layer columns of the source grid (column 1 first),
// `firstSection` the source's first wall section (colour and pattern). `selected` is the layer
// index for one layer, or -1 for all.
void CopyLayersToBuffer(MainShared &shared, const LayerGridLayout &layout,
                        const std::vector<LayerColumn> &layers,
                        const std::vector<TSchicht> &firstSection, int selected,
                        const std::string &elementName);

struct BufferedLayer {
    int Target = 0;   // layer index in the target grid
    LayerColumn Rows; // in the target's layout; row 0 only when all layers are inserted
    bool WithHeader = false;
    int Colour = 0, Pattern = 0;
};
// What an insert writes: nothing for an empty or optical buffer, or for " Insert layer" without a
// selected layer. `all`: " Insert all layers" (the target then has as many layers as the buffer).
std::vector<BufferedLayer> LayersFromBuffer(const MainShared &shared, const LayerGridLayout &target,
                                            bool all, int selected);

// Whether the layer menu offers " Insert layer" and " Insert all layers", and the latter's caption.
struct BufferMenuState {
    bool InsertLayer = false;
    bool InsertAll = false;
    std::string InsertAllCaption = " Insert all layers";
};
BufferMenuState BufferMenu(const MainShared &shared);

} // namespace kv
