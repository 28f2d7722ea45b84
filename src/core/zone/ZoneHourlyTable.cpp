/*
 * Forms the cells and chart points of a zone's hourly results on request and stores none of them.
 * ZoneHourlyInputOf gathers pointers to the run's series, and the constructor completes the walk
 * input and counts the rows. A request by data row is then tested with Available, the row is
 * walked once, and ValueOf picks the column; Cell turns that number into text, and the series
 * methods reach it through SeriesColumn. Data row 0 is the start state, so row r takes its flows
 * from element r - 1.
 */
#include "core/zone/ZoneHourlyTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/Comfort.h"
#include "core/engine/Weekdays.h"
#include "core/variant/VariantRecord.h"
#include "core/zone/ZoneEngine.h"
#include "core/zone/ZoneRecord.h"

namespace {
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

Real HourlyAt(const std::vector<Real> *v, int h) {
    // The empty test has to come first: with size 0 the upper bound of the clamp would be -1,
    // below its lower bound, which std::clamp does not allow.
    if (!v || v->empty())
        return 0;
    // An hour beyond the series reads its nearest end: with 8760 values, h = 8760 gives element
    // 8759 and h = -1 gives element 0.
    return (*v)[static_cast<std::size_t>(std::clamp(h, 0, static_cast<int>(v->size()) - 1))];
}

// clang-format off
const char *const Titles[ZoneHourlyTable::ColumnCount][2] = {
    {"Simulation-Hour", "[h]"}, {"Time", "DD.MM/hh:mm"}, {"Te", "[°C]"}, {"Tz", "[°C]"},
    {"Top", "[°C]"}, {"PMV", "[-]"}, {"PPD", "[%]"}, {"Qh_heating", "[W]"},
    {"Qc_cooling", "[W]"}, {"Qsi_trans.(+)", "[W]"}, {"Qinf(+)", "[W]"}, {"Qvent(+)", "[W]"},
    {"Qcoup(+)", "[W]"}, {"Qic(+)", "[W]"}, {"Qir", "[W]"}, {"Qi_tot", "[W]"},
    {"Qabs_all", "[W]"}, {"Itrans", "[W]"}, {"TT,h", "[°C]"}, {"TT,c", "[°C]"}, {"Trm", "[°C]"},
    {"WT", "[-]"}};
// clang-format on
} // namespace

Real ZonePpd(Real pmv) { return PpdFromPmv(pmv); }

ZoneHourlyInput ZoneHourlyInputOf(const S_Data_Zone &zone, const S_Variant_Data &variant) {
    using kv::ZoneRealSeries;
    using kv::ZoneSeriesSlot;
    ZoneHourlyInput in;
    const S_ZoneResultSeries &s = zone.ResultSeries;
    // Walk.TeHourly stays unset here, because this vector changes its address when the input is
    // moved into the table; the constructor sets the pointer.
    in.TeHourly.reserve(variant.Climate.Values().size());
    for (const ClimateHour &hour : variant.Climate.Values())
        in.TeHourly.push_back(hour.Te);
    ZoneWalkInput &w = in.Walk;
    w.StepsPerHour = std::max(1, variant.StepsPerHour);
    w.HourCount = variant.HourCounter;
    w.StartHour = variant.StartHour;
    // The pointers go to the vector objects and not to their elements, so they survive a run that
    // clears and refills the series. Only the lengths change, which is why they are tested at each
    // access.
    w.resTz = &ZoneRealSeries(s, ZoneSeriesSlot::resTz);
    w.resTr = &ZoneRealSeries(s, ZoneSeriesSlot::resTr);
    w.resQhc = &ZoneRealSeries(s, ZoneSeriesSlot::resQhc);
    w.resWT = &s.IntSeries;
    w.ComfortOn = zone.CHK_TC == 1;
    w.AValue = zone.A_VALUE;
    in.resPMV = &ZoneRealSeries(s, ZoneSeriesSlot::resPMV);
    in.resQsi = &ZoneRealSeries(s, ZoneSeriesSlot::resQsi);
    in.resQinf = &ZoneRealSeries(s, ZoneSeriesSlot::resQinf);
    in.resQvent = &ZoneRealSeries(s, ZoneSeriesSlot::resQvent);
    in.resQcoup = &ZoneRealSeries(s, ZoneSeriesSlot::resQcoup);
    in.resQic = &ZoneRealSeries(s, ZoneSeriesSlot::resQic);
    in.resQir = &ZoneRealSeries(s, ZoneSeriesSlot::resQir);
    in.resQabs = &ZoneRealSeries(s, ZoneSeriesSlot::resQabs);
    in.resItrans = &ZoneRealSeries(s, ZoneSeriesSlot::resItrans);
    in.HeatSetPoint = &zone.HeatSetPoint;
    in.CoolSetPoint = &zone.CoolSetPoint;
    in.TeRunningMean = &zone.TeRunningMean;
    in.Weekdays = &variant.WeekdayTexts.Values();
    in.HeatingOn = zone.CHK_HL == 1;
    in.CoolingOn = zone.CHK_CL == 1;
    return in;
}

