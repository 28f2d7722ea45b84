// The ground, inner and between-zones steps against hand results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "EngineTestModel.h"
#include "OpaqueTestSupport.h"
#include "core/engine/Driver.h"
#include "core/engine/EnergyBalance.h"
#include "core/engine/JoinedZones.h"
#include "core/engine/Steps.h"
#include "core/ground/GroundElement.h"
#include "core/ground/GroundEngine.h"
#include "core/inner/InnerElement.h"

using namespace kv;

namespace {

ZoneRun HeldZone(const char *name, Real volume, std::vector<Real> &setPoint) {
    ZoneRun z;
    z.Name = name;
    z.Volume = volume;
    z.FloorArea = volume / 2.5L;
    z.HeatCapacity = 1.2L * 1005 * volume;
    z.StartTemperature = 20;
    z.Heating = z.Cooling = true;
    z.HeatSetPoint = setPoint;
    z.CoolSetPoint = setPoint;
    return z;
}

VariantRun MakeRun(std::vector<ClimateHour> &climate, int hours, int iterationCode = 1) {
    VariantRun run;
    run.Settings.StartHour = 0;
    run.Settings.EndHour = hours;
    run.Settings.IterationCode = iterationCode;
    run.Settings.Site = {48.8L, 9.0L, 15.0L};
    run.Climate = climate;
    return run;
}

DriverResult Simulate(VariantRun &run) {
    for (ZoneRun &z : run.Zones)
        SumTotalsFromElements(z);
    EXPECT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
    return RunHours(run, DefaultKindSteps());
}

// The zone's only inside films: convective, no long-wave exchange (hand networks).
void ConvectiveFilmsOnly(VariantRun &run) {
    run.Settings.LongWaveInside = false;
    run.Settings.Hri = 0;
    run.Settings.LongWaveOutside = false;
    run.Settings.Hre = 0;
}

// A ground element of the default block's texts with the given boundary kind and sections.
TData_ErdBT GroundElement(const char *bound, std::vector<TWand> walls) {
    TData_ErdBT e;
    e.NAME = "Floor";
    e.BOUND = std::atoi(bound);
    e.HSI = "2.5";
    e.HSE = "5.0";
    e.AI = e.AE = "0.6";
    e.EPSI = "0.9";
    e.TESET = e.B1 = e.B2 = "0.0";
    e.M1 = e.M2 = e.FX = "1.0";
    e.TBOUND = "5.0";
    e.TAMPL = "0.0";
    e.TPHASE = "0";
    e.DGROUND = "0.0";
    e.KGROUND = "2.0";
    e.RGROUND = e.CGROUND = "2000.0";
    e.TZMEAN = "20.0";
    e.WWALL = "0.24";
    e.P_PERI = "20.0";
    e.K_PERI = "0.04";
    e.D_PERI = "0.06";
    e.H_PERI = "1.0";
    e.Walls = std::move(walls);
    return e;
}

} // namespace

TEST(EngineLayered, EverySectionConductsOverItsOwnArea) {
    // A floor of two sections to a boundary held at 5 degC, the zone held at 20 degC: 30 m2 of
    // 0.2 m concrete (R 0.1) and 10 m2 of insulation, films 2.5 and 5 W/m2K. The sections are one
    // build-up: the insulation's 0.1 m text gives way to the first section's 0.2 m (R 5.0). The
    // heating is the hand sum of U A dT over the sections, not the first section's U over all.
    TData_ErdBT e = GroundElement(
        "0",
        {opaquetest::Wall("30", {opaquetest::Layer("Concrete", "0.2", "2.0", "2400", "1000", "4")}),
         opaquetest::Wall("10", {opaquetest::Layer("EPS", "0.1", "0.04", "20", "1400", "2")})});
    ErdBTToNumeric(e);
    ErdBTContext context;
    context.Layered.StartTemperature = 20;
    CalculateErdBT(e.Data, context);
    ASSERT_EQ(e.Data.Sections.size(), 2u);

    std::vector<Real> setPoint(HoursPerYear, 20);
    std::vector<ClimateHour> climate = test::ConstantClimate(0);
    VariantRun run = MakeRun(climate, 24 * 20);
    ConvectiveFilmsOnly(run);
    run.Zones.push_back(HeldZone("Room", 100, setPoint));
    AddGroundRuns(run.Zones[0], {&e.Data}, false);
    Simulate(run);
    const Real expected =
        30 * 15 / (1 / 2.5L + 0.1L + 1 / 5.0L) + 10 * 15 / (1 / 2.5L + 5.0L + 1 / 5.0L);
    EXPECT_NEAR(static_cast<double>(run.Zones[0].Series.resQhc.back()),
                static_cast<double>(expected), static_cast<double>(expected) * 1e-9);
}

