/*
 * Turns a ground element's stored run series into table cells, chart cursor titles and a
 * temperature profile. The constructor fixes area, layer columns and row series once; from then on
 * Cell formats what Value finds, and Value reads the series directly or through the temperature
 * helpers. A negative step marks a start row without results, where flows are zero and the surface
 * temperatures fall back to air temperatures. A missing number travels as NaN and ends as empty
 * text. The table keeps a pointer to the record, which must outlive it.
 */
#include "core/ground/GroundHourResults.h"

#include <algorithm>
#include <limits>

#include "core/base/Schedule.h"
#include "core/ground/GroundElement.h"
#include "core/ground/GroundRecord.h"
#include "core/opaque/LayerProfile.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {

// The row order is the series index used by callers: GroundLayerSeries is position 8 and
// GroundFlagSeries position 9, so rows cannot be reordered alone.
const LayeredChartSeries GroundChartSeries[GroundChartSeriesCount] = {
    {GroundColQsi, "Qsi :  ", true, 0, true, "Qsi :  ", " W"},
    {GroundColQabs, "Qabs : ", true, 1, false, "Qabs : ", " W"},
    {GroundColQlayer, "Qlay : ", true, 2, false, "Qlay : ", " W"},
    {GroundColTz, "Tz :   ", false, 3, true, "Tz :   ", " °C"},
    {GroundColTsi, "Tsi :  ", false, 4, false, "Tsi :  ", " °C"},
    {GroundColTsb, "Tsb :  ", false, 5, false, "Tsb :  ", " °C"},
    {GroundColTb, "Tb :   ", false, 6, true, "Tb :   ", " °C"},
    {GroundColTe, "Te :   ", false, 7, true, "Te :   ", " °C"},
    {GroundColFirstLayer, "Tlay : ", false, 8, false, "Tlay : ", " °C"},
    {GroundColMark, "H/C    ", false, 9, false, "", ""},
};

} // namespace

// The base class is initialised before `in_`, so input.Run is read before `input` is moved from.
GroundHourTable::GroundHourTable(GroundHourInput input)
    : LayeredHourTable(input.Run, GroundColMark, GroundColFirstLayer), in_(std::move(input)) {
    // Without a record no rows are set, and Value answers NoCellValue before it touches the
    // pointer.
    if (!in_.Record)
        return;
    const S_Var_BT_ErdBT &r = *in_.Record;
    for (const S_Var_WandBereich &s : r.Sections)
        if (s.Area > 0)
            area_ += s.Area;
    SetLayers(r.Sections.empty() ? nullptr : &r.Sections.front(), r.KeepLayerTemps == 1);
    // An element without area or U is not stepped: its series tell nothing.
    if (area_ > 0 && r.U > 0)
        SetRows({&r.QsiSeries, &r.TsiSeries, &r.TsbSeries, &r.QLayerSeries});
}

Real GroundHourTable::Te(int d) const {
    return RowJoinedTe(in_.Climate, run_.StartHour, run_.StepsPerHour, d, NoCellValue);
}

Real GroundHourTable::Tsi(int d) const {
    // The start row has no computed surface temperature yet and shows the zone air instead.
    const int step = Step(d);
    return step < 0 ? Tz(d) : At(&in_.Record->TsiSeries, step);
}

// The boundary side's start value is the outdoor air, as the boundary chart starts.
Real GroundHourTable::Tsb(int d) const {
    const int step = Step(d);
    return step < 0 ? Te(d) : At(&in_.Record->TsbSeries, step);
}

Real GroundHourTable::Tb(int d) const {
    const S_Var_BT_ErdBT &r = *in_.Record;
    const Real tz = Tz(d), te = Te(d);
    switch (r.BoundKind) {
    case BoundGroundSine:
    case BoundIsoPlate:
    case BoundIsoPlateHorizontal:
    case BoundIsoPlateVertical:
    case BoundIsoBasementFloor:
    case BoundIsoBasementWall:
        return HourlyValue(r.TbHourly, StepHour(d), NoCellValue);
    case BoundLinearLaw: {
        // TSEL 0 selects the outdoor air, any other value the zone air. With TESET 10, M1 0.5, B1
        // 5, M2 1 and B2 0, an air temperature of 4 gives 7 and one of 12 gives 12; exactly 10
        // already uses the second line.
        const Real t = r.TSEL == 0 ? te : tz;
        return t < r.TESET ? r.M1 * t + r.B1 : r.M2 * t + r.B2;
    }
    case BoundReduction:
        // FX scales the distance from zone air to outdoor air: tz 20, te 0 and FX 0.6 give 8. A
        // factor of exactly 1 returns te itself, so the result does not depend on the zone air at
        // all.
        return r.FX != 1 ? tz - (tz - te) * r.FX : te;
    case BoundZone:
    case BoundIdentical:
        return tz;
    case BoundAdiabatic:
    case BoundLinked:
        // These kinds have no boundary temperature of their own in the record, so the face's
        // temperature stands for it, with the outdoor air in the start row.
        return Tsb(d);
    case BoundExtFile:
        return HourlyValue(r.TbFile, StepHour(d), NoCellValue);
    default:
        return NoCellValue;
    }
}

