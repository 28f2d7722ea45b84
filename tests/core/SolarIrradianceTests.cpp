#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/base/Calendar.h"
#include "core/engine/Solar.h"
#include "core/engine/SolarIrradiance.h"

// Reference values computed by hand from the formulas and the 1990 coefficient table, with the
// intermediate values written beside them. An hour's sun is the sun at the middle of the part of
// the hour during which it is up.

namespace {
constexpr int June21 = 4104; // 0:00 of 21 June
constexpr Real Lat = 50, Lon = 10, L0 = 15;
// The hour 10:00 to 11:00 of 21 June: the sun of 10:30, altitude 55.683530, zenith 34.316470 deg.
constexpr int Hour10 = June21 + 10;
constexpr Real Pi = 3.141592653589793238L;
} // namespace

TEST(BeamIrradiance, FollowsTheSunOfTheHoursMiddle) {
    EXPECT_NEAR(BeamIrradianceTilted(Hour10, 600, 180, 500, 90, Lat, Lon, L0), 221.193376L, 1e-4);
    // 7:00 to 8:00, the sun of 7:30 at altitude 28.564600 deg.
    EXPECT_NEAR(BeamIrradianceTilted(June21 + 7, 420, 90, 300, 45, Lat, Lon, L0), 601.173127L,
                1e-4);
    // The horizontal plane receives the horizontal beam.
    EXPECT_NEAR(BeamIrradianceTilted(Hour10, 600, 0, 500, 0, Lat, Lon, L0), 500, 1e-9);
    // Sun behind the plane, and night.
    EXPECT_EQ(BeamIrradianceTilted(Hour10, 600, 0, 500, 90, Lat, Lon, L0), 0);
    EXPECT_EQ(BeamIrradianceTilted(June21 + 1, 60, 180, 500, 90, Lat, Lon, L0), 0);
}

TEST(BeamIrradiance, AgreesWithTheIntegralOverTheHour) {
    // A beam of constant normal irradiance over the hour puts In * integral(cos Z) on the
    // horizontal and In * integral(max(cos theta, 0)) on the plane, so the plane's beam is the
    // horizontal beam times the ratio of the two integrals (here by the midpoint rule over 600
    // instants). The hour's sun must give that ratio: at 39.83 N (the validation site) a south
    // wall around noon in June received 8 % too much with the mean of the altitudes and
    // azimuths at the hour's start and end, in December and September 1.4 to 1.7 %.
    const kv::SolarSite site{39.83L, 15.35L, 15.0L};
    struct Hour {
        int day, clock;
        Real azimuth;
    };
    for (const Hour c :
         {Hour{172, 11, 180}, Hour{172, 12, 180}, Hour{172, 13, 180}, Hour{264, 15, 180},
          Hour{355, 10, 180}, Hour{80, 9, 90}, Hour{264, 16, 270}}) {
        const int hour = (c.day - 1) * 24 + c.clock;
        const Real g = (c.azimuth - 180) * Pi / 180;
        Real onLevel = 0, onPlane = 0;
        for (int j = 0; j < 600; ++j) {
            const kv::SunInstant s =
                kv::ComputeSunInstant(hour, 60 * c.clock + (j + 0.5L) / 10, site);
            if (s.level <= 0)
                continue;
            onLevel += s.level;
            onPlane += std::max<Real>(0, s.tiltSouth * std::cos(g) + s.tiltWest * std::sin(g));
        }
        const Real exact = 100 * onPlane / onLevel;
        const Real beam = BeamIrradianceTilted(hour, 60 * c.clock, c.azimuth, 100, 90,
                                               site.latitude, site.longitude, site.refMeridian);
        EXPECT_NEAR(beam / exact, 1, 0.005) << c.day << " " << c.clock;
    }
}

