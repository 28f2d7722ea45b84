// The Results page's table and monthly summary from synthetic zone series: row counts, hours and
// times of the rows, interpolated Te, the start row, the month of a row and the peaks.
#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/Weekdays.h"
#include "core/variant/ElementResults.h"
#include "core/variant/VariantPeriod.h"
#include "core/variant/ZoneResults.h"

using kv::ZoneResultInput;
using kv::ZoneResultTable;

namespace {

struct Fixture {
    ClimateTable climate = ClimateTable(HoursPerYear);
    std::vector<std::string> weekdays = kv::MakeWeekdayLines();
    std::vector<std::vector<Real>> tz, qz;

    Fixture() {
        for (int h = 0; h < HoursPerYear; ++h)
            climate[static_cast<size_t>(h)].Te = h % 24; // 0..23 over each day
    }
    ZoneResultInput Input(int startHour, int n, int H, int zones) {
        ZoneResultInput in;
        in.StartHour = startHour;
        in.StepsPerHour = n;
        in.HourCount = H;
        in.Climate = &climate;
        in.Weekdays = &weekdays;
        const size_t steps = static_cast<size_t>(n) * static_cast<size_t>(H - 1);
        tz.assign(static_cast<size_t>(zones), std::vector<Real>(steps + 1, 20));
        qz.assign(static_cast<size_t>(zones), std::vector<Real>(steps, 0));
        for (int z = 0; z < zones; ++z)
            in.Zones.push_back({"Zone " + std::to_string(z + 1), &tz[static_cast<size_t>(z)],
                                &qz[static_cast<size_t>(z)]});
        return in;
    }
};

} // namespace

TEST(ZoneResults, YearAtOneStepPerHour) {
    Fixture f;
    // A whole year: the start state and 8760 steps.
    ZoneResultInput in = f.Input(0, 1, HoursPerYear + 1, 1);
    f.qz[0].assign(f.qz[0].size(), 1000); // 1 kW heating every hour
    ZoneResultTable t(in);
    ASSERT_EQ(t.DataRows(), 8761);
    EXPECT_EQ(t.Rows(), 8763);
    EXPECT_EQ(t.Columns(), 6);
    EXPECT_EQ(t.Cell(2, 0), "0.00000000");
    EXPECT_EQ(t.Cell(2, 1), std::string(kv::WeekdayNames[0]) + " 01.01/00:00 ");
    EXPECT_EQ(t.Cell(3, 1), std::string(kv::WeekdayNames[0]) + " 01.01/01:00 ");
    EXPECT_EQ(t.Cell(8762, 0), "8760.00000000");
    // The end of the year is midnight of 1 January; the weekday is that of the last hour.
    EXPECT_EQ(t.Cell(8762, 1), f.weekdays[8759] + " 01.01/00:00 ");
    EXPECT_EQ(t.Cell(0, 3), "Tz1: Zone 1");
    EXPECT_EQ(t.Cell(1, 4), "[W]");
    EXPECT_EQ(t.Cell(0, 5), "Qtot");
    EXPECT_EQ(t.Cell(2, 4), "0.0"); // the start row has no load
    EXPECT_EQ(t.Cell(3, 4), "1000.0");
    EXPECT_DOUBLE_EQ(static_cast<double>(t.X(0)), 2);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.X(8760)), 367);
    const kv::ZoneResultSummary s = t.Summary();
    // Every hour of January and February counts in its month: the row at 1 February 00:00
    // closes January's last hour.
    EXPECT_NEAR(static_cast<double>(s.HeatingWh[0]), 744 * 1000.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(s.HeatingWh[1]), 672 * 1000.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(s.YearHeatingWh), 8760 * 1000.0, 1e-6);
    const kv::ZoneSummaryTexts texts = kv::SummaryTexts(s);
    EXPECT_EQ(texts.Heating[12], "8760.0");
    EXPECT_EQ(texts.Qhmax, "1.0 [kW] (all zones)");
    EXPECT_EQ(texts.Tzmax, " Tz,max = 20.0 [°C]  (Zone 1)");
    EXPECT_EQ(texts.Tzmin, " Tz,min  = 20.0 [°C]  (Zone 1)");
}