Real GroundHourTable::Value(int d, int c) const {
    // This check also protects the private helpers, which use the record without testing it.
    if (d < 0 || d >= dataRows_ || !in_.Record || c < 0 || c >= Columns())
        return NoCellValue;
    const S_Var_BT_ErdBT &r = *in_.Record;
    const int step = Step(d);
    const bool start = step < 0;
    switch (c) {
    case GroundColHour:
        return HourOfYear(d);
    case GroundColTime:
    case GroundColMark:
        return NoCellValue;
    case GroundColQsi: {
        // Heat from the face into the zone's air is positive.
        if (start)
            return 0;
        // Hri is added to the surface coefficient unless LongWaveInside is set. With 10 m², HSI
        // 2.5, Hri 5.5, a face at 19 and air at 20 the cell is 10 * 8 * (19 - 20) = -80 W.
        const Real h = run_.LongWaveInside ? r.HSI : r.HSI + run_.Hri;
        return area_ * h * (Tsi(d) - Tz(d));
    }
    case GroundColQabs:
        // The record's QsiSeries feeds this column; the Qsi column above is worked out from
        // temperatures instead.
        return start ? 0 : At(&r.QsiSeries, step);
    case GroundColTz:
        return Tz(d);
    case GroundColTsi:
        return Tsi(d);
    case GroundColTsb:
        return Tsb(d);
    case GroundColTb:
        return Tb(d);
    case GroundColTe:
        return Te(d);
    case GroundColQlayer:
        // The run keeps the layer gains per square metre of the whole element.
        return start ? 0 : area_ * At(&r.QLayerSeries, step);
    default:
        return LayerValue(d, c);
    }
}

std::string GroundHourTable::Cell(int row, int c) const {
    if (c < 0 || c >= Columns() || row < 0)
        return "";
    // Rows 0 and 1 are the two heading lines, so data row d stands in table row d + 2.
    if (row < 2) {
        static const char *titles[GroundColFirstLayer][2] = {
            {"", ""},           {"", ""},       {" Heating", " Cooling"}, {"Qsi", "[W]"},
            {"Qabs,si", "[W]"}, {"Tz", "[°C]"}, {"Tsi", "[°C]"},          {"Tsb", "[°C]"},
            {"Tbound", "[°C]"}, {"Te", "[°C]"}, {"Qlayer", "[W]"}};
        // The static titles cover the fixed columns from the flag to Qlayer; hour, time and
        // sublayer headings come from the base class.
        if (c >= GroundColMark && c < GroundColFirstLayer)
            return titles[c][row];
        return LabelCell(row, c);
    }
    if (c <= GroundColMark)
        return LabelCell(row, c);
    const Real v = Value(row - 2, c);
    if (IsNaN(v))
        return "";
    switch (c) {
    case GroundColQsi:
    case GroundColQabs:
    case GroundColQlayer:
        return FixedText(v, 8, 1);
    case GroundColTz:
        return FixedText(v, 5, 2);
    case GroundColTsi:
    case GroundColTsb:
    case GroundColTb:
    case GroundColTe:
        return FixedText(v, 5, 1);
    default:
        return FixedText(v, 5, 2);
    }
}

GroundHourInput GroundHourInputOf(const TData_ErdBT &element, TreeNode *node) {
    GroundHourInput in;
    // Record and Climate point into the element and the variant, so the input is valid only while
    // both exist. Climate stays null when no variant is found.
    in.Record = &element.Data;
    in.Run = LayeredRunInputOf(node);
    if (TVariantData *v = FindVariantData(node))
        in.Climate = &v->VarData.Climate.Values();
    return in;
}

const LayeredChartSeries &GroundChartSeriesAt(int index) {
    // An index outside the series is clamped rather than refused: -1 gives the first series, 25
    // the last.
    return GroundChartSeries[std::clamp(index, 0, GroundChartSeriesCount - 1)];
}

std::string GroundCursorTitle(const GroundHourTable &table, int index, int dataRow,
                              int layerColumn) {
    return table.CursorTitle(GroundChartSeriesAt(index), dataRow, layerColumn, GroundCursorHeating,
                             GroundCursorCooling);
}

std::vector<LayerProfilePoint> GroundProfile(const GroundHourTable &table,
                                             const S_Var_BT_ErdBT &record, int dataRow) {
    if (record.Sections.empty())
        return {};
    // The geometry of the section the editor shows; the temperatures are the first section's.
    const int shown =
        std::clamp(record.ActSection, 0, static_cast<int>(record.Sections.size()) - 1);
    // ActSection can be -1 when no section is chosen; the clamp then shows the first one.
    const S_Var_WandBereich &geometry = record.Sections[static_cast<std::size_t>(shown)];
    // The boundary stands 0.1 m beyond the boundary-side face, the ambient air at the same place.
    std::vector<LayerProfilePoint> pts = table.ProfileBetween(
        geometry, dataRow, GroundColTz, GroundColTsi, GroundColTsb, GroundColTb);
    Real te = 0;
    // The ambient point is required: if the outdoor cell holds no number, the whole profile is
    // dropped, not just its last point.
    if (pts.empty() || !CellNumber(table, dataRow, GroundColTe, te))
        return {};
    pts.push_back({pts.back().x, te});
    return pts;
}

} // namespace kv
