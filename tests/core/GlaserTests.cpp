#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GlaserTestSupport.h"
#include "core/opaque/Glaser.h"

using namespace glasertest;

namespace {

double D(Real v) { return static_cast<double>(v); }

} // namespace

TEST(GlaserSaturation, StandardClimatePressures) {
    EXPECT_NEAR(D(GlaserSaturationPressure(20)), 2338.19, 0.01);
    EXPECT_NEAR(D(GlaserSaturationPressure(-5)), 401.86, 0.01);
    // Zero belongs to the ice branch (4.689, 12.3), anything above to the water branch.
    EXPECT_NEAR(D(GlaserSaturationPressure(0)), 4.689 * std::pow(1.486, 12.3), 1e-9);
    EXPECT_NEAR(D(GlaserSaturationPressure(0.001L)), 288.68 * std::pow(1.09801, 8.02), 1e-9);
}

TEST(GlaserCheck, StandardClimateBoundaryValues) {
    const GlaserResult r = CheckGlaser(InsulatedInside());
    EXPECT_NEAR(D(r.Values.GlPsTi), 2338.19, 0.01);
    EXPECT_NEAR(D(r.Values.GlPi), 1169.09, 0.01);
    EXPECT_NEAR(D(r.Values.GlPsTa), 401.86, 0.01);
    EXPECT_NEAR(D(r.Values.GlPe), 321.49, 0.01);
    // Evaporation period of a wall: 14.94 °C and 70.6 % inside and outside.
    EXPECT_NEAR(D(r.Values.GlPsV), 1699.74, 0.01);
    EXPECT_NEAR(D(r.Values.GlPiV), 1200.02, 0.01);
    EXPECT_EQ(r.Values.GlPeV, r.Values.GlPiV);
    EXPECT_EQ(r.Values.GlPcV, r.Values.GlPsV);
    EXPECT_EQ(r.Values.GlTV, 14.94L);
}

TEST(GlaserCheck, OneLayerWallHasSurfaceCondensationAndLineEndsAtOutside) {
    GlaserInput in = Wall({Layer(0.2L, 1, 1, 1, 1000)});
    const GlaserResult r = CheckGlaser(in);
    EXPECT_NEAR(D(r.UGlaser), 1 / 0.49, 1e-15);
    EXPECT_NEAR(D(r.Values.GlQ), 25 / 0.49, 1e-12);
    EXPECT_NEAR(D(r.Values.GlTsi), 20 - 25 / 0.49 / 4, 1e-12);
    EXPECT_NEAR(D(r.Values.GlPsSi), 1020.01, 0.01); // below Pi = 1169 Pa
    EXPECT_EQ(r.GlaserCode, GlaserInsideCondensationDew);
    EXPECT_EQ(r.GlaserOk, 0);
    ASSERT_EQ(r.Layers.size(), 1u);
    // The outer face lies at the outside surface temperature; the line reaches Pe there.
    EXPECT_NEAR(D(r.Layers[0].TOut), -5 + 25 / 0.49 / 25, 1e-12);
    EXPECT_NEAR(D(r.Layers[0].POut), D(r.Values.GlPe), 1e-9);
    EXPECT_EQ(r.DewPlaneCount, 0);
}

