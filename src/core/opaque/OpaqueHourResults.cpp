/*
 * Turns one opaque element's hourly series, the zone's step series and the outside climate into a
 * table with one row per time step, and a table row into a temperature profile through the wall. A
 * data row is first split into hour, step and climate index; each column's value is then computed
 * from these on request and formatted as text. A missing value travels as NaN through the
 * calculations and ends as an empty cell. The input holds pointers to live data, so element, zone
 * and variant must outlive the table.
 */
#include "core/opaque/OpaqueHourResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/opaque/OpaqueElement.h"
#include "core/results/LayeredHourTable.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace kv {

namespace {

// A null series, a negative index and one past the end all give NoCellValue, so callers need no
// bounds checks of their own.
Real At(const std::vector<Real> *series, long long index) {
    if (!series || index < 0 || index >= static_cast<long long>(series->size()))
        return NoCellValue;
    return (*series)[static_cast<std::size_t>(index)];
}

// The year's hourly arrays hold the hours 0 to 8759; a read of hour 8760 takes hour 8759. An
// array of fewer hours (the irradiance of a shorter period) is zero after its last.
Real YearEntry(const std::vector<Real> &hourly, int index) {
    // The lower bound matters at the start of the year: with StartDay 0 and 4 steps per hour, row
    // 1 has R = 0, and its R - 1 = -1 takes hour 0.
    const auto hour = static_cast<std::size_t>(std::clamp(index, 0, HoursPerYear - 1));
    return hour < hourly.size() ? hourly[hour] : 0;
}

} // namespace

OpakHourTable::OpakHourTable(OpakHourInput input) : in_(std::move(input)) {
    // The step count is a divisor in PlaceOf, Hourly and Interpolated, so it must be at least 1.
    if (in_.StepsPerHour < 1)
        in_.StepsPerHour = 1;
    // The start row plus the steps up to the last full hour: 24 hours at 4 steps give 4 * 23 + 1 =
    // 93 rows. Without hours there are no data rows, only the two title rows.
    if (in_.HourCount > 0)
        dataRows_ = in_.StepsPerHour * (in_.HourCount - 1) + 1;
    if (in_.Record) {
        const S_Var_BT_opak &r = *in_.Record;
        area_ = r.AreaTotal;
        // The sublayer columns follow the first section.
        if (r.SaveLayerTemps == 1 && !r.Sections.empty())
            layers_ = static_cast<int>(r.Sections[0].SubLayers.size());
    }
}

// With 4 steps per hour, row 6 gives hour 1, sub 2 and step 5. Row 0 is the start state, before
// the first step, and gets step -1.
OpakHourTable::Place OpakHourTable::PlaceOf(int d) const {
    const int n = in_.StepsPerHour;
    Place p{};
    p.hour = d / n;
    p.sub = d % n;
    p.step = d - 1;
    // Hourly values stand at the end of their hour: index R - 1 at the row's full hour R.
    p.climateR = in_.StartDay * 24 + p.hour;
    return p;
}

Real OpakHourTable::HourOfYear(int d) const {
    return RowTime(in_.StartDay * 24, in_.StepsPerHour, d);
}

Real OpakHourTable::X(int d) const { return HourOfYear(d) / 24 + 2; }

// The element's series hold one value per simulated hour: step k belongs to hour k / n.
Real OpakHourTable::Hourly(const std::vector<Real> &series, int step) const {
    if (step < 0)
        return NoCellValue;
    // At 4 steps per hour, steps 0 to 3 (rows 1 to 4) read entry 0, so the row at a full hour
    // still shows the hour that ends there.
    return At(&series, step / in_.StepsPerHour);
}

Real OpakHourTable::Interpolated(const std::vector<Real> &hourly, const Place &p,
                                 bool cutAtYearEnd) const {
    const int R = p.climateR;
    // From hour 8760 on there is no following entry to interpolate towards, so the year's last
    // value is held.
    if (cutAtYearEnd && R >= HoursPerYear)
        return YearEntry(hourly, R - 1);
    const Real a = YearEntry(hourly, R - 1);
    const Real b = YearEntry(hourly, R);
    // Linear between two full hours: from 100 to 200, the first of 4 steps gives 100 + 1/4 * 100 =
    // 125.
    return a + static_cast<Real>(p.sub) / in_.StepsPerHour * (b - a);
}

Real OpakHourTable::Ftot(const Place &p) const {
    if (p.step < 0)
        return 0;
    return Hourly(in_.Record->FproSeries, p.step);
}

Real OpakHourTable::Iabs(const Place &p) const {
    if (p.step < 0)
        return 0;
    const S_Var_BT_opak &r = *in_.Record;
    Real ib = 0, id = 0;
    // Rows of a run that goes past the end of the year get no irradiance.
    if (p.climateR <= HoursPerYear) {
        ib = Interpolated(r.IrrBeam, p, true);
        id = Interpolated(r.IrrDiffuse, p, true);
    }
    const Real ftot = Ftot(p);
    // A missing shading value must leave the cell empty rather than count as unshaded.
    if (std::isnan(static_cast<double>(ftot)))
        return NoCellValue;
    // The unshaded share of beam and diffuse irradiance, times the absorptance: (1 - 0.25) * (300
    // + 100) * 0.5 = 150.
    return (1 - ftot) * (ib + id) * r.AlphaE;
}

