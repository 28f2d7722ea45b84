#include <gtest/gtest.h>

#include <vector>

#include "core/results/ResultTable.h"
#include "core/zone/ZoneEvaluation.h"

namespace {

struct ZoneRun {
    std::vector<Real> te = std::vector<Real>(8760, 0);
    std::vector<Real> tz, tr, q;
    std::vector<std::int32_t> wt;
    ZoneWalkInput In(int n, int hours, int start, bool comfort = false, Real a = 0.5L) {
        ZoneWalkInput in;
        in.StepsPerHour = n;
        in.HourCount = hours;
        in.StartHour = start;
        in.TeHourly = &te;
        in.resTz = &tz;
        in.resTr = &tr;
        in.resQhc = &q;
        in.resWT = &wt;
        in.ComfortOn = comfort;
        in.AValue = a;
        return in;
    }
    // steps rows after the start state, all at one temperature unless set later
    void Fill(std::size_t steps, Real t) {
        tz.assign(steps + 1, t);
        tr.assign(steps + 1, t);
        q.assign(steps, 0);
        wt.assign(steps, 1);
    }
};

TEST(ZoneEvaluation, RowsFollowStepsAndStoredSeries) {
    ZoneRun run;
    run.Fill(36, 20);
    // 4 steps per hour, 10 hourly values: nine hours stepped through plus the start state.
    EXPECT_EQ(WalkZoneResults(run.In(4, 10, 0)).size(), 37u);
    // A run whose series stop early never reads past them.
    run.Fill(20, 20);
    const auto rows = WalkZoneResults(run.In(4, 10, 0));
    EXPECT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows.back().j, 4); // the step ending at the last row ran in the run's fifth hour
    EXPECT_EQ(rows.back().m, 3);
    EXPECT_TRUE(WalkZoneResults(run.In(4, 0, 0)).empty());
}

// A row's place from one division is the place the four divisions give, on the hour and between.
TEST(ZoneEvaluation, RowPlaceIsThatOfTheDivisions) {
    for (const int n : {1, 2, 3, 4, 6, 12, 60})
        for (long long r = 0; r <= 3 * n + 2; ++r) {
            const kv::RowPlace p = kv::RowPlaceOf(n, r);
            EXPECT_EQ(p.StepHour, r > 0 ? (r - 1) / n : 0) << n << ", row " << r;
            EXPECT_EQ(p.StepWithin, r > 0 ? (r - 1) % n : 0) << n << ", row " << r;
            EXPECT_EQ(p.FullHours, r / n) << n << ", row " << r;
            EXPECT_EQ(p.PastFull, r % n) << n << ", row " << r;
        }
}

TEST(ZoneEvaluation, OutdoorTemperatureWithinTheHourAndOperativeTemperature) {
    ZoneRun run;
    // Hourly values stand at the end of their hour: hour 99's at 100:00, hour 101's at 102:00.
    run.te[99] = -4;
    run.te[100] = 0;
    run.te[101] = 4;
    run.te[102] = 99; // never reached by a run of the hours 100 and 101
    run.Fill(8, 20);
    run.tr.assign(9, 24);
    const auto rows = WalkZoneResults(run.In(4, 3, 100));
    ASSERT_EQ(rows.size(), 9u);
    const Real te[] = {-4, -3, -2, -1, 0, 1, 2, 3, 4};
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_NEAR(rows[k].Te, te[k], 1e-12) << k;
    // Each row belongs to the hour whose step ends there: 101:00 still closes hour 100.
    const int hours[] = {100, 100, 100, 100, 100, 101, 101, 101, 101};
    for (std::size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k].h, hours[k]) << k;
    EXPECT_NEAR(rows[0].Top, 22, 1e-12); // plain mean without comfort
    EXPECT_FALSE(rows[0].HasFlows);
    const auto weighted = WalkZoneResults(run.In(4, 3, 100, true, 0.25L));
    EXPECT_NEAR(weighted[3].Top, 0.25L * 20 + 0.75L * 24, 1e-12);
    // The year's end takes the last hour's value; no hour past it is read.
    ZoneRun end;
    end.te[8759] = -3;
    end.Fill(4, 20);
    const auto last = WalkZoneResults(end.In(2, 3, 8758)).back();
    EXPECT_NEAR(last.Te, -3, 1e-12);
    EXPECT_EQ(last.h, 8759);
}

