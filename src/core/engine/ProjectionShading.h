#pragma once
// Shading of a facade rectangle (a wall or a window) by the horizon, an overhang and two side
// fins, hour by hour, and its view factors to those projections, the sky and the ground. One
// routine for every element kind that has these projections.
#include <array>
#include <span>

#include "core/base/Real.h"
#include "core/engine/Solar.h"

namespace kv {

struct ProjectionGeometry {
    int Azimuth = 180; // of the facade normal [deg], 0 north, 90 east
    Real Width = 0, Height = 0;
    bool Horizon = false, HorizonDirectOnly = false;
    Real GroundDistance = 0;
    std::array<Real, 8> SectorDistance{}, SectorHeight{};
    bool Overhang = false;
    Real OverhangP = 0, OverhangA = 0, OverhangB1 = 0, OverhangB2 = 0;
    bool SideFins = false;
    Real Fin1P = 0, Fin1A = 0, Fin1A2 = 0, Fin1B = 0;
    Real Fin2P = 0, Fin2A = 0, Fin2A2 = 0, Fin2B = 0;
};

// The sun as one hour of the shading loop sees it: true solar time [h] at the hour's start, the
// azimuth and altitude at its end and their means over the hour [deg].
struct ProjectionSun {
    Real TrueSolarTime = 12;
    Real AzimuthEnd = 180;
    Real AltitudeEnd = 0;
    Real AzimuthMean = 180;
    Real AltitudeMean = 0;
};

struct ProjectionFractions {
    Real Horizon = 0, Overhang = 0, Fins = 0;
    Real Total = 0; // the sum, limited to 0..1
};

// Start angle [deg] of the first horizon sector: sectors of 22.5 deg run from the facade's left
// edge, A - 90, taken on the side of north that the sun is on (morning or afternoon).
Real HorizonSectorStart(int azimuth, Real trueSolarTime);

// The shaded fractions of one hour. The horizon term is the shaded part of the facade's height.
ProjectionFractions ProjectionShadingForSun(const ProjectionGeometry &g, const ProjectionSun &sun);

// The share of the diffuse sky radiation the horizon sectors leave (1 without horizon or when it
// shades direct radiation only).
Real HorizonSkyFactor(const ProjectionGeometry &g);

struct ProjectionViewFactors {
    Real Overhang = 0;
    Real Fin1 = 0, Fin1Upper = 0, Fin1Lower = 0;
    Real Fin2 = 0, Fin2Upper = 0, Fin2Lower = 0;
    Real Sky = 0.5L, Ground = 0.5L;
};
// `skyShare` is the sky's share of the surface's view without obstructions (the element's own
// sky view factor; a vertical wall sees half the sky), the rest goes to ground and surroundings.
// The obstructions take their parts from the sky and the ground, and the horizon reduces both.
ProjectionViewFactors ProjectionViewFactorsOf(const ProjectionGeometry &g, Real skyHorizonFactor,
                                              Real skyShare = 0.5L);

// The total shaded fraction for the hour counters m = 1..hourly.size() - 1 into hourly[m]: entry
// m belongs to the hour index m (the clock hour m mod 24 of day m / 24 + 1 to the next) and is
// formed with that hour's sun (SunHour::sun, the middle of its sunlit part) in every field of
// ProjectionSun; entry 0 is left alone.
void HourlyProjectionShading(const ProjectionGeometry &g, const SolarSite &site,
                             std::span<Real> hourly);

} // namespace kv
