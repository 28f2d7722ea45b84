#include "core/engine/ComfortReference.h"

#include <algorithm>
#include <cmath>

#include "core/base/Calendar.h"

OutdoorMeans ComputeOutdoorMeans(std::span<const Real> hourlyTe, Real a, bool hourly) {
    OutdoorMeans means;
    if (hourly) {
        means.TeDailyMean.assign(HoursPerYear, 0);
        means.TeRunningMean.assign(HoursPerYear, 0);
    }
    const int days = static_cast<int>(std::min<std::size_t>(hourlyTe.size(), HoursPerYear) / 24);

    Real previousDaily = 0;
    Real previousRunning = 0;
    for (int d = 0; d < days; ++d) {
        Real sum = 0;
        for (int h = 24 * d; h < 24 * d + 24; ++h)
            sum += hourlyTe[h];
        const Real daily = sum * (1.0L / 24.0L);
        const Real running = d == 0 ? daily : (1 - a) * previousDaily + a * previousRunning;
        if (hourly)
            for (int h = 24 * d; h < 24 * d + 24; ++h) {
                means.TeDailyMean[h] = daily;
                means.TeRunningMean[h] = running;
            }
        means.TrmAxisMin = std::min(means.TrmAxisMin, running);
        means.TrmAxisMax = std::max(means.TrmAxisMax, running);
        previousDaily = daily;
        previousRunning = running;
    }
    means.TrmAxisMin = std::trunc(means.TrmAxisMin) - 1;
    means.TrmAxisMax = std::trunc(means.TrmAxisMax) + 1;
    return means;
}

std::optional<Din4108Values> Din4108ReferenceValues(int zoneType, int climateRegion) {
    if ((zoneType != 1 && zoneType != 2) || climateRegion < 0 || climateRegion > 2)
        return std::nullopt;
    return Din4108Values{25.0L + climateRegion, zoneType == 1 ? 1200.0L : 500.0L};
}
