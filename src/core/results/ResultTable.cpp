/*
 * Helpers shared by the result tables: they read cells back as numbers, join hourly climate to a
 * row's time, average steps into hours, and format numbers and dates. DateLabel relies on
 * DayMonthOf for the calendar part.
 */
#include "core/results/ResultTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/base/Numbers.h"
#include "core/base/Schedule.h"
#include "core/engine/ClimateFile.h"

namespace kv {

// stold reads a leading number and ignores text after it; it throws on text such as "-" or on a
// number out of range, which becomes false here.
bool CellNumber(const ResultTable &table, int dataRow, int column, Real &out) {
    const std::string t = table.Cell(dataRow + table.TitleRows(), column);
    if (t.empty())
        return false;
    try {
        std::size_t used = 0;
        out = std::stold(t, &used);
        return used > 0;
    } catch (...) {
        return false;
    }
}

Real RowJoinedTe(const std::vector<ClimateHour> *climate, int startHour, int n, long long r,
                 Real missing) {
    if (!climate || climate->empty())
        return missing;
    const std::vector<ClimateHour> &c = *climate;
    const int hours = static_cast<int>(std::min<std::size_t>(c.size(), HoursPerYear));
    // With start hour 0 and 4 steps per hour, row 6 lies halfway between indices 0 and 1, so Te 2
    // and 4 give 3.
    return RowJoinedHourly(startHour, n, r, hours,
                           [&](int h) { return c[static_cast<std::size_t>(h)].Te; });
}

std::string FixedText(Real value, int precision, int decimals) {
    if (!std::isfinite(static_cast<double>(value)))
        return "";
    // Precision 10 with 2 decimals gives a limit of 10^8.
    const Real limit = std::pow(10.0L, static_cast<Real>(precision - decimals));
    if (std::fabs(value) >= limit)
        return FormatGeneral(value, precision);
    return FormatFixed(value, decimals);
}

std::vector<Real> HourlyMeans(const ResultTable &table, int column, int n) {
    std::vector<Real> out;
    if (n < 1 || column < table.LabelColumns())
        return out;
    const int rows = table.DataRows();
    // With n = 4 and 10 data rows the groups are 1-4 and 5-8; row 9 is dropped.
    for (int first = 1; first + n <= rows; first += n) {
        Real sum = 0;
        for (int r = first; r < first + n; ++r) {
            const Real v = table.Value(r, column);
            if (!std::isfinite(static_cast<double>(v)))
                return {};
            sum += v;
        }
        out.push_back(sum / n);
    }
    return out;
}

void DayMonthOf(int dayOfYear, int &day, int &month) {
    static const int kStart[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    // The second modulo brings negative days into range: -1 becomes 364, 31 December.
    dayOfYear = ((dayOfYear % 365) + 365) % 365;
    month = 1;
    while (month < 12 && dayOfYear >= kStart[month])
        ++month;
    day = dayOfYear - kStart[month - 1] + 1;
}

std::string DateLabel(Real hourOfYear) {
    // Rounding before the split lets minutes carry over: 1.9999 h becomes 120 minutes, shown as
    // 02:00.
    const long long minutes = std::llround(static_cast<double>(hourOfYear * 60));
    const int dayOfYear = static_cast<int>(minutes / 1440);
    const int inDay = static_cast<int>(minutes % 1440);
    int day = 1, month = 1;
    DayMonthOf(dayOfYear, day, month);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d/%02d:%02d", day, month, inDay / 60, inDay % 60);
    return buf;
}

} // namespace kv
