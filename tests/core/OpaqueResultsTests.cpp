/*
 * Checks the result texts that BuildOpakResultRows makes from an opaque element's record: areas,
 * U-values, capacity, view factors and the Glaser condensation tables. Each test builds an element
 * from input texts, turns it into a record through PreparedRecord, and compares the rows with
 * values worked out by hand or taken from that record. Some tests change the record after the
 * preparation, to reach states the element's own texts do not give. The rows must therefore be
 * built last, since they show the record as it stands at the call.
 */
#include <gtest/gtest.h>

#include "OpaqueTestSupport.h"
#include "core/opaque/OpaquePreparation.h"
#include "core/opaque/OpaqueResults.h"

using namespace opaquetest;

namespace {

// The element is taken by value, so the caller's copy keeps its state. UpdateNumericData goes
// first, because the tests set only texts and PrepareOpakRecord works on the numbers in Data.
S_Var_BT_opak PreparedRecord(TBTopak e) {
    e.UpdateNumericData();
    PrepareOpakRecord(e.Data, {});
    return e.Data;
}

TBTopak Condensing() {
    TSchicht insulation = Layer("Insulation", "0.1", "0.04", "30", "1500");
    insulation.umin = insulation.umax = "1";
    TSchicht concrete = Layer("Concrete", "0.2", "2.1", "2400", "1000");
    concrete.umin = concrete.umax = "100";
    TBTopak e = DefaultElement();
    e.Walls = {Wall("10", {insulation, concrete})};
    // A climate of the user's own: the standard settings would replace it.
    e.GL_NORM = 0;
    e.GL_T_Ti = "20";
    e.GL_T_Ta = "-5";
    e.GL_T_Phii = "50";
    e.GL_T_Phia = "80";
    e.GL_Tt = e.GL_Vt = "2160";
    e.GL_V_T = "12";
    e.GL_V_Phi = "70";
    return e;
}

} // namespace

TEST(OpaqueResults, AreasResistanceAndCapacityTexts) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("12", {Layer("Concrete", "0.2", "2.0", "2400", "1000")})};
    S_Var_BT_opak r = PreparedRecord(e);
    // The section's 12 m² and the 3 m² of windows give the 15.00 expected below, and 3 / 15 gives
    // the 20.0 %.
    r.WindowArea = 3; // as if 3 m2 of windows had been taken from 15 m2
    r.WindowRatio = 3.0L / 15;
    const OpakResultRows rows = BuildOpakResultRows(r, GlaserPeriod::Dew);
    ASSERT_TRUE(rows.Shown);
    EXPECT_FALSE(rows.AreaError);
    EXPECT_EQ(rows.labelACalc, "15.00");
    EXPECT_EQ(rows.lb_ElementArea, "Element area (without windows)");
    EXPECT_EQ(rows.label_AWall, "12.00 [m²]");
    EXPECT_EQ(rows.label_AFges, "3.00 [m²]");
    EXPECT_EQ(rows.label_f, "20.0 %)");
    EXPECT_TRUE(rows.PanelWindows);
    // R = 0.1; standard films 0.13 + 0.04.
    EXPECT_NEAR(static_cast<double>(rows.Uref), 1 / 0.27, 1e-12);
    EXPECT_EQ(rows.labelUmittel, "3.704 [W/m²K]");
    // 1 / (0.4 + 0.1 + 0.05) = 1.818, the films coming from HSI 2.5 and HSE 20.
    EXPECT_EQ(rows.labelU, "1.818 [W/m²K]"); // own films 0.4 + 0.05
    EXPECT_EQ(rows.labelRmittel, "0.100 [m²K/W]");
    EXPECT_EQ(rows.CaptionSuffix, "     Uref = 3.704 [W/m²K]");
    // 0.1 m of concrete: 0.1 * 2400 * 1000 / 3600 Wh/m2K on 12 m2.
    EXPECT_EQ(rows.lb_Cwirk, "Cwirk = 800.0 [Wh/K] / d-wirk = 0.100 [m]");
    EXPECT_EQ(rows.lb_VF_H, "diffuse shading factor = 0.00");
    EXPECT_EQ(rows.lb_VF_O, "view factor = 0.000");
    // The element's own sky view factor (0.33 by default); the rest is ground and surroundings.
    EXPECT_EQ(rows.lb_VF_S, "0.330");
    // 1 - 0.33 = 0.670.
    EXPECT_EQ(rows.lb_VF_G, "0.670");
}

