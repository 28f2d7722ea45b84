#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>
#include <limits>

#include "core/base/DegreeTrig.h"
#include "core/engine/Solar.h"

// Reference values below were computed by hand (a calculator in double precision) from the
// published series and the spherical-triangle formulas, independently of this code.

namespace {
// 21 June (day 172) starts at hour index 4104. Site: 50 N, 10 E, reference meridian 15 E.
constexpr int Midsummer = 4104;
constexpr Real SiteLat = 50, SiteLon = 10, SiteL0 = 15;
} // namespace

TEST(SolarCalendar, DayOfYearCountsFromFirstJanuary) {
    EXPECT_EQ(DayOfYear(1, 1), 1);
    EXPECT_EQ(DayOfYear(1, 3), 60);
    EXPECT_EQ(DayOfYear(21, 6), 172);
    EXPECT_EQ(DayOfYear(31, 12), 365);
    EXPECT_EQ(DayOfYear(31, 2), 62); // the day is not checked against the month
    EXPECT_EQ(DayOfYear(1, 0), 0);
    EXPECT_EQ(DayOfYear(1, 13), 0);
}

TEST(SolarGeometry, DeclinationAndEquationOfTimeFollowTheSeries) {
    struct Case {
        Real n, declination;
    };
    for (const Case c : {Case{1, -23.044289L}, Case{80, -0.017969L}, Case{172, 23.443219L},
                         Case{355, -23.414418L}})
        EXPECT_NEAR(SolarDeclination(c.n), c.declination, 1e-5) << "day " << c.n;
    EXPECT_NEAR(EquationOfTime(1), -3.239661L, 1e-5);
    EXPECT_NEAR(EquationOfTime(172), -1.607252L, 1e-5);
}

TEST(SolarGeometry, SunPositionAtKnownDateHourAndPlace) {
    EXPECT_NEAR(TrueSolarTime(Midsummer, 720, SiteLon, SiteL0), 11.639879L, 1e-5);
    EXPECT_NEAR(SolarAltitude(Midsummer, 720, SiteLat, SiteLon, SiteL0), 63.109526L, 1e-5);
    EXPECT_NEAR(SolarAzimuth(Midsummer, 720, SiteLat, SiteLon, SiteL0), 168.991133L, 1e-5);
    EXPECT_NEAR(SolarAltitude(Midsummer, 540, SiteLat, SiteLon, SiteL0), 42.894921L, 1e-5);
    EXPECT_NEAR(SolarAzimuth(Midsummer, 540, SiteLat, SiteLon, SiteL0), 105.213311L, 1e-5);
    // Afternoon mirrors the morning about the true solar noon.
    const Real tst = TrueSolarTime(Midsummer, 720, SiteLon, SiteL0);
    const Real noonMinutes = 720 + (12 - tst) * 60;
    EXPECT_NEAR(SolarAzimuth(Midsummer, noonMinutes - 90, SiteLat, SiteLon, SiteL0) - 180,
                180 - SolarAzimuth(Midsummer, noonMinutes + 90, SiteLat, SiteLon, SiteL0), 1e-3);
}

TEST(SolarGeometry, AltitudeIsZeroAtNight) {
    EXPECT_EQ(SolarAltitude(Midsummer, 0, SiteLat, SiteLon, SiteL0), 0);
    EXPECT_EQ(SolarAltitude(0, 1380, SiteLat, SiteLon, SiteL0), 0);
}

