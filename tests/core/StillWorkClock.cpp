// The work's clock stands still for every test of the core (see WorkClocks.h).
#include "../WorkClocks.h"

namespace {
::testing::Environment *const coreTestsStillClock =
    ::testing::AddGlobalTestEnvironment(new worktime::StillClockThroughout);
} // namespace
