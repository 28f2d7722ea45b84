#pragma once
// The hourly table of the inner element and the series of its time chart: the zone's flag, the
// flows from both faces into the zone's air, the radiation each face absorbs, the zone air, both
// face temperatures, the layer gains and, while the element keeps them, the first section's
// sublayer temperatures.
#include <vector>

#include "core/results/LayeredHourTable.h"

struct S_Var_BT_InnenBT;
class TData_InnenBT;

namespace kv {

struct LayerProfilePoint;

struct InnerHourInput {
    const S_Var_BT_InnenBT *Record = nullptr;
    LayeredRunInput Run;
};

enum InnerHourColumn : int {
    InnerColHour = 0,
    InnerColTime,
    InnerColMark,
    InnerColQsi1,
    InnerColQsi2,
    InnerColQabs1,
    InnerColQabs2,
    InnerColTz,
    InnerColTsi1,
    InnerColTsi2,
    InnerColQlayer,
    InnerColFirstLayer // one column per sublayer of the first section while they are kept
};

class InnerHourTable : public LayeredHourTable {
public:
    explicit InnerHourTable(InnerHourInput input);

    int Columns() const override { return InnerColFirstLayer + LayerColumns(); }
    std::string Cell(int row, int column) const override;
    // NaN for the label columns and cells that hold no number.
    Real Value(int dataRow, int column) const override;

private:
    Real Face(const std::vector<Real> &series, int dataRow) const;

    InnerHourInput in_;
    Real area_ = 0;
};

// The input of an element's table: its record, its zone and its variant's run. Nothing is shown
// while the variant holds no valid results.
InnerHourInput InnerHourInputOf(const TData_InnenBT &element, TreeNode *node);

inline constexpr int InnerChartSeriesCount = 10;
inline constexpr int InnerLayerSeries = 8;
inline constexpr int InnerFlagSeries = 9;
const LayeredChartSeries &InnerChartSeriesAt(int index);
// The flag series' cursor titles.
inline constexpr const char *InnerCursorHeating = "Heating";
inline constexpr const char *InnerCursorCooling = "Cooling";
std::string InnerCursorTitle(const InnerHourTable &table, int index, int dataRow, int layerColumn);

// The temperature profile at a table row, read back from the row's texts: the zone air 0.1 m
// before face 1, face 1, the sublayers' middles with the interfaces between them, face 2 and the
// zone air 0.1 m beyond it. Empty when a cell it needs holds no number.
std::vector<LayerProfilePoint> InnerProfile(const InnerHourTable &table,
                                            const S_Var_BT_InnenBT &record, int dataRow);

} // namespace kv