TEST(EngineLayered, TemperedLayerGivesItsGainByTheStepStartAirOfItsZone) {
    // A zone held at 20 degC loses through an external wall to 0 degC; an inner wall with a
    // tempered layer of +100 W heating and -60 W cooling gain. Its gain acts on the zone's air
    // at the step's start: the heating needed is U A 20 less the gain, and the layer reports it.
    struct Case {
        const char *tsetH, *tsetC;
        Real gain;
    };
    for (const Case c : {Case{"22", "30", 100}, Case{"10", "18", -60}, Case{"10", "30", 0}}) {
        TSchicht tempered = opaquetest::Layer("Screed", "0.04", "1.4", "2000", "1000", "4", "1");
        tempered.Tset_H = c.tsetH;
        tempered.Tset_C = c.tsetC;
        tempered.Gain_H = "100";
        tempered.Gain_C = "-60";
        TData_InnenBT inner;
        inner.Name = "Heated screed";
        inner.Hsi1 = inner.Hsi2 = "2.5";
        inner.Fs1 = inner.Fs2 = "0.6";
        inner.Eps1 = inner.Eps2 = "0.9";
        inner.Walls = {opaquetest::Wall(
            "20", {tempered, opaquetest::Layer("Concrete", "0.1", "2.0", "2400", "1000", "3")})};
        ConvertInnenBTWall(inner);
        LayeredContext context;
        context.StartTemperature = 20;
        CalculateInnenBT(inner.SimData, context);

        std::vector<Real> setPoint(HoursPerYear, 20);
        std::vector<ClimateHour> climate = test::ConstantClimate(0);
        VariantRun run = MakeRun(climate, 24 * 20);
        ConvectiveFilmsOnly(run);
        ZoneRun zone = HeldZone("Room", 100, setPoint);
        zone.Cooling = false;
        OpaqueRun wall;
        wall.Area = 10;
        wall.Layers = {Layer(0.1L, 0.8L, 1600, 1000, 2)};
        wall.Hci = 2.5L;
        wall.HceFixed = 20;
        zone.Opaque.push_back(wall);
        run.Zones.push_back(std::move(zone));
        AddInnerRuns(run.Zones[0], {&inner.SimData}, false);
        Simulate(run);
        const ZoneRun &z = run.Zones[0];
        const Real loss = 10 * 20 / (1 / 2.5L + 0.1L / 0.8L + 1 / 20.0L);
        EXPECT_NEAR(static_cast<double>(z.Series.resQhc.back()), static_cast<double>(loss - c.gain),
                    1e-6)
            << c.tsetH;
        EXPECT_NEAR(static_cast<double>(z.Inner[0].Qlayer.back() * 20), static_cast<double>(c.gain),
                    1e-12)
            << c.tsetH;
        EXPECT_NEAR(static_cast<double>(z.Summary.LayerJ),
                    static_cast<double>(c.gain * 3600 * 24 * 20), 1e-3)
            << c.tsetH;
    }
}

TEST(EngineLayered, SlabOnGroundLosesTheStandardsSteadyHeatOverAYear) {
    // The floor of the preparation test: 100 m2, 20 m perimeter, Hg = 33.444 W/K; Te,m 9 degC,
    // no amplitude, the zone held at Tz,m = 20 degC. The floor is the zone's only surface, so
    // its long-wave exchange nets zero and the inside film is the convective 2.5 W/m2K of U.
    TData_ErdBT e;
    e.NAME = "Slab";
    e.BOUND = 7;
    e.HSI = e.HSE = "2.5";
    e.AI = e.AE = "0.6";
    e.EPSI = "0.9";
    e.TESET = e.B1 = e.B2 = "0.0";
    e.M1 = e.M2 = e.FX = "1.0";
    e.TBOUND = "9.0";
    e.TAMPL = "0.0";
    e.TPHASE = "0";
    e.DGROUND = "0.0";
    e.KGROUND = "2.0";
    e.RGROUND = e.CGROUND = "2000.0";
    e.TZMEAN = "20.0";
    e.WWALL = "0.24";
    e.P_PERI = "20.0";
    e.K_PERI = "0.04";
    e.D_PERI = "0.06";
    e.H_PERI = "1.0";
    TWand wall;
    wall.AREA = "100";
    wall.Layers = {TSchicht{"Screed", "0.1", "1000", "1.0", "1000", "1", "1", 0,   0,   "3",
                            "0",      "0",   "0",    "0",   "0",    "0", "0", "0", "0", "0"}};
    e.Walls = {wall};
    ErdBTToNumeric(e);
    ErdBTContext context;
    context.Layered.StartTemperature = 20;
    CalculateErdBT(e.Data, context);

    std::vector<Real> setPoint(HoursPerYear, 20);
    std::vector<ClimateHour> climate = test::ConstantClimate(9);
    VariantRun run = MakeRun(climate, HoursPerYear);
    run.Zones.push_back(HeldZone("Ground floor", 250, setPoint));
    GroundRun g;
    g.Area = 100;
    g.Sections = {SectionOf({Layer(0.1L, 1.0L, 1000, 1000, 3)}, 100)};
    g.Hsi = g.Hse = 2.5L;
    g.Fsi = 60;
    g.EpsI = 0.9L;
    g.BoundKind = 7;
    g.Tb = e.Data.TbHourly;
    run.Zones[0].Ground.push_back(std::move(g));
    const DriverResult r = Simulate(run);
    EXPECT_EQ(r.HoursDone, HoursPerYear);
    const double expectedWh = 33.444 * (20 - 9) * 8760;
    EXPECT_NEAR(static_cast<double>(run.Zones[0].Summary.HeatingEnergyWh), expectedWh,
                expectedWh * 0.005);
}

