#pragma once
// The time a test gives the pace of long work (core/base/WorkClock.h), so that what the pace does
// (marks made again, windows repainted between pieces, gauges drawn, slices of memory given back)
// follows from the test alone, on any machine however busy.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "core/base/WorkClock.h"
#include "core/platform/RunState.h"

namespace worktime {

// A clock that moves only when it is read, by `Step` each time, or when the test moves it. Still
// (no step), no piece of work ever ends; with a step of a whole piece every look at the clock ends
// one; with a step of a piece's N-th part every N-th look does.
class SteppingClock : public kv::WorkClock {
public:
    explicit SteppingClock(std::chrono::nanoseconds step = {}) : Step(step) {}
    Time Now() override { return now_ += Step; }
    void Advance(std::chrono::nanoseconds by) { now_ += by; }
    std::chrono::nanoseconds Step;

private:
    Time now_{};
};

// A stepping clock installed while it lives.
class ClockInstalled : public SteppingClock {
public:
    explicit ClockInstalled(std::chrono::nanoseconds step = {}) : SteppingClock(step) {}

private:
    kv::WorkClockInstalled installed_{*this};
};

// Every test of a program that registers it starts with the work's clock standing still: a test
// that counts marks, repaints or drawings counts the same on a busy machine as on a quiet one, and
// one that wants the pace to move installs a clock of its own.
class StillClockThroughout : public ::testing::Environment {
public:
    void SetUp() override { clock_.emplace(); }
    void TearDown() override { clock_.reset(); }

private:
    std::optional<ClockInstalled> clock_;
};

// While the program works, the events get through only at its pace, within the work's state
// (core/platform/RunState.h); the ports count every other let-through. A test during which one
// was counted fails at its end: whatever path let the events through bare, some test walks it.
// A test that lets the events through bare on purpose takes the count itself.
class EveryLetThroughAtThePace : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override { kv::TakeStrayLetThroughs(); }
    void OnTestEnd(const ::testing::TestInfo &) override {
        EXPECT_EQ(kv::TakeStrayLetThroughs(), 0)
            << "events let through other than at the pace of the work";
    }
};

} // namespace worktime
