#include <gtest/gtest.h>

#include "OpaqueTestSupport.h"
#include "core/opaque/OpaqueEngine.h"
#include "core/opaque/OpaquePreparation.h"

using namespace opaquetest;

TEST(OpaqueEngine, RunModelCarriesTheFirstSectionAndTheHourlyInputs) {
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
    EXPECT_EQ(run.Layers[1].kind, kv::NodeKind::Tempered);
    EXPECT_EQ(static_cast<double>(run.Layers[1].tempering.heatingPower), 50); // 400 W on 8 m2
    EXPECT_EQ(static_cast<double>(run.Layers[1].tempering.heatingSetPoint), 21);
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