TEST(SolarHour, SunriseHourTakesTheMiddleOfItsSunlitPart) {
    // 21 June at 50 N, 10 E, meridian 15 E: declination 23.4388 deg (day 172), sunset hour angle
    // 121.116874 deg, equation of time -1.607252 min, so sunrise at 4.285663 h clock time. The
    // hour 4:00 to 5:00 starts at hour angle -125.401813 deg; its sunlit part runs from -121.116874
    // to -110.401813 deg, whose middle -115.759344 deg is 4:38.570 clock time (278.569878 min),
    // altitude 2.778316 deg.
    const kv::SolarSite site{Lat, Lon, L0};
    const kv::SunHour rise = kv::ComputeSunHour(June21 + 4, 240, site);
    EXPECT_TRUE(rise.sunUp);
    EXPECT_NEAR(rise.sun.hourAngle, -115.759344L, 1e-5);
    EXPECT_NEAR(rise.altitude, 2.778316L, 1e-5);
    // The hour before: no sun; its sun is the middle of the hour, below the horizon.
    const kv::SunHour night = kv::ComputeSunHour(June21 + 3, 180, site);
    EXPECT_FALSE(night.sunUp);
    EXPECT_EQ(night.altitude, 0);
    EXPECT_NEAR(night.sun.hourAngle, rise.start.hourAngle - 7.5L, 1e-9);
    // A whole hour of sun: its middle.
    const kv::SunHour day = kv::ComputeSunHour(Hour10, 600, site);
    EXPECT_NEAR(day.sun.hourAngle, (day.start.hourAngle + day.end.hourAngle) / 2, 1e-9);
    EXPECT_NEAR(day.altitude, 55.683530L, 1e-5);
}

TEST(BeamIrradiance, LowSunIsCappedAtEightySixDegrees) {
    // 04:00-05:00 on 21 June at 50 N: hour-mean altitude below 4 degrees, so the horizontal
    // beam is divided by cos 86 deg at most; on a plane facing the sun the result stays below
    // Ib / cos 86 deg.
    const Real b = BeamIrradianceTilted(June21 + 4, 240, 60, 20, 90, Lat, Lon, L0);
    EXPECT_GT(b, 0);
    EXPECT_LE(b, 20 / std::cos(86.0L * 3.14159265358979L / 180) + 1e-9);
}

TEST(PerezDiffuse, ClearHourMatchesTheCoefficientTable) {
    // Dh 120, Ib 600: In = 600 / cos Z = 726.448297, epsilon = 5.947232 (bin 7: 4.5..6.2),
    // air mass 1.209877, I0n = 1309.148378, Delta = 0.110901, F1 = 0.667541, F2 = 0.217476,
    // incidence on the south vertical 68.568829 deg, b = cos Z = 0.825936.
    const kv::SunHour sun = kv::ComputeSunHour(Hour10, 600, {Lat, Lon, L0});
    const kv::SkyHour sky = kv::ComputeSkyHour(sun, 120, 600);
    EXPECT_EQ(sky.bin, 6);
    EXPECT_NEAR(sky.clearness, 5.947232L, 1e-5);
    EXPECT_NEAR(sky.brightness, 0.110901L, 1e-6);
    EXPECT_NEAR(sky.f1, 0.667541L, 1e-6);
    EXPECT_NEAR(sky.f2, 0.217476L, 1e-6);
    EXPECT_NEAR(DiffuseIrradianceTilted(Hour10, 600, 180, 120, 600, 90, Lat, Lon, L0), 81.481965L,
                1e-4);
    EXPECT_NEAR(DiffuseIrradianceTilted(Hour10, 600, 180, 120, 600, 45, Lat, Lon, L0), 134.206729L,
                1e-4);
}

TEST(PerezDiffuse, OvercastSkyIsIsotropicApartFromTheHorizonBand) {
    // Dh 60, no beam: epsilon = 1 (the first bin), Delta = 0.055450, F1 = max(0, -0.0004) = 0,
    // so no circumsolar part: every orientation sees the same sky,
    // Dh ((1 + cos b)/2 + F2 sin b) with F2 = -0.069184.
    const Real south = DiffuseIrradianceTilted(Hour10, 600, 180, 60, 0, 90, Lat, Lon, L0);
    const Real north = DiffuseIrradianceTilted(Hour10, 600, 0, 60, 0, 90, Lat, Lon, L0);
    EXPECT_NEAR(south, 25.848951L, 1e-4);
    EXPECT_NEAR(north, south, 1e-12);
    EXPECT_NEAR(DiffuseIrradianceTilted(Hour10, 600, 180, 60, 0, 30, Lat, Lon, L0), 53.905237L,
                1e-4);
    // Within the horizon band the isotropic value is approached to a few percent.
    EXPECT_NEAR(south / (60 * 0.5L), 1, 0.15);
}

