/*
 * Turns the series stored by a zone's run into rows, one per time step, and condenses them into
 * monthly sums, duration curves, over-temperature degree hours and comfort counts.
 * ZoneWalkRowCount settles how many rows can be read and ZoneWalkRowAt forms one of them; the
 * evaluations work on rows alone, whether held or formed on demand. They pass over the start
 * state, and the sums are divided by the steps per hour to get from steps to hours. The simplified
 * proof stands apart: it works from a zone's areas and settings and reads no rows.
 */
#include "core/zone/ZoneEvaluation.h"
#include "core/base/Numbers.h"
#include "core/results/ResultTable.h"
#include "core/zone/ZoneRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {
constexpr int HoursInYear = 8760;
// Hours elapsed at the end of January to November in a 365-day year. December needs no entry,
// because MonthOfHour returns 11 for whatever lies past the last one.
constexpr std::array<int, 11> MonthEnds{744,  1416, 2160, 2880, 3624, 4344,
                                        5088, 5832, 6552, 7296, 8016};
} // namespace

// With 4 steps per hour and an hour count of 3 the run stepped through 2 hours, which gives 4 * 2
// + 1 = 9 rows, the extra one being the start state.
std::size_t ZoneWalkRowCount(const ZoneWalkInput &in) {
    const int n = std::max(1, in.StepsPerHour);
    if (in.HourCount < 1 || !in.resTz || !in.resTr)
        return 0;
    // A run cut short stores fewer steps than its hour count promises: the rows follow the
    // series, so no read goes past their end.
    std::size_t count =
        static_cast<std::size_t>(n) * static_cast<std::size_t>(in.HourCount - 1) + 1;
    count = std::min({count, in.resTz->size(), in.resTr->size()});
    // The flow and operating-time series lack the start state, so 8 stored steps still serve 9
    // rows. A null series sets no bound, since ZoneWalkRowAt then fills in zeros.
    if (in.resQhc)
        count = std::min(count, in.resQhc->size() + 1);
    if (in.resWT)
        count = std::min(count, in.resWT->size() + 1);
    return count;
}

// Requires k below ZoneWalkRowCount(in): the reads at k and k - 1 are not checked here.
ZoneWalkRow ZoneWalkRowAt(const ZoneWalkInput &in, std::size_t k) {
    const int n = std::max(1, in.StepsPerHour);
    // Static, so that the reference te stays valid when no hourly series is given.
    static const std::vector<Real> none;
    const std::vector<Real> &te = in.TeHourly ? *in.TeHourly : none;
    ZoneWalkRow r;
    // Row k holds the state after k steps; its hour is the one whose values drove the step that
    // ends there, its outdoor temperature the hourly values joined to the row's time.
    const kv::RowPlace place = kv::RowPlaceOf(n, static_cast<long long>(k));
    r.j = static_cast<int>(place.StepHour);
    r.m = static_cast<int>(place.StepWithin);
    // Hours past the year's end stay on the last one instead of wrapping: start hour 8750 with j =
    // 12 gives 8759, not 8762.
    r.h = std::clamp(in.StartHour + r.j, 0, HoursInYear - 1);
    r.Te = kv::RowJoinedHourly(in.StartHour, n, place,
                               static_cast<int>(std::min<std::size_t>(te.size(), HoursInYear)),
                               [&](int h) { return te[static_cast<std::size_t>(h)]; });
    r.Tz = (*in.resTz)[k];
    const Real tr = (*in.resTr)[k];
    r.Top = in.ComfortOn ? in.AValue * r.Tz + (1 - in.AValue) * tr : (r.Tz + tr) / 2;
    if (k > 0) {
        r.HasFlows = true;
        // State k belongs with flow k - 1, the step that ended in it. The sign splits the flow:
        // 500 gives Qh 500 and Qc 0, while -300 gives Qh 0 and Qc -300.
        const Real q = in.resQhc ? (*in.resQhc)[k - 1] : 0;
        r.Qh = q >= 0 ? q : 0;
        r.Qc = q <= 0 ? q : 0;
        r.WT = in.resWT ? (*in.resWT)[k - 1] : 0;
    } else if (in.resWT && !in.resWT->empty()) {
        // The start state has no step of its own and borrows the first step's flag; HasFlows stays
        // false.
        r.WT = (*in.resWT)[0];
    }
    return r;
}

