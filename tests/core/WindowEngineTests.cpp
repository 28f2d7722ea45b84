// The engine's window model: gap model against hand evaluations, steady state, optics, blind
// control, step independence of the solar energy and the energy balance with windows.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestModel.h"
#include "core/base/RealBits.h"
#include "core/engine/Driver.h"
#include "core/engine/Steps.h"
#include "core/engine/WindowStep.h"

using namespace kv;
using namespace kv::test;

namespace {

DriverResult RunModel(VariantRun &run) {
    EXPECT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
    AllocateRunIrradiance(run, DefaultKindSteps(), true);
    return RunHours(run, DefaultKindSteps());
}

std::vector<Real> Constant(Real v, std::size_t n = HoursPerYear) { return std::vector<Real>(n, v); }

// 4/16/4 with argon and a coated face 3 (the default glazing), or uncoated with air.
Glazing DoubleGlazing(bool coatedArgon) {
    Glazing g;
    g.Panes = 2;
    g.Thickness = {0.004L, 0.004L, 0};
    g.Conductance = {225, 225, 0};
    g.EmisOut = {0.84L, coatedArgon ? 0.10L : 0.84L, 0};
    g.EmisIn = {0.84L, 0.84L, 0};
    g.GapWidth = {0.016L, 0};
    g.Gas = {coatedArgon ? GapGas::Argon : GapGas::Air, GapGas::Air};
    g.Height = 1;
    g.Tilt = 90;
    return g;
}

std::array<Real, 11> List(std::initializer_list<double> v) {
    std::array<Real, 11> a{};
    std::size_t i = 0;
    for (double x : v)
        a[i++] = x;
    return a;
}

WindowRun DefaultWindow(Real area = 12) {
    WindowRun w;
    w.Name = "South";
    w.GlazingArea = area;
    w.FrameArea = 0;
    w.Panes = DoubleGlazing(true);
    w.Hci = 2.2L;
    w.HceFixed = 19.5L;
    w.Fsky = 0.5L;
    w.Azimuth = 180;
    w.Tilt = 90;
    w.Trn = List({0.462, 0.465, 0.458, 0.448, 0.436, 0.412, 0.360, 0.263, 0.121, 0.000, 0.384});
    w.RefBack = List({0.179, 0.172, 0.170, 0.173, 0.183, 0.202, 0.239, 0.328, 0.542, 0.999, 0.227});
    w.Abs[0] = List({0.114, 0.114, 0.116, 0.120, 0.125, 0.132, 0.139, 0.146, 0.147, 0.000, 0.128});
    w.Abs[1] = List({0.186, 0.188, 0.195, 0.199, 0.198, 0.197, 0.199, 0.186, 0.118, 0.000, 0.189});
    w.SolarWeight = area;
    return w;
}

// A zone whose only surface is the window (the rest adiabatic, no capacity beyond the air).
ZoneRun WindowZone(WindowRun w) {
    ZoneRun z;
    z.Name = "Zone";
    z.Volume = 100;
    z.FloorArea = 30;
    z.HeatCapacity = 1.2L * 1005 * 100;
    z.StartTemperature = 20;
    z.Windows.push_back(std::move(w));
    SumTotalsFromElements(z);
    return z;
}

TEST(WindowGap, MatchesAHandEvaluationOfTheStandardsEquations) {
    // Argon, 16 mm, faces at 275.65 K and 290.65 K (mean 283.15 K, 15 K apart), emissivities
    // 0.84 and 0.10, 1 m high: the equations evaluated step by step.
    const double t = 283.15, dT = 15, d = 0.016;
    const double k = 2.285e-3 + 5.149e-5 * t, mu = 3.379e-6 + 6.451e-8 * t, cp = 521.9285;
    const double rho = 101325 * 39.948 / (8314.462618 * t);
    const double ra = rho * rho * d * d * d * 9.81 * cp * dT / (mu * k * t);
    const double nu1 = 1 + 1.7596678e-10 * std::pow(ra, 2.2984755); // Ra below 1e4
    const double nu2 = 0.242 * std::pow(ra / (1 / d), 0.272);
    const double hc = std::max(nu1, nu2) * k / d;
    const double t1 = t - dT / 2, t2 = t + dT / 2;
    const double hr = 5.67e-8 * (t1 * t1 + t2 * t2) * (t1 + t2) / (1 / 0.84 + 1 / 0.10 - 1);
    ASSERT_LT(ra, 1e4);
    const GapConductance h =
        GapConductanceAt(GapGas::Argon, d, 1, 90, t1 - 273.15, t2 - 273.15, 0.84L, 0.10L);
    EXPECT_NEAR(double(h.Convective), hc, hc * 1e-9);
    EXPECT_NEAR(double(h.Radiative), hr, hr * 1e-9);
    // A nearly horizontal layer heated from below convects more, one heated from above less.
    const Real up = GapConductanceAt(GapGas::Air, 0.05L, 1, 0, 0, 20, 0, 0).Convective;
    const Real down = GapConductanceAt(GapGas::Air, 0.05L, 1, 0, 20, 0, 0, 0).Convective;
    const Real vertical = GapConductanceAt(GapGas::Air, 0.05L, 1, 90, 0, 20, 0, 0).Convective;
    EXPECT_GT(up, vertical);
    EXPECT_LT(down, vertical);
    EXPECT_NEAR(double(down), double(GasAt(GapGas::Air, 283.15L).Conductivity / 0.05L), 1e-12);
}

TEST(WindowGap, RatedValuesOfTwoCommonGlazings) {
    const Real coated = RatedGlazingU(DoubleGlazing(true));
    const Real uncoated = RatedGlazingU(DoubleGlazing(false));
    RecordProperty("U_4_16Ar_4_e010", std::to_string(double(coated)));
    RecordProperty("U_4_16air_4", std::to_string(double(uncoated)));
    std::printf("rated U: 4/16 argon/4 eps 0.10 %.3f, 4/16 air/4 uncoated %.3f\n", double(coated),
                double(uncoated));
    EXPECT_NEAR(double(coated), 1.27, 0.1);
    EXPECT_NEAR(double(uncoated), 2.7, 0.1);
    // Gas names.
    EXPECT_EQ(GapGasFromName("ARGON"), GapGas::Argon);
    EXPECT_EQ(GapGasFromName("krypton"), GapGas::Krypton);
    EXPECT_EQ(GapGasFromName("Argon "), GapGas::Air);
}

// With fixed gap conductances and films of 7.7 and 25 the window loses exactly (Ag U + Af Uf)
// dT in the steady state, and its hourly U is the rated one.
TEST(WindowEngine, SteadyStateWithFixedConductanceGivesTheRatedLoss) {
    WindowRun w = DefaultWindow(10);
    w.FrameArea = 2;
    w.FrameU = 1.4L;
    w.Panes.FixedConductance = true;
    const Real ug = 1.1L;
    // The conductivity that gives Ug between films 7.7 and 25.
    w.Panes.GapConductivity[0] =
        w.Panes.GapWidth[0] / (1 / ug - 1 / Real(7.7) - Real(0.04) - 2 / Real(225));
    ZoneRun zone = WindowZone(w);
    const auto setPoint = Constant(20);
    zone.Heating = true;
    zone.HeatSetPoint = setPoint;
    const auto climate = ConstantClimate(-10);
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.EndHour = 24 * 10;
    run.Settings.LongWaveInside = false;
    run.Settings.Hri = 5.5L;
    run.Settings.LongWaveOutside = false;
    run.Settings.Hre = 5.5L;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    const Real expected = (10 * ug + 2 * 1.4L) * 30;
    EXPECT_NEAR(double(z.Series.resQhc.back()), double(expected), 1e-6);
    EXPECT_NEAR(double(z.Windows[0].UgHourly[24 * 10 - 1]), double(ug), 1e-12);
    ASSERT_EQ(z.Windows[0].resTnode[1].size(), 240u);
    EXPECT_TRUE(z.Windows[0].resTnode[3].empty());
}

// Transmitted and absorbed shares follow the lists at 0, 45 and 85 degrees of incidence.
TEST(WindowEngine, SolarSharesFollowTheListsOverTheAngleOfIncidence) {
    struct Case {
        Real angle, tau, a1, a2;
    };
    for (const Case &c : {Case{0, 0.462L, 0.114L, 0.186L}, Case{45, 0.424L, 0.1285L, 0.1975L},
                          Case{85, 0.0605L, 0.0735L, 0.059L}}) {
        WindowRun w = DefaultWindow(2);
        const std::vector<Real> incidence = Constant(c.angle);
        w.IncidenceHourly = incidence;
        w.RecalcIrradiance = false;
        w.IrrBeam = Constant(400);
        w.IrrDiffuse = Constant(0);
        ZoneRun zone = WindowZone(w);
        zone.SolarToAirFraction = 1; // straight to the air: nothing falls back on the window
        const auto climate = ConstantClimate(10);
        VariantRun run = BoxRun(climate, std::move(zone));
        run.Settings.EndHour = 1;
        ASSERT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
        ASSERT_EQ(RunHours(run, DefaultKindSteps()).Outcome, DriverOutcome::Completed);
        const WindowRun &r = run.Zones[0].Windows[0];
        EXPECT_NEAR(double(r.resItrans[0]), double(400 * c.tau * 2), 1e-9) << double(c.angle);
        EXPECT_NEAR(double(r.Source[0]), double(400 * c.a1), 1e-9);
        EXPECT_NEAR(double(r.Source[1]), double(400 * c.a2), 1e-9);
        EXPECT_NEAR(double(run.Zones[0].Series.resItrans[0]), double(400 * c.tau * 2), 1e-9);
    }
}

// The radiation-dependent blind: on above Imax while the zone is warmer than Tmax, off again
// only below Imin.
TEST(WindowEngine, ControlledBlindKeepsItsStateBetweenTheThresholds) {
    const Real irradiance[] = {100, 350, 250, 150, 250, 350, 350};
    const bool expected[] = {false, true, true, false, false, true, false};
    const Real tmaxOffset[] = {-1, -1, -1, -1, -1, -1, 1}; // the last hour: zone too cool
    WindowRun w = DefaultWindow(2);
    w.Control = 1;
    w.FeActive = 0.8L;
    w.Imax = 300;
    w.Imin = 200;
    std::vector<Real> beam(HoursPerYear, 0);
    for (int h = 0; h < 7; ++h)
        beam[static_cast<std::size_t>(h)] = irradiance[h];
    w.IrrBeam = beam;
    w.IrrDiffuse = Constant(0);
    w.RecalcIrradiance = false;
    ZoneRun zone = WindowZone(w);
    const auto climate = ConstantClimate(20);
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.EndHour = 1;
    ASSERT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
    for (int h = 0; h < 7; ++h) {
        run.Settings.StartHour = h;
        run.Settings.EndHour = h + 1;
        ZoneRun &z = run.Zones[0];
        z.Windows[0].Tmax = z.Air.CommittedAirTemperature() + tmaxOffset[h];
        ASSERT_EQ(RunHours(run, DefaultKindSteps()).Outcome, DriverOutcome::Completed);
        const WindowRun &r = z.Windows[0];
        EXPECT_EQ(r.ShadeOnEnd, expected[h]) << h;
        EXPECT_NEAR(double(r.resFtot.back()), expected[h] ? 0.8 : 0.0, 1e-12) << h;
    }
}

// Without projections the solar energy of an hour does not depend on the steps per hour.
TEST(WindowEngine, OneAndFourStepsPerHourTransmitTheSameEnergy) {
    const auto climate = SwingingClimate();
    Real energy[2] = {0, 0};
    int k = 0;
    for (int steps : {1, 4}) {
        VariantRun run = BoxRun(climate, WindowZone(DefaultWindow(6)), steps);
        run.Settings.EndHour = 24 * 3;
        ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        for (Real v : run.Zones[0].Windows[0].resItrans)
            energy[k] += v * 3600 / steps;
        ++k;
    }
    EXPECT_GT(energy[0], 1e6);
    EXPECT_NEAR(double(energy[0]), double(energy[1]), double(energy[0]) * 1e-12);
}

// A box with a south window, sun, blind schedule and plant: everything that enters the zone,
// its walls and its window over a year is stored or leaves again.
TEST(WindowEngine, BoxWithWindowsClosesItsEnergyBalance) {
    const auto climate = SwingingClimate();
    ZoneRun zone = BoxZone(LightLayers(), 12);
    WindowRun w = DefaultWindow(6);
    w.FrameArea = 1.5L;
    w.FrameU = 1.3L;
    std::vector<Real> fe(HoursPerYear), re(HoursPerYear), fpro(HoursPerYear + 1);
    for (int h = 0; h < HoursPerYear; ++h) {
        fe[h] = (h % 24 >= 11 && h % 24 < 15) ? 0.6L : 0;
        re[h] = fe[h] > 0 ? 0.15L : 0;
        fpro[h] = 0.3L + 0.3L * std::sin(h * 0.3L);
    }
    w.FeHourly = fe;
    w.ReHourly = re;
    w.FproHourly = fpro;
    zone.Windows.push_back(w);
    WindowRun east = DefaultWindow(3);
    east.Azimuth = 90;
    east.Control = 4;
    east.FeActive = 0.7L;
    east.ReActive = 0.2L;
    east.Imax = 200;
    east.Imin = 100;
    east.Tmax = 22;
    zone.Windows.push_back(east);
    zone.SolarToAirFraction = 0.1L;
    const auto heat = Constant(20), cool = Constant(26);
    zone.Heating = zone.Cooling = true;
    zone.HeatSetPoint = heat;
    zone.CoolSetPoint = cool;
    SumTotalsFromElements(zone);
    VariantRun run = BoxRun(climate, std::move(zone), 2);
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    Real stored = z.HeatCapacity * z.Air.CommittedAirTemperature() - z.StartAirStored;
    for (const OpaqueRun &e : z.Opaque)
        stored += e.Area * (e.Kernel.StoredHeatCommitted() - e.StartStoredHeat);
    for (const WindowRun &e : z.Windows)
        stored += e.GlazingArea * (e.StoredHeat() - e.StartStoredHeat);
    const ZoneRunSummary &m = z.Summary;
    const Real in =
        m.GainsJ + m.OutsideSurfacesJ + m.LayerJ + m.HeatingJ - m.CoolingJ - m.ConductancesJ;
    const Real gross = m.GainsJ + std::fabs(m.OutsideSurfacesJ) + std::fabs(m.ConductancesJ) +
                       m.HeatingJ + m.CoolingJ;
    EXPECT_GT(m.CoolingJ, 1e8);
    EXPECT_GT(z.Windows[0].SolarLossJ, 0);
    std::printf("balance: residual %.3e J of %.3e J\n", double(in - stored), double(gross));
    EXPECT_NEAR(double(in), double(stored), double(gross) * 1e-12);
}

// A window whose sun holds for the hour keeps what the zone's inside solar and radiative gains
// give it while the zone spreads the same values, and forms it anew when another window's moving
// shade changes the zone's solar within the hour: the same bits as a window that forms everything
// in every step (a projection shading of negative zeros is never steady and shades nothing).
TEST(WindowEngine, AWindowKeepingItsSunFollowsTheZonesInsideSolarWithinTheHour) {
    const auto climate = SwingingClimate();
    const std::vector<Real> negativeZeros(HoursPerYear + 1, -0.0L);
    std::vector<Real> fpro(HoursPerYear + 1), gains(HoursPerYear);
    for (int h = 0; h <= HoursPerYear; ++h)
        fpro[h] = 0.3L + 0.3L * std::sin(h * 0.3L);
    for (int h = 0; h < HoursPerYear; ++h)
        gains[h] = 200 + 100 * (h % 3);
    auto run = [&](bool formedEveryStep) {
        ZoneRun zone = BoxZone(LightLayers(), 12);
        WindowRun south = DefaultWindow(6);
        if (formedEveryStep)
            south.FproHourly = negativeZeros;
        zone.Windows.push_back(south);
        WindowRun east = DefaultWindow(3);
        east.Azimuth = 90;
        east.FproHourly = fpro;
        zone.Windows.push_back(east);
        zone.GainsRadiative = gains;
        SumTotalsFromElements(zone);
        VariantRun r = BoxRun(climate, std::move(zone), 4);
        r.Settings.EndHour = 24 * 10;
        EXPECT_EQ(RunModel(r).Outcome, DriverOutcome::Completed);
        return r;
    };
    const VariantRun kept = run(false), formed = run(true);
    const auto differing = [](const std::vector<Real> &a, const std::vector<Real> &b) {
        if (a.size() != b.size())
            return std::size_t(-1);
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            n += !(BitsOf(a[i]) == BitsOf(b[i]));
        return n;
    };
    const ZoneRun &k = kept.Zones[0], &f = formed.Zones[0];
    ASSERT_EQ(k.Series.resTz.size(), std::size_t(24 * 10 * 4 + 1));
    EXPECT_EQ(differing(k.Series.resTz, f.Series.resTz), 0u);
    EXPECT_EQ(differing(k.Series.resTr, f.Series.resTr), 0u);
    EXPECT_TRUE(BitsOf(k.Summary.OutsideSurfacesJ) == BitsOf(f.Summary.OutsideSurfacesJ));
    for (std::size_t i = 0; i < 2; ++i) {
        const WindowRun &a = k.Windows[i], &b = f.Windows[i];
        EXPECT_EQ(differing(a.resQabs, b.resQabs), 0u) << i;
        EXPECT_EQ(differing(a.resTsi, b.resTsi), 0u) << i;
        EXPECT_EQ(differing(a.resTse, b.resTse), 0u) << i;
        for (std::size_t n = 0; n < 3; ++n)
            EXPECT_EQ(differing(a.resTnode[n], b.resTnode[n]), 0u) << i << " node " << n;
        EXPECT_TRUE(BitsOf(a.SolarLossJ) == BitsOf(b.SolarLossJ)) << i;
    }
}

} // namespace

