/*
 * Turns the stored results of a run into the rows of an hourly table for layered elements.
 * LayeredRunInputOf gathers the run's period and the zone's series, and the constructor keeps
 * them; SetRows and SetLayers then fix how many rows and sublayer columns there are, and the
 * reading methods depend on those counts. Row 0 is the start state and row d shows step d - 1 of
 * the series. The series are held by pointer, so they must outlive the table.
 */
#include "core/results/LayeredHourTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/opaque/OpaqueHourResults.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/opaque/LayerProfile.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace kv {

// A node without variant data keeps the defaults. Their HourCount of 0 makes SetRows leave the
// table without data rows, as it does for a variant whose results are not valid.
LayeredRunInput LayeredRunInputOf(TreeNode *node) {
    LayeredRunInput in;
    if (TVariantData *v = FindVariantData(node)) {
        const S_Variant_Data &d = v->VarData;
        in.StartHour = d.StartHour;
        in.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
        in.HourCount = d.ResultsValid == 1 ? d.HourCounter : 0;
        in.LongWaveInside = d.LongWaveInside != 0;
        in.Hri = d.Hri;
    }
    SetZoneSeries(in, FindZoneOfNode(node));
    return in;
}

// Everything is cleared first, so a run input that is used again for a node without a zone does
// not keep the former zone's pointers and switches.
void SetZoneSeries(LayeredRunInput &run, const TData_Zone *zone) {
    run.Tz = run.Qhc = nullptr;
    run.Heating = run.Cooling = false;
    if (!zone)
        return;
    const S_ZoneResultSeries &s = zone->ZoneData.ResultSeries;
    run.Tz = &ZoneRealSeries(s, ZoneSeriesSlot::resTz);
    run.Qhc = &ZoneRealSeries(s, ZoneSeriesSlot::resQhc);
    run.Heating = zone->ZoneData.CHK_HL == 1;
    run.Cooling = zone->ZoneData.CHK_CL == 1;
}

LayeredHourTable::LayeredHourTable(LayeredRunInput run, int markColumn, int firstLayerColumn)
    : run_(std::move(run)), markColumn_(markColumn), firstLayer_(firstLayerColumn) {
    // Repeated here because a run input need not come from LayeredRunInputOf, and SetRows
    // multiplies by this number.
    run_.StepsPerHour = std::max(1, run_.StepsPerHour);
}

// The index is signed so that the start state's step -1 is caught before the cast, which would
// turn it into a huge position.
Real LayeredHourTable::At(const std::vector<Real> *series, long long index) {
    if (!series || index < 0 || index >= static_cast<long long>(series->size()))
        return std::numeric_limits<Real>::quiet_NaN();
    return (*series)[static_cast<std::size_t>(index)];
}

bool LayeredHourTable::IsNaN(Real v) { return std::isnan(static_cast<double>(v)); }

// The row count is the smallest of three limits. With 4 steps per hour and HourCount 25 the period
// allows 4 * 24 + 1 = 97 rows; if a stopped run stored only 40 steps, 41 rows remain.
void LayeredHourTable::SetRows(const std::vector<const std::vector<Real> *> &elementSeries) {
    dataRows_ = 0;
    if (run_.HourCount < 1 || !run_.Tz || elementSeries.empty())
        return;
    // The shortest series decides, and a null one counts as empty, so a single missing series
    // leaves the table without rows.
    std::size_t stored = elementSeries.front() ? elementSeries.front()->size() : 0;
    for (const std::vector<Real> *s : elementSeries)
        stored = std::min(stored, s ? s->size() : std::size_t{0});
    if (stored == 0)
        return;
    // The counter stands one above the hours done: the start state and every step of them.
    const long long byHours = static_cast<long long>(run_.StepsPerHour) * (run_.HourCount - 1) + 1;
    // The element series hold one value per step, so the start state adds one row. The zone air
    // series already contains its start value and is compared without the extra one.
    long long rows = std::min(byHours, static_cast<long long>(stored) + 1);
    rows = std::min(rows, static_cast<long long>(run_.Tz->size()));
    dataRows_ = static_cast<int>(std::max(0LL, rows));
}

// The layer count is taken once, here. If the temperatures are not kept it is 0, which makes
// LayerValue return NaN and ProfileBetween return nothing.
void LayeredHourTable::SetLayers(const S_Var_WandBereich *first, bool kept) {
    section_ = first;
    layers_ = kept && first ? static_cast<int>(first->SubLayers.size()) : 0;
}

Real LayeredHourTable::HourOfYear(int dataRow) const {
    return RowTime(run_.StartHour, run_.StepsPerHour, dataRow);
}

// Differs from HourOfYear on the full hour: with start hour 0 and 4 steps per hour, row 4 stands
// at 1.0 but gives hour index 0, because its step ended there. Row 5 gives 1.
int LayeredHourTable::StepHour(int dataRow) const {
    return RowStepHour(run_.StartHour, run_.StepsPerHour, dataRow);
}

Real LayeredHourTable::Tz(int dataRow) const { return At(run_.Tz, dataRow); }

