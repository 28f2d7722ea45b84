/*
 * Builds the hourly result table of an inner element from its simulation record and the run data
 * of its variant. Value turns a data row and column into a number, and Cell formats that number
 * under two title rows, leaving label cells to the base class. Rows before the first time step
 * show the start state, so they read no stored series. Chart series, cursor titles and the layer
 * profile are thin helpers on top of the same columns.
 */
#include "core/inner/InnerHourResults.h"

#include <algorithm>
#include <limits>

#include "core/inner/InnerElement.h"
#include "core/inner/InnerRecord.h"
#include "core/opaque/LayerProfile.h"

namespace kv {

namespace {

// A row's position is its series index, so the sublayer row must stay at 8 and the flag row at 9,
// where InnerLayerSeries and InnerFlagSeries expect them.
const LayeredChartSeries InnerChartSeries[InnerChartSeriesCount] = {
    {InnerColQsi1, "Qsi1 :  ", true, 0, true, "Qsi1 :  ", " W"},
    {InnerColQsi2, "Qsi2 : ", true, 1, true, "Qsi2 :  ", " W"},
    {InnerColQabs1, "Qabs1 : ", true, 2, false, "Qabs1 : ", " W"},
    {InnerColQabs2, "Qabs2 : ", true, 3, false, "Qabs2 : ", " W"},
    {InnerColQlayer, "Qlay : ", true, 4, false, "Qlay :  ", " W"},
    {InnerColTz, "Tz :  ", false, 5, true, "Tz :    ", " °C"},
    {InnerColTsi1, "Tsi1 :   ", false, 6, false, "Tsi1 :  ", " °C"},
    {InnerColTsi2, "Tsi2 :   ", false, 7, false, "Tsi2 :  ", " °C"},
    {InnerColFirstLayer, "Tlay : ", false, 8, false, "Tlay :  ", " °C"},
    {InnerColMark, "H/C    ", false, 9, false, "", ""},
};

} // namespace

// The base class is initialised before in_, so it reads input.Run before the input is moved from.
// Without a record the area stays 0 and Value answers NoCellValue.
InnerHourTable::InnerHourTable(InnerHourInput input)
    : LayeredHourTable(input.Run, InnerColMark, InnerColFirstLayer), in_(std::move(input)) {
    if (!in_.Record)
        return;
    const S_Var_BT_InnenBT &r = *in_.Record;
    for (const S_Var_WandBereich &s : r.Sections)
        if (s.Area > 0)
            area_ += s.Area;
    // An empty section list hands on a null pointer, because front() on an empty vector is
    // undefined.
    SetLayers(r.Sections.empty() ? nullptr : &r.Sections.front(), r.SaveLayerTemps == 1);
    SetRows({&r.Qabs1, &r.Qabs2, &r.Tsi1, &r.Tsi2, &r.Qlayer});
}

// Both faces start at the zone's start temperature, as every sublayer does.
Real InnerHourTable::Face(const std::vector<Real> &series, int d) const {
    const int step = Step(d);
    return step < 0 ? Tz(d) : At(&series, step);
}

// Rejects bad rows and columns first, so the cases below can use the record freely. A negative
// step marks a start row, where flows and gains are 0 and temperatures are the start values.
Real InnerHourTable::Value(int d, int c) const {
    if (d < 0 || d >= dataRows_ || !in_.Record || c < 0 || c >= Columns())
        return NoCellValue;
    const S_Var_BT_InnenBT &r = *in_.Record;
    const int step = Step(d);
    const bool start = step < 0;
    // Heat from a face into the zone's air is positive.
    auto flow = [&](Real hsi, const std::vector<Real> &face) -> Real {
        if (start)
            return 0;
        // The radiative part run_.Hri is added only when the run has no separate long-wave
        // exchange. With 10 m², Hsi 2.5, Hri 5, a face at 21 and air at 20, the flow is 75 W, or
        // 25 W with LongWaveInside set.
        const Real h = run_.LongWaveInside ? hsi : hsi + run_.Hri;
        return area_ * h * (Face(face, d) - Tz(d));
    };
    switch (c) {
    case InnerColHour:
        return HourOfYear(d);
    case InnerColTime:
    case InnerColMark:
        return NoCellValue;
    case InnerColQsi1:
        return flow(r.Hsi1, r.Tsi1);
    case InnerColQsi2:
        return flow(r.Hsi2, r.Tsi2);
    case InnerColQabs1:
        // Unlike the layer gains below, this series is shown as stored, without the area factor.
        return start ? 0 : At(&r.Qabs1, step);
    case InnerColQabs2:
        return start ? 0 : At(&r.Qabs2, step);
    case InnerColTz:
        return Tz(d);
    case InnerColTsi1:
        return Face(r.Tsi1, d);
    case InnerColTsi2:
        return Face(r.Tsi2, d);
    case InnerColQlayer:
        // The run keeps the layer gains per square metre of the whole element.
        return start ? 0 : area_ * At(&r.Qlayer, step);
    default:
        return LayerValue(d, c);
    }
}

std::string InnerHourTable::Cell(int row, int c) const {
    if (c < 0 || c >= Columns() || row < 0)
        return "";
    if (row < 2) {
        // Indexed by column, then by title row: the name in row 0, the unit in row 1. A new column
        // before InnerColFirstLayer needs its pair at the same place here.
        static const char *titles[InnerColFirstLayer][2] = {
            {"", ""},         {"", ""},         {" Heating", " Cooling"}, {"Qsi1", "[W]"},
            {"Qsi2", "[W]"},  {"Qabs1", "[W]"}, {"Qabs2", "[W]"},         {"Tz", "[°C]"},
            {"Tsi1", "[°C]"}, {"Tsi2", "[°C]"}, {"Qlayer", "[W]"}};
        if (c >= InnerColMark && c < InnerColFirstLayer)
            return titles[c][row];
        return LabelCell(row, c);
    }
    if (c <= InnerColMark)
        return LabelCell(row, c);
    // Two title rows precede the data, so table row 2 is data row 0.
    const Real v = Value(row - 2, c);
    if (IsNaN(v))
        return "";
    switch (c) {
    case InnerColQsi1:
    case InnerColQsi2:
    case InnerColQabs1:
    case InnerColQabs2:
    case InnerColQlayer:
        return FixedText(v, 8, 1);
    case InnerColTz:
        return FixedText(v, 5, 2);
    default:
        return FixedText(v, 5, 1);
    }
}

InnerHourInput InnerHourInputOf(const TData_InnenBT &element, TreeNode *node) {
    InnerHourInput in;
    // The table keeps this pointer into the element, so the element must outlive every table built
    // from the input.
    in.Record = &element.SimData;
    in.Run = LayeredRunInputOf(node);
    return in;
}

const LayeredChartSeries &InnerChartSeriesAt(int index) {
    // An index outside the table yields its nearest end: -1 gives series 0 and 12 gives series 9.
    return InnerChartSeries[std::clamp(index, 0, InnerChartSeriesCount - 1)];
}

std::string InnerCursorTitle(const InnerHourTable &table, int index, int dataRow, int layerColumn) {
    return table.CursorTitle(InnerChartSeriesAt(index), dataRow, layerColumn, InnerCursorHeating,
                             InnerCursorCooling);
}

std::vector<LayerProfilePoint> InnerProfile(const InnerHourTable &table,
                                            const S_Var_BT_InnenBT &record, int dataRow) {
    if (record.Sections.empty())
        return {};
    // The zone air column is passed for both ends because both faces look into the same zone.
    return table.ProfileBetween(record.Sections.front(), dataRow, InnerColTz, InnerColTsi1,
                                InnerColTsi2, InnerColTz);
}

} // namespace kv
