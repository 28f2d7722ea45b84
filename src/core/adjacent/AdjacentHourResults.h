#pragma once
// The hourly table of the element between zones and the series of its time chart: the two
// zones' heating/cooling flags and air temperatures, the coupling flows, the surface flows and
// temperatures, the layer gains and, while the element keeps them, the temperatures of the
// first section's sublayers.
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/results/LayeredHourTable.h"

struct S_ADJ_BT_opak;
class TData_Zone;
class TBTadj;

namespace kv {

struct LayerProfilePoint;

struct AdjHourInput {
    const S_ADJ_BT_opak *Record = nullptr;
    LayeredRunInput Run;   // the variant's run with zone 1's series and switches
    LayeredRunInput Zone2; // zone 2's series and switches (its run fields are not read)
};

enum AdjHourColumn : int {
    AdjColHour = 0,
    AdjColTime,
    AdjColHC1,
    AdjColHC2,
    AdjColC12,
    AdjColC21,
    AdjColQsi1,
    AdjColQsi2,
    AdjColQabs1,
    AdjColQabs2,
    AdjColQc12,
    AdjColQc21,
    AdjColTz1,
    AdjColTs1,
    AdjColTs2,
    AdjColTz2,
    AdjColQlayer,
    AdjColFirstLayer // one column per sublayer of the first section while they are kept
};

class AdjHourTable : public LayeredHourTable {
public:
    explicit AdjHourTable(AdjHourInput input);

    int Columns() const override { return AdjColFirstLayer + LayerColumns(); }
    std::string Cell(int row, int column) const override;
    // NaN for the label and flag columns and for cells that hold no number.
    Real Value(int dataRow, int column) const override;

    // "H", "C" or "-" of zone 0 or 1; empty past the zone's series.
    std::string Mark(int dataRow, int zone) const;
    // The chart's value of a cell: the flags of both zones as 1 ("H"), -1 ("C") or 0.
    Real ChartValue(int dataRow, int column) const override;
    // Zone 2's flag series reads "Heating Z2" or "Cooling Z2"; the sublayer's series is named by
    // its column, as the selector names it.
    std::string CursorTitle(const LayeredChartSeries &series, int dataRow, int layerColumn,
                            const char *heating, const char *cooling) const override;
    // Whether the element has an area, so its layer gains have a sum.
    bool HasArea() const { return area_ > 0; }
    // An area and U above 0: the faces' values are shown.
    bool FacesShown() const { return faces_; }

private:
    AdjHourInput in_;
    Real area_ = 0;
    bool faces_ = false;
};

// The input of an element's table: its record, its two zones and its variant's run. Nothing is
// shown while the variant holds no valid results.
AdjHourInput AdjHourInputOf(const TBTadj &element, TreeNode *node, const TData_Zone *zone1,
                            const TData_Zone *zone2);

// The series of the element's time chart in the chart's order.
inline constexpr int AdjChartSeriesCount = 16;
inline constexpr int AdjLayerSeries = 13;
const LayeredChartSeries &AdjChartSeriesAt(int index);
// Zone 1's flag series' cursor titles (zone 2's are the table's own).
inline constexpr const char *AdjCursorHeating = "Heating Z1 ";
inline constexpr const char *AdjCursorCooling = "Cooling Z1 ";

// The title the time cursor at data row d gives series `index`; series 13 shows the sublayer
// column `layerColumn`, series 14 and 15 the flag of their zone.
std::string AdjCursorTitle(const AdjHourTable &table, int index, int dataRow, int layerColumn);

// The temperature profile at a table row, read back from the row's texts: zone 1's air 0.1 m
// before face 1, face 1, the sublayers' middles with the interfaces between them, face 2 and
// zone 2's air 0.1 m beyond it. Empty when a cell it needs holds no number, without kept layer
// temperatures, or for an element without area or U.
std::vector<LayerProfilePoint> AdjProfile(const AdjHourTable &table, const S_ADJ_BT_opak &record,
                                          int dataRow);

} // namespace kv
