#include "core/run/Run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <system_error>
#include <vector>

#include "core/base/AllocationFault.h"
#include "core/base/Calendar.h"
#include "core/base/FreeMemory.h"
#include "core/base/HugePageHeap.h"
#include "core/base/Real.h"
#include "core/base/Text.h"
#include "core/platform/EditorWindow.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"

namespace kv {

namespace {

// What a zone allocates at least for a run of a year at one step per hour: its own sixteen
// result series.
constexpr std::size_t ZoneSeriesBytesPerYear = std::size_t{HoursPerYear} * sizeof(Real) * 16;

RunTargetResolver &Resolver() {
    static RunTargetResolver resolver;
    return resolver;
}

void ErrorBox(std::string_view title, std::string_view text) {
    CurrentUi().MessageBox(std::string(title), std::string(text), MsgIcon::Error, MsgButtons::Ok);
}

Real CpuSecondsNow() { return static_cast<Real>(std::clock()) / CLOCKS_PER_SEC; }

// A run shows how far each of its parts came and lets the user's events through between its
// pieces, so the program answers and STOP is seen in every part, not in the hour loop alone. An
// update pass lets no event through: it is short and the user did not start it.
class RunPacer : public WorkPacer {
public:
    RunPacer() = default;
    RunPacer(const RunPacer &) = delete;
    RunPacer &operator=(const RunPacer &) = delete;
    ~RunPacer() override { End(); }
    bool UnitDone(WorkPhase phase, int done, int total) override {
        // Past the end of its parts the run lets the events through with its gauge put away.
        if (!ended_) {
            shown_ = true;
            if (phase == WorkPhase::Hours)
                CurrentUi().ShowRunProgress(done, total);
            else
                CurrentUi().ShowWorkProgress(done, total);
        }
        LetEventsThrough();
        // STOP only asks: the pass goes on to its end (its records must stay whole), and until
        // then the program stays busy and refuses what it refuses in a run.
        return StopAsked();
    }
    bool StopAsked() const { return RunStopRequested(); }
    // The progress goes with the run's work, however the run ended.
    void End() {
        if (shown_)
            CurrentUi().ShowRunProgress(0, 0);
        shown_ = false;
        ended_ = true;
    }

private:
    bool shown_ = false;
    bool ended_ = false;
};

// What the limit that binds left a run when its memory failed, while the run still held all it
// had taken: the room its refusal names where the room after the run gave its memory back would
// read as large as the need it could not meet.
std::optional<FreeMemory> &RoomAtFailure() {
    static std::optional<FreeMemory> room;
    return room;
}

std::optional<FreeMemory> RoomForRun(std::uint64_t mappedForReuse, std::uint64_t mappedBeside = 0);

// A pass that a failed allocation ends gives back what its model reserved as it unwinds: the
// series of a year that the run would have filled, or filled in part.
class ModelGivenBackOnFailure {
public:
    ModelGivenBackOnFailure(VariantRun &model, const KindSteps &kinds)
        : model_(model), kinds_(kinds), failures_(std::uncaught_exceptions()) {}
    ~ModelGivenBackOnFailure() {
        if (std::uncaught_exceptions() <= failures_)
            return;
        try {
            if (!RoomAtFailure())
                RoomAtFailure() = RoomForRun(0);
        } catch (const std::bad_alloc &) {
            // Too little to read the figures: the refusal reads them once the run gave back.
        }
        try {
            ClearRunResults(model_, kinds_);
        } catch (const std::bad_alloc &) {
            // What could not be cleared goes when the model is built anew.
        }
    }
    ModelGivenBackOnFailure(const ModelGivenBackOnFailure &) = delete;
    ModelGivenBackOnFailure &operator=(const ModelGivenBackOnFailure &) = delete;

private:
    VariantRun &model_;
    const KindSteps &kinds_;
    int failures_;
};

} // namespace

namespace {

// Update passes asked for while a pass ran (an editor taking its data over, a recalculation),
// each node once, in the order asked.
std::vector<TreeNode *> &DeferredPasses() {
    static std::vector<TreeNode *> nodes;
    return nodes;
}

bool Contains(const TreeNode *within, const TreeNode *node) {
    if (within == node)
        return true;
    for (std::size_t i = 0; i < within->Count(); ++i)
        if (Contains(within->Item(i), node))
            return true;
    return false;
}

// The node may have gone with its branch while the pass processed the user's events.
bool InCurrentTree(const TreeNode *node) {
    const ProjectTree *tree = CurrentProjectTree();
    if (!tree)
        return false;
    for (std::size_t i = 0; i < tree->Count(); ++i)
        if (Contains(tree->Item(i), node))
            return true;
    return false;
}

RunReport Pass(RunTarget &target, bool runFlag, bool mayKeep);

// Runs the deferred update passes after a pass. A deferred pass that asks for further passes is
// followed by them, a few rounds at most, so passes that keep asking for each other cannot hold
// the program.
void RunDeferredPasses() {
    static bool running = false;
    if (running)
        return;
    // Also when a pass throws: the passes asked for later still run after theirs.
    struct Running {
        Running() { running = true; }
        ~Running() { running = false; }
    } runningNow;
    for (int round = 0; round < 3 && !DeferredPasses().empty(); ++round) {
        std::vector<TreeNode *> nodes;
        nodes.swap(DeferredPasses());
        for (TreeNode *n : nodes) {
            if (!InCurrentTree(n))
                continue;
            std::unique_ptr<RunTarget> next = Resolver() ? Resolver()(n) : nullptr;
            // Asked for while the pass used the data: whether its results come from them
            // before or after the change is not known, so they end.
            if (next)
                Pass(*next, false, false);
        }
    }
    DeferredPasses().clear();
}

// What a run may take of the memory free, `mappedForReuse` bytes of what the process maps free in
// its heap, the least any limit leaves. Of the memory the machine or a control group leaves, a
// tenth, at most 256 MB, is kept for what the windows and the system take while the run goes on:
// pages that become resident are not known ahead. The address-space limit counts mappings alone,
// and the process's own are read as they are now: it leaves the run all it leaves but the
// `mappedBeside` bytes the run maps beside its results. The refusal names this figure, the one
// the run is measured against.
std::optional<FreeMemory> RoomForRun(std::uint64_t mappedForReuse, std::uint64_t mappedBeside) {
    std::optional<FreeMemory> least;
    for (FreeMemory free : FreeMemoryByLimit(mappedForReuse)) {
        const std::uint64_t kept =
            free.Limit == MemoryLimit::AddressSpace
                ? mappedBeside
                : std::min(free.Bytes / 10, std::uint64_t{256} << 20);
        free.Bytes -= std::min(free.Bytes, kept);
        if (!least || free.Bytes < least->Bytes)
            least = free;
    }
    return least;
}

bool RunFitsMemory(std::size_t runBytes, const std::optional<FreeMemory> &room) {
    return !room || runBytes <= room->Bytes;
}

// The memory refusal of a run: its paragraphs in the message list, and its box.
void ShowMemoryRefusal(std::size_t runBytes, const std::optional<FreeMemory> &room,
                       bool roomAtFailure = false) {
    const std::string text = NotEnoughMemoryText(runBytes, room, roomAtFailure);
    ClearMessages();
    for (const std::string &paragraph : SplitParagraphs(text))
        AddMessage(MessageKindError, paragraph);
    ErrorBox(TitleSimulationError, text);
}

} // namespace

void SetRunTargetResolver(RunTargetResolver resolver) { Resolver() = std::move(resolver); }

namespace {

// The order of work of one pass (run or update) over the `zones` zones the entry collected, into
// `report` as it goes: a pass ended by a failed allocation still says what it had counted. It
// holds the program busy while it works; STOP (RequestRunStop) ends it after its piece of work.
// A run's parts go to `pacer`, which it ends with the last of them.
void RunSimulationLoop(RunTarget &target, bool runFlag, int zones, RunReport &report,
                       RunPacer &pacer) {
    const RunOwnership busy(runFlag ? PassKind::Run : PassKind::Update);
    RunRecord &rec = target.Record();
    const KindSteps &kinds = DefaultKindSteps();

    // A. The climate of the year into the record of the variant being run.
    if (runFlag) {
        const ClimateLoadResult load = target.LoadClimate();
        if (load.SolarRecalcAll)
            SolarRecalcAll = 1;
        if (!load.Ok()) {
            ErrorBox(TitleError, load.Message);
            report.Outcome = RunOutcome::ClimateLoadFailed;
            return;
        }
    }

    // B, C. Totals and the zones' preparation; a pass's results start empty.
    rec.TotalVolume = 0;
    rec.TotalArea = 0;
    rec.ResultsValid = 0;
    rec.ResultsStopped = 0;
    rec.ResultHours = 0;
    // A run of many zones allocates its hourly inputs and series on huge pages (see
    // HugePageRoom): the zone's own result series of a year are the least it allocates.
    std::optional<HugePageRoom> hugeRoom;
    if (runFlag)
        hugeRoom.emplace(static_cast<std::size_t>(std::max(zones, 0)) * ZoneSeriesBytesPerYear);
    // STOP during the preparation ends the run before its first hour: the zones still to come are
    // prepared as an update pass prepares them, so every zone's records belong to this pass.
    bool stopped = false;
    // The zones are prepared, then built into the run's model: one sweep of the progress for both.
    std::optional<WorkShare> share(std::in_place, WorkPhase::Preparing, 0, 2);
    for (int z = 0; z < zones; ++z) {
        target.CollectZoneElements(z);
        PassAllocationPlace(AllocationPlace::RunPreparation);
        if (runFlag && !stopped)
            target.PrepareHourlyInputs(z);
        HugePageRoom::AdviseGrowth();
        target.RefreshVariantCopy(z);
        target.UpdateIrradianceFlags(z);
        target.FindZoneLoads(z);
        target.SumZoneTotals(z);
        target.AddZoneVolumeArea(z, rec.TotalVolume, rec.TotalArea);
        target.CalculateThermalBridges(z);
        target.ClearZoneResults(z);
        stopped = WorkUnitDone(WorkPhase::Preparing, z + 1, zones) || stopped;
    }
    share.emplace(WorkPhase::Preparing, 1, 2);
    VariantRun &model = target.BuildModel();
    const ModelGivenBackOnFailure givenBack(model, kinds);
    share.reset();
    ClearRunResults(model, kinds);
    stopped = runFlag && (stopped || pacer.StopAsked());

    bool ran = false;
    if (stopped) {
        // Nothing of the run was computed: the irradiance of every surface is computed anew next
        // time, as the flags the preparation updated no longer say what the records hold.
        report.Outcome = RunOutcome::StoppedByUser;
        report.Driver.Outcome = DriverOutcome::StoppedByUser;
        SolarRecalcAll = 1;
        ran = true;
        ClearMessages();
        AddMessage(MessageKindPlain, TextUpdateForms);
    } else if (runFlag) {
        // D. Pre-run checks.
        if (!target.AllInputFormsAccepted()) {
            const MsgAnswer a = CurrentUi().MessageBox(std::string(TitleSimulationWarning),
                                                       std::string(TextFormsNotAccepted),
                                                       MsgIcon::Warning, MsgButtons::YesNo);
            if (a != MsgAnswer::Yes) {
                report.Outcome = RunOutcome::FormsNotAccepted;
                return;
            }
        }
        // The check of what this START prepared decides, before its first hour: the count an
        // earlier pass left says nothing of the files as this START read them.
        ClearMessages();
        for (int z = 0; z < zones; ++z) {
            if (z == 0)
                rec.ErrorCount = rec.WarningCount = rec.NoteCount = 0;
            target.CheckPlausibility(z);
        }
        if (rec.ErrorCount != 0) {
            ShowMessageCounts(rec.ErrorCount, rec.WarningCount, rec.NoteCount);
            ErrorBox(TitleError, TextErrorsExist);
            report.Outcome = RunOutcome::ErrorsExist;
            return;
        }

        // E. Set-up.
        ClearMessages();
        AddMessage(MessageKindPlain, TextAllocateSolar);
        const auto wallStart = std::chrono::steady_clock::now();
        const Real cpuStart = CpuSecondsNow();
        rec.SolarError = 0;
        std::string failedZone, failedKind;
        HeldPopulating reserving;
        StepStatus prepared = StepStatus::Ok;
        std::optional<FreeMemory> room;
        bool fits = true;
        try {
            // Asked before a series is reserved: a run the memory cannot hold is refused while it
            // has touched nothing, rather than ended by the system halfway, project and all. The
            // count and the reservation pass over the zones in one sweep of the progress.
            std::optional<WorkShare> share(std::in_place, WorkPhase::Reserving, 0, 2);
            report.RunBytes = RunBytesNeeded(model, kinds);
            // The last run's results went with the preparation. Their memory, still the
            // program's, takes this run's series again with its pages ready: given back here, the
            // system would clear every page of it once more for this run. It is given back first
            // only where the run would not fit beside it.
            const std::size_t beside = RunMapsBeside();
            room = RoomForRun(FreeHeapBytes(), beside);
            fits = RunFitsMemory(report.RunBytes, room);
            if (!fits) {
                room = RoomForRun(GiveBackFreeHeap(), beside);
                fits = RunFitsMemory(report.RunBytes, room);
            }
            share.emplace(WorkPhase::Reserving, 1, 2);
            if (fits)
                prepared = PrepareRun(model, kinds, &failedZone, &failedKind);
            if (fits)
                PassAllocationPlace(AllocationPlace::RunReservation);
            share.reset();
            if (fits && prepared == StepStatus::Ok && !pacer.StopAsked()) {
                AllocateRunIrradiance(model, kinds, SolarRecalcAll != 0);
                PassAllocationPlace(AllocationPlace::RunIrradiance);
            }
            // The thread that makes the reserved pages ready starts here, where a thread the
            // system cannot start is a run it cannot hold.
            if (fits && prepared == StepStatus::Ok) {
                hugeRoom.reset();
                reserving.Release();
            }
        } catch (const std::bad_alloc &) {
            // The figure said there was room (or there was none to read): the run ends where
            // every failed allocation ends it, in the refusal of the run entry.
            reserving.Discard();
            throw;
        } catch (const std::system_error &) {
            // A thread the system cannot start is a run it cannot hold.
            reserving.Discard();
            throw std::bad_alloc();
        }
        if (!fits) {
            reserving.Discard();
            ClearRunResults(model, kinds);
            ShowMemoryRefusal(report.RunBytes, room);
            report.Outcome = RunOutcome::NotEnoughMemory;
            return;
        }
        if (prepared != StepStatus::Ok) {
            report.Outcome = RunOutcome::Failed;
            report.Driver.Outcome = DriverOutcome::Failed;
            report.Driver.FailedZone = failedZone;
            report.Driver.FailedKind = failedKind;
        } else {
            ClearMessages();
            AddMessage(MessageKindPlain, TextSimulationRunning);

            // F. The hour loop, after the reservation and the irradiance unless STOP came during
            // them (the irradiance is then computed anew next time).
            rec.HourCounter = 0;
            rec.IterationLimit = model.Settings.IterationCode;
            if (pacer.StopAsked()) {
                report.Driver.Outcome = DriverOutcome::StoppedByUser;
                SolarRecalcAll = 1;
            } else {
                SolarRecalcAll = 0;
                target.NoteRunInputs();
                // The hours close the series, the target stores them: one sweep of the storing.
                const WorkShare closing(WorkPhase::Storing, 0, 2);
                report.Driver = RunHours(model, kinds, [&](int hoursDone, int hoursTotal) {
                    rec.HourCounter = hoursDone == 1 ? 2 : rec.HourCounter + 1;
                    const bool stop = WorkUnitDone(WorkPhase::Hours, hoursDone, hoursTotal);
                    target.ShowProgress(hoursDone, hoursTotal);
                    return stop || RunStopRequested();
                });
            }
            rec.IterationLimit = report.Driver.Stats.MaxIterations;
            switch (report.Driver.Outcome) {
            case DriverOutcome::Completed:
                report.Outcome = RunOutcome::Completed;
                break;
            case DriverOutcome::StoppedByUser:
                report.Outcome = RunOutcome::StoppedByUser;
                break;
            case DriverOutcome::Failed:
                report.Outcome = RunOutcome::Failed;
                break;
            case DriverOutcome::SolarError:
                report.Outcome = RunOutcome::SolarError;
                break;
            }
        }
        if (report.Outcome == RunOutcome::Failed) {
            ErrorBox(TitleSimulationError,
                     ConvergenceProblemText(model.Settings.IterationCode, report.Driver.FailedZone,
                                            report.Driver.FailedKind));
        } else if (report.Outcome == RunOutcome::SolarError) {
            rec.SolarError = 1;
            ErrorBox(TitleSimulationError, TextSolarError);
        }

        // G.1 Times, energies, validity.
        report.Times.WallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        report.Times.CpuSeconds = CpuSecondsNow() - cpuStart;
        rec.CalcSeconds =
            static_cast<int>(std::lround(static_cast<double>(report.Times.WallSeconds)));
        rec.HeatingEnergy = 0;
        rec.CoolingEnergy = 0;
        for (const ZoneRun &zone : model.Zones) {
            rec.HeatingEnergy += zone.Summary.HeatingEnergyWh;
            rec.CoolingEnergy += zone.Summary.CoolingEnergyWh;
        }
        // A run stopped before its first hour (in its warm-up, say) has no results.
        if (report.Outcome == RunOutcome::Completed ||
            (report.Outcome == RunOutcome::StoppedByUser && report.Driver.HoursDone > 0)) {
            rec.ResultsValid = 1;
            rec.ResultHours = report.Driver.HoursDone;
            rec.ResultsStopped = report.Outcome == RunOutcome::StoppedByUser ? 1 : 0;
        }
        ran = true;
        ClearMessages();
        AddMessage(MessageKindPlain, TextUpdateForms);
    }
    {
        const WorkShare storing(WorkPhase::Storing, 1, 2);
        target.StoreResults(report.Driver);
        PassAllocationPlace(AllocationPlace::RunStoring);
    }
    target.EndProgress(
        static_cast<int>(std::lround(static_cast<double>(report.Times.WallSeconds))));

    // G.3 Editors and checks of every zone. The results are whole by now and are shown whole: a
    // STOP pressed meanwhile has nothing left to stop.
    for (int z = 0; z < zones; ++z) {
        target.RefreshResultEditors(z);
        PassAllocationPlace(AllocationPlace::RunRefresh);
        if (z == 0)
            rec.ErrorCount = rec.WarningCount = rec.NoteCount = 0;
        target.CheckPlausibility(z);
        WorkUnitDone(WorkPhase::Updating, z + 1, zones);
    }
    pacer.End();
    // The counters count what the list shows: the check just written, and the warnings of the
    // recalculation before it that named windows holding changes not taken over.
    if (const MessageList *list = TreeMessageList())
        rec.WarningCount += list->CountedWarnings();
    ShowMessageCounts(rec.ErrorCount, rec.WarningCount, rec.NoteCount);

    // G.4 Run report.
    if (ran) {
        switch (report.Outcome) {
        case RunOutcome::Completed:
            if (rec.ErrorCount == 0) {
                AddMessage(MessageKindSuccess, TextFinished);
                for (const std::string &line : FinishedReportLines(report.Driver, report.Times))
                    AddMessage(MessageKindPlain, line);
            }
            break;
        case RunOutcome::StoppedByUser:
            AddMessage(MessageKindError, TextAbortedByUser);
            AddMessage(MessageKindPlain,
                       std::string(TextSimulationHours) + std::to_string(report.Driver.HoursDone));
            break;
        default:
            ClearMessages();
            AddMessage(MessageKindError, TextAborted);
            AddMessage(MessageKindError, TextAbnormal);
            break;
        }
    }

    // G.5, G.6
    {
        // The variant window measures the columns of its tables of many zones in the pieces the
        // pass lets through after its refresh (PassWork), not all at once here.
        const PiecedRefresh pieces;
        target.ShowZoneResults();
    }
    if (ran) {
        if (rec.ErrorCount > 0)
            ErrorBox(TitleError, TextErrorsExist);
        else if (report.Driver.Stats.MeanDeviationPowerPct > PowerDeviationWarningPct)
            CurrentUi().MessageBox(
                std::string(TitleSimulationWarning),
                PowerDeviationWarningText(report.Driver.Stats.MeanDeviationPowerPct),
                MsgIcon::Warning, MsgButtons::Ok);
    }
}

} // namespace

RunReport RunVariantSimulation(RunTarget &target, bool runFlag) {
    return Pass(target, runFlag, true);
}

void RefuseStartForMemory() {
    ShowMemoryRefusal(0, RoomForRun(GiveBackFreeHeap()));
}

bool StartRefusedForMemory() {
    const auto none = [](const std::optional<FreeMemory> &room) {
        return room && room->Bytes == 0;
    };
    if (!none(RoomForRun(FreeHeapBytes())))
        return false;
    const std::optional<FreeMemory> room = RoomForRun(GiveBackFreeHeap());
    if (!none(room))
        return false;
    ShowMemoryRefusal(0, room);
    return true;
}

namespace {

// What this pass wrote since `mark`, for the variant to show again when it or one of its nodes is
// selected later.
void KeepPassMessages(RunTarget &target, const MessageList *list, const MessageList::Mark &mark) {
    if (list && list == TreeMessageList())
        target.Record().PassMessages = list->SnapshotSince(mark);
}

// A pass past its refusals: its loop, then the record, the status and the variant window, then
// the passes deferred meanwhile.
void PassWork(RunTarget &target, bool runFlag, RunReport &report) {
    target.TransferSimSettings();
    const int zones = target.CollectZones();
    MessageList *list = TreeMessageList();
    const MessageList::Mark mark = list ? list->Here() : MessageList::Mark{};
    {
        // A run lets the user's events through up to its last piece: the inputs its results come
        // from, noted with the record, are a write of the whole variant.
        RunPacer pacer;
        std::optional<PacedWork> paced;
        if (runFlag)
            paced.emplace(pacer);
        const PassAtWork atWork;
        RunSimulationLoop(target, runFlag, zones, report, pacer);
        target.EndPass();
        KeepPassMessages(target, list, mark);
        target.UpdateStatusPanel();
        if (target.VariantWindowOpen()) {
            // The window's element table and report are begun here and made a step at a time,
            // the events let through between the steps at the pace of the work around: at a few
            // hundred zones the two were half a second and more in one piece.
            {
                const PiecedRefresh pieces;
                target.FillElementTable();
                target.WriteSummaryReport();
            }
            while (target.NextVariantWindowPiece())
                WorkGoesOn();
        }
        // What the run holds (its model, the copies of its records) is freed as it returns, a
        // zone a piece (RunVariantSimulation). The events go through first.
        if (runFlag)
            WorkUnitDone(WorkPhase::Updating, zones, zones);
    }
    RunDeferredPasses();
}

// A pass that a failed allocation ended: a run wherever it was (preparing, reserving, in its
// hours, storing, refreshing the windows), or the update pass of an OK or a click. What its model
// reserved went back as it unwound and the records get back what the model borrowed. An update
// pass then prepares every zone afresh, as after a refused run: it ends the results the run left
// (an earlier run's, or its own in part) and gives their memory back. The refusal says what the
// run needs (counted on the model of that pass where the run had not counted it yet) and what the
// limit that binds left it.
void EndInMemoryRefusal(RunTarget &target, RunReport &report, const MessageList::Mark &mark) {
    target.EndPass();
    RunRecord &rec = target.Record();
    rec.ResultsValid = 0;
    rec.ResultsStopped = 0;
    rec.ResultHours = 0;
    // The irradiance the records hold may be that of a part of the year: computed anew next time.
    SolarRecalcAll = 1;
    std::size_t runBytes = report.RunBytes;
    report = RunReport{};
    report.Outcome = RunOutcome::NotEnoughMemory;
    try {
        RunReport update;
        PassWork(target, false, update);
        if (runBytes == 0) {
            const PassAtWork atWork;
            const KindSteps &kinds = DefaultKindSteps();
            VariantRun &model = target.BuildModel();
            runBytes = RunBytesNeeded(model, kinds);
            ClearRunResults(model, kinds);
            target.EndPass();
        }
    } catch (const std::bad_alloc &) {
        // Too little for that too: the results stay ended, what they hold goes with the next pass.
        target.EndPass();
    }
    report.RunBytes = runBytes;
    // The room as the run met it where that is less than its need; otherwise (it failed before
    // holding much, or not for want of room) the room its memory given back leaves now.
    const std::optional<FreeMemory> now = RoomForRun(GiveBackFreeHeap());
    const std::optional<FreeMemory> met = RoomAtFailure();
    if (met && runBytes != 0 && met->Bytes < runBytes)
        ShowMemoryRefusal(runBytes, met, true);
    else
        ShowMemoryRefusal(runBytes, now);
    KeepPassMessages(target, TreeMessageList(), mark);
    try {
        target.UpdateStatusPanel();
    } catch (const std::bad_alloc &) {
        // The record is the variant's again when its next pass ends.
    }
}

RunReport Pass(RunTarget &target, bool runFlag, bool mayKeep) {
    // Busy from the first refusal box to the last window refreshed: a STOP pressed meanwhile
    // does not make the project free to change under what is still to come.
    const RunOwnership busy(runFlag ? PassKind::Run : PassKind::Update);
    RunReport report;
    if (PassActive()) {
        // A recalculation asked for while a pass runs is the caller's to defer.
        report.Outcome = RunOutcome::PassActive;
        return report;
    }
    // The load said it once; an update pass writes it into the check as an error (the target's
    // check does), and only a run is refused with its one box.
    if (runFlag && target.ClimateMissing() && !target.ClimateFileThere()) {
        ErrorBox(TitleError, target.ClimateProblem());
        report.Outcome = RunOutcome::ClimateMissing;
        return report;
    }
    if (target.Locked()) {
        ErrorBox(TitleError, TextVariantLocked);
        report.Outcome = RunOutcome::Locked;
        return report;
    }
    if (!runFlag && mayKeep && target.KeepsResults())
        return report;
    // A pass never ends the program: a run, whatever part of it the memory failed, and the update
    // pass of an OK or a click end in the refusal. Only a caller that answers a failed allocation
    // itself (a project read in is then not opened) gets it.
    if (!runFlag && CallerAnswersOutOfMemory()) {
        try {
            PassWork(target, false, report);
        } catch (...) {
            DeferredPasses().clear();
            throw;
        }
        return report;
    }
    const MessageList *list = TreeMessageList();
    const MessageList::Mark mark = list ? list->Here() : MessageList::Mark{};
    RoomAtFailure().reset();
    try {
        PassWork(target, runFlag, report);
    } catch (const std::bad_alloc &) {
        // Failed before its model was built (in the zones' preparation): the room as it met it,
        // before the update pass of the refusal ends the results the records still hold.
        try {
            if (!RoomAtFailure())
                RoomAtFailure() = RoomForRun(0);
        } catch (const std::bad_alloc &) {
            // Too little to read the figures: the refusal reads them once the run gave back.
        }
        EndInMemoryRefusal(target, report, mark);
        // The passes asked for meanwhile (the refusal's own update pass among them) go with the
        // pass that failed. Kept, they would run after some later pass, perhaps of another
        // project, whose nodes may lie where theirs lay.
        DeferredPasses().clear();
    }
    return report;
}

} // namespace

} // namespace kv

