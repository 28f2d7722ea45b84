// The work's clock stands still for every test of the core (see WorkClocks.h).
#include "../WorkClocks.h"

namespace {
::testing::Environment *const coreTestsStillClock =
    ::testing::AddGlobalTestEnvironment(new worktime::StillClockThroughout);
// And no test lets the events through but at the pace.
const bool coreTestsPaced = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new worktime::EveryLetThroughAtThePace);
    return true;
}();
} // namespace