TEST(SolarGeometry, AzimuthIsTrueAboveSixtyFiveDegrees) {
    // 70 N on 21 June: the midnight sun stands due north at true solar midnight, due south at
    // true solar noon, and at 6 h and 18 h true solar time it stands 8.44 degrees north of east and
    // west.
    const Real lat = 70;
    const Real eot = EquationOfTime(172);
    auto minutesAt = [eot](Real tst) { return tst * 60 - eot; }; // longitude = meridian
    EXPECT_NEAR(SolarAzimuth(Midsummer, minutesAt(12), lat, 15, 15), 180, 1e-6);
    EXPECT_NEAR(SolarAzimuth(Midsummer, minutesAt(6), lat, 15, 15), 81.563860L, 1e-5);
    EXPECT_NEAR(SolarAzimuth(Midsummer, minutesAt(18), lat, 15, 15), 278.436140L, 1e-5);
    EXPECT_NEAR(SolarAzimuth(Midsummer, minutesAt(24), lat, 15, 15), 360, 1e-6);
    EXPECT_GT(SolarAltitude(Midsummer, minutesAt(24), lat, 15, 15), 3.0);
    // Just before true solar midnight of the previous day (t < 0): the sun is west of north,
    // not east of it.
    EXPECT_GT(SolarAzimuth(Midsummer, minutesAt(-0.5), lat, 15, 15), 350);
}

TEST(SolarGeometry, EveryRoutineIsDefinedAtEveryLatitude) {
    for (Real lat : {-90.0L, -89.99L, -66.0L, -30.0L, 0.0L, 23.44L, 65.0L, 70.0L, 89.99L, 90.0L}) {
        for (int hour : {0, 5, 12, 2000, 4104 + 11, 6000, 8759, 8760, 8761}) {
            const Real minutes = 60 * (hour % 24);
            const Real alt = SolarAltitude(hour, minutes, lat, 10, 15);
            const Real az = SolarAzimuth(hour, minutes, lat, 10, 15);
            const Real inc = IncidenceAngle(hour, 135, 60, hour % 24, 15, lat, 10);
            const Real ext = ExtraterrestrialIrradiance(hour, minutes, lat, 10, 15);
            ASSERT_TRUE(std::isfinite(alt) && std::isfinite(az) && std::isfinite(inc) &&
                        std::isfinite(ext))
                << "lat " << lat << " hour " << hour;
            EXPECT_GE(alt, 0);
            EXPECT_LE(alt, 90);
            EXPECT_GE(az, 0);
            EXPECT_LE(az, 360);
            EXPECT_GE(inc, 0);
            EXPECT_LE(inc, 180);
            EXPECT_GE(ext, 0);
            EXPECT_LT(ext, 1400);
        }
    }
}

TEST(SolarGeometry, IncidenceAngleOnPlanes) {
    // Hand values: south vertical at clock 12 h, east vertical at 9 h (21 June), west
    // vertical at 14 h on 1 January.
    EXPECT_NEAR(IncidenceAngle(Midsummer, 180, 90, 12, SiteL0, SiteLat, SiteLon), 63.642971L, 1e-5);
    EXPECT_NEAR(IncidenceAngle(Midsummer, 90, 90, 9, SiteL0, SiteLat, SiteLon), 45.014357L, 1e-5);
    EXPECT_NEAR(IncidenceAngle(14, 270, 90, 14, SiteL0, SiteLat, SiteLon), 67.847879L, 1e-5);
    // On the horizontal plane the angle of incidence is the zenith angle.
    EXPECT_NEAR(IncidenceAngle(Midsummer, 0, 0, 12, SiteL0, SiteLat, SiteLon),
                90 - SolarAltitude(Midsummer, 720, SiteLat, SiteLon, SiteL0), 1e-9);
    // A plane facing away from the sun sees it at more than 90 degrees.
    EXPECT_GT(IncidenceAngle(Midsummer, 0, 90, 12, SiteL0, SiteLat, SiteLon), 90);
}

