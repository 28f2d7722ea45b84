#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/zone/ZoneCarpet.h"
#include "core/zone/ZoneCarpet3D.h"

namespace {
constexpr int ColorRef(int r, int g, int b) { return b * 65536 + g * 256 + r; }
} // namespace

TEST(ZoneCarpet, LimitsAndTheThreeScales) {
    CarpetLimits same = CarpetLimitsOf("26", "26");
    EXPECT_TRUE(same.MaxChanged);
    EXPECT_NEAR(static_cast<double>(same.Max), 26.1, 1e-12);
    // A text that is no number keeps the limit drawn before; the other is taken as typed.
    CarpetLimits before;
    before.Min = 19;
    before.Max = 26;
    CarpetLimits bad = CarpetLimitsOf("x", "30", before);
    EXPECT_EQ(bad.Min, 19);
    EXPECT_EQ(bad.Max, 30);
    EXPECT_FALSE(bad.MaxChanged);
    bad = CarpetLimitsOf("-", "", before);
    EXPECT_EQ(bad.Min, 19);
    EXPECT_EQ(bad.Max, 26);

    const CarpetLimits l = CarpetLimitsOf("19", "26");
    EXPECT_FALSE(l.MaxChanged);
    CarpetColours c;
    c.Lower = ColorRef(0, 0, 0);
    c.Upper = ColorRef(255, 0, 0);
    struct Case {
        CarpetScale Scale;
        Real V;
        int Expected;
    };
    c.R = 10;
    c.G = 200;
    c.B = 30;
    const Case cases[] = {
        {CarpetScale::Grey, 26, ColorRef(255, 255, 255)}, // a value at the maximum takes the top
        {CarpetScale::Grey, 19, ColorRef(0, 0, 0)},
        {CarpetScale::Single, 26, ColorRef(10, 200, 30)},   // the chosen colour itself
        {CarpetScale::Rainbow, 26, ColorRef(255, 0, 0)},    // the legend's end, red
        {CarpetScale::Rainbow, 22.5L, ColorRef(0, 255, 0)}, // the middle, green
        {CarpetScale::Rainbow, 19, ColorRef(0, 0, 255)},
        {CarpetScale::Rainbow, 18.99L, ColorRef(0, 0, 0)}, // below the limit: the lower colour
        {CarpetScale::Rainbow, 26.01L, ColorRef(255, 0, 0)},
    };
    for (const Case &k : cases) {
        c.Scale = k.Scale;
        EXPECT_EQ(CarpetColour(k.V, l, c, 77), k.Expected) << static_cast<double>(k.V);
    }
    c.Scale = CarpetScale::Rainbow;
    EXPECT_EQ(CarpetColour(26.0005L, l, c, 77), 77); // within 0.001: the cell before's colour
    // The legend bar runs through the same colours as the cells.
    EXPECT_EQ(CarpetLegendColour(510, c), CarpetColour(22.5L, l, c, 0));
    EXPECT_EQ(CarpetLegendColour(0, c), CarpetColour(19, l, c, 0));
    c.Scale = CarpetScale::Grey;
    EXPECT_EQ(CarpetLegendColour(1014, c), ColorRef(253, 253, 253));
}

TEST(ZoneCarpet, CellsReadTheHoursLastStepWithinTheSeries) {
    // A run from day 1 (hour 24) over 3 hours at 4 steps per hour: hour k reads Tz at 4k and
    // the heating at 4k - 1; the third hour is past the run's counter.
    const int n = 4, hours = 3;
    std::vector<Real> tz(n * (hours - 1) + 1), tr(tz.size(), 20), q(n * (hours - 1)), te(8760, 3);
    for (std::size_t i = 0; i < tz.size(); ++i)
        tz[i] = 20 + static_cast<Real>(i);
    for (std::size_t i = 0; i < q.size(); ++i)
        q[i] = 100 * static_cast<Real>(i);
    std::vector<std::uint8_t> op(8760, 0);
    op[24] = 1;
    CarpetInput in;
    in.StepsPerHour = n;
    in.StartHour = 24;
    in.EndHour = 48;
    in.HourCount = hours;
    in.TeHourly = &te;
    in.resTz = &tz;
    in.resTr = &tr;
    in.resQhc = &q;
    in.OperatingHours = &op;
    const CarpetLimits l = CarpetLimitsOf("0", "1000");
    const CarpetColours c;
    Carpet carpet = BuildCarpet(in, l, c);
    EXPECT_FALSE(carpet.Cells[0][0].HasValue); // before the run
    ASSERT_TRUE(carpet.Cells[1][0].HasValue);
    EXPECT_EQ(carpet.Cells[1][0].Value, 24);
    EXPECT_EQ(carpet.Cells[1][1].Value, 28);
    EXPECT_FALSE(carpet.Cells[1][2].HasValue); // the hour count ends the run
    in.Quantity = CarpetQh;
    carpet = BuildCarpet(in, l, c);
    EXPECT_EQ(carpet.Cells[1][0].Value, 300);
    EXPECT_EQ(carpet.Cells[1][1].Value, 700);
    // A longer counter than the series hold reads nothing past them.
    in.HourCount = 50;
    carpet = BuildCarpet(in, l, c);
    EXPECT_FALSE(carpet.Cells[1][2].HasValue);
    // Operating hours only: the second hour keeps its value but stays background.
    in.OperatingHoursOnly = true;
    carpet = BuildCarpet(in, l, c);
    EXPECT_NE(carpet.Cells[1][0].Colour, -1);
    EXPECT_EQ(carpet.Cells[1][1].Colour, -1);
    EXPECT_TRUE(carpet.Cells[1][1].HasValue);
}