TEST(OpaqueResults, WindowsLargerThanTheWallShowTheErrorLine) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("2", {Layer("Concrete", "0.2", "2.0")})};
    S_Var_BT_opak r = PreparedRecord(e);
    // Set after the preparation, so that it cannot overwrite them. With no wall area left, the
    // texts that depend on it become blank, dashes or question marks instead of numbers.
    r.AreaTotal = 0;
    r.WindowArea = 4;
    const OpakResultRows rows = BuildOpakResultRows(r, GlaserPeriod::Dew);
    EXPECT_TRUE(rows.AreaError);
    EXPECT_EQ(rows.lb_ElementArea, "ERROR: Window area larger than facade area !");
    EXPECT_EQ(rows.label_AWall, "");
    EXPECT_EQ(rows.label_f, "--- )");
    EXPECT_EQ(rows.label_AAWges, "??? [m²]");
}

// A record of one sublayer shows nothing. An element of one layer of one division runs three
// (the division rule), and its rows are shown.
TEST(OpaqueResults, NothingShownForFewerThanTwoSublayers) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("2", {Layer("Concrete", "0.2", "2.0", "2400", "1000", "1")})};
    S_Var_BT_opak r = PreparedRecord(e);
    EXPECT_EQ(r.Sections.at(0).SubLayerCount, 3);
    EXPECT_TRUE(BuildOpakResultRows(r, GlaserPeriod::Dew).Shown);
    // Lowered by hand, as even a single division was prepared as three sublayers.
    r.Sections[0].SubLayerCount = 1;
    EXPECT_FALSE(BuildOpakResultRows(r, GlaserPeriod::Dew).Shown);
}

TEST(OpaqueResults, CondensationTablesMassesAndAssessment) {
    const S_Var_BT_opak r = PreparedRecord(Condensing());
    const OpakResultRows rows = BuildOpakResultRows(r, GlaserPeriod::Dew);
    ASSERT_TRUE(rows.GlaserShown);
    // Layer columns follow the order in Walls, starting at column 4; row 2 holds the vapour
    // resistance figure.
    EXPECT_EQ(rows.Period.grid1.At(0, 4), "Insulation");
    EXPECT_EQ(rows.Period.grid1.At(0, 5), "Concrete");
    EXPECT_EQ(rows.Period.grid1.At(2, 5), "100");
    EXPECT_EQ(rows.Masses.mc,
              GlaserFormat(r.GlaserValues[38] + r.GlaserValues[39], 6, 3) + " [kg/m²]");
    // Stops the test here, since indexing an empty list would be undefined.
    ASSERT_FALSE(rows.Assessment.empty());
    EXPECT_EQ(rows.Assessment[0].colour, GlaserTextColour::Red);
    EXPECT_EQ(rows.Assessment[0].text, "Verdunstungsmenge (Mev) < Kondensatmenge (Mc)");
}

// Keeps the climate of Condensing and swaps only the layers, so the green verdict comes from the
// wall alone.
TEST(OpaqueResults, DryWallSaysNoCondensation) {
    TBTopak e = Condensing();
    TSchicht brick = Layer("Brick", "0.3", "0.8", "1800", "1000");
    brick.umin = brick.umax = "5";
    e.Walls = {Wall("10", {brick})};
    const OpakResultRows rows = BuildOpakResultRows(PreparedRecord(e), GlaserPeriod::Evaporation);
    ASSERT_TRUE(rows.GlaserShown);
    ASSERT_FALSE(rows.Assessment.empty());
    EXPECT_EQ(rows.Assessment[0].text, "Keine Kondensatbildung");
    EXPECT_EQ(rows.Assessment[0].colour, GlaserTextColour::Green);
    EXPECT_FALSE(rows.Masses.barChartShown);
}

TEST(OpaqueResults, BlockedCheckShowsTheCodeText) {
    TBTopak e = Condensing();
    // Warmer than the 20 inside, which is the only change from the condensing case.
    e.GL_T_Ta = "25";
    const S_Var_BT_opak r = PreparedRecord(e);
    EXPECT_EQ(r.GlaserCode, 10);
    const OpakResultRows rows = BuildOpakResultRows(r, GlaserPeriod::Dew);
    EXPECT_FALSE(rows.GlaserShown);
    EXPECT_EQ(rows.lb_RemNoGlaser,
              "No verification possible! (Inside temperature < outside temperature)");
}
