/*
 * These tests pin the text and chart data that the result page builds from a condensation check.
 * Period views come from small walls run through CheckGlaser, while the mass rows and most
 * verdicts start from results filled in by hand, so that a limit can be hit exactly. Grid cells
 * are addressed as column, then row, and compared as finished strings, so a change in rounding,
 * padding or row layout shows up here. The last test joins both halves and takes a real check
 * through to its verdict lines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GlaserTestSupport.h"
#include "core/opaque/GlaserResults.h"

using namespace glasertest;

namespace {

// A result with chosen masses and planes, to drive the page's rules directly.
GlaserResult Masses(Real mc1, Real mc2, Real mev1, Real mev2, int planes = 1, bool merged = false) {
    // Layers is not filled here, so a test about critical layers must size and fill it itself. The
    // plane count defaults to one and is not derived from the masses: a dry result has to pass 0,
    // and a merged zone passes 2 together with the flag.
    GlaserResult r;
    r.GlaserOk = 1;
    r.Values.GlMc1 = mc1;
    r.Values.GlMc2 = mc2;
    r.Values.GlMev1 = mev1;
    r.Values.GlMev2 = mev2;
    r.DewPlaneCount = planes;
    r.PlanesMerged = merged ? 1 : 0;
    return r;
}

// Expected texts are compared character by character, including the \r\n breaks and the umlauts,
// so the encoding of this source matters as well.
const std::string Warn10 =
    "WARNUNG!\r\nDie maximal zulässige flächenbezogene Tauwassermasse (Mc)\r\n"
    "von 1,0 [kg/m²] wird überschritten!";
// The decimal mark is a point here and a comma in Warn10; both must match the page's text exactly.
const std::string Warn05 =
    "WARNUNG!\r\nFür Berührungsflächen von kapillar nicht wasseraufnahme-\r\n"
    "fähigen Schichten wird die zulässige flächenbezogene\r\n"
    "Tauwassermasse von 0.5 [kg/m²] überschritten!";

} // namespace

// The second argument limits the digits before the decimal point, the third sets the decimals.
// 999999.4 still has six integer digits and stays fixed; 1234567 has seven and switches to an
// exponent with six significant digits. Trailing zeros are kept, as in 0.250.
TEST(GlaserFormat, FixedUnlessIntegerPartTooLong) {
    EXPECT_EQ(GlaserFormat(1169.0948L, 6, 0), "1169");
    EXPECT_EQ(GlaserFormat(0.25L, 6, 3), "0.250");
    EXPECT_EQ(GlaserFormat(-4.6795L, 6, 2), "-4.68");
    EXPECT_EQ(GlaserFormat(999999.4L, 6, 0), "999999");
    EXPECT_EQ(GlaserFormat(1234567, 6, 0), "1.23457E6");
}

TEST(GlaserCodeText, EveryCodeWithItsText) {
    EXPECT_EQ(GlaserCodeText(1),
              "No calculation possible! (condensation at inside surface in dew period)");
    EXPECT_EQ(GlaserCodeText(3),
              "No calculation possible! (condensation at outside surface in dew period)");
    EXPECT_EQ(GlaserCodeText(4),
              "No calculation possible! (condensation at outside surface in evaporation period)");
    EXPECT_EQ(GlaserCodeText(7), "No verification possible! (more than 10 layers)");
    EXPECT_EQ(GlaserCodeText(10),
              "No verification possible! (Inside temperature < outside temperature)");
    EXPECT_EQ(GlaserCodeText(11),
              "No calculation possible! (roof surface temperature < outside temperature)");
    EXPECT_EQ(GlaserCodeText(13), "No calculation possible! (element area <= 0.0)");
    // Codes outside the list give an empty string instead of an error; 9 is a gap inside the
    // range, 0 and 14 lie just beyond its ends.
    for (int code : {0, 9, 14, -1})
        EXPECT_EQ(GlaserCodeText(code), "") << code;
    // The codes whose wording is not compared above must at least have some text.
    for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13})
        EXPECT_FALSE(GlaserCodeText(code).empty());
}

TEST(GlaserPeriodView, DewPeriodTableOfOneLayer) {
    GlaserInput in = Wall({Layer("Brick", 0.24L, 0.5L, 5, 10, 1200)});
    in.GlPhiI = 40; // keep the inside surface dry so that the check passes
    const GlaserResult r = CheckGlaser(in);
    // A failed check stops the test here, so the cells below are read only from a valid
    // calculation.
    ASSERT_EQ(r.GlaserOk, 1);
    const GlaserPeriodView v = BuildGlaserPeriodView(in, r, GlaserPeriod::Dew);
    EXPECT_EQ(v.grid1.At(0, 0), "Layer");
    EXPECT_EQ(v.grid1.At(6, 1), "[m²K/W]");
    EXPECT_EQ(v.grid2.At(1, 0), "    Ps");
    EXPECT_EQ(v.grid2.At(0, 2), "20.00");
    EXPECT_EQ(v.grid2.At(1, 2), "2338");
    EXPECT_EQ(v.grid2.At(2, 2), "935"); // 40 % of 2338.19
    // The inside film resistance, 1/4 m²K/W, which starts the running sum in column 7.
    EXPECT_EQ(v.grid1.At(6, 3), "0.250");
    EXPECT_EQ(v.grid1.At(0, 4), "Brick");
    EXPECT_EQ(v.grid1.At(1, 4), "0.240");
    EXPECT_EQ(v.grid1.At(2, 4), "5");
    // The dew period uses the lower diffusion factor: s_d = 0.24 m x 5 = 1.2 m.
    EXPECT_EQ(v.grid1.At(3, 4), "1.200");
    // R = 0.24/0.5 = 0.48; column 7 next to it holds the sum so far, 0.25 + 0.48 = 0.73.
    EXPECT_EQ(v.grid1.At(6, 4), "0.480");
    EXPECT_EQ(v.grid1.At(7, 4), "0.730");
    // R = 0.25 + 0.48 + 0.04: q = 25/0.77, the outer face at -5 + q/25 = -3.70 °C.
    EXPECT_EQ(v.grid2.At(0, 5), "-3.70");
    // The outside film adds 0.04 to 0.73, which closes the sum at the total resistance.
    EXPECT_EQ(v.grid1.At(7, 14), "0.770");
    EXPECT_EQ(v.grid2.At(0, 16), "-5.00");
    // 80 % of the 401.86 Pa saturation pressure at -5 °C, cut to whole pascals.
    EXPECT_EQ(v.grid2.At(2, 16), "321");
    EXPECT_EQ(v.grid1.At(0, 5), " "); // no second layer
    EXPECT_EQ(v.grid2.At(0, 6), " ");
    EXPECT_EQ(v.lbPi, "Pi = 935 [Pa]");
    EXPECT_EQ(v.lbPe, "Pe = 321 [Pa]");
    EXPECT_EQ(v.lbPiPe, "Pi = Pe = 1200 [Pa]  Pc = 1700 [Pa]");
    // Ps(Ti) below 2400: the boundary lines rise to 2400.
    ASSERT_EQ(v.pressureSeries[0].size(), 7u);
    EXPECT_EQ(v.pressureSeries[0][1], (GlaserPoint{0, 2400}));
    EXPECT_EQ(v.pressureSeries[0][4].y, 2400.0L);
    // Series 2 is the vapour pressure over s_d: it starts at Pi on the inside face and ends at Pe
    // at the layer's full s_d.
    EXPECT_EQ(v.pressureSeries[2].front(), (GlaserPoint{0, r.Values.GlPi}));
    EXPECT_EQ(v.pressureSeries[2].back(), (GlaserPoint{r.Layers[0].SdMin, r.Values.GlPe}));
    EXPECT_EQ(v.pressureSeries[2].size(), 2u); // no plane point
    // The temperature lines reach 5 K beyond the climate's 20 and -5 °C, and the last one stands
    // 0.1 m outside the wall.
    EXPECT_EQ(v.temperatureSeries[0][1], (GlaserPoint{0, 25}));
    EXPECT_EQ(v.temperatureSeries[0].back(), (GlaserPoint{0.24L + 0.1L, -10}));
    // The axis leaves a tenth of the total s_d free on both sides: 1.2 m gives -0.12 and 1.32.
    EXPECT_NEAR(static_cast<double>(v.pressureAxisMin), -0.12, 1e-15);
    EXPECT_NEAR(static_cast<double>(v.pressureAxisMax), 1.32, 1e-15);
}

TEST(GlaserPeriodView, PressureLimitFollowsWarmInsideClimate) {
    GlaserInput in = Wall({Layer("Brick", 0.24L, 0.5L, 5, 10, 1200)});
    in.GlTi = 21.5L; // ps 2559 Pa
    in.GlPhiI = 30;
    const GlaserResult r = CheckGlaser(in);
    ASSERT_EQ(r.GlaserOk, 1);
    const GlaserPeriodView v = BuildGlaserPeriodView(in, r, GlaserPeriod::Dew);
    // Above 2400 Pa the limit becomes Ps(Ti) + 100, here about 2659. It is not simply the larger
    // of the two: at 20 °C the sum would be 2438, yet the limit there stays at 2400.
    EXPECT_NEAR(static_cast<double>(v.pressureSeries[0][1].y),
                static_cast<double>(r.Values.GlPsTi + 100), 1e-12);
}

TEST(GlaserPeriodView, PlanesAppearOnTheDewLineAndTheEvaporationLine) {
    const GlaserInput in = InsulatedInside();
    const GlaserResult r = CheckGlaser(in);
    ASSERT_EQ(r.GlaserOk, 1);
    const GlaserPeriodView dew = BuildGlaserPeriodView(in, r, GlaserPeriod::Dew);
    // Inside, plane and outside: the one condensation plane adds a bend between the two ends.
    ASSERT_EQ(dew.pressureSeries[2].size(), 3u);
    EXPECT_EQ(dew.pressureSeries[2][1], (GlaserPoint{r.Layers[0].SdMin, r.Values.GlPc1}));

    const GlaserPeriodView ev = BuildGlaserPeriodView(in, r, GlaserPeriod::Evaporation);
    EXPECT_EQ(ev.grid1.At(2, 5), "150"); // the evaporation factor of the concrete
    // The evaporation period takes the upper factor, so s_d = 0.15 m x 150 = 22.5 m.
    EXPECT_EQ(ev.grid1.At(3, 5), "22.500");
    // Wall and air share one temperature in the evaporation period, so no layer or film has a
    // temperature drop and 14.94 °C repeats down the column.
    EXPECT_EQ(ev.grid1.At(8, 4), "0.00");
    EXPECT_EQ(ev.grid1.At(8, 14), "0.00");
    EXPECT_EQ(ev.grid2.At(0, 2), "14.94");
    EXPECT_EQ(ev.grid2.At(0, 4), "14.94");
    EXPECT_EQ(ev.grid2.At(1, 16), "1700");
    EXPECT_EQ(ev.grid2.At(2, 16), "1200");
    const auto &line = ev.pressureSeries[2];
    // The evaporation line has four points although this wall has a single plane, unlike the dew
    // line with three. The last one stands at 0.1 + 22.5 = 22.6 m.
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(line[0], (GlaserPoint{0, r.Values.GlPiV}));
    EXPECT_EQ(line[1], (GlaserPoint{r.Values.GlSdV1, r.Values.GlPV1}));
    EXPECT_EQ(line[3], (GlaserPoint{r.Values.GlSdVTotal, r.Values.GlPeV}));
}

TEST(GlaserPeriodView, EvaporationLineWithoutPlaneRunsStraight) {
    GlaserInput in = Wall({Layer("Brick", 0.24L, 0.5L, 5, 10, 1200)});
    in.GlPhiI = 40;
    const GlaserResult r = CheckGlaser(in);
    const GlaserPeriodView ev = BuildGlaserPeriodView(in, r, GlaserPeriod::Evaporation);
    ASSERT_EQ(ev.pressureSeries[2].size(), 2u);
    // The end lies at SdMax, 0.24 x 10 = 2.4 m, and not at the 1.2 m where the dew line of the
    // same wall ends.
    EXPECT_EQ(ev.pressureSeries[2][1], (GlaserPoint{r.Layers[0].SdMax, r.Values.GlPeV}));
}

TEST(GlaserPeriodView, NoPeriodGivesTitlesAndLabelsOnly) {
    const GlaserInput in = InsulatedInside();
    // The result itself is valid here; only the period choice keeps cells and series empty. With
    // axesSet false the view carries no axis limits to apply.
    const GlaserPeriodView v = BuildGlaserPeriodView(in, CheckGlaser(in), GlaserPeriod::None);
    EXPECT_EQ(v.grid1.At(0, 15), "Outside climate");
    EXPECT_EQ(v.grid1.At(0, 4), " ");
    EXPECT_FALSE(v.lbPi.empty());
    EXPECT_TRUE(v.pressureSeries[0].empty());
    EXPECT_FALSE(v.axesSet);
}

TEST(GlaserPeriodView, TenLayersFillTheTables) {
    std::vector<GlaserLayer> layers(10, Layer("L", 0.03L, 0.5L, 10, 10, 1000));
    GlaserInput in = Wall(layers);
    const GlaserResult r = CheckGlaser(in);
    ASSERT_EQ(r.GlaserOk, 1);
    const GlaserPeriodView v = BuildGlaserPeriodView(in, r, GlaserPeriod::Dew);
    // Layer rows start at 4, so the tenth layer takes row 13, the last one before the outside
    // surface.
    EXPECT_EQ(v.grid1.At(0, 13), "L");
    // Grid 2 gives each layer's outer face one row lower than grid 1 gives its name: layer 1 in
    // row 5, layer 10 in row 14.
    EXPECT_NE(v.grid2.At(0, 14), " ");
    EXPECT_EQ(v.grid2.At(0, 15), " ");
}

TEST(GlaserMassRows, OneRangeOrTwo) {
    const GlaserMassRows one = BuildGlaserMassRows(Masses(1.2L, 0, 0.8L, 0));
    EXPECT_FALSE(one.twoRanges);
    EXPECT_EQ(one.textMc1, "Area-related condensate mass                  Mc   =");
    EXPECT_EQ(one.textMev1, "Area-related evaporation mass                  Mev  =");
    EXPECT_EQ(one.mc1, "1.200 [kg/m²]");
    EXPECT_EQ(one.mev1, "0.800 [kg/m²]");
    EXPECT_TRUE(one.barChartShown);

    // With two separate ranges the rows keep their own masses and the totals add them: 0.3 + 0.2
    // and 0.4 + 0.1.
    const GlaserMassRows two = BuildGlaserMassRows(Masses(0.3L, 0.2L, 0.4L, 0.1L, 2));
    EXPECT_TRUE(two.twoRanges);
    EXPECT_EQ(two.textMc2, "Range 2: Area-related condensate mass  Mc2  =");
    EXPECT_EQ(two.textMev1, "Range 1: Area-related evaporation mass  Mev1 =");
    EXPECT_EQ(two.mc1, "0.300 [kg/m²]");
    EXPECT_EQ(two.mc, "0.500 [kg/m²]");
    EXPECT_EQ(two.mev, "0.500 [kg/m²]");
    EXPECT_EQ(two.textMc, "Total area-related condensate mass         Mc    =");

    // A merged zone is one range whose mass is the sum of both planes.
    const GlaserMassRows zone = BuildGlaserMassRows(Masses(-10.5L, 14.8L, 8.6L, 0.1L, 2, true));
    // The merged flag outranks the plane count of 2. The single masses can be negative in a zone,
    // so only the sum is shown: -10.5 + 14.8 = 4.3 and 8.6 + 0.1 = 8.7.
    EXPECT_FALSE(zone.twoRanges);
    EXPECT_EQ(zone.mc1, "4.300 [kg/m²]");
    EXPECT_EQ(zone.mev1, "8.700 [kg/m²]");

    // Without a condensation plane there is nothing to compare, so the bar chart stays hidden.
    EXPECT_FALSE(BuildGlaserMassRows(Masses(0, 0, 0, 0, 0)).barChartShown);
}

TEST(GlaserAssessment, VerdictsAndWarnings) {
    using C = GlaserTextColour;
    // A wall without layers leaves no critical layers to list, so the expected lines hold only
    // verdict, warning and blanks.
    const GlaserInput none = Wall({});
    struct Case {
        const char *what;
        GlaserResult result;
        std::vector<GlaserAssessmentLine> lines;
    };
    // Verdict and warning are judged apart: the first line compares Mev with Mc, the warning looks
    // at Mc alone and is red even below a green verdict. Above 1.0 only the 1.0 text appears, not
    // both. The sums matter: 0.6 + 0.6 passes 1.0 though neither range does, and the merged -0.5 +
    // 0.9 = 0.4 stays below 0.5 though 0.9 alone would not.
    const std::vector<Case> cases = {
        {"dry", Masses(0, 0, 0, 0, 0), {{"Keine Kondensatbildung", C::Green}, {"", C::Green}}},
        {"dries out",
         Masses(0.3L, 0, 0.9L, 0),
         {{"Verdunstungsmenge (Mev) > Kondensatmenge (Mc)", C::Green},
          {"", C::Green},
          {"", C::Green}}},
        // Mev < Mc only when it is less: what condenses also evaporates, and the line says
        // the masses are equal.
        {"equal masses dry out",
         Masses(0.4L, 0, 0.4L, 0),
         {{"Verdunstungsmenge (Mev) = Kondensatmenge (Mc)", C::Green},
          {"", C::Green},
          {"", C::Green}}},
        {"above 1.0",
         Masses(1.2L, 0, 1.0L, 0),
         {{"Verdunstungsmenge (Mev) < Kondensatmenge (Mc)", C::Red},
          {"", C::Red},
          {Warn10, C::Red},
          {"", C::Red}}},
        {"above 0.5",
         Masses(0.7L, 0, 2.0L, 0),
         {{"Verdunstungsmenge (Mev) > Kondensatmenge (Mc)", C::Green},
          {"", C::Green},
          {Warn05, C::Red},
          {"", C::Red}}},
        // The limits hold for the total of both ranges.
        {"the total of both ranges",
         Masses(0.6L, 0.6L, 2.0L, 0, 2),
         {{"Verdunstungsmenge (Mev) > Kondensatmenge (Mc)", C::Green},
          {"", C::Green},
          {Warn10, C::Red},
          {"", C::Red}}},
        {"two ranges above 0.5 together",
         Masses(0.3L, 0.3L, 2.0L, 0, 2),
         {{"Verdunstungsmenge (Mev) > Kondensatmenge (Mc)", C::Green},
          {"", C::Green},
          {Warn05, C::Red},
          {"", C::Red}}},
        {"exactly 1.0 is not above",
         Masses(1.0L, 0, 2.0L, 0),
         {{"Verdunstungsmenge (Mev) > Kondensatmenge (Mc)", C::Green},
          {"", C::Green},
          {Warn05, C::Red},
          {"", C::Red}}},
        {"merged zone counts its sum",
         Masses(-0.5L, 0.9L, 2.0L, 0, 2, true),
         {{"Verdunstungsmenge (Mev) > Kondensatmenge (Mc)", C::Green},
          {"", C::Green},
          {"", C::Green}}},
    };
    // Whole vectors are compared, so a missing or extra blank line fails too.
    for (const Case &c : cases)
        EXPECT_EQ(BuildGlaserAssessment(none, c.result), c.lines) << c.what;
}

TEST(GlaserAssessment, CriticalLayersBesideEachPlane) {
    using C = GlaserTextColour;
    GlaserInput in =
        Wall({Layer("Gips", 0.01L, 0.2L, 8, 8, 800), Layer("OSB", 0.015L, 0.13L, 200, 300, 600),
              Layer("Holz", 0.1L, 0.13L, 40, 40, 500)});
    // Mc = 0.2 stays below both limits. No warning line is inserted, which puts the heading of the
    // critical layers at index 3.
    GlaserResult r = Masses(0.2L, 0, 0.5L, 0);
    r.Layers.resize(3);
    r.Layers[0].DewPlane = 0;
    r.Layers[1].DewPlane = 1; // plane between layers 2 and 3
    r.Layers[1].MoistureGain = 2.5L;
    r.Layers[2].MoistureGain = 4.1L;
    const auto lines = BuildGlaserAssessment(in, r);
    // Guards the fixed indices up to 14 below.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[3], (GlaserAssessmentLine{
                            "Massebezogene Feuchtegehalte der kritischen Schichten:", C::Green}));
    // Layers are numbered from 1 in the text, so Layers[1] is "Schicht 2". The colour is set per
    // layer: 2.5 % shows green, 4.1 % red.
    EXPECT_EQ(lines[4], (GlaserAssessmentLine{"Schicht 2: OSB: 2.5 [%]", C::Green}));
    EXPECT_EQ(lines[5], (GlaserAssessmentLine{"Schicht 3: Holz: 4.1 [%]", C::Red}));
    EXPECT_EQ(lines[6].text, "");
    EXPECT_EQ(lines[8].text, " Zulässige Erhöhung des massebezogenen Feuchtegehaltes:");
    EXPECT_EQ(lines[14], (GlaserAssessmentLine{"           nach DIN EN 13168", C::Red}));

    // A plane at the outer face of the last layer names that layer only.
    r.Layers[1].DewPlane = 0;
    r.Layers[2].DewPlane = 1;
    const auto last = BuildGlaserAssessment(in, r);
    // With one layer named instead of two, the blank line moves up from index 6 to 5.
    EXPECT_EQ(last[4].text, "Schicht 3: Holz: 4.1 [%]");
    EXPECT_EQ(last[5].text, "");
}

TEST(GlaserAssessment, WholeCheckOfInsideInsulation) {
    const GlaserInput in = InsulatedInside();
    const auto lines = BuildGlaserAssessment(in, CheckGlaser(in));
    ASSERT_GE(lines.size(), 7u);
    // Mev = 7.81 against Mc = 11.36 kg/m², which is also above 1.0 and brings the warning in at
    // index 2.
    EXPECT_EQ(lines[0].text, "Verdunstungsmenge (Mev) < Kondensatmenge (Mc)");
    EXPECT_EQ(lines[2].text, Warn10);
    // The warning pushes the layer lines one place down, from 4 and 5 to 5 and 6. The gain is Mc
    // over the layer's mass: 11.356 x 100 / (0.1 x 30) = 378.5 for the wool, and 11.356 x 100 /
    // 360 = 3.15, shown as 3.2, for the concrete.
    EXPECT_EQ(lines[5].text, "Schicht 1: Wool: 378.5 [%]");
    EXPECT_EQ(lines[6].text, "Schicht 2: Concrete: 3.2 [%]");
}
