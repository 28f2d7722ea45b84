/*
 * Turns a window's typed texts and the rows of its run into numbers an editor can draw. The curve
 * and timetable functions build fresh results from their arguments, and the check reports through
 * the flag and list it is handed. The monthly sums take two passes: each table row goes through
 * Add into its month and into the year, and only then is the summed irradiance divided by the
 * number of rows.
 */
#include "core/adjacent/AdjWindowViews.h"

#include <cmath>
#include <optional>

#include "core/base/Numbers.h"
#include "core/results/ResultTable.h"
#include "core/variant/ZoneResults.h"
#include "core/zoneloads/ZoneLoadFrame.h"

std::array<ADJOpticalCurve, ADJOpticalRows> ADJOpticalCurves(const ADJOpticalTexts &optics,
                                                             int panes) {
    std::array<ADJOpticalCurve, ADJOpticalRows> curves;
    const std::size_t absorbing = panes >= 1 && panes <= 3 ? static_cast<std::size_t>(panes) : 3;
    for (std::size_t row = 0; row < ADJOpticalRows; ++row) {
        // Rows 3 to 5 hold the absorption of panes 1 to 3. With two panes, row 5 is skipped but
        // its curve stays in the array, empty, so a row keeps its index.
        if (row >= 3 && row - 3 >= absorbing)
            continue;
        // Column 3 lands at 30 on the angle axis. A cell that does not parse leaves a gap in the
        // curve, not a point at zero.
        for (std::size_t column = 0; column < ADJOpticalColumns; ++column)
            if (const std::optional<Real> v = kv::ParseReal(optics[row][column]))
                curves[row].emplace_back(10 * static_cast<Real>(column), *v);
    }
    return curves;
}

std::vector<Real> ADJShadingHours(const std::vector<TScheduleLine> &lines, bool daylightSaving) {
    std::vector<Real> hours(HoursPerYear, 0);
    kv::AddScheduleLines(ConvertZoneLoadSchedule(lines, ADJShadingShape), hours, {},
                         daylightSaving);
    return hours;
}

void CheckADJShadingTimetable(const TADJWindow &w, bool &valid, TTextList &messages) {
    // An empty timetable is a line in the list, not a box.
    if (w.SHADING == 2 && w.TT.empty()) {
        messages.push_back("*  External Shading: Schedule:  No Line(s) defined!");
        valid = false;
    }
    static const ZoneLoadScheduleCheck check{
        nullptr,
        "External Shading: Schedule-Line ",
        "External Shading: Schedule <HOUR>: \n\rSecond value must be greater than first value!",
        "External Shading: Schedule <DAY>: \n\rSecond value must be greater than first value!",
        "External Shading: Schedule <WEEK>: \n\rSecond value must be greater than first value!",
        " : Shading",
        0,
        1,
        nullptr,
        0,
        0};
    CheckZoneLoadSchedule(w.TT, check, valid, messages);
}

namespace {
void Add(ADJWindowMonth &m, Real sun, Real flow, Real load, Real area, Real hours) {
    // NaN stands for a value the table does not have; letting one into a sum would turn the whole
    // month into NaN.
    const auto known = [](Real v) { return !std::isnan(static_cast<double>(v)); };
    if (known(sun)) {
        if (area > 0)
            m.Irradiance += sun / area;
        m.SolarIn += sun * hours / 1000;
    }
    if (known(flow)) {
        m.Flow += flow * hours / 1000;
        // The sign of the flow picks the sum, so Loss is zero or negative. With half-hour steps, a
        // flow of -200 W under a load of 500 W adds -0.1 kWh to both Flow and Loss.
        if (known(load) && load > 0)
            (flow > 0 ? m.Gain : m.Loss) += flow * hours / 1000;
    }
    ++m.Steps;
}
} // namespace

ADJWindowMonthly ADJWindowMonthlyValues(const kv::ResultTable &table, int sunColumn, int flowColumn,
                                        int loadColumn, Real glazingArea, int stepsPerHour) {
    ADJWindowMonthly out;
    const Real hours = 1 / static_cast<Real>(stepsPerHour > 0 ? stepsPerHour : 1);
    const Real nan = std::nan("");
    for (int r = 0; r < table.DataRows(); ++r) {
        // The step ends at the row's time; its middle names the month.
        const Real middle = (table.X(r) - 2) * 24 - hours / 2;
        long long hour = static_cast<long long>(std::floor(static_cast<double>(middle)));
        // The remainder of a negative hour is negative in C++; adding a year and reducing again
        // turns hour -1 into the last hour of the year.
        hour = ((hour % HoursPerYear) + HoursPerYear) % HoursPerYear;
        const int month = kv::MonthOfHour(static_cast<int>(hour));
        const Real sun = table.Value(r, sunColumn), flow = table.Value(r, flowColumn);
        const Real load = loadColumn >= 0 ? table.Value(r, loadColumn) : nan;
        Add(out.Months[static_cast<std::size_t>(month)], sun, flow, load, glazingArea, hours);
        Add(out.Year, sun, flow, load, glazingArea, hours);
    }
    for (ADJWindowMonth *m = out.Months.data(); m != out.Months.data() + 12; ++m)
        if (m->Steps > 0)
            m->Irradiance /= m->Steps;
    // The year is divided by its own steps, so longer months weigh more than in a mean of the
    // twelve monthly means.
    if (out.Year.Steps > 0)
        out.Year.Irradiance /= out.Year.Steps;
    return out;
}
