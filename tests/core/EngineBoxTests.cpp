// The whole chain on a project file: file -> elements -> recalculation -> update pass -> run ->
// results in the zone's and the elements' own records. The fixture box.kvd holds one insulated
// box zone (four walls, roof and a floor taken as external for now) in two variants: "Box" in the
// shipped climate and "Box steady" with a constant -10 degC, no sun and every film to the air.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../WorkClocks.h"
#include "core/base/Guid.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/Report.h"
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/LoadWarnings.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

using namespace projtest;

namespace {

const fs::path BoxFile = fs::path(KV_TEST_DATA) / "engine" / "box.kvd";

// The construction of every surface, inside to outside: thickness [m] and conductivity [W/mK].
struct HandLayer {
    Real d, lambda;
};
constexpr HandLayer BoxLayers[] = {{0.015L, 0.7L}, {0.175L, 0.99L}, {0.2L, 0.035L}, {0.01L, 0.87L}};
// South, east, north, west, roof, floor of a 5 m x 4 m x 2.5 m box.
constexpr Real BoxArea = 12.5L + 10 + 12.5L + 10 + 20 + 20;

Real LayerResistance() {
    Real r = 0;
    for (const HandLayer &l : BoxLayers)
        r += l.d / l.lambda;
    return r;
}

// Heating degree hours below 20 degC of the shipped climate, read straight from its data lines.
Real DegreeHoursBelow20() {
    std::vector<std::string> lines;
    EXPECT_TRUE(
        kv::ReadTextLines(kv::ClimateDataFolder(KV_SOURCE_DIR) / "TRY Deutschland.try", lines));
    Real sum = 0;
    bool data = false;
    int hours = 0;
    for (const std::string &line : lines) {
        if (!data) {
            data = line.rfind("TIME", 0) == 0;
            continue;
        }
        const kv::STRVECTOR_T f = kv::SplitFields(line);
        if (f.size() < 5 || !kv::ParseReal(f[0]))
            continue; // the units line
        const Real te = kv::ParseReal(f[4]).value_or(0);
        sum += te < 20 ? 20 - te : 0;
        ++hours;
    }
    EXPECT_EQ(hours, 8760);
    return sum;
}

struct EngineBox : RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }

    // Opens the fixture and recalculates it as the program does after opening.
    void Open() {
        tree = OpenProject(BoxFile);
        ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        RefreshElementStates();
    }
    kv::TreeNode *VariantNode(const std::string &name) {
        kv::TreeNode *project = tree->GetFirstNode();
        for (std::size_t i = 0; i < project->Count(); ++i)
            if (project->Item(i)->Text() == name)
                return project->Item(i);
        ADD_FAILURE() << "no variant " << name;
        return nullptr;
    }
    TVariantData &Variant(const std::string &name) { return *FindVariantData(VariantNode(name)); }
    TData_Zone &Zone(const std::string &variant) {
        return *AsZone(NodeElement(VariantNode(variant)->Item(0)));
    }
    std::vector<TBTopak *> Elements(const std::string &variant) {
        std::vector<TBTopak *> list;
        kv::TreeNode *folder = VariantNode(variant)->Item(0)->GetFirstChild();
        for (std::size_t i = 0; i < folder->Count(); ++i)
            list.push_back(dynamic_cast<TBTopak *>(NodeElement(folder->Item(i))));
        return list;
    }
    void Run(const std::string &variant) { RunVariantSimulation(VariantNode(variant), true); }
    void Update(const std::string &variant) { RunVariantSimulation(VariantNode(variant), false); }
    const std::vector<Real> &Series(const std::string &variant, kv::ZoneSeriesSlot slot) {
        return kv::ZoneRealSeries(Zone(variant).ZoneData.ResultSeries, slot);
    }
};