TEST(ZoneEvaluation, MonthlySumsMeansAndPeaks) {
    // Two steps per hour from the last hour of January into February; the row at 1 February
    // 00:00 closes January's last hour. Te joined: -2 at 743:00, then -1, 0, 1, 2.
    ZoneRun run;
    run.te[742] = -2;
    run.te[743] = 0;
    run.te[744] = 2;
    run.te[745] = 99; // past the run
    run.Fill(4, 20);
    run.tz = {20, 22, 24, 26, 28};
    run.q = {100, 200, -50, 400};
    const auto rows = WalkZoneResults(run.In(2, 3, 743));
    const ZoneMonthly s = SumZoneMonthly(rows, 2);
    Real v = 0;
    // The start state is no simulated time: each month has one hour of two steps.
    EXPECT_NEAR(s.SimHours[0], 1, 1e-12);
    EXPECT_NEAR(s.SimHours[1], 1, 1e-12);
    ASSERT_TRUE(s.MeanTe(0, v));
    EXPECT_NEAR(v, -0.5L, 1e-12); // (-1 + 0) / 2 over one simulated hour
    ASSERT_TRUE(s.MeanTe(1, v));
    EXPECT_NEAR(v, 1.5L, 1e-12); // (1 + 2) / 2
    ASSERT_TRUE(s.MeanTz(1, v));
    EXPECT_NEAR(v, 27, 1e-12);
    EXPECT_FALSE(s.MeanTe(2, v)); // March was never simulated
    EXPECT_NEAR(s.HeatWh[0], 150, 1e-12);
    EXPECT_NEAR(s.HeatWh[1], 200, 1e-12);
    EXPECT_NEAR(s.CoolWh[1], -25, 1e-12);
    EXPECT_NEAR(s.YearHeatWh(), 350, 1e-12);
    EXPECT_NEAR(s.YearCoolWh(), -25, 1e-12);
    EXPECT_NEAR(s.PeakHeat, 400, 1e-12);
    EXPECT_NEAR(s.PeakCool, 50, 1e-12);
    EXPECT_NEAR(s.TeMin, -1, 1e-12);
    EXPECT_NEAR(s.TeMax, 2, 1e-12);
    EXPECT_NEAR(s.TzMax, 28, 1e-12);
    const MonthlySummaryGrid g = MonthlySummaryTexts(s, true, false);
    EXPECT_EQ(g[2][1], "-0.50");
    EXPECT_EQ(g[3][1], "1.50");
    EXPECT_EQ(g[3][2], "27.0");
    EXPECT_EQ(g[4][1], "---"); // March
    EXPECT_EQ(g[3][4], "0.2");
    EXPECT_EQ(g[3][5], "0.0"); // 25 Wh, shown positive
    EXPECT_EQ(g[14][0], " YEAR");
    EXPECT_EQ(g[17][4], "400.0");
    EXPECT_EQ(g[17][5], " --,--"); // cooling not calculated
    EXPECT_EQ(g[16][1], "-1.0");
    // A mean does not grow with the steps per hour.
    ZoneRun four;
    four.Fill(4 * 24, 21);
    Real mean = 0;
    ASSERT_TRUE(SumZoneMonthly(WalkZoneResults(four.In(4, 25, 0)), 4).MeanTz(0, mean));
    EXPECT_NEAR(mean, 21, 1e-12);
}

