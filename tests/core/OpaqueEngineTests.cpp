#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "OpaqueTestSupport.h"
#include "core/engine/Driver.h"
#include "core/opaque/OpaqueEngine.h"
#include "core/opaque/OpaqueHourResults.h"
#include "core/opaque/OpaquePreparation.h"

using namespace opaquetest;

TEST(OpaqueEngine, RunModelCarriesTheSectionAndTheHourlyInputs) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("8", {Layer("Plaster", "0.015", "0.7", "1400", "1000", "2"),
                          Layer("Heated screed", "0.05", "1.4", "2000", "1000", "2", "1"),
                          Layer("PCM", "0.01", "0.2", "800", "2000", "1", "2")})};
    e.Walls[0].Layers[1].Gain_H = "400";
    e.Walls[0].Layers[1].Tset_H = "21";
    e.UpdateNumericData();
    PrepareOpakRecord(e.Data, {});
    const kv::OpaqueRun run = MakeOpaqueRun(e.Data);
    ASSERT_EQ(run.Layers.size(), 3u);
    // The tempered layer steps as an ordinary one whose two sublayers (nodes 2 and 3, after the
    // plaster's two) receive its gains: 400 W shared by its divisions.
    EXPECT_EQ(run.Layers[1].kind, kv::NodeKind::Ordinary);
    ASSERT_EQ(run.Tempered.size(), 2u);
    EXPECT_EQ(run.Tempered[0].Node, 2u);
    EXPECT_EQ(run.Tempered[1].Node, 3u);
    EXPECT_EQ(static_cast<double>(run.Tempered[0].HeatingW), 200);
    EXPECT_EQ(static_cast<double>(run.Tempered[0].HeatingSetPoint), 21);
    EXPECT_TRUE(run.Tempered[0].HeatingHourly.empty()); // no column: the constant gain
    EXPECT_EQ(run.Layers[2].kind, kv::NodeKind::PhaseChange);
    EXPECT_EQ(static_cast<double>(run.Layers[2].phaseChange.latentHeat), 100000);
    EXPECT_EQ(run.HceHourly.size(), 8760u);
    EXPECT_EQ(run.ShadingFactor.data(), e.Data.ShadingFactor.data());
    EXPECT_EQ(static_cast<double>(run.Area), 8);

    // The kernel built from these layers has the element's U-value with the same films.
    kv::ConductionElement kernel;
    ASSERT_EQ(kernel.BuildFromLayers(run.Layers, 20), kv::ConductionStatus::Ok);
    kernel.SetFilm(kv::Side::A, {run.Hci, 0});
    kernel.SetFilm(kv::Side::B, {run.HceFixed, 0});
    EXPECT_NEAR(static_cast<double>(kernel.SteadyStateTransmittance()),
                static_cast<double>(e.Data.UValue), 1e-12);
}

TEST(OpaqueEngine, StoredResultsReplaceTheSeries) {
    TBTopak e = DefaultElement();
    e.UpdateNumericData();
    PrepareOpakRecord(e.Data, {});
    e.Data.QAbsSiSeries = {9, 9, 9};
    kv::OpaqueRun run = MakeOpaqueRun(e.Data);
    run.QAbsSiSeries = {1, 2};
    run.TSurfaceSiSeries = {20, 21};
    run.TempSeries = {{19, 19.5}, {18, 18.5}, {17, 17.5}};
    StoreOpaqueRunResults(run, e.Data);
    ASSERT_EQ(e.Data.QAbsSiSeries.size(), 2u);
    EXPECT_EQ(static_cast<double>(e.Data.TSurfaceSiSeries[1]), 21);
    ASSERT_EQ(e.Data.Sections[0].SubLayers[2].TStore.size(), 2u);
    EXPECT_EQ(static_cast<double>(e.Data.Sections[0].SubLayers[2].T), 17.5);
}

namespace {

// A zone of the prepared elements alone, held at 20 degC by unlimited heating and cooling, under a
// constant climate without sun; long-wave exchange off inside and outside, outside films fixed.
struct ElementZone {
    std::vector<Real> setPoint = std::vector<Real>(HoursPerYear, 20);
    std::vector<ClimateHour> climate;
    kv::VariantRun run;
    explicit ElementZone(std::vector<S_Var_BT_opak *> records, Real te, int hours) {
        kv::ZoneRun zone;
        zone.Name = "Zone";
        zone.Volume = 30;
        zone.HeatCapacity = 1.2L * 1005 * 30;
        zone.StartTemperature = 20;
        zone.Heating = true;
        zone.HeatSetPoint = setPoint;
        zone.Cooling = true;
        zone.CoolSetPoint = setPoint;
        kv::AddOpaqueRuns(zone, records, false);
        for (kv::OpaqueRun &e : zone.Opaque)
            e.HceHourly = {};
        kv::SumTotalsFromElements(zone);
        run.Settings.EndHour = hours;
        run.Settings.LongWaveInside = false;
        run.Settings.LongWaveOutside = false;
        run.Settings.Hri = 5.5L;
        run.Settings.Hre = 5.5L;
        climate.assign(HoursPerYear, ClimateHour{te, 0, 0, 50, 0});
        run.Climate = climate;
        run.Zones.push_back(std::move(zone));
    }
    void Run() {
        const kv::KindSteps &kinds = kv::DefaultKindSteps();
        ASSERT_EQ(kv::PrepareRun(run, kinds), kv::StepStatus::Ok);
        kv::AllocateRunIrradiance(run, kinds, true);
        ASSERT_EQ(kv::RunHours(run, kinds).Outcome, kv::DriverOutcome::Completed);
    }
};

} // namespace

