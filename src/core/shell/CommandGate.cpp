#include "core/shell/CommandGate.h"

#include <deque>
#include <string>
#include <utility>

#include "core/platform/UiPort.h"

namespace kv {

namespace {

// The commands given while work held the program, and the input held, in the order given: the
// one line of everything that waits.
struct Waiting {
    std::function<void()> command;
    bool input = false;
};
std::deque<Waiting> waiting;
std::function<void(std::function<void()>)> poster;
// The commands that passed the gate and have not returned.
int passedAlive = 0;
// The next waiting command is being given again: its gate lets it pass.
bool itsTurn = false;
// A turn was handed to the event loop and has not come yet.
bool turnPosted = false;
// The end of the work under way was asked to hand the next turn.
bool awaitingWorkEnd = false;
// The boxes up now, each waiting for its answer (BoxAwaitsAnswer).
int boxesAwaiting = 0;

void HandNextTurn();

// Input held at the head of the line goes on within a run, at the run's let-throughs, as input
// given during the run does: the clicks given after a START that waited reach its run, ahead of
// those given in it (STOP among them), instead of holding them all until the run's end.
bool InputGoesInARun() { return RunHeld() && !waiting.empty() && waiting.front().input; }

// Nothing may take a turn now: a box waits for its answer; or, but for the input in a run, work
// holds the program or a command runs.
bool TurnWaits() {
    return boxesAwaiting > 0 || ((WorkBusy() || passedAlive > 0) && !InputGoesInARun());
}

void TakeTurn() {
    turnPosted = false;
    if (waiting.empty())
        return;
    // Work began, or a command runs, since the turn was handed: their end hands it again.
    if (TurnWaits()) {
        HandNextTurn();
        return;
    }
    for (;;) {
        Waiting next = std::move(waiting.front());
        waiting.pop_front();
        itsTurn = true;
        try {
            next.command();
        } catch (...) {
            itsTurn = false;
            HandNextTurn();
            throw;
        }
        // A command that found nothing to act on (its window closed meanwhile) never asked.
        itsTurn = false;
        // The input held together goes on together: a click's release follows its press, as the
        // user gave it, unless what the press started holds the program.
        if (!next.input || waiting.empty() || !waiting.front().input || TurnWaits())
            break;
    }
    HandNextTurn();
}

void HandNextTurn() {
    // The last box's answer hands the turn.
    if (waiting.empty() || turnPosted || boxesAwaiting > 0)
        return;
    if (!InputGoesInARun()) {
        if (WorkBusy()) {
            if (!awaitingWorkEnd) {
                awaitingWorkEnd = true;
                WhenRunOwnershipEnds([] {
                    awaitingWorkEnd = false;
                    HandNextTurn();
                });
            }
            return;
        }
        // The command under way hands the turn on when it returns.
        if (passedAlive > 0)
            return;
    }
    turnPosted = true;
    if (poster)
        poster(TakeTurn);
    else
        TakeTurn();
}

} // namespace

CommandGate::CommandGate(std::function<void()> again, std::string_view refusal, DuringARun run) {
    const bool turn = std::exchange(itsTurn, false);
    if (RunHeld() && run != DuringARun::Goes) {
        if (run == DuringARun::Refused || !again) {
            CurrentUi().MessageBox(TitleError, std::string(refusal), MsgIcon::Error,
                                   MsgButtons::Ok);
            return;
        }
        if (run == DuringARun::StopsAndWaits)
            RequestRunStop();
        waiting.push_back({std::move(again)});
        HandNextTurn();
        return;
    }
    // Work that is no run, or commands given before this one and still waiting (unless this is
    // called by a command under way, which they wait for): this one takes its place in the line.
    const bool behindOthers = !turn && passedAlive == 0 && !waiting.empty();
    if ((WorkBusy() && !(RunHeld() && run == DuringARun::Goes)) || behindOthers) {
        if (!again) {
            // Nothing to give again: the command cannot wait.
            CurrentUi().MessageBox(TitleError, std::string(refusal), MsgIcon::Error,
                                   MsgButtons::Ok);
            return;
        }
        waiting.push_back({std::move(again)});
        HandNextTurn();
        return;
    }
    open_ = true;
    ++passedAlive;
}

CommandGate::~CommandGate() {
    if (!open_)
        return;
    if (--passedAlive == 0)
        HandNextTurn();
}

void SetCommandPoster(std::function<void(std::function<void()>)> post) { poster = std::move(post); }

std::size_t CommandsWaiting() { return waiting.size(); }

void HoldForTurn(std::function<void()> handOn) {
    waiting.push_back({std::move(handOn), true});
    HandNextTurn();
}

BoxAwaitsAnswer::BoxAwaitsAnswer() { ++boxesAwaiting; }

BoxAwaitsAnswer::~BoxAwaitsAnswer() {
    if (--boxesAwaiting == 0)
        HandNextTurn();
}

} // namespace kv
