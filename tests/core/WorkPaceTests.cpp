// A unit of paced work that grows long (the zones of an hour in a run of many zones) marks itself
// again from within, so that whoever paces the work lets the user's events through; the marks it
// makes are those of the unit under way. How long the unit grew is read on the work's clock, which
// these tests move themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <utility>
#include <vector>

#include "../WorkClocks.h"
#include "core/platform/RunState.h"
#include "core/platform/ScriptedUiPort.h"

namespace {

using kv::WorkPhase;
using worktime::ClockInstalled;

struct NotingPacer : kv::WorkPacer {
    std::vector<std::tuple<WorkPhase, int, int>> marks;
    bool UnitDone(WorkPhase phase, int done, int total) override {
        marks.emplace_back(phase, done, total);
        return false;
    }
};

void Points(int n) {
    for (int i = 0; i < n; ++i)
        kv::WorkGoesOn();
}

TEST(WorkPace, AUnitThatGrowsLongMarksItselfAgainFromWithin) {
    // Every look at the clock finds a piece's time gone.
    const ClockInstalled clock(kv::WorkPieceTime);
    constexpr int Look = kv::WorkPointsPerLook;
    NotingPacer pacer;
    {
        const kv::PacedWork paced(pacer);
        // Before the work's first mark there is no unit to mark again.
        Points(3 * Look);
        EXPECT_TRUE(pacer.marks.empty());
        kv::WorkUnitDone(WorkPhase::Hours, 3, 10);
        Points(3 * Look + 1);
        EXPECT_EQ(pacer.marks, decltype(pacer.marks)(4, std::make_tuple(WorkPhase::Hours, 3, 10)));
        // A part that passes over its zones twice shows the second pass's unit again as such.
        const kv::WorkShare second(WorkPhase::Storing, 1, 2);
        kv::WorkUnitDone(WorkPhase::Storing, 4, 5);
        pacer.marks.clear();
        Points(2 * Look);
        EXPECT_EQ(pacer.marks,
                  decltype(pacer.marks)(2, std::make_tuple(WorkPhase::Storing, 9, 10)));
    }
    // Outside paced work a point does nothing.
    pacer.marks.clear();
    Points(3 * Look);
    EXPECT_TRUE(pacer.marks.empty());
    EXPECT_EQ(kv::CurrentWorkPhase(), WorkPhase::None);
}

// The unit is marked again once a piece's time has passed since its last mark, as often as that
// happens within it and never more: a unit done within a piece marks nothing again, whatever
// number of points it passes.
TEST(WorkPace, AUnitIsMarkedAgainOncePerPieceOfItsTime) {
    using std::chrono::nanoseconds;
    constexpr int Look = kv::WorkPointsPerLook;
    const nanoseconds piece = kv::WorkPieceTime;
    const struct {
        nanoseconds step; // the clock's move at each look
        int points, again;
    } cases[] = {
        {nanoseconds(0), 1000, 0}, {piece / 4, 3 * Look, 0},     {piece / 4, 4 * Look, 1},
        {piece / 2, 6 * Look, 3},  {piece / 2, 6 * Look - 1, 2}, {piece, 10 * Look, 10},
        {piece, Look - 1, 0},
    };
    for (const auto &c : cases) {
        const ClockInstalled clock(c.step);
        NotingPacer pacer;
        const kv::PacedWork paced(pacer);
        kv::WorkUnitDone(WorkPhase::Irradiance, 2, 52);
        Points(c.points);
        EXPECT_EQ(pacer.marks.size(), 1u + c.again) << c.step.count() << " ns, " << c.points;
    }
}

// What an event let through does (a save, a window's refresh) may pass points and marks of its
// own: none of them lets the events through again from within the events.
TEST(WorkPace, NoEventsAreLetThroughWithinTheEventsAMarkLetsThrough) {
    struct NestingPacer : NotingPacer {
        int depth = 0, deepest = 0;
        bool UnitDone(WorkPhase phase, int done, int total) override {
            deepest = std::max(deepest, ++depth);
            NotingPacer::UnitDone(phase, done, total);
            // The events: a save that writes a branch, a window that marks its own refresh.
            EXPECT_FALSE(kv::WorkUnitDone(WorkPhase::Updating, 1, 2));
            Points(4 * kv::WorkPointsPerLook);
            --depth;
            return false;
        }
    } pacer;
    const ClockInstalled clock(kv::WorkPieceTime);
    const kv::PacedWork paced(pacer);
    kv::WorkUnitDone(WorkPhase::Hours, 1, 2);
    Points(kv::WorkPointsPerLook);
    EXPECT_EQ(pacer.deepest, 1);
    EXPECT_EQ(pacer.marks, decltype(pacer.marks)(2, std::make_tuple(WorkPhase::Hours, 1, 2)));
}

// Long work that follows other long work within a piece's time goes on with that work's piece
// (a report composed and then put into its view): the two do not add up to twice a piece without
// a let-through. Begun a piece's time or more after the last ended, its piece begins anew.
TEST(WorkPace, LongWorkRightAfterOtherLongWorkGoesOnWithItsPiece) {
    using std::chrono::milliseconds;
    struct CountingPort : kv::ScriptedUiPort {
        int passes = 0;
        void RepaintWindows() override {
            kv::PortLetsEventsThrough();
            ++passes;
        }
    } port;
    const milliseconds piece = kv::WorkPieceTime;
    // The time between the two works, and whether the second lets the events through after
    // a piece's time less that of the first.
    const std::pair<milliseconds, bool> cases[] = {
        {milliseconds{0}, true},
        {piece / 4, true},
        {piece, false},
    };
    for (const auto &[between, goesOn] : cases) {
        ClockInstalled clock;
        port.passes = 0;
        {
            const kv::EventsBetweenPieces first;
            clock.Advance(piece * 3 / 4);
            kv::PieceOfWorkDone();
        }
        clock.Advance(between);
        const kv::EventsBetweenPieces second;
        clock.Advance(piece / 2);
        kv::PieceOfWorkDone();
        EXPECT_EQ(port.passes, goesOn ? 1 : 0) << between.count() << " ms between";
    }
}

// The events get through long work only at the pace, and only within the work's state: a port
// takes the pace's let-throughs (a piece of work ended, a run's mark) and counts every other,
// a bare call of its let-through and one nested in the events the pace let through alike, which
// fails the test that made it (see WorkClocks.h).
TEST(OnePace, APortCountsEachLetThroughThePaceDidNotAskFor) {
    struct NotingPort : kv::ScriptedUiPort {
        // Per let-through: the pace asked for it, and the program's work was held.
        std::vector<std::pair<bool, bool>> met;
        int nest = 0;
        void processEvents() override {
            met.emplace_back(kv::PortLetsEventsThrough(), kv::WorkBusy());
            if (nest > 0 && nest--)
                kv::CurrentUi().processEvents();
        }
    } port;
    struct LettingPacer : kv::WorkPacer {
        bool UnitDone(WorkPhase, int, int) override {
            LetEventsThrough();
            return false;
        }
    } pacer;
    kv::TakeStrayLetThroughs();
    {
        const ClockInstalled clock(kv::WorkPieceTime);
        const kv::EventsBetweenPieces work;
        port.nest = 1;
        kv::PieceOfWorkDone();
    }
    {
        const kv::PacedWork paced(pacer);
        kv::WorkUnitDone(WorkPhase::Hours, 1, 2);
    }
    kv::CurrentUi().processEvents();
    using Met = std::vector<std::pair<bool, bool>>;
    EXPECT_EQ(port.met, (Met{{true, true}, {false, true}, {true, true}, {false, false}}));
    EXPECT_EQ(kv::TakeStrayLetThroughs(), 2);
    // Nothing lets the events through outside a piece's scope or a run's mark.
    port.met.clear();
    kv::PieceOfWorkDone();
    EXPECT_EQ(port.met, Met{});
    EXPECT_EQ(kv::TakeStrayLetThroughs(), 0);
}

} // namespace