// A tempered layer's gains follow the rule of the layer: the heating gain while the zone air is
// below the heating set temperature, the cooling gain (typed negative) while it is above the
// cooling one; each hour's gain from the external data file where the layer names a column,
// the constant gain otherwise. The zone is held at 20 degC, so the rule decides by the set
// temperatures alone, and the layer's heat (QLayer, W per m2 of the element) is the hand value.
TEST(OpaqueEngine, TemperedLayerGainsFollowTheScheduleAndTheSetTemperatures) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "tempered_schedule.ext";
    {
        std::ofstream out(file);
        out << "H\tC\n[-]\t[-]\n";
        for (int h = 0; h < HoursPerYear; ++h)
            out << (h % 24 < 8 ? "1" : "0.25") << "\t" << (h % 2) << "\n";
    }
    OpakPrepContext context;
    context.ExtFileLoaded = true;
    context.ExtColumnCount = 2;
    context.ExtFile = file;
    struct Case {
        const char *name, *colH, *tsetH, *gainH, *colC, *tsetC, *gainC;
        Real (*perHourW)(int hour);
    };
    const Case cases[] = {
        {"constant heating", "0", "30", "400", "0", "40", "0", [](int) -> Real { return 400; }},
        {"scheduled heating", "1", "30", "400", "0", "40", "0",
         [](int h) -> Real { return h % 24 < 8 ? 400 : 100; }},
        {"heating above its set temperature", "1", "15", "400", "0", "40", "0",
         [](int) -> Real { return 0; }},
        {"scheduled cooling", "0", "15", "400", "2", "18", "-300",
         [](int h) -> Real { return h % 2 ? -300 : 0; }},
        {"cooling below its set temperature", "0", "15", "400", "2", "25", "-300",
         [](int) -> Real { return 0; }},
    };
    for (const Case &c : cases) {
        TBTopak e = DefaultElement();
        e.Walls = {Wall("8", {Layer("Plaster", "0.015", "0.7", "1400", "1000", "1"),
                              Layer("Heated screed", "0.05", "1.4", "2000", "1000", "2", "1"),
                              Layer("Insulation", "0.1", "0.04", "30", "1400", "2")})};
        TSchicht &t = e.Walls[0].Layers[1];
        t.ColExtFile_H = c.colH;
        t.Tset_H = c.tsetH;
        t.Gain_H = c.gainH;
        t.ColExtFile_C = c.colC;
        t.Tset_C = c.tsetC;
        t.Gain_C = c.gainC;
        e.UpdateNumericData();
        PrepareOpakRecord(e.Data, context);
        ElementZone zone({&e.Data}, 0, 48);
        zone.Run();
        const kv::OpaqueRun &run = zone.run.Zones[0].Opaque[0];
        ASSERT_EQ(run.QLayerSeries.size(), 48u) << c.name;
        for (int h = 0; h < 48; ++h)
            ASSERT_NEAR(static_cast<double>(run.QLayerSeries[h]),
                        static_cast<double>(c.perHourW(h) / e.Data.AreaTotal), 1e-12)
                << c.name << " hour " << h;
    }
}

