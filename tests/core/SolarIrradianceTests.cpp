#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/Solar.h"
#include "core/engine/SolarIrradiance.h"

// Reference values computed by hand from the formulas and the 1990 coefficient table, with the
// intermediate values written beside them.

namespace {
constexpr int June21 = 4104; // 0:00 of 21 June
constexpr Real Lat = 50, Lon = 10, L0 = 15;
// The hour 10:00 to 11:00 of 21 June: hour-mean altitude 55.399899, zenith 34.600101 deg.
constexpr int Hour10 = June21 + 10;
} // namespace

TEST(BeamIrradiance, FollowsTheHourMeanSun) {
    EXPECT_NEAR(BeamIrradianceTilted(Hour10, 600, 180, 500, 90, Lat, Lon, L0), 227.174701L, 1e-4);
    EXPECT_NEAR(BeamIrradianceTilted(June21 + 7, 420, 90, 300, 45, Lat, Lon, L0), 601.006622L,
                1e-4);
    // The horizontal plane receives the horizontal beam.
    EXPECT_NEAR(BeamIrradianceTilted(Hour10, 600, 0, 500, 0, Lat, Lon, L0), 500, 1e-9);
    // Sun behind the plane, and night.
    EXPECT_EQ(BeamIrradianceTilted(Hour10, 600, 0, 500, 90, Lat, Lon, L0), 0);
    EXPECT_EQ(BeamIrradianceTilted(June21 + 1, 60, 180, 500, 90, Lat, Lon, L0), 0);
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
    // Dh 120, Ib 600: In = 600 / cos Z = 728.9092, epsilon = 5.941485 (bin 7: 4.5..6.2),
    // air mass 1.213985, I0n = 1309.148378, Delta = 0.111277, F1 = 0.665162, F2 = 0.217700,
    // mean incidence on the south vertical 68.872073 deg, b = cos Z = 0.823135.
    const kv::SunHour sun = kv::ComputeSunHour(Hour10, 600, {Lat, Lon, L0});
    const kv::SkyHour sky = kv::ComputeSkyHour(sun, 120, 600);
    EXPECT_EQ(sky.bin, 6);
    EXPECT_NEAR(sky.clearness, 5.941485L, 1e-5);
    EXPECT_NEAR(sky.brightness, 0.111277L, 1e-6);
    EXPECT_NEAR(sky.f1, 0.665162L, 1e-6);
    EXPECT_NEAR(sky.f2, 0.217700L, 1e-6);
    EXPECT_NEAR(DiffuseIrradianceTilted(Hour10, 600, 180, 120, 600, 90, Lat, Lon, L0), 81.167240L,
                1e-4);
    EXPECT_NEAR(DiffuseIrradianceTilted(Hour10, 600, 180, 120, 600, 45, Lat, Lon, L0), 134.217280L,
                1e-4);
}

TEST(PerezDiffuse, OvercastSkyIsIsotropicApartFromTheHorizonBand) {
    // Dh 60, no beam: epsilon = 1 (bin 1), Delta = 0.055639, F1 = max(0, -0.0005) = 0, so no
    // circumsolar part: every orientation sees the same sky,
    // Dh ((1 + cos b)/2 + F2 sin b) with F2 = -0.069280.
    const Real south = DiffuseIrradianceTilted(Hour10, 600, 180, 60, 0, 90, Lat, Lon, L0);
    const Real north = DiffuseIrradianceTilted(Hour10, 600, 0, 60, 0, 90, Lat, Lon, L0);
    EXPECT_NEAR(south, 25.843229L, 1e-4);
    EXPECT_NEAR(north, south, 1e-12);
    EXPECT_NEAR(DiffuseIrradianceTilted(Hour10, 600, 180, 60, 0, 30, Lat, Lon, L0), 53.902377L,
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
        for (Real az : {0.0L, 100.0L, 180.0L, 250.0L})
            for (Real slope : {15.0L, 60.0L, 90.0L}) {
                const kv::SurfacePlane p = kv::MakeSurfacePlane(az, slope);
                // The mean of the two angles of incidence, by acos.
                const Real mean =
                    (IncidenceAngle(h, az, slope, minutes / 60, L0, Lat, Lon) +
                     IncidenceAngle(h + 1, az, slope, minutes / 60 + 1, L0, Lat, Lon)) /
                    2;
                EXPECT_NEAR(kv::CosMeanIncidence(sun, p),
                            std::cos(mean * 3.141592653589793238L / 180), 1e-12);
                EXPECT_EQ(kv::DiffuseOnPlane(sun, sky, p),
                          DiffuseIrradianceTilted(h, minutes, az, 150, 400, slope, Lat, Lon, L0));
                EXPECT_EQ(kv::BeamOnPlane(sun, sky, p),
                          BeamIrradianceTilted(h, minutes, az, 400, slope, Lat, Lon, L0));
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