std::vector<ZoneWalkRow> WalkZoneResults(const ZoneWalkInput &in) {
    std::vector<ZoneWalkRow> rows;
    const std::size_t count = ZoneWalkRowCount(in);
    rows.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        rows.push_back(ZoneWalkRowAt(in, k));
    return rows;
}

int MonthOfHour(int hourOfYear) {
    // Counts the hour as completed, so that it compares with the month ends: hour 743 gives 744
    // and is still January, hour 744 gives 745 and is February.
    const int d = hourOfYear + 1;
    for (int i = 0; i < static_cast<int>(MonthEnds.size()); ++i)
        if (d <= MonthEnds[static_cast<std::size_t>(i)])
            return i;
    return 11;
}

// The month must be 0 to 11. On false, value is left as the caller set it.
bool ZoneMonthly::MeanTe(int month, Real &value) const {
    const auto i = static_cast<std::size_t>(month);
    if (SimHours[i] <= 0)
        return false;
    value = TeSum[i] / SimHours[i];
    return true;
}

bool ZoneMonthly::MeanTz(int month, Real &value) const {
    const auto i = static_cast<std::size_t>(month);
    if (SimHours[i] <= 0)
        return false;
    value = TzSum[i] / SimHours[i];
    return true;
}

Real ZoneMonthly::YearHeatWh() const {
    Real s = 0;
    for (Real v : HeatWh)
        s += v;
    return s;
}

Real ZoneMonthly::YearCoolWh() const {
    Real s = 0;
    for (Real v : CoolWh)
        s += v;
    return s;
}

ZoneMonthlySum::ZoneMonthlySum(int stepsPerHour) : n_(std::max(1, stepsPerHour)) {}

void ZoneMonthlySum::Add(const ZoneWalkRow &r) {
    // The start state closes no step: it is no simulated time of any month.
    if (!r.HasFlows)
        return;
    // The month is looked up once per hour. hour_ starts at -1, which no row from ZoneWalkRowAt
    // carries, so the first row added sets the month.
    if (r.h != hour_) {
        hour_ = r.h;
        month_ = static_cast<std::size_t>(MonthOfHour(r.h));
    }
    const std::size_t i = month_;
    // n_ is a Real, so 1 / n_ keeps its fraction: at 4 steps per hour each step adds 0.25 h, and
    // four steps at 1000 W add up to 1000 Wh.
    s_.TeSum[i] += r.Te / n_;
    s_.TzSum[i] += r.Tz / n_;
    s_.SimHours[i] += 1 / n_;
    s_.HeatWh[i] += r.Qh / n_;
    s_.CoolWh[i] += r.Qc / n_;
    s_.TeMax = std::max(s_.TeMax, r.Te);
    s_.TeMin = std::min(s_.TeMin, r.Te);
    s_.TzMax = std::max(s_.TzMax, r.Tz);
    s_.TzMin = std::min(s_.TzMin, r.Tz);
    s_.PeakHeat = std::max(s_.PeakHeat, r.Qh);
    // Qc is zero or negative, so its sign is turned to keep the peak as a positive load.
    s_.PeakCool = std::max(s_.PeakCool, -r.Qc);
}

ZoneMonthly SumZoneMonthly(const ZoneRows &rows, int stepsPerHour) {
    ZoneMonthlySum s(stepsPerHour);
    for (const ZoneWalkRow r : rows)
        s.Add(r);
    return s.Sums();
}

ZoneDurationCurves ZoneDurationCurvesOf(const ZoneRows &rows, bool operatingHoursDefined) {
    ZoneDurationCurves c;
    for (const ZoneWalkRow r : rows) {
        if (!r.HasFlows)
            continue;
        if (operatingHoursDefined && r.WT == 1) {
            c.Tz.push_back(r.Tz);
            c.Top.push_back(r.Top);
        }
        c.Te.push_back(r.Te);
    }
    // After sorting, element i is a value that at least i + 1 steps reach or exceed. Without
    // defined operating hours the Tz and Top curves stay empty.
    for (auto *v : {&c.Tz, &c.Top, &c.Te})
        std::sort(v->begin(), v->end(), std::greater<Real>());
    return c;
}

Real OverTempReference(int climateRegion, Real userReference) {
    switch (climateRegion) {
    case 0:
        return 25.0L;
    case 1:
        return 26.0L;
    case 2:
        return 27.0L;
    default:
        return userReference;
    }
}