ZoneHourlyTable::ZoneHourlyTable(ZoneHourlyInput input) : in_(std::move(input)) {
    // Must follow the move, since the pointer has to name the vector inside in_. The row count
    // below comes last because it is formed from the finished walk input.
    in_.Walk.TeHourly = &in_.TeHourly;
    in_.Walk.StepsPerHour = std::max(1, in_.Walk.StepsPerHour);
    rows_ = ZoneWalkRowCount(in_.Walk);
}

Real ZoneHourlyTable::SimulationHour(int r) const {
    return kv::RowTime(in_.Walk.StartHour, in_.Walk.StepsPerHour, r);
}

Real ZoneHourlyTable::Step(const std::vector<Real> *series, int r) const {
    // The flows of data row r (r >= 1) are the series' element r - 1; a series shorter than the
    // rows (a quantity the run did not record) reads 0.
    if (!series || r < 1 || static_cast<std::size_t>(r - 1) >= series->size())
        return 0;
    return (*series)[static_cast<std::size_t>(r - 1)];
}

bool ZoneHourlyTable::Available(int r) const {
    // rows_ is the count at construction and the second count is the present one. The table never
    // grows beyond the first and shrinks with the second while a run refills the series.
    return r >= 0 && static_cast<std::size_t>(r) < rows_ &&
           static_cast<std::size_t>(r) < ZoneWalkRowCount(in_.Walk);
}

int ZoneHourlyTable::SeriesColumn(int series) {
    // Columns 0 and 1 (the time) and 13 and 14 (Qic and Qir) have no series; the chart shows the
    // last two as their sum, so series 11 maps to column 15.
    static const int Columns[SeriesCount] = {2,  3,  4,  5,  6,  7,  8,  9,  10,
                                             11, 12, 15, 16, 17, 18, 19, 20, 21};
    return series >= 0 && series < SeriesCount ? Columns[series] : -1;
}

Real ZoneHourlyTable::Value(int r, int c) const {
    if (!Available(r))
        return NaN;
    return ValueOf(Row(r), r, c);
}

// Expects an available row and its own walk, as it tests neither. Column 1 exists as text only and
// gives NaN through the default case.
Real ZoneHourlyTable::ValueOf(const ZoneWalkRow &row, int r, int c) const {
    switch (c) {
    case 0:
        return SimulationHour(r);
    case 2:
        return row.Te;
    case 3:
        return row.Tz;
    case 4:
        return row.Top;
    case 5:
        return in_.Walk.ComfortOn ? Step(in_.resPMV, r) : 0;
    case 6:
        // Needs its own test for r > 0: Step gives a PMV of 0 for the start state, and the PPD of
        // a PMV of 0 is 5 %, not 0.
        return in_.Walk.ComfortOn && r > 0 ? ZonePpd(Step(in_.resPMV, r)) : 0;
    case 7:
        return row.Qh;
    case 8:
        return row.Qc;
    case 9:
        // The three columns from here on show the recorded series with the opposite sign; coupling
        // and the gains below keep theirs.
        return -Step(in_.resQsi, r);
    case 10:
        return -Step(in_.resQinf, r);
    case 11:
        return -Step(in_.resQvent, r);
    case 12:
        return Step(in_.resQcoup, r);
    case 13:
        return Step(in_.resQic, r);
    case 14:
        return Step(in_.resQir, r);
    case 15:
        return Step(in_.resQic, r) + Step(in_.resQir, r);
    case 16:
        return Step(in_.resQabs, r);
    case 17:
        return Step(in_.resItrans, r);
    case 18:
        // NaN marks a side that is not calculated, so that it differs from a set point of 0
        // degrees; Cell shows it as "-".
        return in_.HeatingOn ? HourlyAt(in_.HeatSetPoint, row.h) : NaN;
    case 19:
        return in_.CoolingOn ? HourlyAt(in_.CoolSetPoint, row.h) : NaN;
    case 20:
        return HourlyAt(in_.TeRunningMean, row.h);
    case 21:
        return static_cast<Real>(row.WT);
    default:
        return NaN;
    }
}

namespace {
// Whether series i has a point at data row r of an available row.
bool HasSeriesPoint(const ZoneHourlyInput &in, int series, int r) {
    if (ZoneHourlyTable::SeriesColumn(series) < 0)
        return false;
    // Series 3 and 4 are PMV and PPD. Without comfort they keep the point of the start state,
    // whose value is 0, and lose those of all later rows.
    if ((series == 3 || series == 4) && r > 0 && !in.Walk.ComfortOn)
        return false;
    return !(series == 14 && !in.HeatingOn) && !(series == 15 && !in.CoolingOn);
}
} // namespace

