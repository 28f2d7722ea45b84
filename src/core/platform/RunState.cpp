#include "core/platform/RunState.h"

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/base/WorkClock.h"
#include "core/platform/UiPort.h"

namespace kv {

namespace {

// Everything the program knows of the run at work, in one place.
struct Work {
    RunState state = RunState::Idle;
    // The holders of a run (RunOwnership), and every holder of the program's work (ProjectWork
    // too).
    int holders = 0;
    int owners = 0;
    // The holders that are runs (a START), not update passes.
    int runs = 0;
    bool passActive = false;
    // The pace: the pacer the marks go to, the phase of the last mark, and the share of a phase
    // the marks of the phase count as.
    WorkPacer *pacer = nullptr;
    WorkPhase phase = WorkPhase::None;
    WorkPhase sharedPhase = WorkPhase::None;
    int sharePart = 0, shareParts = 1;
    // The pacer is letting the events through: work an event does (a save, a window's refresh)
    // marks nothing, so that no event is let through within another.
    bool letting = false;
};

Work work;
// What waits for the program to be idle again, in the order it was asked for.
std::vector<std::function<void()>> whenIdle;
bool callerAnswersOutOfMemory = false;

// The last mark as it was made, and when the events it let through were done.
struct Mark {
    WorkPhase Phase = WorkPhase::None;
    int Done = 0, Total = 0;
    WorkClock::Time At;
};
Mark lastMark;
// The points since the last mark: the clock is looked at every WorkPointsPerLook-th.
unsigned points = 0;

} // namespace

RunState CurrentRunState() { return work.state; }

bool RunBusy() { return work.state != RunState::Idle; }

void RequestRunStop() {
    // Only a run stops: an update pass cut short would leave the results it computes half made.
    if (work.state == RunState::Running && work.runs != 0)
        work.state = RunState::StopRequested;
}

bool RunStopRequested() { return work.state == RunState::StopRequested; }

namespace {
void OwnershipEnds() {
    if (--work.owners != 0)
        return;
    // Taken whole first: an action that holds the program again waits for that work's end.
    std::vector<std::function<void()>> actions;
    actions.swap(whenIdle);
    for (const std::function<void()> &action : actions)
        try {
            action();
        } catch (const std::bad_alloc &) {
            // What could not be posted stays undone, as an event the system could not queue.
        }
}
} // namespace

RunOwnership::RunOwnership(PassKind kind) : kind_(kind) {
    ++work.owners;
    if (work.holders++ == 0)
        work.state = RunState::Running;
    if (kind_ == PassKind::Run)
        ++work.runs;
}

RunOwnership::~RunOwnership() {
    if (kind_ == PassKind::Run)
        --work.runs;
    if (--work.holders == 0)
        work.state = RunState::Idle;
    OwnershipEnds();
}

bool RunHeld() { return work.runs != 0; }

ProjectWork::ProjectWork() { ++work.owners; }

ProjectWork::~ProjectWork() { OwnershipEnds(); }

bool WorkBusy() { return work.owners != 0; }

void WhenRunOwnershipEnds(std::function<void()> action) {
    if (!action)
        return;
    if (!WorkBusy()) {
        action();
        return;
    }
    whenIdle.push_back(std::move(action));
}

OutOfMemoryToCaller::OutOfMemoryToCaller() : previous_(callerAnswersOutOfMemory) {
    callerAnswersOutOfMemory = true;
}

OutOfMemoryToCaller::~OutOfMemoryToCaller() { callerAnswersOutOfMemory = previous_; }

bool CallerAnswersOutOfMemory() { return callerAnswersOutOfMemory; }

bool PassActive() { return work.passActive; }

PassAtWork::PassAtWork() : previous_(work.passActive) { work.passActive = true; }

PassAtWork::~PassAtWork() { work.passActive = previous_; }

PacedWork::PacedWork(WorkPacer &pacer) : previous_(work.pacer), previousPhase_(work.phase) {
    work.pacer = &pacer;
    lastMark = {};
}

PacedWork::~PacedWork() {
    work.pacer = previous_;
    work.phase = previousPhase_;
    lastMark = {};
}

WorkShare::WorkShare(WorkPhase phase, int part, int parts)
    : previousPhase_(work.sharedPhase), previousPart_(work.sharePart),
      previousParts_(work.shareParts) {
    work.sharedPhase = phase;
    work.shareParts = parts > 0 ? parts : 1;
    work.sharePart = part < 0 ? 0 : part < work.shareParts ? part : work.shareParts - 1;
}

WorkShare::~WorkShare() {
    work.sharedPhase = previousPhase_;
    work.sharePart = previousPart_;
    work.shareParts = previousParts_;
}

bool WorkUnitDone(WorkPhase phase, int done, int total) {
    // The marks of an update pass, which nobody paces, end the pieces of the work around it.
    if (!work.pacer) {
        PieceOfWorkDone();
        return false;
    }
    if (work.letting)
        return false;
    lastMark.Phase = phase;
    lastMark.Done = done;
    lastMark.Total = total;
    points = 0;
    work.phase = phase;
    if (phase == work.sharedPhase && total > 0) {
        done += work.sharePart * total;
        total *= work.shareParts;
    }
    work.letting = true;
    bool stop = false;
    try {
        stop = work.pacer->UnitDone(phase, done, total);
    } catch (...) {
        work.letting = false;
        throw;
    }
    work.letting = false;
    lastMark.At = WorkTimeNow();
    return stop;
}

namespace {
// The pace asked the port for the let-through now going on; the port takes the ask (once).
bool paceAsks = false;
// The pace's let-throughs going on now (a box of an event in one may start another).
int paceLetting = 0;
int strays = 0;

// The port's let-through `letThrough`, asked for by the pace.
template <class LetThrough> void PaceLetsThrough(const LetThrough &letThrough) {
    paceAsks = true;
    ++paceLetting;
    try {
        letThrough();
    } catch (...) {
        paceAsks = false;
        --paceLetting;
        throw;
    }
    paceAsks = false;
    --paceLetting;
}
} // namespace

bool PortLetsEventsThrough() {
    if (std::exchange(paceAsks, false))
        return true;
    ++strays;
    return false;
}

bool EventLoopRunsAtThePace() {
    if (!WorkBusy() || paceLetting > 0)
        return true;
    ++strays;
    return false;
}

int TakeStrayLetThroughs() { return std::exchange(strays, 0); }

void WorkPacer::LetEventsThrough() {
    if (!work.letting || !work.pacer)
        return;
    PaceLetsThrough([] { CurrentUi().processEvents(); });
}

namespace {
int piecesOpen = 0;
bool piecesLetting = false;
WorkClock::Time pieceBegan;
// When the last outermost scope of pieces ended.
WorkClock::Time piecesEnded;
} // namespace

void WorkGoesOn() {
    // Outside a run, within long work that lets the events through between its pieces (an
    // editor's take-over comparing the inputs of every zone), a point is where a piece may end.
    if (!work.pacer) {
        if (piecesOpen > 0 && ++points % WorkPointsPerLook == 0)
            PieceOfWorkDone();
        return;
    }
    if (work.letting || lastMark.Phase == WorkPhase::None || ++points % WorkPointsPerLook != 0)
        return;
    if (WorkTimeNow() - lastMark.At >= WorkPieceTime)
        WorkUnitDone(lastMark.Phase, lastMark.Done, lastMark.Total);
}

EventsBetweenPieces::EventsBetweenPieces() {
    if (piecesOpen++ > 0)
        return;
    // Long work that follows other long work within a piece's time (a report composed, then put
    // into its view) goes on with that work's piece: begun anew, the two pieces would add up
    // to twice a piece without a let-through.
    const WorkClock::Time now = WorkTimeNow();
    if (now < piecesEnded || now - piecesEnded >= WorkPieceTime)
        pieceBegan = now;
}

EventsBetweenPieces::~EventsBetweenPieces() {
    if (--piecesOpen == 0)
        piecesEnded = WorkTimeNow();
}

namespace {
std::vector<std::function<std::function<void()>()>> asides;
// The asides' states are set aside now: the events going through meet the program as it was.
bool setAside = false;

// `events` (a let-through, a box and its loop) with every state of the asides set aside
// meanwhile and the work's flags hidden from the events.
void WithStateAside(const std::function<void()> &events) {
    if (setAside) {
        events();
        return;
    }
    // Set aside innermost first, put back in the reverse order.
    std::vector<std::function<void()>> putBack;
    const bool answersOutOfMemory = std::exchange(callerAnswersOutOfMemory, false);
    setAside = true;
    const auto putAllBack = [&] {
        for (auto it = putBack.rbegin(); it != putBack.rend(); ++it)
            (*it)();
        setAside = false;
        callerAnswersOutOfMemory = answersOutOfMemory;
    };
    try {
        for (auto it = asides.rbegin(); it != asides.rend(); ++it)
            putBack.push_back((*it)());
        events();
    } catch (...) {
        putAllBack();
        throw;
    }
    putAllBack();
}

// The port while a state is set aside for the events: whatever lets the events through (a box,
// a file choice, the events themselves) does so with the state aside.
class AsidePort final : public UiPort {
public:
    UiPort *Inner = nullptr;
    MsgAnswer MessageBox(const std::string &title, const std::string &text, MsgIcon icon,
                         MsgButtons buttons) override {
        MsgAnswer answer = MsgAnswer::Cancel;
        WithStateAside([&] { answer = Inner->MessageBox(title, text, icon, buttons); });
        return answer;
    }
    bool ChooseFile(FileChoice &choice) override {
        bool chosen = false;
        WithStateAside([&] { chosen = Inner->ChooseFile(choice); });
        return chosen;
    }
    std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                        const std::string &defaultText) override {
        std::optional<std::string> typed;
        WithStateAside([&] { typed = Inner->InputBox(caption, prompt, defaultText); });
        return typed;
    }
    void processEvents() override {
        WithStateAside([this] { Inner->processEvents(); });
    }
    void RepaintWindows() override {
        WithStateAside([this] { Inner->RepaintWindows(); });
    }
    void ShowRunProgress(int hoursDone, int hoursTotal) override {
        Inner->ShowRunProgress(hoursDone, hoursTotal);
    }
    void ShowWorkProgress(int done, int total) override { Inner->ShowWorkProgress(done, total); }
};
AsidePort asidePort;
} // namespace

