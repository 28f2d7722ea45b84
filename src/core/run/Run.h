#pragma once
// The run entry: `RunVariantSimulation` performs a run (run flag set) or an update pass (flag
// clear) of one variant, in the order of work every pass keeps. It reaches the variant, its
// zones, their records and open editors only through a RunTarget, which RunVariant.h implements
// over the variant; each step of the preparation that another room owns (collectors, zone totals,
// thermal bridges, checks, result editors) is one hook of it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/base/Real.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/Driver.h"
#include "core/engine/Report.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"

namespace kv {

class TreeNode;

// The run part of the variant's simulation record, by the record's names, and the three
// counters of its last check.
struct RunRecord {
    int IterationLimit = 0;
    int HourCounter = 0;
    int CalcSeconds = 0;
    Real HeatingEnergy = 0; // Wh
    Real CoolingEnergy = 0; // Wh
    Real TotalVolume = 0;
    Real TotalArea = 0;
    std::uint8_t ResultsValid = 0;
    std::uint8_t SolarError = 0;
    // Valid results of a run the user stopped: they cover ResultHours of the period only.
    std::uint8_t ResultsStopped = 0;
    int ResultHours = 0;
    int ErrorCount = 0;
    int WarningCount = 0;
    int NoteCount = 0;
    // The message list as this pass left it: its check, its report and the counters.
    MessageSnapshot PassMessages;
};

class RunTarget {
public:
    virtual ~RunTarget() = default;

    // ---- Refusals of the entry ----
    virtual bool ClimateMissing() const = 0;
    // Why: the text of the one box that refuses a run, and of the check's error line.
    virtual std::string ClimateProblem() const { return std::string(TextClimateNotFound); }
    // A run reads its climate anew (LoadClimate), which decides on the flag of an earlier
    // reading: the entry refuses it beforehand only while the climate file that reading missed is
    // still not there.
    virtual bool ClimateFileThere() const { return false; }
    virtual bool Locked() const = 0;
    virtual RunRecord &Record() = 0;

    // An update pass would end valid results that still come from the inputs as they stand:
    // true when the target keeps them instead, and the pass is left out.
    virtual bool KeepsResults() { return false; }

    // ---- Entry: settings and zones ----
    virtual void TransferSimSettings() {}
    // The variant's unlocked zones in tree order; returns their count.
    virtual int CollectZones() = 0;

    // ---- A. Run only: the climate of the year into this variant's own record ----
    virtual ClimateLoadResult LoadClimate() = 0;

    // ---- C. Zone preparation, for zone 0, 1, ... in every pass, in this order ----
    virtual void CollectZoneElements(int /*zone*/) {}
    // A run's hourly inputs of the zone's elements (a refresh keeps none), from the climate the
    // run loaded.
    virtual void PrepareHourlyInputs(int /*zone*/) {}
    virtual void RefreshVariantCopy(int /*zone*/) {}
    virtual void UpdateIrradianceFlags(int /*zone*/) {}
    virtual void FindZoneLoads(int /*zone*/) {}
    virtual void SumZoneTotals(int /*zone*/) {}
    virtual void AddZoneVolumeArea(int /*zone*/, Real & /*volume*/, Real & /*area*/) {}
    virtual void CalculateThermalBridges(int /*zone*/) {}
    virtual void ClearZoneResults(int /*zone*/) {}
    // The engine model of the prepared zones (records read into engine form).
    virtual VariantRun &BuildModel() = 0;

    // ---- D. Run only ----
    // False when an open editor of the variant holds changes not taken over.
    virtual bool AllInputFormsAccepted() { return true; }

    // ---- E. Run only, before its first hour ----
    // Notes the inputs the run's results will come from, for UpdateStatusPanel to keep with
    // them: nothing the run reads changes until it has returned (it refuses every change), and
    // noted before the hours they cost nothing of the end of the run, which STOP waits for.
    virtual void NoteRunInputs() {}

    // ---- F. Once per simulated hour ----
    virtual void ShowProgress(int /*hoursDone*/, int /*hoursTotal*/) {}

    // ---- G. After the loops ----
    // The model's results into the records (series moved, run results written).
    virtual void StoreResults(const DriverResult & /*result*/) {}
    // The pass is over, however it ended: whatever the model still holds of the records goes
    // back now, while the records surely exist (a caller may drop the tree before the target).
    virtual void EndPass() {}
    // Frees what the pass left (its model, the copies of its records), a zone at a time, the
    // events going through between where the work around lets them (PieceOfWorkDone): a large
    // variant's are a tenth of a second at a couple of thousand zones. Nothing of the pass is read
    // after it.
    virtual void Release() {}
    virtual void EndProgress(int /*seconds*/) {}
    virtual void RefreshResultEditors(int /*zone*/) {}
    // The plausibility check of one zone; the counters in Record() were reset before zone 0.
    virtual void CheckPlausibility(int /*zone*/) {}
    virtual void ShowZoneResults() {}

    // ---- Back in the entry ----
    virtual void UpdateStatusPanel() {}
    virtual bool VariantWindowOpen() { return false; }
    virtual void FillElementTable() {}
    virtual void WriteSummaryReport() {}
    // The next step of what the variant window was given to refresh in pieces (its element table
    // and report begun under a PiecedRefresh); false when none is left or the window is closed.
    virtual bool NextVariantWindowPiece() { return false; }
};

enum class RunOutcome {
    Completed, // run completed (or the update pass done)
    StoppedByUser,
    Failed, // an element step failed
    SolarError,
    ClimateMissing, // refused: the climate file was not found
    Locked,         // refused: the variant is locked
    PassActive,     // refused: a pass is already running
    ClimateLoadFailed,
    FormsNotAccepted, // the user declined to run with editors holding changes
    ErrorsExist,      // refused: the last check found errors
    NotEnoughMemory,  // refused: the run would not fit the memory free
};

struct RunReport {
    RunOutcome Outcome = RunOutcome::Completed;
    DriverResult Driver;
    RunTimes Times;
    std::size_t RunBytes = 0; // what the run allocates for its period (series, irradiance)
};

// The run entry on a target. Never starts a pass inside a pass; an update pass asked for during
// one follows it and ends the results. Otherwise an update pass the target keeps results from is
// left out. A pass never ends the program: a failed allocation anywhere from its entry to the
// refresh of its windows ends a run, and the update pass of an OK or a click, in the memory
// refusal, with the results ended and their memory given back (unless the caller answers it
// itself, see OutOfMemoryToCaller).
RunReport RunVariantSimulation(RunTarget &target, bool runFlag);

// The memory refusal of a START that ran out of memory before its pass began, with what the limit
// that binds leaves: nothing of the variant was touched.
void RefuseStartForMemory();

// The memory check of a START before it lets any event through (its buttons shown, its zones
// prepared, each a let-through): where the limit that binds leaves the program no room at all (a
// limit set below what it maps already), the START ends in the memory refusal at once, true, and
// nothing is painted in memory the system refuses. What the run needs is measured later, on its
// prepared zones, against the room then.
bool StartRefusedForMemory();

// How the run entry finds the variant of a tree node: a target for the variant that contains the
// node (alive for the one pass), or none. InstallRunEntry (RunVariant.h) installs the one over
// the tree's variant elements.
using RunTargetResolver = std::function<std::unique_ptr<RunTarget>(TreeNode *node)>;
void SetRunTargetResolver(RunTargetResolver resolver);

} // namespace kv

// The run entry as the tree window, the variant window and the recalculations call it: the
// variant that contains `node`, with the run flag set (a run) or clear (an update pass).
void RunVariantSimulation(kv::TreeNode *node, bool runFlag);
