/*
 * Runs variant passes through RunVariantSimulation and checks what comes out: the outcome, the
 * boxes, the message list, the record and the order of the target's hooks. A stub target stands in
 * for the project: it logs its hooks by name, builds a small model that the real driver computes,
 * and has switches that bring about refusals, errors and a stop. A full run goes from the settings
 * and zones through the climate, the model and a first check to the hours, then stores and checks
 * again; an update pass leaves out the climate and the hours. The message list, SolarRecalcAll,
 * the current tree and the resolver are global, so the fixture or the test that sets a pointer or
 * resolver takes it back before its own objects are gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "EngineTestModel.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/TreeNode.h"
#include "core/run/Run.h"
#include "core/run/RunVariant.h"
#include "core/variant/VariantElement.h"

using namespace kv;
using namespace kv::test;

namespace {

// A variant of one box zone that writes down every hook the pass calls.
class StubTarget : public RunTarget {
public:
    // Built once with the target; each BuildModel call hands the same climate to BoxRun.
    StubTarget() : climate(ConstantClimate(0)) {}

    bool ClimateMissing() const override { return climateMissing; }
    bool Locked() const override { return locked; }
    RunRecord &Record() override { return record; }
    void TransferSimSettings() override { calls.push_back("transfer"); }
    // One zone, so a hook called per zone appears once per sweep in the log, and the stubs can
    // ignore the zone index they are given.
    int CollectZones() override {
        calls.push_back("zones");
        return 1;
    }
    ClimateLoadResult LoadClimate() override {
        calls.push_back("climate");
        return climateResult;
    }
    void CollectZoneElements(int) override { calls.push_back("collect"); }
    void RefreshVariantCopy(int) override { calls.push_back("copy"); }
    void UpdateIrradianceFlags(int) override { calls.push_back("flags"); }
    void FindZoneLoads(int) override { calls.push_back("loads"); }
    void SumZoneTotals(int) override { calls.push_back("totals"); }
    // Adds to the caller's sums instead of setting them, as several zones would share them. With
    // the single zone here the record ends at 0 + 150 and 0 + 50. This hook leaves no entry in the
    // log.
    void AddZoneVolumeArea(int, Real &volume, Real &area) override {
        volume += 150;
        area += 50;
    }
    void CalculateThermalBridges(int) override { calls.push_back("bridges"); }
    void ClearZoneResults(int) override { calls.push_back("clear"); }
    // Builds the model anew for each pass but keeps it in a member, so the returned reference
    // stays valid and tests can read the zone's summary and series after the run. The set point
    // covers the whole year although the run ends at `hours`, so any period up to a year has its
    // values.
    VariantRun &BuildModel() override {
        calls.push_back("model");
        model = BoxRun(climate, BoxZone(WallLayers(), 12));
        model.Settings.EndHour = hours;
        auto &z = model.Zones[0];
        z.Heating = true;
        setPoint.assign(HoursPerYear, 20);
        z.HeatSetPoint = setPoint;
        return model;
    }
    bool AllInputFormsAccepted() override { return formsAccepted; }
    // Stops from inside the hour loop, as a user would: with stopAfter = 10 the request comes when
    // ten hours are reported done. The default of -1 matches no count of hours, so the run goes to
    // its end.
    void ShowProgress(int done, int) override {
        ++progressCalls;
        if (done == stopAfter) {
            RequestRunStop(); // what STOP does
        }
    }
    void StoreResults(const DriverResult &) override { calls.push_back("store"); }
    void RefreshResultEditors(int) override { calls.push_back("editors"); }
    // Adds its errors at every call, so ErrorCount also tells how often the check ran since the
    // counters restarted. PassActive is noted here because it can be seen as true only from within
    // the pass.
    void CheckPlausibility(int) override {
        calls.push_back("check");
        record.ErrorCount += checkErrors;
        insidePass = PassActive();
    }
    void ShowZoneResults() override { calls.push_back("zoneresults"); }
    void UpdateStatusPanel() override { calls.push_back("status"); }
    bool VariantWindowOpen() override { return windowOpen; }
    void FillElementTable() override { calls.push_back("table"); }
    void WriteSummaryReport() override { calls.push_back("summary"); }

    std::vector<ClimateHour> climate;
    std::vector<Real> setPoint;
    VariantRun model;
    RunRecord record;
    ClimateLoadResult climateResult;
    // The defaults describe a variant that runs through without a refusal or a question; a test
    // changes just the switch it is about.
    bool climateMissing = false, locked = false, formsAccepted = true, windowOpen = true;
    int hours = 24, stopAfter = -1, checkErrors = 0, progressCalls = 0;
    bool insidePass = false;
    // Hook names in the order they were called. They pile up over passes until a test clears them.
    std::vector<std::string> calls;
};

// Asks only whether a hook was called at all; tests that care about the order compare the log
// itself.
bool Contains(const std::vector<std::string> &v, const std::string &s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// SolarRecalcAll starts at 1 so that a test can see whether a pass consumed it. The message list
// is a member of the fixture, so TearDown must unhook it while it still exists.
class RunEntry : public ::testing::Test {
protected:
    void SetUp() override {
        SetTreeMessageList(&messages);
        SolarRecalcAll = 1;
    }
    void TearDown() override { SetTreeMessageList(nullptr); }
    MessageList messages;
    ScriptedUiPort ui;
    StubTarget target;
};

// An empty log shows that the lock is looked at before the first hook, so a locked variant is left
// untouched.
TEST_F(RunEntry, LockedVariantIsRefusedWithoutPassOrRefresh) {
    target.locked = true;
    const RunReport r = RunVariantSimulation(target, true);
    EXPECT_EQ(r.Outcome, RunOutcome::Locked);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_EQ(ui.Boxes[0].Text, "Building-Node is locked! No calculation possible.");
    EXPECT_TRUE(target.calls.empty()); // no driver, no status panel, no table, no report
    EXPECT_EQ(CurrentRunState(), RunState::Idle);
}

// The load said it once: a run is refused with one titled box, an update pass checks silently
// (the check writes the missing climate as an error).
TEST_F(RunEntry, MissingClimateRefusesTheRunWithOneBoxAndLetsTheUpdatePassCheck) {
    target.climateMissing = true;
    EXPECT_EQ(RunVariantSimulation(target, true).Outcome, RunOutcome::ClimateMissing);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_EQ(ui.Boxes[0].Text, "Climate file not found! Check path and filename.");
    EXPECT_TRUE(target.calls.empty());

    // Only the boxes need clearing here: the refused run called no hook, so what the log holds
    // below comes from the update pass alone.
    ui.Clear();
    EXPECT_EQ(RunVariantSimulation(target, false).Outcome, RunOutcome::Completed);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(Contains(target.calls, "check"));
    EXPECT_FALSE(Contains(target.calls, "climate"));
}

// Each START decides on its own check, before its first hour: the count an earlier pass left
// neither refuses it nor lets it run.
TEST_F(RunEntry, TheCheckOfTheStartItselfDecidesBeforeTheFirstHour) {
    target.record.ErrorCount = 1; // left by an earlier pass
    EXPECT_EQ(RunVariantSimulation(target, true).Outcome, RunOutcome::Completed);
    EXPECT_GT(target.progressCalls, 0);
    EXPECT_EQ(target.record.ErrorCount, 0);

    // The first run completed, so its "store" entry and its progress count must go, or the checks
    // below would see them instead of the refused run's.
    ui.Clear();
    target.calls.clear();
    target.progressCalls = 0;
    target.checkErrors = 1;
    const RunReport r = RunVariantSimulation(target, true);
    EXPECT_EQ(r.Outcome, RunOutcome::ErrorsExist);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_EQ(ui.Boxes[0].Text, " Error(s) exists! \r\n\n No simulation possible! \r\n\n Check "
                                "messages for further informations.");
    EXPECT_EQ(target.progressCalls, 0); // no hour loop
    EXPECT_TRUE(Contains(target.calls, "check"));
    EXPECT_FALSE(Contains(target.calls, "store"));
    // Restarted at 0, then one check of one zone adding 1: the run was refused after a single
    // sweep of the check.
    EXPECT_EQ(target.record.ErrorCount, 1);
    EXPECT_EQ(CurrentRunState(), RunState::Idle);
}

TEST_F(RunEntry, UpdatePassPreparesClearsAndChecksWithoutClimateOrLoop) {
    target.record.ErrorCount = 3; // an update pass is not refused by errors: it checks again
    const RunReport r = RunVariantSimulation(target, false);
    EXPECT_EQ(r.Outcome, RunOutcome::Completed);
    // Compared as a whole, so a hook that is missing, added or moved fails the test. There is no
    // "climate" entry, while "store" is called even though no hour was computed.
    const std::vector<std::string> expected = {
        "transfer", "zones",       "collect", "copy",  "flags",  "loads",
        "totals",   "bridges",     "clear",   "model", "store",  "editors",
        "check",    "zoneresults", "status",  "table", "summary"};
    EXPECT_EQ(target.calls, expected);
    EXPECT_EQ(target.record.ErrorCount, 0); // counters restart at the first zone
    EXPECT_EQ(target.record.TotalVolume, 150);
    EXPECT_EQ(target.record.TotalArea, 50);
    EXPECT_EQ(target.record.ResultsValid, 0);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_TRUE(messages.Lines().empty());
    EXPECT_TRUE(target.insidePass);
    EXPECT_FALSE(PassActive());
    EXPECT_EQ(SolarRecalcAll, 1); // only a run consumes it
}

TEST_F(RunEntry, CompletedRunReportsAndMarksResultsValid) {
    const RunReport r = RunVariantSimulation(target, true);
    ASSERT_EQ(r.Outcome, RunOutcome::Completed);
    EXPECT_EQ(target.calls.front(), "transfer");
    // The log is transfer, zones, climate: the climate is loaded once the zones are known and
    // before their elements are collected.
    EXPECT_EQ(target.calls[2], "climate");
    EXPECT_EQ(target.record.ResultsValid, 1);
    EXPECT_EQ(target.record.HourCounter, 25); // 2 in the first hour, then one more per hour
    EXPECT_EQ(ui.Progress.size(), 25u);       // each hour, then the end
    // A lower bound, since the run may let the events through more often than once an hour.
    EXPECT_GE(ui.ProcessEventsCalls, 24);
    EXPECT_EQ(target.progressCalls, 24);
    EXPECT_EQ(SolarRecalcAll, 0);
    EXPECT_GT(target.record.HeatingEnergy, 0);
    // The record's energy has to be the zone's own sum, which ties the written record to the model
    // the driver computed.
    EXPECT_NEAR(target.record.HeatingEnergy, target.model.Zones[0].Summary.HeatingEnergyWh, 1e-9);
    const auto texts = messages.Texts();
    ASSERT_GE(texts.size(), 8u);
    EXPECT_EQ(texts[0], " Update forms ...");
    EXPECT_EQ(texts[1], " ************** SIMULATION FINISHED **************");
    EXPECT_EQ(texts[2], " Simulation-hours: 24");
    EXPECT_EQ(messages.Lines()[1].kind, MessageKindSuccess);
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(CurrentRunState(), RunState::Idle);
}

TEST_F(RunEntry, UserStopReportsHoursAndClearsTheFlag) {
    target.hours = 100;
    target.stopAfter = 10;
    const RunReport r = RunVariantSimulation(target, true);
    EXPECT_EQ(r.Outcome, RunOutcome::StoppedByUser);
    // Ten of the hundred hours were done when the stop came. They count as results: the record is
    // marked valid and the zone's series below holds 10 values, not 100.
    EXPECT_EQ(r.Driver.HoursDone, 10);
    const auto texts = messages.Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 2], " ********** SIMULATION ABORTED BY USER **********");
    EXPECT_EQ(texts.back(), " Simulation-hours: 10");
    EXPECT_EQ(target.record.ResultsValid, 1);
    EXPECT_EQ(CurrentRunState(), RunState::Idle);
    EXPECT_EQ(target.model.Zones[0].Series.resQhc.size(), 10u);
}

TEST_F(RunEntry, DeclinedQuestionAboutOpenFormsEndsThePass) {
    target.formsAccepted = false;
    // The scripted answer is what the question box will return; No ends the pass before its first
    // hour.
    ui.Script({MsgAnswer::No});
    EXPECT_EQ(RunVariantSimulation(target, true).Outcome, RunOutcome::FormsNotAccepted);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, " SIMULATION WARNING");
    EXPECT_EQ(ui.Boxes[0].Text, "Not all open input forms have been updated.\r\n\r\nWould you "
                                "like to start the simulation anyway?");
    EXPECT_EQ(target.progressCalls, 0);

    // The forms are still not accepted, so the question comes again and the answer alone makes the
    // difference.
    ui.Clear();
    ui.Script({MsgAnswer::Yes});
    EXPECT_EQ(RunVariantSimulation(target, true).Outcome, RunOutcome::Completed);
}

TEST_F(RunEntry, ClimateLoadFailureShowsItsMessage) {
    target.climateResult.Status = ClimateLoadStatus::BadLineCount;
    target.climateResult.Message = " More or less than 8760 data-lines in climate file: <x.try> "
                                   "\r\n\n Climate file not accepted!";
    target.climateResult.SolarRecalcAll = true;
    // Set to 0 against the fixture's 1, so that the 1 expected below can only come from the load
    // result: its wish to recompute the sun is taken over even when the load fails.
    SolarRecalcAll = 0;
    EXPECT_EQ(RunVariantSimulation(target, true).Outcome, RunOutcome::ClimateLoadFailed);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, target.climateResult.Message);
    EXPECT_EQ(SolarRecalcAll, 1);
    // The pass ends at the climate hook, before any element is collected.
    EXPECT_FALSE(Contains(target.calls, "collect"));
}

TEST_F(RunEntry, FailedElementStepAbortsWithConvergenceBox) {
    // A layer without conductivity cannot be built: the run ends before its first hour.
    target.hours = 5;
    struct BrokenTarget : StubTarget {
        // Lets the stub build its valid model first and then spoils one layer of the fourth opaque
        // element, so that this layer is the only cause of the failure.
        VariantRun &BuildModel() override {
            StubTarget::BuildModel();
            model.Zones[0].Opaque[3].Layers[0].conductivity = 0;
            return model;
        }
    } broken;
    const RunReport r = RunVariantSimulation(broken, true);
    EXPECT_EQ(r.Outcome, RunOutcome::Failed);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, " SIMULATION - ERROR !!!");
    // A search backwards from position 0 can match only at the start, so this tests the beginning
    // of the text and leaves the rest open.
    EXPECT_EQ(ui.Boxes[0].Text.rfind("CONVERGENCE PROBLEM !!!", 0), 0u);
    const auto texts = messages.Texts();
    // Exactly two lines: neither the form update nor the report of a finished run is written after
    // a failure.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], " ************** SIMULATION ABORTED **************");
    EXPECT_EQ(texts[1], " Abnormal termination!");
    EXPECT_EQ(broken.record.ResultsValid, 0);
}

TEST_F(RunEntry, ErrorsFoundAfterTheRunShowTheErrorBoxInsteadOfTheReport) {
    // A check that finds errors only in what the hours left.
    struct AfterHours : StubTarget {
        void CheckPlausibility(int z) override {
            StubTarget::CheckPlausibility(z);
            // The "store" entry tells the check after the hours from the one before them. The
            // first adds 0 and lets the hours begin, the second adds 2, and the outcome is still
            // Completed because the hours themselves went through.
            if (Contains(calls, "store"))
                record.ErrorCount += 2;
        }
    } target;
    EXPECT_EQ(RunVariantSimulation(target, true).Outcome, RunOutcome::Completed);
    for (const auto &t : messages.Texts())
        EXPECT_NE(t, " ************** SIMULATION FINISHED **************");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
    EXPECT_EQ(ui.Boxes[0].Text, " Error(s) exists! \r\n\n No simulation possible! \r\n\n Check "
                                "messages for further informations.");
}

TEST_F(RunEntry, NoPassStartsInsideAPass) {
    struct Nested : StubTarget {
        void CheckPlausibility(int z) override {
            StubTarget::CheckPlausibility(z);
            // Starts a pass on the same target from within its own check. The refusal also keeps
            // this from recursing without end.
            inner = RunVariantSimulation(*this, false).Outcome;
        }
        // Starts as Completed, so PassActive can only have come from the inner call.
        RunOutcome inner = RunOutcome::Completed;
    } nested;
    EXPECT_EQ(RunVariantSimulation(nested, false).Outcome, RunOutcome::Completed);
    EXPECT_EQ(nested.inner, RunOutcome::PassActive);
}

// An update pass asked for during a pass waits for its end; when a failed allocation ends that
// pass, the pass asked for goes with it rather than run after some later pass, perhaps of another
// project whose node lies where the one asked for lay.
TEST_F(RunEntry, APassAskedForDuringAPassThatRanOutOfMemoryGoesWithIt) {
    ProjectTree tree;
    SetCurrentProjectTree(&tree);
    TreeNode *asked = tree.Add("Building / Variant");
    int resolved = 0;
    // Counts how often a node is turned into a target. A waiting pass is known only by its node,
    // so this count shows whether it was run.
    SetRunTargetResolver([&resolved](TreeNode *) -> std::unique_ptr<RunTarget> {
        ++resolved;
        return std::make_unique<StubTarget>();
    });
    struct Failing : StubTarget {
        void CheckPlausibility(int z) override {
            StubTarget::CheckPlausibility(z);
            // The request has to come before the throw, so that it is already waiting when the
            // allocation failure ends the pass.
            RunVariantSimulation(asked, false);
            throw std::bad_alloc();
        }
        TreeNode *asked = nullptr;
    };
    // Both kinds of pass must drop the request. The exception is not caught here, so the entry
    // itself has to return normally from it.
    for (const bool run : {true, false}) {
        Failing failing;
        failing.asked = asked;
        RunVariantSimulation(failing, run);
        // Taken after the failing pass, so only what the next pass sets off is compared: a request
        // that had survived would raise the count by one at that pass's end.
        const int afterFailing = resolved;
        StubTarget next;
        EXPECT_EQ(RunVariantSimulation(next, false).Outcome, RunOutcome::Completed);
        EXPECT_EQ(resolved, afterFailing) << (run ? "run" : "update pass");
    }
    // The resolver refers to the local counter and the current tree is a local too, so both are
    // taken back before the test returns.
    UninstallRunEntry();
    SetCurrentProjectTree(nullptr);
}

TEST_F(RunEntry, NodeOutsideAVariantIsAnAssertion) {
    // Turns the fatal assertion into an exception that the test can catch.
    ThrowingFatalAssert guard;
    SetRunTargetResolver([](TreeNode *) -> std::unique_ptr<RunTarget> { return nullptr; });
    EXPECT_THROW(RunVariantSimulation(static_cast<TreeNode *>(nullptr), true), FatalAssertError);
    // The same null node with a resolver that does give a target: no assertion now, so it is the
    // resolver's answer that decides, not the node. The locked target ends the pass at once and
    // shows that an update pass is refused by the lock as well.
    SetRunTargetResolver([](TreeNode *) -> std::unique_ptr<RunTarget> {
        auto t = std::make_unique<StubTarget>();
        t->locked = true;
        return t;
    });
    ui.Clear();
    RunVariantSimulation(static_cast<TreeNode *>(nullptr), false);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Building-Node is locked! No calculation possible.");
    UninstallRunEntry();
}

// The target over the tree's variant element: refusals from its flags, the settings converted at
// the entry and the run part of its record written back after the pass.
TEST_F(RunEntry, VariantElementTargetConvertsSettingsAndWritesTheRecordBack) {
    TVariantData variant;
    // The pass turns TSTEP 3 into 12 steps per hour. The valid mark and the volume of 99 are there
    // to be overwritten: no zone was added to this variant, so its volume comes out as 0.
    variant.TSTEP = 3;
    variant.VarData.ResultsValid = 1;
    variant.VarData.TotalVolume = 99;
    VariantRunTarget t(variant);
    EXPECT_EQ(RunVariantSimulation(t, false).Outcome, RunOutcome::Completed);
    EXPECT_EQ(variant.VarData.StepsPerHour, 12);
    EXPECT_EQ(variant.VarData.ResultsValid, 0);
    EXPECT_EQ(variant.VarData.TotalVolume, 0);

    variant.Lock();
    // Each case gets a new target made after its flag is set, so the test does not depend on when
    // a target reads the flags.
    VariantRunTarget locked(variant);
    EXPECT_EQ(RunVariantSimulation(locked, true).Outcome, RunOutcome::Locked);
    // With the lock left on, two refusals would apply at once and the outcome would not show that
    // the missing climate was seen.
    variant.Unlock();
    variant.ClimateMissing = 1;
    VariantRunTarget missing(variant);
    EXPECT_EQ(RunVariantSimulation(missing, true).Outcome, RunOutcome::ClimateMissing);
}

} // namespace