TEST(ZoneResults, DayAtFourStepsPerHour) {
    Fixture f;
    ZoneResultInput in = f.Input(0, 4, 24, 1);
    ZoneResultTable t(in);
    ASSERT_EQ(t.DataRows(), 93);
    EXPECT_EQ(t.Cell(2, 0), "0.00000000");
    EXPECT_EQ(t.Cell(3, 0), "0.25000000");
    EXPECT_NE(t.Cell(3, 1).find("01.01/00:15"), std::string::npos);
    EXPECT_NE(t.Cell(94, 1).find("01.01/23:00"), std::string::npos);
    // Te of row r at the time r / 4: hour index h stands at h + 1, so row 5 (01:15) lies a
    // quarter of the way from Te[0] to Te[1], and row 8 (02:00) is Te[1].
    EXPECT_DOUBLE_EQ(static_cast<double>(t.Te(0)), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.Te(5)), 0.25);
    EXPECT_DOUBLE_EQ(static_cast<double>(t.Te(8)), 1);
    // The last row ends the run's 23rd hour: hour index 22's value.
    EXPECT_DOUBLE_EQ(static_cast<double>(t.Te(92)), 22);
    EXPECT_EQ(t.Cell(2 + 5, 2), "0.25");
}

TEST(ZoneResults, PeaksAreWholeRowTotals) {
    Fixture f;
    ZoneResultInput in = f.Input(0, 1, 3, 2);
    f.qz[0] = {1000, 200};
    f.qz[1] = {-500, -900};
    f.tz[0] = {20, 22, 18};
    f.tz[1] = {19, 25, 25};
    ZoneResultTable t(in);
    EXPECT_EQ(t.Cell(3, t.QtotColumn()), "500.0");
    const kv::ZoneResultSummary s = t.Summary();
    EXPECT_NEAR(static_cast<double>(s.PeakHeatingW), 500, 1e-9); // not the 1000 W of zone 1 alone
    EXPECT_NEAR(static_cast<double>(s.PeakCoolingW), 700, 1e-9);
    EXPECT_NEAR(static_cast<double>(s.HeatingWh[0]), 1200, 1e-9);
    EXPECT_NEAR(static_cast<double>(s.CoolingWh[0]), -1400, 1e-9);
    // Ties keep the earlier zone.
    EXPECT_EQ(s.TmaxZone, "Zone 2");
    EXPECT_NEAR(static_cast<double>(s.Tmax), 25, 1e-9);
    EXPECT_EQ(s.TminZone, "Zone 1");
}

TEST(ZoneResults, NoSeriesIsReadPastItsEnd) {
    Fixture f;
    ZoneResultInput in = f.Input(0, 2, 10, 1);
    f.tz[0].resize(7); // a run that stopped early
    ZoneResultTable t(in);
    EXPECT_EQ(t.DataRows(), 7);
    EXPECT_EQ(t.Cell(9, 0), "");
    ZoneResultInput none = f.Input(0, 1, 5, 0);
    ZoneResultTable empty(none);
    EXPECT_EQ(empty.Columns(), 4);
    EXPECT_EQ(empty.Cell(3, 3), "0.0");
}

TEST(ZoneResults, HourlyMeansLeaveTheStartStateOut) {
    Fixture f;
    ZoneResultInput in = f.Input(0, 4, 3, 1);
    f.tz[0] = {100, 1, 2, 3, 4, 5, 6, 7, 8, 9}; // start state 100, then two hours of four steps
    ZoneResultTable t(in);
    const std::vector<Real> means = kv::HourlyMeans(t, t.TzColumn(0), 4);
    ASSERT_EQ(means.size(), 2u);
    EXPECT_DOUBLE_EQ(static_cast<double>(means[0]), 2.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(means[1]), 6.5);
}

TEST(ElementResults, HourlySeriesGiveEveryStepItsHour) {
    std::vector<Real> hourly = {10, 11}; // kept per hour
    std::vector<Real> perStep = {1, 2, 3, 4, 5, 6, 7, 8};
    kv::ElementResultInput in;
    in.StepsPerHour = 4;
    in.HourCount = 3;
    in.Columns = {{"Z", "Wall", "Tsi", &hourly, 20}, {"Z", "Roof", "Tse", &perStep, 0}};
    kv::ElementResultTable t(in);
    ASSERT_EQ(t.Rows(), 4 * 2 + 5);
    EXPECT_EQ(t.Cell(0, 2), "Z");
    EXPECT_EQ(t.Cell(1, 2), "Wall");
    EXPECT_EQ(t.Cell(3, 2), "[°C]");
    EXPECT_EQ(t.Cell(4, 2), "20.0"); // the start state: the zone's start temperature
    EXPECT_EQ(t.Cell(4, 3), "0.0");
    EXPECT_EQ(t.Cell(5, 2), "10.0");
    EXPECT_EQ(t.Cell(8, 2), "10.0");
    EXPECT_EQ(t.Cell(9, 2), "11.0");
    EXPECT_EQ(t.Cell(12, 2), "11.0");
    EXPECT_EQ(t.Cell(12, 3), "8.0");
    EXPECT_EQ(t.Cell(5, 0), "0.25000000");
    // A series shorter than the run is never read past its end.
    hourly.resize(1);
    EXPECT_EQ(t.Cell(12, 2), "0.0");
}