TEST_F(EngineBox, FixtureIsTheWritersOwnText) {
    tree = OpenProject(BoxFile);
    ASSERT_TRUE(tree);
    const fs::path saved = scratch / "box.kvd";
    ASSERT_TRUE(SaveProject(*tree, saved, scratch / "Templates"));
    EXPECT_EQ(ReadBytes(saved), ReadBytes(BoxFile));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(EngineBox, RunFillsTheZoneAndEveryElementRecord) {
    Open();
    Run("Box");
    const TVariantData &v = Variant("Box");
    EXPECT_EQ(v.VarData.ResultsValid, 1);
    EXPECT_EQ(v.ErrorCount, 0);
    EXPECT_EQ(v.VarData.TotalVolume, 50);
    EXPECT_EQ(v.VarData.TotalArea, 20);

    // One value per step of the year; the temperatures lead with the start value.
    using kv::ZoneSeriesSlot;
    EXPECT_EQ(Series("Box", ZoneSeriesSlot::resTz).size(), 8761u);
    EXPECT_EQ(Series("Box", ZoneSeriesSlot::resTr).size(), 8761u);
    EXPECT_EQ(Series("Box", ZoneSeriesSlot::resTz).front(), 20);
    for (ZoneSeriesSlot s : {ZoneSeriesSlot::resQsi, ZoneSeriesSlot::resQhc, ZoneSeriesSlot::resPMV,
                             ZoneSeriesSlot::resTop})
        EXPECT_EQ(Series("Box", s).size(), 8760u);
    EXPECT_EQ(Zone("Box").ZoneData.ResultSeries.IntSeries.size(), 8760u);
    EXPECT_EQ(Series("Box", ZoneSeriesSlot::resPMV).back(), kv::PmvNotComputed);

    const std::vector<TBTopak *> elements = Elements("Box");
    ASSERT_EQ(elements.size(), 6u);
    for (const TBTopak *e : elements) {
        const S_Var_BT_opak &r = e->Data;
        EXPECT_EQ(r.TSurfaceSiSeries.size(), 8760u) << r.Name;
        EXPECT_EQ(r.TSurfaceSeSeries.size(), 8760u) << r.Name;
        EXPECT_EQ(r.FproSeries.size(), 8760u) << r.Name;
        EXPECT_EQ(r.QAbsSiSeries.size(), 8760u) << r.Name;
        EXPECT_EQ(r.QLayerSeries.size(), 8760u) << r.Name;
        // Irradiance computed for the element's orientation.
        EXPECT_EQ(r.RecalcIrradiance, 0) << r.Name;
        EXPECT_EQ(r.AzimuthDone, r.Azimuth) << r.Name;
    }
    // The south wall sees more sun over the year than the north wall.
    Real south = 0, north = 0;
    for (int h = 0; h < 8760; ++h) {
        south += elements[0]->Data.IrrBeam[h] + elements[0]->Data.IrrDiffuse[h];
        north += elements[2]->Data.IrrBeam[h] + elements[2]->Data.IrrDiffuse[h];
    }
    EXPECT_GT(south, 1.5L * north);

    // The run's figures in the zone record and in the variant.
    const S_ZoneRunResults &zr = Zone("Box").ZoneData.RunResults;
    EXPECT_EQ(zr.Values[kv::ZoneHeatingEnergyWh], v.VarData.HeatingEnergy);
    EXPECT_EQ(zr.Values[kv::ZoneCoolingEnergyWh], 0);
    EXPECT_EQ(zr.ConvergenceProblems, 0);
    Real sum = 0;
    for (Real q : Series("Box", ZoneSeriesSlot::resQhc))
        sum += q; // one step per hour: W over an hour is Wh
    EXPECT_NEAR(sum, v.VarData.HeatingEnergy, 1e-6L * sum);
}

TEST_F(EngineBox, HeatingEnergyIsThatOfTheDegreeHours) {
    Open();
    Run("Box");
    // U A times the heating degree hours with the standard film resistances: heat lost through
    // the envelope whenever it is colder outside than the set point. The box has no gains but
    // the little sun its opaque surfaces pass, so the two agree within the bound.
    const Real ua = BoxArea / (0.13L + LayerResistance() + 0.04L);
    const Real handWh = ua * DegreeHoursBelow20();
    const Real simWh = Variant("Box").VarData.HeatingEnergy;
    EXPECT_GT(handWh, 1000e3L); // a well-insulated 85 m2 box in a German climate
    EXPECT_LT(handWh, 2000e3L);
    EXPECT_NEAR(simWh, handWh, 0.3L * handWh);
}

TEST_F(EngineBox, SteadyVariantGivesUATimesTemperatureDifference) {
    Open();
    Run("Box steady");
    ASSERT_EQ(Variant("Box steady").VarData.ResultsValid, 1);
    // Without the long-wave exchange both radiative films join the convective ones: inside
    // hci 2.5 + hri 5.5, outside hce 20 (fixed) + hre 5.5; the climate is 0 x Te - 10.
    const Real u = 1 / (1 / (2.5L + 5.5L) + LayerResistance() + 1 / (20 + 5.5L));
    const Real expected = u * BoxArea * (20 - (-10));
    const std::vector<Real> &q = Series("Box steady", kv::ZoneSeriesSlot::resQhc);
    ASSERT_EQ(q.size(), 8760u);
    EXPECT_NEAR(q.back(), expected, 1e-3L * expected);
    // Every surface at its steady inside temperature.
    const Real tsi = 20 - u * 30 / (2.5L + 5.5L);
    for (const TBTopak *e : Elements("Box steady"))
        EXPECT_NEAR(e->Data.TSurfaceSiSeries.back(), tsi, 1e-3L) << e->Data.Name;
}

TEST_F(EngineBox, RunShowsItsProgressOncePerHourAndHidesItAtTheEnd) {
    Open();
    // Hours however long on the machine: none lasts a piece of work on the work's clock.
    const worktime::ClockInstalled still;
    Run("Box steady");
    ASSERT_EQ(ui.Progress.size(), 8761u);
    EXPECT_EQ(ui.Progress.front(), (std::pair<int, int>{1, 8760}));
    EXPECT_EQ(ui.Progress[8759], (std::pair<int, int>{8760, 8760}));
    EXPECT_EQ(ui.Progress.back(), (std::pair<int, int>{0, 0}));
    EXPECT_GE(ui.ProcessEventsCalls, 8760);
}

// Hours that grow long show the hour under way again from within, never one not yet done, and
// every hour in its order.
TEST_F(EngineBox, LongHoursShowTheHourUnderWayAgain) {
    Open();
    const worktime::ClockInstalled everyLookAPiece(kv::WorkPieceTime);
    Run("Box steady");
    ASSERT_GT(ui.Progress.size(), 8761u);
    EXPECT_EQ(ui.Progress.back(), (std::pair<int, int>{0, 0}));
    ui.Progress.pop_back();
    int hour = 0;
    for (const auto &[done, total] : ui.Progress) {
        EXPECT_EQ(total, 8760);
        EXPECT_TRUE(done == hour || done == hour + 1) << hour << " then " << done;
        hour = done;
    }
    EXPECT_EQ(hour, 8760);
}

TEST_F(EngineBox, EveryPassStartsWithEmptySeries) {
    Open();
    Run("Box steady");
    const Real first = Variant("Box steady").VarData.HeatingEnergy;
    const Real *firstSeries = Series("Box steady", kv::ZoneSeriesSlot::resQhc).data();
    Run("Box steady");
    // The second run writes into the memory of the first run's series (no new year's worth).
    EXPECT_EQ(Series("Box steady", kv::ZoneSeriesSlot::resQhc).data(), firstSeries);
    EXPECT_EQ(Series("Box steady", kv::ZoneSeriesSlot::resTz).size(), 8761u);
    EXPECT_EQ(Elements("Box steady")[0]->Data.TSurfaceSiSeries.size(), 8760u);
    EXPECT_NEAR(Variant("Box steady").VarData.HeatingEnergy, first, 1e-9L * first);
    // An update pass after an input changed clears the series and the validity of the results.
    Zone("Box steady").T_INIT = "17.25";
    Update("Box steady");
    EXPECT_TRUE(Series("Box steady", kv::ZoneSeriesSlot::resTz).empty());
    EXPECT_TRUE(Elements("Box steady")[0]->Data.TSurfaceSiSeries.empty());
    EXPECT_EQ(Variant("Box steady").VarData.ResultsValid, 0);
}

TEST_F(EngineBox, IrradianceFlagStaysSetUntilARunComputedIt) {
    Open();
    S_Var_BT_opak &south = Elements("Box")[0]->Data;
    Run("Box");
    ASSERT_EQ(south.RecalcIrradiance, 0);
    // Turned to the west: the update passes mark it, and a second pass keeps the mark (the
    // irradiance of the old orientation must not survive into the next run).
    Elements("Box")[0]->DEG_ORIENT = "270";
    south.Azimuth = 270;
    Update("Box");
    EXPECT_EQ(south.RecalcIrradiance, 1);
    EXPECT_EQ(south.AzimuthDone, 270);
    Update("Box");
    EXPECT_EQ(south.RecalcIrradiance, 1);
    Run("Box");
    EXPECT_EQ(south.RecalcIrradiance, 0);
}

TEST_F(EngineBox, LockedElementTakesNoPart) {
    Open();
    TBTopak &roof = *Elements("Box steady")[4];
    roof.SetFlags(roof.Flags | FlagLockedByUser);
    Run("Box steady");
    EXPECT_TRUE(roof.Data.TSurfaceSiSeries.empty());
    EXPECT_EQ(Zone("Box steady").OpakRecords.size(), 5u);
    const Real u = 1 / (1 / (2.5L + 5.5L) + LayerResistance() + 1 / (20 + 5.5L));
    const Real expected = u * (BoxArea - 20) * 30;
    EXPECT_NEAR(Series("Box steady", kv::ZoneSeriesSlot::resQhc).back(), expected,
                1e-3L * expected);
}

TEST_F(EngineBox, UpdatePassChecksAndAnErrorRefusesTheRun) {
    Open();
    EXPECT_EQ(Variant("Box").ErrorCount, 0);
    // A heating set temperature from an external file the variant does not have.
    Zone("Box").ZoneData.CHK_EXT_H = 1;
    Update("Box");
    EXPECT_EQ(Variant("Box").ErrorCount, 1);
    bool listed = false;
    for (const std::string &line : messages.Texts())
        listed |= line.find("HEATING: No external file loaded") != std::string::npos;
    EXPECT_TRUE(listed);
    ui.Boxes.clear();
    Run("Box");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_EQ(ui.Boxes[0].Text, " Error(s) exists! \r\n\n No simulation possible! \r\n\n Check "
                                "messages for further informations.");
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
    EXPECT_TRUE(Series("Box", kv::ZoneSeriesSlot::resTz).empty());
    // Mended, the next update pass clears the count and the run goes ahead.
    Zone("Box").ZoneData.CHK_EXT_H = 0;
    Update("Box");
    EXPECT_EQ(Variant("Box").ErrorCount, 0);
    Run("Box");
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 1);
}

