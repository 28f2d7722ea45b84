/*
 * Throws std::bad_alloc at the nth pass through one armed place; PassAllocationPlace counts
 * matching passes down and disarms before throwing, so one arming fails one pass.
 */
#include "core/base/AllocationFault.h"

#include <new>

namespace kv {

namespace {
AllocationPlace armed = AllocationPlace::None;
int passesLeft = 0;
} // namespace

void ArmAllocationFailure(AllocationPlace place, int nth) {
    armed = place;
    passesLeft = nth > 0 ? nth : 1;
}

void DisarmAllocationFailure() {
    armed = AllocationPlace::None;
    passesLeft = 0;
}

void PassAllocationPlace(AllocationPlace place) {
    if (place != armed || --passesLeft > 0)
        return;
    DisarmAllocationFailure();
    throw std::bad_alloc();
}

} // namespace kv
