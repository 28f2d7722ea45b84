#pragma once
// The places where a run may run out of memory, for a test to make it run out there: a place
// armed for the `nth` time it is passed throws std::bad_alloc then, as an allocation the system
// refuses does, and is disarmed. The program never arms one; unarmed, passing a place compares
// one value.

namespace kv {

enum class AllocationPlace {
    None,
    RunPreparation,  // a zone's preparation, its elements collected
    RunHourlyInputs, // a zone's hourly inputs, its own hours prepared
    RunReservation,  // the results reserved
    RunIrradiance,   // the irradiance of the year allocated
    RunStoring,      // the results stored into the records
    RunRefresh,      // a zone's windows refreshed
};

void ArmAllocationFailure(AllocationPlace place, int nth = 1);
void DisarmAllocationFailure();
void PassAllocationPlace(AllocationPlace place);

} // namespace kv
