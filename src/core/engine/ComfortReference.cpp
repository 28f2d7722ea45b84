/*
 * Reduces an hourly outdoor temperature series day by day to daily means, running means and chart
 * bounds, and separately picks summer limit values from a zone type and climate region.
 */
#include "core/engine/ComfortReference.h"

#include <algorithm>
#include <cmath>

#include "core/base/Calendar.h"

OutdoorMeans ComputeOutdoorMeans(std::span<const Real> hourlyTe, Real a, bool hourly) {
    OutdoorMeans means;
    // The hours of the days are written in order, the hours after the last day are zeros.
    if (hourly) {
        means.TeDailyMean.reserve(HoursPerYear);
        means.TeRunningMean.reserve(HoursPerYear);
    }
    // Integer division drops an incomplete last day: 50 values give 2 days.
    const int days = static_cast<int>(std::min<std::size_t>(hourlyTe.size(), HoursPerYear) / 24);

    Real previousDaily = 0;
    Real previousRunning = 0;
    for (int d = 0; d < days; ++d) {
        Real sum = 0;
        for (int h = 24 * d; h < 24 * d + 24; ++h)
            sum += hourlyTe[h];
        const Real daily = sum * (1.0L / 24.0L);
        // Only yesterday's values enter: with a = 0.8, a daily mean of 10 and a running mean of 15
        // give 14.
        const Real running = d == 0 ? daily : (1 - a) * previousDaily + a * previousRunning;
        if (hourly) {
            means.TeDailyMean.insert(means.TeDailyMean.end(), 24, daily);
            means.TeRunningMean.insert(means.TeRunningMean.end(), 24, running);
        }
        means.TrmAxisMin = std::min(means.TrmAxisMin, running);
        means.TrmAxisMax = std::max(means.TrmAxisMax, running);
        previousDaily = daily;
        previousRunning = running;
    }
    if (hourly) {
        means.TeDailyMean.resize(HoursPerYear, 0);
        means.TeRunningMean.resize(HoursPerYear, 0);
    }
    // trunc cuts towards zero, so the extra degree keeps negative minima inside: -3.5 gives -4.
    // The initial 5 and 25 make the axis span at least 4 to 26.
    means.TrmAxisMin = std::trunc(means.TrmAxisMin) - 1;
    means.TrmAxisMax = std::trunc(means.TrmAxisMax) + 1;
    return means;
}

std::optional<Din4108Values> Din4108ReferenceValues(int zoneType, int climateRegion) {
    if ((zoneType != 1 && zoneType != 2) || climateRegion < 0 || climateRegion > 2)
        return std::nullopt;
    return Din4108Values{25.0L + climateRegion, zoneType == 1 ? 1200.0L : 500.0L};
}
