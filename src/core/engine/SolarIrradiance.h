#pragma once
// Irradiance on a tilted plane from the horizontal beam and diffuse irradiance of the climate:
// beam by the geometry of the hour's sun (Solar.h, SunHour), diffuse by the anisotropic sky of
// Perez et al. (1990), ground-reflected by an isotropic ground. Conventions as in Solar.h.
//
// The public routines take everything per call; the hourly step of a run uses the kv forms,
// which compute the sun and the sky of an hour once and then each surface with a few
// multiplications (same formulas, same results).

#include "core/base/Real.h"
#include "core/engine/Solar.h"

// Beam irradiance on the plane [W/m2]; 0 while the sun does not rise within the hour.
Real BeamIrradianceTilted(int hourIndex, Real minutes, Real surfaceAzimuth, Real beamHorizontal,
                          Real slope, Real latitude, Real longitude, Real refMeridian);

// Diffuse irradiance on the plane [W/m2], Perez anisotropic sky; a slope below 1 degree gives
// the horizontal diffuse irradiance; never negative.
Real DiffuseIrradianceTilted(int hourIndex, Real minutes, Real surfaceAzimuth,
                             Real diffuseHorizontal, Real beamHorizontal, Real slope, Real latitude,
                             Real longitude, Real refMeridian);

// Ground-reflected irradiance on the plane [W/m2]; never negative.
Real ReflectedIrradianceTilted(Real slope, Real diffuseHorizontal, Real beamHorizontal,
                               Real groundReflectance);

namespace kv {

// A plane's orientation with its trigonometry, computed once per surface.
struct SurfacePlane {
    Real azimuth = 180; // deg from north
    Real slope = 90;    // deg
    Real sinSlope = 1;
    Real cosSlope = 0;
    Real cosAzimuthSouth = 1; // of azimuth - 180
    Real sinAzimuthSouth = 0;
};

SurfacePlane MakeSurfacePlane(Real azimuth, Real slope);

// One row of the Perez coefficient table (F1 = f11 + f12 Delta + f13 Z, F2 = f21 + f22 Delta +
// f23 Z, Z in radians).
struct PerezCoefficients {
    Real f11, f12, f13, f21, f22, f23;
};

// Upper bounds of the sky-clearness bins 1 to 7 (bin 8 is open above).
inline constexpr Real PerezClearnessBounds[7] = {1.065L, 1.23L, 1.5L, 1.95L, 2.8L, 4.5L, 6.2L};

// The published all-sites coefficients of 1990 for the eight clearness bins.
const PerezCoefficients &PerezCoefficientsOfBin(int bin); // bin 0..7

// Clearness bin (0..7) of a sky clearness epsilon.
int PerezClearnessBin(Real epsilon);

// The sky of one hour: the sun and the horizontal irradiances reduced to the numbers every
// surface needs.
struct SkyHour {
    bool sunUp = false;
    Real diffuseHorizontal = 0; // W/m2, not below 0
    Real beamHorizontal = 0;    // W/m2, not below 0
    Real beamNormal = 0;        // W/m2, the horizontal beam over max(cos Z, cos 86 deg)
    Real clearness = 1;         // epsilon
    Real brightness = 0;        // Delta
    int bin = 0;
    Real f1 = 0;                     // circumsolar share
    Real f2 = 0;                     // horizon brightening
    Real circumsolarDenominator = 1; // max(cos 85 deg, cos Z)
};

SkyHour ComputeSkyHour(const SunHour &sun, Real diffuseHorizontal, Real beamHorizontal);

Real BeamOnPlane(const SunHour &sun, const SkyHour &sky, const SurfacePlane &plane);
Real DiffuseOnPlane(const SunHour &sun, const SkyHour &sky, const SurfacePlane &plane);
Real ReflectedOnPlane(const SkyHour &sky, const SurfacePlane &plane, Real groundReflectance);
// The beam on the plane of the hour `sun` from the horizontal beam alone (BeamIrradianceTilted
// for a caller that has the hour's sun already).
Real BeamOnPlaneOf(const SunHour &sun, Real beamHorizontal, const SurfacePlane &plane);

// Cosine of the angle of incidence of the hour's sun.
inline Real CosHourIncidence(const SunHour &sun, const SurfacePlane &p) {
    const SunInstant &s = sun.sun;
    const Real c = s.tiltSouth * p.cosAzimuthSouth * p.sinSlope +
                   s.tiltWest * p.sinAzimuthSouth * p.sinSlope + s.level * p.cosSlope;
    return c < -1 ? Real(-1) : (1 < c ? Real(1) : c);
}

// What stays the same over a year of hours on one plane: the plane, its view of the isotropic
// sky ((1 + cos slope) / 2) and of the reflecting ground (reflectance (1 - cos slope) / 2), and
// the floor of cos Z under the beam (cos 86 deg).
struct PlaneShares {
    SurfacePlane plane;
    Real isotropic = 0;
    Real reflected = 0;
    Real cosBeamCap = 0;
};

PlaneShares MakePlaneShares(const SurfacePlane &plane, Real groundReflectance);

// An hour's BeamOnPlane, and DiffuseOnPlane + ReflectedOnPlane, to the last bit; the angle of
// incidence is worked out once for both. Inline: a run asks for it for every surface and hour.
struct PlaneIrradiance {
    Real beam = 0;
    Real diffuse = 0;
};

// A plane of slope below 1 degree lies flat: its diffuse light is the horizontal one.
inline bool LiesFlat(const SurfacePlane &p) { return p.slope < 1.0L; }

// IrradianceOnPlane for a plane known to lie flat (`Flat`) or known not to: a year of hours on
// one plane asks once.
template <bool Flat>
inline PlaneIrradiance IrradianceOnPlaneOf(const SunHour &sun, const SkyHour &sky,
                                           const PlaneShares &s) {
    const auto nonNegative = [](Real x) { return x > 0 ? x : Real(0); };
    const SurfacePlane &p = s.plane;
    const auto incidence = [&] { return nonNegative(CosHourIncidence(sun, p)); };
    PlaneIrradiance out;
    Real a = 0;
    if (sun.sunUp) {
        a = incidence();
        out.beam =
            sky.beamHorizontal * a / (sun.cosZenith < s.cosBeamCap ? s.cosBeamCap : sun.cosZenith);
    }
    Real diffuse;
    if constexpr (Flat)
        diffuse = sky.diffuseHorizontal;
    else if (sky.diffuseHorizontal <= 0)
        diffuse = 0;
    else if (sky.f1 == 0 && sky.f2 == 0)
        diffuse = nonNegative(sky.diffuseHorizontal * s.isotropic);
    else {
        if (!sun.sunUp)
            a = incidence();
        diffuse = nonNegative(sky.diffuseHorizontal *
                              ((1 - sky.f1) * s.isotropic +
                               sky.f1 * a / sky.circumsolarDenominator + sky.f2 * p.sinSlope));
    }
    out.diffuse = diffuse + nonNegative(s.reflected * (sky.diffuseHorizontal + sky.beamHorizontal));
    return out;
}

inline PlaneIrradiance IrradianceOnPlane(const SunHour &sun, const SkyHour &sky,
                                         const PlaneShares &s) {
    return LiesFlat(s.plane) ? IrradianceOnPlaneOf<true>(sun, sky, s)
                                : IrradianceOnPlaneOf<false>(sun, sky, s);
}

} // namespace kv
