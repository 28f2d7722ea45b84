/*
 * Turns the last run's series into table rows. AirExchangeResultInputOf collects pointers into the
 * variant, the zone and the record, the constructor settles the number of data rows, and Cell adds
 * two title rows and formats what Value, Mark and HourValue return. Row 0 is the start state, so
 * the zone temperature is read at r but the heat flows at r - 1. The table keeps pointers rather
 * than copies, so the data must outlive it.
 */
#include "core/airexchange/AirExchangeResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/Weekdays.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace kv {

namespace {
// Stands for "no value here", as distinct from a true 0.
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// A missing series or an index outside it reads as 0, so series of different lengths can share one
// table.
Real At(const std::vector<Real> *v, long long i) {
    if (!v || i < 0 || static_cast<std::size_t>(i) >= v->size())
        return 0;
    return (*v)[static_cast<std::size_t>(i)];
}

Real Hourly(const std::vector<Real> &v, int h) {
    return h >= 0 && static_cast<std::size_t>(h) < v.size() ? v[static_cast<std::size_t>(h)] : 0;
}

// clang-format off
const char *const Titles[2][11] = {
    {"Simulation-Hour", "Time", "Heating/", "Te", "Tz", "n", "n++", "Qinf", "Tin", "n-vent", "Qvent"},
    {"[h]", "DD.MM/hh:mm", "Cooling", "[°C]", "[°C]", "[1/h]", "[1/h]", "[W]", "[°C]", "[1/h]", "[W]"}};
// clang-format on
} // namespace

AirExchangeResultTable::AirExchangeResultTable(AirExchangeResultInput input)
    : in_(std::move(input)) {
    if (in_.StepsPerHour < 1)
        in_.StepsPerHour = 1;
    // Two steps an hour over 25 hours give 2 * 24 + 1 = 49 rows. The product is formed in long
    // long so that it cannot overflow an int.
    long long rows =
        in_.HourCount > 0 ? static_cast<long long>(in_.StepsPerHour) * (in_.HourCount - 1) + 1 : 0;
    // A series shorter than the run (cleared after it, or a stopped run) ends the table there.
    rows = std::min<long long>(rows, in_.Tz ? static_cast<long long>(in_.Tz->size()) : 0);
    // Value relies on this: its row check lets nothing through without a record, so it can
    // dereference the pointer.
    if (!in_.Record)
        rows = 0;
    dataRows_ = static_cast<int>(std::max<long long>(rows, 0));
}

Real AirExchangeResultTable::HourValue(int r) const {
    return RowTime(in_.StartHour, in_.StepsPerHour, r);
}

int AirExchangeResultTable::ArrayHour(int r) const {
    // Limited to the last index of the year, as the final row can lie beyond it.
    return std::min(RowStepHour(in_.StartHour, in_.StepsPerHour, r), HoursPerYear - 1);
}

bool AirExchangeResultTable::VentilationOn() const {
    return in_.Record && in_.Record->CHOICE_VENT != 0;
}

std::string AirExchangeResultTable::Mark(int r) const {
    if (r < 1)
        return "-";
    // Row r shows the step that led to it, hence r - 1. Positive values mean heating and negative
    // ones cooling, each shown if that calculation was switched on.
    const Real q = At(in_.Qhc, r - 1);
    if (in_.HeatingCalculated && q > 0)
        return "H";
    if (in_.CoolingCalculated && q < 0)
        return "C";
    return "-";
}

