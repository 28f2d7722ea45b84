#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/engine/Conduction.h"
#include "core/engine/ZoneAir.h"

using namespace kv;

namespace {

// A box of six layered surfaces around one zone, stepped with the exact implicit coupling.
struct Box {
    std::array<ConductionElement, 6> walls;
    std::array<Real, 6> areas{20, 20, 12, 12, 15, 15};
    std::array<ZoneSurface, 6> surfaces{};
    std::vector<ZoneConductance> conductances;
    ZoneAir zone{20};
    ZoneAirInputs in;
    ZoneAirResult out;
    Film inside{2.5L, 5.0L};
    Film outside{20, 0};

    void Build(std::span<const LayerSpec> layers, Real start) {
        for (auto &w : walls) {
            EXPECT_EQ(w.BuildFromLayers(layers, start), ConductionStatus::Ok);
            w.SetFilm(Side::A, inside);
            w.SetFilm(Side::B, outside);
        }
        zone.Reset(start);
    }
    // The walls' coupled steps; outdoor drive per wall (air temperature, absorbed fluxes inside
    // and outside). Whether every wall held its betas.
    bool BeginWalls(Real dt, Real outdoor, const std::array<Real, 6> &absorbedIn,
                    const std::array<Real, 6> &absorbedOut) {
        bool held = true;
        for (std::size_t i = 0; i < 6; ++i) {
            walls[i].SetTimeStep(dt);
            SurfaceCoupling c;
            EXPECT_EQ(walls[i].BeginCoupledStep(Side::A,
                                                {zone.CommittedAirTemperature(),
                                                 zone.CommittedAirTemperature(), absorbedIn[i]},
                                                {outdoor, outdoor, absorbedOut[i]}, c),
                      ConductionStatus::Ok);
            held = held && walls[i].CouplingBetasHeld();
            surfaces[i] = {areas[i], inside.convective, inside.radiative, c};
        }
        return held;
    }
    void FinishWalls() {
        for (auto &w : walls)
            ASSERT_EQ(w.FinishCoupledStep(out.airTemperature, out.radiantTemperature),
                      ConductionStatus::Ok);
    }
    // One step of walls and zone.
    void Step(Real dt, Real outdoor, const std::array<Real, 6> &absorbedIn,
              const std::array<Real, 6> &absorbedOut) {
        BeginWalls(dt, outdoor, absorbedIn, absorbedOut);
        in.stepSeconds = dt;
        in.surfaces = surfaces;
        in.conductances = conductances;
        ASSERT_EQ(zone.Solve(in, out), ZoneAirStatus::Ok);
        FinishWalls();
    }
    void Commit() {
        for (auto &w : walls)
            w.Commit();
        zone.Commit();
    }
    Real Stored() const {
        Real sum = in.heatCapacity * zone.AirTemperature();
        for (std::size_t i = 0; i < 6; ++i)
            sum += areas[i] * walls[i].StoredHeat();
        return sum;
    }
    Real AreaSum() const {
        Real s = 0;
        for (Real a : areas)
            s += a;
        return s;
    }
};

const LayerSpec Wall[] = {Layer(0.015L, 0.7L, 1400, 1000, 2), Layer(0.2L, 2.1L, 2400, 1000, 6),
                          Layer(0.1L, 0.04L, 20, 1500, 3)};
// 1 / (1/2.5 + R + 1/20): the radiant star node carries no net heat when every surface of the
// box has the same temperature.
const Real WallR = 0.015L / 0.7L + 0.2L / 2.1L + 0.1L / 0.04L;
const Real UConvective = 1 / (1 / 2.5L + WallR + 1 / 20.0L);

constexpr std::array<Real, 6> None{};

} // namespace

TEST(ZoneAir, SteadyHeatingIsTransmissionPlusAirExchange) {
    Box box;
    box.Build(Wall, 20);
    box.conductances = {{30, -10}, {5, -10}}; // air change and thermal bridges
    box.in.heatCapacity = 60 * 1200;
    box.in.heatingSetPoint = 20;
    for (int i = 0; i < 4; ++i) {
        box.Step(1e12L, -10, None, None);
        box.Commit();
    }
    const Real k = box.AreaSum() * UConvective + 35;
    EXPECT_NEAR(static_cast<double>(box.out.airTemperature), 20.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(box.out.heating / (k * 30)), 1.0, 1e-9);
    EXPECT_EQ(box.out.cooling, 0);
    EXPECT_NEAR(static_cast<double>(box.out.radiantTemperature),
                static_cast<double>(box.walls[0].SurfaceTemperature(Side::A)), 1e-9);
}

