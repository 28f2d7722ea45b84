#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "EngineTestModel.h"
#include "core/engine/Driver.h"
#include "core/engine/SolarIrradiance.h"

using namespace kv;
using namespace kv::test;

namespace {

DriverResult RunModel(VariantRun &run, const HourCallback &cb = {}) {
    EXPECT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
    AllocateRunIrradiance(run, DefaultKindSteps(), true);
    return RunHours(run, DefaultKindSteps(), cb);
}

std::vector<Real> Constant(Real v) { return std::vector<Real>(HoursPerYear, v); }

} // namespace

// Identical surfaces all reach one inside temperature, so the radiant node (which has no source
// of its own) carries no net heat: the air heats the surfaces through the convective film alone.
TEST(EngineSteadyState, HeatingEqualsTransmissionAndBridges) {
    const auto climate = ConstantClimate(-5);
    const auto layers = WallLayers();
    ZoneRun zone = BoxZone(layers, 12);
    const auto setPoint = Constant(20);
    zone.Heating = true;
    zone.HeatSetPoint = setPoint;
    zone.BridgeConductance = 3.5L;
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.LongWaveInside = true;
    run.Settings.Hri = 5.5L;
    run.Settings.LongWaveOutside = false;
    run.Settings.Hre = 5.5L;
    const DriverResult r = RunModel(run);
    ASSERT_EQ(r.Outcome, DriverOutcome::Completed);
    const Real u = SteadyU(layers, 2.5L, 20 + 5.5L);
    const Real expected = (6 * 12 * u + 3.5L) * 25;
    const Real lastHeating = run.Zones[0].Series.resQhc.back();
    EXPECT_NEAR(lastHeating, expected, expected * 1e-3);
    EXPECT_NEAR(run.Zones[0].Series.resTz.back(), 20, 1e-9);
}

// The additional heating power of an hour goes to the air whatever the set point and counts as
// heating: below the loss the ideal heating makes up the rest, above it the zone warms up.
TEST(EngineSteadyState, ExtraHeatingPowerCountsAsHeating) {
    const auto climate = ConstantClimate(-5);
    const auto layers = WallLayers();
    const Real u = SteadyU(layers, 2.5L, 20 + 5.5L);
    const Real loss = 6 * 12 * u * 25;
    const auto setPoint = Constant(20);
    for (const Real extra : {loss / 2, 2 * loss}) {
        ZoneRun zone = BoxZone(layers, 12);
        zone.Heating = true;
        zone.HeatSetPoint = setPoint;
        const auto extraSeries = Constant(extra);
        zone.ExtraHeatingW = extraSeries;
        VariantRun run = BoxRun(climate, std::move(zone));
        run.Settings.LongWaveInside = true;
        run.Settings.Hri = 5.5L;
        run.Settings.LongWaveOutside = false;
        run.Settings.Hre = 5.5L;
        ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        const ZoneRun &z = run.Zones[0];
        if (extra < loss) {
            EXPECT_NEAR(z.Series.resQhc.back(), loss, loss * 1e-3) << extra;
            EXPECT_NEAR(z.Series.resTz.back(), 20, 1e-9);
        } else {
            // Steady above the set point: the loss equals the extra power.
            EXPECT_NEAR(z.Series.resQhc.back(), extra, 1e-9L) << extra;
            EXPECT_NEAR(z.Series.resTz.back(), 20 + (extra - loss) / (6 * 12 * u), 0.05);
        }
        EXPECT_NEAR(z.Summary.PeakHeatingW, std::max(extra, loss), loss * 1e-3);
    }
}

// Without the long-wave exchange each surface is tied to the air alone: the elements may differ.
TEST(EngineSteadyState, MixedConstructionsWithoutLongWave) {
    const auto climate = ConstantClimate(2);
    const auto heavy = WallLayers();
    const auto light = LightLayers();
    ZoneRun zone = BoxZone(heavy, 10);
    zone.Opaque[1].Layers = light;
    zone.Opaque[3].Layers = light;
    zone.Opaque[4].Area = 25;
    zone.Opaque[4].HceFixed = 8;
    SumTotalsFromElements(zone);
    const auto setPoint = Constant(21);
    zone.Heating = true;
    zone.HeatSetPoint = setPoint;
    zone.BridgeConductance = 1.25L;
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.LongWaveInside = false;
    run.Settings.LongWaveOutside = false;
    run.Settings.Hri = 5.5L;
    run.Settings.Hre = 4.5L;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    Real ua = 1.25L;
    for (const OpaqueRun &e : run.Zones[0].Opaque)
        ua += e.Area * SteadyU(e.Layers, e.Hci + 5.5L, e.HceFixed + 4.5L);
    const Real expected = ua * 19;
    EXPECT_NEAR(run.Zones[0].Series.resQhc.back(), expected, expected * 1e-3);
}