ZoneOverTempSum::ZoneOverTempSum(const OverTempSettings &settings)
    : n_(std::max(1, settings.StepsPerHour)), operating_(settings.OperatingHoursDefined),
      limitKh_(settings.LimitKh) {
    o_.Tref = OverTempReference(settings.ClimateRegion, settings.UserReference);
}

// Rows must come in walk order, because the running total of Top decides which row is the first
// over the limit.
void ZoneOverTempSum::Add(std::size_t k, const ZoneWalkRow &r) {
    if (!r.HasFlows || !operating_ || r.WT != 1)
        return;
    if (r.Tz > o_.Tref) {
        kz_ += r.Tz - o_.Tref;
        ++o_.StepsTz;
    }
    if (r.Top > o_.Tref) {
        ko_ += r.Top - o_.Tref;
        ++o_.StepsTop;
    }
    // The step's own excess is already in ko_, so the row that crosses the limit is the one
    // recorded, and later rows leave it alone. A total equal to the limit does not count.
    if (o_.FirstRowOverLimit < 0 && ko_ / n_ > limitKh_)
        o_.FirstRowOverLimit = static_cast<int>(k);
}

// Works on a copy, so it can be called in the middle of a walk. With 2 steps per hour and three
// steps 1 K over the reference, the degree hours are 3 / 2 = 1.5, while the integer division gives
// 1 whole hour.
ZoneOverTemp ZoneOverTempSum::Result() const {
    ZoneOverTemp o = o_;
    o.KhTz = kz_ / n_;
    o.KhTop = ko_ / n_;
    o.HoursTz = static_cast<Real>(o.StepsTz / n_);
    o.HoursTop = static_cast<Real>(o.StepsTop / n_);
    return o;
}

ZoneOverTemp EvaluateOverTemp(const ZoneRows &rows, int stepsPerHour, bool operatingHoursDefined,
                              int climateRegion, Real userReference, Real limitKh) {
    ZoneOverTempSum sum(
        {stepsPerHour, operatingHoursDefined, climateRegion, userReference, limitKh});
    for (std::size_t k = 0; k < rows.size(); ++k)
        sum.Add(k, rows[k]);
    return sum.Result();
}

ZoneResultsWalk::ZoneResultsWalk(const ZoneWalkInput &in, const OverTempSettings &overTemp)
    : in_(&in), count_(ZoneWalkRowCount(in)), monthly_(in.StepsPerHour), overTemp_(overTemp) {}