TEST(ZoneAir, PlantFollowsSetPointsWithinItsLimits) {
    struct Case {
        const char *name;
        Real outdoor, gains, heatSet, coolSet, maxHeat, maxCool;
        Real expectAir, expectHeat, expectCool;
    };
    // K = A U + H with the box's 94 m2 of walls and 35 W/K to the outdoor air.
    const Real kk = 94 * UConvective + 35;
    const Case cases[] = {
        {"heating within its limit", -10, 0, 20, 26, Unlimited, Unlimited, 20, kk * 30, 0},
        {"heating at its limit", -10, 0, 20, 26, 500, Unlimited, -10 + 500 / kk, 500, 0},
        {"cooling within its limit", 30, 5000, 20, 26, Unlimited, Unlimited, 26, 0, 5000 + kk * 4},
        {"cooling at its limit", 30, 5000, 20, 26, Unlimited, 1000, 30 + 4000 / kk, 0, 1000},
        {"dead band floats", 22, 0, 20, 26, Unlimited, Unlimited, 22, 0, 0},
        {"no plant", -10, 0, 20, 26, 0, 0, -10, 0, 0},
    };
    for (const Case &c : cases) {
        Box box;
        box.Build(Wall, 20);
        box.conductances = {{35, c.outdoor}};
        box.in.heatCapacity = 60 * 1200;
        box.in.convectiveGains = c.gains;
        box.in.heatingSetPoint = c.heatSet;
        box.in.coolingSetPoint = c.coolSet;
        box.in.maxHeating = c.maxHeat;
        box.in.maxCooling = c.maxCool;
        for (int i = 0; i < 4; ++i) {
            box.Step(1e12L, c.outdoor, None, None);
            box.Commit();
        }
        EXPECT_NEAR(static_cast<double>(box.out.airTemperature), static_cast<double>(c.expectAir),
                    1e-6)
            << c.name;
        EXPECT_NEAR(static_cast<double>(box.out.heating), static_cast<double>(c.expectHeat), 1e-6)
            << c.name;
        EXPECT_NEAR(static_cast<double>(box.out.cooling), static_cast<double>(c.expectCool), 1e-6)
            << c.name;
        EXPECT_NEAR(static_cast<double>(box.out.HeatingCooling()),
                    static_cast<double>(c.expectHeat - c.expectCool), 1e-6)
            << c.name;
    }
}

// Over two days of weather, gains and sun, every joule is accounted for: what enters through
// gains, plant, absorbed sun and the outside surfaces equals the change of heat stored in the
// air and in the walls plus what leaves through the conductances.
TEST(ZoneAir, ZoneWithWallsConservesEnergyToRoundOff) {
    struct Case {
        const char *name;
        bool heated;
        bool phaseChange;
        int stepsPerHour;
        bool windyFilm; // outside film changes every step
    };
    const Case cases[] = {{"free floating", false, false, 4, false},
                          {"heated, radiative share", true, false, 12, false},
                          {"free floating with phase change wall", false, true, 1, false},
                          {"heated, outside film changing every step", true, false, 2, true}};
    for (const Case &c : cases) {
        Box box;
        box.Build(Wall, 18);
        if (c.phaseChange) {
            LayerSpec pcm = Layer(0.02L, 0.2L, 800, 2000, 2, NodeKind::PhaseChange);
            pcm.phaseChange = {180000, 2, 21};
            const LayerSpec layers[] = {pcm, Wall[1], Wall[2]};
            ASSERT_EQ(box.walls[4].BuildFromLayers(layers, 18), ConductionStatus::Ok);
        }
        box.in.heatCapacity = 60 * 1200 + 5e5L; // air and furniture
        if (c.heated) {
            box.in.heatingSetPoint = 21;
            box.in.coolingSetPoint = 24;
            box.in.maxHeating = 1500;
            box.in.maxCooling = 800;
            box.in.heatingRadiativeFraction = 0.3L;
        }
        const Real dt = Real(3600) / c.stepsPerHour;
        const Real start = box.Stored();
        Real entered = 0;
        Real gross = 0;
        for (int step = 0; step < 48 * c.stepsPerHour; ++step) {
            const Real hour = step * dt / 3600;
            const Real outdoor = 5 + 8 * std::sin(hour / 24 * 2 * 3.14159265358979L);
            const Real sun = std::max(Real(0), 400 * std::sin((hour - 6) / 24 * 2 * 3.14159265L));
            box.conductances = {{25, outdoor}, {4, outdoor + 1}};
            if (c.windyFilm)
                for (auto &w : box.walls)
                    w.SetFilm(Side::B, {4 + 4 * (2 + std::sin(Real(step))), 4.5L});
            box.in.convectiveGains = 300 + 100 * std::cos(hour);
            box.in.radiativeGains = 200;
            const std::array<Real, 6> inSun{sun * Real(0.05), 0, 0, sun * Real(0.02), 0, 0};
            const std::array<Real, 6> outSun{
                sun * Real(0.6), sun * Real(0.3), 0, 0, sun * Real(0.5), 0};
            box.Step(dt, outdoor, inSun, outSun);
            Real in = box.in.convectiveGains + box.in.radiativeGains + box.out.HeatingCooling() -
                      box.out.toConductances;
            for (std::size_t i = 0; i < 6; ++i)
                in += box.areas[i] *
                      (inSun[i] + box.walls[i].Flows(Side::B).conducted + box.walls[i].LayerHeat());
            entered += in * dt;
            gross += std::fabs(in * dt) + std::fabs(box.out.toConductances * dt);
            box.Commit();
        }
        const Real change = box.Stored() - start;
        EXPECT_LT(std::fabs(change - entered), 1e-12L * gross) << c.name;
        EXPECT_GT(gross, 1e6L) << c.name;
    }
}

