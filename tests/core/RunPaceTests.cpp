// A run lets the user's events through in every part of its work, not only between its hours:
// template 1 made three rooms, run through the program's own run entry and target with a port
// that notes each time the events were let through and can press STOP there.
#include "ProjectTestSupport.h"

#include <functional>
#include <map>
#include <vector>

#include "../../tools/ScaleProject.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/RunState.h"
#include "core/tree/Loading.h"
#include "core/window/WindowRecord.h"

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
