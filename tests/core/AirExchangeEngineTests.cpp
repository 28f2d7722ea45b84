// The air-exchange step and the zone loads in the engine, against hand calculations.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestModel.h"
#include "core/engine/AirExchangeStep.h"
#include "core/engine/Driver.h"
#include "core/engine/Psychro.h"

using namespace kv;
using namespace kv::test;

namespace {

DriverResult RunModel(VariantRun &run) {
    EXPECT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
    AllocateRunIrradiance(run, DefaultKindSteps(), true);
    return RunHours(run, DefaultKindSteps(), {});
}

std::vector<Real> Constant(Real v) { return std::vector<Real>(HoursPerYear, v); }

// Density of dry air at standard pressure, written out independently of the engine's.
Real Rho(Real t) { return 101325 / (287.05L * (t + 273.15L)); }

// A zone of air alone: no walls, so its temperature settles where the flows balance the gains.
ZoneRun AirOnlyZone(Real volume) {
    ZoneRun z;
    z.Name = "Air";
    z.Volume = volume;
    z.HeatCapacity = 1.2L * 1005 * volume;
    z.StartTemperature = 20;
    return z;
}

} // namespace

// Q/(H_WB + rho c_p n V/3600) above the outdoor air, whatever share of the gains is radiant.
TEST(AirExchangeEngine, ZoneWithoutWallsSettlesAtGainsOverConductances) {
    const auto climate = ConstantClimate(-2);
    ZoneRun zone = AirOnlyZone(129.6L);
    const auto n = Constant(0.5L);
    const auto convective = Constant(80), radiative = Constant(120); // 200 W, 60 % radiant
    zone.GainsConvective = convective;
    zone.GainsRadiative = radiative;
    zone.BridgeConductance = 4;
    zone.AirExchange.Present = true;
    zone.AirExchange.AirChange = n;
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.EndHour = 72;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const Real g = Rho(-2) * 1005 * 0.5L * 129.6L / 3600;
    const Real expected = -2 + 200 / (4 + g);
    const ZoneSeries &s = run.Zones[0].Series;
    EXPECT_NEAR(s.resTz.back(), expected, 1e-9);
    EXPECT_NEAR(s.resQinf.back(), g * (expected + 2), 1e-8);
    EXPECT_NEAR(s.resQinf.back() + s.resQwb.back(), 200, 1e-8);
    EXPECT_EQ(s.resQvent.back(), 0);
}

// Ventilation pulls the zone towards its inlet temperature with rho(Tin) c_p n V/3600.
TEST(AirExchangeEngine, VentilationMixesTheInletAndTheBridges) {
    const auto climate = ConstantClimate(5);
    ZoneRun zone = AirOnlyZone(200);
    const auto rate = Constant(1.5L), inlet = Constant(18);
    zone.BridgeConductance = 30;
    zone.AirExchange.Present = true;
    zone.AirExchange.VentRate = rate;
    zone.AirExchange.InletTemp = inlet;
    VariantRun run = BoxRun(climate, std::move(zone), 4);
    run.Settings.EndHour = 72;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const Real gv = Rho(18) * 1005 * 1.5L * 200 / 3600;
    const Real expected = (30 * 5 + gv * 18) / (30 + gv);
    const ZoneSeries &s = run.Zones[0].Series;
    EXPECT_NEAR(s.resTz.back(), expected, 1e-9);
    EXPECT_NEAR(s.resQvent.back(), gv * (expected - 18), 1e-8);
    EXPECT_EQ(s.resQinf.back(), 0);
    EXPECT_EQ(run.Zones[0].AirExchange.ExtraAirFlags.size(), 72u * 4u);
}

// With the moisture gain G carried away by the outdoor air, x settles at x_e + G/m.
TEST(AirExchangeEngine, HumiditySettlesAtOutdoorRatioPlusGainOverFlow) {
    const auto climate = ConstantClimate(20, 40);
    ZoneRun zone = AirOnlyZone(100);
    const auto n = Constant(1), moisture = Constant(0.15L);
    zone.MoistureGainKgPerH = moisture;
    zone.AirExchange.Present = true;
    zone.AirExchange.AirChange = n;
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.EndHour = 96;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    // x_e from the Magnus form of the design note, by hand.
    const Real ps = 610.5L * std::exp(17.269L * 20 / (237.3L + 20));
    const Real xe = 0.622L * 0.4L * ps / (101325 - 0.4L * ps);
    const Real m = Rho(20) * 100 / 3600;
    const Real x = xe + 0.15L / 3600 / m;
    const Real pv = 101325 * x / (0.622L + x);
    EXPECT_NEAR(run.Zones[0].Series.resRH.back(), pv / ps * 100, 1e-6);
}