TEST(GlaserCheck, ExternallyInsulatedWallHasNoCondensation) {
    // Plaster, brick, polystyrene, render. Hand values: U = 0.23617, boundary temperatures
    // 18.397 / 15.563 / -4.679 / -4.764 °C; at the insulation's outer face the line gives
    // 354.1 Pa against 413.0 Pa saturation.
    const GlaserResult r =
        CheckGlaser(Wall({Layer(0.015L, 0.7L, 10, 10, 1400), Layer(0.24L, 0.5L, 5, 10, 1200),
                          Layer(0.12L, 0.035L, 20, 50, 20), Layer(0.01L, 0.7L, 15, 20, 1300)}));
    EXPECT_EQ(r.GlaserOk, 1);
    EXPECT_EQ(r.GlaserCode, GlaserNoFinding);
    EXPECT_NEAR(D(r.UGlaser), 0.236167, 1e-6);
    EXPECT_NEAR(D(r.Layers[1].TOut), 15.5634, 1e-4);
    EXPECT_NEAR(D(r.Layers[2].TOut), -4.6795, 1e-4);
    EXPECT_NEAR(D(r.Layers[2].PsOut), 413.04, 0.01);
    EXPECT_NEAR(D(r.Layers[2].POut), 354.09, 0.01);
    EXPECT_NEAR(D(r.Values.GlSdTotal), 0.15 + 1.2 + 2.4 + 0.15, 1e-15);
    EXPECT_NEAR(D(r.Values.GlSdVTotal), 0.15 + 2.4 + 6.0 + 0.2, 1e-15);
    EXPECT_EQ(r.DewPlaneCount, 0);
    EXPECT_EQ(r.EvapPlaneCount, 0);
    EXPECT_EQ(r.Values.GlMc1 + r.Values.GlMc2 + r.Values.GlMev1 + r.Values.GlMev2, 0.0L);
    for (const GlaserLayerResult &l : r.Layers) {
        EXPECT_EQ(l.DewPlane, 0);
        EXPECT_EQ(l.MoistureGain, 0.0L);
        EXPECT_EQ(l.TOutEvap, 14.94L);
        EXPECT_EQ(l.TEvapDrop, 0.0L);
    }
    EXPECT_NEAR(D(r.Layers[0].MassPerArea), 21.0, 1e-12);
    EXPECT_NEAR(D(r.Layers[3].SdMax), 0.2, 1e-15);
}

TEST(GlaserCheck, InsideInsulationCondensesAndDriesOnlyPartly) {
    // Hand calculation: q = 25/2.865 W/m², plane at -3.9965 °C with ps 437.80 Pa;
    // Mc = 2160 ((1169.09 - 437.80)/(N 0.1) - (437.80 - 321.49)/(N 10.5)) = 11.3558 kg/m²;
    // Mev = 2160 ((1699.74 - 1200.02)/(N 0.1) + (1699.74 - 1200.02)/(N 22.5)) = 7.8062 kg/m².
    const GlaserResult r = CheckGlaser(InsulatedInside());
    EXPECT_EQ(r.GlaserOk, 1);
    EXPECT_EQ(r.GlaserCode, GlaserNoFinding);
    EXPECT_EQ(r.DewPlaneCount, 1);
    EXPECT_EQ(r.EvapPlaneCount, 1);
    EXPECT_EQ(r.PlanesMerged, 0);
    EXPECT_EQ(r.Layers[0].DewPlane, 1);
    EXPECT_EQ(r.Layers[1].DewPlane, 0);
    EXPECT_NEAR(D(r.Layers[0].TOut), -3.99651, 1e-5);
    EXPECT_NEAR(D(r.Values.GlPc1), 437.803, 1e-3);
    EXPECT_EQ(r.Layers[0].POut, r.Layers[0].PsOut);
    EXPECT_NEAR(D(r.Values.GlSd1), 0.1, 1e-15);
    EXPECT_NEAR(D(r.Values.GlSdOut), 10.5, 1e-15);
    EXPECT_NEAR(D(r.Values.GlMc1), 11.35582, 1e-4);
    EXPECT_EQ(r.Values.GlMc2, 0.0L);
    EXPECT_NEAR(D(r.Values.GlMev1), 7.80625, 1e-4);
    EXPECT_NEAR(D(r.Values.GlSdV1), 0.1, 1e-15);
    EXPECT_NEAR(D(r.Values.GlSdVOut), 22.5, 1e-12);
    // After the plane the line runs to Pe at the outside.
    EXPECT_NEAR(D(r.Layers[1].POut), D(r.Values.GlPe), 1e-9);
    EXPECT_EQ(r.Layers[0].POutEvap, r.Values.GlPsV);
    EXPECT_EQ(r.Layers[1].POutEvap, r.Values.GlPeV);
    // Every layer with mass gets Mc * 100 / mass.
    EXPECT_NEAR(D(r.Layers[0].MoistureGain), 11.35582 * 100 / 3, 1e-2);
    EXPECT_NEAR(D(r.Layers[1].MoistureGain), 11.35582 * 100 / 360, 1e-4);
}

