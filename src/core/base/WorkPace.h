#pragma once
// Long work on the user-interface thread (a run of many zones) marks the points between its pieces
// (a zone prepared, a week of sun computed, an hour simulated) where whoever started it may show
// how far the work came and let the user's events through. Outside such work a mark does nothing.

namespace kv {

// The parts of a run, in their order; each counts its own units from 1.
enum class WorkPhase { None, Preparing, Reserving, Irradiance, WarmUp, Hours, Storing, Updating };

// What the marks of the work do; installed for its time by a PacedWork.
class WorkPacer {
public:
    virtual ~WorkPacer() = default;
    // Unit `done` of the `total` units of the phase is done; true when the work is to stop.
    virtual bool UnitDone(WorkPhase phase, int done, int total) = 0;
};

// Installs the pacer while it lives; the one before comes back after.
class PacedWork {
public:
    explicit PacedWork(WorkPacer &pacer);
    ~PacedWork();
    PacedWork(const PacedWork &) = delete;
    PacedWork &operator=(const PacedWork &) = delete;

private:
    WorkPacer *previous_;
    WorkPhase previousPhase_;
};

// While it lives, the marks of `phase` count as share `part` (from 0) of `parts` equal shares of
// one sweep of the phase: a part of a run that passes over its zones twice (to count, then to
// reserve) shows one sweep from nothing to whole, not two.
class WorkShare {
public:
    WorkShare(WorkPhase phase, int part, int parts);
    ~WorkShare();
    WorkShare(const WorkShare &) = delete;
    WorkShare &operator=(const WorkShare &) = delete;

private:
    WorkPhase previousPhase_;
    int previousPart_, previousParts_;
};

// A mark: unit `done` of `total` of the phase is done. True when the work is asked to stop.
bool WorkUnitDone(WorkPhase phase, int done, int total);

// A point within a unit that can grow long (the zones of an hour, of a week of sun: a run of many
// zones): once a few hundredths of a second have passed since the last mark, that mark is made
// again, so that the user's events go through however long the unit takes. The unit goes on to
// its end whatever the user asks meanwhile; its own mark answers. Outside paced work it does
// nothing.
void WorkGoesOn();

// The phase of the last mark of the paced work, None outside it.
WorkPhase CurrentWorkPhase();

// What the phase is called where a run shows its progress.
const char *WorkPhaseName(WorkPhase phase);

} // namespace kv