TEST(VariantTexts, DateAndTimeWithoutLeadingZeros) {
    std::tm t{};
    t.tm_mday = 5;
    t.tm_mon = 2;
    t.tm_year = 112;
    t.tm_hour = 9;
    t.tm_min = 5;
    EXPECT_EQ(kv::DateText(t), "5. 3. 2012");
    EXPECT_EQ(kv::TimeText(t), "9:5");
    const kv::PeriodLabels l = kv::PeriodLabelTexts(30, 1, 0, 2); // 31 February .. 1 March
    EXPECT_EQ(l.DayStart, "Day: 62");
    EXPECT_EQ(l.DayEnd, "Day: 60");
    EXPECT_EQ(l.HourEnd, "Hour: 1440");
}

// The total load summed a few zones a call, and the summary walked a few rows a call, are the
// sums made at once to the bit: terms of very different sizes make any other order show.
TEST(ZoneResults, TotalsAndSummaryInPiecesAreTheWholeSumsToTheBit) {
    Fixture f;
    constexpr int Zones = 23;
    ZoneResultInput in = f.Input(0, 4, 200, Zones);
    for (int z = 0; z < Zones; ++z)
        for (std::size_t r = 0; r < f.qz[static_cast<size_t>(z)].size(); ++r) {
            const Real sign = (z + static_cast<int>(r)) % 3 == 0 ? -1 : 1;
            f.qz[static_cast<size_t>(z)][r] =
                sign * (z % 4 == 0 ? 1e12L : 1) * (0.1L + static_cast<Real>(r % 97) / 7);
            f.tz[static_cast<size_t>(z)][r] = 15 + static_cast<Real>((r * 31 + z * 7) % 113) / 9;
        }
    const ZoneResultTable whole(in);
    const kv::ZoneResultSummary once = whole.Summary();
    for (const int zonesAPiece : {1, 3, 7, Zones, Zones + 5}) {
        SCOPED_TRACE(zonesAPiece);
        ZoneResultTable pieced(in);
        int pieces = 0;
        while (pieced.SumLoads(zonesAPiece))
            ++pieces;
        EXPECT_EQ(pieces, (Zones + zonesAPiece - 1) / zonesAPiece - 1);
        for (int r = 0; r < whole.DataRows(); ++r) {
            ASSERT_EQ(pieced.Qtot(r), whole.Qtot(r)) << r;
            ASSERT_EQ(pieced.Cell(r + 2, pieced.QtotColumn()),
                      whole.Cell(r + 2, whole.QtotColumn()));
        }
    }
    for (const int rowsAPiece : {1, 255, 256, whole.DataRows(), whole.DataRows() + 9}) {
        SCOPED_TRACE(rowsAPiece);
        ZoneResultTable::SummaryWalk walk(whole);
        while (walk.Next(rowsAPiece)) {
        }
        const kv::ZoneResultSummary &s = walk.Result();
        EXPECT_EQ(s.HeatingWh, once.HeatingWh);
        EXPECT_EQ(s.CoolingWh, once.CoolingWh);
        EXPECT_EQ(s.YearHeatingWh, once.YearHeatingWh);
        EXPECT_EQ(s.YearCoolingWh, once.YearCoolingWh);
        EXPECT_EQ(s.PeakHeatingW, once.PeakHeatingW);
        EXPECT_EQ(s.PeakCoolingW, once.PeakCoolingW);
        EXPECT_EQ(std::pair(s.Tmax, s.TmaxZone), std::pair(once.Tmax, once.TmaxZone));
        EXPECT_EQ(std::pair(s.Tmin, s.TminZone), std::pair(once.Tmin, once.TminZone));
    }
}
