// The whole chain with windows on a project file: a one-zone box in the lightweight test geometry
// (8 x 6 x 2.7 m, two south windows of 3 x 2 m, light constructions) read, recalculated, run
// for a year through the run target kv_run uses, with the results in the windows' own records.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/engine/EnergyBalance.h"
#include "core/engine/Solar.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/Saving.h"
#include "core/window/WindowElement.h"
#include "core/window/WindowPreparation.h"
#include "core/window/WindowResultViews.h"
#include "core/window/WindowTransfer.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "core/zone/ZoneEvaluation.h"
#include "core/zone/ZoneHourlyTable.h"

using namespace projtest;

namespace {

const fs::path BoxFile = fs::path(KV_TEST_DATA) / "window" / "box600.kvd";

struct WindowBox : RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;
    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }
    TVariantData &Variant(std::size_t i) { return *FindVariantData(tree->GetFirstNode()->Item(i)); }
    std::vector<TBTWindow *> Windows(std::size_t variant) {
        std::vector<TBTWindow *> list;
        kv::TreeNode *south = tree->GetFirstNode()->Item(variant)->Item(0)->Item(0)->Item(0);
        for (std::size_t i = 0; i < south->Count(); ++i)
            list.push_back(dynamic_cast<TBTWindow *>(NodeElement(south->Item(i))));
        return list;
    }
};