EventsSetAside::EventsSetAside(std::function<std::function<void()>()> aside)
    : port_(&CurrentUi()) {
    asides.push_back(std::move(aside));
    if (port_ != &asidePort) {
        asidePort.Inner = port_;
        SetUiPort(&asidePort);
    }
}

EventsSetAside::~EventsSetAside() {
    asides.pop_back();
    SetUiPort(port_);
}

namespace {
std::function<void()> &Leftovers() {
    static std::function<void()> finish;
    return finish;
}

// The events through at the end of a piece, `always` or once the piece has taken its time.
void PieceEnds(bool always) {
    // A paced run lets the events through by itself.
    if (piecesOpen == 0 || piecesLetting || work.letting || work.pacer)
        return;
    if (Leftovers())
        Leftovers()();
    if (!always && WorkTimeNow() - pieceBegan < WorkPieceTime)
        return;
    piecesLetting = true;
    try {
        WithStateAside([] { PaceLetsThrough([] { CurrentUi().RepaintWindows(); }); });
    } catch (...) {
        piecesLetting = false;
        throw;
    }
    piecesLetting = false;
    pieceBegan = WorkTimeNow();
}
} // namespace

void SetPieceLeftovers(std::function<void()> finish) { Leftovers() = std::move(finish); }

void PieceOfWorkDone() { PieceEnds(false); }

void PieceOfWorkEndsNow() { PieceEnds(true); }

void RunShowsItsStart() {
    if (!RunHeld() || work.letting || piecesLetting)
        return;
    // Work an event does meanwhile (a window opened beside the run) marks nothing: no let-through
    // within this one.
    work.letting = true;
    try {
        WithStateAside([] { PaceLetsThrough([] { CurrentUi().processEvents(); }); });
    } catch (...) {
        work.letting = false;
        throw;
    }
    work.letting = false;
}

WorkPhase CurrentWorkPhase() { return work.phase; }

const char *WorkPhaseName(WorkPhase phase) {
    switch (phase) {
    case WorkPhase::Preparing:
        return "Preparing zones";
    case WorkPhase::Reserving:
        return "Reserving results";
    case WorkPhase::Irradiance:
        return "Irradiance";
    case WorkPhase::WarmUp:
        return "Warm-up";
    case WorkPhase::Hours:
        return "Simulation";
    case WorkPhase::Storing:
        return "Storing results";
    case WorkPhase::Updating:
        return "Updating forms";
    case WorkPhase::None:
        break;
    }
    return "";
}

} // namespace kv
