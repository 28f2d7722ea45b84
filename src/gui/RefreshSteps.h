#pragma once
// A window's refresh after a pass in steps, each short: begun while a kv::PiecedRefresh lives,
// the steps wait for the window's NextRefreshPiece, one call each, so that the run lets the user's
// events through between them; otherwise they are all done before Begin returns.
#include <cstddef>
#include <deque>
#include <functional>
#include <vector>

#include "core/platform/EditorWindow.h"
#include "core/platform/RunState.h"

namespace kvgui {

// The rows of a run's series a piece of a refresh walks: a year of one-minute steps in a few
// pieces, each a small part of a second.
inline constexpr std::size_t RefreshPieceRows = std::size_t{1} << 16;

class RefreshSteps {
public:
    // A step; true when it asks to be called again (a piece of a walk: more of it is left).
    using Step = std::function<bool()>;

    // Begins a refresh of these steps. The steps still left of the last refresh are done first:
    // what a window shows is never half of one refresh and half of another. Done before Begin
    // returns, the steps are pieces of the long work around them, if any (kv::EventsBetweenPieces).
    void Begin(std::vector<Step> steps) {
        Finish();
        steps_.assign(std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
        if (!kv::RefreshInPieces())
            while (Next())
                kv::PieceOfWorkDone();
    }
    // Does the next step; false when none was left.
    bool Next() {
        if (steps_.empty())
            return false;
        // Taken off before it runs: a step that begins another refresh finds only the steps
        // after it left.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        if (step())
            steps_.push_front(std::move(step));
        return true;
    }
    // Does every step left.
    void Finish() {
        while (Next()) {
        }
    }
    bool Pending() const { return !steps_.empty(); }

private:
    std::deque<Step> steps_;
};

} // namespace kvgui