TEST(GlaserCheck, TwoSeparatePlanesGiveTwoRanges) {
    // Wool, dense layer (sd 10 m), wool, vapour-tight concrete: planes at boundaries 0 and 2.
    // Hand values from the plane pressures 1009.537 and 432.051 Pa:
    // Mc1 = 2160 (g1 - g12) = 4.04647, Mc2 = 2160 (g12 - ge) = 0.088129.
    const GlaserResult r =
        CheckGlaser(Wall({Layer(0.06L, 0.04L, 1, 1, 30), Layer(0.05L, 2.0L, 200, 200, 2400),
                          Layer(0.06L, 0.04L, 1, 1, 30), Layer(0.15L, 2.0L, 1000, 1000, 2400)}));
    EXPECT_EQ(r.GlaserOk, 1);
    EXPECT_EQ(r.DewPlaneCount, 2);
    EXPECT_EQ(r.EvapPlaneCount, 2);
    EXPECT_EQ(r.PlanesMerged, 0);
    EXPECT_EQ(r.Layers[0].DewPlane, 1);
    EXPECT_EQ(r.Layers[1].DewPlane, 0);
    EXPECT_EQ(r.Layers[2].DewPlane, 1);
    EXPECT_NEAR(D(r.Values.GlPc1), 1009.537, 1e-3);
    EXPECT_NEAR(D(r.Values.GlPc2), 432.051, 1e-3);
    EXPECT_NEAR(D(r.Values.GlSd2), 10.12, 1e-12);
    EXPECT_NEAR(D(r.Values.GlMc1), 4.046473, 1e-5);
    EXPECT_NEAR(D(r.Values.GlMc2), 0.0881286, 1e-6);
    // Drying times 674.8 h and 36741 h: the period is not longer than both, so each plane
    // evaporates at its own flux for the whole period.
    EXPECT_NEAR(D(r.Values.GlTev1), 674.785, 1e-2);
    EXPECT_NEAR(D(r.Values.GlTev2), 36740.5, 1.0);
    EXPECT_NEAR(D(r.Values.GlMev1), 12.952842, 1e-5);
    EXPECT_NEAR(D(r.Values.GlMev2), 0.00518114, 1e-8);
}

TEST(GlaserCheck, NeighbouringPlanesMergeIntoOneZone) {
    // Two wool layers before vapour-tight concrete: planes at boundaries 0 and 1.
    const GlaserResult r =
        CheckGlaser(Wall({Layer(0.06L, 0.04L, 1, 1, 30), Layer(0.06L, 0.04L, 1, 1, 30),
                          Layer(0.15L, 2.0L, 1000, 1000, 2400)}));
    EXPECT_EQ(r.GlaserOk, 1);
    EXPECT_EQ(r.DewPlaneCount, 2);
    EXPECT_EQ(r.EvapPlaneCount, 2);
    EXPECT_EQ(r.PlanesMerged, 1);
    // The zone dries from its middle: s_d 0.06 + 0.03 to the inside, 150.03 to the outside.
    EXPECT_NEAR(D(r.Values.GlSdV1), 0.09, 1e-15);
    EXPECT_NEAR(D(r.Values.GlSdV12), 0.06, 1e-15);
    EXPECT_NEAR(D(r.Values.GlSdVOut), 150.03, 1e-12);
    const Real dp = r.Values.GlPsV - r.Values.GlPiV;
    EXPECT_NEAR(D(r.Values.GlEv1), D(dp / (GlaserDiffusionConstant * 0.09L)), 1e-15);
    EXPECT_NEAR(D(r.Values.GlEv12), D(dp / (GlaserDiffusionConstant * 0.06L)), 1e-15);
    EXPECT_NEAR(D(r.Values.GlEv2), D(dp / (GlaserDiffusionConstant * 150.03L)), 1e-15);
    // The ranges taken one by one (hand values -10.4834 and 14.7896) add up to the zone's
    // condensate 4.3062 = 2160 ((1169.09 - 1002.91)/(N 0.06) - (432.28 - 321.49)/(N 150)).
    EXPECT_NEAR(D(r.Values.GlMc1), -10.48338, 1e-4);
    EXPECT_NEAR(D(r.Values.GlMc2), 14.78962, 1e-4);
    EXPECT_NEAR(D(r.Values.GlMev1), 8.635228, 1e-5);
    EXPECT_NEAR(D(r.Values.GlMev2), 0.00518010, 1e-8);
    // The moisture gain counts the zone's whole condensate.
    EXPECT_NEAR(D(r.Layers[0].MoistureGain), (14.78962 - 10.48338) * 100 / 1.8, 1e-2);
}

