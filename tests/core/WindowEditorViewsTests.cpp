// What the window editor derives without a window: horizon sectors, compass labels, distance
// limits, the shading tab, the hourly result table, the layer profile and the sun view.
#include <gtest/gtest.h>

#include <cmath>

#include "core/window/WindowEditorRules.h"
#include "core/window/WindowResultViews.h"

namespace {

std::vector<std::string> SectorTexts(int theta) {
    const auto b = HorizonSectorBounds(theta);
    std::vector<std::string> t;
    for (int k = 1; k <= 8; ++k)
        t.push_back(HorizonSectorRowText(b, k));
    return t;
}

// A record of a run: n steps of constant values, so every cell is known by hand.
struct RecordedRun {
    S_Var_BT_trans rec;
    ClimateTable climate = ClimateTable(HoursPerYear);
    std::vector<Real> tz, qhc;
    RecordedRun(int panes, int steps, int hours) {
        rec.nPane = panes;
        rec.Area = 2;
        rec.Ag = Real(1.6);
        rec.Af = Real(0.4);
        rec.Uf = 2;
        rec.hci = Real(2.5);
        rec.D = {4, 4, 4};
        rec.dGap = {16, 16};
        const std::size_t n = static_cast<std::size_t>(steps * (hours - 1));
        for (auto *v : {&rec.resTsi, &rec.resTse, &rec.resItrans, &rec.resQabs, &rec.resFtot})
            v->assign(n, 0);
        rec.resTsi.assign(n, 18);
        rec.resTse.assign(n, 2);
        for (int i = 0; i < 5; ++i)
            rec.resTnode[static_cast<std::size_t>(i)].assign(n, 10 + i);
        rec.Ug_h.assign(HoursPerYear, 0);
        for (int h = 0; h < HoursPerYear; ++h) {
            climate[static_cast<std::size_t>(h)].Te = h; // Te rises by 1 K an hour
            rec.Ug_h[static_cast<std::size_t>(h)] = Real(1.1);
        }
        tz.assign(n + 1, 20);
        qhc.assign(n, 100);
    }
    WindowResultInput Input(int steps, int hours, int startHour = 0) {
        WindowResultInput in;
        in.Record = &rec;
        in.StartHour = startHour;
        in.StepsPerHour = steps;
        in.HourCount = hours;
        in.Climate = &climate;
        in.Tz = &tz;
        in.Qhc = &qhc;
        in.Heating = true;
        return in;
    }
};

} // namespace

TEST(WindowEditorRules, HorizonSectorsInFrontOfTheWindow) {
    const auto north = SectorTexts(0);
    EXPECT_EQ(north.front(), " 270.0° -> 292.5°");
    EXPECT_EQ(north.back(), " 67.5° -> 90.0°");
    EXPECT_EQ(AngleText(HorizonSectorBounds(0)[4]), "0.0");
    const auto b = HorizonSectorBounds(315);
    const std::vector<std::string> expected = {"225.0", "247.5", "270.0", "292.5", "315.0",
                                               "337.5", "0.0",   "22.5",  "45.0"};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(AngleText(b[i]), expected[i]) << i;
}

TEST(WindowEditorRules, CompassLabelsOfOtherOrientations) {
    struct Case {
        const char *degrees, *over;
    } cases[] = {{"360", "< E   360.0°   W >"}, {"270", "< N   270.0°   S >"},
                 {"271", "< N   271.0°   W >"}, {"227", "< W   227.0°   S >"},
                 {"90", "< S   90.0°   N >"},   {"400", ""}};
    for (const Case &c : cases) {
        const OrientationLabels l = OrientationLabelsFor(9, c.degrees);
        EXPECT_EQ(l.Over, c.over) << c.degrees;
        EXPECT_EQ(l.Hor, std::string(c.degrees) + "°");
        EXPECT_EQ(l.SA, "");
    }
    EXPECT_EQ(OrientationLabelsFor(5, "").Over, "<- W -  S  - E ->");
    EXPECT_EQ(OrientationLabelsFor(0, "").Hor, "HOR");
}

