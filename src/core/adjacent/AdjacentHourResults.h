#pragma once
// The hourly table of the element between zones and the series of its time chart: the two
// zones' air temperatures and heating/cooling flags, the coupling flows, the surface flows and
// temperatures, the layer gains and, while the element keeps them, the temperatures of the
// first section's sublayers. Cells are formatted only when a view asks for them; no series is
// read past its end, and the rows follow what the last run stored.
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/results/ResultTable.h"

struct S_ADJ_BT_opak;
class TData_Zone;
class TBTadj;

namespace kv {

class TreeNode;

struct AdjHourInput {
    const S_ADJ_BT_opak *Record = nullptr;
    int StartDay = 0;     // day of the year from 0
    int StepsPerHour = 1; // s
    int HourCount = 0;    // the run's hour counter H
    // Per zone: the air temperature (start value, then one per step) and the heating (+) or
    // cooling (-) power (one per step).
    const std::vector<Real> *Tz[2] = {nullptr, nullptr};
    const std::vector<Real> *Qhc[2] = {nullptr, nullptr};
    bool Heating[2] = {false, false};
    bool Cooling[2] = {false, false};
    bool LongWaveInside = true; // the variant's switch; off adds Hri to the surface films
    Real Hri = 0;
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

class AdjHourTable : public ResultTable {
public:
    explicit AdjHourTable(AdjHourInput input);

    int Rows() const override { return dataRows_ + 2; }
    int Columns() const override { return AdjColFirstLayer + layers_; }
    std::string Cell(int row, int column) const override;
    // NaN for the flag columns and for cells that hold no number.
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override;

    int LayerColumns() const { return layers_; }
    // The element of the element's per-step series that data row d shows; -1 for the start
    // state. Every per-step value of a row is read through it.
    int Step(int dataRow) const;
    // The clock time of data row d in hours of the year (the state after d steps).
    Real HourOfYear(int dataRow) const;
    // The hour of the year that ends with step k of the run (the layer profile's clock).
    Real StepEndHour(int step) const;
    // "H", "C" or "-" of zone 0 or 1; empty past the zone's series.
    std::string Mark(int dataRow, int zone) const;
    // The chart's value of a cell: the flags as 1 ("H"), -1 ("C") or 0, other columns as Value.
    Real ChartValue(int dataRow, int column) const;
    // Whether the element has an area, so its layer gains have a sum.
    bool HasArea() const { return area_ > 0; }

private:
    Real StepValue(const std::vector<Real> &series, int step) const;
    Real CouplingFlow(const std::vector<Real> &hourly, int dataRow) const;

    AdjHourInput in_;
    int dataRows_ = 0;
    int layers_ = 0;
    Real area_ = 0;
    bool faces_ = false; // area and U above 0: the faces' values are shown
};

// The input of an element's table: its record, its two zones and its variant's run.
AdjHourInput AdjHourInputOf(const TBTadj &element, TreeNode *node, const TData_Zone *zone1,
                            const TData_Zone *zone2);

// The series of the element's time chart in the chart's order.
struct AdjChartSeries {
    int Column;        // the table column it shows (series 13: the first sublayer's column)
    const char *Title; // its title after a refresh
    bool RightAxis;    // the flows on the right axis, the temperatures and flags on the left
    int MenuItem;      // the number n of the chart menu's item MenuItemTQn that switches it
    bool Active;       // drawn after a refresh
    // The title the time cursor gives it: lead + the cell's text + tail.
    const char *CursorLead;
    const char *CursorTail;
};
inline constexpr int AdjChartSeriesCount = 16;
inline constexpr int AdjLayerSeries = 13;
const AdjChartSeries &AdjChartSeriesAt(int index);

// The title the time cursor at data row d gives series `index`; series 13 shows the sublayer
// column `layerColumn`, series 14 and 15 the flag of their zone.
std::string AdjCursorTitle(const AdjHourTable &table, int index, int dataRow, int layerColumn);

} // namespace kv
