/*
 * Works out how much of a facade rectangle is shaded by the horizon, an overhang and side fins,
 * and how its view is divided among those projections, the sky and the ground. The hourly loop
 * computes one sun position per hour, and the routine for a single sun turns it into three
 * separate fractions and their limited sum. The horizon is handled here by sectors, while overhang
 * and fin areas come from the shading helpers and are divided by the facade area. The view factors
 * are a separate path without a sun: the caller passes in the horizon's sky factor. No state is
 * kept between calls.
 */
#include "core/engine/ProjectionShading.h"

#include <algorithm>
#include <cmath>

#include "core/base/DegreeTrig.h"
#include "core/engine/Shading.h"
#include "core/engine/ViewFactor.h"

namespace kv {

namespace {

constexpr Real Pi = PiReal;

Real Clip01(Real v) { return std::clamp(v, Real(0), Real(1)); }

// Finds the sector the sun stands in and compares its obstruction with the sun's height. When the
// sun is 90 deg or more off the facade normal no sector is taken, so distance and height stay 0.
Real HorizonFraction(const ProjectionGeometry &g, const ProjectionSun &sun) {
    Real delta = std::fabs(static_cast<Real>(g.Azimuth) - sun.AzimuthEnd);
    // Takes the short way round through north: a facade at 10 deg and a sun at 350 deg differ by
    // 340, which becomes 20.
    if (delta > 180)
        delta = 360 - delta;
    const Real start = HorizonSectorStart(g.Azimuth, sun.TrueSolarTime);
    Real distance = 0, height = 0;
    // The loop has no break, so the last sector starting below the sun's azimuth wins. For a south
    // facade the start is 90; a sun at 200 passes k = 0 to 4 (90 to 180) and fails at 202.5, which
    // leaves sector 4.
    for (int k = 0; k < 8; ++k)
        if (delta < 90 && sun.AzimuthEnd > Real(22.5) * k + start) {
            distance = g.SectorDistance[static_cast<std::size_t>(k)];
            height = g.SectorHeight[static_cast<std::size_t>(k)];
        }
    // The shadow's top on the facade above its foot, as a share of its height.
    const Real shadedHeight =
        (height - g.GroundDistance) - std::tan(sun.AltitudeEnd * Pi / 180) * distance;
    // With a height of 10 at distance 8, ground distance 0 and the sun at 45 deg, the shadow
    // reaches 10 - 8 = 2, half of a facade 4 high. A facade without height gives 0 instead of a
    // division by zero.
    return g.Height > 0 ? Clip01(shadedHeight / g.Height) : 0;
}

} // namespace

Real HorizonSectorStart(int azimuth, Real trueSolarTime) {
    const Real a = static_cast<Real>(azimuth);
    if (azimuth >= 90 && azimuth <= 270)
        return a - 90;
    // The eight sectors span 180 deg and cross north here, so the start must match the sun's 0 to
    // 360 scale. A facade at 45 starts at -45 in the morning and at 315 in the afternoon, where a
    // sun at 350 falls into sector 1.
    if (azimuth < 90)
        return trueSolarTime <= 12 ? a - 90 : a + 270;
    // The mirrored case: a facade at 300 starts at -150 in the morning, so a sun at 20 falls into
    // sector 7, and at 210 in the afternoon.
    return trueSolarTime <= 12 ? a - 450 : a - 90;
}

// The horizon reads the End fields of the sun, overhang and fins the Mean fields, so a caller has
// to fill both sets.
ProjectionFractions ProjectionShadingForSun(const ProjectionGeometry &g, const ProjectionSun &sun) {
    ProjectionFractions f;
    const Real facade = g.Width * g.Height;
    if (g.Horizon)
        f.Horizon = HorizonFraction(g, sun);
    if (g.Overhang) {
        // When facade and sun lie on opposite sides of north, both side offsets take one value: a
        // facade at 30 with the sun at 340 uses B2 twice, a facade at 330 with the sun at 20 uses
        // B1 twice.
        Real b1 = g.OverhangB1, b2 = g.OverhangB2;
        if (g.Azimuth < 90 && sun.AzimuthMean > 180)
            b1 = b2;
        if (g.Azimuth > 270 && sun.AzimuthMean < 180)
            b2 = b1;
        const Real area =
            OverhangShading(b2, b1, g.OverhangA, g.Width, g.Height, g.OverhangP,
                            static_cast<Real>(g.Azimuth), sun.AzimuthMean, sun.AltitudeMean);
        if (facade > 0)
            f.Overhang = Clip01(area / facade);
    }
    if (g.SideFins) {
        Real p1 = g.Fin1P, a1 = g.Fin1A, b1 = g.Fin1B;
        Real p2 = g.Fin2P, a2 = g.Fin2A, b2 = g.Fin2B;
        // The same rule as for the overhang, but depth, upper offset and side offset must change
        // together, since they describe one fin.
        if (g.Azimuth < 90 && sun.AzimuthMean > 180)
            p1 = p2, a1 = a2, b1 = b2;
        if (g.Azimuth > 270 && sun.AzimuthMean < 180)
            p2 = p1, a2 = a1, b2 = b1;
        const Real area =
            SideFinShading(b2, b1, a2, a1, g.Width, g.Height, p2, p1, static_cast<Real>(g.Azimuth),
                           sun.AzimuthMean, sun.AltitudeMean);
        if (facade > 0)
            f.Fins = Clip01(area / facade);
    }
    f.Total = Clip01(f.Horizon + f.Overhang + f.Fins);
    return f;
}

Real HorizonSkyFactor(const ProjectionGeometry &g) {
    if (!g.Horizon || g.HorizonDirectOnly)
        return 1;
    Real sky = 0;
    for (std::size_t k = 0; k < 8; ++k) {
        const Real d = g.SectorDistance[k], h = g.SectorHeight[k];
        // The angle from the zenith down to the obstruction's top. An open sector gives 90 deg and
        // its full eighth; with d equal to h it is 45 deg and leaves 1 - 0.707 = 0.293 of that
        // eighth.
        const Real gamma = h > 0 && d > 0 ? std::atan(d / h) : Pi * Real(0.5);
        sky += Pi * Real(22.5) / 180 * (1 - std::cos(gamma));
    }
    return sky / Pi;
}

ProjectionViewFactors ProjectionViewFactorsOf(const ProjectionGeometry &g, Real skyHorizonFactor,
                                              Real skyShare) {
    skyShare = std::clamp<Real>(skyShare, 0, 1);
    ProjectionViewFactors v;
    if (g.Overhang && g.OverhangP > 0)
        v.Overhang = ViewFactorPerpendicularCommonEdge(0, g.OverhangP, g.Height + g.OverhangA,
                                                       g.OverhangA, g.Width) +
                     ViewFactorPerpendicularOffset(g.OverhangB1, g.OverhangA, g.OverhangP, g.Width,
                                                   g.Height) +
                     ViewFactorPerpendicularOffset(g.OverhangB2, g.OverhangA, g.OverhangP, g.Width,
                                                   g.Height);
    // Width and height change places against the overhang, because a fin stands along the vertical
    // edge. A fin of depth 0 keeps its factors at 0.
    if (g.SideFins && g.Fin1P > 0) {
        v.Fin1 =
            ViewFactorPerpendicularCommonEdge(0, g.Fin1P, g.Width + g.Fin1B, g.Fin1B, g.Height);
        v.Fin1Upper = ViewFactorPerpendicularOffset(g.Fin1A, g.Fin1B, g.Fin1P, g.Height, g.Width);
        v.Fin1Lower = ViewFactorPerpendicularOffset(g.Fin1A2, g.Fin1B, g.Fin1P, g.Height, g.Width);
    }
    if (g.SideFins && g.Fin2P > 0) {
        v.Fin2 =
            ViewFactorPerpendicularCommonEdge(0, g.Fin2P, g.Width + g.Fin2B, g.Fin2B, g.Height);
        v.Fin2Upper = ViewFactorPerpendicularOffset(g.Fin2A, g.Fin2B, g.Fin2P, g.Height, g.Width);
        v.Fin2Lower = ViewFactorPerpendicularOffset(g.Fin2A2, g.Fin2B, g.Fin2P, g.Height, g.Width);
    }
    // A fin beside the facade hides sky and ground in equal halves, its upper part only sky, its
    // lower part only ground. With share 0.5, overhang 0.1, Fin1 0.08 and upper and lower 0.01
    // each, the sky keeps 0.35 and the ground 0.45, and all parts add up to 1.
    v.Sky = (skyShare - v.Overhang - Real(0.5) * v.Fin1 - v.Fin1Upper - Real(0.5) * v.Fin2 -
             v.Fin2Upper) *
            skyHorizonFactor;
    v.Ground =
        (1 - skyShare - Real(0.5) * v.Fin1 - v.Fin1Lower - Real(0.5) * v.Fin2 - v.Fin2Lower) *
        skyHorizonFactor;
    return v;
}

void HourlyProjectionShading(const ProjectionGeometry &g, const SolarSite &site,
                             std::span<Real> hourly) {
    // Without projections the zeros are written with no sun computed; they must still be written,
    // as the span may hold old values.
    if (!g.Horizon && !g.Overhang && !g.SideFins) {
        for (std::size_t m = 1; m < hourly.size(); ++m)
            hourly[m] = 0;
        return;
    }
    for (std::size_t m = 1; m < hourly.size(); ++m) {
        const int counter = static_cast<int>(m);
        const SunHour h = ComputeSunHour(counter, static_cast<Real>(60 * (counter % 24)), site);
        // Every part of the shading with the hour's sun: the end of the hour (horizon) or the
        // mean of its start and end (overhang, fins) shaded the hour as a later or a lower sun.
        ProjectionSun sun;
        sun.TrueSolarTime = h.sun.trueSolarTime;
        sun.AzimuthEnd = h.sun.azimuth;
        sun.AltitudeEnd = h.sun.altitude;
        sun.AzimuthMean = h.sun.azimuth;
        sun.AltitudeMean = h.sun.altitude;
        hourly[m] = ProjectionShadingForSun(g, sun).Total;
    }
}

} // namespace kv
