// The ground, inner and between-zones steps against hand results.
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestModel.h"
#include "OpaqueTestSupport.h"
#include "core/engine/Driver.h"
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
    // 0.2 m concrete (R 0.1) and 10 m2 of 0.1 m insulation (R 2.5), films 2.5 and 5 W/m2K. The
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
        30 * 15 / (1 / 2.5L + 0.1L + 1 / 5.0L) + 10 * 15 / (1 / 2.5L + 2.5L + 1 / 5.0L);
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