TEST(ZoneEvaluation, MonthOfHourAtMonthEnds) {
    const struct {
        int h, month;
    } cases[] = {{0, 0},    {743, 0},   {744, 1},   {1415, 1},
                 {1416, 2}, {8015, 10}, {8016, 11}, {8759, 11}};
    for (const auto &c : cases)
        EXPECT_EQ(MonthOfHour(c.h), c.month) << c.h;
}

TEST(ZoneEvaluation, DurationCurvesSortDescendingAndKeepOperatingTime) {
    ZoneRun run;
    run.Fill(4, 20);
    run.tz = {30, 21, 25, 23, 27};
    run.wt = {1, 0, 1, 1};
    for (int h = 0; h < 4; ++h)
        run.te[static_cast<std::size_t>(h)] = h;
    const auto rows = WalkZoneResults(run.In(1, 5, 0));
    const ZoneDurationCurves c = ZoneDurationCurvesOf(rows, true);
    EXPECT_EQ(c.Tz, (std::vector<Real>{27, 23, 21})); // start state and the idle step left out
    EXPECT_EQ(c.Te.size(), 4u);
    EXPECT_EQ(c.Te.front(), 3);
    EXPECT_TRUE(ZoneDurationCurvesOf(rows, false).Tz.empty());
}

TEST(ZoneEvaluation, OverTemperatureDegreeHours) {
    // Region B, one operating hour at 27.3 degC, one step per hour.
    ZoneRun one;
    one.Fill(1, 27.3L);
    one.tz[0] = one.tr[0] = 40; // the start state counts nothing
    const ZoneOverTemp a =
        EvaluateOverTemp(WalkZoneResults(one.In(1, 2, 4000)), 1, true, 1, 0, 500);
    EXPECT_NEAR(a.Tref, 26, 1e-12);
    EXPECT_EQ(a.StepsTop, 1);
    EXPECT_NEAR(a.HoursTop, 1, 1e-12);
    EXPECT_NEAR(a.KhTop, 1.3L, 1e-12);
    EXPECT_NEAR(a.KhTz, 1.3L, 1e-12);

    // Four steps per hour, three of them above the reference: 0 whole hours, 0.75 Kh.
    ZoneRun four;
    four.Fill(4, 28);
    four.tz[4] = four.tr[4] = 25;
    const auto rows = WalkZoneResults(four.In(4, 2, 4000));
    const ZoneOverTemp b = EvaluateOverTemp(rows, 4, true, 2, 0, 0.5L);
    EXPECT_EQ(b.StepsTop, 3);
    EXPECT_NEAR(b.HoursTop, 0, 1e-12);
    EXPECT_NEAR(b.KhTop, 0.75L, 1e-12);
    EXPECT_EQ(b.FirstRowOverLimit, 3); // 0.25, 0.5, then 0.75 > 0.5

    // Outside the operating time nothing counts; without defined operating hours neither.
    four.wt = {0, 0, 0, 0};
    EXPECT_NEAR(EvaluateOverTemp(WalkZoneResults(four.In(4, 2, 4000)), 4, true, 2, 0, 0).KhTop, 0,
                1e-12);
    four.wt = {1, 1, 1, 1};
    EXPECT_EQ(EvaluateOverTemp(rows, 4, false, 2, 0, 0).StepsTop, 0);

    // Tz and Top counted apart; a region outside A to C takes the user's reference.
    ZoneRun split;
    split.Fill(1, 30);
    split.tr[1] = 20; // Top = 25
    const ZoneOverTemp c = EvaluateOverTemp(WalkZoneResults(split.In(1, 2, 0)), 1, true, 7, 24, 0);
    EXPECT_NEAR(c.Tref, 24, 1e-12);
    EXPECT_NEAR(c.KhTz, 6, 1e-12);
    EXPECT_NEAR(c.KhTop, 1, 1e-12);
    EXPECT_EQ(c.FirstRowOverLimit, 1);
}

} // namespace