TEST(EngineLayered, InnerWallStoresItsHeatAfterASetPointStep) {
    // A zone of one 0.1 m concrete wall inside it, held at 25 degC from a start at 20 degC: all
    // heat goes into the air and the wall, rho c d A dT.
    std::vector<Real> setPoint(HoursPerYear, 25);
    std::vector<ClimateHour> climate = test::ConstantClimate(0);
    VariantRun run = MakeRun(climate, 24 * 20);
    run.Zones.push_back(HeldZone("Hall", 100, setPoint));
    InnerRun wall;
    wall.Area = 20;
    wall.Sections = {SectionOf({Layer(0.1L, 2.0L, 2400, 1000, 6)}, 20)};
    wall.Hsi1 = wall.Hsi2 = 2.5L;
    wall.Fs1 = wall.Fs2 = 10;
    run.Zones[0].Inner.push_back(std::move(wall));
    Simulate(run);
    const ZoneRun &z = run.Zones[0];
    const Real expectedJ = (z.HeatCapacity + 2400 * 1000 * 0.1L * 20) * 5;
    EXPECT_NEAR(static_cast<double>(z.Summary.HeatingJ), static_cast<double>(expectedJ),
                static_cast<double>(expectedJ) * 1e-3);
    EXPECT_NEAR(static_cast<double>(z.Inner[0].Tsi1.back()), 25, 1e-3);
    EXPECT_NEAR(static_cast<double>(z.Inner[0].Tsi2.back()), 25, 1e-3);
}

namespace {

// Zone `held` at 20 degC, the other losing through an external wall to 0 degC outdoors and
// joined to the held one by a partition (and a coupling flow into it). The two zones are solved
// as one system: one iteration gives the steady state of the conductance network to round-off,
// whatever the zone order, and further iterations change nothing.
void TwoZones(bool heldFirst, Real flow12, int iterationCode) {
    std::vector<Real> setPoint(HoursPerYear, 20);
    std::vector<ClimateHour> climate = test::ConstantClimate(0);
    VariantRun run = MakeRun(climate, 24 * 30, iterationCode);
    run.Settings.LongWaveInside = false;
    run.Settings.Hri = 0;
    run.Settings.LongWaveOutside = false;
    run.Settings.Hre = 0;
    ZoneRun held = HeldZone("Held", 50, setPoint);
    ZoneRun free = HeldZone("Free", 50, setPoint);
    free.Heating = free.Cooling = false;
    const std::vector<LayerSpec> wallLayers = {Layer(0.1L, 0.04L, 30, 1400, 2)};
    OpaqueRun wall;
    wall.Area = 10;
    wall.Layers = wallLayers;
    wall.Hci = 2.5L;
    wall.HceFixed = 20;
    wall.SolarWeight = 10;
    free.Opaque.push_back(wall);
    if (heldFirst) {
        run.Zones.push_back(std::move(held));
        run.Zones.push_back(std::move(free));
    } else {
        run.Zones.push_back(std::move(free));
        run.Zones.push_back(std::move(held));
    }
    const int h = heldFirst ? 0 : 1, f = 1 - h;
    std::vector<Real> flows(HoursPerYear, flow12), none(HoursPerYear, 0);
    AdjacentRun p;
    p.Area = 12;
    p.Sections = {SectionOf({Layer(0.12L, 0.8L, 1600, 1000, 3)}, 12)};
    p.Hsi1 = 2.5L;
    p.Hsi2 = 3.0L;
    p.Fs1 = p.Fs2 = 12;
    p.Zone1 = h;
    p.Zone2 = f;
    p.Flow12 = flows;
    p.Flow21 = none;
    run.Adjacent.push_back(p);
    AdjacentRun &e = run.Adjacent.back();
    e.Zones[0] = &run.Zones[static_cast<std::size_t>(h)];
    e.Zones[1] = &run.Zones[static_cast<std::size_t>(f)];
    e.Zones[0]->AdjacentFaces.push_back({&e, 0});
    e.Zones[1]->AdjacentFaces.push_back({&e, 1});
    const DriverResult r = Simulate(run);
    EXPECT_EQ(r.Stats.MaxIterations, 1);

    const Real gp = 12 / (1 / 2.5L + 0.12L / 0.8L + 1 / 3.0L);
    const Real gw = 10 / (1 / 2.5L + 0.1L / 0.04L + 1 / 20.0L);
    const Real gf = flow12 * 1005 / 3600;
    const Real t2 = (gp + gf) * 20 / (gp + gf + gw);
    const ZoneRun &zf = run.Zones[static_cast<std::size_t>(f)];
    const ZoneRun &zh = run.Zones[static_cast<std::size_t>(h)];
    EXPECT_NEAR(static_cast<double>(zf.Series.resTz.back()), static_cast<double>(t2),
                static_cast<double>(t2) * 1e-13)
        << heldFirst << " " << flow12 << " " << iterationCode;
    EXPECT_NEAR(static_cast<double>(zh.Series.resQhc.back()), static_cast<double>(gp * (20 - t2)),
                static_cast<double>(gp * (20 - t2)) * 1e-13)
        << heldFirst << " " << flow12 << " " << iterationCode;
    // The air the flow brings into the free zone is its coupling gain.
    EXPECT_NEAR(static_cast<double>(zf.Series.resQcoup.back()), static_cast<double>(gf * (20 - t2)),
                1e-9);
}

} // namespace

