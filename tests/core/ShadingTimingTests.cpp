#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/Calendar.h"
#include "core/engine/ProjectionShading.h"
#include "core/engine/Solar.h"

// The hourly projection shading of a facade against the shading of the sun's actual path: the
// beam a facade keeps over a day, from the hourly entries as a run at one step per hour reads them
// (entry h for hour h), and from the shading at 12 instants of every hour weighted by cos theta.
// An entry formed with a later or lower sun than the hour's shades an east facade in the morning
// by the next hour's sun (the horizon with the hour's end: 78 % too much beam over the year).

namespace {

constexpr Real PiRad = 3.141592653589793238L;
const kv::SolarSite Site{39.83L, 15.35L, 15.0L};

struct DayBeam {
    Real fromEntries = 0, reference = 0;
};

DayBeam BeamOfDay(const kv::ProjectionGeometry &g, int day) {
    std::vector<Real> entry(HoursPerYear + 1, 0);
    kv::HourlyProjectionShading(g, Site, entry);
    const Real gr = (g.Azimuth - 180) * PiRad / 180;
    DayBeam b;
    for (int h = (day - 1) * 24; h < day * 24; ++h) {
        Real beam = 0;
        for (int j = 0; j < 12; ++j) {
            const kv::SunInstant s = kv::ComputeSunInstant(h, 60 * (h % 24) + 5 * (j + 0.5L), Site);
            const Real c =
                std::max<Real>(0, s.tiltSouth * std::cos(gr) + s.tiltWest * std::sin(gr));
            if (s.level <= 0 || c <= 0)
                continue;
            const kv::ProjectionSun p{s.trueSolarTime, s.azimuth, s.altitude, s.azimuth,
                                      s.altitude};
            beam += c / 12;
            b.reference += c * (1 - kv::ProjectionShadingForSun(g, p).Total) / 12;
        }
        b.fromEntries += beam * (1 - entry[static_cast<std::size_t>(h)]);
    }
    return b;
}

} // namespace

TEST(ShadingTiming, HourlyEntriesFollowTheSunsPathThroughTheHour) {
    kv::ProjectionGeometry horizon;
    horizon.Width = 3;
    horizon.Height = 2;
    horizon.Horizon = true;
    horizon.SectorDistance.fill(10);
    horizon.SectorHeight.fill(6);
    kv::ProjectionGeometry overhang;
    overhang.Width = 3;
    overhang.Height = 2;
    overhang.Overhang = true;
    overhang.OverhangP = 1;
    overhang.OverhangA = 0.2L;
    overhang.OverhangB1 = overhang.OverhangB2 = 0.5L;
    int compared = 0;
    for (kv::ProjectionGeometry g : {horizon, overhang})
        for (int azimuth : {90, 180, 270})
            for (int day : {80, 172, 264, 355}) {
                g.Azimuth = azimuth;
                const DayBeam b = BeamOfDay(g, day);
                // A facade in the horizon's shade nearly all day (east in December) has too
                // little beam left for a ratio.
                if (b.reference < 0.5L)
                    continue;
                ++compared;
                EXPECT_NEAR(b.fromEntries / b.reference, 1, 0.04)
                    << (g.Horizon ? "horizon " : "overhang ") << azimuth << " day " << day;
            }
    EXPECT_GE(compared, 20);
}