// An open editor as the run target sees it: whether it holds changes, and its refreshes.
struct TestEditor : kv::IEditorWindow {
    bool modified = false;
    int refreshes = 0;
    std::function<void()> onRefresh;
    std::string ClassName() const override { return "TForm_Zone"; }
    std::string Caption() const override { return "Box"; }
    bool IsModified() const override { return modified; }
    void BringToFront() override {}
    void Close() override {}
    void RefreshData() override {
        ++refreshes;
        if (onRefresh)
            onRefresh();
    }
    bool TakeOver() override { return true; }
};

// A run asks first when an open editor of the variant holds changes not taken over; after a pass
// the open editors of the zone show its data, except one holding changes; an update pass asked
// for while a pass runs follows it.
TEST_F(EngineBox, OpenEditorsAreAskedAboutAndRefreshedAndLatePassesFollow) {
    Open();
    TestEditor editor;
    editor.modified = true;
    Zone("Box").Editor = &editor;
    ui.Boxes.clear();
    ui.Script({kv::MsgAnswer::No});
    Run("Box");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, " SIMULATION WARNING");
    EXPECT_EQ(ui.Boxes[0].Text, "Not all open input forms have been updated.\r\n\r\nWould you "
                                "like to start the simulation anyway?");
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);

    ui.Script({kv::MsgAnswer::Yes});
    Run("Box");
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 1);
    EXPECT_EQ(editor.refreshes, 0); // its changes stay

    editor.modified = false;
    ui.Boxes.clear();
    Run("Box");
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(editor.refreshes, 1);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 1);

    // The refresh asks for a recalculation of the zone's variant while the run still goes on:
    // it is done after the run (its update pass refreshes the editor again and, the inputs being
    // those of a recalculation, leaves no valid results).
    kv::TreeNode *zoneNode = VariantNode("Box")->Item(0);
    bool asked = false;
    editor.onRefresh = [&] {
        if (asked)
            return;
        asked = true;
        ASSERT_TRUE(kv::PassActive());
        RunVariantSimulation(zoneNode, false);
    };
    Run("Box");
    EXPECT_TRUE(asked);
    EXPECT_EQ(editor.refreshes, 3);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
    Zone("Box").Editor = nullptr;
}