TEST(EngineLayered, JoinedZonesMatchTheConductanceNetworkAtOneIterationInEitherOrder) {
    for (int code : {1, 41})
        for (Real flow : {Real(0), Real(40)}) {
            TwoZones(true, flow, code);
            TwoZones(false, flow, code);
        }
}

namespace {

// The inner wall of a zone held at `setPoint` after starting at 20 degC, prepared from its
// record (the path of a run), with films of `h` to the air on both faces and no long-wave
// exchange. `context` may name an external data file.
struct InnerCase {
    std::vector<Real> setPoint;
    std::vector<ClimateHour> climate = test::ConstantClimate(20);
    TData_InnenBT element;
    VariantRun run;

    InnerCase(std::vector<TSchicht> layers, Real set, const char *h, int stepsPerHour, int hours,
              LayeredContext context = {})
        : setPoint(HoursPerYear, set) {
        element.Name = "Wall";
        element.Hsi1 = element.Hsi2 = h;
        element.Fs1 = element.Fs2 = "0.6";
        element.Eps1 = element.Eps2 = "0.9";
        element.Walls = {opaquetest::Wall("20", std::move(layers))};
        ConvertInnenBTWall(element);
        context.StartTemperature = 20;
        context.SecondsPerStep = static_cast<Real>(3600) / stepsPerHour;
        CalculateInnenBT(element.SimData, context);
        run = MakeRun(climate, hours, 41);
        run.Settings.StepsPerHour = stepsPerHour;
        ConvectiveFilmsOnly(run);
        run.Zones.push_back(HeldZone("Hall", 100, setPoint));
        AddInnerRuns(run.Zones[0], {&element.SimData}, false);
        Simulate(run);
    }
    const ZoneRun &Zone() const { return run.Zones[0]; }
};

// Surface temperature rise of a slab of half-thickness L, both faces exposed through a film h
// to air stepped by 1 K at t = 0: sum of C_n cos(beta_n) exp(-beta_n^2 Fo), beta_n tan beta_n =
// Bi, C_n = 4 sin beta_n / (2 beta_n + sin 2 beta_n).
Real SlabSurfaceRise(Real bi, Real fo) {
    Real theta = 0;
    for (int n = 0; n < 200; ++n) {
        // beta in (n pi, n pi + pi/2): bisection of beta sin - Bi cos.
        const Real pi = std::acos(Real(-1));
        Real lo = n * pi, hi = n * pi + pi / 2;
        for (int k = 0; k < 200; ++k) {
            const Real mid = (lo + hi) / 2;
            (mid * std::sin(mid) - bi * std::cos(mid) > 0 ? hi : lo) = mid;
        }
        const Real b = (lo + hi) / 2;
        theta += 4 * std::sin(b) / (2 * b + std::sin(2 * b)) * std::cos(b) * std::exp(-b * b * fo);
    }
    return 1 - theta;
}

} // namespace

TEST(EngineLayered, InnerWallFollowsTheSlabSeriesAfterAStep) {
    // 0.2 m concrete (lambda 2, rho c 2.4e6), films 8 W/m2K on both faces: Bi = 8 x 0.1 / 2 =
    // 0.4. The zone air steps from 20 to 25 degC; at 60 steps per hour and 20 sublayers the
    // surfaces follow the series within 1 % of the step at every hour of the first day.
    InnerCase c({opaquetest::Layer("Concrete", "0.2", "2.0", "2400", "1000", "20")}, 25, "8.0", 60,
                24);
    const Real a = 2 / (2400.0L * 1000), L = 0.1L;
    const std::vector<Real> &ts = c.Zone().Inner[0].Tsi1;
    ASSERT_EQ(ts.size(), 24u * 60);
    Real worst = 0;
    for (int hour = 1; hour <= 24; ++hour) {
        const Real expected = 20 + 5 * SlabSurfaceRise(8 * L / 2, a * hour * 3600 / (L * L));
        worst = std::max(worst, std::fabs(ts[static_cast<std::size_t>(hour * 60 - 1)] - expected));
        EXPECT_NEAR(
            static_cast<double>(c.Zone().Inner[0].Tsi2[static_cast<std::size_t>(hour * 60 - 1)]),
            static_cast<double>(ts[static_cast<std::size_t>(hour * 60 - 1)]), 1e-9);
    }
    EXPECT_LT(worst, 0.05L);
}

TEST(EngineLayered, PhaseChangeLayerStoresItsLatentHeatToo) {
    // 0.1 m concrete with 0.02 m of a phase-change layer (rho 800, c 2000, L 180 kJ/kg melting
    // at 22.5 +- 0.5 degC), 20 m2, the zone held at 25 degC from 20 degC: the heating is the air's
    // and the wall's rho c d A dT, and L rho d A more for the melted layer.
    TSchicht pcm = opaquetest::Layer("PCM", "0.02", "0.2", "800", "2000", "2", "2");
    pcm.PCM_L = "180";
    pcm.PCM_dT = "1.0";
    pcm.PCM_Tm = "22.5";
    InnerCase c({opaquetest::Layer("Concrete", "0.1", "2.0", "2400", "1000", "4"), pcm}, 25, "2.5",
                4, 24 * 20);
    const ZoneRun &z = c.Zone();
    const Real sensible = (2400 * 1000 * 0.1L + 800 * 2000 * 0.02L) * 20 * 5;
    const Real latent = 180000 * 800 * 0.02L * 20;
    const Real expected = z.HeatCapacity * 5 + sensible + latent;
    EXPECT_NEAR(static_cast<double>(z.Summary.HeatingJ), static_cast<double>(expected),
                static_cast<double>(expected) * 1e-6);
}

