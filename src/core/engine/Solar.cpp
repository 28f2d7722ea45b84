#include "core/engine/Solar.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/DegreeTrig.h"
#include "core/base/RealBits.h"

namespace {

using kv::CosDeg;
using kv::SinDeg;

Real Clamp1(Real x) { return std::clamp(x, Real(-1), Real(1)); }
Real AcosD(Real x) { return std::acos(Clamp1(x)) / kv::RadiansPerDegree; }

int DayOfHourIndex(int hourIndex) { return hourIndex / 24 + 1; }

// The equation of time of a day of the year, kept for every day asked: the ends of each hour ask
// for it, and three general cosines an hour cost as much as the rest of the sun.
Real EquationOfTimeOfDay(int day) {
    constexpr int Days = 368;
    if (day < 0 || day >= Days)
        return EquationOfTime(day);
    thread_local std::array<Real, Days> values{};
    thread_local std::array<bool, Days> known{};
    const auto at = static_cast<std::size_t>(day);
    if (!known[at]) {
        values[at] = EquationOfTime(day);
        known[at] = true;
    }
    return values[at];
}

// The extraterrestrial normal irradiance of a day, kept for every day asked: the run's loop over
// the year's hours asks for it each hour, after the windows' angles have left the day's values
// (ValuesOfDay) on the year's last day.
Real NormalOfDay(int day) {
    constexpr int Days = 368;
    if (day < 0 || day >= Days)
        return kv::ExtraterrestrialNormalIrradiance(day);
    thread_local std::array<Real, Days> values{};
    thread_local std::array<bool, Days> known{};
    const auto at = static_cast<std::size_t>(day);
    if (!known[at]) {
        values[at] = kv::ExtraterrestrialNormalIrradiance(day);
        known[at] = true;
    }
    return values[at];
}

Real TrueSolarTimeOfDay(int day, Real minutes, Real longitude, Real refMeridian) {
    return minutes / 60.0L - (refMeridian - longitude) * 4.0L / 60.0L +
           EquationOfTimeOfDay(day) / 60.0L;
}

// Everything of a day and of a latitude that the instants of an hourly loop share. The
// extended-precision trigonometry costs about 150 ns a call, and a year's loop asks for the same
// day 48 times and for the same latitude throughout, so the last values are kept (per thread, so
// the routines stay pure and safe to call from anywhere).
struct DayValues {
    int day = -1000000;
    Real declination = 0, equationOfTime = 0, sinDelta = 0, cosDelta = 1, normal = 0;
};

const DayValues &ValuesOfDay(int day) {
    thread_local DayValues cache;
    if (cache.day != day) {
        cache.day = day;
        cache.declination = SolarDeclination(day);
        cache.equationOfTime = EquationOfTimeOfDay(day);
        kv::SinCosDeg(cache.declination, cache.sinDelta, cache.cosDelta);
        cache.normal = NormalOfDay(day);
    }
    return cache;
}

struct LatitudeValues {
    Real latitude = 1.0e30L, sinPhi = 0, cosPhi = 1;
};

const LatitudeValues &ValuesOfLatitude(Real latitude) {
    thread_local LatitudeValues cache;
    if (cache.latitude != latitude) {
        cache.latitude = latitude;
        kv::SinCosDeg(latitude, cache.sinPhi, cache.cosPhi);
    }
    return cache;
}

// Solar azimuth from the acos of the spherical triangle with the altitude not below 0 (its sine
// and cosine given). The argument is clamped: at high latitudes (polar day and night) it leaves
// [-1, 1] and the acos would have no value. Where the triangle degenerates (the poles, the sun
// in the zenith) the azimuth follows from the hour angle alone.
Real AzimuthOf(const LatitudeValues &lat, const DayValues &day, Real hourAngle, Real sinW,
               Real cosW, Real sinAlt, Real cosAlt) {
    // An hour angle outside [-180, 180] belongs to the neighbouring day (true solar time below
    // 0 or above 24): fold it, so that the half of the sky is that of the actual sun. Within
    // [-180, 180] this is the rule "morning while t <= 12".
    Real w = hourAngle;
    while (w > 180.0L)
        w -= 360.0L;
    while (w < -180.0L)
        w += 360.0L;
    const Real denominator = lat.cosPhi * cosAlt;
    if (std::fabs(denominator) < 1e-9L) {
        const Real east = sinW * day.cosDelta;
        const Real north = cosW * day.cosDelta * lat.sinPhi - day.sinDelta * lat.cosPhi;
        Real az = 180.0L + std::atan2(east, north) / kv::RadiansPerDegree;
        if (az >= 360.0L)
            az -= 360.0L;
        return az;
    }
    const Real a = AcosD((lat.sinPhi * sinAlt - day.sinDelta) / denominator);
    return w <= 0 ? 180.0L - a : 180.0L + a;
}

// The sunset hour angle [deg] of a day at a latitude: over the day the altitude's sine is
// A cos w + B in the hour angle w, so the sun is up while cos w > -B/A; 360 for a day without
// night, 0 for one without sun. Kept for the last day and latitude (24 hours ask for it).
Real SunsetHourAngle(int dayOfYear, const kv::SolarSite &site) {
    thread_local int lastDay = -1000000;
    thread_local Real lastLatitude = 1.0e30L, lastValue = 0;
    if (dayOfYear == lastDay && site.latitude == lastLatitude)
        return lastValue;
    const DayValues &day = ValuesOfDay(dayOfYear);
    const LatitudeValues &lat = ValuesOfLatitude(site.latitude);
    const Real a = lat.cosPhi * day.cosDelta, b = lat.sinPhi * day.sinDelta;
    Real w;
    if (a <= 1e-12L)
        w = b > 0 ? 360.0L : 0;
    else if (-b / a <= -1)
        w = 360.0L;
    else if (-b / a >= 1)
        w = 0;
    else
        w = AcosD(-b / a);
    lastDay = dayOfYear;
    lastLatitude = site.latitude;
    lastValue = w;
    return w;
}

// The clock minute in the middle of the part of the hour [minutes, minutes + 60] during which the
// sun stands above the horizon, or -1 when it does not rise within the hour.
Real SunlitMiddleMinutes(int hourIndex, Real minutes, const kv::SolarSite &site) {
    const int dayOfYear = DayOfHourIndex(hourIndex);
    const Real halfDay = SunsetHourAngle(dayOfYear, site);
    if (halfDay >= 180.0L)
        return minutes + 30.0L;
    const Real w1 =
        (TrueSolarTimeOfDay(dayOfYear, minutes, site.longitude, site.refMeridian) - 12.0L) * 15.0L;
    const Real w2 = w1 + 15.0L;
    // The day's sunlit arcs [-ws, ws] + 360 k; the hour meets at most two of them. The arcs of
    // the days before and after are looked at only when the hour reaches them: an arc it does not
    // reach gives no length (its end is not after its start) and could not be taken.
    Real bestFrom = 0, bestTo = 0;
    const auto arc = [&](int k) {
        const Real from = std::max(w1, -halfDay + 360.0L * k);
        const Real to = std::min(w2, halfDay + 360.0L * k);
        if (to - from > bestTo - bestFrom)
            bestFrom = from, bestTo = to;
    };
    if (w1 < halfDay - 360.0L)
        arc(-1);
    arc(0);
    if (w2 > -halfDay + 360.0L)
        arc(1);
    if (!(bestTo - bestFrom > 1e-9L))
        return -1;
    return minutes + ((bestFrom + bestTo) * 0.5L - w1) * 4.0L;
}

// The sun's hour angle and direction at `minutes` of a day: every reader of the sun starts here.
struct SunDirection {
    Real trueSolarTime, hourAngle, sinW, cosW;
    Real level, tiltSouth, tiltWest; // direction cosines: up, south, west
};

inline SunDirection DirectionAt(const DayValues &day, const LatitudeValues &lat, Real minutes,
                                const kv::SolarSite &site) {
    SunDirection d;
    d.trueSolarTime = minutes / 60.0L - (site.refMeridian - site.longitude) * 4.0L / 60.0L +
                      day.equationOfTime / 60.0L;
    d.hourAngle = (d.trueSolarTime - 12.0L) * 15.0L;
    kv::SinCosDeg(d.hourAngle, d.sinW, d.cosW);
    d.level = d.cosW * lat.cosPhi * day.cosDelta + lat.sinPhi * day.sinDelta;
    d.tiltSouth = d.cosW * lat.sinPhi * day.cosDelta - lat.cosPhi * day.sinDelta;
    d.tiltWest = d.sinW * day.cosDelta;
    return d;
}

// The sun at an instant; the azimuth (an extended-precision acos) only when asked.
kv::SunInstant InstantAt(int hourIndex, Real minutes, const kv::SolarSite &site, bool azimuth) {
    kv::SunInstant s;
    s.dayOfYear = DayOfHourIndex(hourIndex);
    const DayValues &day = ValuesOfDay(s.dayOfYear);
    const LatitudeValues &lat = ValuesOfLatitude(site.latitude);
    s.declination = day.declination;
    s.equationOfTime = day.equationOfTime;
    const SunDirection d = DirectionAt(day, lat, minutes, site);
    s.trueSolarTime = d.trueSolarTime;
    s.hourAngle = d.hourAngle;
    s.level = d.level;
    s.tiltSouth = d.tiltSouth;
    s.tiltWest = d.tiltWest;
    const Real sinAlt = std::clamp(s.level, Real(0), Real(1));
    s.altitude = std::asin(sinAlt) / kv::RadiansPerDegree;
    if (azimuth)
        s.azimuth =
            AzimuthOf(lat, day, s.hourAngle, d.sinW, d.cosW, sinAlt, std::sqrt(1 - sinAlt * sinAlt));
    return s;
}

// The hour's sun into a SunHour (start and end left to the caller).
void SetHourSun(kv::SunHour &h, int hourIndex, Real minutes, const kv::SolarSite &site,
                bool azimuth) {
    h.hourIndex = hourIndex;
    h.minutes = minutes;
    const Real lit = SunlitMiddleMinutes(hourIndex, minutes, site);
    h.sunUp = lit >= 0;
    h.sun = InstantAt(hourIndex, h.sunUp ? lit : minutes + 30.0L, site, azimuth);
    h.altitude = h.sunUp ? h.sun.altitude : 0;
    h.cosZenith = h.sunUp ? std::clamp(h.sun.level, Real(0), Real(1)) : 0;
    h.extraterrestrialNormal = ValuesOfDay(h.sun.dayOfYear).normal;
}

} // namespace