TEST_F(EngineBox, ZoneTotalsComeFromTheCollectedElements) {
    Open(); // its update passes form the totals
    const S_ZoneTotals &t = Zone("Box").ZoneData.ZoneTotals;
    EXPECT_NEAR(t.AreaOpak, BoxArea, 1e-12L);
    EXPECT_NEAR(t.AreaEpsOpak, 0.9L * BoxArea, 1e-12L);
    // Automatic distribution: each surface weighs its area times its factor 1.
    EXPECT_NEAR(t.FsiWeightOpak, BoxArea, 1e-12L);
}

TEST_F(EngineBox, LimitedHeatingPowerHoldsTheSteadyZoneBelowItsSetPoint) {
    Open();
    // 0.2 kW as entered; the zone's recalculation turns it into W.
    TData_Zone &zone = Zone("Box steady");
    zone.CHK_LHL = 1;
    zone.QZH = "0.2";
    zone.Calculate(VariantNode("Box steady")->Item(0));
    ASSERT_EQ(zone.ZoneData.QZH, 200);
    Run("Box steady");
    const Real u = 1 / (1 / (2.5L + 5.5L) + LayerResistance() + 1 / (20 + 5.5L));
    const Real tz = -10 + 200 / (u * BoxArea);
    EXPECT_NEAR(Series("Box steady", kv::ZoneSeriesSlot::resTz).back(), tz, 1e-3L);
    EXPECT_NEAR(Series("Box steady", kv::ZoneSeriesSlot::resQhc).back(), 200, 1e-9L);
}

TEST(RunZone, RecordReadIntoTheEngineForm) {
    S_Data_Zone z;
    z.VZ = 50;
    z.AN = 20;
    z.T_INIT = 18;
    z.CHK_AN = 1;
    z.CAIR = 0.34L;
    z.CHK_HL = 1;
    z.CHK_LHL = 1;
    z.QZH = 1500; // W after the preparation
    z.QH_RADPART = 30;
    z.CHK_CL = 0;
    z.ZONE_TYPE = 2;
    z.CLIMATE_T = 27;
    z.HeatSetPoint.assign(HoursPerYear, 20); // as the recalculation leaves it
    kv::ZoneRun run;
    kv::BuildZoneRun("Z", z, run);
    EXPECT_EQ(run.Name, "Z");
    EXPECT_NEAR(run.HeatCapacity, 0.34L * 3600 * 50, 1e-9L);
    EXPECT_EQ(run.StartTemperature, 18);
    EXPECT_TRUE(run.Heating);
    EXPECT_EQ(run.MaxHeatingW, 1500);
    EXPECT_NEAR(run.HeatingRadiativeFraction, 0.3L, 1e-15L);
    EXPECT_FALSE(run.Cooling);
    EXPECT_EQ(run.HeatSetPoint.size(), 8760u);
    EXPECT_EQ(run.ZoneType, 2);
    EXPECT_EQ(run.ComfortLimit, 27);
    // Unlimited without the limit; the air's own capacity without the fixed capacitance.
    z.CHK_LHL = 0;
    z.CHK_AN = 0;
    kv::BuildZoneRun("Z", z, run);
    EXPECT_EQ(run.MaxHeatingW, kv::Unlimited);
    EXPECT_NEAR(run.HeatCapacity, 50 * 1005 * 1.21L, 0.02L * 50 * 1005 * 1.21L);
}

