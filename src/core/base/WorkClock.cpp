/*
 * Answers time queries through one shared pointer; each installation saves the former pointer and
 * restores it, so nested ones must end in reverse order.
 */
#include "core/base/WorkClock.h"

namespace kv {

namespace {

struct MachineClock final : WorkClock {
    Time Now() override { return std::chrono::steady_clock::now(); }
};

MachineClock machineClock;
WorkClock *installed = &machineClock;

} // namespace

WorkClock::Time WorkTimeNow() { return installed->Now(); }

WorkClockInstalled::WorkClockInstalled(WorkClock &clock) : previous_(installed) {
    installed = &clock;
}

WorkClockInstalled::~WorkClockInstalled() { installed = previous_; }

} // namespace kv
