#pragma once
// The hourly table of the opaque element's Results page and the layer profile drawn from one of
// its rows. The element's series are hourly, so every step row of an hour shows that hour's
// value; the zone's series are per step. Cells are formatted only when a view asks for them, and
// no series is read past its end: a missing value leaves its cell empty.
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/results/ResultTable.h"

struct S_Var_BT_opak;
class TBTopak;

namespace kv {

class TreeNode;

struct OpakHourInput {
    const S_Var_BT_opak *Record = nullptr;
    int StartDay = 0;                       // d0, day of the year from 0
    int StepsPerHour = 1;                   // n
    int HourCount = 0;                      // the run's hour counter N
    const ClimateTable *Climate = nullptr;  // the hourly outside temperature Te
    const std::vector<Real> *Tz = nullptr;  // start value, then one per step
    const std::vector<Real> *Qhc = nullptr; // one per step, heating positive
    bool HeatingLoad = false;               // the zone's CHK_HL
    bool CoolingLoad = false;               // the zone's CHK_CL
    bool LongWaveInside = true;             // the variant's CHKLW
    Real Hri = 0;                           // the variant's HRI
};

// Columns of the table.
enum OpakHourColumn : int {
    OpakColHour = 0,
    OpakColTime,
    OpakColMark,
    OpakColIabs,
    OpakColQsi,
    OpakColQabs,
    OpakColTz,
    OpakColTsi,
    OpakColTse,
    OpakColTe,
    OpakColQlayer,
    OpakColFirstLayer
};

class OpakHourTable : public ResultTable {
public:
    explicit OpakHourTable(OpakHourInput input);

    int Rows() const override { return dataRows_ + 2; }
    int Columns() const override { return OpakColFirstLayer + layers_ + 2; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override;

    int LayerColumns() const { return layers_; }
    int FproColumn() const { return OpakColFirstLayer + layers_; }
    int FtotColumn() const { return OpakColFirstLayer + layers_ + 1; }
    // Hour of the year at data row r: h0 + r / n.
    Real HourOfYear(int dataRow) const;
    // "H", "C" or "-"; empty past the zone's series.
    std::string Mark(int dataRow) const;
    // -1 ("C"), 0 or 1 ("H"): the chart's value of the mark.
    int MarkValue(int dataRow) const;

private:
    struct Place {
        int hour;     // P: full hours from the start to the row (r / n)
        int sub;      // q: step within the hour
        int step;     // k: index of the step series, -1 for the start row
        int climateR; // R = h0 + P, the full hour at or before the row
    };
    Place PlaceOf(int dataRow) const;
    Real Hourly(const std::vector<Real> &series, int step) const;
    Real Interpolated(const std::vector<Real> &hourly, const Place &p, bool cutAtYearEnd) const;
    Real Iabs(const Place &p) const;
    Real Tz(int dataRow) const;
    Real Ftot(const Place &p) const;

    OpakHourInput in_;
    int dataRows_ = 0;
    int layers_ = 0;
    Real area_ = 0;
};

// The table of an element shown in its editor: its record, its zone and its variant's run.
OpakHourInput OpakHourInputOf(TBTopak &element, TreeNode *node);

// Whether the hourly part is shown at all: a net area and U above 0 and valid results.
bool OpakHourResultsShown(const S_Var_BT_opak &record, TreeNode *node);

struct OpakProfilePoint {
    Real x = 0, y = 0;
};

// The boundary temperature between two sublayers, weighted by their half resistances.
Real OpakProfileBoundary(Real tj, Real tNext, Real dj, Real lambdaJ, Real dNext, Real lambdaNext);

// The profile's part inside the construction for the first `count` sublayers: each one's middle
// and, before the next, the interface weighted by the two half resistances; `x` ends after the
// last of them. `temperature(j, t)` gives sublayer j's temperature, false when it has none (the
// profile then stops and the result is false).
template <class SubLayers, class Point, class Temperature>
bool AppendSublayerProfile(const SubLayers &subs, int count, Temperature temperature,
                           std::vector<Point> &points, Real &x) {
    x = 0;
    Real t = 0, next = 0;
    if (count > 0 && !temperature(0, t))
        return false;
    for (int j = 0; j < count; ++j) {
        const auto &s = subs[static_cast<std::size_t>(j)];
        x += s.dx;
        points.push_back({x - s.dx / 2, t});
        if (j + 1 < count) {
            const auto &n = subs[static_cast<std::size_t>(j + 1)];
            if (!temperature(j + 1, next))
                return false;
            points.push_back(
                {x, OpakProfileBoundary(t, next, s.dx, s.Conductivity, n.dx, n.Conductivity)});
            t = next;
        }
    }
    return true;
}

// The temperature profile (series 3 of the layer-temperature view) through the current section
// at a table row; empty when the row lacks a number it needs.
std::vector<OpakProfilePoint> OpakProfile(const OpakHourTable &table, const S_Var_BT_opak &record,
                                          int dataRow);

} // namespace kv