TEST(SolarIrradiance, ExtraterrestrialIsTheHourMeanOnTheHorizontal) {
    EXPECT_NEAR(ExtraterrestrialIrradiance(Midsummer, 660, SiteLat, SiteLon, SiteL0), 1149.384240L, 1e-4);
    EXPECT_NEAR(ExtraterrestrialIrradiance(Midsummer, 300, SiteLat, SiteLon, SiteL0), 227.089744L, 1e-4);
    EXPECT_EQ(ExtraterrestrialIrradiance(Midsummer, 0, SiteLat, SiteLon, SiteL0), 0);
    EXPECT_EQ(ExtraterrestrialIrradiance(Midsummer, 120, 90, SiteLon, SiteL0) >= 0, true);
    // Polar night: nothing.
    EXPECT_EQ(ExtraterrestrialIrradiance(355 * 24, 720, 80, SiteLon, SiteL0), 0);
}

TEST(SolarSky, SkyTemperatureFollowsTheFormula) {
    EXPECT_NEAR(SkyTemperature(0), -23.504376L, 1e-5);
    EXPECT_NEAR(SkyTemperature(20), 4.408902L, 1e-5);
    EXPECT_NEAR(SkyTemperature(-10), -37.086613L, 1e-5);
}

// SinDeg and CosDeg take the library's sine or cosine alone where SinCosDeg takes both at once;
// the solar tables stay the same to the last bit only while each is the very half of the pair.
TEST(DegreeTrig, SineOrCosineAloneIsTheirPairsHalfToTheBit) {
    auto same = [](Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; };
    std::vector<Real> angles = {0,      -0.0L,  1e-30L, 44.999999L, 45,     -45,     45.000001L,
                                89.99L, 90.01L, 135,    -135,       179.9L, 225.5L,  -314.9L,
                                1e14L,  -1e14L, 3e15L,  23.4567L,   -9.1L,  108.9L,  360.25L};
    for (Real x = -400; x <= 400; x += 0.737L)
        angles.push_back(x);
    for (Real x : angles) {
        Real s, c;
        kv::SinCosDeg(x, s, c);
        EXPECT_TRUE(same(kv::SinDeg(x), s)) << static_cast<double>(x);
        EXPECT_TRUE(same(kv::CosDeg(x), c)) << static_cast<double>(x);
        // The library's own pair, on the reduced arguments the degree forms hand it.
        volatile Real r = (x - 90 * std::round(x / 90)) * kv::RadiansPerDegree;
        long double ps, pc;
        ::sincosl(r, &ps, &pc);
        EXPECT_TRUE(same(std::sin(r), ps)) << static_cast<double>(x);
        EXPECT_TRUE(same(std::cos(r), pc)) << static_cast<double>(x);
    }
}

// The quarter-turn reduction of the degree sine and cosine: every quadrant and sign, exact values
// at the axes, agreement with the library far from zero, and NaN passed on.
TEST(DegreeTrig, EveryQuadrantAgreesWithTheLibrary) {
    struct Exact {
        Real deg, sin, cos;
    };
    const Exact exact[] = {{0, 0, 1},    {90, 1, 0},     {180, 0, -1}, {270, -1, 0},
                           {360, 0, 1},  {-90, -1, 0},   {-180, 0, -1}, {450, 1, 0},
                           {-270, 1, 0}, {720, 0, 1}};
    for (const Exact &e : exact) {
        Real s, c;
        kv::SinCosDeg(e.deg, s, c);
        EXPECT_EQ(s, e.sin) << e.deg;
        EXPECT_EQ(c, e.cos) << e.deg;
    }
    constexpr Real Deg = 3.141592653589793238462643383279502884L / 180;
    for (Real x = -1000; x <= 1000; x += 7.3L) {
        Real s, c;
        kv::SinCosDeg(x, s, c);
        EXPECT_NEAR(static_cast<double>(s), static_cast<double>(std::sin(x * Deg)), 1e-15) << x;
        EXPECT_NEAR(static_cast<double>(c), static_cast<double>(std::cos(x * Deg)), 1e-15) << x;
        EXPECT_NEAR(static_cast<double>(s * s + c * c), 1.0, 1e-15) << x;
    }
    EXPECT_TRUE(std::isnan(kv::SinDeg(std::numeric_limits<Real>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(kv::CosDeg(std::numeric_limits<Real>::infinity())));
}