TEST(EngineLayered, ForcedLayerIsHeldInTheHoursOfItsColumnAndFreeWhereItIsZero) {
    // Between two 0.1 m concrete layers, a 0.02 m core held at 30 degC for the first 20 days by
    // the external data column, then 0 (an ordinary layer again). The zone is held at 20 degC.
    // Held, the core sends 20 m2 x 10 K / (1/2.5 + 0.05 + 0.005) through each face, and that is
    // its layer heat; free, the wall settles at the zone's temperature and gives nothing.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "engine_forced_layer.dat";
    {
        std::ofstream out(file);
        out << "Forced core\n[degC]\n";
        for (int h = 0; h < HoursPerYear; ++h)
            out << (h < 24 * 20 ? "30.0" : "0.0") << "\n";
    }
    LayeredContext context;
    context.ExtFileLoaded = true;
    context.ExtColumnCount = 1;
    context.ExtFile = file;
    TSchicht core = opaquetest::Layer("Core", "0.02", "2.0", "2400", "1000", "1", "4");
    core.ColExtFile_H = "0";
    InnerCase c({opaquetest::Layer("Concrete", "0.1", "2.0", "2400", "1000", "2"), core,
                 opaquetest::Layer("Concrete", "0.1", "2.0", "2400", "1000", "2")},
                20, "2.5", 1, 24 * 40, context);
    std::filesystem::remove(file);
    const ZoneRun &z = c.Zone();
    const Real held = 2 * 20 * 10 / (1 / 2.5L + 0.05L + 0.005L);
    const std::size_t last = 24 * 20 - 1;
    EXPECT_NEAR(static_cast<double>(z.Series.resQhc[last]), static_cast<double>(-held), 1e-6);
    EXPECT_NEAR(static_cast<double>(z.Inner[0].Qlayer[last] * 20), static_cast<double>(held), 1e-6);
    EXPECT_EQ(z.Inner[0].Qlayer.back(), 0);
    EXPECT_NEAR(static_cast<double>(z.Inner[0].Tsi1.back()), 20, 1e-4);
}

namespace {

struct WeekResult {
    Real Residual = 0, Gross = 0;
    Real HeatingA = 0, CoolingA = 0, HeatingB = 0, PeakHeatingA = 0, PeakCoolingA = 0;
    int MaxIterations = 0;
};

// Two zones in a sunny week: "A" of heavy walls with a ground floor, heated to 20 and cooled to
// 22 degC within limits, "B" of light walls with an inner wall, heated to 18 degC; between them
// a partition of two sections with a tempered layer and air flowing both ways. `aFirst` sets the
// zone order.
WeekResult SunnyWeek(bool aFirst, int iterationCode) {
    static const std::vector<ClimateHour> climate = test::SwingingClimate();
    static const std::vector<Real> heatA(HoursPerYear, 20), coolA(HoursPerYear, 22),
        heatB(HoursPerYear, 18), tb(HoursPerYear, 10), flow12(HoursPerYear, 50),
        flow21(HoursPerYear, 20), gains = [] {
            std::vector<Real> g(HoursPerYear);
            for (int h = 0; h < HoursPerYear; ++h)
                g[static_cast<std::size_t>(h)] = (h % 24 >= 8 && h % 24 < 18) ? 500 : 30;
            return g;
        }();
    VariantRun run;
    run.Settings.StartHour = 24 * 100;
    run.Settings.EndHour = 24 * 107;
    run.Settings.StepsPerHour = 2;
    run.Settings.IterationCode = iterationCode;
    run.Settings.Site = {48.8L, 9.0L, 15.0L};
    run.Climate = climate;
    ZoneRun a = test::BoxZone(test::WallLayers(), 12);
    a.Name = "A";
    a.Heating = a.Cooling = true;
    a.HeatSetPoint = heatA;
    a.CoolSetPoint = coolA;
    a.MaxHeatingW = 200;
    a.MaxCoolingW = 50;
    a.GainsConvective = gains;
    a.GainsRadiative = gains;
    GroundRun floor;
    floor.Sections = {SectionOf({Layer(0.2L, 2.0L, 2400, 1000, 4)}, 12)};
    floor.Area = 12;
    floor.Fsi = 12;
    floor.BoundKind = 0;
    floor.Tb = tb;
    a.Ground.push_back(floor);
    ZoneRun b = test::BoxZone(test::LightLayers(), 10);
    b.Name = "B";
    b.Heating = true;
    b.HeatSetPoint = heatB;
    b.HeatingRadiativeFraction = 0.3L;
    InnerRun inner;
    inner.Sections = {SectionOf({Layer(0.115L, 0.8L, 1600, 1000, 3)}, 8)};
    inner.Area = 8;
    inner.Fs1 = inner.Fs2 = 8;
    b.Inner.push_back(inner);
    if (aFirst) {
        run.Zones.push_back(std::move(a));
        run.Zones.push_back(std::move(b));
    } else {
        run.Zones.push_back(std::move(b));
        run.Zones.push_back(std::move(a));
    }
    const int ia = aFirst ? 0 : 1, ib = 1 - ia;
    AdjacentRun p;
    p.Area = 15;
    p.Sections = {
        SectionOf({Layer(0.175L, 0.99L, 1800, 1000, 4)}, 10),
        SectionOf({Layer(0.05L, 0.04L, 30, 1400, 2), Layer(0.1L, 2.0L, 2400, 1000, 3)}, 5)};
    TemperedNode t;
    t.Node = 3;
    t.HeatingSetPoint = 21;
    t.CoolingSetPoint = 23;
    t.HeatingW = 40;
    t.CoolingW = -25;
    p.Sections[1].Tempered = {t};
    p.Fs1 = p.Fs2 = 15;
    p.Zone1 = ia;
    p.Zone2 = ib;
    p.Flow12 = flow12;
    p.Flow21 = flow21;
    run.Adjacent.push_back(p);
    AdjacentRun &e = run.Adjacent.back();
    e.Zones[0] = &run.Zones[static_cast<std::size_t>(ia)];
    e.Zones[1] = &run.Zones[static_cast<std::size_t>(ib)];
    e.Zones[0]->AdjacentFaces.push_back({&e, 0});
    e.Zones[1]->AdjacentFaces.push_back({&e, 1});
    const DriverResult r = Simulate(run);
    EXPECT_EQ(r.HoursDone, 24 * 7);
    // Each zone and the partition close their own balances: their residuals' magnitudes add.
    WeekResult w;
    for (const ZoneRun &z : run.Zones) {
        const ZoneEnergyBalance bal = EnergyBalanceOf(z);
        w.Residual += std::fabs(bal.Residual());
        w.Gross += bal.GrossJ;
    }
    w.Residual += std::fabs(EnergyBalanceOf(e).Residual());
    const ZoneRun &za = run.Zones[static_cast<std::size_t>(ia)];
    w.HeatingA = za.Summary.HeatingJ;
    w.CoolingA = za.Summary.CoolingJ;
    w.PeakHeatingA = za.Summary.PeakHeatingW;
    w.PeakCoolingA = za.Summary.PeakCoolingW;
    w.HeatingB = run.Zones[static_cast<std::size_t>(ib)].Summary.HeatingJ;
    w.MaxIterations = r.Stats.MaxIterations;
    return w;
}

} // namespace