// With the inside long-wave exchange on, the inner face's own emissivity sets its radiative
// coefficient: a low-emissivity inner face couples less to the room's surfaces and loses less;
// with the exchange off the variant's fixed coefficient holds for both.
TEST(WindowEngine, InnerFaceEmissivitySetsTheInsideLongWaveExchange) {
    const auto climate = ConstantClimate(-10);
    const auto setPoint = Constant(20);
    auto heating = [&](Real emissivity, bool longWave) {
        ZoneRun zone = BoxZone(WallLayers(), 12);
        WindowRun w = DefaultWindow(6);
        w.Panes.EmisIn[1] = emissivity;
        zone.Windows.push_back(std::move(w));
        SumTotalsFromElements(zone);
        zone.Heating = true;
        zone.HeatSetPoint = setPoint;
        VariantRun run = BoxRun(climate, std::move(zone));
        run.Settings.EndHour = 24 * 20;
        run.Settings.LongWaveInside = longWave;
        EXPECT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        return run.Zones[0].Series.resQhc.back();
    };
    const Real low = heating(0.1L, true), high = heating(0.84L, true);
    EXPECT_LT(low, 0.97L * high);
    EXPECT_NEAR(double(heating(0.1L, false)), double(heating(0.84L, false)), 1e-9);
}
