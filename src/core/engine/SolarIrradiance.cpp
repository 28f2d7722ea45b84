#include "core/engine/SolarIrradiance.h"

#include <algorithm>
#include <cmath>

#include "core/base/DegreeTrig.h"

namespace {

// cos 86 deg: the beam is referred to the horizontal through cos Z, which vanishes at sunrise
// and sunset; below 4 deg of altitude the measured horizontal beam is too uncertain to be
// multiplied by more than 1/cos 86 deg (about 14).
const Real CosBeamCap = std::cos(86.0L * kv::RadiansPerDegree);
// cos 85 deg: the floor of the circumsolar denominator in the Perez model.
const Real CosCircumsolarCap = std::cos(85.0L * kv::RadiansPerDegree);
// Perez: kappa for the zenith angle in radians.
constexpr Real PerezKappa = 1.041L;

// Perez, Ineichen, Seals, Michalsky, Stewart (1990), all-sites composite.
constexpr kv::PerezCoefficients PerezTable[8] = {
    {-0.008L, 0.588L, -0.062L, -0.060L, 0.072L, -0.022L},
    {0.130L, 0.683L, -0.151L, -0.019L, 0.066L, -0.029L},
    {0.330L, 0.487L, -0.221L, 0.055L, -0.064L, -0.026L},
    {0.568L, 0.187L, -0.295L, 0.109L, -0.152L, -0.014L},
    {0.873L, -0.392L, -0.362L, 0.226L, -0.462L, 0.001L},
    {1.132L, -1.237L, -0.412L, 0.288L, -0.823L, 0.056L},
    {1.060L, -1.600L, -0.359L, 0.264L, -1.127L, 0.131L},
    {0.678L, -0.327L, -0.250L, 0.156L, -1.377L, 0.251L},
};

// Relative optical air mass, Kasten and Young (1989): finite down to the horizon, where 1/cos Z
// is not.
Real AirMass(Real zenithDeg) {
    const Real z = std::min(zenithDeg, Real(90));
    // x^-1.6364 as exp(-1.6364 ln x): the extended-precision pow is several times slower.
    return 1.0L / (kv::CosDeg(z) + 0.50572L * std::exp(-1.6364L * std::log(96.07995L - z)));
}

Real NonNegative(Real x) { return x > 0 ? x : Real(0); }

} // namespace

namespace kv {

SurfacePlane MakeSurfacePlane(Real azimuth, Real slope) {
    SurfacePlane p;
    p.azimuth = azimuth;
    p.slope = slope;
    SinCosDeg(slope, p.sinSlope, p.cosSlope);
    SinCosDeg(azimuth - 180.0L, p.sinAzimuthSouth, p.cosAzimuthSouth);
    return p;
}

const PerezCoefficients &PerezCoefficientsOfBin(int bin) {
    return PerezTable[std::clamp(bin, 0, 7)];
}

int PerezClearnessBin(Real epsilon) {
    int bin = 0;
    while (bin < 7 && epsilon >= PerezClearnessBounds[bin])
        ++bin;
    return bin;
}

SkyHour ComputeSkyHour(const SunHour &sun, Real diffuseHorizontal, Real beamHorizontal) {
    SkyHour s;
    s.sunUp = sun.sunUp;
    s.diffuseHorizontal = NonNegative(diffuseHorizontal);
    s.beamHorizontal = NonNegative(beamHorizontal);
    s.circumsolarDenominator = std::max(CosCircumsolarCap, sun.cosZenith);
    // Without the sun above the horizon (twilight diffuse) or without diffuse light the sky is
    // taken as isotropic: F1 = F2 = 0.
    if (!sun.sunUp || s.diffuseHorizontal <= 0)
        return s;
    s.beamNormal = s.beamHorizontal / std::max(sun.cosZenith, CosBeamCap);
    const Real zenithDeg = 90.0L - sun.altitude;
    const Real z = zenithDeg * kv::RadiansPerDegree;
    const Real kz3 = PerezKappa * z * z * z;
    s.clearness = ((s.diffuseHorizontal + s.beamNormal) / s.diffuseHorizontal + kz3) / (1 + kz3);
    s.brightness = s.diffuseHorizontal * AirMass(zenithDeg) / sun.extraterrestrialNormal;
    s.bin = PerezClearnessBin(s.clearness);
    const PerezCoefficients &c = PerezTable[s.bin];
    s.f1 = NonNegative(c.f11 + c.f12 * s.brightness + c.f13 * z);
    s.f2 = c.f21 + c.f22 * s.brightness + c.f23 * z;
    return s;
}

// The beam and the sky's diffuse light on a plane are IrradianceOnPlane's: the run reads them from
// it, and one formula serves both (a ground reflectance of 0 adds exactly 0).
Real BeamOnPlane(const SunHour &sun, const SkyHour &sky, const SurfacePlane &p) {
    return IrradianceOnPlane(sun, sky, MakePlaneShares(p, 0)).beam;
}

Real DiffuseOnPlane(const SunHour &sun, const SkyHour &sky, const SurfacePlane &p) {
    return IrradianceOnPlane(sun, sky, MakePlaneShares(p, 0)).diffuse;
}

Real ReflectedOnPlane(const SkyHour &sky, const SurfacePlane &p, Real groundReflectance) {
    return NonNegative(MakePlaneShares(p, groundReflectance).reflected *
                       (sky.diffuseHorizontal + sky.beamHorizontal));
}

PlaneShares MakePlaneShares(const SurfacePlane &plane, Real groundReflectance) {
    PlaneShares s;
    s.plane = plane;
    s.isotropic = (1 + plane.cosSlope) * 0.5L;
    s.reflected = groundReflectance * (1 - plane.cosSlope) * 0.5L;
    s.cosBeamCap = CosBeamCap;
    return s;
}

} // namespace kv

Real BeamIrradianceTilted(int hourIndex, Real minutes, Real surfaceAzimuth, Real beamHorizontal,
                          Real slope, Real latitude, Real longitude, Real refMeridian) {
    return kv::BeamOnPlaneOf(
        kv::ComputeSunHour(hourIndex, minutes, {latitude, longitude, refMeridian}), beamHorizontal,
        kv::MakeSurfacePlane(surfaceAzimuth, slope));
}

Real DiffuseIrradianceTilted(int hourIndex, Real minutes, Real surfaceAzimuth,
                             Real diffuseHorizontal, Real beamHorizontal, Real slope, Real latitude,
                             Real longitude, Real refMeridian) {
    const kv::SunHour sun =
        kv::ComputeSunHour(hourIndex, minutes, {latitude, longitude, refMeridian});
    return kv::DiffuseOnPlane(sun, kv::ComputeSkyHour(sun, diffuseHorizontal, beamHorizontal),
                              kv::MakeSurfacePlane(surfaceAzimuth, slope));
}

Real kv::BeamOnPlaneOf(const SunHour &sun, Real beamHorizontal, const SurfacePlane &plane) {
    SkyHour sky;
    sky.beamHorizontal = NonNegative(beamHorizontal);
    return BeamOnPlane(sun, sky, plane);
}

Real ReflectedIrradianceTilted(Real slope, Real diffuseHorizontal, Real beamHorizontal,
                               Real groundReflectance) {
    kv::SkyHour sky;
    sky.diffuseHorizontal = NonNegative(diffuseHorizontal);
    sky.beamHorizontal = NonNegative(beamHorizontal);
    return kv::ReflectedOnPlane(sky, kv::MakeSurfacePlane(180, slope), groundReflectance);
}