namespace {

TEST(ZoneComfort, CoolingPeriodHours) {
    EXPECT_EQ(CoolingStartHourOf(0, 4), 2881); // 1 May
    EXPECT_EQ(CoolingEndHourOf(30, 9), 7296);  // 31 October
    EXPECT_EQ(CoolingStartHourOf(0, 9), 6553); // 1 October
    EXPECT_EQ(CoolingEndHourOf(29, 10), 8016); // 30 November
}

TEST(ZoneComfort, AdaptiveAndFixedBounds) {
    ComfortFixedLimits f;
    f.LowerHP = {21, 20, 19};
    f.UpperHP = {25, 26, 27};
    f.LowerCP = {23.5L, 23, 22};
    f.UpperCP = {25.5L, 26, 27};
    const struct {
        int mode, cat;
        bool cooling;
        Real trm, lower, upper;
    } cases[] = {
        {1, 1, false, 12, 20, 0.33L * 12 + 18.8L + 3}, // 25.76, lower still fixed
        {1, 1, true, 16, 0.33L * 16 + 18.8L - 3, 0.33L * 16 + 18.8L + 3},
        {3, 1, true, 12, 20, 0.33L * 12 + 18.8L + 3 + 3}, // fan in the cooling period
        {3, 1, false, 12, 20, 0.33L * 12 + 18.8L + 3},    // but not in the heating period
        {1, 0, false, 9, 21, 25},                         // below 10: fixed upper limit
        {0, 2, true, 30, 22, 27},                         // fixed model ignores Trm
        {0, 0, false, 30, 21, 25},
    };
    for (const auto &c : cases) {
        Real lo = 0, up = 0;
        ComfortBounds(f, c.mode, c.cat, c.cooling, c.trm, lo, up);
        EXPECT_NEAR(lo, c.lower, 1e-12) << c.mode << " " << c.trm;
        EXPECT_NEAR(up, c.upper, 1e-12) << c.mode << " " << c.trm;
    }
    Real lo = 0, up = 0;
    ComfortBounds(f, 1, 1, false, 12, lo, up);
    EXPECT_NEAR(up, 25.76L, 1e-12);
}

TEST(ZoneComfort, CountsPerPeriodInHours) {
    // Four steps per hour, hours 3000 and 3001 in the cooling period, 3002 outside it.
    ZoneRun run;
    run.Fill(12, 27);
    run.tz[1] = run.tr[1] = 26;   // exactly on the upper limit: counts neither way
    run.tz[12] = run.tr[12] = 10; // last row lies in hour 3003, outside the cooling period
    const auto rows = WalkZoneResults(run.In(4, 4, 3000));
    std::vector<std::uint8_t> op(8760, 1);
    std::vector<Real> trm(8760, 20);
    ComfortCountInput in;
    in.StepsPerHour = 4;
    in.OperatingHours = &op;
    in.TeRunningMean = &trm;
    in.CoolingStartHour = 3000;
    in.CoolingEndHour = 3001;
    in.Limits.LowerCP = {0, 20, 0};
    in.Limits.UpperCP = {0, 26, 0};
    in.Limits.LowerHP = {0, 18, 0};
    in.Limits.UpperHP = {0, 30, 0};
    ComfortCounts c = CountComfort(rows, in);
    // Cooling period: rows 0..7 at 27 except row 1 at 26 -> 7 steps above.
    EXPECT_NEAR(c.ExceedCP, 7.0L / 4, 1e-12);
    EXPECT_NEAR(c.UnderCP, 0, 1e-12);
    EXPECT_NEAR(c.ExceedHP, 0, 1e-12);
    EXPECT_NEAR(c.UnderHP, 0.25L, 1e-12); // the last row at 10 degC
    // Only operating hours count.
    op[3000] = 0;
    c = CountComfort(rows, in);
    EXPECT_NEAR(c.ExceedCP, 4.0L / 4, 1e-12);
    Real pct = 0;
    ASSERT_TRUE(ComfortPercent(1.5L, 6, pct));
    EXPECT_NEAR(pct, 25, 1e-12);
    EXPECT_FALSE(ComfortPercent(0, 0, pct));
}

} // namespace