TEST(RunZone, SeriesGoIntoTheirSlotsAndFiguresIntoTheResults) {
    kv::ZoneRun run;
    run.Series.resTz = {20, 21};
    run.Series.resQhc = {300};
    run.Series.resWT = {1};
    run.Summary.HeatingEnergyWh = 300;
    run.Summary.CoolingEnergyWh = 5;
    run.Summary.OverTempDegreeHours = 2.5L;
    run.Summary.ConvergenceProblems = 3;
    S_Data_Zone z;
    kv::ZoneRealSeries(z.ResultSeries, kv::ZoneSeriesSlot::Free2).push_back(1); // cleared
    kv::StoreZoneRun(run, z);
    EXPECT_EQ(kv::ZoneRealSeries(z.ResultSeries, kv::ZoneSeriesSlot::resTz),
              (std::vector<Real>{20, 21}));
    EXPECT_EQ(kv::ZoneRealSeries(z.ResultSeries, kv::ZoneSeriesSlot::resQhc),
              (std::vector<Real>{300}));
    // The sixteenth series holds the integers; the real slots after it shift by one.
    EXPECT_EQ(z.ResultSeries.IntSeries, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(&kv::ZoneRealSeries(z.ResultSeries, kv::ZoneSeriesSlot::Free2),
              &z.ResultSeries.RealSeries[16]);
    EXPECT_TRUE(kv::ZoneRealSeries(z.ResultSeries, kv::ZoneSeriesSlot::Free2).empty());
    EXPECT_EQ(z.RunResults.Values[kv::ZoneHeatingEnergyWh], 300);
    EXPECT_EQ(z.RunResults.Values[kv::ZoneCoolingEnergyWh], 5);
    EXPECT_EQ(z.RunResults.OverTempDegreeHours, 2.5L);
    EXPECT_EQ(z.RunResults.ConvergenceProblems, 3);
    EXPECT_TRUE(run.Series.resTz.empty());
}

// Inputs the element's check refuses never reach the run: the record keeps the numbers of the last
// accepted inputs, the element is marked, and the check of the next pass names each fault of the
// element as an error, so the run is refused instead of going ahead with 0 errors.
TEST_F(EngineBox, ARefusedRecalculationKeepsTheRecordAndRefusesTheRun) {
    Open();
    Update("Box");
    ASSERT_EQ(Variant("Box").ErrorCount, 0);
    TBTopak &wall = *Elements("Box")[0];
    const Real u = wall.Data.UValue, area = wall.Data.AreaTotal;
    const Real lambda = wall.Data.Sections[0].Layers[0].Conductivity;
    // As an editor's take-over leaves them: one layer without conductivity, one more than the
    // kernels take, a height that is no number.
    wall.Walls[0].Layers[0].Conductivity = "0";
    wall.Walls[0].Layers[1].ndx = "150";
    wall.H = "2,7";
    wall.Calculate(wall.OwnNode);
    EXPECT_EQ(LinesWith(messages, "WARNING !\tExternal Element: " + wall.NAME +
                                      " not recalculated (invalid input)"),
              1);
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(wall.Data.UValue, u);
    EXPECT_EQ(wall.Data.AreaTotal, area);
    EXPECT_EQ(wall.Data.Sections[0].Layers[0].Conductivity, lambda);
    EXPECT_EQ(wall.Data.Sections[0].Layers[1].ndx, 4);
    EXPECT_EQ(Variant("Box").ErrorCount, 4) << ::testing::PrintToString(messages.Texts());
    const std::string head = " ERROR !\tExternal element:\t<" + wall.NAME + "> : Input refused";
    EXPECT_EQ(LinesWith(messages, head), 4);
    EXPECT_EQ(LinesWith(messages, "Layer 1 : Conduction : Invalid input! (Minimum = 0.001)"), 1);
    EXPECT_EQ(LinesWith(messages, "Layer 2 : Divisions : Invalid Input! (Maximum = 10)"), 1);
    EXPECT_EQ(LinesWith(messages, "Number of layers or sublayers exceeds maximum of 100"), 1);
    EXPECT_EQ(LinesWith(messages, "Unacceptable input: H = 2,7 is no number"), 1);
    // The checks on the stale numbers say nothing of them.
    EXPECT_EQ(LinesWith(messages, "Facade area"), 0);
    EXPECT_EQ(LinesWith(messages, "U/R-Value"), 0);
    ui.Boxes.clear();
    Run("Box");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);

    // Mended, the element is recalculated from its inputs and the run goes ahead.
    wall.Walls[0].Layers[0].Conductivity = "0.35";
    wall.Walls[0].Layers[1].ndx = "4";
    wall.H = "2.7";
    wall.Calculate(wall.OwnNode);
    Update("Box");
    EXPECT_EQ(Variant("Box").ErrorCount, 0);
    EXPECT_TRUE(wall.Data.InvalidInput.empty());
    EXPECT_EQ(wall.Data.Sections[0].Layers[0].Conductivity, 0.35L);
    EXPECT_LT(wall.Data.UValue, u);
    Run("Box");
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 1);
}

// A project saved with layers its check refuses: each fault gets its own message from the
// element's texts, not a consequence of the numbers that were never converted.
TEST_F(EngineBox, InvalidLayersOfALoadedProjectAreNamedByTheirOwnMessages) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    const std::size_t layer = FindLine(lines, "LAYER");
    lines[layer] = "            LAYER = Lime plaster,   0.015,   1400,   0,   1000,   10,   10,   "
                   "16777215,   7,   150,   0,   0,   0,   20,   26,   0,   0,   0,   0,   0";
    WriteLines(scratch / "spoilt.kvd", lines);
    tree = OpenProject(scratch / "spoilt.kvd");
    ASSERT_TRUE(tree);
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(LinesWith(messages, "Layer 1 : Conduction : Invalid input! (Minimum = 0.001)"), 1);
    EXPECT_EQ(LinesWith(messages, "Layer 1 : Divisions : Invalid Input! (Maximum = 10)"), 1);
    EXPECT_EQ(LinesWith(messages, "Number of layers or sublayers exceeds maximum of 100"), 1);
    EXPECT_EQ(LinesWith(messages, "Facade area"), 0);
    EXPECT_EQ(LinesWith(messages, "U/R-Value"), 0);
    EXPECT_EQ(Variant("Box").ErrorCount, 3) << ::testing::PrintToString(messages.Texts());
}

