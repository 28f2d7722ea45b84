// A run lets the user's events through in every part of its work, not only between its hours:
// template 1 made three rooms, run through the program's own run entry and target with a port
// that notes each time the events were let through and can press STOP there.
#include "../WorkClocks.h"
#include "ProjectTestSupport.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../tools/ScaleProject.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueHourResults.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/tree/Loading.h"
#include "core/window/WindowElement.h"
#include "core/window/WindowRecord.h"
#include "core/window/WindowResultViews.h"

using namespace projtest;

namespace {

using kv::WorkPhase;

// Notes, for each part of the run, how often the events were let through and how many units the
// part counted; presses STOP (as the STOP button does) the first time `stopIn` lets them through,
// and notes whether the program still counted as running (closing the project refused) each time
// the events were let through after that.
struct PacePort : kv::ScriptedUiPort {
    std::map<WorkPhase, int> calls;
    std::map<WorkPhase, int> units;
    // How often a part's progress went back (the gauge swept it again from the start).
    std::map<WorkPhase, int> sweptAgain;
    std::map<WorkPhase, int> lastDone;
    WorkPhase stopIn = WorkPhase::None;
    bool pressed = false;
    int afterStop = 0, idleAfterStop = 0;
    void ShowWorkProgress(int done, int total) override { Note(done, total); }
    void ShowRunProgress(int done, int total) override {
        kv::ScriptedUiPort::ShowRunProgress(done, total);
        Note(done, total);
    }
    void processEvents() override {
        kv::ScriptedUiPort::processEvents();
        const WorkPhase phase = kv::CurrentWorkPhase();
        ++calls[phase];
        if (pressed) {
            ++afterStop;
            idleAfterStop += !kv::RunBusy();
        }
        if (phase == stopIn && !pressed) {
            pressed = true;
            kv::RequestRunStop();
        }
    }
    void Note(int done, int total) {
        if (done <= 0)
            return;
        const WorkPhase phase = kv::CurrentWorkPhase();
        units[phase] = std::max(units[phase], total);
        sweptAgain[phase] += done < lastDone[phase];
        lastDone[phase] = done;
    }
};

struct RunPace : RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;
    TVariantData *variant = nullptr;
    void SetUp() override {
        RunEnv::SetUp();
        const fs::path project = scratch / "three.kvd";
        ASSERT_EQ(kv::scale::Make("--zones", 3,
                                  fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd", project),
                  0);
        tree = OpenProject(project);
        ASSERT_TRUE(tree);
        RefreshElementStates();
        variant = FindVariantData(tree->GetFirstNode()->Item(0));
        ASSERT_NE(variant, nullptr);
    }
    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }
    kv::RunReport Run() {
        kv::VariantRunTarget target(*variant);
        return kv::RunVariantSimulation(target, true);
    }
};

const WorkPhase Parts[] = {WorkPhase::Preparing, WorkPhase::Reserving, WorkPhase::Irradiance,
                           WorkPhase::Hours,     WorkPhase::Storing,   WorkPhase::Updating};

// Each part lets the events through at least once per unit it counts (a zone, a week of sun, an
// hour) and shows how far it came in one sweep: the parts that pass over the zones twice
// (preparing and building the model, counting and reserving, closing and storing the series)
// count both passes as one.
TEST_F(RunPace, EveryPartOfARunLetsTheEventsThroughOncePerUnit) {
    PacePort port;
    ASSERT_EQ(Run().Outcome, kv::RunOutcome::Completed);
    const std::map<WorkPhase, int> units = {{WorkPhase::Preparing, 6},   {WorkPhase::Reserving, 6},
                                            {WorkPhase::Irradiance, 53}, {WorkPhase::Hours, 8760},
                                            {WorkPhase::Storing, 6},     {WorkPhase::Updating, 3}};
    for (WorkPhase part : Parts) {
        SCOPED_TRACE(kv::WorkPhaseName(part));
        EXPECT_EQ(port.units[part], units.at(part));
        EXPECT_GE(port.calls[part], units.at(part));
        EXPECT_EQ(port.sweptAgain[part], 0);
        EXPECT_EQ(port.lastDone[part], units.at(part));
    }
    EXPECT_EQ(kv::CurrentWorkPhase(), WorkPhase::None);
    EXPECT_EQ(port.Progress.back(), (std::pair<int, int>{0, 0})); // the gauge goes at the end
}

