#pragma once
// The hourly table of the ground element and the series of its time chart: the zone's flag, the
// inside surface flow and absorbed radiation, the zone air, both surface temperatures, the
// boundary temperature by the element's kind, the outdoor air within the hour, the layer gains
// and, while the element keeps them, the first section's sublayer temperatures.
#include <vector>

#include "core/engine/ClimateFile.h"
#include "core/results/LayeredHourTable.h"

struct S_Var_BT_ErdBT;
class TData_ErdBT;

namespace kv {

struct LayerProfilePoint;

struct GroundHourInput {
    const S_Var_BT_ErdBT *Record = nullptr;
    LayeredRunInput Run;
    const ClimateTable *Climate = nullptr; // the hourly outdoor air Te
};

enum GroundHourColumn : int {
    GroundColHour = 0,
    GroundColTime,
    GroundColMark,
    GroundColQsi,
    GroundColQabs,
    GroundColTz,
    GroundColTsi,
    GroundColTsb,
    GroundColTb,
    GroundColTe,
    GroundColQlayer,
    GroundColFirstLayer // one column per sublayer of the first section while they are kept
};

class GroundHourTable : public LayeredHourTable {
public:
    explicit GroundHourTable(GroundHourInput input);

    int Columns() const override { return GroundColFirstLayer + LayerColumns(); }
    std::string Cell(int row, int column) const override;
    // NaN for the label columns and cells that hold no number.
    Real Value(int dataRow, int column) const override;

private:
    Real Te(int dataRow) const;
    Real Tb(int dataRow) const;
    Real Tsi(int dataRow) const;
    Real Tsb(int dataRow) const;

    GroundHourInput in_;
    Real area_ = 0;
};

// The input of an element's table: its record, its zone and its variant's run. Nothing is shown
// without area or U, or while the variant holds no valid results.
GroundHourInput GroundHourInputOf(const TData_ErdBT &element, TreeNode *node);

inline constexpr int GroundChartSeriesCount = 10;
inline constexpr int GroundLayerSeries = 8;
inline constexpr int GroundFlagSeries = 9;
const LayeredChartSeries &GroundChartSeriesAt(int index);
// The flag series' cursor titles.
inline constexpr const char *GroundCursorHeating = "Heating ";
inline constexpr const char *GroundCursorCooling = "Cooling ";
std::string GroundCursorTitle(const GroundHourTable &table, int index, int dataRow,
                              int layerColumn);

// The temperature profile at a table row, read back from the row's texts: the zone air 0.1 m
// before the inside face, the inside face, the sublayers' middles with the interfaces between
// them, the boundary-side face, then the boundary and the ambient temperature 0.1 m beyond it.
// Empty when a cell it needs holds no number.
std::vector<LayerProfilePoint> GroundProfile(const GroundHourTable &table,
                                             const S_Var_BT_ErdBT &record, int dataRow);

} // namespace kv
