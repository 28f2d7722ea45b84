/*
 * Presents the stored series of a zone as a text grid with two heading rows, a name and a unit for
 * each column, above the data. ZoneLoadResultInputOf collects pointers into the variant and the
 * zone, the constructor fixes the row count from them, and Cell formats on request what Value and
 * HourValue compute. The series are borrowed, not copied, so they must stay alive as long as the
 * table does.
 */
#include "core/zoneloads/ZoneLoadResults.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/engine/Weekdays.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace kv {

namespace {
constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();

// A null series or an index outside it reads as 0, so a series that is absent or shorter than the
// row count shows zeros.
template <class T> Real At(const std::vector<T> *v, long long i) {
    if (!v || i < 0 || static_cast<std::size_t>(i) >= v->size())
        return 0;
    return static_cast<Real>((*v)[static_cast<std::size_t>(i)]);
}
} // namespace

ZoneLoadResultTable::ZoneLoadResultTable(ZoneLoadResultInput input) : in_(std::move(input)) {
    if (in_.StepsPerHour < 1)
        in_.StepsPerHour = 1;
    // Both ends of the time span get a row: 24 hours at 2 steps per hour give 2 * 23 + 1 = 47
    // rows.
    long long rows =
        in_.HourCount > 0 ? static_cast<long long>(in_.StepsPerHour) * (in_.HourCount - 1) + 1 : 0;
    // No row past the zone's series (cleared after the run, or a stopped run).
    rows = std::min<long long>(rows, in_.Tz ? static_cast<long long>(in_.Tz->size()) : 0);
    dataRows_ = static_cast<int>(std::max<long long>(rows, 0));
}

Real ZoneLoadResultTable::HourValue(int r) const {
    return RowTime(in_.StartHour, in_.StepsPerHour, r);
}

Real ZoneLoadResultTable::Te(int r) const {
    return RowJoinedTe(in_.Climate, in_.StartHour, in_.StepsPerHour, r, 0);
}

Real ZoneLoadResultTable::Value(int r, int c) const {
    if (r < 0 || r >= dataRows_)
        return NaN;
    // Tz carries a start value and is read at r, while the other series begin with the first step
    // and are read one entry earlier. Row 5 thus pairs Tz[5] with Qic[4]; row 0 has no step before
    // it and borrows entry 0.
    const long long j = r == 0 ? 0 : r - 1;
    if (c == 0)
        return HourValue(r);
    // The bridges' flow into the zone (the series holds the loss); the first row is the start,
    // before any step has moved heat.
    if (in_.Kind == ZoneLoadResultKind::ThermalBridges)
        return c == 2 ? (r == 0 ? 0 : -At(in_.Qwb, j)) : NaN;
    switch (c) {
    case 2:
        return Te(r);
    case 3:
        return At(in_.Tz, r);
    case 4:
        return At(in_.Qic, j);
    case 5:
        return At(in_.Qir, j);
    case 6:
        return At(in_.Qic, j) + At(in_.Qir, j);
    case 7:
        return At(in_.WT, j);
    default:
        // Column 1, the time label, ends here too: it exists only as text from Cell.
        return NaN;
    }
}

std::string ZoneLoadResultTable::Cell(int row, int c) const {
    static const char *const gains[2][8] = {
        {"Simulation-Hour", "Time", "Te", "Tz", "Qic", "Qir", "Qi_tot", "WT"},
        {"[h]", "DD.MM/hh:mm", "[°C]", "[°C]", "[W]", "[W]", "[W]", "[-]"}};
    static const char *const bridges[2][3] = {{"Simulation-Hour", "Time", "Q-TB"},
                                              {"[h]", "DD.MM/hh:mm", "[W]"}};
    // The column check must come before the heading lookup, as the bridges' headings hold just
    // three entries.
    if (c < 0 || c >= Columns())
        return "";
    const bool g = in_.Kind == ZoneLoadResultKind::Gains;
    if (row < 2)
        return g ? gains[row][c] : bridges[row][c];
    const int r = row - 2;
    if (r >= dataRows_)
        return "";
    if (c == 0)
        return FixedText(HourValue(r), 12, 8);
    if (c == 1) {
        const Real t = HourValue(r);
        const Real shift = in_.StepsPerHour == 2 ? 0.4 : 0;
        // Hour 8760 has no weekday entry of its own: the year's last hour stands for it.
        long long k = static_cast<long long>(std::floor(static_cast<double>(t + shift) + 5e-9));
        k = std::min<long long>(k, HoursPerYear - 1);
        static const std::vector<std::string> none;
        return WeekdayTextAt(in_.Weekdays ? *in_.Weekdays : none, k) + " " + DateLabel(t) + " ";
    }
    if (!g)
        return FixedText(Value(r, c), 8, 1);
    if (c == 2 || c == 3)
        return FixedText(Value(r, c), 5, 2);
    if (c == 7)
        return std::to_string(static_cast<long long>(Value(r, c)));
    return FixedText(Value(r, c), 8, 1);
}

ZoneLoadResultInput ZoneLoadResultInputOf(TreeNode *node, ZoneLoadResultKind kind) {
    ZoneLoadResultInput in;
    in.Kind = kind;
    TVariantData *v = FindVariantData(node);
    TData_Zone *zone = FindZoneOfNode(node);
    // Without a variant or a zone the hour count stays 0 and the pointers null, which makes a
    // table of headings alone.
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
    in.Qic = &ZoneRealSeries(s, ZoneSeriesSlot::resQic);
    in.Qir = &ZoneRealSeries(s, ZoneSeriesSlot::resQir);
    in.Qwb = &ZoneRealSeries(s, ZoneSeriesSlot::resQwb);
    in.WT = &s.IntSeries;
    return in;
}

} // namespace kv
