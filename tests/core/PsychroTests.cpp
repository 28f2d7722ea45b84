#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/Psychro.h"
#include "core/engine/ZoneAirHumidity.h"

using namespace kv;

TEST(Psychro, SaturationPressureMatchesSteamTables) {
    // Saturation pressures over water (>= 0 degC) and over ice, Pa, from the steam tables.
    struct Case {
        Real t, p;
    };
    const Case cases[] = {{-20, 103.2L}, {-10, 259.9L}, {0, 611.2L},  {10, 1228.1L},
                          {20, 2339.3L}, {30, 4246.0L}, {40, 7384.9L}};
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(SaturationPressure(c.t) / c.p), 1.0, 0.01) << c.t;
}

TEST(Psychro, HumidityRatioAndRelativeHumidityAreInverse) {
    // 20 degC, 50 %: p_v = 0.5 x 610.5 exp(17.269 x 20 / 257.3) = 1168.7 Pa;
    // x = 0.622 p_v / (101325 - p_v) = 0.007258 kg/kg.
    EXPECT_NEAR(static_cast<double>(HumidityRatio(20, 50)), 0.007258, 2e-6);
    for (Real t : {-15.0L, 0.0L, 12.5L, 26.0L, 35.0L})
        for (Real rh : {5.0L, 40.0L, 80.0L, 100.0L}) {
            const Real x = HumidityRatio(t, rh);
            EXPECT_NEAR(static_cast<double>(RelativeHumidity(t, x)), static_cast<double>(rh), 1e-9);
            EXPECT_NEAR(
                static_cast<double>(DewPoint(VapourPressure(x))),
                static_cast<double>(rh == 100 ? t : DewPoint(rh / 100 * SaturationPressure(t))),
                1e-9);
        }
    EXPECT_NEAR(static_cast<double>(DewPoint(SaturationPressure(20))), 20.0, 1e-9);
    // Dry air at 20 degC: 101325 / (287.05 x 293.15) = 1.2041 kg/m3.
    EXPECT_NEAR(static_cast<double>(DryAirDensity(20)), 1.2041, 1e-4);
}

TEST(ZoneHumidity, SteadyStateAddsGainOverAirFlow) {
    ZoneHumidity zone(0.005L);
    const MoistureFlow air{0.05L, 0.004L}; // kg/s of outdoor air
    ZoneHumidityInputs in;
    in.stepSeconds = 1e12L;
    in.airMass = 300;
    in.flows = {&air, 1};
    in.moistureGain = 1e-5L; // 36 g/h
    in.airTemperature = 22;
    ZoneHumidityResult out;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(zone.Solve(in, out), ZoneHumidityStatus::Ok);
        zone.Commit();
    }
    EXPECT_NEAR(static_cast<double>(out.humidityRatio), 0.004 + 1e-5 / 0.05, 1e-12);
    EXPECT_NEAR(static_cast<double>(out.relativeHumidity),
                static_cast<double>(RelativeHumidity(22, 0.0042L)), 1e-9);
    EXPECT_EQ(out.condensed, 0);
}

TEST(ZoneHumidity, FollowsExponentialApproachAndCondensesAtSaturation) {
    // x(t) = x_out + (x0 - x_out) exp(-m t / M); air change time constant M/m = 3000 s.
    ZoneHumidity zone(0.010L);
    const MoistureFlow air{0.1L, 0.004L};
    ZoneHumidityInputs in;
    in.stepSeconds = 6;
    in.airMass = 300;
    in.flows = {&air, 1};
    in.airTemperature = 20;
    ZoneHumidityResult out;
    for (int i = 1; i <= 1000; ++i) {
        ASSERT_EQ(zone.Solve(in, out), ZoneHumidityStatus::Ok);
        zone.Commit();
        if (i % 100 == 0) {
            const Real exact = 0.004L + 0.006L * std::exp(-Real(6) * i / 3000);
            EXPECT_NEAR(static_cast<double>(out.humidityRatio / exact), 1.0, 0.001) << i;
        }
    }
    // A large source in cold air: the excess over saturation condenses.
    in.stepSeconds = 60;
    in.flows = {};
    in.airTemperature = 5;
    in.moistureGain = 0.01L; // 600 g in the step
    const Real before = zone.HumidityRatioValue();
    ASSERT_EQ(zone.Solve(in, out), ZoneHumidityStatus::Ok);
    const Real xs = SaturationHumidityRatio(5);
    EXPECT_NEAR(static_cast<double>(out.humidityRatio), static_cast<double>(xs), 1e-15);
    EXPECT_NEAR(static_cast<double>(out.relativeHumidity), 100.0, 1e-9);
    // Water in the air before, plus the gain, less what saturated air can hold.
    EXPECT_NEAR(static_cast<double>(out.condensed),
                static_cast<double>(300 * before + 0.6L - 300 * xs), 1e-12);
    in.stepSeconds = 0;
    EXPECT_EQ(zone.Solve(in, out), ZoneHumidityStatus::InvalidInput);
}