int DayOfYear(int day, int month) {
    static constexpr int Offsets[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 1 || month > 12)
        return 0;
    return day + Offsets[month - 1];
}

Real EquationOfTime(Real dayOfYear) {
    const Real x = 360.0L * dayOfYear / 365.0L;
    return 0.0066L + 7.3525L * CosDeg(x + 85.9L) + 9.9359L * CosDeg(2 * x + 108.9L) +
           0.3387L * CosDeg(3 * x + 105.2L);
}

Real SolarDeclination(Real dayOfYear) {
    const Real x = 360.0L * dayOfYear / 365.0L;
    return 0.3948L - 23.2559L * CosDeg(x + 9.1L) - 0.3915L * CosDeg(2 * x + 5.4L) -
           0.1764L * CosDeg(3 * x + 26.0L);
}

Real TrueSolarTime(int hourIndex, Real minutes, Real longitude, Real refMeridian) {
    return TrueSolarTimeOfDay(DayOfHourIndex(hourIndex), minutes, longitude, refMeridian);
}

Real SolarAltitude(int hourIndex, Real minutes, Real latitude, Real longitude, Real refMeridian) {
    return kv::ComputeSunInstant(hourIndex, minutes, {latitude, longitude, refMeridian}).altitude;
}

Real SolarAzimuth(int hourIndex, Real minutes, Real latitude, Real longitude, Real refMeridian) {
    return kv::ComputeSunInstant(hourIndex, minutes, {latitude, longitude, refMeridian}).azimuth;
}