// A field of a LAYER line has no key of its own: a value the check refuses is named by the
// layer's name and the field. The reader refuses a field that is no number at all, so such a
// value comes from the editor's take-over; divisions of 2.5 come from the file.
TEST_F(EngineBox, LayerFieldsThatAreNoNumberAreNamedByTheLayerAndTheField) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    lines[FindLine(lines, "LAYER")] =
        "            LAYER = Lime plaster,   0.015,   1400,   0.7,   1000,   10,   10,   "
        "16777215,   7,   2.5,   0,   0,   0,   20,   26,   0,   0,   0,   0,   0";
    WriteLines(scratch / "layer.kvd", lines);
    tree = OpenProject(scratch / "layer.kvd");
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    RefreshElementStates();
    TBTopak &wall = *Elements("Box")[0];
    ASSERT_EQ(wall.Walls[0].Layers[0].Name, "Lime plaster");
    wall.Walls[0].Layers[0].Density = "1400 kg";
    wall.Calculate(wall.OwnNode);
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(LinesWith(messages,
                        "Layer 1 : Density : Unacceptable input: LAYER \"Lime plaster\" : "
                        "Density = 1400 kg is no number"),
              1)
        << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, "Layer 1 : Divisions : Invalid input (Integer value expected): "
                                  "LAYER \"Lime plaster\" : ndx = 2.5"),
              1);
    EXPECT_EQ(Variant("Box").ErrorCount, 2) << ::testing::PrintToString(messages.Texts());
}

// The same for the window, ground and inner elements: a refused recalculation keeps the record's
// numbers and the next pass names the element's own finding as an error.
TEST_F(EngineBox, EveryKindKeepsItsRecordAndNamesItsRefusedInput) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    auto insertBefore = [&](const std::string &end, TTreeElement &&element, int depth) {
        TTextList block;
        element.WriteToList(block, depth);
        auto at = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string &l) { return kv::Trim(l) == end; });
        ASSERT_NE(at, lines.end()) << end;
        lines.insert(at, block.begin(), block.end());
    };
    insertBefore("END OPAK_ELEMENT", TBTWindow(), 5);
    insertBefore("END BOUNDARY_FOLDER", TData_ErdBT(), 4);
    insertBefore("END NODE_SpBT", TData_InnenBT(), 4);
    WriteLines(scratch / "kinds.kvd", lines);
    tree = OpenProject(scratch / "kinds.kvd");
    ASSERT_TRUE(tree);
    RefreshElementStates();
    TBTWindow *window = nullptr;
    TData_ErdBT *ground = nullptr;
    TData_InnenBT *inner = nullptr;
    std::function<void(kv::TreeNode *)> find = [&](kv::TreeNode *node) {
        TTreeElement *e = NodeElement(node);
        if (!window)
            window = dynamic_cast<TBTWindow *>(e);
        if (!ground)
            ground = dynamic_cast<TData_ErdBT *>(e);
        if (!inner)
            inner = dynamic_cast<TData_InnenBT *>(e);
        for (std::size_t i = 0; i < node->Count(); ++i)
            find(node->Item(i));
    };
    find(VariantNode("Box"));
    ASSERT_TRUE(window && ground && inner);
    // Areas the element's check accepts, so each has numbers of its own first.
    window->AREA = "2";
    ground->Walls[0].AREA = "10";
    inner->Walls[0].AREA = "10";
    window->Calculate(window->OwnNode);
    ground->Calculate(ground->OwnNode);
    inner->Calculate(inner->OwnNode);
    ASSERT_TRUE(window->Data.InvalidInput.empty());
    ASSERT_TRUE(ground->Data.InvalidInput.empty());
    ASSERT_TRUE(inner->SimData.InvalidInput.empty());
    const Real windowArea = window->Data.Area, groundArea = ground->Data.Area,
               innerArea = inner->SimData.Area;
    Update("Box");
    const int before = Variant("Box").ErrorCount;

    window->AREA = "3";
    window->HSI = "abc";
    ground->Walls[0].AREA = "20";
    ground->HSI = "abc";
    inner->Walls[0].AREA = "20";
    inner->Hsi1 = "abc";
    window->Calculate(window->OwnNode);
    ground->Calculate(ground->OwnNode);
    inner->Calculate(inner->OwnNode);
    EXPECT_EQ(window->Data.Area, windowArea);
    EXPECT_EQ(ground->Data.Area, groundArea);
    EXPECT_EQ(inner->SimData.Area, innerArea);
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(Variant("Box").ErrorCount, before + 3) << ::testing::PrintToString(messages.Texts());
    for (const std::string kind : {"Glazing", "Boundary", "Internal"})
        EXPECT_EQ(LinesWith(messages, " ERROR !\t" + kind + " element:\t<"), 1)
            << kind << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, "> : Input refused, element not recalculated: "), 3);
    // The checks name the key of a value that is no number (the window's and the ground's HSI).
    EXPECT_EQ(LinesWith(messages, "Unacceptable input: HSI = abc is no number"), 2);
    EXPECT_EQ(LinesWith(messages, "Unacceptable input: HSI1 = abc is no number"), 1);
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
}

