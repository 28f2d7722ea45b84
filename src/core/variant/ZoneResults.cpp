#include "core/variant/ZoneResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/Calendar.h"
#include "core/engine/Weekdays.h"
#include "core/platform/RunState.h"

namespace kv {

namespace {
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

Real At(const std::vector<Real> *v, long long i) {
    if (!v || i < 0 || static_cast<size_t>(i) >= v->size())
        return 0;
    return (*v)[static_cast<size_t>(i)];
}
} // namespace

int MonthOfHour(int hour) {
    static const int kStart[12] = {0,    744,  1416, 2160, 2880, 3624,
                                   4344, 5088, 5832, 6552, 7296, 8016};
    int m = 0;
    while (m < 11 && hour >= kStart[m + 1])
        ++m;
    return m;
}

ZoneResultTable::ZoneResultTable(ZoneResultInput input) : in_(std::move(input)) {
    if (in_.StepsPerHour < 1)
        in_.StepsPerHour = 1;
    long long rows =
        in_.HourCount > 0 ? static_cast<long long>(in_.StepsPerHour) * (in_.HourCount - 1) + 1 : 0;
    // No series is read past its end: a run stopped early or a record from elsewhere may hold
    // fewer values than the counter says.
    for (const ZoneResultZone &z : in_.Zones) {
        rows = std::min<long long>(rows, z.Tz ? static_cast<long long>(z.Tz->size()) : 0);
        rows = std::min<long long>(rows, z.Qz ? static_cast<long long>(z.Qz->size()) + 1 : 0);
    }
    dataRows_ = static_cast<int>(std::max<long long>(rows, 0));
}

Real ZoneResultTable::HourOfYear(int r) const {
    return RowTime(in_.StartHour, in_.StepsPerHour, r);
}

Real ZoneResultTable::Te(int r) const {
    return RowJoinedTe(in_.Climate, in_.StartHour, in_.StepsPerHour, r, 0);
}

Real ZoneResultTable::Tz(int zone, int r) const {
    return At(in_.Zones[static_cast<size_t>(zone)].Tz, r);
}

Real ZoneResultTable::Qz(int zone, int r) const {
    return r == 0 ? 0 : At(in_.Zones[static_cast<size_t>(zone)].Qz, r - 1);
}

Real ZoneResultTable::Qtot(int r) const {
    if (zonesSummed_ == zoneCount() && r >= 0 && static_cast<std::size_t>(r) < qtot_.size())
        return qtot_[static_cast<std::size_t>(r)];
    Real a = 0;
    for (int j = 0; j < zoneCount(); ++j)
        a += Qz(j, r);
    return a;
}

bool ZoneResultTable::SumLoads(int zones) {
    if (zonesSummed_ == 0)
        qtot_.assign(static_cast<std::size_t>(dataRows_), 0);
    // Zone by zone in their order, each row's sum takes its terms in the order Qtot adds them.
    const int end = std::min(zoneCount(), zonesSummed_ + std::max(zones, 1));
    for (; zonesSummed_ < end; ++zonesSummed_)
        for (int r = 1; r < dataRows_; ++r)
            qtot_[static_cast<std::size_t>(r)] += Qz(zonesSummed_, r);
    return zonesSummed_ < zoneCount();
}

Real ZoneResultTable::Value(int r, int c) const {
    if (r < 0 || r >= dataRows_)
        return NaN;
    if (c == 0)
        return HourOfYear(r);
    if (c == 2)
        return Te(r);
    const int z = zoneCount();
    if (c >= 3 && c < 3 + z)
        return Tz(c - 3, r);
    if (c >= 3 + z && c < 3 + 2 * z)
        return Qz(c - 3 - z, r);
    if (c == 3 + 2 * z)
        return Qtot(r);
    return NaN;
}

std::string ZoneResultTable::Cell(int row, int c) const {
    const int z = zoneCount();
    if (row < 2) {
        if (c == 0)
            return row == 0 ? "Simulation-Hour" : "[h]";
        if (c == 1)
            return row == 0 ? "Time" : "DD.MM/hh:mm";
        if (c == 2)
            return row == 0 ? "Te" : "[°C]";
        if (c >= 3 && c < 3 + z)
            return row == 0 ? "Tz" + std::to_string(c - 2) + ": " + ZoneName(c - 3) : "[°C]";
        if (c >= 3 + z && c < 3 + 2 * z)
            return row == 0 ? "Qz" + std::to_string(c - 2 - z) + ": " + ZoneName(c - 3 - z) : "[W]";
        if (c == 3 + 2 * z)
            return row == 0 ? "Qtot" : "[W]";
        return "";
    }
    const int r = row - 2;
    if (r >= dataRows_)
        return "";
    if (c == 0)
        return FixedText(HourOfYear(r), 12, 8);
    if (c == 1) {
        // The weekday follows the hour as the first column shows it.
        const Real t = HourOfYear(r);
        const long long k = static_cast<long long>(std::floor(static_cast<double>(t) + 5e-9));
        static const std::vector<std::string> none;
        const std::string &wd = WeekdayTextAt(in_.Weekdays ? *in_.Weekdays : none, k);
        return wd + " " + DateLabel(t) + " ";
    }
    if (c == 2 || (c >= 3 && c < 3 + z))
        return FixedText(Value(r, c), 6, 2);
    if (c >= 3 + z && c <= 3 + 2 * z) {
        if (r == 0)
            return "0.0";
        return FixedText(Value(r, c), 10, 1);
    }
    return "";
}

ZoneResultSummary ZoneResultTable::Summary() const {
    SummaryWalk walk(*this);
    // A year of many zones is long: the windows repaint between its weeks where the caller lets
    // them.
    while (walk.Next(256))
        PieceOfWorkDone();
    return walk.Result();
}

bool ZoneResultTable::SummaryWalk::Next(int rows) {
    const ZoneResultTable &t = table_;
    const int n = t.in_.StepsPerHour;
    const int first = next_;
    const int end = std::min(t.dataRows_, next_ + std::max(rows, 1));
    const std::size_t count = static_cast<std::size_t>(std::max(end - first, 0));
    rowSum_.assign(count, 0);
    rowPlus_.assign(count, 0);
    rowMinus_.assign(count, 0);
    // The extremes are those a walk row by row finds: the first of the highest (lowest) values in
    // the order of the rows, then of the zones. The rows before this call hold theirs already.
    struct Extreme {
        Real value;
        int row = -1, zone = -1;
        bool TakenBy(Real v, int r, int j, bool higher) const {
            if (higher ? v > value : v < value)
                return true;
            return v == value && row >= 0 && (r < row || (r == row && j < zone));
        }
    };
    Extreme high{s_.Tmax}, low{s_.Tmin};
    // A few zones at a time, row by row: few enough series that their reads stay in the
    // cache's sets, enough that a row's sums are loaded and stored once for them all.
    constexpr int ZonesTogether = 4;
    for (int j0 = 0; j0 < t.zoneCount(); j0 += ZonesTogether) {
        const int j1 = std::min(t.zoneCount(), j0 + ZonesTogether);
        for (int r = first; r < end; ++r) {
            const std::size_t i = static_cast<std::size_t>(r - first);
            Real a = rowSum_[i], plus = rowPlus_[i], minus = rowMinus_[i];
            for (int j = j0; j < j1; ++j) {
                const Real temperature = t.Tz(j, r);
                if (high.TakenBy(temperature, r, j, true))
                    high = {temperature, r, j};
                if (low.TakenBy(temperature, r, j, false))
                    low = {temperature, r, j};
                // Each row's sums take the zones in their order, as a walk row by row adds them.
                const Real q = t.Qz(j, r);
                a += q;
                (q >= 0 ? plus : minus) += q;
            }
            rowSum_[i] = a;
            rowPlus_[i] = plus;
            rowMinus_[i] = minus;
        }
    }
    if (high.zone >= 0) {
        s_.Tmax = high.value;
        s_.TmaxZone = t.ZoneName(high.zone);
    }
    if (low.zone >= 0) {
        s_.Tmin = low.value;
        s_.TminZone = t.ZoneName(low.zone);
    }
    for (; next_ < end; ++next_) {
        const std::size_t i = static_cast<std::size_t>(next_ - first);
        const Real a = rowSum_[i];
        // The peaks are those of whole rows: a running sum over part of the zones is no load
        // the building ever had.
        s_.PeakHeatingW = std::max(s_.PeakHeatingW, a);
        s_.PeakCoolingW = std::max(s_.PeakCoolingW, -a);
        const int m =
            MonthOfHour(std::min(RowStepHour(t.in_.StartHour, n, next_), HoursPerYear - 1));
        s_.HeatingWh[static_cast<size_t>(m)] += rowPlus_[i] / n;
        s_.CoolingWh[static_cast<size_t>(m)] += rowMinus_[i] / n;
    }
    if (next_ < t.dataRows_)
        return true;
    s_.YearHeatingWh = 0;
    s_.YearCoolingWh = 0;
    for (int m = 0; m < 12; ++m) {
        s_.YearHeatingWh += s_.HeatingWh[static_cast<size_t>(m)];
        s_.YearCoolingWh += s_.CoolingWh[static_cast<size_t>(m)];
    }
    return false;
}

ZoneSummaryTexts SummaryTexts(const ZoneResultSummary &s) {
    ZoneSummaryTexts t;
    for (size_t m = 0; m < 12; ++m) {
        t.Heating[m] = FixedText(s.HeatingWh[m] * 0.001L, 10, 1);
        t.Cooling[m] = FixedText(-s.CoolingWh[m] * 0.001L, 10, 1);
    }
    t.Heating[12] = FixedText(s.YearHeatingWh * 0.001L, 10, 1);
    t.Cooling[12] = FixedText(-s.YearCoolingWh * 0.001L, 10, 1);
    t.Qhmax = FixedText(s.PeakHeatingW * 0.001L, 10, 1) + " [kW] (all zones)";
    t.Qcmax = FixedText(s.PeakCoolingW * 0.001L, 10, 1) + " [kW] (all zones)";
    t.Tzmax = " Tz,max = " + FixedText(s.Tmax, 5, 1) + " [°C]  (" + s.TmaxZone + ")";
    t.Tzmin = " Tz,min  = " + FixedText(s.Tmin, 5, 1) + " [°C]  (" + s.TminZone + ")";
    return t;
}

} // namespace kv

#include "core/platform/TreeNode.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace kv {

ZoneResultInput ZoneResultInputOf(TreeNode *node) {
    ZoneResultInput in;
    TVariantData *v = FindVariantData(node);
    TreeNode *vn = FindVariantNode(node);
    if (!v || !vn)
        return in;
    const S_Variant_Data &d = v->VarData;
    in.StartHour = d.StartHour;
    in.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
    in.HourCount = d.HourCounter;
    in.Climate = &d.Climate.Values();
    in.Weekdays = &d.WeekdayTexts.Values();
    for (std::size_t i = 0; i < vn->Count(); ++i) {
        TData_Zone *zone = AsZone(NodeElement(vn->Item(i)));
        if (!zone || zone->IsAnyLock())
            continue;
        const S_ZoneResultSeries &s = zone->ZoneData.ResultSeries;
        in.Zones.push_back({zone->NAME, &ZoneRealSeries(s, ZoneSeriesSlot::resTz),
                            &ZoneRealSeries(s, ZoneSeriesSlot::resQhc)});
    }
    return in;
}

} // namespace kv