namespace {
constexpr std::array<int, 12> MonthStartDay{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

int MonthStart(int monthIndex) {
    return MonthStartDay[static_cast<std::size_t>(std::clamp(monthIndex, 0, 11))];
}

// A category outside 0 to 2 takes the nearest one, which keeps the index within the arrays of
// three limits.
std::size_t CategoryIndex(int category) {
    return static_cast<std::size_t>(std::clamp(category, 0, 2));
}
} // namespace

// Day 0 of month 4 gives 24 * 120 + 1 = 2881, and CoolingEndHourOf gives 24 * 121 = 2904 for the
// same day. Only the month is clamped, not the day.
int CoolingStartHourOf(int dayIndex, int monthIndex) {
    return 24 * (dayIndex + MonthStart(monthIndex)) + 1;
}

int CoolingEndHourOf(int dayIndex, int monthIndex) {
    return 24 * (dayIndex + MonthStart(monthIndex) + 1);
}

Real ComfortFanIncrement(int mode) {
    switch (mode) {
    case 2:
        return 1.8L;
    case 3:
        return 3.0L;
    case 4:
        return 3.6L;
    default:
        return 0;
    }
}

void ComfortBounds(const ComfortFixedLimits &limits, int mode, int category, bool coolingPeriod,
                   Real trm, Real &lower, Real &upper) {
    const std::size_t c = CategoryIndex(category);
    if (mode == 0) {
        lower = coolingPeriod ? limits.LowerCP[c] : limits.LowerHP[c];
        upper = coolingPeriod ? limits.UpperCP[c] : limits.UpperHP[c];
        return;
    }
    // At trm = 20 theta is 6.6 + 18.8 = 25.4. Category index 1 has k = 3, so the limits are 22.4
    // and 28.4, and mode 2 lifts the upper one to 30.2 in the cooling period. The lower limit
    // follows trm only above 15 and the upper only above 10; below that the heating period's fixed
    // limits hold, in the cooling period too.
    const Real theta = 0.33L * trm + 18.8L;
    const Real k = static_cast<Real>(c) + 2;
    lower = trm > 15 ? theta - k : limits.LowerHP[c];
    upper =
        trm > 10 ? theta + k + (coolingPeriod ? ComfortFanIncrement(mode) : 0) : limits.UpperHP[c];
}

ComfortCounts CountComfort(const ZoneRows &rows, const ComfortCountInput &in) {
    std::int64_t underHP = 0, exceedHP = 0, underCP = 0, exceedCP = 0;
    for (const ZoneWalkRow r : rows) {
        const auto h = static_cast<std::size_t>(r.h);
        // Operating time comes from the hourly flags here, not from the row's WT; an hour beyond
        // their end is skipped.
        if (!r.HasFlows || !in.OperatingHours || h >= in.OperatingHours->size() || (*in.OperatingHours)[h] != 1)
            continue;
        const bool cooling = in.CoolingStartHour <= r.h && r.h <= in.CoolingEndHour;
        // An hour without a running mean gets 0, which leads the adaptive modes to the fixed
        // heating limits.
        const Real trm =
            in.TeRunningMean && h < in.TeRunningMean->size() ? (*in.TeRunningMean)[h] : 0;
        Real lower = 0, upper = 0;
        ComfortBounds(in.Limits, in.Mode, cooling ? in.CategoryCP : in.CategoryHP, cooling, trm,
                      lower, upper);
        if (r.Top < lower)
            ++(cooling ? underCP : underHP);
        if (r.Top > upper)
            ++(cooling ? exceedCP : exceedHP);
    }
    // A Real divisor keeps parts of an hour: 3 steps at 4 per hour count as 0.75 h.
    const Real n = std::max(1, in.StepsPerHour);
    return {underHP / n, exceedHP / n, underCP / n, exceedCP / n};
}

bool ComfortPercent(Real hours, Real periodWorkHours, Real &percent) {
    if (periodWorkHours <= 0)
        return false;
    percent = 100 * hours / periodWorkHours;
    return true;
}

namespace {
} // namespace

MonthlySummaryGrid MonthlySummaryTexts(const ZoneMonthly &s, bool heatingOn, bool coolingOn) {
    MonthlySummaryGrid g; // every cell starts empty
    static const char *const months[] = {" January",   " February", " March",    " April",
                                         " May",       " June",     " July",     " August",
                                         " September", " October",  " November", " December"};
    g[0][0] = " MONTH";
    g[0][1] = "    Te";
    g[1][1] = "    [°C]";
    g[0][2] = "    Tz";
    g[1][2] = "    [°C]";
    g[0][4] = "     Q-heating";
    g[1][4] = "       [kWh]";
    g[0][5] = "     Q-cooling";
    g[1][5] = "       [kWh]";
    // Months fill rows 2 to 13, below the two title rows; column 3 stays empty.
    for (int i = 0; i < 12; ++i) {
        auto &row = g[static_cast<std::size_t>(i + 2)];
        const auto mi = static_cast<std::size_t>(i);
        row[0] = months[i];
        Real mean = 0;
        row[1] = s.MeanTe(i, mean) ? kv::FormatFixed(mean, 2) : "---";
        row[2] = s.MeanTz(i, mean) ? kv::FormatFixed(mean, 1) : "---";
        row[4] = kv::FormatFixed(s.HeatWh[mi] / 1000, 1);
        // Wh become kWh, and the negative cooling sum is shown as a positive demand.
        row[5] = kv::FormatFixed(-s.CoolWh[mi] / 1000, 1);
    }
    g[14][0] = " YEAR";
    g[14][4] = kv::FormatFixed(s.YearHeatWh() / 1000, 1);
    g[14][5] = kv::FormatFixed(-s.YearCoolWh() / 1000, 1);
    g[15][0] = " Peak Temperatures:";
    g[15][4] = "Peak Heating / Cooling Load:";
    g[16][0] = " MIN";
    g[16][1] = kv::FormatFixed(s.TeMin, 1);
    g[16][2] = kv::FormatFixed(s.TzMin, 1);
    g[16][4] = "[W]";
    g[16][5] = "[W]";
    g[17][0] = " MAX";
    g[17][1] = kv::FormatFixed(s.TeMax, 1);
    g[17][2] = kv::FormatFixed(s.TzMax, 1);
    g[17][4] = heatingOn ? kv::FormatFixed(s.PeakHeat, 1) : " --,--";
    g[17][5] = coolingOn ? kv::FormatFixed(s.PeakCool, 1) : " --,--";
    return g;
}

FsiSumState CheckFsiSum(Real sum) {
    // Rounded as shown, so that the verdict agrees with the four decimals the user reads.
    const Real rounded = std::strtold(kv::FormatFixed(sum, 4).c_str(), nullptr);
    if (rounded > 1)
        return FsiSumState::Over;
    if (rounded < 1)
        return FsiSumState::Under;
    return FsiSumState::Exact;
}

SimplifiedProof EvaluateSimplifiedProof(const SimplifiedProofInput &in) {
    // [zone type][region][night ventilation][class]
    static constexpr Real S1Table[2][3][2][3] = {
        {{{0.071L, 0.080L, 0.087L}, {0.098L, 0.114L, 0.125L}},
         {{0.056L, 0.067L, 0.074L}, {0.088L, 0.103L, 0.113L}},
         {{0.041L, 0.054L, 0.061L}, {0.078L, 0.092L, 0.101L}}},
        {{{0.013L, 0.020L, 0.025L}, {0.071L, 0.089L, 0.101L}},
         {{0.007L, 0.013L, 0.018L}, {0.060L, 0.081L, 0.092L}},
         {{0.000L, 0.006L, 0.011L}, {0.048L, 0.072L, 0.083L}}}};
    SimplifiedProof p;
    // A region outside A to C has no table values, so it gets no verdict either.
    if (in.ClimateRegion < 0 || in.ClimateRegion > 2 || in.ZoneType < 1 || in.ZoneType > 2)
        return p;
    p.Evaluated = true;
    p.G = in.AN > 0 ? in.CwirkZone / in.AN : 0;
    // Both thresholds belong to the middle class: 50 and 130 give 1, and only values above 130
    // give 2.
    p.ConstructionClass = p.G > 130 ? 2 : (p.G >= 50 ? 1 : 0);
    const bool residential = in.ZoneType == 1;
    p.S[0] = S1Table[residential ? 0 : 1][in.ClimateRegion][in.NightVentilation ? 1 : 0]
                    [p.ConstructionClass];
    p.a = residential ? 0.060L : 0.030L;
    p.b = residential ? 0.231L : 0.115L;
    // Without a floor area the shares stay 0, so S[1] is just a. For a residential zone with a
    // window share of 0.2 it is 0.060 - 0.231 * 0.2 = 0.0138.
    if (in.AN > 0) {
        p.fWG = in.AwTotal / in.AN;
        // The share of tilted windows is taken against the zone's area, as the standard's table
        // defines it, not against the window area.
        p.fneig = in.AwTilted / in.AN;
    }
    p.S[1] = p.a - p.b * p.fWG;
    if (in.AwTotal > 0) {
        p.S[2] = 0.03L * in.AwSunGlazing / in.AwTotal;
        p.fnord = in.AwNorth / in.AwTotal;
    }
    p.S[3] = -0.035L * p.fneig;
    p.S[4] = 0.1L * p.fnord;
    for (Real s : p.S)
        p.Szul += s;
    p.Fulfilled = in.Svor <= p.Szul;
    return p;
}

SimplifiedProof StoreAllowedSolarInput(S_Data_Zone &zone, int climateRegion) {
    const S_ZoneTotals &t = zone.ZoneTotals;
    SimplifiedProofInput in;
    in.ClimateRegion = climateRegion;
    in.ZoneType = zone.ZONE_TYPE;
    in.AN = zone.AN;
    in.CwirkZone = t.CwirkTotal;
    in.AwTotal = t.AreaWinGross;
    in.AwSunGlazing = t.AreaWinLowG;
    in.AwTilted = t.AreaWinRoof;
    in.AwNorth = t.AreaWinNorth;
    in.NightVentilation = t.AddNightAirChange == 1;
    in.Svor = t.SolarInputValue;
    const SimplifiedProof p = EvaluateSimplifiedProof(in);
    // The proof is returned in either case, so a caller must look at Evaluated before using its
    // figures.
    if (p.Evaluated)
        zone.ZoneTotals.SolarInputAllowed = p.Szul;
    return p;
}