TEST(EngineLayered, JoinedZonesCloseTheirBalanceInASunnyWeekWhateverOrderAndIterations) {
    const WeekResult w = SunnyWeek(true, 1);
    EXPECT_EQ(w.MaxIterations, 1);
    // Plant at its limits and at its set points, both zones, on sunny and on cool days.
    EXPECT_GT(w.HeatingA, 0);
    EXPECT_GT(w.CoolingA, 0);
    EXPECT_GT(w.HeatingB, 0);
    EXPECT_EQ(w.PeakHeatingA, 200);
    EXPECT_EQ(w.PeakCoolingA, 50);
    EXPECT_GT(w.Gross, 1e8);
    EXPECT_NEAR(static_cast<double>(w.Residual), 0, static_cast<double>(w.Gross) * 1e-12);
    for (const auto &[aFirst, code] : {std::pair{false, 1}, std::pair{true, 41}}) {
        const WeekResult o = SunnyWeek(aFirst, code);
        EXPECT_NEAR(static_cast<double>(o.HeatingA), static_cast<double>(w.HeatingA),
                    static_cast<double>(w.HeatingA) * 1e-12);
        EXPECT_NEAR(static_cast<double>(o.CoolingA), static_cast<double>(w.CoolingA),
                    static_cast<double>(w.CoolingA) * 1e-12);
        EXPECT_NEAR(static_cast<double>(o.HeatingB), static_cast<double>(w.HeatingB),
                    static_cast<double>(w.HeatingB) * 1e-12);
    }
}