TEST_F(WindowBox, FixtureIsTheWritersOwnText) {
    tree = OpenProject(BoxFile);
    ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    const fs::path saved = scratch / "box600.kvd";
    ASSERT_TRUE(SaveProject(*tree, saved, scratch / "Templates"));
    EXPECT_EQ(ReadBytes(saved), ReadBytes(BoxFile));
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(WindowBox, AYearRunClosesTheBalanceAndFillsTheWindowRecords) {
    tree = OpenProject(BoxFile);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    TVariantData &v = Variant(0);
    kv::VariantRunTarget target(v);
    const kv::RunReport report = kv::RunVariantSimulation(target, true);
    for (const auto &b : ui.Boxes)
        ADD_FAILURE() << b.Text;
    ASSERT_EQ(report.Driver.HoursDone, 8760);
    EXPECT_EQ(v.ErrorCount, 0);
    const kv::ZoneRun &z = target.Model().Zones.at(0);
    ASSERT_EQ(z.Windows.size(), 2u);
    const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(z);
    EXPECT_GT(b.GrossJ, 1e10);
    EXPECT_NEAR(double(b.Residual()), 0, double(b.GrossJ) * 1e-12);
    EXPECT_GT(z.Summary.HeatingJ, 0);
    EXPECT_GT(z.Summary.CoolingJ, 0);

    // Every step's values in the windows' own records; the zone's transmitted solar is theirs.
    const std::vector<TBTWindow *> windows = Windows(0);
    ASSERT_EQ(windows.size(), 2u);
    const S_Var_BT_trans &r = windows[0]->Data;
    EXPECT_EQ(r.resItrans.size(), 8760u);
    EXPECT_EQ(r.resTnode[0].size(), 8760u);
    EXPECT_EQ(r.resTnode[2].size(), 8760u);
    EXPECT_TRUE(r.resTnode[3].empty());
    EXPECT_EQ(r.SolarRecalc, 0);
    EXPECT_NEAR(double(r.Ag), 6.0, 1e-12);
    const std::vector<Real> &zoneTrans = kv::ZoneRealSeries(
        AsZone(NodeElement(tree->GetFirstNode()->Item(0)->Item(0)))->ZoneData.ResultSeries,
        kv::ZoneSeriesSlot::resItrans);
    ASSERT_EQ(zoneTrans.size(), 8760u);
    Real sum = 0, zoneSum = 0;
    for (std::size_t h = 0; h < 8760; ++h) {
        sum += r.resItrans[h] + windows[1]->Data.resItrans[h];
        zoneSum += zoneTrans[h];
    }
    EXPECT_GT(sum, 1e6);
    EXPECT_NEAR(double(zoneSum), double(sum), double(sum) * 1e-12);
    // The glazing's U of a winter night lies near the rated value of clear double glazing.
    EXPECT_GT(r.Ug_h[100], 2.3L);
    EXPECT_LT(r.Ug_h[100], 3.3L);
    // An update pass after a change starts the windows' own series anew and appends nothing.
    AsZone(NodeElement(tree->GetFirstNode()->Item(0)->Item(0)))->T_INIT = "17.25";
    kv::VariantRunTarget update(v);
    kv::RunVariantSimulation(update, false);
    EXPECT_TRUE(windows[0]->Data.resItrans.empty());
    EXPECT_TRUE(windows[0]->Data.resTnode[0].empty());
    EXPECT_TRUE(windows[0]->Data.Ug_h.empty());
    // The zone totals take the windows: 12 m2 of glazing.
    EXPECT_NEAR(double(AsZone(NodeElement(tree->GetFirstNode()->Item(0)->Item(0)))
                           ->ZoneData.ZoneTotals.AreaWin),
                12.0, 1e-12);
}

// A run prepares the angles of incidence of its own hours: a week at the year's end holds the
// sun's angle in every hour the run and its result table read (the table joins the start to the
// hour before it), and the window's editor, which draws the year, finds the year again without
// losing the run's hourly U-value.
TEST_F(WindowBox, ALateWeeksRunReadsTheSunOfItsHoursAndLeavesTheEditorTheYear) {
    tree = OpenProject(BoxFile);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    TVariantData &v = Variant(0);
    v.STARTM = v.STOPM = 11;
    v.STARTD = 24;
    v.STOPD = 30;
    v.Calculate(tree->GetFirstNode()->Item(0));
    kv::VariantRunTarget target(v);
    const kv::RunReport report = kv::RunVariantSimulation(target, true);
    ASSERT_EQ(report.Outcome, kv::RunOutcome::Completed)
        << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    const S_Variant_Data &d = v.VarData;
    ASSERT_EQ(report.Driver.HoursDone, d.EndHour - d.StartHour);
    ASSERT_GT(d.StartHour, HoursPerYear - 24 * 8);
    TBTWindow *window = Windows(0)[0];
    S_Var_BT_trans &r = window->Data;
    const auto sun = [&](int h) {
        return HourIncidenceAngle(h, r.DegOrient, r.DegSlope, d.RefMeridian, d.Latitude,
                                  d.Longitude);
    };
    ASSERT_EQ(r.ai_h.size(), std::size_t{HoursPerYear});
    for (int h = d.StartHour - 1; h < std::min(d.EndHour + 1, HoursPerYear); ++h)
        ASSERT_EQ(r.ai_h[static_cast<std::size_t>(h)], sun(h)) << h;
    const std::vector<Real> runU = r.Ug_h;
    ASSERT_FALSE(runU.empty());

    EnsureWindowHourlyTables(r, v, window->OwnNode);
    for (int h : {0, 4000, d.StartHour - 30, d.StartHour, HoursPerYear - 1})
        EXPECT_EQ(r.ai_h[static_cast<std::size_t>(h)], sun(h)) << h;
    EXPECT_EQ(r.Ug_h, runU);
}

// A row of a result table shows one moment: the state at the row's time, the flows of the step
// ending there and the climate of the hour that step ran in. So the sun a row shows and the sun
// its window lets through come and go together, and the zone table's outdoor temperature is the
// one the step was driven by.
TEST_F(WindowBox, ResultRowsPairTheirClimateWithTheStepEndingThere) {
    tree = OpenProject(BoxFile);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    TVariantData &v = Variant(0);
    kv::VariantRunTarget target(v);
    ASSERT_EQ(kv::RunVariantSimulation(target, true).Driver.HoursDone, 8760);
    ASSERT_EQ(v.VarData.StepsPerHour, 1);
    const TBTWindow *window = Windows(0)[0];
    const WindowResultTable t(WindowResultInputOf(window->Data, window->OwnNode));
    ASSERT_EQ(t.DataRows(), 8761);
    int sunlit = 0, unpaired = 0;
    for (int r = 1; r < t.DataRows(); ++r) {
        const bool sun = t.Value(r, 3) + t.Value(r, 4) > 0; // Idir + Idif on the glazing
        const bool through = t.Value(r, 5) > 0;             // Itrans
        sunlit += sun;
        unpaired += sun != through;
    }
    EXPECT_GT(sunlit, 4000);
    EXPECT_EQ(unpaired, 0);
    EXPECT_EQ(t.Cell(2 + 8760, 1), "01.01/00:00 "); // the year's end

    TData_Zone *zone = AsZone(NodeElement(tree->GetFirstNode()->Item(0)->Item(0)));
    const ZoneHourlyTable z(ZoneHourlyInputOf(zone->ZoneData, v.VarData));
    ASSERT_EQ(z.DataRows(), 8761);
    const auto &climate = v.VarData.Climate.Values();
    for (int r : {1, 9, 14, 744, 745, 8760})
        EXPECT_EQ(z.Value(r, 2), climate[static_cast<std::size_t>(r - 1)].Te) << r;
    // January's heating is that of the year's first 744 steps.
    const std::vector<Real> &q =
        kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resQhc);
    Real january = 0;
    for (std::size_t k = 0; k < 744; ++k)
        january += std::max<Real>(q[k], 0);
    ZoneWalkInput walk = ZoneHourlyInputOf(zone->ZoneData, v.VarData).Walk;
    std::vector<Real> te;
    for (const ClimateHour &h : climate)
        te.push_back(h.Te);
    walk.TeHourly = &te;
    const ZoneMonthly m = SumZoneMonthly(WalkZoneResults(walk), 1);
    EXPECT_GT(january, 1e5);
    EXPECT_NEAR(double(m.HeatWh[0]), double(january), double(january) * 1e-12);
    EXPECT_NEAR(double(m.SimHours[0]), 744, 1e-12);
    EXPECT_NEAR(double(m.SimHours[11]), 744, 1e-12);
}