TEST(ZoneAir, AirFlowInKilogramsPerHourGivesItsConductance) {
    // 36 kg/h x 1005 J/(kg K) / 3600 s/h = 10.05 W/K.
    EXPECT_NEAR(static_cast<double>(AirFlowConductance(36)), 10.05, 1e-12);
    EXPECT_EQ(AirFlowConductance(0), 0);
}

TEST(ZoneAir, WithoutRadiantSurfacesTheRadiantNodeTakesTheAirTemperature) {
    ZoneAir zone(20);
    const ZoneConductance loss{50, 0};
    ZoneAirInputs in;
    in.stepSeconds = 1e12L;
    in.heatCapacity = 1000;
    in.conductances = {&loss, 1};
    in.convectiveGains = 300;
    in.radiativeGains = 200; // reaches the air
    ZoneAirResult out;
    ASSERT_EQ(zone.Solve(in, out), ZoneAirStatus::Ok);
    EXPECT_NEAR(static_cast<double>(out.airTemperature), 10.0, 1e-6);
    EXPECT_EQ(out.radiantTemperature, out.airTemperature);
}

TEST(ZoneAir, BadInputAndSingularZoneAreReported) {
    ZoneAir zone(20);
    ZoneAirResult out;
    ZoneAirInputs in;
    in.heatCapacity = -1;
    EXPECT_EQ(zone.Solve(in, out), ZoneAirStatus::InvalidInput);
    in.heatCapacity = 1000;
    in.heatingRadiativeFraction = 1.5L;
    EXPECT_EQ(zone.Solve(in, out), ZoneAirStatus::InvalidInput);
    in.heatingRadiativeFraction = 0;
    in.stepSeconds = 0;
    EXPECT_EQ(zone.Solve(in, out), ZoneAirStatus::InvalidInput);
    // No capacity and nothing connected: the air temperature is undefined.
    in.stepSeconds = 60;
    in.heatCapacity = 0;
    EXPECT_EQ(zone.Solve(in, out), ZoneAirStatus::NonFinite);
    in.heatCapacity = 1000;
    in.convectiveGains = NAN;
    EXPECT_EQ(zone.Solve(in, out), ZoneAirStatus::NonFinite);
    EXPECT_EQ(zone.AirTemperature(), 20); // a failed solve leaves the state alone
}