Real IncidenceAngle(int hourIndex, Real surfaceAzimuth, Real slope, Real clockHour,
                    Real refMeridian, Real latitude, Real longitude) {
    const kv::SunInstant s =
        kv::ComputeSunInstant(hourIndex, clockHour * 60.0L, {latitude, longitude, refMeridian});
    const Real g = surfaceAzimuth - 180.0L;
    const Real cosTheta = s.tiltSouth * CosDeg(g) * SinDeg(slope) +
                          s.tiltWest * SinDeg(g) * SinDeg(slope) + s.level * CosDeg(slope);
    return AcosD(cosTheta);
}

namespace kv {

// What the irradiance on planes and the angle of incidence read of an hour's sun: the sun vector
// and the hour's altitude, -1 for an hour without sun (the cosine of the zenith and the normal
// irradiance follow from the level and the day as SetHourSun forms them). Held by the year of
// suns below, which the header names, so not in the unnamed namespace.
struct SunVector {
    Real tiltSouth = 0, tiltWest = 0, level = 0, altitude = 0;
};

} // namespace kv

namespace {

using kv::SunVector;

// The hour's sun from its clock minute, as the irradiance on planes and the angle of incidence
// read it.
// ComputeHourSun's values without a SunHour, whose start and end instants would be set up and
// copied for nothing.
SunVector ComputeSunVector(int hourIndex, const kv::SolarSite &site) {
    const Real minutes = static_cast<Real>(hourIndex % 24) * 60.0L;
    const Real lit = SunlitMiddleMinutes(hourIndex, minutes, site);
    const bool sunUp = lit >= 0;
    // The instant's direction alone; the altitude's asin only for an hour with sun (the others'
    // is not read).
    const SunDirection d = DirectionAt(ValuesOfDay(DayOfHourIndex(hourIndex)),
                                       ValuesOfLatitude(site.latitude),
                                       sunUp ? lit : minutes + 30.0L, site);
    SunVector v;
    v.level = d.level;
    v.tiltSouth = d.tiltSouth;
    v.tiltWest = d.tiltWest;
    v.altitude = sunUp ? std::asin(std::clamp(v.level, Real(0), Real(1))) / kv::RadiansPerDegree : Real(-1);
    return v;
}

} // namespace