// A zone whose value is no number loads with the text kept; its recalculation is refused, and the
// check names the key instead of running on numbers the zone never had.
TEST_F(EngineBox, AZoneWithAValueThatIsNoNumberRefusesTheRunByItsKey) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    lines[FindLine(lines, "T_INIT")] = "      T_INIT = 19,5";
    WriteLines(scratch / "zone.kvd", lines);
    tree = OpenProject(scratch / "zone.kvd");
    ASSERT_TRUE(tree);
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(Variant("Box").ErrorCount, 1) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, " ERROR !\tZone:\t<Box> : Input refused, zone not recalculated: "
                                  "General Settings - Inital zone temperature <T-init> : "
                                  "Unacceptable input: T_INIT = 19,5 is no number"),
              1)
        << ::testing::PrintToString(messages.Texts());
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
    // Typed again as a number, the zone is recalculated and the run goes ahead.
    Zone("Box").T_INIT = "19.5";
    Zone("Box").Calculate(VariantNode("Box")->Item(0));
    Update("Box");
    EXPECT_EQ(Variant("Box").ErrorCount, 0);
    EXPECT_EQ(Zone("Box").ZoneData.T_INIT, 19.5L);
}

// The same for the zone's internal gains (a keyword table of the zone).
TEST_F(EngineBox, GainsWithAValueThatIsNoNumberRefuseTheRunByTheirKey) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    lines[FindLine(lines, "IGAIN")] = "        IGAIN = abc";
    WriteLines(scratch / "gains.kvd", lines);
    tree = OpenProject(scratch / "gains.kvd");
    ASSERT_TRUE(tree);
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(Variant("Box").ErrorCount, 1) << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, " ERROR !\t<Internal Gains>\t : Input refused, not "
                                  "recalculated: Convective gains <Qint,conv> : Unacceptable "
                                  "input: IGAIN = abc is no number"),
              1)
        << ::testing::PrintToString(messages.Texts());
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
}

// A window saved with values that are no number: each is kept as typed, and the check of the
// update pass names its key and its text, so the user finds the line that holds it.
TEST_F(EngineBox, AWindowsValuesThatAreNoNumberAreNamedByTheirKeys) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    TTextList block;
    TBTWindow().WriteToList(block, 5);
    const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return kv::Trim(l) == "END OPAK_ELEMENT";
    });
    ASSERT_NE(end, lines.end());
    const auto at = static_cast<std::size_t>(end - lines.begin());
    lines.insert(end, block.begin(), block.end());
    // Each key as the window's own line, not that of an element before it.
    auto set = [&](const std::string &key, const std::string &value) {
        const std::vector<std::string> window(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                              lines.end());
        lines[at + FindLine(window, key + " ")] = "          " + key + " = " + value;
    };
    set("AREA", "2");
    // A direction of its own: its slope line is the run's.
    {
        const std::vector<std::string> window(lines.begin() + static_cast<std::ptrdiff_t>(at),
                                              lines.end());
        lines[at + FindLine(window, "ORDIFF=")] = "          ORDIFF= 1";
    }
    set("UGLAS", "1,3");
    set("FS_Dh1", "abc");
    set("DEG_SLOPE", "90.5");
    set("eF2", "0,84");
    WriteLines(scratch / "window.kvd", lines);
    tree = OpenProject(scratch / "window.kvd");
    ASSERT_TRUE(tree);
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    const std::string head =
        " ERROR !\tGlazing element:\t<Window> : Input refused, element not recalculated: ";
    const std::vector<std::string> expected = {
        "General Settings - U-Value glazing <Ug> : Unacceptable input: UGLAS = 1,3 is no number",
        "Horizontal shading - Distance <d1> : Unacceptable input: FS_Dh1 = abc is no number",
        "General Settings - Window-Slope : Invalid input (Integer value expected): DEG_SLOPE = "
        "90.5",
        "Front-Emissivity pane 2 <Emis F> : Unacceptable input: eF2 = 0,84 is no number",
    };
    for (const std::string &finding : expected)
        EXPECT_EQ(LinesWith(messages, finding), 1)
            << finding << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, head), static_cast<int>(expected.size()));
    EXPECT_EQ(Variant("Box").ErrorCount, static_cast<int>(expected.size()));
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
}

// An inner element's number key that is no number no longer refuses the whole project: the text
// is kept, named at load, and the check of the update pass names the key.
TEST_F(EngineBox, AnInnerElementsValueThatIsNoNumberIsKeptAndNamedByItsKey) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    TTextList block;
    TData_InnenBT().WriteToList(block, 4);
    for (std::string &line : block)
        if (kv::Trim(line).rfind("HSI1", 0) == 0)
            line = "          HSI1 = 2,5";
    const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return kv::Trim(l) == "END NODE_SpBT";
    });
    ASSERT_NE(end, lines.end());
    lines.insert(end, block.begin(), block.end());
    WriteLines(scratch / "inner.kvd", lines);
    tree = OpenProject(scratch / "inner.kvd");
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(LinesWith(messages, "Unacceptable input: HSI1 = 2,5 is no number"), 1)
        << ::testing::PrintToString(messages.Texts());
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
}

