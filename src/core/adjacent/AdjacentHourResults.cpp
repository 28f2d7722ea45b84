/*
 * Turns the record of an element between two zones, together with both zones' series, into an
 * hourly table, chart values, cursor titles and a temperature profile. AdjHourInputOf gathers the
 * input, from which the AdjHourTable constructor derives the total area, whether face values may
 * be shown, and the rows. Value computes the number behind a cell, Cell formats it as text, and
 * ChartValue supplies zone 2's flag as a number. The table holds only a pointer to the record, so
 * the record must outlive it and keep its address.
 */
#include "core/adjacent/AdjacentHourResults.h"

#include <algorithm>
#include <limits>

#include "core/adjacent/AdjacentElement.h"
#include "core/base/Schedule.h"
#include "core/opaque/LayerProfile.h"

namespace kv {

namespace {

// Index, column, title, axis, menu item, active after a refresh, and the cursor's title parts.
const LayeredChartSeries AdjChartSeries[AdjChartSeriesCount] = {
    {AdjColC12, "c 1-2 : ", true, 13, true, "c z12 :  ", " kg/h"},
    {AdjColC21, "c 2-1 : ", true, 14, true, "c z21 :  ", " kg/h"},
    {AdjColQsi1, "Qz1 : ", true, 0, true, "Qsi,z1 : ", " W"},
    {AdjColQsi2, "Qz2 : ", true, 1, true, "Qsi,z2 : ", " W"},
    {AdjColQabs1, "Qabs1 :  ", true, 2, false, "Qabs1 :  ", " W"},
    {AdjColQabs2, "Qabs2 :  ", true, 3, false, "Qabs2 :  ", " W"},
    {AdjColQc12, "Qc 1-2 : ", true, 4, true, "Qc z12 : ", " W"},
    {AdjColQc21, "Qc 2-1 : ", true, 5, true, "Qc z21 : ", " W"},
    {AdjColQlayer, "Qlay : ", true, 6, false, "Q-lay :  ", " W"},
    {AdjColTz1, "Tz1 :  ", false, 7, true, "Tz1 :    ", " °C"},
    {AdjColTs1, "Ts1 :  ", false, 8, false, "Ts1 :    ", " °C"},
    {AdjColTs2, "Ts2 : ", false, 9, false, "Ts2 :    ", " °C"},
    {AdjColTz2, "Tz2 : ", false, 10, true, "Tz2 :    ", " °C"},
    {AdjColFirstLayer, "Tlay : ", false, 11, false, " :  ", " °C"},
    {AdjColHC1, "HC-Flag1 : ", false, 12, false, "", ""},
    {AdjColHC2, "HC-Flag2 : ", false, 12, false, "", ""},
};

} // namespace

// The base is built before in_, so it reads input.Run while the input is still whole; only then is
// the input moved into the member.
AdjHourTable::AdjHourTable(AdjHourInput input)
    : LayeredHourTable(input.Run, AdjColHC1, AdjColFirstLayer), in_(std::move(input)) {
    if (!in_.Record)
        return;
    const S_ADJ_BT_opak &r = *in_.Record;
    // Only positive areas count: sections of 10, 0 and 5 m² give 15.
    for (const S_ADJ_WandBereich &s : r.Sections)
        if (s.Area > 0)
            area_ += s.Area;
    faces_ = area_ > 0 && r.U > 0;
    // Sublayer columns describe the first section alone, and only when KeepLayerTemps is exactly
    // 1; without sections a null pointer is passed.
    SetLayers(r.Sections.empty() ? nullptr : &r.Sections.front(), r.KeepLayerTemps == 1);
    // An element the run did not step (no area) still shows its zones' course.
    if (r.Ts1.empty() && in_.Run.Qhc)
        SetRows({in_.Run.Qhc});
    else
        SetRows({&r.Qabs1, &r.Qabs2, &r.Ts1, &r.Ts2, &r.Qc12, &r.Qc21, &r.QLayer});
}

// Zone 0 is answered from the base's run input, every other number from the Zone2 input.
std::string AdjHourTable::Mark(int dataRow, int zone) const {
    return zone == 0 ? LayeredHourTable::Mark(dataRow) : MarkOf(in_.Zone2, dataRow);
}

// Yields NoCellValue for a row or column outside the table and for a missing record, so callers
// need no range check of their own.
Real AdjHourTable::Value(int d, int c) const {
    if (d < 0 || d >= dataRows_ || !in_.Record || c < 0 || c >= Columns())
        return NoCellValue;
    const S_ADJ_BT_opak &r = *in_.Record;
    const int step = Step(d);
    // A negative step marks the row of the start state, before the first step; the record's series
    // have no entry for it.
    const bool start = step < 0;
    // Air temperatures are indexed by the data row d, while the record's series below are indexed
    // by step; mixing the two shifts a curve against the others.
    const Real tz1 = Tz(d), tz2 = At(in_.Zone2.Tz, d);
    // Heat from the face into the zone's air is positive.
    auto surfaceFlow = [&](Real hsi, const std::vector<Real> &ts, Real tz) -> Real {
        if (start || !faces_)
            return 0;
        // Hri is added only when LongWaveInside is off. With 10 m², hsi 2.5, Hri 5, a face at 21
        // °C and air at 20 °C this gives 10 * 7.5 * 1 = 75 W, and 25 W when it is on.
        const Real h = run_.LongWaveInside ? hsi : hsi + run_.Hri;
        return area_ * h * (At(&ts, step) - tz);
    };
    auto face = [&](const std::vector<Real> &series, Real atStart) -> Real {
        // Picks the value at the start row first, so a face temperature begins at its zone's air
        // temperature even for an element whose faces are not shown.
        if (start)
            return atStart;
        return faces_ ? At(&series, step) : 0;
    };
    switch (c) {
    case AdjColHour:
        return HourOfYear(d);
    case AdjColTime:
    case AdjColHC1:
    case AdjColHC2:
        return NoCellValue;
    // The hourly flows of the hour the row's step ran in (the first hour for the start state),
    // as the run drove it.
    case AdjColC12:
        return HourlyValue(r.Flow12, StepHour(d), NoCellValue);
    case AdjColC21: {
        // The flow from zone 2 to zone 1 is shown negative, 120 kg/h as -120, which sets it apart
        // from the opposite direction. A NoCellValue passes the comparison with 0 and stays NaN.
        const Real flow = HourlyValue(r.Flow21, StepHour(d), NoCellValue);
        return flow == 0 ? 0 : -flow; // no "-0.0"
    }
    case AdjColQsi1:
        return surfaceFlow(r.Hsi1, r.Ts1, tz1);
    case AdjColQsi2:
        return surfaceFlow(r.Hsi2, r.Ts2, tz2);
    case AdjColQabs1:
        return face(r.Qabs1, 0);
    case AdjColQabs2:
        return face(r.Qabs2, 0);
    case AdjColQc12:
        // Not tied to faces_: air coupling carries heat even where the element has no area or U.
        return start ? 0 : At(&r.Qc12, step);
    case AdjColQc21:
        return start ? 0 : At(&r.Qc21, step);
    case AdjColTz1:
        return tz1;
    case AdjColTs1:
        return face(r.Ts1, tz1);
    case AdjColTs2:
        return face(r.Ts2, tz2);
    case AdjColTz2:
        return tz2;
    case AdjColQlayer:
        // The run keeps the layer gains per square metre of the whole element.
        if (!HasArea())
            return NoCellValue;
        // A gain of 2 W/m² on 15 m² shows as 30 W.
        return start ? 0 : area_ * At(&r.QLayer, step);
    default:
        break;
    }
    // Reached only by columns from AdjColFirstLayer on, since each column before it has its own
    // case.
    return LayerValue(d, c);
}

// The base was given AdjColHC1 as its flag column, so zone 2's flag has to be turned into a number
// here.
Real AdjHourTable::ChartValue(int dataRow, int column) const {
    if (column != AdjColHC2)
        return LayeredHourTable::ChartValue(dataRow, column);
    if (dataRow < 0 || dataRow >= dataRows_)
        return NoCellValue;
    return MarkNumber(Mark(dataRow, 1));
}

std::string AdjHourTable::Cell(int row, int c) const {
    if (c < 0 || c >= Columns() || row < 0)
        return "";
    if (row < 2) {
        static const char *titles[AdjColFirstLayer][2] = {{"", ""},
                                                          {"", ""},
                                                          {" H/C", " zone1"},
                                                          {" H/C", " zone2"},
                                                          {"c,z12", "[kg/h]"},
                                                          {"c,z21", "[kg/h]"},
                                                          {"Qsi,z1", "[W]"},
                                                          {"Qsi,z2", "[W]"},
                                                          {"Qabs,z1", "[W]"},
                                                          {"Qabs,z2", "[W]"},
                                                          {"Qc,z12", "[W]"},
                                                          {"Qc,z21", "[W]"},
                                                          {"Tz1", "[°C]"},
                                                          {"Ts1", "[°C]"},
                                                          {"Ts2", "[°C]"},
                                                          {"Tz2", "[°C]"},
                                                          {"Qlayer", "[W]"}};
        // The first two columns and the sublayers take their headings from LabelCell; the titles
        // array has no entry past AdjColQlayer, so this test also guards its index.
        if (c < AdjColHC1 || c >= AdjColFirstLayer)
            return LabelCell(row, c);
        return titles[c][row];
    }
    // Two heading rows come first, so table row 2 is data row 0.
    const int d = row - 2;
    if (d >= dataRows_)
        return "";
    if (c <= AdjColHC1)
        return LabelCell(row, c);
    if (c == AdjColHC2)
        return Mark(d, 1);
    // Has to precede the call of Value, whose NaN for this case would leave the cell blank.
    if (c == AdjColQlayer && !HasArea())
        return "???";
    const Real v = Value(d, c);
    if (IsNaN(v))
        return "";
    // Relies on Tz1, Ts1, Ts2 and Tz2 standing next to each other in AdjHourColumn.
    if (c >= AdjColTz1 && c <= AdjColTz2)
        return FixedText(v, 5, 2);
    if (c >= AdjColFirstLayer)
        return FixedText(v, 5, 1);
    return FixedText(v, 8, 1);
}

AdjHourInput AdjHourInputOf(const TBTadj &element, TreeNode *node, const TData_Zone *zone1,
                            const TData_Zone *zone2) {
    AdjHourInput in;
    // Points into the element, which keeps ownership of its record.
    in.Record = &element.Data;
    in.Run = LayeredRunInputOf(node);
    SetZoneSeries(in.Run, zone1);
    SetZoneSeries(in.Zone2, zone2);
    return in;
}

const LayeredChartSeries &AdjChartSeriesAt(int index) {
    // An index out of range takes the nearest series: -1 gives 0 and 20 gives 15.
    return AdjChartSeries[std::clamp(index, 0, AdjChartSeriesCount - 1)];
}

std::string AdjHourTable::CursorTitle(const LayeredChartSeries &series, int dataRow,
                                      int layerColumn, const char *heating,
                                      const char *cooling) const {
    if (series.Column == AdjColHC2) {
        const std::string m = Mark(dataRow, 1);
        return m == "H" ? "Heating Z2" : m == "C" ? "Cooling Z2" : "-";
    }
    // Without a sublayer column that the table currently has, the title falls through to the base.
    // dataRow counts from the first data row, so TitleRows() is added to address the cell.
    if (series.Column == AdjColFirstLayer && layerColumn >= AdjColFirstLayer &&
        layerColumn < Columns())
        return Cell(0, layerColumn) + series.CursorLead + Cell(dataRow + TitleRows(), layerColumn) +
               series.CursorTail;
    return LayeredHourTable::CursorTitle(series, dataRow, layerColumn, heating, cooling);
}

std::string AdjCursorTitle(const AdjHourTable &table, int index, int dataRow, int layerColumn) {
    return table.CursorTitle(AdjChartSeriesAt(index), dataRow, layerColumn, AdjCursorHeating,
                             AdjCursorCooling);
}

std::vector<LayerProfilePoint> AdjProfile(const AdjHourTable &table, const S_ADJ_BT_opak &record,
                                          int dataRow) {
    if (record.Sections.empty() || !table.FacesShown())
        return {};
    // The record should be the one the table was built from, because the sublayer columns belong
    // to its first section. The four columns run from zone 1 to zone 2.
    return table.ProfileBetween(record.Sections.front(), dataRow, AdjColTz1, AdjColTs1, AdjColTs2,
                                AdjColTz2);
}

} // namespace kv
