#pragma once
// Sun geometry of the simulation: calendar day, declination, equation of time, true solar time,
// altitude, azimuth, angle of incidence on a plane, extraterrestrial irradiance and the sky
// temperature.
//
// Conventions shared by every caller:
// - angles in degrees; azimuths clockwise from north (90 east, 180 south), the scale of the
//   elements' orientation; slopes 0 horizontal, 90 vertical;
// - an hour index counts the hours of a 365-day year from 0 (1 January, 0:00); its day number is
//   hour index div 24 + 1. Callers pass indexes up to 8761 (the end of the year's last hour and
//   one beyond): the series are periodic, so those simply continue into the next year;
// - "minutes" are clock minutes of the day (local standard time of the reference meridian);
//   they may reach 1440 and beyond when a caller asks for the end of an hour;
// - latitude north positive, longitude and reference meridian east positive.
//
// All routines are pure and defined for every finite input: arguments of asin and acos are
// clamped to [-1, 1] and no formula divides by zero.

#include <vector>

#include "core/base/Real.h"

// Day of the year in a year of 365 days (1 January = 1); 0 for a month outside 1 to 12. The day
// is not checked against the length of the month.
int DayOfYear(int day, int month);

// Equation of time [min] of day n (Fourier series of the usual daylight standard).
Real EquationOfTime(Real dayOfYear);

// Solar declination [deg] of day n.
Real SolarDeclination(Real dayOfYear);

// True solar time [h] at a clock minute of the day of the hour index.
Real TrueSolarTime(int hourIndex, Real minutes, Real longitude, Real refMeridian);

// Solar altitude [deg], 0 while the sun is below the horizon.
Real SolarAltitude(int hourIndex, Real minutes, Real latitude, Real longitude, Real refMeridian);

// Solar azimuth [deg] clockwise from north, 0 to 360, at every latitude. Below the horizon it is
// the azimuth that the formula gives for altitude 0.
Real SolarAzimuth(int hourIndex, Real minutes, Real latitude, Real longitude, Real refMeridian);

// Angle of incidence [deg], 0 to 180, of the sun on a plane at a full clock hour (hours, may be
// 24) of the day of the hour index.
Real IncidenceAngle(int hourIndex, Real surfaceAzimuth, Real slope, Real clockHour,
                    Real refMeridian, Real latitude, Real longitude);

// Angle of incidence [deg], 0 to 180, of the sun of the hour of the hour index (clock hour
// index mod 24 to the next): the sun at the middle of the part of the hour during which it stands
// above the horizon, at the middle of the hour when it does not rise. The weather's hourly sums
// belong to that instant (see SunHour).
Real HourIncidenceAngle(int hourIndex, Real surfaceAzimuth, Real slope, Real refMeridian,
                        Real latitude, Real longitude);

// HourIncidenceAngle of every hour of the year (hour indexes 0 to 8759) into `out`.
void YearIncidenceAngles(Real surfaceAzimuth, Real slope, Real refMeridian, Real latitude,
                         Real longitude, std::vector<Real> &out);
// The same for the hours [first, end) alone (clamped to the year), zeros in the year's others: a
// run reads the hours of its period, and the sun of an hour costs many times its plane's part.
void YearIncidenceAngles(Real surfaceAzimuth, Real slope, Real refMeridian, Real latitude,
                         Real longitude, int first, int end, std::vector<Real> &out);

// Mean extraterrestrial irradiance on the horizontal plane [W/m2] over the hour from the given
// minute to 60 minutes later; 0 unless the sun rises within the hour; never negative.
Real ExtraterrestrialIrradiance(int hourIndex, Real minutes, Real latitude, Real longitude,
                                Real refMeridian);

// Sky temperature [degC] from the air temperature [degC].
Real SkyTemperature(Real airTemperature);

