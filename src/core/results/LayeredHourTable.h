#pragma once
// What the hourly tables of the layered elements (on the ground, inside a zone, between zones)
// share: one data row per step of the run with the start state first, the rows' times, the
// zone's heating and cooling flag, the columns of the first section's sublayer temperatures while
// the element keeps them, and the series of the time chart described by table column. Cells are
// formatted only when a view asks for them; no series is read past its end, and the rows follow
// what the last run stored, so a stopped run shows the steps it made.
#include <limits>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/results/ResultTable.h"

struct S_Var_WandBereich;
class TData_Zone;

namespace kv {

class TreeNode;
struct LayerProfilePoint;

// The run a table reads: the variant's period and step, the zone's series and switches.
struct LayeredRunInput {
    int StartHour = 0;          // hour index of the year the run starts at
    int StepsPerHour = 1;       // s
    int HourCount = 0;          // the run's hour counter (hours done + 1)
    bool LongWaveInside = true; // off: the radiative coefficient joins the surface films
    Real Hri = 0;
    const std::vector<Real> *Tz = nullptr;  // the zone air: start value, then one per step
    const std::vector<Real> *Qhc = nullptr; // heating (+) or cooling (-) power, one per step
    bool Heating = false, Cooling = false;  // the zone's heating and cooling load switches
};

// The variant's run and the zone's series of an element's tree node. No hours while the variant
// holds no valid results.
LayeredRunInput LayeredRunInputOf(TreeNode *node);
// The zone's series and switches; none without a zone.
void SetZoneSeries(LayeredRunInput &run, const TData_Zone *zone);

// What a cell without a value holds; a time chart leaves a gap there.
inline constexpr Real NoCellValue = std::numeric_limits<Real>::quiet_NaN();

// A series of a time chart: the table column it shows and the texts around it.
struct LayeredChartSeries {
    int Column;        // the table column (the layer series: the first sublayer column)
    const char *Title; // its title after a refresh
    bool RightAxis;    // flows on the right axis, temperatures and flags on the left
    int MenuItem;      // n of the chart menu's item MenuItemTQn that switches it
    bool Active;       // drawn after a refresh
    // The title the time cursor gives it: lead + the cell's text + tail; the flag series
    // shows the heating or cooling text (or "-") instead.
    const char *CursorLead;
    const char *CursorTail;
};

class LayeredHourTable : public ResultTable {
public:
    int Rows() const override { return dataRows_ + 2; }
    Real X(int dataRow) const override { return HourOfYear(dataRow) / 24 + 2; }

    // The element of the per-step series data row d shows; -1 for the start state.
    static int Step(int dataRow) { return dataRow - 1; }
    // The time of data row d in hours from 1 January 00:00.
    Real HourOfYear(int dataRow) const;
    // The hour index of the year whose hourly values drove the row's step.
    int StepHour(int dataRow) const;
    int StepsPerHour() const { return run_.StepsPerHour; }
    int FirstLayerColumn() const { return firstLayer_; }
    int LayerColumns() const { return layers_; }
    // "H", "C" or "-" of the zone; empty past its series.
    std::string Mark(int dataRow) const { return MarkOf(run_, dataRow); }
    // The chart's value of a cell: the flag as 1 ("H"), -1 ("C") or 0, other columns as Value.
    virtual Real ChartValue(int dataRow, int column) const;
    // The zone's air temperature at the row.
    Real Tz(int dataRow) const;
    // The title the time cursor at data row d gives `series`; the layer series shows the
    // sublayer column `layerColumn`.
    virtual std::string CursorTitle(const LayeredChartSeries &series, int dataRow, int layerColumn,
                                    const char *heating, const char *cooling) const;

    // The temperature profile at a table row, read back from the row's texts (so it carries
    // their rounding): the air of side A 0.1 m before face A, face A, the middles of the
    // sublayers of `geometry` (at most the layer columns) with the interfaces between them, face
    // B at the construction's thickness and the air of side B 0.1 m beyond it. Empty when a cell
    // it needs holds no number or no layer column is kept.
    std::vector<LayerProfilePoint> ProfileBetween(const S_Var_WandBereich &geometry, int dataRow,
                                                  int airA, int faceA, int faceB, int airB) const;

protected:
    LayeredHourTable(LayeredRunInput run, int markColumn, int firstLayerColumn);
    // The rows the run stored: the start state and one row per step every read series holds,
    // within the period. No step stored: no rows.
    void SetRows(const std::vector<const std::vector<Real> *> &elementSeries);
    // The sublayer columns of the first section while the element keeps their temperatures.
    void SetLayers(const S_Var_WandBereich *first, bool kept);
    // Sublayer temperature of a layer column (the zone air in the start state).
    Real LayerValue(int dataRow, int column) const;
    // "H", "C" or "-" of a zone's series and switches; empty past its series.
    static std::string MarkOf(const LayeredRunInput &zone, int dataRow);
    // A flag's number in the chart: 1 ("H"), -1 ("C"), NaN (empty) or 0.
    static Real MarkNumber(const std::string &mark);
    // The title rows and label columns shared by every layered table; empty for other cells.
    std::string LabelCell(int row, int column) const;
    static Real At(const std::vector<Real> *series, long long index);
    static bool IsNaN(Real v);

    LayeredRunInput run_;
    int dataRows_ = 0;

private:
    const S_Var_WandBereich *section_ = nullptr;
    int markColumn_ = 2;
    int firstLayer_ = 0;
    int layers_ = 0;
};

} // namespace kv