// Indexed by the row and not by the step, because this series begins with the start value.
Real OpakHourTable::Tz(int d) const { return At(in_.Tz, d); }

Real OpakHourTable::Value(int d, int c) const {
    if (d < 0 || d >= dataRows_ || !in_.Record || c < 0 || c >= Columns())
        return NoCellValue;
    const S_Var_BT_opak &r = *in_.Record;
    const Place p = PlaceOf(d);
    const bool start = p.step < 0;
    switch (c) {
    case OpakColHour:
        return HourOfYear(d);
    case OpakColTime:
        return NoCellValue;
    case OpakColMark:
        // MarkValue gives 0 for an empty mark as well as for "-", so the missing case is sorted
        // out first.
        return Mark(d).empty() ? NoCellValue : MarkValue(d);
    case OpakColIabs:
        return Iabs(p);
    case OpakColQsi: {
        if (start)
            return 0;
        // Hri is added to the convective coefficient only when LongWaveInside is false. The flow
        // is positive when the surface is warmer than the zone: 10 m² * 2.5 * (22 - 20) = 50 W.
        const Real h = in_.LongWaveInside ? r.Hci : r.Hci + in_.Hri;
        return area_ * h * (Hourly(r.TSurfaceSiSeries, p.step) - Tz(d));
    }
    case OpakColQabs:
        return start ? 0 : area_ * Hourly(r.QAbsSiSeries, p.step);
    case OpakColTz:
        return Tz(d);
    case OpakColTsi:
        return start ? Tz(d) : Hourly(r.TSurfaceSiSeries, p.step);
    case OpakColTse:
        // Before the first step no surface temperature exists; the outside surface takes the
        // outside air's, as the inside surface takes the zone's.
        return start ? Value(d, OpakColTe) : Hourly(r.TSurfaceSeSeries, p.step);
    case OpakColTe:
        return RowJoinedTe(in_.Climate, in_.StartDay * 24, in_.StepsPerHour, d, NoCellValue);
    case OpakColQlayer:
        return start ? 0 : area_ * Hourly(r.QLayerSeries, p.step);
    default:
        break;
    }
    // Both factors depend on the absorbed irradiance: missing, it empties the cell; at zero, the
    // factor is shown as 0. Fpro is interpolated from the hourly shading input, while Ftot comes
    // from the run's own series.
    if (c == FproColumn() || c == FtotColumn()) {
        const Real iabs = Iabs(p);
        if (std::isnan(static_cast<double>(iabs)))
            return NoCellValue;
        if (!(iabs > 0))
            return 0;
        return c == FproColumn() ? Interpolated(r.ShadingFactor, p, false) : Ftot(p);
    }
    const int j = c - OpakColFirstLayer;
    if (start)
        return Tz(d);
    const auto &subs = r.Sections[0].SubLayers;
    // The column count was fixed in the constructor but the record is read live, so a first
    // section that now has fewer sublayers gives empty cells.
    if (j < 0 || j >= static_cast<int>(subs.size()))
        return NoCellValue;
    return Hourly(subs[static_cast<std::size_t>(j)].TStore, p.step);
}

std::string OpakHourTable::Mark(int d) const {
    const Place p = PlaceOf(d);
    if (p.step < 0)
        return "-";
    const Real q = At(in_.Qhc, p.step);
    if (std::isnan(static_cast<double>(q)))
        return "";
    // The sign alone is not enough: with cooling switched off, a flow of -500 still gives "-".
    if (in_.HeatingLoad && q > 0)
        return "H";
    if (in_.CoolingLoad && q < 0)
        return "C";
    return "-";
}

int OpakHourTable::MarkValue(int d) const {
    const std::string m = Mark(d);
    return m == "H" ? 1 : m == "C" ? -1 : 0;
}

std::string OpakHourTable::Cell(int row, int c) const {
    if (c < 0 || c >= Columns())
        return "";
    if (row < 2) {
        static const char *titles[][2] = {{"Simulation-Hour", "[h]"},
                                          {"Time", "DD.MM/hh:mm"},
                                          {" Heating", " Cooling"},
                                          {"Iabs,se", "[W/m²]"},
                                          {"Qsi", "[W]"},
                                          {"Qabs,si", "[W]"},
                                          {"Tz", "[°C]"},
                                          {"Tsi", "[°C]"},
                                          {"Tse", "[°C]"},
                                          {"Te", "[°C]"},
                                          {"Qlayer", "[W]"}};
        if (c < OpakColFirstLayer)
            return titles[c][row];
        if (c == FproColumn())
            return row == 0 ? "Fpro" : "[-]";
        if (c == FtotColumn())
            return row == 0 ? "Ftot" : "[-]";
        return row == 0 ? "Tlay." + std::to_string(c - OpakColFirstLayer + 1) : "[°C]";
    }
    // Two title rows come first, so table row 2 is data row 0.
    const int d = row - 2;
    if (d >= dataRows_)
        return "";
    // Time and mark are texts and must be handled before Value, which has no number for the time
    // column.
    if (c == OpakColTime)
        return DateLabel(HourOfYear(d)) + " ";
    if (c == OpakColMark)
        return Mark(d);
    const Real v = Value(d, c);
    if (std::isnan(static_cast<double>(v)))
        return "";
    switch (c) {
    case OpakColHour:
        return FixedText(v, 12, 8);
    case OpakColIabs:
    case OpakColQsi:
    case OpakColQabs:
    case OpakColQlayer:
        return FixedText(v, 8, 1);
    case OpakColTz:
        return FixedText(v, 5, 2);
    case OpakColTsi:
    case OpakColTse:
    case OpakColTe:
        return FixedText(v, 5, 1);
    default:
        break;
    }
    if (c == FproColumn() || c == FtotColumn())
        return FixedText(v, 8, 2);
    return FixedText(v, 5, 1);
}