TEST(WindowEditorRules, NegativeDistancesBeyondTheWindowAreLimited) {
    EXPECT_FALSE(NegativeDistanceCorrection(Real(-1.2), Real(1.2)));
    EXPECT_EQ(NegativeDistanceCorrection(Real(-1.3), Real(1.2)).value_or(""), "-1.2");
    EXPECT_EQ(NegativeDistanceCorrection(Real(-1.5), Real(1.0)).value_or(""), "-1");
    EXPECT_FALSE(NegativeDistanceCorrection(Real(5), Real(1)));
}

TEST(WindowEditorRules, ShadingTabAndThresholds) {
    EXPECT_EQ(ShadingTabStateOf(0, false, false, false, "0", "").Caption(), " Shading = OFF ");
    const ShadingTabState on = ShadingTabStateOf(0, false, false, false, "0.3", "");
    EXPECT_EQ(on.Caption(), " Shading = ON ");
    EXPECT_TRUE(on.BlindMarker);
    EXPECT_TRUE(ShadingTabStateOf(0, false, true, false, "", "").On);
    EXPECT_FALSE(ShadingTabStateOf(0, false, true, false, "", "").BlindMarker);
    EXPECT_EQ(SunscreenThresholdText(1, 45), "300.0");
    EXPECT_EQ(SunscreenThresholdText(1, 44), "200.0");
    EXPECT_EQ(SunscreenThresholdText(2, 316), "150.0");
    EXPECT_EQ(SunscreenThresholdText(0, 180), "");
    EXPECT_EQ(LayerItemCaptions(2)[1], "Tlay2 : gap-layer");
    EXPECT_EQ(LayerItemCaptions(1)[1], "");
}

TEST(WindowResultTable, RowsPerStepCountAndColumns) {
    for (int s : {1, 4, 60}) {
        const int u = 48;
        RecordedRun run(2, s, u);
        const WindowResultTable t(run.Input(s, u));
        EXPECT_EQ(t.Rows(), s * (u - 1) + 3) << s;
        EXPECT_EQ(t.Columns(), 19) << s;
        // The last row lies at the end of the run's last hour.
        EXPECT_NEAR(double(t.HourOfYear(t.DataRows() - 1)), u - 1, 1e-12) << s;
    }
    RecordedRun one(1, 1, 3);
    EXPECT_EQ(WindowResultTable(one.Input(1, 3)).Columns(), 17);
}

TEST(WindowResultTable, CellsOfTheStartAndALaterRow) {
    RecordedRun run(2, 4, 3);
    const WindowResultTable t(run.Input(4, 3, 24));
    EXPECT_EQ(t.Cell(0, 10), "Tlay.1");
    EXPECT_EQ(t.Cell(0, 11), "Tgap");
    EXPECT_EQ(t.Cell(0, 13), "Tse");
    EXPECT_EQ(t.Cell(0, 18), "Ug");
    // Row 2 is the start state at hour 24, surfaces at the air temperatures; Te there is hour
    // index 23's value, which stands at the end of its hour.
    EXPECT_EQ(t.Cell(2, 0), "24.00000000");
    EXPECT_EQ(t.Cell(2, 1), "02.01/00:00 ");
    EXPECT_EQ(t.Cell(2, 2), "-");
    EXPECT_EQ(t.Cell(2, 9), "20.0");
    EXPECT_DOUBLE_EQ(double(t.Value(0, 11)), (20.0 + 23.0) / 2); // the gap between Tsi and Te
    // A quarter hour later: Te joined towards hour 24's value, the window's own results, Qsi by
    // hand.
    EXPECT_EQ(t.Cell(3, 1), "02.01/00:15 ");
    EXPECT_DOUBLE_EQ(double(t.Value(1, 14)), 23.25);
    EXPECT_EQ(t.Cell(3, 2), "H");
    const double qsi = -(1.6 * 2.5 * (20 - 18) + 0.4 * 2 * (20 - 23.25));
    EXPECT_NEAR(double(t.Value(1, 7)), qsi, 1e-12);
    EXPECT_EQ(t.Cell(3, 10), "10.0");
    EXPECT_EQ(t.MeanUgText(), ": U-glazing (Umean: 1.10 W/m²K)");
}