// Within the hour the steps' layer heat is summed for the hour's mean and the zone's balance; a
// wall whose layer holds no gain in a step (the cooling column is 0 in every other hour, the
// plain wall never has one) adds nothing to either.
TEST(OpaqueEngine, LayerHeatOfShortStepsSumsOnlyTheGainsThatAct) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / "tempered_short_steps.ext";
    {
        std::ofstream out(file);
        out << "header\ntitles\n";
        for (int h = 0; h < HoursPerYear; ++h)
            out << (h % 2) << "\n";
    }
    OpakPrepContext context;
    context.ExtFileLoaded = true;
    context.ExtColumnCount = 1;
    context.ExtFile = file;
    TBTopak cooled = DefaultElement();
    cooled.Walls = {Wall("8", {Layer("Plaster", "0.015", "0.7", "1400", "1000", "1"),
                               Layer("Cooled screed", "0.05", "1.4", "2000", "1000", "2", "1"),
                               Layer("Insulation", "0.1", "0.04", "30", "1400", "2")})};
    TSchicht &t = cooled.Walls[0].Layers[1];
    t.Tset_H = "15";
    t.Gain_H = "400";
    t.ColExtFile_C = "1";
    t.Tset_C = "18";
    t.Gain_C = "-300";
    cooled.UpdateNumericData();
    PrepareOpakRecord(cooled.Data, context);
    TBTopak plain = DefaultElement();
    plain.UpdateNumericData();
    PrepareOpakRecord(plain.Data, {});
    for (int steps : {1, 4}) {
        ElementZone zone({&plain.Data, &cooled.Data}, 0, 48);
        zone.run.Settings.StepsPerHour = steps;
        zone.Run();
        const kv::ZoneRun &z = zone.run.Zones[0];
        const kv::OpaqueRun &plainRun = z.Opaque[0], &cooledRun = z.Opaque[1];
        ASSERT_EQ(cooledRun.QLayerSeries.size(), 48u) << steps;
        ASSERT_EQ(plainRun.QLayerSeries.size(), 48u) << steps;
        for (int h = 0; h < 48; ++h) {
            const Real w = h % 2 ? -300 : 0;
            EXPECT_NEAR(static_cast<double>(cooledRun.QLayerSeries[h]),
                        static_cast<double>(w / cooled.Data.AreaTotal), 1e-12)
                << steps << " hour " << h;
            EXPECT_EQ(static_cast<double>(plainRun.QLayerSeries[h]), 0) << steps << " hour " << h;
        }
        EXPECT_NEAR(static_cast<double>(z.Summary.LayerJ), -300 * 3600 * 24.0, 1e-6) << steps;
    }
}

// An element of two sections steps each with its own materials over its own area, in the first
// section's thicknesses (one build-up: the brick's 5 cm text gives way to the board's 2 cm): at
// steady state the heating is the sum of the sections' transmission, and the effective capacity
// counts both.
TEST(OpaqueEngine, EverySectionStepsWithItsOwnLayers) {
    TBTopak e = DefaultElement();
    const std::vector<TSchicht> insulated = {Layer("Board", "0.02", "0.25", "900", "1000", "1"),
                                             Layer("Wool", "0.12", "0.035", "20", "1000", "3")};
    const std::vector<TSchicht> weak = {Layer("Brick", "0.05", "0.8", "1800", "900", "2")};
    e.Walls = {Wall("6", insulated), Wall("2", weak)};
    e.UpdateNumericData();
    PrepareOpakRecord(e.Data, {});
    ElementZone zone({&e.Data}, -10, 24 * 10);
    ASSERT_EQ(zone.run.Zones[0].Opaque.size(), 2u);
    zone.Run();

    const kv::OpaqueRun &first = zone.run.Zones[0].Opaque[0];
    const Real hi = first.Hci + 5.5L, he = first.HceFixed + 5.5L;
    const Real rIns = 0.02L / 0.25L + 0.12L / 0.035L, rWeak = 0.02L / 0.8L;
    const Real total = e.Data.AreaTotal;
    const Real expected =
        30 * total * (0.75L / (1 / hi + rIns + 1 / he) + 0.25L / (1 / hi + rWeak + 1 / he));
    const Real heating = zone.run.Zones[0].Series.resQhc.back();
    EXPECT_NEAR(static_cast<double>(heating), static_cast<double>(expected),
                static_cast<double>(expected) * 1e-6);

    // The capacity of every section within 10 cm of the inside, each over its own area
    // (Wh/K): the board alone (the wool insulates), and 2 cm of brick.
    const Real cBoard = 0.02L * 900 * 1000 / 3600, cBrick = 0.02L * 1800 * 900 / 3600;
    EXPECT_NEAR(static_cast<double>(e.Data.CWirkTotal),
                static_cast<double>(0.75L * total * cBoard + 0.25L * total * cBrick), 1e-9);
}

// The Results page shows the layer gain in watts: the engine's per-m2 series times the net area,
// so a constant heating gain reads as the gain that was set.
TEST(OpaqueEngine, ResultTableShowsATemperedLayersSetGain) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("8", {Layer("Plaster", "0.015", "0.7", "1400", "1000", "1"),
                          Layer("Heated screed", "0.05", "1.4", "2000", "1000", "2", "1"),
                          Layer("Insulation", "0.1", "0.04", "30", "1400", "2")})};
    TSchicht &t = e.Walls[0].Layers[1];
    t.Tset_H = "30";
    t.Gain_H = "400";
    t.Tset_C = "40";
    e.UpdateNumericData();
    PrepareOpakRecord(e.Data, {});
    ElementZone zone({&e.Data}, 0, 24);
    zone.Run();
    StoreOpaqueRunResults(zone.run.Zones[0].Opaque[0], e.Data);
    kv::OpakHourInput in;
    in.Record = &e.Data;
    in.StepsPerHour = 1;
    in.HourCount = 24;
    const kv::OpakHourTable table(in);
    for (int d = 1; d < table.DataRows(); ++d)
        ASSERT_NEAR(static_cast<double>(table.Value(d, kv::OpakColQlayer)), 400, 1e-9) << d;
    EXPECT_EQ(table.Cell(5, kv::OpakColQlayer), "400.0");
}