namespace {

// Six zones in a ring, each joined to the next by a partition with air flowing one way, in the
// order `order` gives (zone k of the ring at position order[k]): the joined system has rows that
// reach the far end of the matrix, and zones held at set points, at limits and free, one with
// all its heating radiant (its air column then holds no entry in its own air row, so the
// elimination swaps rows). Heating of each zone of the ring, and the sum of the residuals of
// their balances less what the partitions stored.
std::pair<std::vector<Real>, Real> RingWeek(const std::array<int, 6> &order) {
    static const std::vector<ClimateHour> climate = test::SwingingClimate();
    static const std::vector<Real> heat(HoursPerYear, 20), cool(HoursPerYear, 23),
        low(HoursPerYear, 16), flow(HoursPerYear, 30);
    VariantRun run;
    run.Settings.StartHour = 24 * 20;
    run.Settings.EndHour = 24 * 24;
    run.Settings.StepsPerHour = 2;
    run.Settings.IterationCode = 1;
    run.Settings.Site = {48.8L, 9.0L, 15.0L};
    run.Climate = climate;
    const std::size_t n = order.size();
    run.Zones.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        ZoneRun z = test::BoxZone(k % 2 ? test::LightLayers() : test::WallLayers(), 8 + Real(k));
        z.Name = "Room " + std::to_string(k);
        z.Heating = k != 3;
        z.Cooling = k == 0;
        z.HeatSetPoint = k == 4 ? low : heat;
        z.CoolSetPoint = cool;
        z.MaxHeatingW = k == 2 ? 60 : 2000;
        z.MaxCoolingW = 100;
        z.HeatingRadiativeFraction = k == 1 ? 1 : 0.3L;
        run.Zones[static_cast<std::size_t>(order[k])] = std::move(z);
    }
    run.Adjacent.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        AdjacentRun p;
        p.Area = 9;
        p.Sections = {SectionOf({Layer(0.115L, 0.8L, 1600, 1000, 3)}, 9)};
        p.Fs1 = p.Fs2 = 9;
        p.Zone1 = order[k];
        p.Zone2 = order[(k + 1) % n];
        p.Flow12 = flow;
        run.Adjacent.push_back(p);
        AdjacentRun &e = run.Adjacent.back();
        e.Zones[0] = &run.Zones[static_cast<std::size_t>(p.Zone1)];
        e.Zones[1] = &run.Zones[static_cast<std::size_t>(p.Zone2)];
        e.Zones[0]->AdjacentFaces.push_back({&e, 0});
        e.Zones[1]->AdjacentFaces.push_back({&e, 1});
    }
    const DriverResult r = Simulate(run);
    EXPECT_EQ(r.HoursDone, 24 * 4);
    std::vector<Real> heating;
    Real residual = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const ZoneRun &z = run.Zones[static_cast<std::size_t>(order[k])];
        heating.push_back(z.Summary.HeatingJ);
        // Each zone and each partition close their own balances: the magnitudes add.
        residual += std::fabs(EnergyBalanceOf(z).Residual());
        residual += std::fabs(EnergyBalanceOf(run.Adjacent[k]).Residual());
    }
    return {heating, residual};
}

} // namespace