// The sign of the power counts only with the matching switch: -300 gives "C" when Cooling is on
// and "-" when it is off.
std::string LayeredHourTable::MarkOf(const LayeredRunInput &zone, int dataRow) {
    const int step = Step(dataRow);
    if (step < 0)
        return "-";
    const Real q = At(zone.Qhc, step);
    if (IsNaN(q))
        return "";
    if (zone.Heating && q > 0)
        return "H";
    if (zone.Cooling && q < 0)
        return "C";
    return "-";
}

Real LayeredHourTable::MarkNumber(const std::string &mark) {
    return mark.empty()  ? std::numeric_limits<Real>::quiet_NaN()
           : mark == "H" ? 1
           : mark == "C" ? -1
                         : 0;
}

Real LayeredHourTable::ChartValue(int dataRow, int column) const {
    if (column != markColumn_)
        return Value(dataRow, column);
    // Mark gives "-" for negative rows, which would be drawn as 0, so rows outside the table are
    // turned into gaps first.
    if (dataRow < 0 || dataRow >= dataRows_)
        return std::numeric_limits<Real>::quiet_NaN();
    return MarkNumber(Mark(dataRow));
}

Real LayeredHourTable::LayerValue(int dataRow, int column) const {
    const int j = column - firstLayer_;
    // The sublayer list is checked again because it may have become shorter since SetLayers
    // counted it.
    if (!section_ || j < 0 || j >= layers_ || j >= static_cast<int>(section_->SubLayers.size()))
        return std::numeric_limits<Real>::quiet_NaN();
    const int step = Step(dataRow);
    // Every sublayer starts at the zone's start temperature.
    if (step < 0)
        return Tz(dataRow);
    return At(&section_->SubLayers[static_cast<std::size_t>(j)].TStore, step);
}

std::string LayeredHourTable::LabelCell(int row, int column) const {
    if (row < 2) {
        if (column == 0)
            return row == 0 ? "Simulation-Hour" : "[h]";
        if (column == 1)
            return row == 0 ? "Time" : "DD.MM/hh:mm";
        if (column >= firstLayer_ && column < firstLayer_ + layers_)
            return row == 0 ? "Tlay." + std::to_string(column - firstLayer_ + 1) : "[°C]";
        return "";
    }
    const int d = row - 2;
    if (d >= dataRows_)
        return "";
    // 12 digits with 8 decimals leave 4 before the point, enough for the 8760 hours of a year.
    if (column == 0)
        return FixedText(HourOfYear(d), 12, 8);
    if (column == 1)
        return DateLabel(HourOfYear(d)) + " ";
    if (column == markColumn_)
        return Mark(d);
    return "";
}

std::string LayeredHourTable::CursorTitle(const LayeredChartSeries &series, int dataRow,
                                          int layerColumn, const char *heating,
                                          const char *cooling) const {
    const int row = dataRow + TitleRows();
    // The mark series shows words instead of its cell text; an empty mark also ends up as "-".
    if (series.Column == markColumn_) {
        const std::string m = Mark(dataRow);
        return m == "H" ? heating : m == "C" ? cooling : "-";
    }
    const bool layer = series.Column == firstLayer_;
    const int column = layer ? layerColumn : series.Column;
    if (layer && (column < firstLayer_ || column >= Columns()))
        return series.Title;
    return std::string(series.CursorLead) + Cell(row, column) + series.CursorTail;
}

std::vector<LayerProfilePoint> LayeredHourTable::ProfileBetween(const S_Var_WandBereich &geometry,
                                                                int dataRow, int airA, int faceA,
                                                                int faceB, int airB) const {
    const auto &subs = geometry.SubLayers;
    // With 12 sublayers and 10 kept columns, 10 temperatures are read and the last two sublayers
    // add only their thickness.
    const int count = std::min(static_cast<int>(subs.size()), layers_);
    Real ta = 0, fa = 0, fb = 0, tb = 0, x = 0;
    if (count < 1 || dataRow < 0 || dataRow >= dataRows_ || !CellNumber(*this, dataRow, airA, ta) ||
        !CellNumber(*this, dataRow, faceA, fa))
        return {};
    std::vector<LayerProfilePoint> points{{-0.1L, ta}, {0, fa}};
    // Hands AppendSublayerProfile the temperatures by sublayer index. One unreadable cell drops
    // the whole profile, so no partial curve is returned.
    auto layer = [&](int j, Real &t) { return CellNumber(*this, dataRow, firstLayer_ + j, t); };
    if (!AppendSublayerProfile(subs, count, layer, points, x) ||
        !CellNumber(*this, dataRow, faceB, fb) || !CellNumber(*this, dataRow, airB, tb))
        return {};
    // Sublayers beyond the kept columns still count to the thickness.
    for (std::size_t j = static_cast<std::size_t>(count); j < subs.size(); ++j)
        x += subs[j].dx;
    points.push_back({x, fb});
    points.push_back({x + 0.1L, tb});
    return points;
}

} // namespace kv