namespace kv {

// Solar constant [W/m2] of the extraterrestrial irradiance.
inline constexpr Real SolarConstant = 1353.056L;

// Extraterrestrial normal irradiance [W/m2] of day n (eccentricity of the earth's orbit).
Real ExtraterrestrialNormalIrradiance(int dayOfYear);

// The sun at one instant: everything the routines above derive from (hour index, minutes,
// site). The altitude is clamped at 0 as the public routines return it.
struct SunInstant {
    int dayOfYear = 1;
    Real declination = 0;    // deg
    Real equationOfTime = 0; // min
    Real trueSolarTime = 0;  // h
    Real hourAngle = 0;      // deg, (t - 12) * 15
    Real altitude = 0;       // deg, not below 0
    Real azimuth = 0;        // deg from north, clockwise
    // Sun-vector coefficients of the angle of incidence on a plane of slope b and azimuth g:
    // cos(theta) = tiltSouth * sin b * cos(g - 180) + tiltWest * sin b * sin(g - 180)
    //              + level * cos b
    Real tiltSouth = 0;
    Real tiltWest = 0;
    Real level = 0;
};

struct SolarSite {
    Real latitude = 0;
    Real longitude = 0;
    Real refMeridian = 0;
};

SunInstant ComputeSunInstant(int hourIndex, Real minutes, const SolarSite &site);

// The sun over one hour, from (hour index, minutes) to (hour index + 1, minutes + 60), the
// pairing every hourly caller uses for the hour's start and end.
//
// The hour's irradiance is a sum over the hour, and a weather year derives its horizontal beam
// from the normal beam with the sun at the hour's middle (the Denver year's beam, diffuse and
// global close at that instant to a few thousandths of cos Z, at a quarter of an hour off by
// ten times more). So the hour's sun (`sun`, and from it altitude, azimuth and zenith) is the
// sun at the middle of the part of the hour during which it stands above the horizon: the
// middle of the hour while it is up throughout, the middle of the rest of the hour in the hour
// of sunrise or sunset, the middle of the hour at night. The mean of the altitudes and azimuths
// at the hour's start and end is not that sun: near noon the altitude is concave in time and the
// azimuth sweeps fast, so the mean stands lower in the sky and south of the sun's path (21 June
// at 39.8 N, 11:30 to 12:30 solar time: 72.4 deg against 73.6 deg), and the beam on a south wall
// came out 8 % too high in that hour (see ENGINE_DESIGN.md, section 10).
struct SunHour {
    int hourIndex = 0;
    Real minutes = 0;
    SunInstant start;   // ComputeSunHour only
    SunInstant end;     // ComputeSunHour only
    SunInstant sun;     // the hour's sun, as above (its azimuth from ComputeSunHour only)
    Real altitude = 0;  // deg, of `sun`; 0 when the sun does not rise within the hour
    bool sunUp = false; // the sun stands above the horizon during part of the hour
    Real cosZenith = 0; // of `sun`, 0 when the sun does not rise within the hour
    Real extraterrestrialNormal = 0; // W/m2
};

SunHour ComputeSunHour(int hourIndex, Real minutes, const SolarSite &site);

// ExtraterrestrialIrradiance of the hour `h` (ComputeSunHour's) at `latitude`: for a caller that
// has the hour's sun already.
Real ExtraterrestrialIrradianceOf(const SunHour &h, Real latitude);

// The hour's sun alone, without start, end and azimuth: what the irradiance on planes needs, at
// about a third of the cost (the hourly tables of a run).
SunHour ComputeHourSun(int hourIndex, Real minutes, const SolarSite &site);

// The sun of the hour from its clock minute ((hourIndex mod 24) x 60) as ComputeHourSun gives it,
// written into `out`: only what the irradiance on a plane reads (`hourIndex`, `minutes`,
// `sunUp`, `altitude`, `cosZenith`, `extraterrestrialNormal`, and of `sun` the day and the sun
// vector tiltSouth, tiltWest, level); the rest of `out` is not written. Kept for the year of the
// last site, which the windows' angles of incidence (HourIncidenceAngle) share.
void IrradianceHourSun(int hourIndex, const SolarSite &site, SunHour &out);

struct SunYear; // the year of hourly suns at the last site asked

// IrradianceHourSun for many hours of one site, the site's year found once. It must not outlive
// a call with another site of any of the sun's functions in between.
class HourSuns {
public:
    explicit HourSuns(const SolarSite &site);
    void At(int hourIndex, SunHour &out) const;

private:
    SolarSite site_;
    SunYear *year_;
};

} // namespace kv
