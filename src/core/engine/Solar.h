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

// Mean extraterrestrial irradiance on the horizontal plane [W/m2] over the hour from the given
// minute to 60 minutes later; 0 unless the hour-mean altitude is above 0; never negative.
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
struct SunHour {
    int hourIndex = 0;
    Real minutes = 0;
    SunInstant start;
    SunInstant end;
    Real meanAltitude = 0;     // deg
    Real meanAzimuthSouth = 0; // deg, hour mean of (azimuth - 180)
    bool sunUp = false;        // meanAltitude > 0
    Real cosZenith = 0;        // of 90 - meanAltitude
    Real sinZenith = 0;
    Real cosAzimuthSouth = 1; // of meanAzimuthSouth
    Real sinAzimuthSouth = 0;
    Real extraterrestrialNormal = 0; // W/m2
};

SunHour ComputeSunHour(int hourIndex, Real minutes, const SolarSite &site);

// Mean of two azimuths along the shorter arc, so that an hour across north (midnight sun) is
// not averaged to south.
Real MeanAzimuth(Real a, Real b);

} // namespace kv