TEST(PerezDiffuse, LimitsAndEdgeCases) {
    // Below 1 degree of slope the horizontal value is returned unchanged.
    EXPECT_EQ(DiffuseIrradianceTilted(Hour10, 600, 180, 120, 600, 0.5L, Lat, Lon, L0), 120);
    // No diffuse light: nothing, and no division by zero.
    EXPECT_EQ(DiffuseIrradianceTilted(Hour10, 600, 180, 0, 600, 90, Lat, Lon, L0), 0);
    // Sun below the horizon with twilight diffuse: isotropic.
    EXPECT_NEAR(DiffuseIrradianceTilted(June21 + 1, 60, 180, 10, 0, 90, Lat, Lon, L0), 5, 1e-12);
    // Negative climate values never give negative irradiance.
    EXPECT_EQ(DiffuseIrradianceTilted(Hour10, 600, 180, -5, 600, 90, Lat, Lon, L0), 0);
    for (Real slope : {1.0L, 30.0L, 90.0L, 120.0L, 180.0L})
        for (Real az : {0.0L, 90.0L, 180.0L, 270.0L}) {
            const Real d =
                DiffuseIrradianceTilted(June21 + 5, 300, az, 300, 50, slope, Lat, Lon, L0);
            EXPECT_TRUE(std::isfinite(d) && d >= 0) << slope << " " << az;
        }
}

TEST(PerezDiffuse, BinsUseTheNamedBounds) {
    struct Case {
        Real epsilon;
        int bin;
    };
    for (const Case c :
         {Case{1.0L, 0}, Case{1.0649L, 0}, Case{1.065L, 1}, Case{1.229L, 1}, Case{1.5L, 3},
          Case{2.0L, 4}, Case{4.5L, 6}, Case{6.19L, 6}, Case{6.2L, 7}, Case{50.0L, 7}})
        EXPECT_EQ(kv::PerezClearnessBin(c.epsilon), c.bin) << c.epsilon;
    EXPECT_NEAR(kv::PerezCoefficientsOfBin(0).f11, -0.008L, 1e-15);
    EXPECT_NEAR(kv::PerezCoefficientsOfBin(7).f23, 0.251L, 1e-15);
}

TEST(ReflectedIrradiance, IsotropicGround) {
    EXPECT_NEAR(ReflectedIrradianceTilted(90, 100, 300, 0.2L), 40, 1e-12);
    EXPECT_NEAR(ReflectedIrradianceTilted(0, 100, 300, 0.2L), 0, 1e-12);
    EXPECT_NEAR(ReflectedIrradianceTilted(180, 100, 300, 0.2L), 80, 1e-12);
    EXPECT_EQ(ReflectedIrradianceTilted(90, -100, -300, 0.2L), 0);
}

TEST(SolarHour, FastPathEqualsThePublicRoutines) {
    const kv::SolarSite site{Lat, Lon, L0};
    for (int h : {June21 + 6, June21 + 9, June21 + 13, June21 + 18, 300 * 24 + 10}) {
        const Real minutes = 60 * (h % 24);
        const kv::SunHour sun = kv::ComputeSunHour(h, minutes, site);
        const kv::SkyHour sky = kv::ComputeSkyHour(sun, 150, 400);
        // The run's tables take the hour's sun alone; it is the same sun.
        const kv::SunHour alone = kv::ComputeHourSun(h, minutes, site);
        const kv::SkyHour skyAlone = kv::ComputeSkyHour(alone, 150, 400);
        for (Real az : {0.0L, 100.0L, 180.0L, 250.0L})
            for (Real slope : {15.0L, 60.0L, 90.0L}) {
                const kv::SurfacePlane p = kv::MakeSurfacePlane(az, slope);
                // The sun is up throughout these hours: the angle of incidence at their middle.
                const Real middle = IncidenceAngle(h, az, slope, minutes / 60 + 0.5L, L0, Lat, Lon);
                EXPECT_NEAR(kv::CosHourIncidence(sun, p), std::cos(middle * Pi / 180), 1e-12);
                EXPECT_NEAR(HourIncidenceAngle(h, az, slope, L0, Lat, Lon), middle, 1e-9);
                EXPECT_EQ(kv::DiffuseOnPlane(sun, sky, p),
                          DiffuseIrradianceTilted(h, minutes, az, 150, 400, slope, Lat, Lon, L0));
                EXPECT_EQ(kv::BeamOnPlane(sun, sky, p),
                          BeamIrradianceTilted(h, minutes, az, 400, slope, Lat, Lon, L0));
                EXPECT_EQ(kv::BeamOnPlane(alone, skyAlone, p), kv::BeamOnPlane(sun, sky, p));
                EXPECT_EQ(kv::DiffuseOnPlane(alone, skyAlone, p), kv::DiffuseOnPlane(sun, sky, p));
            }
    }
}