namespace {
TEST(ZoneEvaluation, SolarDistributionSumCheck) {
    const struct {
        Real sum;
        FsiSumState state;
    } cases[] = {{0.99996L, FsiSumState::Exact}, {1.00004L, FsiSumState::Exact},
                 {1, FsiSumState::Exact},        {0.9999L, FsiSumState::Under},
                 {1.0001L, FsiSumState::Over},   {0, FsiSumState::Under}};
    for (const auto &c : cases)
        EXPECT_EQ(CheckFsiSum(c.sum), c.state) << static_cast<double>(c.sum);
}
} // namespace

namespace {
TEST(ZoneEvaluation, SimplifiedProofPartialValues) {
    SimplifiedProofInput in;
    in.ClimateRegion = 1;
    in.ZoneType = 1;
    in.AN = 50;
    in.CwirkZone = 60 * 50;
    in.AwTotal = 10;
    SimplifiedProof p = EvaluateSimplifiedProof(in);
    ASSERT_TRUE(p.Evaluated);
    EXPECT_NEAR(p.S[0], 0.067L, 1e-12);
    EXPECT_NEAR(p.fWG, 0.2L, 1e-12);
    EXPECT_NEAR(p.Szul, 0.067L + 0.060L - 0.231L * 0.2L, 1e-12); // shows 0.081
    in.Svor = p.Szul;                                            // equal fulfils
    EXPECT_TRUE(EvaluateSimplifiedProof(in).Fulfilled);
    in.Svor = p.Szul + 0.001L;
    EXPECT_FALSE(EvaluateSimplifiedProof(in).Fulfilled);
    // Construction class at its bounds.
    for (const auto &[g, cls] : {std::pair<Real, int>{49.9L, 0}, {50, 1}, {130, 1}, {130.1L, 2}}) {
        in.CwirkZone = g * in.AN;
        EXPECT_EQ(EvaluateSimplifiedProof(in).ConstructionClass, cls) << static_cast<double>(g);
    }
    // Non-residential, region C, light, no night ventilation; tilted windows per zone area.
    in.ZoneType = 2;
    in.ClimateRegion = 2;
    in.CwirkZone = 10 * in.AN;
    in.AwTilted = 5;
    in.AwSunGlazing = 10;
    p = EvaluateSimplifiedProof(in);
    EXPECT_NEAR(p.S[0], 0, 1e-12);
    EXPECT_NEAR(p.fneig, 0.1L, 1e-12);
    EXPECT_NEAR(p.S[2], 0.03L, 1e-12);
    // No verdict outside the regions A to C or without a zone type.
    in.ClimateRegion = 3;
    EXPECT_FALSE(EvaluateSimplifiedProof(in).Evaluated);
    in.ClimateRegion = 0;
    in.ZoneType = 0;
    EXPECT_FALSE(EvaluateSimplifiedProof(in).Evaluated);
}
} // namespace

#include "core/zone/ZoneRecord.h"

namespace {
TEST(ZoneEvaluation, AllowedSolarInputIsStoredInTheZoneTotals) {
    S_Data_Zone z;
    z.ZONE_TYPE = 1;
    z.AN = 50;
    z.ZoneTotals.CwirkTotal = 60 * 50;
    z.ZoneTotals.AreaWinGross = 10;
    z.ZoneTotals.AddNightAirChange = 1;
    StoreAllowedSolarInput(z, 1);
    EXPECT_NEAR(z.ZoneTotals.SolarInputAllowed, 0.103L + 0.060L - 0.231L * 0.2L, 1e-12);
    // Without a region A to C the last value stays.
    StoreAllowedSolarInput(z, 5);
    EXPECT_NEAR(z.ZoneTotals.SolarInputAllowed, 0.103L + 0.060L - 0.231L * 0.2L, 1e-12);
}
} // namespace
