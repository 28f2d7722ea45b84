// The window sums of a zone from the collected window records, by hand.
#include <gtest/gtest.h>

#include "core/check/ZoneTotalsRecords.h"
#include "core/window/WindowRecord.h"
#include "core/zone/ZoneElement.h"

namespace {

S_Var_BT_trans Window(Real area, Real ag, Real g, int orient, int slope) {
    S_Var_BT_trans r;
    r.Area = area;
    r.Ag = ag;
    r.fsi = 0.5L;
    r.REF_B.fill(0);
    r.REF_B[10] = 0.2L;
    r.nPane = 2;
    r.eB = {0.84L, 0.1L, 0.9L};
    r.g = g;
    r.FeImax = 0.25L;
    r.DegOrient = orient;
    r.DegSlope = slope;
    r.resItrans = {1, 2, 3};
    r.resTsi = {1};
    return r;
}

TEST(WindowTotals, SumsOfTheZonesWindowsByHand) {
    TData_Zone zone;
    zone.ZoneData.AN = 50;
    zone.ZoneData.GEOSURF = 1;
    std::vector<S_Var_BT_trans> w = {Window(3, 2, 0.6L, 180, 90), Window(2, 1.5L, 0.4L, 45, 90),
                                     Window(1, 0.8L, 0.5L, 0, 60)};
    w[2].nPane = 4;
    SumWindowTotals(zone, &w);
    const S_ZoneTotals &t = zone.ZoneData.ZoneTotals;
    EXPECT_NEAR(double(t.AreaWinGross), 6, 1e-15);
    EXPECT_NEAR(double(t.AreaWin), 4.3, 1e-15);
    EXPECT_NEAR(double(t.FsiWeightWin), 0.5 * 0.8 * 4.3, 1e-15);
    EXPECT_NEAR(double(t.AreaEpsWin), (2 + 1.5) * 0.1, 1e-15); // four panes add nothing
    const double g1 = 0.6 * 0.75, g2 = 0.4 * 0.75, g3 = 0.5 * 0.75;
    EXPECT_NEAR(double(t.SolarInputValue), (3 * g1 + 2 * g2 + 1 * g3) / 50, 1e-15);
    EXPECT_NEAR(double(t.MeanGtot), (g1 + g2 + g3) / 3, 1e-15);
    EXPECT_NEAR(double(t.AreaWinLowG), 2, 1e-15);  // g exactly 0.4
    EXPECT_NEAR(double(t.AreaWinRoof), 1, 1e-15);  // slope exactly 60
    EXPECT_NEAR(double(t.AreaWinNorth), 2, 1e-15); // 45 counts, the roof window does not
    EXPECT_TRUE(w[0].resItrans.empty());
    EXPECT_TRUE(w[0].resTsi.empty());

    // Without the automatic distribution a window weighs its factor alone; no window: no mean.
    zone.ZoneData.GEOSURF = 0;
    SumWindowTotals(zone, &w);
    EXPECT_NEAR(double(t.FsiWeightWin), 1.5, 1e-15);
    std::vector<S_Var_BT_trans> none;
    zone.ZoneData.AN = 0;
    SumWindowTotals(zone, &none);
    EXPECT_EQ(t.MeanGtot, 0);
    EXPECT_EQ(t.SolarInputValue, 0);
}

} // namespace