TEST(GlaserCheck, ThreePlanesAreRefusedInBothPeriods) {
    // Wool, two thin wool layers, vapour-tight concrete: planes at boundaries 0, 1 and 2.
    const GlaserResult r =
        CheckGlaser(Wall({Layer(0.1L, 0.04L, 1, 1, 30), Layer(0.01L, 0.04L, 1, 1, 30),
                          Layer(0.01L, 0.04L, 1, 1, 30), Layer(0.15L, 2.0L, 1000, 1000, 2400)}));
    EXPECT_EQ(r.DewPlaneCount, 3);
    EXPECT_EQ(r.EvapPlaneCount, 3);
    EXPECT_EQ(r.GlaserOk, 0);
    EXPECT_EQ(r.GlaserCode, GlaserTooManyEvapPlanes); // 6 replaces the 5 of the dew period
}

TEST(GlaserCheck, PlaneAtOutermostBoundaryDoesNotEvaporate) {
    // Outside air saturated above 100 %, no temperature difference: the line reaches the
    // saturation pressure at the outer face only.
    GlaserInput in = Wall({Layer(0.2L, 1, 1, 1, 1000)});
    in.GlTi = in.GlTa = -5;
    in.GlPhiA = 101;
    const GlaserResult r = CheckGlaser(in);
    EXPECT_EQ(r.DewPlaneCount, 1);
    EXPECT_EQ(r.Layers[0].DewPlane, 1);
    EXPECT_EQ(r.EvapPlaneCount, 0);
    EXPECT_EQ(r.Values.GlMc1, 0.0L); // no s_d left to the outside
    EXPECT_EQ(r.Values.GlMev1 + r.Values.GlMev2, 0.0L);
    EXPECT_EQ(r.GlaserCode, GlaserOutsideCondensationDew);
    EXPECT_EQ(r.GlaserOk, 0);
}

TEST(GlaserCheck, EvaporationHumidityAboveSaturation) {
    struct Case {
        Real phi;
        int code;
    };
    // Just above 100 % only the inside check trips; a whole pascal more also the outside one,
    // which comes later and replaces it.
    const Case cases[] = {{100.01L, GlaserInsideCondensationEvap},
                          {101, GlaserOutsideCondensationEvap}};
    for (const Case &c : cases) {
        GlaserInput in = InsulatedInside();
        in.GlVPhi = c.phi;
        const GlaserResult r = CheckGlaser(in);
        EXPECT_EQ(r.GlaserCode, c.code) << D(c.phi);
        EXPECT_EQ(r.GlaserOk, 0);
        EXPECT_TRUE(r.Calculated);
    }
}

