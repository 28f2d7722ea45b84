#include "core/adjacent/AdjacentHourResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/adjacent/AdjacentElement.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace kv {

namespace {

const Real NaNValue = std::numeric_limits<Real>::quiet_NaN();

Real At(const std::vector<Real> *series, long long index) {
    if (!series || index < 0 || index >= static_cast<long long>(series->size()))
        return NaNValue;
    return (*series)[static_cast<std::size_t>(index)];
}

bool IsNaN(Real v) { return std::isnan(static_cast<double>(v)); }

// Index, column, title, axis, menu item, active after a refresh, and the cursor's title parts.
const AdjChartSeries ChartSeries[AdjChartSeriesCount] = {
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

AdjHourTable::AdjHourTable(AdjHourInput input) : in_(std::move(input)) {
    in_.StepsPerHour = std::max(1, in_.StepsPerHour);
    std::size_t stored = 0;
    if (in_.Record) {
        const S_ADJ_BT_opak &r = *in_.Record;
        for (const S_ADJ_WandBereich &s : r.Sections)
            if (s.Area > 0)
                area_ += s.Area;
        faces_ = area_ > 0 && r.U > 0;
        if (r.KeepLayerTemps == 1 && !r.Sections.empty())
            layers_ = static_cast<int>(r.Sections[0].SubLayers.size());
        for (const std::vector<Real> *v :
             {&r.Qabs1, &r.Qabs2, &r.Ts1, &r.Ts2, &r.Qc12, &r.Qc21, &r.QLayer})
            stored = std::max(stored, v->size());
    }
    // An element the run did not step (no area) still shows its zones' course.
    for (const std::vector<Real> *tz : in_.Tz)
        if (tz && !tz->empty())
            stored = std::max(stored, tz->size() - 1);
    if (in_.HourCount > 0 && stored > 0) {
        // The rows whose step was stored, up to the end of the period.
        const long long byHours =
            static_cast<long long>(in_.StepsPerHour) * (in_.HourCount - 1) + 1;
        const long long byStored = static_cast<long long>(stored) - Step(0);
        dataRows_ = static_cast<int>(std::max(0LL, std::min(byHours, byStored)));
    }
}

int AdjHourTable::Step(int dataRow) const { return dataRow - 1; }

Real AdjHourTable::HourOfYear(int dataRow) const {
    return RowTime(in_.StartDay * 24, in_.StepsPerHour, dataRow);
}

Real AdjHourTable::StepEndHour(int step) const {
    return RowTime(in_.StartDay * 24, in_.StepsPerHour, static_cast<long long>(step) + 1);
}

Real AdjHourTable::X(int dataRow) const { return HourOfYear(dataRow) / 24 + 2; }

Real AdjHourTable::StepValue(const std::vector<Real> &series, int step) const {
    return At(&series, step);
}

// The hourly flows of the hour the row's step ran in (the first hour for the start state), as
// the run drove it, within the year's hours.
Real AdjHourTable::CouplingFlow(const std::vector<Real> &hourly, int dataRow) const {
    if (hourly.empty())
        return NaNValue;
    const int hour = RowStepHour(in_.StartDay * 24, in_.StepsPerHour, dataRow);
    return hourly[static_cast<std::size_t>(
        std::clamp(hour, 0, static_cast<int>(hourly.size()) - 1))];
}

std::string AdjHourTable::Mark(int dataRow, int zone) const {
    const int step = Step(dataRow);
    if (step < 0)
        return "-";
    const Real q = At(in_.Qhc[zone], step);
    if (IsNaN(q))
        return "";
    if (in_.Heating[zone] && q > 0)
        return "H";
    if (in_.Cooling[zone] && q < 0)
        return "C";
    return "-";
}

Real AdjHourTable::Value(int d, int c) const {
    if (d < 0 || d >= dataRows_ || !in_.Record || c < 0 || c >= Columns())
        return NaNValue;
    const S_ADJ_BT_opak &r = *in_.Record;
    const int step = Step(d);
    const bool start = step < 0;
    const Real tz1 = At(in_.Tz[0], step + 1), tz2 = At(in_.Tz[1], step + 1);
    // Heat from the face into the zone's air is positive.
    auto surfaceFlow = [&](Real hsi, const std::vector<Real> &ts, Real tz) -> Real {
        if (start || !faces_)
            return 0;
        const Real h = in_.LongWaveInside ? hsi : hsi + in_.Hri;
        return area_ * h * (StepValue(ts, step) - tz);
    };
    auto face = [&](const std::vector<Real> &series, Real atStart) -> Real {
        if (start)
            return atStart;
        return faces_ ? StepValue(series, step) : 0;
    };
    switch (c) {
    case AdjColHour:
        return HourOfYear(d);
    case AdjColTime:
    case AdjColHC1:
    case AdjColHC2:
        return NaNValue;
    case AdjColC12:
        return CouplingFlow(r.Flow12, d);
    case AdjColC21: {
        const Real flow = CouplingFlow(r.Flow21, d);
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
        return start ? 0 : StepValue(r.Qc12, step);
    case AdjColQc21:
        return start ? 0 : StepValue(r.Qc21, step);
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
            return NaNValue;
        return start ? 0 : area_ * StepValue(r.QLayer, step);
    default:
        break;
    }
    if (start)
        return tz1;
    const std::vector<S_Var_BereichSubSchicht> &subs = r.Sections[0].SubLayers;
    return StepValue(subs[static_cast<std::size_t>(c - AdjColFirstLayer)].TStore, step);
}

Real AdjHourTable::ChartValue(int dataRow, int column) const {
    if (column != AdjColHC1 && column != AdjColHC2)
        return Value(dataRow, column);
    if (dataRow < 0 || dataRow >= dataRows_)
        return NaNValue;
    const std::string m = Mark(dataRow, column - AdjColHC1);
    return m.empty() ? NaNValue : m == "H" ? 1 : m == "C" ? -1 : 0;
}

std::string AdjHourTable::Cell(int row, int c) const {
    if (c < 0 || c >= Columns() || row < 0)
        return "";
    if (row < 2) {
        static const char *titles[AdjColFirstLayer][2] = {{"Simulation-Hour", "[h]"},
                                                          {"Time", "DD.MM/hh:mm"},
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
        if (c < AdjColFirstLayer)
            return titles[c][row];
        return row == 0 ? "Tlay." + std::to_string(c - AdjColFirstLayer + 1) : "[°C]";
    }
    const int d = row - 2;
    if (d >= dataRows_)
        return "";
    if (c == AdjColTime)
        return DateLabel(HourOfYear(d)) + " ";
    if (c == AdjColHC1 || c == AdjColHC2)
        return Mark(d, c - AdjColHC1);
    if (c == AdjColQlayer && !HasArea())
        return "???";
    const Real v = Value(d, c);
    if (IsNaN(v))
        return "";
    if (c == AdjColHour)
        return FixedText(v, 12, 8);
    if (c >= AdjColTz1 && c <= AdjColTz2)
        return FixedText(v, 5, 2);
    if (c >= AdjColFirstLayer)
        return FixedText(v, 5, 1);
    return FixedText(v, 8, 1);
}

AdjHourInput AdjHourInputOf(const TBTadj &element, TreeNode *node, const TData_Zone *zone1,
                            const TData_Zone *zone2) {
    AdjHourInput in;
    in.Record = &element.Data;
    if (TVariantData *v = FindVariantData(node)) {
        const S_Variant_Data &d = v->VarData;
        in.StartDay = d.StartDayOfYear;
        in.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
        in.HourCount = d.HourCounter;
        in.LongWaveInside = d.LongWaveInside != 0;
        in.Hri = d.Hri;
    }
    const TData_Zone *zones[2] = {zone1, zone2};
    for (int i = 0; i < 2; ++i) {
        if (!zones[i])
            continue;
        const S_ZoneResultSeries &s = zones[i]->ZoneData.ResultSeries;
        in.Tz[i] = &ZoneRealSeries(s, ZoneSeriesSlot::resTz);
        in.Qhc[i] = &ZoneRealSeries(s, ZoneSeriesSlot::resQhc);
        in.Heating[i] = zones[i]->ZoneData.CHK_HL == 1;
        in.Cooling[i] = zones[i]->ZoneData.CHK_CL == 1;
    }
    return in;
}

const AdjChartSeries &AdjChartSeriesAt(int index) {
    return ChartSeries[std::clamp(index, 0, AdjChartSeriesCount - 1)];
}

std::string AdjCursorTitle(const AdjHourTable &table, int index, int dataRow, int layerColumn) {
    const AdjChartSeries &s = AdjChartSeriesAt(index);
    const int row = dataRow + table.TitleRows();
    if (index == 14 || index == 15) {
        const std::string m = table.Mark(dataRow, index - 14);
        const char *zone = index == 14 ? "Z1 " : "Z2";
        return m == "H"   ? std::string("Heating ") + zone
               : m == "C" ? std::string("Cooling ") + zone
                          : std::string("-");
    }
    const int column = index == AdjLayerSeries ? layerColumn : s.Column;
    if (index == AdjLayerSeries && (column < AdjColFirstLayer || column >= table.Columns()))
        return s.Title;
    const std::string lead =
        index == AdjLayerSeries ? table.Cell(0, column) + s.CursorLead : std::string(s.CursorLead);
    return lead + table.Cell(row, column) + s.CursorTail;
}

} // namespace kv