TEST(SolarHour, MidnightSunHourIsAveragedAcrossNorth) {
    // 70 N, 21 June, the hour across true solar midnight: the sun stands in the north, so a
    // north-facing vertical plane receives beam and a south-facing one none.
    const Real lat = 70;
    const Real minutes = 23.5L * 60 - EquationOfTime(172); // 23:30 to 0:30 true solar time
    const int hour = June21 + 23;
    EXPECT_GT(BeamIrradianceTilted(hour, minutes, 0, 100, 90, lat, 15, 15), 0);
    EXPECT_EQ(BeamIrradianceTilted(hour, minutes, 180, 100, 90, lat, 15, 15), 0);
}

TEST(SolarIrradiance, DefinedAtEveryLatitudeAndHour) {
    for (Real lat : {-90.0L, -70.0L, 0.0L, 66.0L, 78.0L, 90.0L})
        for (int hour : {0, 11, 2000, 4104 + 12, 4104 + 23, 8759, 8760})
            for (Real slope : {0.0L, 45.0L, 90.0L, 180.0L}) {
                const Real m = 60 * (hour % 24);
                const Real b = BeamIrradianceTilted(hour, m, 200, 400, slope, lat, 10, 15);
                const Real d = DiffuseIrradianceTilted(hour, m, 200, 100, 400, slope, lat, 10, 15);
                ASSERT_TRUE(std::isfinite(b) && std::isfinite(d)) << lat << " " << hour;
                EXPECT_GE(b, 0);
                EXPECT_GE(d, 0);
                EXPECT_LE(b, 400 / std::cos(86.0L * 3.14159265358979L / 180) + 1e-9);
            }
}

TEST(SolarHour, YearTablesEqualTheHourlyRoutinesToTheBit) {
    // The run's tables take the year at once (the windows' angles) and every plane's irradiance
    // in one call; each value must be the hourly routines' own, bit for bit.
    const kv::SolarSite site{39.83L, 15.35L, 15.0L};
    const struct {
        Real az, slope;
    } planes[] = {{180, 90}, {75, 90}, {0, 0}, {0, 180}, {200, 35}, {90, 0.5L}};
    for (const auto &pl : planes) {
        std::vector<Real> angles;
        YearIncidenceAngles(pl.az, pl.slope, site.refMeridian, site.latitude, site.longitude,
                            angles);
        ASSERT_EQ(angles.size(), static_cast<std::size_t>(HoursPerYear));
        const kv::PlaneShares shares =
            kv::MakePlaneShares(kv::MakeSurfacePlane(pl.az, pl.slope), 0.2L);
        for (int h = 0; h < HoursPerYear; h += 7) {
            EXPECT_EQ(angles[static_cast<std::size_t>(h)],
                      HourIncidenceAngle(h, pl.az, pl.slope, site.refMeridian, site.latitude,
                                         site.longitude))
                << h;
            const kv::SunHour alone = kv::ComputeHourSun(h, 60 * (h % 24), site);
            kv::SunHour sun;
            kv::IrradianceHourSun(h, site, sun);
            EXPECT_EQ(sun.extraterrestrialNormal, alone.extraterrestrialNormal) << h;
            EXPECT_EQ(sun.cosZenith, alone.cosZenith) << h;
            for (const auto &[dif, dir] : {std::pair<Real, Real>{150, 400}, {80, 0}, {0, 300}}) {
                kv::SkyHour sky = kv::ComputeSkyHour(sun, dif, dir);
                if (!sun.sunUp && h % 2 == 0) {
                    // A sky with circumsolar light in a night hour, which no hourly sky has.
                    sky.f1 = 0.3L;
                    sky.f2 = -0.1L;
                }
                const kv::PlaneIrradiance irr = kv::IrradianceOnPlane(sun, sky, shares);
                EXPECT_EQ(irr.beam, kv::BeamOnPlane(sun, sky, shares.plane)) << h;
                EXPECT_EQ(irr.diffuse, kv::DiffuseOnPlane(sun, sky, shares.plane) +
                                           kv::ReflectedOnPlane(sky, shares.plane, 0.2L))
                    << h;
            }
        }
    }
}