// However the zones of a ring lie in the joined system, it gives the same heat to round-off and
// every balance closes.
TEST(EngineLayered, JoinedZonesInARingAgreeWhateverTheirPositions) {
    const auto [heating, residual] = RingWeek({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(heating[3], 0);
    for (std::size_t k : {0u, 1u, 2u, 4u, 5u})
        EXPECT_GT(heating[k], 0) << k;
    EXPECT_NEAR(static_cast<double>(residual), 0, 1e-3);
    for (const std::array<int, 6> &order :
         {std::array{5, 4, 3, 2, 1, 0}, std::array{2, 5, 0, 3, 1, 4}, std::array{0, 3, 1, 4, 2, 5}}) {
        const auto [other, otherResidual] = RingWeek(order);
        for (std::size_t k = 0; k < heating.size(); ++k)
            EXPECT_NEAR(static_cast<double>(other[k]), static_cast<double>(heating[k]),
                        static_cast<double>(heating[k]) * 1e-12 + 1e-6)
                << order[0] << order[1] << order[2] << " zone " << k;
        EXPECT_NEAR(static_cast<double>(otherResidual), 0, 1e-3);
    }
}

TEST(EngineLayered, LongWaveFilmsFollowTheFacesHourByHour) {
    // An inner wall in a zone held at 40 degC from a start at 20 degC: with the long-wave exchange
    // on, each face's radiative film is taken about its own temperature and the zone's radiant
    // temperature once an hour, so at the end it is the film of 40 degC, not of the start.
    std::vector<Real> setPoint(HoursPerYear, 40);
    std::vector<ClimateHour> climate = test::ConstantClimate(40);
    VariantRun run = MakeRun(climate, 24 * 10);
    run.Zones.push_back(HeldZone("Hall", 100, setPoint));
    InnerRun wall;
    wall.Sections = {SectionOf({Layer(0.1L, 2.0L, 2400, 1000, 4)}, 20)};
    wall.Area = 20;
    wall.Eps1 = 0.9L;
    wall.Eps2 = 0.5L;
    wall.Fs1 = wall.Fs2 = 10;
    run.Zones[0].Inner.push_back(std::move(wall));
    Simulate(run);
    const InnerRun &e = run.Zones[0].Inner[0];
    EXPECT_NEAR(static_cast<double>(e.Face1.radiative),
                static_cast<double>(LinearisedRadiativeCoefficient(0.9L, 40)), 1e-6);
    EXPECT_NEAR(static_cast<double>(e.Face2.radiative),
                static_cast<double>(LinearisedRadiativeCoefficient(0.5L, 40)), 1e-6);
    EXPECT_NEAR(static_cast<double>(e.Tsi2.back()), 40, 1e-6);
}

namespace {

// Gaussian elimination with partial pivoting over the whole dense system, as the textbook does it
// (a zero multiplier skips its row): the reference the joined zones' elimination must match.
bool SolveDenseReference(std::vector<Real> &m, std::vector<Real> &rhs, std::size_t u) {
    for (std::size_t c = 0; c < u; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < u; ++r)
            if (std::fabs(m[r * u + c]) > std::fabs(m[p * u + c]))
                p = r;
        const Real pivot = m[p * u + c];
        if (!(std::fabs(pivot) > 0) || !std::isfinite(pivot))
            return false;
        if (p != c) {
            for (std::size_t k = c; k < u; ++k)
                std::swap(m[p * u + k], m[c * u + k]);
            std::swap(rhs[p], rhs[c]);
        }
        const Real inv = 1 / pivot;
        for (std::size_t r = c + 1; r < u; ++r) {
            const Real f = m[r * u + c] * inv;
            if (f == 0)
                continue;
            for (std::size_t k = c + 1; k < u; ++k)
                m[r * u + k] -= f * m[c * u + k];
            rhs[r] -= f * rhs[c];
        }
    }
    for (std::size_t c = u; c-- > 0;) {
        Real v = rhs[c];
        for (std::size_t k = c + 1; k < u; ++k)
            v -= m[c * u + k] * rhs[k];
        rhs[c] = v / m[c * u + c];
        if (!std::isfinite(rhs[c]))
            return false;
    }
    return true;
}

bool SameBits(Real a, Real b) {
    return (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
}

} // namespace

// The joined zones' elimination skips the work on exact zeros outside each row's columns: over
// seeded random systems shaped as zones are joined (a row of rooms, a ring, one hall joined to
// every room), with pivoting, exact and negative zeros inside the profiles and the odd singular
// system, it gives the dense elimination's flag and every bit of its solution, and clears what it
// wrote.
TEST(EngineLayered, JoinedZonesEliminationGivesTheDenseResultsToTheBit) {
    std::mt19937_64 random(20261215);
    const auto uniform = [&](Real lo, Real hi) {
        return lo + (hi - lo) * static_cast<Real>(random() >> 11) / static_cast<Real>(1ull << 53);
    };
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    kv::JoinedZonesSolver::Elimination elimination; // one for all, as the solver keeps it
    std::vector<Real> m, rhs, dense, denseRhs;
    int solved = 0, singular = 0, widened = 0;
    enum Shape { Band, Ring, Arrow };
    for (int system = 0; system < 3000; ++system) {
        const Shape shape = static_cast<Shape>(system % 3);
        const std::size_t zones = 1 + pick(12), u = 2 * zones;
        // Zone k's rows hold its own columns and those of the zones it is joined to.
        const std::size_t reach = 1 + pick(2); // neighbours each side in a row of rooms
        std::vector<std::size_t> lo(u), end(u);
        for (std::size_t r = 0; r < u; ++r) {
            const std::size_t z = r / 2;
            std::size_t first = z >= reach ? z - reach : 0, last = std::min(zones - 1, z + reach);
            if (shape == Ring && (z == 0 || z == zones - 1))
                first = 0, last = zones - 1;
            if (shape == Arrow)
                first = 0, last = z == 0 ? zones - 1 : z;
            lo[r] = 2 * first;
            end[r] = 2 * last + 2;
        }
        // An M-matrix as the zones give it, or signs at random so that rows are swapped.
        const bool mMatrix = pick(2) == 0;
        m.assign(u * u, Real(0));
        rhs.resize(u);
        for (std::size_t r = 0; r < u; ++r) {
            // A row joined to nothing in this step holds signed zeros only, and often a right
            // side of -0: the solution's sign of zero then rests on the terms outside the profile.
            const bool unjoined = pick(10) == 0;
            Real offSum = 0;
            for (std::size_t k = lo[r]; k < end[r]; ++k) {
                if (k == r)
                    continue;
                const std::size_t draw = unjoined ? pick(2) : pick(10);
                Real v = draw == 0 ? Real(0) : draw == 1 ? -Real(0) : uniform(0.01L, 50);
                if (!mMatrix && pick(2) == 0)
                    v = -v;
                m[r * u + k] = mMatrix ? -v : v;
                offSum += std::fabs(v);
            }
            m[r * u + r] = mMatrix ? offSum + uniform(0.1L, 10) : uniform(-60, 60);
            const std::size_t draw = unjoined ? pick(2) : pick(8);
            rhs[r] = draw == 0 ? Real(0) : draw == 1 ? -Real(0) : uniform(-1e4L, 1e4L);
        }
        if (u > 2 && pick(50) == 0) { // a zone whose two rows are equal: singular
            std::copy_n(m.begin(), u, m.begin() + static_cast<std::ptrdiff_t>(u));
            rhs[1] = rhs[0];
            lo[1] = lo[0];
            end[1] = end[0];
        }
        dense = m;
        denseRhs = rhs;
        const bool denseOk = SolveDenseReference(dense, denseRhs, u);
        elimination.lo = lo;
        elimination.end = end;
        const bool ok = elimination.Solve(m.data(), rhs.data(), u);
        SCOPED_TRACE(::testing::Message() << "system " << system << ", " << u << " unknowns");
        ASSERT_EQ(ok, denseOk);
        if (ok) {
            ++solved;
            for (std::size_t r = 0; r < u; ++r)
                ASSERT_TRUE(SameBits(rhs[r], denseRhs[r]))
                    << "unknown " << r << ": " << rhs[r] << " against " << denseRhs[r];
        } else {
            ++singular;
        }
        for (std::size_t r = 0; r < u; ++r)
            widened += elimination.usedEnd[r] > end[r] ? 1 : 0;
        elimination.Clear(m.data(), u);
        ASSERT_TRUE(std::all_of(m.begin(), m.end(), [](Real v) { return v == 0; }));
    }
    // The set holds what it is meant to: solvable systems, singular ones, and rows that swaps
    // and fill-in widened beyond their profile.
    EXPECT_GT(solved, 2500);
    EXPECT_GT(singular, 10);
    EXPECT_GT(widened, 100);
}