namespace kv {

// The year of hourly suns at one site: every window of a project asks for the same 8760 of them,
// the run asks for them again for the irradiance of every surface, and the sun costs many times
// the plane's part. Kept for the last site asked; each hour is computed when first asked.
struct SunYear {
    std::array<kv::RealBits, 3> site{};
    std::vector<SunVector> vectors;
    std::vector<unsigned char> known;

    const SunVector &At(int hourIndex, const kv::SolarSite &s) {
        const auto at = static_cast<std::size_t>(hourIndex);
        if (!known[at]) {
            vectors[at] = ComputeSunVector(hourIndex, s);
            known[at] = 1;
        }
        return vectors[at];
    }
};

} // namespace kv

namespace {

kv::SunYear &SunYearOf(const kv::SolarSite &site) {
    thread_local kv::SunYear year;
    // Bit for bit: a site of -0 or NaN is another site.
    const std::array<kv::RealBits, 3> bits{kv::BitsOf(site.latitude), kv::BitsOf(site.longitude),
                                       kv::BitsOf(site.refMeridian)};
    if (year.known.empty() || bits != year.site) {
        year.site = bits;
        year.vectors.assign(HoursPerYear, SunVector{});
        year.known.assign(HoursPerYear, 0);
    }
    return year;
}

SunVector HourSunVector(int hourIndex, const kv::SolarSite &site) {
    if (hourIndex < 0 || hourIndex >= HoursPerYear)
        return ComputeSunVector(hourIndex, site);
    return SunYearOf(site).At(hourIndex, site);
}

// The plane's part of the angle of incidence.
struct PlaneVector {
    Real south = 0, west = 0, level = 1;
};

PlaneVector PlaneVectorOf(Real surfaceAzimuth, Real slope) {
    Real sinG, cosG, sinB, cosB;
    kv::SinCosDeg(surfaceAzimuth - 180.0L, sinG, cosG);
    kv::SinCosDeg(slope, sinB, cosB);
    return {cosG * sinB, sinG * sinB, cosB};
}

Real IncidenceOf(const SunVector &sun, const PlaneVector &p) {
    return AcosD(sun.tiltSouth * p.south + sun.tiltWest * p.west + sun.level * p.level);
}

} // namespace

Real HourIncidenceAngle(int hourIndex, Real surfaceAzimuth, Real slope, Real refMeridian,
                        Real latitude, Real longitude) {
    const SunVector sun = HourSunVector(hourIndex, {latitude, longitude, refMeridian});
    // The plane's trigonometry is kept for the last plane: a window asks 8760 times for one.
    thread_local Real lastAzimuth = 1.0e30L, lastSlope = 1.0e30L;
    thread_local PlaneVector plane;
    if (surfaceAzimuth != lastAzimuth || slope != lastSlope) {
        plane = PlaneVectorOf(surfaceAzimuth, slope);
        lastAzimuth = surfaceAzimuth;
        lastSlope = slope;
    }
    return IncidenceOf(sun, plane);
}

void YearIncidenceAngles(Real surfaceAzimuth, Real slope, Real refMeridian, Real latitude,
                         Real longitude, std::vector<Real> &out) {
    const kv::SolarSite site{latitude, longitude, refMeridian};
    const PlaneVector plane = PlaneVectorOf(surfaceAzimuth, slope);
    kv::SunYear &year = SunYearOf(site);
    out.clear();
    out.reserve(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h)
        out.push_back(IncidenceOf(year.At(h, site), plane));
}

void YearIncidenceAngles(Real surfaceAzimuth, Real slope, Real refMeridian, Real latitude,
                         Real longitude, int first, int end, std::vector<Real> &out) {
    first = std::clamp(first, 0, HoursPerYear);
    end = std::clamp(end, first, HoursPerYear);
    if (first == 0 && end == HoursPerYear) {
        YearIncidenceAngles(surfaceAzimuth, slope, refMeridian, latitude, longitude, out);
        return;
    }
    const kv::SolarSite site{latitude, longitude, refMeridian};
    const PlaneVector plane = PlaneVectorOf(surfaceAzimuth, slope);
    kv::SunYear &year = SunYearOf(site);
    out.assign(HoursPerYear, 0);
    for (int h = first; h < end; ++h)
        out[static_cast<std::size_t>(h)] = IncidenceOf(year.At(h, site), plane);
}