// A zone's identity is drawn anew for each default block, and about one draw in a thousand reads
// as a number. The Open scan must not take the key for a number key then and name every zone's
// identity as no number: here every draw reads as one.
TEST_F(EngineBox, TheOpenScanNeverNamesAZonesIdentity) {
    Open();
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    int draws = 0;
    const kv::GuidSourceForTests numeric([&draws] {
        char text[40];
        std::snprintf(text, sizeof text, "{%08d-1234-4123-8123-123456789012}", ++draws);
        return std::string(text);
    });
    int named = 0;
    for (const std::string &w : kv::NonNumericValueWarnings(*tree, lines))
        named += w.find("ZONE_ID") != std::string::npos;
    EXPECT_GT(draws, 0);
    EXPECT_EQ(named, 0);
}

// The ground element's number keys that are no number no longer refuse the whole project: each
// text is kept, the Open scan names it, and the check of the update pass names its key, so no
// such text reaches the conversion.
TEST_F(EngineBox, AGroundElementsValuesThatAreNoNumberAreKeptAndNamedByTheirKeys) {
    struct Spoilt {
        const char *key, *text;
    };
    const std::vector<Spoilt> spoilt = {
        {"HSI", "2,5"}, {"TESET", "abc"}, {"M1", "1,0"}, {"TBOUND", "9 C"}, {"H_PERI", "x"}};
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    TTextList block;
    TData_ErdBT().WriteToList(block, 4);
    for (std::string &line : block)
        for (const Spoilt &s : spoilt)
            if (kv::Trim(line).rfind(std::string(s.key) + " ", 0) == 0)
                line = std::string("        ") + s.key + " = " + s.text;
    const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return kv::Trim(l) == "END BOUNDARY_FOLDER";
    });
    ASSERT_NE(end, lines.end());
    lines.insert(end, block.begin(), block.end());
    WriteLines(scratch / "ground.kvd", lines);
    tree = OpenProject(scratch / "ground.kvd");
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    const std::vector<std::string> warnings = kv::NonNumericValueWarnings(*tree, lines);
    for (const Spoilt &s : spoilt) {
        const std::string named = std::string(s.key) + " = " + s.text + " is no number (line ";
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const std::string &w) {
                                    return w.find("BOUNDARY_ELEMENT") != std::string::npos &&
                                           w.find(named) != std::string::npos;
                                }),
                  1)
            << named << ::testing::PrintToString(warnings);
    }
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    for (const Spoilt &s : spoilt)
        EXPECT_EQ(LinesWith(messages, std::string("Unacceptable input: ") + s.key + " = " + s.text +
                                          " is no number"),
                  1)
            << s.key << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, "does not convert"), 0);
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
}

// An opaque element's slope that is no whole number loads as typed and is named by its key and
// text, not by the range it cannot be compared with.
TEST_F(EngineBox, AnOpaqueElementsSlopeThatIsNoWholeNumberIsNamedByItsKey) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    lines[FindLine(lines, "DEG_SLOPE")] = "      DEG_SLOPE = 90.5";
    WriteLines(scratch / "slope.kvd", lines);
    tree = OpenProject(scratch / "slope.kvd");
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(LinesWith(messages, "General Settings - Slope : Invalid input (Integer value "
                                  "expected): DEG_SLOPE = 90.5"),
              1)
        << ::testing::PrintToString(messages.Texts());
    EXPECT_EQ(LinesWith(messages, "Maximum 120"), 0);
    EXPECT_EQ(Variant("Box").ErrorCount, 1) << ::testing::PrintToString(messages.Texts());
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
}

// A window's optical row with a value that is no number loads with its text and one warning
// naming the window, the row and the value; a save writes the row as it was, and the check of
// the update pass refuses it by the same key, so the run never takes a row of zeros.
TEST_F(EngineBox, AWindowsOpticalRowThatIsNoNumberIsKeptNamedAndRefused) {
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(BoxFile, lines));
    TTextList block;
    TBTWindow().WriteToList(block, 5);
    for (std::string &line : block)
        if (kv::Trim(line).rfind("NAME", 0) == 0)
            line = "            NAME  = South window";
        else if (kv::Trim(line).rfind("TRN ", 0) == 0)
            line = "            TRN      = 0.462, 0.465, 0.4x8, 0.448, 0.436, 0.412, 0.360, "
                   "0.263, 0.121, 0.000, 0.384";
    const auto end = std::find_if(lines.begin(), lines.end(), [](const std::string &l) {
        return kv::Trim(l) == "END OPAK_ELEMENT";
    });
    ASSERT_NE(end, lines.end());
    lines.insert(end, block.begin(), block.end());
    WriteLines(scratch / "window.kvd", lines);
    tree = OpenProject(scratch / "window.kvd");
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    EXPECT_EQ(LinesWith(messages, "TRANS_ELEMENT:\t<South window> : TRN value 3 = 0.4x8 is no "
                                  "number (line "),
              1)
        << ::testing::PrintToString(messages.Texts());
    const fs::path saved = scratch / "saved.kvd";
    ASSERT_TRUE(SaveProject(*tree, saved, scratch / "Templates"));
    EXPECT_NE(ReadBytes(saved).find("TRN      = 0.462, 0.465, 0.4x8, 0.448"), std::string::npos);
    RefreshElementStates();
    messages.ClearMessages();
    Update("Box");
    EXPECT_EQ(LinesWith(messages, "Unacceptable input: TRN value 3 = 0.4x8 is no number"), 1)
        << ::testing::PrintToString(messages.Texts());
    ui.Boxes.clear();
    Run("Box");
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(Variant("Box").VarData.ResultsValid, 0);
}

} // namespace