TEST(WindowResultTable, TheYearsLastRowTakesItsLastHourAndNoRowsGiveNoMean) {
    // A whole year: the last row, at the year's end, shows the last hour's values.
    RecordedRun run(1, 1, HoursPerYear + 1);
    run.rec.Ug_h[HoursPerYear - 1] = Real(1.3);
    const WindowResultTable t(run.Input(1, HoursPerYear + 1));
    ASSERT_EQ(t.DataRows(), HoursPerYear + 1);
    const int last = t.DataRows() + 1;
    EXPECT_EQ(t.Cell(last, 1), "01.01/00:00 ");
    EXPECT_EQ(t.Cell(last, t.UgColumn()), "1.30");
    EXPECT_EQ(t.Cell(last, t.TeColumn()), "8759.0");
    EXPECT_EQ(WindowResultTable(run.Input(1, 0)).MeanUgText(), ": U-glazing (Umean: -.- - W/m²K)");
}

TEST(WindowHourView, ProfilePointsThroughThePanesAndGaps) {
    struct Case {
        int panes;
        std::array<Real, 3> d;
        std::vector<double> x;
    } cases[] = {{2, {4, 4, 0}, {-5, 0, 2, 12, 22, 24, 29}},
                 // Panes count from outside: the 4 mm inner pane is drawn first.
                 {2, {6, 4, 0}, {-5, 0, 2, 12, 23, 26, 31}},
                 {1, {6, 0, 0}, {-5, 0, 3, 6, 11}}};
    for (const Case &c : cases) {
        RecordedRun run(c.panes, 1, 3);
        run.rec.D = c.d;
        const WindowResultTable t(run.Input(1, 3));
        const WindowHourView v = WindowHourViewOf(run.rec, t, 1);
        ASSERT_EQ(v.Profile.size(), c.x.size()) << c.panes;
        for (std::size_t i = 0; i < c.x.size(); ++i)
            EXPECT_DOUBLE_EQ(double(v.Profile[i].first), c.x[i]) << c.panes << " " << i;
        // Tse and Te from their columns, after the layers.
        EXPECT_DOUBLE_EQ(double(v.Profile[c.x.size() - 2].second), 2);
        EXPECT_DOUBLE_EQ(double(v.Profile.back().second), 0); // Te at 01:00: hour 0's value
        EXPECT_EQ(v.Ug, "Ug = 1.10 [ W/m² K ]");
        EXPECT_TRUE(v.Itot.empty()); // no sun
    }
    RecordedRun two(2, 1, 3);
    const WindowResultTable t(two.Input(1, 3));
    const WindowHourView v = WindowHourViewOf(two.rec, t, 1);
    const std::vector<double> faces = {0, 4, 20, 24};
    for (double f : faces)
        EXPECT_NE(std::find_if(v.Outline.begin(), v.Outline.end(),
                               [f](const auto &p) { return double(p.first) == f; }),
                  v.Outline.end())
            << f;
}