void RunVariantSimulation(kv::TreeNode *node, bool runFlag) {
    if (kv::PassActive()) {
        // A run is asked for only by a person, who cannot while a pass runs; an update pass is
        // done after the pass, since the pass may have used the data before they changed.
        auto &deferred = kv::DeferredPasses();
        if (!runFlag && node && std::find(deferred.begin(), deferred.end(), node) == deferred.end())
            deferred.push_back(node);
        return;
    }
    // An update pass goes over every zone, wherever it was asked for (an editor's take-over, a
    // folder's change): the windows repaint between its zones, and a click meanwhile waits for
    // its end. A run lets the events through itself.
    std::optional<kv::EventsBetweenPieces> pieces;
    if (!runFlag)
        pieces.emplace();
    std::unique_ptr<kv::RunTarget> target;
    try {
        target = kv::Resolver() ? kv::Resolver()(node) : nullptr;
    } catch (const std::bad_alloc &) {
        if (!runFlag && kv::CallerAnswersOutOfMemory())
            throw;
        kv::RefuseStartForMemory();
        return;
    }
    if (!target)
        kv::FatalAssert("pVarData", "Run.cpp", __LINE__);
    // What a run held is freed after it a zone a piece, the windows repainting between (a tenth
    // of a second at a few hundred zones), and the program stays busy until it is gone: a New
    // given during the run waits for that end, not the run's.
    if (!pieces)
        pieces.emplace();
    kv::RunVariantSimulation(*target, runFlag);
    target->Release();
}