// A zone's preparation and the reservation of its series are pieces of their own within the
// zone, not one unit: the first touch of fresh memory is the system's work, slow on some systems,
// and a zone of many elements would otherwise hold the events for all of them. With a clock on
// which every look ends a piece, the events go through more often than once a zone.
TEST_F(RunPace, AZonesPreparationAndReservationLetTheEventsThroughWithinTheZone) {
    const worktime::ClockInstalled everyLookAPiece(kv::WorkPieceTime);
    PacePort port;
    ASSERT_EQ(Run().Outcome, kv::RunOutcome::Completed);
    int zones = 0, elements = 0;
    for (kv::TreeNode *node : tree->AllNodes())
        if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(node))) {
            ++zones;
            elements += static_cast<int>(zone->OpakRecords.size() + zone->WindowRecords.size());
        }
    ASSERT_EQ(zones, 3);
    // Each opaque element and window prepared is a point; every few points a look at the clock.
    EXPECT_GE(port.calls[WorkPhase::Preparing],
              port.units[WorkPhase::Preparing] + elements / static_cast<int>(kv::WorkPointsPerLook));
    // Each kind's series reserved is a point: a zone has more kinds than points between looks.
    EXPECT_GE(port.calls[WorkPhase::Reserving], port.units[WorkPhase::Reserving] + zones);
}

// STOP in a part before the hours ends the run there, without results and with the same message
// as a stop between hours; in the hours it ends the run after the hour; after the hours the
// results are whole and stored whole. The run after any of them gives the figures of a run never
// stopped.
TEST_F(RunPace, StopInEveryPartIsHonoured) {
    std::vector<Real> reference;
    {
        PacePort port;
        ASSERT_EQ(Run().Outcome, kv::RunOutcome::Completed);
        reference = ZoneLoads(*tree);
    }
    for (WorkPhase part : Parts) {
        SCOPED_TRACE(kv::WorkPhaseName(part));
        const bool before = part<WorkPhase::Hours, after = part> WorkPhase::Hours;
        {
            PacePort port;
            port.stopIn = part;
            const kv::RunReport r = Run();
            ASSERT_TRUE(port.pressed);
            // The run went on to the end of its pass, letting the events through, and counted
            // as running till then.
            EXPECT_GT(port.afterStop, 0);
            EXPECT_EQ(port.idleAfterStop, 0);
            EXPECT_EQ(r.Outcome, after ? kv::RunOutcome::Completed : kv::RunOutcome::StoppedByUser);
            EXPECT_EQ(r.Driver.HoursDone, before ? 0 : after ? 8760 : 1);
            EXPECT_EQ(variant->VarData.ResultsValid, before ? 0 : 1);
            // No part of the run after the stop went on.
            for (WorkPhase later : Parts) {
                if (before && later > part && later <= WorkPhase::Hours) {
                    EXPECT_EQ(port.units[later], 0) << kv::WorkPhaseName(later);
                }
            }
            const std::vector<std::string> texts = messages.Texts();
            if (!after) {
                ASSERT_GE(texts.size(), 2u);
                EXPECT_EQ(texts[texts.size() - 2],
                          " ********** SIMULATION ABORTED BY USER **********");
                EXPECT_EQ(texts.back(), " Simulation-hours: " + std::to_string(before ? 0 : 1));
            }
            EXPECT_EQ(kv::CurrentRunState(), kv::RunState::Idle);
            EXPECT_EQ(port.Progress.back(), (std::pair<int, int>{0, 0}));
        }
        PacePort port;
        ASSERT_EQ(Run().Outcome, kv::RunOutcome::Completed);
        EXPECT_EQ(ZoneLoads(*tree), reference);
    }
}

