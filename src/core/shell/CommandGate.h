#pragma once
// The one gate of the user's commands. Every command (New, Open, Save, Save As, the close of a
// window, the quit, START, the tree's RUN and node commands, a take-over) passes it once, at its
// one entry, whichever way it was given (menu entry, button, key, an event from the event loop);
// nothing else asks the program's state for it. The gate decides by the work under way:
//  - a run (a START, from its first box to its last window refreshed) refuses the command with
//    its box, or, for a quit, is asked to stop and the quit waits for its end;
//  - other work (a project read and computed, a window built in pieces, an update pass) makes
//    the command wait for the work's end;
//  - commands that wait form one line: each runs once, in the order given, after the work before
//    it and the command before it (its boxes included) have ended. The user's clicks and keys
//    that the windows take from the system while other work lets them repaint stand in the same
//    line (HoldForTurn), so that what was given in one order is done in that order.
// A command that passes holds the gate while it lives: what it calls itself (the save a "Save
// Project ?" answered Yes asks for) passes too, and the next waiting command runs only after it.
#include <cstddef>
#include <functional>
#include <string_view>

#include "core/platform/RunState.h"

namespace kv {

// What a run under way does to a command given meanwhile.
enum class DuringARun {
    // The command is refused with the gate's box: the run goes on.
    Refused,
    // The run is asked to stop and the command waits for its end (the quit: a session that ends
    // cannot be told no).
    StopsAndWaits,
    // The command waits for the run's end (what the program gives itself after a run: a
    // take-over the run's results call for).
    Waits,
    // The command goes on beside the run (a window opened to look at what the run shows).
    Goes,
};

class CommandGate {
public:
    // `again` gives the command once more, as its entry does: it runs when the command's turn has
    // come (a command without one cannot wait and is refused with the box). `refusal` is the box
    // of a run.
    explicit CommandGate(std::function<void()> again, std::string_view refusal = TextNotDuringRun,
                         DuringARun run = DuringARun::Refused);
    ~CommandGate();
    CommandGate(const CommandGate &) = delete;
    CommandGate &operator=(const CommandGate &) = delete;

    // The command must not act now: it was refused, or it waits for its turn.
    bool Closed() const { return !open_; }

private:
    bool open_ = false;
};

// How the gate hands a waiting command's turn to the event loop: never inside the end of the
// work it waited for, nor inside the command before it. Without one (no event loop) the turn is
// taken at once.
void SetCommandPoster(std::function<void(std::function<void()>)> post);

// The commands waiting for their turn.
std::size_t CommandsWaiting();

// Input the windows took from the system while work held the program (a click's press, a key):
// it waits in the line of commands, behind those given before it, and `handOn` gives it to its
// window when its turn comes. Input held one after the other is handed on together, in its order,
// each piece after what the one before it started has returned. A run lets the user in: input at
// the head of the line takes its turn at the run's let-throughs.
void HoldForTurn(std::function<void()> handOn);

// While one lives, a box waits for the user's answer in an event loop of its own: nothing in the
// line takes its turn inside that loop. Input handed on there would reach windows the box blocks
// and be lost, and a command would act behind a question not yet answered. The box's end hands
// the next turn.
class BoxAwaitsAnswer {
public:
    BoxAwaitsAnswer();
    ~BoxAwaitsAnswer();
    BoxAwaitsAnswer(const BoxAwaitsAnswer &) = delete;
    BoxAwaitsAnswer &operator=(const BoxAwaitsAnswer &) = delete;
};

} // namespace kv