TEST(ZoneCarpet, ExternalColumnUnitValuesAndTheYearLimit) {
    // Two comment lines, titles, units, then the data lines of hour 0, 1, 2.
    std::vector<std::string> lines = {
        "# a", "# b", "Tsky\tQsol\tRem", "[C]\t[W]\t[-]", "1.5\t100\tx", "2.5\tnone\ty", "3.5"};
    const CarpetExternalColumn q = CarpetExternalColumnOf(lines, 4, 1);
    EXPECT_EQ(q.Unit, "[W]");
    ASSERT_EQ(q.Values.size(), 3u);
    EXPECT_EQ(q.Values[0], 100);
    EXPECT_EQ(q.Values[1], 0); // no number
    EXPECT_EQ(q.Values[2], 0); // no such field
    EXPECT_EQ(CarpetExternalColumnOf(lines, 4, 0).Values[2], 3.5L);
    // More than a year of data lines: nothing is read.
    lines.resize(4 + 8761, "7");
    EXPECT_TRUE(CarpetExternalColumnOf(lines, 4, 0).Values.empty());
    lines.resize(4 + 8760);
    EXPECT_EQ(CarpetExternalColumnOf(lines, 4, 0).Values.size(), 8760u);

    // The column's values are the cells of the run's hours: a run from day 1 reads hour 24 on.
    std::vector<Real> ext(8760);
    for (std::size_t i = 0; i < ext.size(); ++i)
        ext[i] = static_cast<Real>(i);
    CarpetInput in;
    in.Quantity = 8;
    in.StartHour = 24;
    in.EndHour = 72;
    in.HourCount = 49;
    in.External = &ext;
    const Carpet carpet = BuildCarpet(in, CarpetLimitsOf("0", "100"), CarpetColours{});
    EXPECT_EQ(carpet.Cells[1][0].Value, 24);
    EXPECT_EQ(carpet.Cells[2][23].Value, 71);
    EXPECT_EQ(Carpet3DAxisTitle(8, "Qsol", "[W]"), "Qsol [W]");
    EXPECT_EQ(Carpet3DAxisTitle(CarpetTop, "", ""), "Operative temperature [°C]");
}

TEST(ZoneCarpet, DailyCourseMarginsFollowTheDay) {
    struct Case {
        int Day, Left, Right;
    };
    // left trunc(0.26 d), right trunc(93 - (0.26 d + 10)); from day 321 on they stay.
    const Case cases[] = {{0, 0, 83}, {100, 26, 57}, {320, 83, 0}};
    for (const Case &c : cases) {
        int l = -1, r = -1;
        ASSERT_TRUE(CarpetCourseMargins(c.Day, l, r)) << c.Day;
        EXPECT_EQ(l, c.Left) << c.Day;
        EXPECT_EQ(r, c.Right) << c.Day;
    }
    int l = 5, r = 6;
    EXPECT_FALSE(CarpetCourseMargins(321, l, r));
    EXPECT_EQ(l, 5);
}