// STOP in the hours is answered within a few pieces a zone, every look at the clock a piece's
// time after the one before: what is left after the hour (the series closed and stored, the
// windows refreshed, the check) is a few pieces of each zone, nothing that grows with the size of
// the variant's inputs.
TEST_F(RunPace, StopInTheHoursLeavesTheRunWithinAFewPiecesAZone) {
    const worktime::ClockInstalled everyLookAPiece(kv::WorkPieceTime);
    PacePort port;
    port.stopIn = WorkPhase::Hours;
    ASSERT_EQ(Run().Outcome, kv::RunOutcome::StoppedByUser);
    ASSERT_TRUE(port.pressed);
    EXPECT_GT(port.afterStop, 0);
    EXPECT_LE(port.afterStop, 4 * 3 + 8);
    EXPECT_EQ(variant->VarData.ResultsValid, 1);
}

// STOP while the irradiance is computed leaves no surface a year that the START began: each goes
// unfilled, as if never begun, and the next START computes it whole.
TEST_F(RunPace, StopInTheIrradianceLeavesNoYearBegun) {
    const auto years = [this] {
        std::vector<std::size_t> sizes;
        for (kv::TreeNode *node : tree->AllNodes())
            if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(node))) {
                for (const S_Var_BT_opak *r : zone->OpakRecords)
                    sizes.insert(sizes.end(), {r->IrrBeam.size(), r->IrrDiffuse.size()});
                for (const S_Var_BT_trans *r : zone->WindowRecords)
                    sizes.insert(sizes.end(), {r->Idir_h.size(), r->Idif_h.size()});
            }
        return sizes;
    };
    {
        PacePort port;
        port.stopIn = WorkPhase::Irradiance;
        ASSERT_EQ(Run().Outcome, kv::RunOutcome::StoppedByUser);
        ASSERT_TRUE(port.pressed);
        EXPECT_LT(port.lastDone[WorkPhase::Irradiance], 53);
    }
    const std::vector<std::size_t> stopped = years();
    ASSERT_FALSE(stopped.empty());
    for (std::size_t n : stopped)
        EXPECT_EQ(n, 0u);
    PacePort port;
    ASSERT_EQ(Run().Outcome, kv::RunOutcome::Completed);
    for (std::size_t n : years())
        EXPECT_EQ(n, std::size_t{HoursPerYear});
}

} // namespace