// The transfer walks the windows of the zone's folder of external elements: marked ones take the
// data and keep their own name, area, orientation and lock; the project is recalculated.
TEST_F(WindowBox, MarkedWindowsTakeTheDataAndKeepTheirOwn) {
    tree = OpenProject(BoxFile);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    const std::vector<TBTWindow *> w = Windows(0);
    TBTWindow *source = w[0], *target = w[1];
    kv::TreeNode *sourceNode = source->OwnNode;
    source->H = "2.2";
    source->CHO_FS = 2;
    source->ORDIFF = 1;
    source->TT = {{"8", "16", "1", "5", "1", "53", "0.5", "0.1", ""}};
    target->AREA = "4";
    target->DEG_ORIENT = "170";
    EXPECT_FALSE(AnyWindowMarked(sourceNode));
    EXPECT_EQ(TransferToMarkedWindows(*source, sourceNode), 0);
    EXPECT_EQ(ui.Boxes.back().Text, "No element selected !");

    target->SetMark();
    EXPECT_TRUE(AnyWindowMarked(sourceNode));
    source->Lock(); // a locked source does not lock its targets
    EXPECT_EQ(TransferToMarkedWindows(*source, sourceNode), 1);
    EXPECT_EQ(target->NAME, "East window");
    EXPECT_EQ(target->AREA, "4");
    EXPECT_EQ(target->DEG_ORIENT, "170");
    EXPECT_EQ(target->H, "2.2");
    EXPECT_EQ(target->ORDIFF, 1);
    EXPECT_EQ(target->TT.size(), 1u);
    EXPECT_TRUE(target->IsMarked());
    EXPECT_FALSE(target->IsAnyLock());
    // The recalculation rebuilt the target's numbers from its new inputs.
    EXPECT_NEAR(double(target->Data.Area), 4.0, 1e-12);
    EXPECT_NEAR(double(target->Data.H), 2.2, 1e-12);
    EXPECT_EQ(target->Data.Name, "East window");
    EXPECT_EQ(target->Data.DegOrient, 170);

    // A locked target stays as it was.
    source->H = "1.5";
    target->Lock();
    EXPECT_EQ(TransferToMarkedWindows(*source, sourceNode), 1);
    EXPECT_EQ(target->H, "2.2");
}

struct FrameLimit : RunEnv {};

// A frame U above what its films let through runs as the largest, 5.88, wherever the window is
// prepared: the file with 8.0 runs as the file with 5.88 typed into it; a frame U below the limit
// runs as given.
TEST_F(FrameLimit, AFrameUAboveTheLargestRunsAsTheLargest) {
    const auto frame = [&](const char *u) {
        return ExactFiguresOf(BoxFile, 0, {{"UFRM  = 0.0", std::string("UFRM  = ") + u},
                                           {"FFRM  = 0.0", "FFRM  = 20.0"}},
                              scratch / u);
    };
    const std::string above = frame("8.0");
    EXPECT_NE(above.find("zone"), std::string::npos) << above;
    EXPECT_EQ(above, frame("5.88"));
    EXPECT_NE(above, frame("5.0"));
}

} // namespace