TEST(ZoneCarpet, ProjectionOfTheBox) {
    const double left = 40, topEdge = 10, w = 600, h = 400;
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    auto project = [&](const CarpetView3D &v) { return CarpetProjection(v, left, topEdge, w, h); };
    // Square on and without perspective the front and back faces coincide, an upright rectangle
    // as wide as the space at zoom 63 (its height 0.55 of that fits in 400).
    CarpetView3D v;
    v.Rotation = 360;
    v.Elevation = 360;
    v.Orthogonal = true;
    CarpetProjection p = project(v);
    CarpetScreenPoint a = p.Project(0, 0, 0), b = p.Project(1, 0, 0), c = p.Project(0, 1, 0);
    EXPECT_TRUE(near(a.Y, b.Y));
    EXPECT_TRUE(near(a.X, c.X));
    EXPECT_TRUE(near(b.X - a.X, 600));
    EXPECT_TRUE(near(a.Y - c.Y, 0.55 * 600));
    EXPECT_TRUE(near(p.Project(0, 0, 1).X, a.X));
    EXPECT_TRUE(near((a.X + b.X) / 2, left + w / 2));
    EXPECT_TRUE(near((a.Y + c.Y) / 2, topEdge + h / 2));
    // Zoom 45 draws it 45/63 as large about the same centre.
    v.Zoom = 45;
    const CarpetProjection small = project(v);
    EXPECT_TRUE(near(small.Project(1, 0, 0).X - small.Project(0, 0, 0).X, 600 * 45 / 63.0));
    EXPECT_TRUE(near((small.Project(1, 0, 0).X + small.Project(0, 0, 0).X) / 2, left + w / 2));
    v.Zoom = 63;
    // In perspective the back face is smaller than the front one.
    v.Orthogonal = false;
    const CarpetProjection persp = project(v);
    const double front = persp.Project(1, 0, 0).X - persp.Project(0, 0, 0).X;
    const double back = persp.Project(1, 0, 1).X - persp.Project(0, 0, 1).X;
    EXPECT_LT(back, front);
    EXPECT_GT(persp.Project(0, 0, 1).Depth, persp.Project(0, 0, 0).Depth);
    // Rotation 270 looks at the side (the days collapse), elevation 270 from above (the values).
    v.Orthogonal = true;
    v.Rotation = 270;
    const CarpetProjection side = project(v);
    EXPECT_TRUE(near(side.Project(0, 0, 0).X, side.Project(1, 0, 0).X));
    v.Rotation = 360;
    v.Elevation = 270;
    const CarpetProjection top = project(v);
    EXPECT_TRUE(near(top.Project(0, 0, 0).Y, top.Project(0, 1, 0).Y));
    // At the start view the depth recedes to the right and upwards.
    const CarpetProjection start = project(CarpetView3D{});
    EXPECT_GT(start.Project(0, 0, 1).X, start.Project(0, 0, 0).X);
    EXPECT_LT(start.Project(0, 0, 1).Y, start.Project(0, 0, 0).Y);

    // However the box is turned, at zoom 63 its corners stay within the space and reach two of
    // its opposite edges.
    const int turns[][2] = {{328, 350}, {300, 320}, {270, 270}, {360, 300}, {285, 355}};
    for (const auto &t : turns)
        for (bool ortho : {false, true}) {
            CarpetView3D view;
            view.Rotation = t[0];
            view.Elevation = t[1];
            view.Orthogonal = ortho;
            const CarpetProjection q = project(view);
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (int k = 0; k < 8; ++k) {
                const CarpetScreenPoint s = q.Project(k & 1, (k >> 1) & 1, (k >> 2) & 1);
                x0 = std::min(x0, s.X);
                x1 = std::max(x1, s.X);
                y0 = std::min(y0, s.Y);
                y1 = std::max(y1, s.Y);
            }
            const double eps = 1e-6;
            EXPECT_GE(x0, left - eps) << t[0] << " " << t[1];
            EXPECT_LE(x1, left + w + eps) << t[0] << " " << t[1];
            EXPECT_GE(y0, topEdge - eps) << t[0] << " " << t[1];
            EXPECT_LE(y1, topEdge + h + eps) << t[0] << " " << t[1];
            EXPECT_TRUE(std::abs(x1 - x0 - w) < eps || std::abs(y1 - y0 - h) < eps)
                << t[0] << " " << t[1];
        }
}

TEST(ZoneCarpet, SeriesOfTheThreeDimensionalView) {
    // Every cell with a value is a point of the series of its hour (series 23 the first hour),
    // also when the operating-hours filter leaves it background on the carpet.
    std::vector<Real> te(8760, 20);
    te[1] = 30;
    std::vector<std::uint8_t> op(8760, 0);
    CarpetInput in;
    in.Quantity = CarpetTe;
    in.HourCount = 8761;
    in.TeHourly = &te;
    in.OperatingHours = &op;
    in.OperatingHoursOnly = true;
    const Carpet carpet = BuildCarpet(in, CarpetLimitsOf("19", "26"), CarpetColours{});
    const auto series = CarpetSeries3D(carpet);
    ASSERT_EQ(series.size(), 24u);
    for (const auto &s : series)
        EXPECT_EQ(s.size(), 365u);
    EXPECT_EQ(series[23][0].Value, 20);
    EXPECT_EQ(series[22][0].Value, 30);
    EXPECT_EQ(series[22][0].Colour, 255); // above the maximum: the upper colour
    EXPECT_EQ(series[23][5].Day, 5);
    EXPECT_EQ(carpet.Cells[0][0].Colour, -1);
    EXPECT_EQ(CarpetTickStep(19, 26), 1);
    EXPECT_EQ(CarpetTickStep(0, 3000), 500);
}