namespace {

// Notes at each let-through how many hours of irradiance the run's surfaces hold: the most, and
// the most they grew by between two let-throughs.
struct IrradiancePort : kv::ScriptedUiPort {
    const kv::VariantRunTarget *target = nullptr;
    std::size_t held = 0, mostHeld = 0, mostGrown = 0, surfaces = 0;
    void processEvents() override {
        std::size_t now = 0, counted = 0;
        for (const kv::ZoneRun &zone : target->Model().Zones) {
            for (const kv::OpaqueRun &e : zone.Opaque)
                now += e.IrrBeam.size() + e.IrrDiffuse.size();
            for (const kv::WindowRun &w : zone.Windows)
                now += w.IrrBeam.size() + w.IrrDiffuse.size();
            counted += zone.Opaque.size() + zone.Windows.size();
        }
        mostGrown = std::max(mostGrown, now > held ? now - held : 0);
        held = now;
        mostHeld = std::max(mostHeld, now);
        surfaces = std::max(surfaces, counted);
    }
};

// Every cell of a result table.
std::vector<std::string> Cells(const kv::ResultTable &table) {
    std::vector<std::string> cells;
    for (int r = 0; r < table.Rows(); ++r)
        for (int c = 0; c < table.Columns(); ++c)
            cells.push_back(table.Cell(r, c));
    return cells;
}

// The year `series` stands for: its hours, zeros after them.
std::vector<Real> WholeYear(std::vector<Real> series) {
    series.resize(HoursPerYear, 0);
    return series;
}

// A START over a week computes a week of each surface's irradiance and writes nothing of the
// rest of the year, which at a few thousand surfaces was a gigabyte of zeros in one piece: between
// two let-throughs the surfaces' irradiance grows by the hours of one part of it at most, and
// each holds the hours up to the period's end after the run. The element tables read the hours
// after them as the zeros they stand for, and a START over the year then computes the year anew,
// whatever the flags of the irradiance say.
TEST_F(RunPace, AWeeksRunHoldsTheWeeksIrradianceAndNothingOfTheRestOfTheYear) {
    std::vector<Real> yearLoads;
    {
        PacePort port;
        ASSERT_EQ(Run().Outcome, kv::RunOutcome::Completed);
        yearLoads = ZoneLoads(*tree);
    }
    const fs::path week = scratch / "week.kvd";
    std::string text = ReadBytes(scratch / "three.kvd");
    for (const auto &[from, to] :
         {std::pair<std::string, std::string>{"STOPD     = 30", "STOPD     = 6"},
          {"STOPM     = 11", "STOPM     = 0"}}) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    {
        std::ofstream out(week, std::ios::binary);
        out << text;
    }
    tree = OpenProject(week);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    variant = FindVariantData(tree->GetFirstNode()->Item(0));
    ASSERT_NE(variant, nullptr);
    constexpr std::size_t WeekHours = 7 * 24;
    {
        IrradiancePort port;
        kv::VariantRunTarget target(*variant);
        port.target = &target;
        ASSERT_EQ(kv::RunVariantSimulation(target, true).Outcome, kv::RunOutcome::Completed);
        ASSERT_EQ(target.Model().Settings.EndHour, static_cast<int>(WeekHours));
        ASSERT_GT(port.surfaces, 0u);
        EXPECT_LE(port.mostGrown, port.surfaces * 2 * WeekHours);
        EXPECT_EQ(port.mostHeld, port.surfaces * 2 * WeekHours);
    }
    int opaque = 0, windows = 0;
    for (kv::TreeNode *node : tree->AllNodes()) {
        if (auto *e = dynamic_cast<TBTopak *>(NodeElement(node))) {
            S_Var_BT_opak &r = e->Data;
            ASSERT_EQ(r.IrrBeam.size(), WeekHours);
            ASSERT_EQ(r.IrrDiffuse.size(), WeekHours);
            if (!kv::OpakHourResultsShown(r, node))
                continue;
            const std::vector<std::string> shown =
                Cells(kv::OpakHourTable(kv::OpakHourInputOf(*e, node)));
            r.IrrBeam = WholeYear(r.IrrBeam);
            r.IrrDiffuse = WholeYear(r.IrrDiffuse);
            EXPECT_EQ(shown, Cells(kv::OpakHourTable(kv::OpakHourInputOf(*e, node))));
            r.IrrBeam.resize(WeekHours);
            r.IrrDiffuse.resize(WeekHours);
            ++opaque;
        } else if (auto *w = dynamic_cast<TBTWindow *>(NodeElement(node))) {
            S_Var_BT_trans &r = w->Data;
            ASSERT_EQ(r.Idir_h.size(), WeekHours);
            ASSERT_EQ(r.Idif_h.size(), WeekHours);
            const std::vector<std::string> shown =
                Cells(WindowResultTable(WindowResultInputOf(r, node)));
            r.Idir_h = WholeYear(r.Idir_h);
            r.Idif_h = WholeYear(r.Idif_h);
            EXPECT_EQ(shown, Cells(WindowResultTable(WindowResultInputOf(r, node))));
            r.Idir_h.resize(WeekHours);
            r.Idif_h.resize(WeekHours);
            ++windows;
        }
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(windows, 0);
    // The week's irradiance stands for no year, whatever the flags say after a run.
    SolarRecalcAll = 0;
    variant->STOPD = 30;
    variant->STOPM = 11;
    PacePort port;
    ASSERT_EQ(Run().Outcome, kv::RunOutcome::Completed);
    EXPECT_EQ(ZoneLoads(*tree), yearLoads);
}

} // namespace
