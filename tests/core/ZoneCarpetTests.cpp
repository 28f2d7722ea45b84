#include <gtest/gtest.h>

#include <vector>

#include "core/zone/ZoneCarpet.h"

namespace {
constexpr int Rgb(int r, int g, int b) { return b * 65536 + g * 256 + r; }
} // namespace

TEST(ZoneCarpet, LimitsAndTheThreeScales) {
    CarpetLimits same = CarpetLimitsOf("26", "26");
    EXPECT_TRUE(same.MaxChanged);
    EXPECT_NEAR(static_cast<double>(same.Max), 26.1, 1e-12);
    CarpetLimits bad = CarpetLimitsOf("x", "30");
    EXPECT_EQ(bad.Min, 0);
    EXPECT_NEAR(static_cast<double>(bad.Max), 0.1, 1e-12);

    const CarpetLimits l = CarpetLimitsOf("19", "26");
    EXPECT_FALSE(l.MaxChanged);
    CarpetColours c;
    c.Lower = Rgb(0, 0, 0);
    c.Upper = Rgb(255, 0, 0);
    struct Case {
        CarpetScale Scale;
        Real V;
        int Expected;
    };
    c.R = 10;
    c.G = 200;
    c.B = 30;
    const Case cases[] = {
        {CarpetScale::Grey, 26, Rgb(255, 255, 255)}, // a value at the maximum takes the top
        {CarpetScale::Grey, 19, Rgb(0, 0, 0)},
        {CarpetScale::Single, 26, Rgb(10, 200, 30)},   // the chosen colour itself
        {CarpetScale::Rainbow, 26, Rgb(255, 0, 0)},    // the legend's end, red
        {CarpetScale::Rainbow, 22.5L, Rgb(0, 255, 0)}, // the middle, green
        {CarpetScale::Rainbow, 19, Rgb(0, 0, 255)},
        {CarpetScale::Rainbow, 18.99L, Rgb(0, 0, 0)}, // below the limit: the lower colour
        {CarpetScale::Rainbow, 26.01L, Rgb(255, 0, 0)},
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
    EXPECT_EQ(CarpetLegendColour(1014, c), Rgb(253, 253, 253));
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