TEST(GlaserCheck, BlockingAndFinalCodes) {
    struct Case {
        const char *what;
        void (*change)(GlaserInput &);
        int code;
        bool calculated;
    };
    const Case cases[] = {
        {"no element area", [](GlaserInput &in) { in.AreaTotal = 0; }, GlaserNoArea, false},
        {"outside warmer", [](GlaserInput &in) { in.GlTa = 21; }, GlaserOutsideWarmer, false},
        {"later block wins",
         [](GlaserInput &in) {
             in.AreaTotal = 0;
             in.GlTa = 21;
         },
         GlaserOutsideWarmer, false},
        {"periods too long", [](GlaserInput &in) { in.GlVt = 6601; }, GlaserPeriodsTooLong, false},
        {"half a year each", [](GlaserInput &in) { in.GlTt = in.GlVt = 4380; }, GlaserNoFinding,
         true},
        {"equal temperatures", [](GlaserInput &in) { in.GlTa = 20; }, GlaserNoFinding, true},
        {"no U-value", [](GlaserInput &in) { in.UValue = 0; }, GlaserNoUValue, false},
        {"eleven layers", [](GlaserInput &in) { in.Layers.resize(11, Layer(0.01L, 1, 1, 1, 1)); },
         GlaserTooManyLayers, false},
        {"eleven layers and no U-value",
         [](GlaserInput &in) {
             in.Layers.resize(11, Layer(0.01L, 1, 1, 1, 1));
             in.UValue = 0;
         },
         GlaserNoUValue, false},
        {"blocked with eleven layers",
         [](GlaserInput &in) {
             in.Layers.resize(11, Layer(0.01L, 1, 1, 1, 1));
             in.AreaTotal = 0;
         },
         GlaserTooManyLayers, false},
        {"empty checked section", [](GlaserInput &in) { in.SectionArea = 0; }, GlaserNoArea, false},
        {"no film coefficient", [](GlaserInput &in) { in.GlHsi = 0; }, GlaserNoUValue, false},
        {"layer without conductivity", [](GlaserInput &in) { in.Layers[0].Lambda = 0; },
         GlaserNoUValue, false},
    };
    for (const Case &c : cases) {
        // The externally insulated wall: no finding of its own in any of these climates.
        GlaserInput in = Wall({Layer(0.015L, 0.7L, 10, 10, 1400), Layer(0.24L, 0.5L, 5, 10, 1200),
                               Layer(0.12L, 0.035L, 20, 50, 20), Layer(0.01L, 0.7L, 15, 20, 1300)});
        c.change(in);
        const GlaserResult r = CheckGlaser(in);
        EXPECT_EQ(r.GlaserCode, c.code) << c.what;
        EXPECT_EQ(r.Calculated, c.calculated) << c.what;
        EXPECT_EQ(r.GlaserOk, c.code == GlaserNoFinding ? 1 : 0) << c.what;
        EXPECT_EQ(r.Layers.size(), in.Layers.size()) << c.what;
    }
}

TEST(GlaserCheck, TenLayersAreChecked) {
    std::vector<GlaserLayer> layers(10, Layer(0.03L, 0.5L, 10, 10, 1000));
    const GlaserResult r = CheckGlaser(Wall(layers));
    EXPECT_TRUE(r.Calculated);
    EXPECT_EQ(r.GlaserCode, GlaserNoFinding);
    EXPECT_NEAR(D(r.RLayersGlaser), 0.6, 1e-15);
    EXPECT_NEAR(D(r.Layers[9].TOut), -5 + 25 / 0.89 / 25, 1e-12);
}

TEST(GlaserCheck, ValuesKeepRecordIndices) {
    const GlaserResult r = CheckGlaser(InsulatedInside());
    const auto v = r.Values.Values();
    ASSERT_EQ(v.size(), 44u);
    EXPECT_EQ(v[0], r.Values.GlQ);
    EXPECT_EQ(v[2], 0.0L);
    EXPECT_EQ(v[11], 0.0L);
    EXPECT_EQ(v[28], 0.0L);
    EXPECT_EQ(v[12], r.Values.GlPi);
    EXPECT_EQ(v[19], r.Values.GlSdTotal);
    EXPECT_EQ(v[25], r.Values.GlPsV);
    EXPECT_EQ(v[27], r.Values.GlPsV);
    EXPECT_EQ(v[36], r.Values.GlPcV);
    EXPECT_EQ(v[38], r.Values.GlMc1);
    EXPECT_EQ(v[43], r.Values.GlTev2);
}

TEST(GlaserCheck, StandardClimateForRoofs) {
    GlaserInput in;
    in.GlVTo = 12;
    ApplyGlaserStandardClimate(in, 1);
    EXPECT_EQ(in.GlVT, 17.495L);
    EXPECT_EQ(in.GlVPhi, 60.0L);
    EXPECT_EQ(in.GlTt, 2160.0L);
    EXPECT_EQ(in.GlVt, 2160.0L);
    EXPECT_EQ(in.GlVTo, 12.0L);
    ApplyGlaserStandardClimate(in, 0);
    EXPECT_EQ(in.GlVT, 14.94L);
    EXPECT_EQ(in.GlVPhi, 70.6L);
}
