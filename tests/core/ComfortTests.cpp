/*
 * Checks the thermal comfort calculations: PMV and PPD, clothing chosen by zone temperature,
 * outdoor daily and running means, and the DIN 4108 reference values. The PMV tests start from the
 * standard's printed table, go on to intermediate quantities and failure markers, and then hold
 * the PMV-only function to the full procedure. The outdoor tests use made-up years whose means can
 * be worked out by hand. Limits on the differences come from printed decimals where a table is the
 * source, and are near rounding error where a formula is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/engine/Comfort.h"
#include "core/engine/ComfortReference.h"

namespace {

// All members have the same type, so a row with swapped columns still compiles. The order is that
// of the printed table, which is not the argument order of ComputePmvPpd.
struct Iso7730Row {
    Real ta, tr, vel, rh, met, clo, pmv, ppd;
};

// EN ISO 7730, Annex D, table D.1 (external work 0): the standard's own reference results.
const std::vector<Iso7730Row> Iso7730Table = {
    {22.0L, 22.0L, 0.10L, 60, 1.2L, 0.5L, -0.75L, 17},
    {27.0L, 27.0L, 0.10L, 60, 1.2L, 0.5L, 0.77L, 17},
    {27.0L, 27.0L, 0.30L, 60, 1.2L, 0.5L, 0.44L, 9},
    {23.5L, 25.5L, 0.10L, 60, 1.2L, 0.5L, -0.01L, 5},
    {23.5L, 25.5L, 0.30L, 60, 1.2L, 0.5L, -0.55L, 11},
    {19.0L, 19.0L, 0.10L, 40, 1.2L, 1.0L, -0.60L, 13},
    {23.5L, 23.5L, 0.30L, 40, 1.2L, 1.0L, 0.12L, 5},
    {23.0L, 21.0L, 0.10L, 40, 1.2L, 1.0L, 0.05L, 5},
    {23.0L, 21.0L, 0.30L, 40, 1.2L, 1.0L, -0.16L, 6},
    {22.0L, 22.0L, 0.10L, 60, 1.6L, 0.5L, 0.05L, 5},
    {27.0L, 27.0L, 0.10L, 60, 1.6L, 0.5L, 1.17L, 34},
    {27.0L, 27.0L, 0.30L, 60, 1.6L, 0.5L, 0.95L, 24},
};

} // namespace

TEST(ComfortPmv, MatchesStandardReferenceTable) {
    for (const Iso7730Row &row : Iso7730Table) {
        SCOPED_TRACE(testing::Message()
                     << "ta " << static_cast<double>(row.ta) << " tr "
                     << static_cast<double>(row.tr) << " v " << static_cast<double>(row.vel)
                     << " met " << static_cast<double>(row.met));
        // Clothing and activity come first here and the temperatures last; the third argument is
        // the external work, 0 throughout the table.
        const ComfortResult r = ComputePmvPpd(row.clo, row.met, 0, row.vel, row.rh, row.ta, row.tr);
        ASSERT_TRUE(r.converged);
        // The table is printed to two decimals of PMV (its last digit varies by one between
        // computer programs) and to whole percent of PPD.
        EXPECT_NEAR(static_cast<double>(r.constants.PMV), static_cast<double>(row.pmv), 0.01);
        EXPECT_NEAR(static_cast<double>(r.constants.PPD), static_cast<double>(row.ppd), 1.0);
    }
}

TEST(ComfortPmv, ZoneExampleGivesStandardExampleValues) {
    ComfortInputs in;
    in.Clo = 0.5L;
    in.TzHeatingPeriod = 20;
    in.TzCoolingPeriod = 26;
    // 22 lies between the two period temperatures 20 and 26, so Clo itself is used, and the inputs
    // equal the first row of the table.
    in.Zt = in.Tr = 22;
    in.Rh = 60;
    in.Vel = 0.1L;
    in.Met = 1.2L;
    in.Wme = 0;
    const ComfortResult r = CalculateComfortConstants(in);
    EXPECT_EQ(r.cloUsed, 0.5L);
    EXPECT_NEAR(static_cast<double>(r.constants.PMV), -0.75, 0.005);
    EXPECT_EQ(std::lround(static_cast<double>(r.constants.PPD)), 17);
}

TEST(ComfortPmv, DefaultsUseHeatingClothingAndHcnWinsInStillAir) {
    ComfortInputs in; // the zone's defaults: ZT 19 below T<TZ 20, so CLO_HP 1.0
    const ComfortResult moving = CalculateComfortConstants(in);
    EXPECT_EQ(moving.cloUsed, 1.0L);
    // Independent evaluation of the standard's program: PMV -0.698, PPD 15.23 %.
    EXPECT_NEAR(static_cast<double>(moving.constants.PMV), -0.70, 0.01);
    EXPECT_NEAR(static_cast<double>(moving.constants.PPD), 15.3, 0.15);

    // Without air movement the forced coefficient hcf is 0, so the natural one, hcn, decides hc.
    // Less heat is carried off, which lifts PMV from about -0.70 to -0.68.
    in.Vel = 0;
    const ComfortResult still = CalculateComfortConstants(in);
    EXPECT_EQ(still.constants.hcf, 0.0L);
    EXPECT_EQ(still.constants.hc, still.constants.hcn);
    EXPECT_NEAR(static_cast<double>(still.constants.PMV), -0.68, 0.01);
    EXPECT_NEAR(static_cast<double>(still.constants.PPD), 14.8, 0.15);
}

TEST(ComfortPmv, ClothingFollowsZoneTemperatureThresholds) {
    struct Case {
        Real zt;
        Real expected;
    };
    // Both thresholds belong to the middle range: 20 and 26 still give 0.8, and only values below
    // 20 or above 26 switch to the heavier or lighter clothing.
    const Case cases[] = {{19, 1.0L}, {20, 0.8L}, {26, 0.8L}, {26.5L, 0.5L}};
    for (const Case &c : cases) {
        ComfortInputs in;
        in.Zt = c.zt;
        EXPECT_EQ(SelectComfortClothing(in), c.expected) << static_cast<double>(c.zt);
    }
}

TEST(ComfortPmv, IntermediateQuantitiesFollowTheStandardProgram) {
    const ComfortResult r = ComputePmvPpd(0.5L, 1.2L, 0, 0.1L, 60, 22, 22);
    const ComfortConstants &c = r.constants;
    // Hand values: pa = 600 exp(16.6536 - 4030.183/257); icl = 0.0775 < 0.078.
    EXPECT_NEAR(static_cast<double>(c.pa), 600 * std::exp(16.6536 - 4030.183 / 257), 1e-9);
    // One clo is 0.155 m²K/W, so 0.5 clo gives 0.0775. That is just under the limit of 0.078 and
    // selects the formula 1 + 1.29 icl for fcl.
    EXPECT_NEAR(static_cast<double>(c.icl), 0.0775, 1e-15);
    EXPECT_NEAR(static_cast<double>(c.fcl), 1 + 1.29 * 0.0775, 1e-15);
    // One met is 58.15 W/m², so 1.2 * 58.15 = 69.78.
    EXPECT_NEAR(static_cast<double>(c.M), 69.78, 1e-12);
    EXPECT_EQ(c.W, 0.0L);
    EXPECT_NEAR(static_cast<double>(c.hl2), 0.42 * (69.78 - 58.15), 1e-12); // M - W > 58.15
    EXPECT_EQ(c.taa, 295.0L);
    EXPECT_EQ(c.eps, ComfortTolerance);
    EXPECT_TRUE(r.converged);
    // xn and xf are surface temperatures in kelvin divided by 100, so a gap of 0.00015 means 0.015
    // K.
    EXPECT_LT(std::fabs(static_cast<double>(c.xn - c.xf)), 0.00015);
    EXPECT_NEAR(static_cast<double>(c.tcl), static_cast<double>(100 * c.xn - 273), 1e-12);

    // 1.0 clo gives icl = 0.155, above 0.078, so this case covers the other fcl formula, 1.05 +
    // 0.645 icl.
    const ComfortResult heavy = ComputePmvPpd(1.0L, 1.2L, 0, 0.1L, 40, 19, 19);
    EXPECT_NEAR(static_cast<double>(heavy.constants.fcl), 1.05 + 0.645 * 0.155, 1e-15);

    // Seated at rest (M - W = 58.15 W/m², not above) there is no sweating term.
    const ComfortResult rest = ComputePmvPpd(1.0L, 1.0L, 0, 0.1L, 40, 19, 19);
    EXPECT_EQ(rest.constants.hl2, 0.0L);
}

TEST(ComfortPmv, ValuesKeepTheRecordOrder) {
    const ComfortConstants c = ComputePmvPpd(0.5L, 1.2L, 0, 0.1L, 60, 22, 22).constants;
    // Values() is read by position, so a member added in the middle would shift those behind it.
    // The checks sit at both ends and at several places between to show such a shift.
    const auto v = c.Values();
    EXPECT_EQ(v.size(), 30u);
    EXPECT_EQ(v[0], c.pa);
    EXPECT_EQ(v[4], c.MW);
    EXPECT_EQ(v[13], c.tcl);
    EXPECT_EQ(v[14], c.hl1);
    EXPECT_EQ(v[20], c.ts);
    EXPECT_EQ(v[21], c.PMV);
    EXPECT_EQ(v[22], c.PPD);
    EXPECT_EQ(v[23], c.p1);
    EXPECT_EQ(v[28], c.xn);
    EXPECT_EQ(v[29], c.xf);
}

TEST(ComfortPmv, NonConvergenceGivesMarkers) {
    // Very heavy clothing in still air makes the damped surface-temperature iteration
    // oscillate; a damaged input (NaN) never converges either.
    const ComfortResult heavy = ComputePmvPpd(40, 1.2L, 0, 0, 50, 22, 22);
    EXPECT_FALSE(heavy.converged);
    EXPECT_EQ(heavy.iterations, ComfortMaxIterations);
    EXPECT_EQ(heavy.constants.PMV, PmvFailureMarker);
    EXPECT_EQ(heavy.constants.PPD, PpdFailureMarker);

    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    const ComfortResult broken = ComputePmvPpd(1, 1.2L, 0, 0.1L, 50, nan, 22);
    EXPECT_FALSE(broken.converged);
    // NaN equals nothing, itself included, so these comparisons also prove that the markers have
    // replaced any NaN result. A PPD of 999.9 cannot be mistaken for a percentage.
    EXPECT_EQ(broken.constants.PMV, 9.9L);
    EXPECT_EQ(broken.constants.PPD, 999.9L);
}

// The PMV of every time step comes from ComputePmv: the very value of the full procedure, on the
// standard's table, in heavy clothing that does not converge, and for a damaged input.
TEST(ComfortPmv, PmvAloneEqualsTheFullProcedure) {
    std::vector<Iso7730Row> rows = Iso7730Table;
    // The two trailing zeros fill pmv and ppd, which this test does not read; the expected value
    // comes from the full procedure.
    rows.push_back({22, 22, 0, 50, 1.2L, 40, 0, 0});
    rows.push_back({std::numeric_limits<Real>::quiet_NaN(), 22, 0.1L, 50, 1.2L, 1, 0, 0});
    rows.push_back({30, 35, 0.05L, 80, 2.0L, 0.3L, 0, 0});
    for (const Iso7730Row &row : rows) {
        const Real full =
            ComputePmvPpd(row.clo, row.met, 0.1L, row.vel, row.rh, row.ta, row.tr).constants.PMV;
        // Equality is exact on purpose: both functions must give the same value to the last bit,
        // markers included. The external work of 0.1 brings in a term that is 0 in the table test.
        EXPECT_EQ(ComputePmv(row.clo, row.met, 0.1L, row.vel, row.rh, row.ta, row.tr), full)
            << static_cast<double>(row.ta) << " " << static_cast<double>(row.clo);
    }
}

TEST(ComfortPmv, PpdIsFivePercentAtNeutralAndSymmetric) {
    // At PMV 0 the exponent vanishes, leaving 100 - 95 = 5. PMV enters only in even powers, so its
    // sign has no effect.
    EXPECT_NEAR(static_cast<double>(PpdFromPmv(0)), 5.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(PpdFromPmv(0.5L)), static_cast<double>(PpdFromPmv(-0.5L)),
                1e-15);
    // 100 - 95 exp(-0.03353 - 0.2179) at PMV 1.
    EXPECT_NEAR(static_cast<double>(PpdFromPmv(1)), 100 - 95 * std::exp(-0.25143), 1e-12);
}

TEST(OutdoorMeans, ConstantYearGivesConstantMeansAndWidenedBounds) {
    const std::vector<Real> te(8760, 10.0L);
    const OutdoorMeans m = ComputeOutdoorMeans(te, 0.8L);
    ASSERT_EQ(m.TeDailyMean.size(), 8760u);
    for (int h : {0, 23, 24, 4000, 8759}) {
        EXPECT_NEAR(static_cast<double>(m.TeDailyMean[h]), 10.0, 1e-15);
        EXPECT_NEAR(static_cast<double>(m.TeRunningMean[h]), 10.0, 1e-15);
    }
    // The running mean of 10 lies inside the range 5 to 25 that the axis covers at least; each end
    // is then moved out by one, to 4 and 26.
    EXPECT_EQ(m.TrmAxisMin, 4);
    EXPECT_EQ(m.TrmAxisMax, 26);
}

TEST(OutdoorMeans, RunningMeanLagsTheDailyMeanByOneDay) {
    // Day 1 at 0 °C, day 2 at 24 °C, day 3 at 12 °C, the rest at 12 °C; a = 0.5.
    std::vector<Real> te(8760, 12.0L);
    for (int h = 0; h < 24; ++h) {
        te[h] = 0;
        // The two halves differ, so only an average over the whole day gives 24: (12 * 20 + 12 *
        // 28) / 24.
        te[24 + h] = h < 12 ? 20.0L : 28.0L; // mean 24
    }
    const OutdoorMeans m = ComputeOutdoorMeans(te, 0.5L);
    EXPECT_NEAR(static_cast<double>(m.TeDailyMean[30]), 24.0, 1e-15);
    EXPECT_EQ(m.TeRunningMean[5], 0.0L);                                // day 1: own mean
    EXPECT_NEAR(static_cast<double>(m.TeRunningMean[30]), 0.0, 1e-15);  // 0.5*0 + 0.5*0
    EXPECT_NEAR(static_cast<double>(m.TeRunningMean[50]), 12.0, 1e-15); // 0.5*24 + 0.5*0
    EXPECT_NEAR(static_cast<double>(m.TeRunningMean[80]), 12.0, 1e-15); // 0.5*12 + 0.5*12
    EXPECT_EQ(m.TrmAxisMin, -1);                                        // trunc(0) - 1
    EXPECT_EQ(m.TrmAxisMax, 26); // the running mean never passes 25
}

TEST(OutdoorMeans, BoundsTruncateTowardZero) {
    std::vector<Real> te(8760, 28.7L);
    for (int h = 0; h < 24; ++h)
        te[h] = -3.6L;
    // With a = 0 the running mean is just the mean of the day before: -3.6 on days 1 and 2, 28.7
    // from day 3 on. Rounding down instead of toward zero would give -5 for the lower bound.
    const OutdoorMeans m = ComputeOutdoorMeans(te, 0);
    EXPECT_EQ(m.TrmAxisMin, -4); // trunc(-3.6) - 1
    EXPECT_EQ(m.TrmAxisMax, 29); // trunc(28.7) + 1
}

TEST(OutdoorMeans, ShortClimateLeavesMissingDaysAtZero) {
    const std::vector<Real> te(50, 7.0L); // two whole days and two hours
    const OutdoorMeans m = ComputeOutdoorMeans(te, 0.8L);
    EXPECT_NEAR(static_cast<double>(m.TeDailyMean[47]), 7.0, 1e-15);
    // Hours 48 and 49 have data, but their day is incomplete and gets no mean. The results still
    // span 8760 hours, with 0 where nothing was computed.
    EXPECT_EQ(m.TeDailyMean[48], 0.0L);
    EXPECT_EQ(m.TeRunningMean[8759], 0.0L);
}

TEST(Din4108, ReferenceValuesByZoneTypeAndRegion) {
    struct Case {
        int type, region;
        bool set;
        Real climateT, maxOth;
    };
    // The region sets the temperature (0, 1, 2 give 25, 26, 27) and the type sets the limit (1
    // gives 1200, 2 gives 500). A type or region outside these yields no value at all, and the
    // zeros in such rows are not compared.
    const Case cases[] = {
        {1, 0, true, 25, 1200}, {1, 1, true, 26, 1200}, {1, 2, true, 27, 1200},
        {2, 0, true, 25, 500},  {2, 2, true, 27, 500},  {0, 1, false, 0, 0},
        {-1, 1, false, 0, 0},   {1, 3, false, 0, 0},    {2, -1, false, 0, 0},
    };
    for (const Case &c : cases) {
        const auto v = Din4108ReferenceValues(c.type, c.region);
        ASSERT_EQ(v.has_value(), c.set) << c.type << "/" << c.region;
        if (v) {
            EXPECT_EQ(v->ClimateT, c.climateT);
            EXPECT_EQ(v->MaxOth, c.maxOth);
        }
    }
}