// The driver gives the zone a new surface version whenever a wall's betas may have changed; the
// zone then keeps its sums of films and betas while the version stands. Its results must be,
// to the bit, those of a zone that forms every sum in every step, through hourly outside films
// (a condensed step, then a refactorised one) and a change of the time step.
TEST(ZoneAir, KeptSurfaceSumsGiveTheBitsOfSumsFormedInEveryStep) {
    Box box;
    box.Build(Wall, 18);
    box.in.heatCapacity = 60000;
    box.in.heatingSetPoint = 20;
    box.in.coolingSetPoint = 24;
    box.in.maxHeating = 800;
    box.in.maxCooling = 500;
    box.in.heatingRadiativeFraction = 0.3L;
    ZoneAir fresh(18);
    std::uint64_t version = 1;
    int kept = 0;
    for (int step = 0; step < 48; ++step) {
        const Real dt = step < 26 ? 900 : 600;
        const Real outdoor = -5 + Real(0.7) * step;
        if (step % 4 == 0)
            for (auto &w : box.walls)
                w.SetFilm(Side::B, {10 + Real(0.5) * (step % 12), 4});
        std::array<Real, 6> absorbedIn, absorbedOut;
        for (std::size_t i = 0; i < 6; ++i) {
            absorbedIn[i] = Real(3) * i + step % 5;
            absorbedOut[i] = Real(40) * (step % 7);
        }
        const bool held = box.BeginWalls(dt, outdoor, absorbedIn, absorbedOut);
        if (!held)
            ++version;
        else
            ++kept;
        box.in.stepSeconds = dt;
        box.in.convectiveGains = 100 + Real(20) * (step % 3);
        box.in.radiativeGains = 50;
        box.in.surfaces = box.surfaces;
        ZoneAirInputs everyStep = box.in;
        everyStep.surfaceVersion = 0;
        box.in.surfaceVersion = version;
        ZoneAirResult freshOut;
        ASSERT_EQ(box.zone.Solve(box.in, box.out), ZoneAirStatus::Ok);
        ASSERT_EQ(fresh.Solve(everyStep, freshOut), ZoneAirStatus::Ok);
        EXPECT_EQ(box.out.airTemperature, freshOut.airTemperature) << step;
        EXPECT_EQ(box.out.radiantTemperature, freshOut.radiantTemperature) << step;
        EXPECT_EQ(box.out.HeatingCooling(), freshOut.HeatingCooling()) << step;
        EXPECT_EQ(box.out.toSurfacesConvective, freshOut.toSurfacesConvective) << step;
        EXPECT_EQ(box.out.toSurfacesRadiative, freshOut.toSurfacesRadiative) << step;
        box.FinishWalls();
        box.Commit();
        fresh.Commit();
    }
    // The two steps from each film change and the step of the time step change are formed
    // anew, the rest kept.
    EXPECT_EQ(kept, 48 - 2 * 12 - 1);
}

// The driver gives the hour's inputs (step, capacity, limits, radiative fraction) a version of
// each hour; with held surfaces the zone then keeps its rows while the conductances' sum stands.
// Its results must be, to the bit, those of a zone that forms everything in every step, through
// conductances that change within the hour and hours with other limits and fractions.
TEST(ZoneAir, KeptRowsGiveTheBitsOfRowsFormedInEveryStep) {
    Box box;
    box.Build(Wall, 18);
    box.in.heatCapacity = 60000;
    box.in.heatingSetPoint = 20;
    box.in.coolingSetPoint = 22;
    ZoneAir fresh(18);
    std::uint64_t surfaceVersion = 1;
    for (int step = 0; step < 60; ++step) {
        const int hour = step / 6;
        const Real dt = 600;
        const Real outdoor = -8 + Real(1.1) * step;
        std::array<Real, 6> absorbedIn, absorbedOut;
        for (std::size_t i = 0; i < 6; ++i) {
            absorbedIn[i] = Real(5) * i + step % 4;
            absorbedOut[i] = Real(60) * (step % 5);
        }
        const bool held = box.BeginWalls(dt, outdoor, absorbedIn, absorbedOut);
        if (!held)
            ++surfaceVersion;
        // An air change that steps every third step, across the hours' first steps too.
        const ZoneConductance air{Real(15) + 5 * (((step + 1) / 3) % 2), outdoor};
        box.in.conductances = {&air, 1};
        box.in.stepSeconds = dt;
        box.in.maxHeating = hour % 3 == 2 ? 150 : 900;
        box.in.maxCooling = hour % 2 == 0 ? 400 : 80;
        box.in.heatingRadiativeFraction = Real(0.1) * (hour % 4);
        box.in.convectiveGains = 300 + Real(200) * (step % 3);
        box.in.radiativeGains = 80;
        box.in.surfaces = box.surfaces;
        ZoneAirInputs everyStep = box.in;
        everyStep.surfaceVersion = 0;
        everyStep.hourVersion = 0;
        box.in.surfaceVersion = surfaceVersion;
        box.in.hourVersion = static_cast<std::uint64_t>(hour) + 1;
        ZoneAirResult freshOut;
        ASSERT_EQ(box.zone.Solve(box.in, box.out), ZoneAirStatus::Ok);
        ASSERT_EQ(fresh.Solve(everyStep, freshOut), ZoneAirStatus::Ok);
        EXPECT_EQ(box.out.airTemperature, freshOut.airTemperature) << step;
        EXPECT_EQ(box.out.radiantTemperature, freshOut.radiantTemperature) << step;
        EXPECT_EQ(box.out.heating, freshOut.heating) << step;
        EXPECT_EQ(box.out.cooling, freshOut.cooling) << step;
        EXPECT_EQ(box.out.toSurfacesConvective, freshOut.toSurfacesConvective) << step;
        EXPECT_EQ(box.out.toSurfacesRadiative, freshOut.toSurfacesRadiative) << step;
        EXPECT_EQ(box.out.toConductances, freshOut.toConductances) << step;
        box.FinishWalls();
        box.Commit();
        fresh.Commit();
    }
}
