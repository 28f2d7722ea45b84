// A unit of paced work that grows long (the zones of an hour in a run of many zones) marks itself
// again from within, so that whoever paces the work lets the user's events through; the marks it
// makes are those of the unit under way.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

#include "core/platform/RunState.h"

namespace {

using kv::WorkPhase;

struct NotingPacer : kv::WorkPacer {
    std::vector<std::tuple<WorkPhase, int, int>> marks;
    bool UnitDone(WorkPhase phase, int done, int total) override {
        marks.emplace_back(phase, done, total);
        return false;
    }
};

// Points within a unit, for longer than a piece of work may take.
void PointsFor(std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        kv::WorkGoesOn();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TEST(WorkPace, AUnitThatGrowsLongMarksItselfAgainFromWithin) {
    NotingPacer pacer;
    {
        const kv::PacedWork paced(pacer);
        // Before the work's first mark there is no unit to mark again.
        PointsFor(std::chrono::milliseconds(60));
        EXPECT_TRUE(pacer.marks.empty());
        kv::WorkUnitDone(WorkPhase::Hours, 3, 10);
        PointsFor(std::chrono::milliseconds(150));
        ASSERT_GE(pacer.marks.size(), 2u);
        for (const auto &mark : pacer.marks)
            EXPECT_EQ(mark, std::make_tuple(WorkPhase::Hours, 3, 10));
        // A part that passes over its zones twice shows the second pass's unit again as such.
        const kv::WorkShare second(WorkPhase::Storing, 1, 2);
        kv::WorkUnitDone(WorkPhase::Storing, 4, 5);
        pacer.marks.clear();
        PointsFor(std::chrono::milliseconds(100));
        ASSERT_FALSE(pacer.marks.empty());
        for (const auto &mark : pacer.marks)
            EXPECT_EQ(mark, std::make_tuple(WorkPhase::Storing, 9, 10));
    }
    // Outside paced work a point does nothing.
    pacer.marks.clear();
    PointsFor(std::chrono::milliseconds(60));
    EXPECT_TRUE(pacer.marks.empty());
    EXPECT_EQ(kv::CurrentWorkPhase(), WorkPhase::None);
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
            PointsFor(std::chrono::milliseconds(60));
            --depth;
            return false;
        }
    } pacer;
    const kv::PacedWork paced(pacer);
    kv::WorkUnitDone(WorkPhase::Hours, 1, 2);
    // Points until the unit has marked itself again (a loaded machine sleeps longer).
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pacer.marks.size() < 2 && std::chrono::steady_clock::now() < end)
        PointsFor(std::chrono::milliseconds(10));
    EXPECT_EQ(pacer.deepest, 1);
    ASSERT_GE(pacer.marks.size(), 2u);
    for (const auto &mark : pacer.marks)
        EXPECT_EQ(mark, std::make_tuple(WorkPhase::Hours, 1, 2));
}

} // namespace
