/*
 * Compares the numbers that PrepareOpakRecord derives from an element with values worked out by
 * hand: resistances and U-value, effective heat capacity, the sublayer grid, hourly films and
 * gains, shading, and the condensation check. Most tests build an element from texts with
 * WithWalls and pass it to Prepared, which converts the texts, prepares the record and returns a
 * copy of it. The context supplies what lies outside the element, such as the time step, climate,
 * site and external data file. Two shading tests skip that path and call the shading functions on
 * a record filled by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "OpaqueTestSupport.h"
#include "core/engine/DriverModel.h"
#include "core/opaque/OpaquePreparation.h"

using namespace opaquetest;

namespace {

// An absolute tolerance, meant for values around 1. Capacities in the hundreds are compared with
// 1e-9 instead.
constexpr double Tol = 1e-12;

double AsDouble(Real v) { return static_cast<double>(v); }

// Converts the element and prepares its record.
S_Var_BT_opak Prepared(TBTopak element, OpakPrepContext context = {}) {
    // The conversion has to come first, because the preparation works on the numbers in Data and
    // not on the texts. The element arrives by value, so a caller can change one text of its own
    // element and prepare it again.
    element.UpdateNumericData();
    PrepareOpakRecord(element.Data, context);
    return element.Data;
}

// Replaces only the sections; the films, the sky factor and the other texts stay those of the
// default element, on which the expected values rely.
TBTopak WithWalls(std::vector<TWand> walls) {
    TBTopak e = DefaultElement();
    e.Walls = std::move(walls);
    return e;
}

// Surface resistances of the default element: 1/2.5 inside, 1/20 outside.
constexpr double Films = 0.4 + 0.05;

} // namespace

TEST(OpaqueResistance, SingleLayerWall) {
    const S_Var_BT_opak r = Prepared(WithWalls({Wall("10", {Layer("Concrete", "0.2", "1.0")})}));
    const double rt = 0.2 + Films;
    EXPECT_NEAR(AsDouble(r.Sections[0].Layers[0].R), 0.2, Tol);
    EXPECT_NEAR(AsDouble(r.Sections[0].RT), rt, Tol);
    EXPECT_NEAR(AsDouble(r.Sections[0].U), 1 / rt, Tol);
    // With a single section there is nothing to average, so the upper and the lower resistance
    // both equal 0.2 + 0.45 = 0.65, and the U-value is 1 / 0.65, about 1.54.
    EXPECT_NEAR(AsDouble(r.RUpper), rt, Tol);
    EXPECT_NEAR(AsDouble(r.RLower), rt, Tol);
    EXPECT_NEAR(AsDouble(r.UValue), 1 / rt, Tol);
    // The R-value covers the layers alone, without the surface films that RT includes.
    EXPECT_NEAR(AsDouble(r.RValue), 0.2, Tol);
    EXPECT_NEAR(AsDouble(r.AreaTotal), 10, Tol);
}

TEST(OpaqueResistance, MultiLayerWall) {
    const S_Var_BT_opak r = Prepared(
        WithWalls({Wall("12", {Layer("Plaster", "0.015", "0.7"), Layer("Brick", "0.24", "0.8"),
                               Layer("Insulation", "0.1", "0.04")})}));
    // About 0.021 + 0.3 + 2.5 = 2.82; with the films 3.27, hence a U-value of about 0.306.
    const double layers = 0.015 / 0.7 + 0.24 / 0.8 + 0.1 / 0.04;
    EXPECT_NEAR(AsDouble(r.Sections[0].SumR), layers, Tol);
    EXPECT_NEAR(AsDouble(r.UValue), 1 / (layers + Films), Tol);
    EXPECT_NEAR(AsDouble(r.RValue), layers, 1e-12);
}

TEST(OpaqueResistance, TwoSectionsCountWithTheirAreaShares) {
    // A: 6 m2 of brick and insulation; B: 4 m2 of concrete and wood.
    const S_Var_BT_opak r = Prepared(WithWalls({
        Wall("6", {Layer("Brick", "0.2", "0.8"), Layer("Insulation", "0.1", "0.04")}),
        Wall("4", {Layer("Concrete", "0.2", "2.0"), Layer("Wood", "0.1", "0.13")}),
    }));
    const double rA = 0.25 + 2.5 + Films;
    const double rB = 0.1 + 0.1 / 0.13 + Films;
    // The upper value lets heat pass through each section separately, from air to air, and weights
    // the flows by area: 1 / (0.6 / 3.2 + 0.4 / 1.319), about 2.038.
    const double upper = 1 / (0.6 / rA + 0.4 / rB);
    // The lower value first merges the sections within each layer position, 0.156 for the first
    // and 1.316 for the second, and then adds the films once: about 1.922.
    const double eq1 = 1 / (0.6 / 0.25 + 0.4 / 0.1);
    const double eq2 = 1 / (0.6 / 2.5 + 0.4 / (0.1 / 0.13));
    const double lower = eq1 + eq2 + Films;
    EXPECT_NEAR(AsDouble(r.Sections[0].Weight), 0.6, Tol);
    EXPECT_NEAR(AsDouble(r.Sections[1].Weight), 0.4, Tol);
    EXPECT_NEAR(AsDouble(r.RUpper), upper, 1e-12);
    EXPECT_NEAR(AsDouble(r.Sections[0].Layers[0].REq), eq1, 1e-12);
    EXPECT_NEAR(AsDouble(r.RLower), lower, 1e-12);
    // The U-value is the reciprocal of the mean of both limits, here 2 / 3.96, about 0.505.
    EXPECT_NEAR(AsDouble(r.UValue), 2 / (upper + lower), 1e-12);
    // Two equal sections give the section's own value, not half of it.
    const S_Var_BT_opak same = Prepared(WithWalls(
        {Wall("5", {Layer("Brick", "0.2", "0.8")}), Wall("5", {Layer("Brick", "0.2", "0.8")})}));
    EXPECT_NEAR(AsDouble(same.RUpper), 0.25 + Films, Tol);
    EXPECT_NEAR(AsDouble(same.Sections[0].Layers[0].REq), 0.25, Tol);
}

TEST(OpaqueResistance, LayerWithoutConductivityDividesNothingByZero) {
    const S_Var_BT_opak r = Prepared(WithWalls(
        {Wall("10", {Layer("Air", "0.1", "0", "1000", "1000", "0"), Layer("Brick", "0", "0.8")})}));
    EXPECT_TRUE(std::isfinite(AsDouble(r.UValue)));
    // Neither layer adds resistance, one for its zero conductivity and the other for its zero
    // thickness, so only the films remain: 1 / 0.45, about 2.22.
    EXPECT_NEAR(AsDouble(r.UValue), 1 / Films, Tol);
    EXPECT_EQ(r.Sections[0].SubLayerCount, 3); // no nodes for 0 divisions, 3 for the brick
    for (const S_Var_BereichSubSchicht &s : r.Sections[0].SubLayers)
        EXPECT_EQ(s.Fo, OpakMasslessFourier); // 0 thickness: no finite grid number
}

TEST(OpaqueCapacity, ConcreteThenBrickCountsTheFirstTenCentimetres) {
    const S_Var_BT_opak r =
        Prepared(WithWalls({Wall("10", {Layer("Concrete", "0.06", "2.1", "2400", "1000"),
                                        Layer("Brick", "0.2", "0.8", "1800", "1000")})}));
    const auto &l = r.Sections[0].Layers;
    // The effective depth ends 0.1 m from the inside. The concrete uses 0.06 of it, which leaves
    // 0.04 of the 0.2 m brick.
    EXPECT_NEAR(AsDouble(l[0].dwirkLayer), 0.06, Tol);
    EXPECT_NEAR(AsDouble(l[1].dwirkLayer), 0.04, Tol);
    EXPECT_NEAR(AsDouble(l[0].CwirkLayer), 0.06 * 2400 * 1000 / 3600.0, 1e-9);
    EXPECT_NEAR(AsDouble(l[1].CwirkLayer), 0.04 * 1800 * 1000 / 3600.0, 1e-9);
    // Dividing by 3600 turns J into Wh: 40 Wh/K per m2 from the concrete and 20 from the brick,
    // over 10 m2 makes 600 Wh/K.
    EXPECT_NEAR(AsDouble(r.CWirkTotal), 10 * (40.0 + 20.0), 1e-9);
    EXPECT_NEAR(AsDouble(r.DWirkTotal), 0.1, Tol);
}

TEST(OpaqueCapacity, InsulationStopsTheEffectiveLayer) {
    const S_Var_BT_opak inside =
        Prepared(WithWalls({Wall("10", {Layer("Insulation", "0.1", "0.04", "30", "1500"),
                                        Layer("Concrete", "0.2", "2.1", "2400", "1000")})}));
    // With the insulation innermost the count stops before it has begun, so depth and capacity are
    // both 0 and the concrete behind adds nothing.
    EXPECT_EQ(AsDouble(inside.CWirkTotal), 0);
    EXPECT_EQ(AsDouble(inside.DWirkTotal), 0);
    const S_Var_BT_opak behind =
        Prepared(WithWalls({Wall("10", {Layer("Plaster", "0.015", "0.7", "1400", "1000"),
                                        Layer("Insulation", "0.1", "0.04", "30", "1500"),
                                        Layer("Concrete", "0.2", "2.1", "2400", "1000")})}));
    // The remaining 0.085 m of the permitted depth is not filled up by the insulation; the plaster
    // alone gives about 58.3 Wh/K.
    EXPECT_NEAR(AsDouble(behind.DWirkTotal), 0.015, Tol);
    EXPECT_NEAR(AsDouble(behind.CWirkTotal), 10 * 0.015 * 1400 * 1000 / 3600.0, 1e-9);
}

TEST(OpaqueSublayers, CountsAndFourierNumbersByLayerType) {
    // The last two arguments of a layer are its divisions and its type. The sublayers are numbered
    // through the whole section: plaster 0 and 1, tempered 2 to 4, PCM 5, air gap 6 and 7, the
    // layer without capacity 8.
    TBTopak e =
        WithWalls({Wall("10", {Layer("Plaster", "0.02", "0.7", "1400", "1000", "2", "0"),
                               Layer("Tempered", "0.06", "1.2", "2000", "900", "3", "1"),
                               Layer("PCM", "0.01", "0.2", "800", "2000", "1", "2"),
                               Layer("Air gap", "0.04", "0.25", "1.2", "1000", "2", "3"),
                               Layer("No capacity", "0.05", "0.5", "1000", "0", "1", "0")})});
    e.Walls[0].Layers[1].Gain_H = "30";
    e.Walls[0].Layers[1].Gain_C = "12";
    OpakPrepContext context;
    context.SecondsPerStep = 900;
    context.StartTemperature = 18.5L;
    const S_Var_BT_opak r = Prepared(e, context);
    const S_Var_WandBereich &s = r.Sections[0];
    ASSERT_EQ(s.SubLayerCount, 2 + 3 + 1 + 2 + 1);
    ASSERT_EQ(s.SubLayers.size(), 9u);
    // The grid number for the 900 s step set in the context. For the plaster, 0.02 m in two parts
    // gives dx = 0.01 and a value of 4.5; the tempered layer gets 1.5.
    auto fourier = [](double lambda, double rho, double c, double dx) {
        return 900 * lambda / (rho * c) / (dx * dx);
    };
    EXPECT_NEAR(AsDouble(s.SubLayers[0].dx), 0.01, Tol);
    EXPECT_NEAR(AsDouble(s.SubLayers[0].Fo), fourier(0.7, 1400, 1000, 0.01), 1e-12);
    EXPECT_NEAR(AsDouble(s.SubLayers[2].Fo), fourier(1.2, 2000, 900, 0.02), 1e-12);
    // A layer's gain is shared equally by its divisions: 30 / 3 for heating, and 12 / 3 = 4 for
    // cooling below.
    EXPECT_NEAR(AsDouble(s.SubLayers[2].Gain_H), 10, Tol);
    EXPECT_NEAR(AsDouble(s.SubLayers[4].Gain_C), 4, Tol);
    EXPECT_EQ(s.SubLayers[3].TLay, 1);
    EXPECT_NEAR(AsDouble(s.SubLayers[5].Fo), fourier(0.2, 800, 2000, 0.01), 1e-12);
    EXPECT_NEAR(AsDouble(s.SubLayers[5].PCM_Tm), 20, Tol);
    // The air gap has a density and a heat capacity above 0, so it is its type that makes it
    // massless; sublayer 8 is massless because its heat capacity is 0.
    EXPECT_EQ(s.SubLayers[6].Fo, OpakMasslessFourier);
    EXPECT_EQ(s.SubLayers[7].Fo, OpakMasslessFourier);
    EXPECT_EQ(s.SubLayers[8].Fo, OpakMasslessFourier);
    for (const S_Var_BereichSubSchicht &sub : s.SubLayers) {
        EXPECT_EQ(AsDouble(sub.TStart), 18.5);
        EXPECT_EQ(AsDouble(sub.T), 18.5);
    }
    // Every section gets its grid.
    TBTopak two = WithWalls({Wall("5", {Layer("A", "0.2", "1", "1000", "1000", "4")}),
                             Wall("5", {Layer("A", "0.2", "1", "1000", "1000", "5")})});
    const S_Var_BT_opak r2 = Prepared(two);
    EXPECT_EQ(r2.Sections[1].SubLayerCount, 5);
    // The sections have 4 and 5 sublayers, and the count reported for the element is the larger
    // one, not the sum.
    EXPECT_EQ(OpakMaxSublayerCount(r2), 5);
}

TEST(OpaqueSublayers, TemperedLayerGainsFromTheExternalDataFile) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "opaque_gains.ext";
    // Writes two heading lines and one row per hour. The first two hours are written separately,
    // so the loop starts at 2 and the file ends up with 8760 rows. The stream closes when the
    // lambda returns, which completes the file before it is read.
    const auto write = [&file](const char *hour2) {
        std::ofstream out(file);
        out << "H\tC\n[-]\t[-]\n0.5\t0.25\n" << hour2 << "\n";
        for (int h = 2; h < 8760; ++h)
            out << "1\t0\n";
    };
    write("1\t0");
    TBTopak e = WithWalls({Wall("10", {Layer("T", "0.1", "1", "1000", "1000", "4", "1")})});
    // Column numbers count from 1, so heating reads H and cooling reads C.
    e.Walls[0].Layers[0].ColExtFile_H = "1";
    e.Walls[0].Layers[0].ColExtFile_C = "2";
    e.Walls[0].Layers[0].Gain_H = "40";
    e.Walls[0].Layers[0].Gain_C = "8";
    OpakPrepContext context;
    context.ExtFileLoaded = true;
    context.ExtColumnCount = 2;
    context.ExtFile = file;
    const S_Var_BT_opak r = Prepared(e, context);
    const S_Var_BereichSubSchicht &sub = r.Sections[0].SubLayers[0];
    ASSERT_EQ(sub.GainFile_H.size(), 8760u);
    // The file's value is a factor on the layer's gain, which is then split over 4 divisions: 0.5
    // * 40 / 4 = 5 for heating and 0.25 * 8 / 4 = 0.5 for cooling.
    EXPECT_NEAR(AsDouble(sub.GainFile_H[0]), 0.5 * 40 / 4, Tol);
    EXPECT_NEAR(AsDouble(sub.GainFile_C[0]), 0.25 * 8 / 4, Tol);
    EXPECT_EQ(AsDouble(sub.GainFile_C[1]), 0);
    EXPECT_EQ(r.ExtValuesOk, 1);
    // A field that is no number: the Load refuses the file, and no hour takes a gain from it.
    write("1\tx");
    const S_Var_BT_opak refused = Prepared(e, context);
    // The bad field stands in the cooling column only, yet the heating gains are dropped as well:
    // the file is taken as a whole or not at all.
    EXPECT_TRUE(refused.Sections[0].SubLayers[0].GainFile_H.empty());
    EXPECT_TRUE(refused.Sections[0].SubLayers[0].GainFile_C.empty());
}

TEST(OpaqueHourly, OutsideFilmFollowsTheWindUnlessFixed) {
    ClimateTable climate(8760);
    climate[5].Wind = 3;
    TBTopak e = WithWalls({Wall("10", {Layer("A", "0.2", "1")})});
    e.EXT_HSE = 0;
    OpakPrepContext context;
    context.Climate = &climate;
    const S_Var_BT_opak r = Prepared(e, context);
    ASSERT_EQ(r.HceHourly.size(), 8760u);
    // A wind of 3 raises the film coefficient to 16, while the next hour, whose wind was not set,
    // has 4.
    EXPECT_EQ(AsDouble(r.HceHourly[5]), 16);
    EXPECT_EQ(AsDouble(r.HceHourly[6]), 4);
    e.EXT_HSE = 1;
    // With the fixed setting the element's own coefficient of 20 applies, whatever the wind in
    // that hour.
    EXPECT_EQ(AsDouble(Prepared(e, context).HceHourly[5]), 20);
}

TEST(OpaqueShading, KnownSunPositionGivesOverhangAndHorizonShares) {
    S_Var_BT_opak r;
    r.Azimuth = 180;
    r.Width = 2;
    r.Height = 2;
    r.Overhang = 1;
    r.OverhangP = 1;
    r.OverhangA = 0.5;
    // The overhang reaches 5 m past both sides of a wall 2 m wide, so its ends play no part and
    // only the depth of the shadow counts.
    r.OverhangB1 = r.OverhangB2 = 5;
    OpakSunPosition sun;
    sun.TrueSolarTime = 12;
    sun.AzimuthEnd = sun.AzimuthMean = 180;
    sun.AltitudeEnd = sun.AltitudeMean = 45;
    // The overhang's shadow reaches P tan(45) = 1 m below it, 0.5 m into the 2 m high wall.
    EXPECT_NEAR(AsDouble(OpakShadingForSun(r, sun)), 0.25, 1e-9);
    // The call also writes the overhang's share into the record it is given, so the record is
    // changed by asking for the shading.
    EXPECT_NEAR(AsDouble(r.Fo), 0.25, 1e-9);

    r.Overhang = 0;
    r.Horizon = 1;
    // With the sun due south at noon the fourth sector (from 157.5 deg) stands before it.
    r.HorizonSectors[3] = {10, 6};
    r.HorizonSectors[4] = {1, 100}; // not before the sun
    // Only the altitude at the end of the hour changes, while the mean stays at 45 degrees. The
    // horizon share follows the end value: at 45 degrees the sun would clear a height of 6 at a
    // distance of 10.
    sun.AltitudeEnd = 30;
    const double shadedHeight = 6 - std::tan(30 * M_PI / 180) * 10;
    // 6 - 5.77 leaves 0.23 m of the 2 m wall in shadow, a share of about 0.113. A wall that starts
    // 0.2 m above the ground loses that strip from the shadow, which gives about 0.013 below.
    EXPECT_NEAR(AsDouble(OpakShadingForSun(r, sun)), shadedHeight / 2, 1e-9);
    r.GroundDistance = 0.2;
    EXPECT_NEAR(AsDouble(OpakShadingForSun(r, sun)), (shadedHeight - 0.2) / 2, 1e-9);
    // A sun behind the facade finds no sector.
    sun.AzimuthEnd = 20;
    EXPECT_EQ(AsDouble(OpakShadingForSun(r, sun)), 0);
}

TEST(OpaqueShading, HorizonSkyFactor) {
    S_Var_BT_opak r;
    EXPECT_EQ(AsDouble(OpakHorizonSkyFactor(r)), 1);
    r.Horizon = 1;
    EXPECT_NEAR(AsDouble(OpakHorizonSkyFactor(r)), 1, 1e-15); // all sectors (0, 0)
    r.HorizonSectors[0] = {5, 5};
    // Each of the eight sectors holds an eighth of the sky. Seven are free; the one with equal
    // distance and height is blocked up to 45 degrees and keeps 1 - cos(45), about 0.29 of its
    // eighth, so the factor is about 0.912.
    EXPECT_NEAR(AsDouble(OpakHorizonSkyFactor(r)), 7.0 / 8 + (1 - std::cos(M_PI / 4)) / 8, 1e-12);
    r.HorizonDirectOnly = 1;
    // The blocked sector is still there, but a horizon that acts on direct sun only leaves the sky
    // factor at 1.
    EXPECT_EQ(AsDouble(OpakHorizonSkyFactor(r)), 1);
}

TEST(OpaqueShading, YearArrayStaysInsideTheYear) {
    TBTopak e = WithWalls({Wall("10", {Layer("A", "0.2", "1")})});
    e.DEG_ORIENT = "180";
    e.OVERH = 1;
    e.FS_OP = "1.0";
    e.FS_Oa = "0.2";
    e.FS_Ob1 = e.FS_Ob2 = "1.0";
    OpakPrepContext context;
    context.Latitude = 48.8L;
    context.Longitude = 9.2L;
    context.RefMeridian = 15;
    const S_Var_BT_opak r = Prepared(e, context);
    ASSERT_EQ(r.ShadingFactor.size(), 8760u);
    EXPECT_EQ(AsDouble(r.ShadingFactor[0]), 0);
    // An index past the end reads the last hour and a negative one yields 0, so neither reads
    // outside the array.
    EXPECT_EQ(AsDouble(kv::HourlyValue(r.ShadingFactor, 8760)), AsDouble(r.ShadingFactor[8759]));
    EXPECT_EQ(AsDouble(kv::HourlyValue(r.ShadingFactor, -1)), 0);
    // Noon in June: the sun stands high over the south facade and the overhang shades it.
    const int june = (31 + 28 + 31 + 30 + 31 + 20) * 24 + 11;
    EXPECT_GT(AsDouble(r.ShadingFactor[june]), 0.3);
    EXPECT_LE(AsDouble(r.ShadingFactor[june]), 1);

    // Without an overhang or a horizon the same site and sun give a factor of 0 in every hour.
    const S_Var_BT_opak plain =
        Prepared(WithWalls({Wall("10", {Layer("A", "0.2", "1")})}), context);
    for (Real f : plain.ShadingFactor)
        ASSERT_EQ(AsDouble(f), 0);
    EXPECT_EQ(AsDouble(plain.FSkyHorizon), 1);
    EXPECT_GT(AsDouble(r.ViewFactors.VfOverhang), 0);
    EXPECT_NEAR(AsDouble(r.ViewFactors.VfSky), AsDouble(r.FSky) - AsDouble(r.ViewFactors.VfOverhang), 1e-15);
}

// The element's own sky view factor is its sky share: a flat roof sees the whole sky, a wall half
// of it; the rest of the view is ground and surroundings, and an overhang takes its part from
// the sky.
TEST(OpaqueShading, SkyShareIsTheElementsSkyViewFactor) {
    OpakPrepContext context;
    context.Latitude = 48.8L;
    context.Longitude = 9.2L;
    context.RefMeridian = 15;
    for (const char *fsky : {"1.0", "0.5", "0.3"}) {
        TBTopak e = WithWalls({Wall("10", {Layer("A", "0.2", "1")})});
        e.FSKY = fsky;
        const double share = std::stod(fsky);
        const S_Var_BT_opak plain = Prepared(e, context);
        EXPECT_NEAR(AsDouble(plain.ViewFactors.VfSky), share, 1e-15) << fsky;
        EXPECT_NEAR(AsDouble(plain.ViewFactors.VfGround), 1 - share, 1e-15) << fsky;

        // The plain record is a separate copy, so the overhang can be added to the same element
        // without touching the values checked above.
        e.OVERH = 1;
        e.FS_OP = "1.0";
        e.FS_Oa = "0.2";
        e.FS_Ob1 = e.FS_Ob2 = "1.0";
        const S_Var_BT_opak shaded = Prepared(e, context);
        ASSERT_GT(AsDouble(shaded.ViewFactors.VfOverhang), 0);
        // The overhang's part is subtracted from the sky, even at the smallest share of 0.3.
        EXPECT_NEAR(AsDouble(shaded.ViewFactors.VfSky), share - AsDouble(shaded.ViewFactors.VfOverhang), 1e-15)
            << fsky;
    }
}

namespace {

// The standard dew period of the check on a wall.
TBTopak GlaserWall(std::vector<TSchicht> layers) {
    TBTopak e = WithWalls({Wall("10", std::move(layers))});
    e.GL_T_Ti = "20";
    e.GL_T_Ta = "-5";
    e.GL_T_Phii = "50";
    e.GL_T_Phia = "80";
    // The period is in hours: 2160 h are 90 days, the same factor that the hand calculation of the
    // condensed mass uses.
    e.GL_Tt = "2160";
    e.GL_Vt = "2160";
    e.GL_V_T = "12";
    e.GL_V_Phi = "70";
    return e;
}

// Saturation vapour pressure in Pa, with one formula above freezing and another for 0 and below.
// They nearly meet at 0 degC, at about 611 Pa, so the pressure has no noticeable jump there.
double Ps(double t) {
    return t > 0 ? 288.68 * std::pow(1.098 + t / 100, 8.02)
                 : 4.689 * std::pow(1.486 + t / 100, 12.3);
}

} // namespace

TEST(OpaqueGlaser, WallWithoutCondensation) {
    TSchicht brick = Layer("Brick", "0.3", "0.8", "1800", "1000");
    brick.umin = brick.umax = "5";
    const S_Var_BT_opak r = Prepared(GlaserWall({brick}));
    EXPECT_EQ(r.GlaserOk, 1);
    EXPECT_EQ(r.GlaserCode, 0);
    EXPECT_EQ(r.DewPlaneCount, 0);
    EXPECT_EQ(AsDouble(r.GlaserValues[38]), 0);
    // The condensation check uses its own surface resistances, 0.25 inside and 0.04 outside, and
    // not the element's 0.4 and 0.05: 1 / 0.665, about 1.50.
    EXPECT_NEAR(AsDouble(r.Sections[0].UGlaser), 1 / (0.3 / 0.8 + 0.25 + 0.04), 1e-12);
    // Diffusion thickness is the layer thickness times its vapour resistance factor, 0.3 * 5.
    EXPECT_NEAR(AsDouble(r.Sections[0].Layers[0].sdDew), 1.5, 1e-12);
    EXPECT_EQ(r.Sections[0].Layers[0].CondensationPlane, 0);
}

TEST(OpaqueGlaser, InsideInsulationOnConcreteCondensesAtTheInterface) {
    TSchicht insulation = Layer("Insulation", "0.1", "0.04", "30", "1500");
    insulation.umin = insulation.umax = "1";
    TSchicht concrete = Layer("Concrete", "0.2", "2.1", "2400", "1000");
    concrete.umin = concrete.umax = "100";
    const S_Var_BT_opak r = Prepared(GlaserWall({insulation, concrete}));
    EXPECT_EQ(r.GlaserOk, 1);
    EXPECT_EQ(r.DewPlaneCount, 1);
    EXPECT_EQ(r.Sections[0].Layers[0].CondensationPlane, 1);

    // The Glaser method by hand: one plane between the layers.
    const double rSum = 0.1 / 0.04 + 0.2 / 2.1;
    const double q = 25 / (rSum + 0.25 + 0.04);
    // The temperature falls in proportion to the resistance passed, here the inside film and the
    // insulation: 20 - 8.67 * 2.75, about -3.8 degC.
    const double tPlane = 20 - q * (0.25 + 2.5);
    const double pc = Ps(tPlane);
    const double pi = 0.5 * Ps(20), pe = 0.8 * Ps(-5);
    const double n = 1388888.9;
    // Vapour that arrives through the insulation (0.1 * 1 = 0.1 m) less what leaves through the
    // concrete (0.2 * 100 = 20 m), over 2160 h. The concrete lets so little out that nearly all of
    // it stays, about 11.3.
    const double mc = ((pi - pc) / (n * 0.1) - (pc - pe) / (n * 20)) * 2160;
    EXPECT_NEAR(AsDouble(r.Sections[0].Layers[0].TDew), tPlane, 1e-9);
    EXPECT_NEAR(AsDouble(r.GlaserValues[38]), mc, 1e-9 * mc);
    // Makes sure that the example really condenses, since a mass near 0 would say little about the
    // formula.
    EXPECT_GT(mc, 0.5);
    EXPECT_NEAR(AsDouble(r.Sections[0].UGlaser), 1 / (rSum + 0.25 + 0.04), 1e-12);
}

TEST(OpaqueGlaser, ChecksTheCurrentSection) {
    TSchicht brick = Layer("Brick", "0.3", "0.8", "1800", "1000");
    TSchicht insulation = Layer("Insulation", "0.1", "0.04", "30", "1500");
    insulation.umin = insulation.umax = "1";
    TSchicht concrete = Layer("Concrete", "0.2", "2.1", "2400", "1000");
    concrete.umin = concrete.umax = "100";
    TBTopak e = GlaserWall({brick, brick});
    e.Walls.push_back(Wall("4", {insulation, concrete}));
    // The section index counts from 0, so this selects the second section, the one with the
    // insulation inside.
    e.iBereich = 1;
    const S_Var_BT_opak r = Prepared(e);
    EXPECT_EQ(r.DewPlaneCount, 1);
    EXPECT_EQ(r.Sections[1].Layers[0].CondensationPlane, 1);
    // The check runs for the selected section only; the other one keeps 0 as a sign that nothing
    // was worked out for it.
    EXPECT_EQ(AsDouble(r.Sections[0].UGlaser), 0);
}