Real ExtraterrestrialIrradiance(int hourIndex, Real minutes, Real latitude, Real longitude,
                                Real refMeridian) {
    return kv::ExtraterrestrialIrradianceOf(
        kv::ComputeSunHour(hourIndex, minutes, {latitude, longitude, refMeridian}), latitude);
}

Real kv::ExtraterrestrialIrradianceOf(const SunHour &h, Real latitude) {
    if (!h.sunUp)
        return 0;
    const Real w1 = h.start.hourAngle * kv::RadiansPerDegree;
    const Real w2 = h.end.hourAngle * kv::RadiansPerDegree;
    const Real cosPart = CosDeg(latitude) * CosDeg(h.start.declination);
    const Real sinPart = SinDeg(latitude) * SinDeg(h.start.declination);
    Real mean;
    if (std::fabs(w2 - w1) < 1e-12L)
        mean = cosPart * std::cos(w1) + sinPart; // an hour of zero length: the instant
    else
        mean = (cosPart * (std::sin(w2) - std::sin(w1)) + sinPart * (w2 - w1)) / (w2 - w1);
    return std::max(Real(0), h.extraterrestrialNormal * mean);
}

Real SkyTemperature(Real airTemperature) {
    const Real t = airTemperature + 273.0L;
    // (9.36e-6 t^6)^(1/4) = 9.36e-6^(1/4) t^(3/2): one square root instead of two general
    // powers in every hour.
    constexpr Real Factor = 0.05531194905403054858L; // 9.36e-6^(1/4)
    return Factor * t * std::sqrt(t) - 273.0L;
}

namespace kv {

namespace {

// IrradianceHourSun's hour within the year, from the hour's sun vector.
void SetIrradianceHourSun(int hourIndex, Real minutes, const SunVector &v, SunHour &h) {
    h.hourIndex = hourIndex;
    h.minutes = minutes;
    h.sun.dayOfYear = DayOfHourIndex(hourIndex);
    h.sun.tiltSouth = v.tiltSouth;
    h.sun.tiltWest = v.tiltWest;
    h.sun.level = v.level;
    h.sunUp = v.altitude >= 0;
    h.altitude = h.sunUp ? v.altitude : 0;
    h.cosZenith = h.sunUp ? std::clamp(h.sun.level, Real(0), Real(1)) : 0;
    h.extraterrestrialNormal = NormalOfDay(h.sun.dayOfYear);
}

} // namespace

void IrradianceHourSun(int hourIndex, const SolarSite &site, SunHour &h) {
    const Real minutes = static_cast<Real>(hourIndex % 24) * 60.0L;
    if (hourIndex < 0 || hourIndex >= HoursPerYear) {
        h = ComputeHourSun(hourIndex, minutes, site);
        return;
    }
    SetIrradianceHourSun(hourIndex, minutes, HourSunVector(hourIndex, site), h);
}

HourSuns::HourSuns(const SolarSite &site) : site_(site), year_(&SunYearOf(site)) {}

void HourSuns::At(int hourIndex, SunHour &h) const {
    const Real minutes = static_cast<Real>(hourIndex % 24) * 60.0L;
    if (hourIndex < 0 || hourIndex >= HoursPerYear) {
        h = ComputeHourSun(hourIndex, minutes, site_);
        return;
    }
    SetIrradianceHourSun(hourIndex, minutes, year_->At(hourIndex, site_),
                         h);
}

Real ExtraterrestrialNormalIrradiance(int dayOfYear) {
    return SolarConstant * (1.0L + 0.033L * std::cos(0.0172028L * dayOfYear));
}

SunInstant ComputeSunInstant(int hourIndex, Real minutes, const SolarSite &site) {
    return InstantAt(hourIndex, minutes, site, true);
}

SunHour ComputeSunHour(int hourIndex, Real minutes, const SolarSite &site) {
    SunHour h;
    h.start = ComputeSunInstant(hourIndex, minutes, site);
    h.end = ComputeSunInstant(hourIndex + 1, minutes + 60.0L, site);
    SetHourSun(h, hourIndex, minutes, site, true);
    return h;
}

SunHour ComputeHourSun(int hourIndex, Real minutes, const SolarSite &site) {
    SunHour h;
    SetHourSun(h, hourIndex, minutes, site, false);
    return h;
}

} // namespace kv
