#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/Shading.h"

// Window 1.5 m wide and 1.2 m high in a south facade (azimuth 180); expected areas are worked
// out by hand from the shadow parallelograms and were cross-checked by tracing rays from a fine
// grid of points on the window.

namespace {
constexpr Real L = 1.5, H = 1.2, South = 180;
Real Rad(Real deg) { return deg * 3.141592653589793238L / 180; }
} // namespace

TEST(OverhangShading, SunOnTheNormal) {
    // Shadow depth P tan(h) - a below the upper edge, across the whole width.
    EXPECT_NEAR(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, South, 45), L * 0.8, 1e-12);
    EXPECT_NEAR(OverhangShading(0.3, 0.3, 0.2, L, H, 0.5, South, South, 60),
                L * (0.5 * std::tan(Rad(60)) - 0.2), 1e-12);
}

TEST(OverhangShading, HighSunShadesTheWholeWindow) {
    EXPECT_NEAR(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, South, 80), L * H, 1e-12);
    EXPECT_NEAR(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, South, 90), L * H, 1e-9);
}

TEST(OverhangShading, ObliqueSunGivesTheParallelogram) {
    // Sun 30 deg east of the normal at 45 deg altitude: the front edge's shadow lies
    // 1/cos 30 below the overhang and tan 30 to the left; the right end of the shadow slants
    // from x = 1.8 at y = -0.2 to x = 1.2227 at y = 0.9547.
    EXPECT_NEAR(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, 150, 45), 1.355127636L, 1e-8);
    // Mirrored sun with mirrored extensions: the same area.
    EXPECT_NEAR(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, 210, 45), 1.355127636L, 1e-8);
}

TEST(OverhangShading, SunBehindTheFacadeGivesNothing) {
    EXPECT_EQ(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, 0, 45), 0);
    EXPECT_EQ(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, 270, 45), 0);
    EXPECT_EQ(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, South, 90, 45), 0);
    // Folded: a north facade (0) and the sun at 100 deg are 100 deg apart.
    EXPECT_EQ(OverhangShading(0.3, 0.3, 0.2, L, H, 1.0, 0, 100, 45), 0);
}

TEST(OverhangShading, ZeroDistancesStandForFiveCentimetres) {
    EXPECT_EQ(OverhangShading(0, 0, 0, L, H, 1.0, South, 150, 40),
              OverhangShading(0.05L, 0.05L, 0.05L, L, H, 1.0, South, 150, 40));
    EXPECT_NEAR(OverhangShading(0.3, 0.3, 0, L, H, 1.0, South, South, 30),
                L * (std::tan(Rad(30)) - 0.05), 1e-12);
}

TEST(OverhangShading, NeverNegativeNorUndefined) {
    for (Real sunAz : {0.0L, 91.0L, 120.0L, 179.0L, 180.0L, 181.0L, 269.99L, 359.0L})
        for (Real alt : {0.0L, 5.0L, 45.0L, 89.999L, 90.0L}) {
            const Real a = OverhangShading(-0.2, 0.4, 0.3, L, H, 0.8, South, sunAz, alt);
            EXPECT_TRUE(std::isfinite(a) && a >= 0 && a <= L * H + 1e-12) << sunAz << " " << alt;
        }
    EXPECT_EQ(OverhangShading(0.3, 0.3, 0.2, 0, H, 1.0, South, South, 45), 0);
    EXPECT_EQ(OverhangShading(0.3, 0.3, 0.2, L, H, 0, South, South, 45), 0);
}

TEST(SideFinShading, FinOnTheSunsSideShades) {
    // Sun 40 deg east of the normal (right, seen from outside): the right fin (P2 0.5 m,
    // b2 0.1 m) throws its shadow 0.5 tan 40 = 0.41955 to the left. At the horizon it covers
    // a full-height strip; at 30 deg altitude the slanted top cuts off a triangle.
    EXPECT_NEAR(SideFinShading(0.1, 0.1, 0.2, 0.2, L, H, 0.5, 0.5, South, 140, 0), 0.383459779L,
                1e-8);
    EXPECT_NEAR(SideFinShading(0.1, 0.1, 0.2, 0.2, L, H, 0.5, 0.5, South, 140, 30), 0.366051638L,
                1e-8);
    // Only the fin on the sun's side counts.
    EXPECT_NEAR(SideFinShading(0.1, 0.1, 0.2, 0.2, L, H, 0.5, 0, South, 140, 30), 0.366051638L,
                1e-8);
    EXPECT_EQ(SideFinShading(0.1, 0.1, 0.2, 0.2, L, H, 0, 0.5, South, 140, 30), 0);
}

TEST(SideFinShading, SymmetricFinsGiveSymmetricShadows) {
    for (Real g : {5.0L, 20.0L, 45.0L, 70.0L})
        for (Real alt : {0.0L, 25.0L, 60.0L})
            EXPECT_NEAR(SideFinShading(0.15, 0.15, 0.3, 0.3, L, H, 0.6, 0.6, South, South - g, alt),
                        SideFinShading(0.15, 0.15, 0.3, 0.3, L, H, 0.6, 0.6, South, South + g, alt),
                        1e-12)
                << g << " " << alt;
}

TEST(SideFinShading, AzimuthsAreComparedAcrossNorth) {
    // A facade facing 10 deg with the sun at 350 deg sees the sun 20 deg to its right, as a
    // south facade sees the sun at 160 deg.
    EXPECT_NEAR(SideFinShading(0.1, 0.3, 0.2, 0.2, L, H, 0.5, 0.9, 10, 350, 30),
                SideFinShading(0.1, 0.3, 0.2, 0.2, L, H, 0.5, 0.9, South, 160, 30), 1e-12);
    EXPECT_NEAR(OverhangShading(0.1, 0.3, 0.2, L, H, 0.5, 350, 20, 30),
                OverhangShading(0.1, 0.3, 0.2, L, H, 0.5, South, 210, 30), 1e-12);
}

TEST(SideFinShading, SunBehindOrOnTheNormal) {
    EXPECT_EQ(SideFinShading(0.1, 0.1, 0.2, 0.2, L, H, 0.5, 0.5, South, 60, 30), 0);
    EXPECT_EQ(SideFinShading(0.1, 0.1, 0.2, 0.2, L, H, 0.5, 0.5, South, South, 30), 0);
    EXPECT_EQ(SideFinShading(0, 0, 0, 0, L, H, 0.5, 0.5, South, 150, 30),
              SideFinShading(0.05L, 0.05L, 0.05L, 0.05L, L, H, 0.5, 0.5, South, 150, 30));
}

TEST(SideFinShading, GrazingSunCoversTheWindow) {
    // At 89.9 deg from the normal the shadow of a 0.5 m fin runs far past the window.
    EXPECT_NEAR(SideFinShading(0.1, 0.1, 0.2, 0.2, L, H, 0.5, 0.5, South, 90.1, 0), L * H, 1e-9);
}