// Everything that enters the zone and its walls over a year is stored or leaves again.
TEST(EngineBalance, FreeFloatingYearClosesToRoundOff) {
    const auto climate = SwingingClimate();
    ZoneRun zone = BoxZone(WallLayers(), 12);
    std::vector<Real> gainsC(HoursPerYear), gainsR(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h) {
        gainsC[h] = (h % 24 >= 8 && h % 24 < 18) ? 150 : 20;
        gainsR[h] = (h % 24 >= 8 && h % 24 < 18) ? 100 : 0;
    }
    zone.GainsConvective = gainsC;
    zone.GainsRadiative = gainsR;
    zone.BridgeConductance = 2;
    std::vector<Real> shading(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h)
        shading[h] = 0.5L + 0.5L * std::sin(h * 0.1L);
    zone.Opaque[2].ShadingFactor = shading;
    VariantRun run = BoxRun(climate, std::move(zone), 2);
    const DriverResult r = RunModel(run);
    ASSERT_EQ(r.Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    Real stored = z.HeatCapacity * z.Air.CommittedAirTemperature() - z.StartAirStored;
    for (const OpaqueRun &e : z.Opaque)
        stored += e.Area * (e.Kernel.StoredHeatCommitted() - e.StartStoredHeat);
    const ZoneRunSummary &m = z.Summary;
    const Real in =
        m.GainsJ + m.OutsideSurfacesJ + m.LayerJ + m.HeatingJ - m.CoolingJ - m.ConductancesJ;
    const Real gross = m.GainsJ + std::fabs(m.OutsideSurfacesJ) + std::fabs(m.ConductancesJ);
    EXPECT_GT(gross, 1e9);
    EXPECT_NEAR(in, stored, gross * 1e-12);
    // The sun reached the walls and the zone floated well away from its start.
    EXPECT_GT(m.MaxTemperature - m.MinTemperature, 5);
}

// Implicit time stepping converges at first order: the answer settles as the step shrinks.
TEST(EngineTimeStep, EnergyConvergesAsStepShrinks) {
    const auto climate = SwingingClimate();
    const auto heat = Constant(20);
    const auto cool = Constant(26);
    const int steps[] = {1, 2, 4, 12, 60};
    std::vector<Real> energy;
    for (int n : steps) {
        ZoneRun zone = BoxZone(LightLayers(), 12);
        zone.Heating = zone.Cooling = true;
        zone.HeatSetPoint = heat;
        zone.CoolSetPoint = cool;
        VariantRun run = BoxRun(climate, std::move(zone), n);
        run.Settings.StartHour = 0;
        run.Settings.EndHour = 24 * 30;
        ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        energy.push_back(run.Zones[0].Summary.HeatingEnergyWh);
    }
    const Real reference = energy.back();
    ASSERT_GT(reference, 0);
    for (std::size_t i = 0; i + 2 < energy.size(); ++i)
        EXPECT_LT(std::fabs(energy[i + 1] - reference), std::fabs(energy[i] - reference) + 1e-9)
            << "steps " << steps[i + 1];
    EXPECT_LT(std::fabs(energy[3] - reference), reference * 0.01);
}

// One day at four steps per hour: the temperature series carries the start value first.
TEST(EngineSeries, LengthsOfADayAtFourStepsPerHour) {
    const auto climate = ConstantClimate(5);
    ZoneRun zone = BoxZone(WallLayers(), 12);
    zone.Opaque[0].SaveLayerTemps = true;
    VariantRun run = BoxRun(climate, std::move(zone), 4);
    run.Settings.StartHour = 24 * 40;
    run.Settings.EndHour = 24 * 41;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    EXPECT_EQ(z.Series.resTz.size(), 97u);
    EXPECT_EQ(z.Series.resTr.size(), 97u);
    EXPECT_EQ(z.Series.resQhc.size(), 96u);
    EXPECT_EQ(z.Series.resPMV.size(), 96u);
    EXPECT_EQ(z.Series.resWT.size(), 96u);
    // Element series hold one value per simulated hour.
    EXPECT_EQ(z.Opaque[0].TSurfaceSiSeries.size(), 24u);
    EXPECT_EQ(z.Opaque[0].TempSeries.size(), 6u);
    EXPECT_EQ(z.Opaque[0].TempSeries[0].size(), 24u);
    EXPECT_TRUE(z.Opaque[1].TempSeries.empty());
    // A second pass on the same model starts from empty series.
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    EXPECT_EQ(run.Zones[0].Series.resTz.size(), 97u);
    EXPECT_EQ(run.Zones[0].Opaque[0].QLayerSeries.size(), 24u);
}

// An element's series hold the values of the hours done however the run ends (completed after a
// warm-up, stopped part way), written into the room the preparation reserved: none of them moves
// while the hours run.
TEST(EngineSeries, ElementSeriesHoldTheHoursDoneInTheirReservedRoom) {
    const auto climate = ConstantClimate(5);
    struct Case {
        int warmupDays;
        int stopAfter; // hours; 0: to the end
        std::size_t hours;
    };
    for (const Case c : {Case{1, 0, 48}, Case{0, 10, 10}, Case{2, 0, 48}, Case{1, 5, 5}}) {
        ZoneRun zone = BoxZone(WallLayers(), 12);
        zone.Opaque[0].SaveLayerTemps = true;
        VariantRun run = BoxRun(climate, std::move(zone), 1);
        run.Settings.EndHour = 48;
        run.Settings.WarmupDays = c.warmupDays;
        ASSERT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
        AllocateRunIrradiance(run, DefaultKindSteps(), true);
        const OpaqueRun &wall = run.Zones[0].Opaque[0];
        const Real *fpro = wall.FproSeries.data();
        const Real *layer = wall.TempSeries.at(0).data();
        const DriverResult r = RunHours(run, DefaultKindSteps(), [&](int done, int) {
            return done == c.stopAfter;
        });
        EXPECT_EQ(r.HoursDone, static_cast<int>(c.hours)) << c.warmupDays << " " << c.stopAfter;
        for (const OpaqueRun &e : run.Zones[0].Opaque)
            for (const auto *series : {&e.FproSeries, &e.QAbsSiSeries, &e.TSurfaceSiSeries,
                                       &e.TSurfaceSeSeries, &e.QLayerSeries})
                EXPECT_EQ(series->size(), c.hours);
        ASSERT_EQ(wall.TempSeries.size(), 6u);
        for (const auto &s : wall.TempSeries)
            EXPECT_EQ(s.size(), c.hours);
        EXPECT_EQ(wall.FproSeries.data(), fpro);
        EXPECT_EQ(wall.TempSeries[0].data(), layer);
        // The last hour's value is the hour's own, not room left over.
        EXPECT_EQ(wall.TSurfaceSiSeries.back(), wall.Kernel.CommittedSurfaceTemperature(Side::A));
    }
}

// The element keeps the surface temperatures of the run's last two steps for its record.
TEST(EngineSeries, LastTwoSurfaceTemperaturesAreKept) {
    const auto climate = SwingingClimate();
    VariantRun run = BoxRun(climate, BoxZone(WallLayers(), 12), 1);
    run.Settings.StartHour = 24 * 100;
    run.Settings.EndHour = 24 * 101;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const OpaqueRun &e = run.Zones[0].Opaque[2];
    const auto &si = e.TSurfaceSiSeries, &se = e.TSurfaceSeSeries;
    ASSERT_EQ(si.size(), 24u);
    EXPECT_EQ(e.TFaceIb, si[23]);
    EXPECT_EQ(e.TFaceIa, si[22]);
    EXPECT_EQ(e.TFaceEb, se[23]);
    EXPECT_EQ(e.TFaceEa, se[22]);
    EXPECT_NE(e.TFaceEa, e.TFaceEb);
}

// Entry m of the projection shading belongs to the hour index m (formed with that hour's sun).
// The entries stand for the middles of their hours and are read, joined linearly, at the middle
// of each step; one step per hour takes the hour's own entry. The year's last hour reads past the
// array's end: that entry is held at the last one.
TEST(EngineSeries, ShadingIsReadAtTheStepsMiddleAndStaysInTheYear) {
    const auto climate = ConstantClimate(5);
    std::vector<Real> shading(HoursPerYear, 0);
    shading[HoursPerYear - 2] = 0.2L;
    shading[HoursPerYear - 1] = 0.6L;
    // Four steps, middles at 1/8, 3/8, 5/8, 7/8 of the hour. Hour 8758 (entries 0, 0.2, 0.6):
    // 0.125, 0.175, 0.25, 0.35, mean 0.225. Hour 8759 (0.2, 0.6, 0.6 held): 0.45, 0.55, 0.6, 0.6,
    // mean 0.55. One step: the entries themselves.
    struct Case {
        int steps;
        Real hour8758, hour8759;
    };
    for (const Case c : {Case{4, 0.225L, 0.55L}, Case{1, 0.2L, 0.6L}}) {
        ZoneRun zone = BoxZone(WallLayers(), 12);
        zone.Opaque[0].ShadingFactor = shading;
        VariantRun run = BoxRun(climate, std::move(zone), c.steps);
        run.Settings.StartHour = HoursPerYear - 2;
        run.Settings.EndHour = HoursPerYear;
        ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        const auto &f = run.Zones[0].Opaque[0].FproSeries;
        ASSERT_EQ(f.size(), 2u);
        EXPECT_NEAR(f[0], c.hour8758, 1e-15) << c.steps;
        EXPECT_NEAR(f[1], c.hour8759, 1e-15) << c.steps;
    }
}

namespace {

bool SamePlaneBits(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

// The hour's beam, and diffuse light of sky and ground, on a plane of its own.
PlaneIrradiance OwnPlaneIrradiance(const VariantRun &run, int hour, Real azimuth, Real tilt) {
    SunHour sun;
    HourSuns(run.Settings.Site).At(hour, sun);
    const ClimateHour &c = run.Climate[static_cast<std::size_t>(hour)];
    const SkyHour sky = ComputeSkyHour(sun, c.IdifH, c.IdirH);
    const SurfacePlane plane = MakeSurfacePlane(azimuth, tilt);
    return {BeamOnPlane(sun, sky, plane),
            DiffuseOnPlane(sun, sky, plane) +
                ReflectedOnPlane(sky, plane, run.Settings.GroundReflectance)};
}

} // namespace

// Surfaces on one plane share its year, and a flat roof's diffuse light is the horizontal one:
// every surface still holds, to the bit, its own plane's irradiance of every hour of the period,
// a period within the year as well as one that begins before it (whose hours before the year are
// held at its first).
TEST(EnginePlaneSharing, EverySurfaceHoldsItsOwnPlanesIrradiance) {
    const auto climate = SwingingClimate();
    struct Period {
        int start, end, lastChecked;
    };
    for (const Period p : {Period{24 * 170, 24 * 180, 24 * 180}, Period{-30, 200, 170}}) {
        ZoneRun zone = BoxZone(WallLayers(), 12);
        OpaqueRun twin = zone.Opaque[2]; // the south wall once more
        twin.Name = "Twin";
        zone.Opaque.push_back(twin);
        VariantRun run = BoxRun(climate, std::move(zone));
        run.Settings.StartHour = p.start;
        run.Settings.EndHour = p.end;
        ASSERT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
        AllocateRunIrradiance(run, DefaultKindSteps(), true);
        int sunlit = 0;
        for (const OpaqueRun &e : run.Zones[0].Opaque)
            for (int h = std::max(0, p.start); h < p.lastChecked; ++h) {
                const PlaneIrradiance own = OwnPlaneIrradiance(run, h, e.Azimuth, e.Tilt);
                const auto at = static_cast<std::size_t>(h);
                ASSERT_TRUE(SamePlaneBits(e.IrrBeam[at], own.beam)) << e.Name << ", hour " << h;
                ASSERT_TRUE(SamePlaneBits(e.IrrDiffuse[at], own.diffuse))
                    << e.Name << ", hour " << h;
                sunlit += own.beam > 0;
            }
        EXPECT_GT(sunlit, 100) << p.start;
        // The series end with the period: the hours of the year after it are none of the run's,
        // and those before it hold no sun.
        for (const OpaqueRun &e : run.Zones[0].Opaque) {
            ASSERT_EQ(e.IrrBeam.size(), static_cast<std::size_t>(p.end));
            ASSERT_EQ(e.IrrDiffuse.size(), static_cast<std::size_t>(p.end));
            for (int h = 0; h < p.end; ++h)
                if (h < p.start || h >= p.lastChecked) {
                    const auto at = static_cast<std::size_t>(h);
                    ASSERT_EQ(e.IrrBeam[at] + e.IrrDiffuse[at], 0) << e.Name << ", hour " << h;
                }
        }
    }
}

// The memory check counts the years of irradiance the run will give its surfaces and holds none
// of them. The allocation gives a year to every surface that holds none, whatever its flag says
// (a section of an element that had no year to copy), the year a recalculation of all gives.
TEST(EngineIrradiance, CountedBeforeItIsHeldAndGivenToEverySurfaceWithoutOne) {
    const auto climate = SwingingClimate();
    VariantRun all = BoxRun(climate, BoxZone(WallLayers(), 12));
    VariantRun unflagged = all;
    for (OpaqueRun &e : unflagged.Zones[0].Opaque)
        e.RecalcIrradiance = false;
    const std::size_t fresh = RunBytesNeeded(unflagged, DefaultKindSteps());
    for (const OpaqueRun &e : unflagged.Zones[0].Opaque)
        ASSERT_TRUE(e.IrrBeam.empty() && e.IrrDiffuse.empty()) << e.Name;
    ASSERT_EQ(PrepareRun(all, DefaultKindSteps()), StepStatus::Ok);
    AllocateRunIrradiance(all, DefaultKindSteps(), true);
    ASSERT_EQ(PrepareRun(unflagged, DefaultKindSteps()), StepStatus::Ok);
    AllocateRunIrradiance(unflagged, DefaultKindSteps(), false);
    const std::size_t surfaces = unflagged.Zones[0].Opaque.size();
    // A copy holds the years but none of the room the preparation reserved.
    VariantRun holding = unflagged;
    EXPECT_EQ(fresh - RunBytesNeeded(holding, DefaultKindSteps()),
              surfaces * 2 * HoursPerYear * sizeof(Real));
    for (std::size_t i = 0; i < surfaces; ++i) {
        const OpaqueRun &e = unflagged.Zones[0].Opaque[i];
        EXPECT_TRUE(e.IrrBeam == all.Zones[0].Opaque[i].IrrBeam) << e.Name;
        EXPECT_TRUE(e.IrrDiffuse == all.Zones[0].Opaque[i].IrrDiffuse) << e.Name;
        EXPECT_GT(*std::max_element(e.IrrDiffuse.begin(), e.IrrDiffuse.end()), 0) << e.Name;
    }
}

TEST(EngineIteration, RelativeDeviationNeverDividesByZero) {
    EXPECT_EQ(RelativeDeviationPct(0, 0, 1), 0);
    EXPECT_NEAR(RelativeDeviationPct(0.5L, 0, 1), 50, 1e-12);
    EXPECT_NEAR(RelativeDeviationPct(200, 100, 1), 50, 1e-12);
    EXPECT_TRUE(std::isfinite(RelativeDeviationPct(1e-30L, -1e-30L, 1)));
}

TEST(EngineIteration, CodesAndTolerances) {
    struct Case {
        int code;
        bool automatic;
        Real tolerance;
    };
    const Case cases[] = {{1, false, 0}, {6, false, 0},    {11, false, 0},   {21, false, 0},
                          {25, true, 1}, {31, true, 0.5L}, {36, true, 0.1L}, {41, true, 0.01L}};
    for (const Case &c : cases) {
        EXPECT_EQ(IsAutomaticIteration(c.code), c.automatic) << c.code;
        EXPECT_EQ(IterationTolerancePct(c.code), c.tolerance) << c.code;
    }
}

// A fixed count iterates exactly that often. An automatic setting stops once the deviation has
// stayed within the tolerance the set number of times in a row; zones whose surfaces all couple
// exactly are solved by the first iteration, while a phase-change layer linearised about the
// guessed temperatures goes on to the tolerance.
TEST(EngineIteration, FixedAndAutomaticCounts) {
    const auto climate = ConstantClimate(0);
    std::vector<LayerSpec> pcm = WallLayers();
    pcm[0].kind = NodeKind::PhaseChange;
    pcm[0].phaseChange = {180000, 2, 20};
    struct Case {
        int code, repeats, zones;
        bool phaseChange;
        int minExpected, maxExpected;
    };
    for (const Case c :
         {Case{6, 1, 1, false, 6, 6}, Case{21, 3, 1, false, 21, 21}, Case{25, 3, 1, false, 1, 1},
          Case{41, 1, 1, false, 1, 1}, Case{25, 3, 2, false, 1, 1}, Case{41, 1, 2, false, 1, 1},
          Case{25, 3, 1, true, 4, 25}}) {
        VariantRun run = BoxRun(climate, BoxZone(c.phaseChange ? pcm : WallLayers(), 12));
        if (c.zones == 2)
            run.Zones.push_back(BoxZone(WallLayers(), 10));
        run.Settings.EndHour = 3;
        run.Settings.IterationCode = c.code;
        run.Settings.ToleranceRepeats = c.repeats;
        const DriverResult r = RunModel(run);
        ASSERT_EQ(r.Outcome, DriverOutcome::Completed);
        EXPECT_EQ(r.Stats.MinIterations, c.minExpected) << c.code << " " << c.zones;
        EXPECT_LE(r.Stats.MaxIterations, c.maxExpected) << c.code << " " << c.zones;
        EXPECT_GE(r.Stats.MaxIterations, c.minExpected) << c.code << " " << c.zones;
        EXPECT_EQ(r.Stats.NotConvergedSteps, 0);
    }
}

// Stopping after the first iteration of an exact single-zone step changes no result: the same
// year with a fixed count of four iterations gives the same energy and temperatures.
TEST(EngineIteration, ExactSingleZoneStepGivesTheIteratedResult) {
    const auto climate = SwingingClimate();
    VariantRun fixed = BoxRun(climate, BoxZone(WallLayers(), 12), 4);
    fixed.Settings.EndHour = 24 * 30;
    fixed.Zones[0].Heating = true;
    const std::vector<Real> setPoint = Constant(20);
    fixed.Zones[0].HeatSetPoint = setPoint;
    VariantRun automatic = fixed;
    fixed.Settings.IterationCode = 4;
    automatic.Settings.IterationCode = 41;
    automatic.Settings.ToleranceRepeats = 3;
    ASSERT_EQ(RunModel(fixed).Outcome, DriverOutcome::Completed);
    const DriverResult r = RunModel(automatic);
    ASSERT_EQ(r.Outcome, DriverOutcome::Completed);
    EXPECT_EQ(r.Stats.MaxIterations, 1);
    const ZoneRunSummary &a = automatic.Zones[0].Summary, &f = fixed.Zones[0].Summary;
    EXPECT_NEAR(a.HeatingEnergyWh, f.HeatingEnergyWh, 1e-9L * f.HeatingEnergyWh);
    EXPECT_NEAR(a.MaxTemperature, f.MaxTemperature, 1e-9L);
    EXPECT_NEAR(a.MeanTemperature, f.MeanTemperature, 1e-9L);
}

// A kind whose step fails in a given hour, beside the real opaque step.
namespace {
class FailingStep final : public ZoneKindStep {
public:
    explicit FailingStep(int failHour) : failHour(failHour) {}
    std::string_view Kind() const override { return "test kind"; }
    void ClearResults(ZoneRun &) override { ++clears; }
    StepStatus Prepare(ZoneRun &, const RunSettings &, std::size_t) override {
        return StepStatus::Ok;
    }
    StepStatus BeginHour(ZoneRun &, const RunSettings &, const StepFrame &) override {
        ++hours;
        return StepStatus::Ok;
    }
    StepStatus Begin(ZoneRun &zone, const RunSettings &, const StepFrame &f) override {
        zone.Step.ConvectiveGains += 10;
        return f.Hour == failHour ? StepStatus::Failed : StepStatus::Ok;
    }
    StepStatus Finish(ZoneRun &, const StepFrame &) override { return StepStatus::Ok; }
    void Commit(ZoneRun &, const StepFrame &) override { ++commits; }
    bool StepsIn(const ZoneRun &) const override { return stepsIn; }
    int failHour;
    bool stepsIn = true;
    int clears = 0, hours = 0, commits = 0;
};
} // namespace

TEST(EngineFailure, FailingStepEndsAllLoopsAtOnce) {
    const auto climate = ConstantClimate(0);
    VariantRun run = BoxRun(climate, BoxZone(WallLayers(), 12), 4);
    run.Settings.EndHour = 48;
    FailingStep failing(5);
    KindSteps kinds = DefaultKindSteps();
    kinds[static_cast<int>(KindSlot::Ground)] = &failing;
    ASSERT_EQ(PrepareRun(run, kinds), StepStatus::Ok);
    EXPECT_EQ(failing.clears, 1);
    const DriverResult r = RunHours(run, kinds);
    EXPECT_EQ(r.Outcome, DriverOutcome::Failed);
    EXPECT_EQ(r.HoursDone, 5);
    EXPECT_EQ(r.FailedKind, "test kind");
    EXPECT_EQ(r.FailedZone, "Box");
    EXPECT_EQ(failing.commits, 20);
    EXPECT_EQ(run.Zones[0].Series.resQhc.size(), 20u);
    EXPECT_EQ(run.Zones[0].Summary.ConvergenceProblems, 1);
}

// A kind with nothing in the zone keeps its hourly hook but is not stepped: its failing Begin
// never runs and the zone's results are those of the run without it.
TEST(EngineFailure, KindWithNothingInTheZoneIsNotStepped) {
    const auto climate = ConstantClimate(0);
    VariantRun plain = BoxRun(climate, BoxZone(WallLayers(), 12), 4);
    plain.Settings.EndHour = 48;
    VariantRun run = plain;
    FailingStep idle(5);
    idle.stepsIn = false;
    KindSteps kinds = DefaultKindSteps();
    kinds[static_cast<int>(KindSlot::Ground)] = &idle;
    ASSERT_EQ(PrepareRun(run, kinds), StepStatus::Ok);
    const DriverResult r = RunHours(run, kinds);
    EXPECT_EQ(r.Outcome, DriverOutcome::Completed);
    EXPECT_EQ(idle.hours, 48);
    EXPECT_EQ(idle.commits, 0);
    ASSERT_EQ(PrepareRun(plain, DefaultKindSteps()), StepStatus::Ok);
    ASSERT_EQ(RunHours(plain, DefaultKindSteps()).Outcome, DriverOutcome::Completed);
    EXPECT_EQ(run.Zones[0].Series.resTz, plain.Zones[0].Series.resTz);
    EXPECT_EQ(run.Zones[0].Summary.HeatingJ, plain.Zones[0].Summary.HeatingJ);
}

TEST(EngineFailure, IrradianceAboveLimitIsSolarError) {
    const auto climate = ConstantClimate(0);
    VariantRun run = BoxRun(climate, BoxZone(WallLayers(), 12));
    run.Settings.EndHour = 10;
    ASSERT_EQ(PrepareRun(run, DefaultKindSteps()), StepStatus::Ok);
    AllocateRunIrradiance(run, DefaultKindSteps(), true);
    run.Zones[0].Opaque[2].IrrBeam[7] = 1400;
    const DriverResult r = RunHours(run, DefaultKindSteps());
    EXPECT_EQ(r.Outcome, DriverOutcome::SolarError);
    EXPECT_EQ(r.HoursDone, 7);
}

TEST(EngineStop, StopRequestHonouredAfterTheHour) {
    const auto climate = ConstantClimate(0);
    VariantRun run = BoxRun(climate, BoxZone(WallLayers(), 12), 12);
    int calls = 0;
    const DriverResult r = RunModel(run, [&](int done, int total) {
        ++calls;
        EXPECT_EQ(total, HoursPerYear);
        return done == 10;
    });
    EXPECT_EQ(r.Outcome, DriverOutcome::StoppedByUser);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(r.HoursDone, 10);
    EXPECT_EQ(run.Zones[0].Series.resQhc.size(), 120u);
}

// Comfort per step, operative temperature and degree hours in operating hours only.
TEST(EngineComfort, PmvAndDegreeHoursInOperatingHours) {
    const auto climate = ConstantClimate(30);
    ZoneRun zone = BoxZone(LightLayers(), 12);
    zone.StartTemperature = 30;
    zone.ComfortOn = true;
    std::vector<std::uint8_t> operating(HoursPerYear, 0);
    for (int h = 0; h < 24; ++h)
        operating[h] = (h >= 8 && h < 18) ? 1 : 0;
    zone.OperatingHours = operating;
    zone.OperatingHoursDefined = true;
    zone.ZoneType = 1;
    zone.ComfortLimit = 26;
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.EndHour = 24;
    run.Settings.LongWaveOutside = false;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    // Everything stays at 30 degC: 4 K over the limit in 10 operating hours.
    EXPECT_NEAR(z.Summary.OverTempDegreeHours, 40, 1e-6);
    const ComfortResult expected =
        ComputePmvPpd(SelectComfortClothing([&] {
                          ComfortInputs c = z.Comfort;
                          c.Zt = 30;
                          return c;
                      }()),
                      z.Comfort.Met, z.Comfort.Wme, z.Comfort.Vel, z.Series.resRH[5], 30, 30);
    EXPECT_NEAR(z.Series.resPMV[5], expected.constants.PMV, 1e-6);
    EXPECT_EQ(z.Series.resWT[9], 1);
    EXPECT_EQ(z.Series.resWT[20], 0);
    EXPECT_NEAR(z.Series.resTop[3], 30, 1e-9);
}

TEST(EngineComfort, PmvMarkedWhereNotComputed) {
    const auto climate = ConstantClimate(10);
    VariantRun run = BoxRun(climate, BoxZone(WallLayers(), 12));
    run.Settings.EndHour = 2;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    EXPECT_EQ(run.Zones[0].Series.resPMV[0], PmvNotComputed);
}

// Power limits hold: a heater too small for the load lets the zone fall below its set point.
TEST(EngineZone, HeatingLimitedToItsPower) {
    const auto climate = ConstantClimate(-10);
    ZoneRun zone = BoxZone(LightLayers(), 12);
    const auto setPoint = Constant(20);
    zone.Heating = true;
    zone.HeatSetPoint = setPoint;
    zone.MaxHeatingW = 100;
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.EndHour = 24 * 10;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const ZoneRun &z = run.Zones[0];
    EXPECT_NEAR(z.Series.resQhc.back(), 100, 1e-9);
    EXPECT_LT(z.Series.resTz.back(), 19);
    EXPECT_NEAR(z.Summary.PeakHeatingW, 100, 1e-9);
}

// Humidity: a moisture source raises the zone's relative humidity.
TEST(EngineZone, MoistureGainRaisesHumidity) {
    const auto climate = ConstantClimate(20);
    ZoneRun zone = BoxZone(WallLayers(), 12);
    std::vector<Real> moisture(HoursPerYear, 0.2L); // kg/h
    zone.MoistureGainKgPerH = moisture;
    VariantRun run = BoxRun(climate, std::move(zone));
    run.Settings.EndHour = 5;
    ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
    const auto &rh = run.Zones[0].Series.resRH;
    EXPECT_GT(rh[4], rh[0]);
    EXPECT_GT(rh[0], 50);
}

namespace {

// The steady state of a zone held at `ta` with `count` identical surfaces of outside conductance
// k[g] (surface to outdoor air) in each of two groups, each surface tied to the air by hc and to
// the radiant star node by its linearised coefficient 4 eps sigma Tm^3, Tm the mean of the
// surface and the star node: the heating power, solved by fixed point on the coefficients.
Real HandNetworkHeating(Real ta, Real te, Real hc, Real eps, const Real area[2], const Real k[2]) {
    Real ts[2] = {ta, ta}, tr = ta;
    for (int it = 0; it < 200; ++it) {
        Real hr[2], d[2], w[2];
        Real num = 0, den = 0;
        for (int g = 0; g < 2; ++g) {
            const Real tm = (ts[g] + tr) / 2 + 273.15L;
            hr[g] = 4 * eps * 5.67e-8L * tm * tm * tm;
            d[g] = hc + hr[g] + k[g];
            w[g] = area[g] * hr[g] / d[g];
            num += w[g] * (hc * ta + k[g] * te);
            den += w[g] * (hc + k[g]);
        }
        tr = num / den;
        for (int g = 0; g < 2; ++g)
            ts[g] = (hc * ta + hr[g] * tr + k[g] * te) / d[g];
    }
    return hc * (area[0] * (ta - ts[0]) + area[1] * (ta - ts[1]));
}

} // namespace

// With the inside long-wave exchange on, each surface's emissivity sets its radiative
// coefficient: a room of low-emissivity surfaces moves less heat from its warm walls to its one
// cold wall and needs less heating; at steady state the run matches the hand-solved network.
TEST(EngineSteadyState, InsideEmissivitySetsTheRadiativeExchange) {
    const auto climate = ConstantClimate(-10);
    const std::vector<LayerSpec> insulated = LightLayers();
    const std::vector<LayerSpec> weak = {Layer(0.05L, 1.0L, 2000, 1000, 2)};
    const Real hOut = 20 + 5.5L;
    const auto setPoint = Constant(20);
    Real heating[2] = {0, 0};
    const Real eps[2] = {0.1L, 0.9L};
    for (int c = 0; c < 2; ++c) {
        ZoneRun zone = BoxZone(insulated, 12);
        zone.Opaque[0].Layers = weak;
        for (OpaqueRun &e : zone.Opaque)
            e.EpsI = eps[c];
        SumTotalsFromElements(zone);
        zone.Heating = true;
        zone.HeatSetPoint = setPoint;
        VariantRun run = BoxRun(climate, std::move(zone));
        run.Settings.EndHour = 24 * 20;
        run.Settings.LongWaveInside = true;
        run.Settings.Hri = 5.5L; // must not matter with the exchange on
        run.Settings.LongWaveOutside = false;
        run.Settings.Hre = 5.5L;
        ASSERT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        heating[c] = run.Zones[0].Series.resQhc.back();

        const Real kInsulated = 1 / (1 / SteadyU(insulated, 1e30L, hOut));
        const Real kWeak = 1 / (1 / SteadyU(weak, 1e30L, hOut));
        const Real area[2] = {5 * 12, 12};
        const Real k[2] = {kInsulated, kWeak};
        const Real expected = HandNetworkHeating(20, -10, 2.5L, eps[c], area, k);
        EXPECT_NEAR(heating[c], expected, expected * 1e-6) << "eps " << static_cast<double>(eps[c]);
    }
    EXPECT_LT(heating[0], 0.97L * heating[1]);
}

// The warm-up steps the period's first day and discards it: with weather that repeats every day,
// the period then starts in the state a two-day run reaches after its first day, and more warm-up
// days bring the start towards the day's periodic state.
TEST(EngineWarmup, StartsThePeriodFromTheStateAfterTheWarmupDays) {
    const auto swing = SwingingClimate();
    std::vector<ClimateHour> daily(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h)
        daily[h] = {swing[h % 24].Te, 0, 0, swing[h % 24].RH, swing[h % 24].Wind};
    const auto setPoint = Constant(21);
    auto box = [&](int hours, int warmup) {
        ZoneRun zone = BoxZone(LightLayers(), 12);
        zone.Heating = true;
        zone.HeatSetPoint = setPoint;
        VariantRun run = BoxRun(daily, std::move(zone), 4);
        run.Settings.EndHour = hours;
        run.Settings.WarmupDays = warmup;
        return run;
    };
    VariantRun twoDays = box(48, 0);
    VariantRun warmed = box(24, 1);
    int reported = 0;
    ASSERT_EQ(RunModel(twoDays).Outcome, DriverOutcome::Completed);
    const DriverResult r = RunModel(warmed, [&](int, int) { return ++reported, false; });
    ASSERT_EQ(r.Outcome, DriverOutcome::Completed);
    EXPECT_EQ(r.HoursDone, 24);
    EXPECT_EQ(reported, 24); // the warm-up shows no progress
    const ZoneSeries &a = twoDays.Zones[0].Series;
    const ZoneSeries &b = warmed.Zones[0].Series;
    ASSERT_EQ(b.resTz.size(), 97u);
    ASSERT_EQ(b.resQhc.size(), 96u);
    for (std::size_t i = 0; i < b.resQhc.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(b.resTz[i]), static_cast<double>(a.resTz[96 + i]), 1e-9);
        EXPECT_NEAR(static_cast<double>(b.resQhc[i]), static_cast<double>(a.resQhc[96 + i]), 1e-6);
    }
    Real secondDayHeatingJ = 0;
    for (std::size_t i = 96; i < a.resQhc.size(); ++i)
        secondDayHeatingJ += std::max<Real>(a.resQhc[i], 0) * 900;
    EXPECT_NEAR(static_cast<double>(warmed.Zones[0].Summary.HeatingJ),
                static_cast<double>(secondDayHeatingJ),
                1e-6 * static_cast<double>(secondDayHeatingJ));
    EXPECT_GT(secondDayHeatingJ, 0);

    // A week of a two-day period: the start settles, so more days change less and less.
    auto heating = [&](int warmup) {
        VariantRun run = box(48, warmup);
        EXPECT_EQ(RunModel(run).Outcome, DriverOutcome::Completed);
        EXPECT_EQ(run.Zones[0].Series.resQhc.size(), 192u);
        return run.Zones[0].Summary.HeatingJ;
    };
    const Real h1 = heating(1), h10 = heating(10), h20 = heating(20);
    EXPECT_LT(std::fabs(h20 - h10), std::fabs(h10 - h1));
    EXPECT_LT(std::fabs(h20 - h10), 1e-3L * h20);
}