TEST(WindowSunView, ClockTextsAndLimits) {
    EXPECT_EQ(SunClockText(Real(6.25)), "6:15");
    EXPECT_EQ(SunClockText(Real(6.0625)), "6:3");
    EXPECT_EQ(MinuteClockText(601), "10:01");
    EXPECT_EQ(MinuteClockText(660), "11:00");

    std::vector<Real> fe(HoursPerYear, 0);
    fe.back() = Real(0.4);
    WindowSunInput in;
    in.Latitude = 48, in.Longitude = 11, in.RefMeridian = 15;
    in.DayIndex = 30, in.MonthIndex = 11; // 31 December
    in.Minute = 600;
    in.Orient = in.RecordOrient = 180;
    in.Fe = &fe;
    WindowSunView v = WindowSunViewOf(in);
    ASSERT_TRUE(v.Shown);
    EXPECT_FALSE(v.SliderMoved);
    EXPECT_EQ(v.Clock, "10:00");
    EXPECT_NEAR(double(v.Gamma), std::fabs(180 - double(v.Azimuth)), 1e-9);
    // Before sunrise the slider goes to the sunrise minute; the picture is not in daylight.
    in.Minute = 60;
    v = WindowSunViewOf(in);
    EXPECT_TRUE(v.SliderMoved);
    EXPECT_GT(v.Minute, 60);
    EXPECT_FALSE(v.Daylight);
    EXPECT_EQ(v.Clock, MinuteClockText(v.Minute));
    // No projections: the stand-in picture of 2.0 x 1.3 m, 125 x 81 pixels.
    EXPECT_EQ(v.PictureWidth, 125);
    EXPECT_EQ(v.PictureHeight, 81);
    // Far south or north the panel stays as it was.
    for (Real lat : {Real(66), Real(-66)}) {
        in.Latitude = lat;
        EXPECT_FALSE(WindowSunViewOf(in).Shown) << double(lat);
    }
}

TEST(WindowSunView, BlindFactorOfTheLastHourAndTotals) {
    std::vector<Real> fe(HoursPerYear, 0);
    fe.back() = Real(0.4);
    WindowSunInput in;
    in.Latitude = 10, in.Longitude = 15, in.RefMeridian = 15; // sun up long enough
    in.DayIndex = 30, in.MonthIndex = 11;
    in.Minute = 23 * 60 + 30;
    in.Orient = in.RecordOrient = 180;
    in.Slope = 0; // horizontal: the sun is always in front
    in.Fe = &fe;
    WindowSunView v = WindowSunViewOf(in);
    ASSERT_TRUE(v.Shown);
    // The slider is held at sunset; at noon the last hour's factor would not apply.
    EXPECT_TRUE(v.SliderMoved);
    in.Minute = 12 * 60;
    v = WindowSunViewOf(in);
    EXPECT_EQ(v.Fe, 0);
    EXPECT_EQ(v.FcText, "Fc     : 1.00");
    fe.assign(HoursPerYear, Real(0.4));
    v = WindowSunViewOf(in);
    EXPECT_EQ(v.FeText, "Fe : 0.40");
    EXPECT_EQ(v.FgesText, "0.40");
    EXPECT_EQ(v.FcText, "Fc     : 0.60");
}

TEST(WindowResultTable, CursorLabel) {
    std::vector<std::string> days(HoursPerYear, "Mon");
    days[10] = "Tue";
    days[8759] = "Sun";
    EXPECT_EQ(WindowCursorLabel(days, Real(10.5), 2, "01.01/10:30 "), "Tue 01.01/10:30 ");
    EXPECT_EQ(WindowCursorLabel(days, Real(10.9), 4, "x"), "Tue x");
    EXPECT_EQ(WindowCursorLabel(days, Real(8760), 1, "01.01/00:00 "), "Sun 01.01/00:00 ");
}