std::size_t ZoneHourlyTable::SeriesRows(int series) const {
    const std::size_t rows = std::min(rows_, ZoneWalkRowCount(in_.Walk));
    // Row 1 can stand for all later rows, because HasSeriesPoint distinguishes only r = 0 from r >
    // 0. With comfort off and 100 rows, series 3 fails here and gets 1 below; a set point series
    // whose side is off gets 0.
    if (rows > 1 && HasSeriesPoint(in_, series, 1))
        return rows;
    return rows > 0 && HasSeriesPoint(in_, series, 0) ? 1 : 0;
}

bool ZoneHourlyTable::SeriesPoint(int series, int r, Real &value) const {
    // On false, `value` keeps what the caller had in it.
    if (!Available(r) || !HasSeriesPoint(in_, series, r))
        return false;
    value = Value(r, SeriesColumn(series));
    return true;
}

void ZoneHourlyTable::SeriesPoints(int r, Real (&values)[SeriesCount],
                                   bool (&has)[SeriesCount]) const {
    const bool available = Available(r);
    // The walk is formed only for an available row; otherwise an empty one stands in, which the
    // loop never reads as every has[s] is false.
    const ZoneWalkRow row = available ? Row(r) : ZoneWalkRow{};
    for (int s = 0; s < SeriesCount; ++s) {
        has[s] = available && HasSeriesPoint(in_, s, r);
        values[s] = has[s] ? ValueOf(row, r, SeriesColumn(s)) : 0;
    }
}

void ZoneHourlyTable::SeriesPoints(int r, const int *series, std::size_t count,
                                   Real *values) const {
    if (Available(r)) {
        SeriesPoints(Row(r), r, series, count, values);
        return;
    }
    std::fill(values, values + count, Real(0));
}

void ZoneHourlyTable::SeriesPoints(const ZoneWalkRow &row, int r, const int *series,
                                   std::size_t count, Real *values) const {
    for (std::size_t i = 0; i < count; ++i) {
        const int s = series[i];
        // A series number outside 0 to 17 also gives 0, since HasSeriesPoint refuses it before
        // ValueOf is reached.
        values[i] = HasSeriesPoint(in_, s, r) ? ValueOf(row, r, SeriesColumn(s)) : 0;
    }
}

std::string ZoneHourlyTable::Cell(int row, int c) const {
    if (c < 0 || c >= ColumnCount)
        return "";
    // Table rows 0 and 1 are the title and the unit, and a negative row reads as the title. Data
    // row 0 is therefore table row 2.
    if (row < 2)
        return Titles[c][row < 0 ? 0 : row];
    const int r = row - 2;
    if (!Available(r))
        return "";
    switch (c) {
    case 0:
        return kv::FixedText(SimulationHour(r), 15, 8);
    case 1: {
        // The weekday of the hour the first column names; the row's time comes from its index,
        // so a sub-hourly step never reads as "00:59".
        const Real t = SimulationHour(r);
        // The small addend is half a unit of the eighth decimal and catches rounding just below a
        // full hour: 47.999999997 becomes 48.000000002 and counts as hour 48, not 47.
        const long long k = static_cast<long long>(std::floor(static_cast<double>(t) + 5e-9));
        static const std::vector<std::string> none;
        return kv::WeekdayTextAt(in_.Weekdays ? *in_.Weekdays : none, k) + "  " + kv::DateLabel(t) +
               " ";
    }
    case 2:
        return kv::FixedText(Value(r, c), 12, 1);
    case 3:
    case 4:
        return kv::FixedText(Value(r, c), 12, 2);
    case 5:
        if (r == 0)
            return "0.0";
        return in_.Walk.ComfortOn ? kv::FixedText(Value(r, c), 12, 2) : "0.0";
    case 6:
        if (r == 0)
            return "0.0";
        return in_.Walk.ComfortOn ? kv::FixedText(Value(r, c), 12, 1) : "0";
    case 18:
    case 19: {
        const Real v = Value(r, c);
        return std::isnan(static_cast<double>(v)) ? "-" : kv::FixedText(v, 12, 1);
    }
    case 20:
        return kv::FixedText(Value(r, c), 12, 2);
    case 21:
        return std::to_string(Row(r).WT);
    default:
        // The start state has no flows, so its text is fixed; this also keeps the negative zero
        // that the sign change yields for some columns out of the text.
        if (r == 0)
            return "0.0";
        return kv::FixedText(Value(r, c), 15, 1);
    }
}