// The decisions of the step on the zone temperature at its start, at their limits.
TEST(AirExchangeEngine, ControlledAndIncreasedRatesSwitchAtTheirLimits) {
    const auto base = Constant(0.5L), extra = Constant(2.5L);
    const std::vector<std::int32_t> one(HoursPerYear, 1), none(HoursPerYear, 0);
    AirExchangeRun controlled;
    controlled.Choice = 1;
    controlled.AirChange = base;
    controlled.NTeMax = 3;
    controlled.TeMin = 10;
    controlled.TeMax = 20;
    controlled.TzMin = 22;
    AirExchangeRun day;
    day.Choice = 2;
    day.AirChange = base;
    day.ExtraAirChange = extra;
    day.DayCount = one;
    day.NightCount = none;
    day.AddDay = true;
    day.Tn = 23;
    day.TeMinInc = 12;
    AirExchangeRun night = day;
    night.DayCount = none;
    night.NightCount = one;
    night.AddDay = false;
    night.AddNight = true;
    night.Dt1 = 2;
    night.Dt2 = 1;
    AirExchangeRun dayOff = day;
    dayOff.AddDay = false;
    struct Case {
        const char *what;
        const AirExchangeRun *air;
        bool teBelowTz;
        Real te, tz;
        Real n;
        bool extra;
    };
    const Case cases[] = {
        {"controlled inside the window", &controlled, false, 15, 24, 3, false},
        {"controlled at Te,min", &controlled, false, 10, 24, 0.5L, false},
        {"controlled at Te,max", &controlled, false, 20, 24, 0.5L, false},
        {"controlled at Tz,min", &controlled, false, 15, 22, 0.5L, false},
        {"controlled, Te above Tz asked", &controlled, true, 19, 18.5L, 0.5L, false},
        {"controlled, Te below Tz asked", &controlled, true, 15, 24, 3, false},
        {"daytime above Tn", &day, false, 15, 23.5L, 3, true},
        {"daytime at Tn", &day, false, 15, 23, 0.5L, false},
        {"daytime at Te,min", &day, false, 12, 25, 0.5L, false},
        {"daytime switched off", &dayOff, false, 15, 25, 0.5L, false},
        {"nightly above both", &night, false, 15, 21.5L, 3, true},
        {"nightly at Te + dT1", &night, false, 19.5L, 21.5L, 0.5L, false},
        {"nightly at set point + dT2", &night, false, 15, 21, 0.5L, false},
    };
    for (const Case &c : cases) {
        AirExchangeRun a = *c.air;
        a.TeBelowTz = c.teBelowTz;
        bool applied = true;
        EXPECT_NEAR(InfiltrationAirChange(a, 100, c.te, c.tz, 20, 50, applied), c.n, 1e-15)
            << c.what;
        EXPECT_EQ(applied, c.extra) << c.what;
    }
}