// Without a variant the hour count stays 0 and the table has no data rows. Without a zone the
// series pointers stay null and the columns that need them are empty.
OpakHourInput OpakHourInputOf(TBTopak &element, TreeNode *node) {
    OpakHourInput in;
    in.Record = &element.Data;
    TVariantData *v = FindVariantData(node);
    if (v) {
        const S_Variant_Data &d = v->VarData;
        in.StartDay = d.StartDayOfYear;
        in.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
        in.HourCount = d.HourCounter;
        in.Climate = &d.Climate.Values();
        in.LongWaveInside = d.LongWaveInside != 0;
        in.Hri = d.Hri;
    }
    if (TData_Zone *zone = FindZoneOfNode(node)) {
        const S_ZoneResultSeries &s = zone->ZoneData.ResultSeries;
        in.Tz = &ZoneRealSeries(s, ZoneSeriesSlot::resTz);
        in.Qhc = &ZoneRealSeries(s, ZoneSeriesSlot::resQhc);
        in.HeatingLoad = zone->ZoneData.CHK_HL == 1;
        in.CoolingLoad = zone->ZoneData.CHK_CL == 1;
    }
    return in;
}

bool OpakHourResultsShown(const S_Var_BT_opak &record, TreeNode *node) {
    TVariantData *v = FindVariantData(node);
    return v && v->VarData.ResultsValid == 1 && record.AreaTotal > 0 && record.UValue > 0;
}

// The same heat flow crosses both half layers, so the temperature drop divides in proportion to
// their resistances. With 20 and 10 degrees, both layers 0.1 thick and conductivities 1 and 0.25,
// the halves are 0.05 and 0.2 and the interface is at 20 - 10 * 0.05 / 0.25 = 18. A conductivity
// of 0 or less counts as no resistance.
Real OpakProfileBoundary(Real tj, Real tNext, Real dj, Real lambdaJ, Real dNext, Real lambdaNext) {
    const Real r1 = lambdaJ > 0 ? dj / 2 / lambdaJ : 0;
    const Real r2 = lambdaNext > 0 ? dNext / 2 / lambdaNext : 0;
    if (!(r1 + r2 > 0))
        return tj;
    return tj + (tNext - tj) * r1 / (r1 + r2);
}

std::vector<OpakProfilePoint> OpakProfile(const OpakHourTable &table, const S_Var_BT_opak &record,
                                          int dataRow) {
    std::vector<OpakProfilePoint> pts;
    // The inner max keeps the upper bound from falling below 0 for an empty section list, since
    // std::clamp requires ordered bounds.
    const int section = std::clamp(record.CurrentSection, 0,
                                   std::max(0, static_cast<int>(record.Sections.size()) - 1));
    if (record.Sections.empty())
        return pts;
    // The table carries the first section's sublayers; a current section with more reads no
    // column beyond them.
    const auto &subs = record.Sections[static_cast<std::size_t>(section)].SubLayers;
    const int count = std::min<int>(static_cast<int>(subs.size()), table.LayerColumns());
    // The view reads the table's texts back, so it carries their rounding.
    Real tz = 0, tsi = 0, tse = 0, te = 0, x = 0;
    if (!CellNumber(table, dataRow, OpakColTz, tz) ||
        !CellNumber(table, dataRow, OpakColTsi, tsi) ||
        !CellNumber(table, dataRow, OpakColTse, tse) || !CellNumber(table, dataRow, OpakColTe, te))
        return {};
    // x = 0 is the inside surface; the two air temperatures are drawn 0.1 outside the construction
    // on either side.
    pts.push_back({-0.1L, tz});
    pts.push_back({0, tsi});
    auto layer = [&](int j, Real &t) {
        return CellNumber(table, dataRow, OpakColFirstLayer + j, t);
    };
    // A failure midway has already added points, so an empty list is returned instead of the
    // partial one.
    if (!AppendSublayerProfile(subs, count, layer, pts, x))
        return {};
    pts.push_back({x, tse});
    pts.push_back({x + 0.1L, te});
    return pts;
}

} // namespace kv
