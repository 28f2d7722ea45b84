#pragma once
// The one state of the program's work on a run: who owns the program, whether a pass is at work,
// whether STOP was pressed, and how far the work came (its pace). A run lets the user's events
// through while it works, so every action that changes, replaces or frees what a pass reads asks
// this state, through the command gate (CommandGate.h), whether it may act now. STOP only asks the
// pass to end: the program stays busy until the pass has returned (its hours, the storing of its
// results and the refresh of the windows included), and only then may the project change again.
// Outside a run's ownership no user input is let through: the windows repaint, the clicks wait.
#include <functional>

namespace kv {

class UiPort;

// The box of every action refused while a pass runs.
inline constexpr const char *TextOptionDuringRun = " Option not possible during simulation run !";
// The main window's close, New and Open say it so.
inline constexpr const char *TextNotDuringRun = " Not possible during simulation run !";

enum class RunState { Idle, Running, StopRequested };

RunState CurrentRunState();
// A pass is going on (running, or asked to stop and not yet returned).
bool RunBusy();
// STOP: a run is asked to end after its current piece of work. Nothing without a run (idle, or
// an update pass the program started itself).
void RequestRunStop();
// STOP was pressed during this pass.
bool RunStopRequested();

// What holds the program busy: a run (a START, from its first box to its last window refreshed)
// or an update pass, which the program starts itself after a change and which is short.
enum class PassKind { Run, Update };

// Holds the program busy while it lives: a pass (and the work around it that a START does)
// holds one from its first step to its last. Nested holders keep the outermost's state; the
// program is idle again, and a STOP forgotten, when the outermost ends.
class RunOwnership {
public:
    explicit RunOwnership(PassKind kind = PassKind::Run);
    ~RunOwnership();
    RunOwnership(const RunOwnership &) = delete;
    RunOwnership &operator=(const RunOwnership &) = delete;

private:
    PassKind kind_;
};

// A run holds the program, not only update passes: a command that would replace, free or save
// the project is refused with the run's box then, while an update pass only makes it wait.
bool RunHeld();

// Holds the program's work while it lives without being a run: a project read and its elements
// computed, a window built in pieces. The events its pieces let through find the program busy:
// every command given meanwhile (what would replace, free, save or change the project) waits for
// the work's end at the command gate (CommandGate.h). The work's own steps are not events and go
// on; the user's clicks and keys wait as outside any work.
class ProjectWork {
public:
    ProjectWork();
    ~ProjectWork();
    ProjectWork(const ProjectWork &) = delete;
    ProjectWork &operator=(const ProjectWork &) = delete;
};

// A run or work on the project (ProjectWork) holds the program.
bool WorkBusy();

// Calls `action` once, when the program is idle again: at the end of the outermost RunOwnership
// or ProjectWork that holds it now, or at once when it is idle. What must wait for
// the end of a run waits so, never by asking again and again whether the run has ended. The
// action runs inside that end: work of its own (a pass) it posts to the event loop.
void WhenRunOwnershipEnds(std::function<void()> action);

// While it lives, an update pass that runs out of memory leaves the failure to the caller, which
// answers it in words of its own (a project read in is then not opened). Otherwise every pass,
// the update pass of an OK or a click like a run, ends a failed allocation in the memory refusal.
class OutOfMemoryToCaller {
public:
    OutOfMemoryToCaller();
    ~OutOfMemoryToCaller();
    OutOfMemoryToCaller(const OutOfMemoryToCaller &) = delete;
    OutOfMemoryToCaller &operator=(const OutOfMemoryToCaller &) = delete;

private:
    bool previous_;
};
bool CallerAnswersOutOfMemory();

// True while a pass (a run or an update pass) is at work, from its zones' preparation to the
// return of what its model borrowed of the records: a pass asked for meanwhile waits for it.
bool PassActive();

// Marks a pass at work while it lives, within the ownership of the program.
class PassAtWork {
public:
    PassAtWork();
    ~PassAtWork();
    PassAtWork(const PassAtWork &) = delete;
    PassAtWork &operator=(const PassAtWork &) = delete;

private:
    RunOwnership owned_{PassKind::Update};
    bool previous_;
};

// ---- The pace of the work ----
// Long work on the user-interface thread (a run of many zones) marks the points between its pieces
// (a zone prepared, a week of sun computed, an hour simulated) where whoever started it may show
// how far the work came and let the user's events through. Outside such work a mark does nothing.

// The parts of a run, in their order; each counts its own units from 1.
enum class WorkPhase { None, Preparing, Reserving, Irradiance, WarmUp, Hours, Storing, Updating };

// What the marks of the work do; installed for its time by a PacedWork.
class WorkPacer {
public:
    virtual ~WorkPacer() = default;
    // Unit `done` of the `total` units of the phase is done; true when the work is to stop.
    virtual bool UnitDone(WorkPhase phase, int done, int total) = 0;

protected:
    // The mark's let-through of the events, the user's clicks and keys among them (a run owns what
    // it uses and gates every change). Only within UnitDone: anywhere else it does nothing.
    static void LetEventsThrough();
};

// Installs the pacer while it lives, within the ownership of the program; the one before comes
// back after.
class PacedWork {
public:
    explicit PacedWork(WorkPacer &pacer);
    ~PacedWork();
    PacedWork(const PacedWork &) = delete;
    PacedWork &operator=(const PacedWork &) = delete;

private:
    RunOwnership owned_;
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
// Outside paced work (an update pass) the mark ends a piece of the work around it (see
// PieceOfWorkDone), and is never asked to stop.
bool WorkUnitDone(WorkPhase phase, int done, int total);

// A point within a unit that can grow long (the zones of an hour, of a week of sun: a run of many
// zones): once a few hundredths of a second have passed since the last mark, that mark is made
// again, so that the user's events go through however long the unit takes. The unit goes on to
// its end whatever the user asks meanwhile; its own mark answers. Outside a run, within an
// EventsBetweenPieces, every few points are a PieceOfWorkDone; elsewhere it does nothing.
void WorkGoesOn();

// Long work outside a run, on a project nobody can touch meanwhile (a project read and its
// elements computed one by one, the update passes after them): while an EventsBetweenPieces lives,
// each PieceOfWorkDone, and each mark of an update pass, lets the windows repaint and the timers
// run once a piece of a few hundredths of a second has passed. The user's clicks and keys wait
// until the work has returned; within a run's ownership (the work of a START before and after its
// paced part) they go through, as at the run's marks. Nested scopes share the outer's pace; during
// a paced run, which lets the events through itself, or within the events let through, it does
// nothing.
// The scope holds the program's work (a ProjectWork) while it lives: no event gets through
// between pieces while the program looks idle.
class EventsBetweenPieces {
public:
    EventsBetweenPieces();
    ~EventsBetweenPieces();
    EventsBetweenPieces(const EventsBetweenPieces &) = delete;
    EventsBetweenPieces &operator=(const EventsBetweenPieces &) = delete;

private:
    ProjectWork owned_;
};
void PieceOfWorkDone();
// What a piece leaves for the events to finish (the windows' layouts it set waiting) is done at
// its end, inside the piece, before the clock is read: a let-through brings no work the piece
// did not count. The windows install it; nothing by default.
void SetPieceLeftovers(std::function<void()> finish);
// Within an EventsBetweenPieces, lets the events through now, however short the piece was. Around
// a let-through known to be long (a window just shown lays out and paints all it holds), so that
// no piece of work adds to the time the program does not answer.
void PieceOfWorkEndsNow();

// ---- The one let-through ----
// While the program works, events get through only at the pace: a run's mark
// (WorkPacer::LetEventsThrough) or a piece of other work ended (PieceOfWorkDone), each within the
// work's state, so that the gates see the program busy. A let-through anywhere else would let a
// quit, a New or a delete into work that holds nothing, and is what a port counts here.

// What a port calls as it lets the events through (its processEvents, its RepaintWindows): true
// when the pace asked for this let-through. One the pace did not ask for is counted.
bool PortLetsEventsThrough();
// What a watch on the event loop calls as the loop runs: true when the program is idle or the pace
// lets the events through now. A run of the loop while the program works, outside the pace, is
// counted as the ports count theirs. (A box's own loop, which the work asks for, is the watch's
// to tell apart.)
bool EventLoopRunsAtThePace();
// The let-throughs of the ports the pace did not ask for since the last call; counts anew.
int TakeStrayLetThroughs();

// What the events let through between pieces must not see: a project being read in beside the one
// the windows show. While an EventsSetAside lives, `aside` is called before each let-through and
// gives back what puts the state back after it, events thrown out of or not. Scopes nest: the
// innermost is set aside first and put back last.
// A box the work asks meanwhile (a question of the reader, the error of a failed read) waits in
// an event loop of its own: it is asked with the state set aside too, and no flag of the work
// (OutOfMemoryToCaller) is seen by the events it lets through.
class EventsSetAside {
public:
    explicit EventsSetAside(std::function<std::function<void()>()> aside);
    ~EventsSetAside();
    EventsSetAside(const EventsSetAside &) = delete;
    EventsSetAside &operator=(const EventsSetAside &) = delete;

private:
    UiPort *port_;
};

// A run has begun and nothing of its work is done yet: what shows it (STOP in place of RUN) is
// painted, and can be pressed, in a let-through of the pace, the port's like every other. Only
// within a run's ownership and outside any let-through; elsewhere it does nothing.
void RunShowsItsStart();

// The phase of the last mark of the paced work, None outside it.
WorkPhase CurrentWorkPhase();

// What the phase is called where a run shows its progress.
const char *WorkPhaseName(WorkPhase phase);

} // namespace kv