// In a run the step decides on the hour's rates and lines (looked up once an hour) with the zone
// temperature it starts from: every step's mark and infiltration are those of
// InfiltrationAirChange at that temperature, while the gains swing the zone across the limits.
TEST(AirExchangeEngine, RunStepsDecideAsTheRateOfTheirHourAndStartTemperature) {
    const Real te = 12;
    const auto climate = ConstantClimate(te);
    std::vector<Real> base(HoursPerYear), extra(HoursPerYear), gains(HoursPerYear);
    std::vector<std::int32_t> day(HoursPerYear), night(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h) {
        base[h] = h % 2 == 0 ? 0.3L : 0.6L;
        extra[h] = h % 3 == 0 ? 0 : 1.5L;
        day[h] = h % 4 < 2 ? 1 : 0;
        night[h] = h % 5 == 0 ? 1 : 0;
        gains[h] = h % 6 < 3 ? 900 : 100;
    }
    ZoneRun zone = AirOnlyZone(100);
    zone.GainsConvective = gains;
    zone.BridgeConductance = 20;
    AirExchangeRun &a = zone.AirExchange;
    a.Present = true;
    a.Choice = 1;
    a.AirChange = base;
    a.NTeMax = 2;
    a.TeMin = 5;
    a.TeMax = 20;
    a.TzMin = 30;
    a.TeBelowTz = true;
    a.ExtraAirChange = extra;
    a.DayCount = day;
    a.NightCount = night;
    a.AddDay = true;
    a.Tn = 30;
    a.TeMinInc = 0;
    a.AddNight = true;
    a.Dt1 = 18;
    a.Dt2 = 1;
    const int steps = 3;
    VariantRun run = BoxRun(climate, std::move(zone), steps);
    run.Settings.EndHour = 48;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    const ZoneSeries &s = z.Series;
    ASSERT_EQ(z.AirExchange.ExtraAirFlags.size(), 48u * steps);
    int marks = 0, controlled = 0;
    for (std::size_t i = 0; i < z.AirExchange.ExtraAirFlags.size(); ++i) {
        const int hour = static_cast<int>(i) / steps;
        bool applied = false;
        const Real n = InfiltrationAirChange(z.AirExchange, hour, te, s.resTz[i], -Unlimited,
                                             z.Volume, applied);
        EXPECT_EQ(z.AirExchange.ExtraAirFlags[i], applied ? 1 : 0) << "step " << i;
        const Real g = DryAirDensity(te) * n * z.Volume / 3600 * DryAirCp;
        EXPECT_NEAR(s.resQinf[i], g * (s.resTz[i + 1] - te), 1e-9) << "step " << i;
        marks += applied ? 1 : 0;
        controlled += n == 2 ? 1 : 0;
    }
    // The limits are crossed both ways within the two days.
    EXPECT_GT(marks, 0);
    EXPECT_LT(marks, 48 * steps);
    EXPECT_GT(controlled, 0);
}

// Window airing at Tz - Te = dT gives the design air change of the opening, by hand.
TEST(AirExchangeEngine, AiringAtTheDesignDifferenceGivesTheDesignAirChange) {
    const auto widths = Constant(1), wind = Constant(0);
    AirExchangeRun a;
    a.Choice = 4;
    a.Width1 = widths;
    a.Width2 = widths;
    a.WindSpeed = wind;
    a.Airing.Group1 = {1, 0.2L, 1, 1, false};
    bool applied = false;
    const Real n = InfiltrationAirChange(a, 7, 16, 20, 20, 50, applied);
    EXPECT_NEAR(n, std::sqrt(9.81L * 4 / 298) * 0.61L / 3 * 3600 / 50, 1e-12);
    // Colder zone than outdoors: the same difference drives the same flow.
    EXPECT_NEAR(InfiltrationAirChange(a, 7, 24, 20, 20, 50, applied), n, 1e-12);
}