TEST(WindowSunView, ShadowsOfOverhangAndFinFallFromTheSunsSide) {
    WindowSunInput in;
    in.Latitude = 48, in.Longitude = 15, in.RefMeridian = 15;
    in.DayIndex = 20, in.MonthIndex = 5; // 21 June
    in.Orient = in.RecordOrient = 180;
    in.H = Real(1.5), in.L = 1; // upright: 85 pixels high
    in.Overhang = true;
    in.OP = Real(0.5), in.Oa = Real(0.1), in.Ob1 = 5, in.Ob2 = 5; // much wider than the window
    using Kind = WindowSunView::Shadow::Kind;
    auto shadowOf = [](const WindowSunView &v, Kind kind) {
        for (const WindowSunView::Shadow &s : v.Shadows)
            if (s.Of == kind)
                return s.Corners;
        ADD_FAILURE() << "no shadow";
        return std::array<std::pair<Real, Real>, 4>{};
    };
    for (int minute : {10 * 60, 14 * 60}) {
        in.Minute = minute;
        const WindowSunView v = WindowSunViewOf(in);
        ASSERT_GT(v.Fo, 0);
        ASSERT_DOUBLE_EQ(double(v.Scale), 85 / 1.5);
        // The shadow of a wide overhang reaches down by P tan(altitude) / cos(gamma) below
        // its height a above the window; that share of the height is the overhang's factor.
        const double depth = 0.5 * std::tan(double(v.Altitude) * M_PI / 180) /
                             std::cos(double(v.Gamma) * M_PI / 180);
        const auto c = shadowOf(v, Kind::Overhang);
        EXPECT_NEAR(double(c[2].second), (depth - 0.1) * 85 / 1.5, 1e-9);
        EXPECT_NEAR(double(c[2].second) / 85, double(v.Fo), 1e-6);
        // It starts at the overhang's end on the sun's side: right (b2) in the morning.
        const double end = minute < 12 * 60 ? v.PictureWidth + 5 * 85 / 1.5 : -5 * 85 / 1.5;
        EXPECT_NEAR(double(c[0].first), end, 1) << minute;
        EXPECT_NEAR(double(c[0].second), -0.1 * 85 / 1.5, 1e-9);
    }
    // A fin: the one on the sun's side, its shadow P tan(gamma) wide along the window's edge.
    in.Overhang = false;
    in.Fins = true;
    in.SP1 = in.SP2 = Real(0.4), in.Sa1 = in.Sa2 = Real(0.1);
    in.Sb1 = Real(0.2), in.Sb2 = Real(0.3);
    for (int minute : {9 * 60, 15 * 60}) {
        in.Minute = minute;
        const WindowSunView v = WindowSunViewOf(in);
        ASSERT_GT(v.Fs, 0) << minute;
        const double k = double(v.Scale), wp = 85 / 1.5 * 1.0;
        const double width = 0.4 * std::tan(double(v.Gamma) * M_PI / 180) * k;
        const auto c = shadowOf(v, Kind::Fin);
        if (minute < 12 * 60) { // fin 2, right of the window
            EXPECT_NEAR(double(c[0].first), wp + 0.3 * k, 1e-9);
            EXPECT_NEAR(double(c[1].first), wp + 0.3 * k - width, 1e-9);
        } else { // fin 1, left
            EXPECT_NEAR(double(c[0].first), -0.2 * k, 1e-9);
            EXPECT_NEAR(double(c[1].first), -0.2 * k + width, 1e-9);
        }
        EXPECT_NEAR(double(c[3].second), 85, 1e-9);
    }
    // The sun behind the window casts no shadow on it.
    in.Orient = in.RecordOrient = 0;
    in.Minute = 12 * 60;
    EXPECT_TRUE(WindowSunViewOf(in).Shadows.empty());
}

// The items the editors show for a stored element follow its degrees, which the run uses; a
// stored item that agrees stays, "Horizontal" agrees with any azimuth at a slope of 0.
TEST(WindowEditorRules, DirectionItemsFollowTheDegrees) {
    struct Case {
        int orient, slope;
        const char *degOrient, *degSlope;
        int shownOrient, shownSlope;
    };
    const Case cases[] = {
        {5, 3, "180", "90", 5, 3}, // consistent
        {1, 3, "180", "90", 5, 3}, // north stored with 180
        {0, 0, "180", "90", 5, 3}, // horizontal and 30 stored for a vertical south face
        {0, 3, "180", "0", 0, 3},  // horizontal face: no azimuth, the slope item is not used
        {5, 3, "180", "0", 5, 4},  // south at slope 0: "Other ..." slope
        {5, 3, "200", "90", 9, 3}, // no fixed item: "Other ..."
        {9, 4, "180", "90", 9, 4}, // "Other ..." agrees with any degrees
        {2, 1, "x", "y", 2, 1},    // no whole numbers: the stored items stay for the check
        {-1, -1, "270", "60", 7, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.degOrient) + " / " + c.degSlope);
        const DirectionItems shown =
            DirectionItemsShowing(c.orient, c.slope, c.degOrient, c.degSlope);
        EXPECT_EQ(shown.Orient, c.shownOrient);
        EXPECT_EQ(shown.Slope, c.shownSlope);
    }
}