Real AirExchangeResultTable::Value(int r, int c) const {
    if (r < 0 || r >= dataRows_)
        return NaN;
    const S_Data_Luftw &d = *in_.Record;
    const int j = ArrayHour(r);
    switch (c) {
    case 0:
        return HourValue(r);
    case 2: {
        const std::string m = Mark(r);
        return m == "H" ? 1 : m == "C" ? -1 : 0;
    }
    case 3:
        return RowJoinedTe(in_.Climate, in_.StartHour, in_.StepsPerHour, r, 0);
    case 4:
        return At(in_.Tz, r);
    case 5: {
        Real n = Hourly(d.HourlyAirChange, j);
        // The extra air change counts just for steps in which it was flagged: 0.5 with an extra
        // 1.5 shows 2 when flagged and 0.5 otherwise. Row 0 has no step before it and shows the
        // basic rate.
        const bool flagged = r >= 1 && static_cast<std::size_t>(r - 1) < d.ExtraAirFlags.size() &&
                             d.ExtraAirFlags[static_cast<std::size_t>(r - 1)];
        if ((d.CHOICE == 2 || d.CHOICE == 5) && flagged && (d.CHK_addNA || d.CHK_addN))
            n += Hourly(d.HourlyExtraAirChange, j);
        return n;
    }
    case 6:
        return in_.WindColumn ? Hourly(d.HourlyWindSpeed, j) : Hourly(d.HourlyExtraAirChange, j);
    case 7:
        // The sign is turned for display. Row 0 has no step of its own and repeats the first one,
        // so rows 0 and 1 show the same value.
        return -At(in_.Qinf, r == 0 ? 0 : r - 1);
    case 8:
        return VentilationOn() ? Hourly(d.HourlyInletTemp, j) : NaN;
    case 9:
        return VentilationOn() ? Hourly(d.HourlyVentRate, j) : NaN;
    case 10:
        return VentilationOn() ? -At(in_.Qvent, r == 0 ? 0 : r - 1) : NaN;
    default:
        return NaN;
    }
}

std::string AirExchangeResultTable::Cell(int row, int c) const {
    if (c < 0 || c >= 11)
        return "";
    if (row < 2) {
        if (c == 6 && in_.WindColumn)
            return row == 0 ? "v-Wind" : "[m/s]";
        return Titles[row][c];
    }
    const int r = row - 2;
    if (r >= dataRows_)
        return "";
    switch (c) {
    case 0:
        return FixedText(HourValue(r), 12, 8);
    case 1: {
        const Real t = HourValue(r);
        // Half-hour rows must stay in their hour: 5.5 + 0.4 = 5.9 still floors to 5. The 5e-9
        // lifts a time just below a whole hour through rounding, such as 6.999999999, to 7.
        const Real shift = in_.StepsPerHour == 2 ? 0.4 : 0;
        // The hour as the first column writes it; hour 8760 has no entry of its own and shows
        // the year's last hour.
        long long k = static_cast<long long>(std::floor(static_cast<double>(t + shift) + 5e-9));
        k = std::min<long long>(k, HoursPerYear - 1);
        // Static, so the reference used without weekday texts needs no new vector for each cell.
        static const std::vector<std::string> none;
        return WeekdayTextAt(in_.Weekdays ? *in_.Weekdays : none, k) + " " + DateLabel(t) + " ";
    }
    case 2:
        return Mark(r);
    case 3:
    case 4:
        return FixedText(Value(r, c), 6, 2);
    case 5:
        return FixedText(Value(r, c), 8, 2);
    case 6:
        return FixedText(Value(r, c), 8, in_.WindColumn ? 1 : 2);
    case 7:
        return FixedText(Value(r, c), 10, 1);
    case 8:
    case 9:
        // Empty text rather than a formatted NaN.
        return VentilationOn() ? FixedText(Value(r, c), 8, 2) : "";
    case 10:
        return VentilationOn() ? FixedText(Value(r, c), 10, 1) : "";
    default:
        return "";
    }
}

AirExchangeResultInput AirExchangeResultInputOf(TreeNode *node, const S_Data_Luftw &record,
                                                bool windColumn) {
    AirExchangeResultInput in;
    in.Record = &record;
    in.WindColumn = windColumn;
    TVariantData *v = FindVariantData(node);
    TData_Zone *zone = FindZoneOfNode(node);
    // Without a variant or zone Tz stays null, and the table then has its title rows but no data.
    if (!v || !zone)
        return in;
    const S_Variant_Data &d = v->VarData;
    in.StartHour = d.StartHour;
    in.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
    in.HourCount = d.HourCounter;
    in.Climate = &d.Climate.Values();
    in.Weekdays = &d.WeekdayTexts.Values();
    const S_ZoneResultSeries &s = zone->ZoneData.ResultSeries;
    in.Tz = &ZoneRealSeries(s, ZoneSeriesSlot::resTz);
    in.Qinf = &ZoneRealSeries(s, ZoneSeriesSlot::resQinf);
    in.Qvent = &ZoneRealSeries(s, ZoneSeriesSlot::resQvent);
    in.Qhc = &ZoneRealSeries(s, ZoneSeriesSlot::resQhc);
    in.HeatingCalculated = zone->ZoneData.CHK_HL != 0;
    in.CoolingCalculated = zone->ZoneData.CHK_CL != 0;
    return in;
}

} // namespace kv