// A year of the box with every zone load: what enters the zone and its walls is stored or
// leaves again, to round-off.
TEST(EngineBalance, YearWithAirExchangeAndAllLoadsClosesToRoundOff) {
    const auto climate = SwingingClimate();
    ZoneRun zone = BoxZone(WallLayers(), 12);
    std::vector<Real> gainsC(HoursPerYear), gainsR(HoursPerYear), n(HoursPerYear),
        extra(HoursPerYear), vent(HoursPerYear), tin(HoursPerYear), moisture(HoursPerYear);
    std::vector<std::int32_t> day(HoursPerYear);
    const auto heat = Constant(19), cool = Constant(26);
    for (int h = 0; h < HoursPerYear; ++h) {
        const bool office = h % 24 >= 8 && h % 24 < 18;
        gainsC[h] = office ? 80 : 10;
        gainsR[h] = office ? 120 : 0;
        n[h] = 0.5L;
        extra[h] = office ? 2 : 0;
        day[h] = office ? 1 : 0;
        vent[h] = office ? 1 : 0;
        tin[h] = 16 + (h % 7);
        moisture[h] = office ? 0.1L : 0.02L;
    }
    zone.GainsConvective = gainsC;
    zone.GainsRadiative = gainsR;
    zone.MoistureGainKgPerH = moisture;
    zone.BridgeConductance = 2.5L;
    zone.Heating = zone.Cooling = true;
    zone.HeatSetPoint = heat;
    zone.CoolSetPoint = cool;
    AirExchangeRun &a = zone.AirExchange;
    a.Present = true;
    a.Choice = 2;
    a.AirChange = n;
    a.ExtraAirChange = extra;
    a.DayCount = day;
    a.AddDay = true;
    a.Tn = 21;
    a.TeMinInc = 5;
    a.VentRate = vent;
    a.InletTemp = tin;
    VariantRun run = BoxRun(climate, std::move(zone), 2);
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    Real stored = z.HeatCapacity * z.Air.CommittedAirTemperature() - z.StartAirStored;
    for (const OpaqueRun &e : z.Opaque)
        stored += e.Area * (e.Kernel.StoredHeatCommitted() - e.StartStoredHeat);
    const ZoneRunSummary &m = z.Summary;
    const Real in =
        m.GainsJ + m.OutsideSurfacesJ + m.LayerJ + m.HeatingJ - m.CoolingJ - m.ConductancesJ;
    const Real gross = m.GainsJ + std::fabs(m.OutsideSurfacesJ) + std::fabs(m.ConductancesJ) +
                       m.HeatingJ + m.CoolingJ;
    EXPECT_NEAR(in, stored, gross * 1e-12);
    // The series of the flows add up to what the conductances carried.
    Real flows = 0;
    for (std::size_t k = 0; k < z.Series.resQinf.size(); ++k)
        flows += (z.Series.resQinf[k] + z.Series.resQvent[k] + z.Series.resQwb[k]) * 1800;
    EXPECT_NEAR(flows, m.ConductancesJ, std::fabs(m.ConductancesJ) * 1e-12);
    // The increased air change was used on some office steps and not on others.
    EXPECT_EQ(z.AirExchange.ExtraAirFlags.size(), static_cast<std::size_t>(HoursPerYear) * 2);
    std::size_t used = 0;
    for (std::uint8_t f : z.AirExchange.ExtraAirFlags)
        used += f;
    EXPECT_GT(used, 0u) << m.MaxTemperature;
    EXPECT_LT(used, static_cast<std::size_t>(HoursPerYear) * 2 * 10 / 24);
}

// An hour whose infiltration follows neither the zone temperature nor window airing has it
// formed once for its steps; an hour with increased infiltration forms it every step by the
// same rule. With lines that never apply, the two give the same bits, step for step.
TEST(AirExchangeEngine, SteadyHoursGiveTheBitsOfTheRuleFormedEveryStep) {
    const auto climate = SwingingClimate();
    const auto n = Constant(0.7L), rate = Constant(0.4L), inlet = Constant(16);
    const auto none = Constant(0), extra = Constant(1.5L);
    const std::vector<std::int32_t> noLines(HoursPerYear, 0);
    auto runWith = [&](const std::vector<Real> &increased) {
        ZoneRun zone = BoxZone(WallLayers());
        zone.AirExchange.Present = true;
        zone.AirExchange.AirChange = n;
        zone.AirExchange.VentRate = rate;
        zone.AirExchange.InletTemp = inlet;
        zone.AirExchange.ExtraAirChange = increased;
        zone.AirExchange.AddDay = zone.AirExchange.AddNight = true;
        zone.AirExchange.DayCount = noLines;
        zone.AirExchange.NightCount = noLines;
        VariantRun run = BoxRun(climate, std::move(zone), 6);
        run.Settings.EndHour = 24 * 20;
        EXPECT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        return run;
    };
    const VariantRun steady = runWith(none), everyStep = runWith(extra);
    const ZoneSeries &a = steady.Zones[0].Series, &b = everyStep.Zones[0].Series;
    ASSERT_EQ(a.resTz.size(), 24u * 20u * 6u + 1);
    ASSERT_EQ(a.resTz.size(), b.resTz.size());
    for (std::size_t k = 0; k < a.resQinf.size(); ++k) {
        ASSERT_EQ(a.resTz[k + 1], b.resTz[k + 1]) << k;
        ASSERT_EQ(a.resQinf[k], b.resQinf[k]) << k;
        ASSERT_EQ(a.resQvent[k], b.resQvent[k]) << k;
        ASSERT_EQ(a.resRH[k], b.resRH[k]) << k;
    }
    EXPECT_GT(a.resQinf.back(), 0);
}
