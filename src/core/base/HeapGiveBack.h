#pragma once
#include <cstddef>
#include <functional>

namespace kv {

// Gives the free memory of the program's heap back as GiveBackFreeHeap does, but where a driver is
// set (the window thread, between its events), piece by piece: a closed project's results
// (gigabytes after a large run) go back to the system in many calls to the system, which would
// hold the window thread long at once. Without a driver, or with a room held, at once.
void GiveBackFreeHeapSoon();

// The driver: called when a piecewise give-back begins; it calls GiveBackFreeHeapPiece, letting
// events through between the calls, until that returns false. Set empty (the window that drove
// it goes, at the program's end), a give-back under way stops where it is: what is still free
// stays with the process for the allocator to reuse, and the process's end gives it back without
// the many calls to the system a give-back makes.
void SetHeapGiveBackDriver(std::function<void()> begin);

// Gives a piece of the heap's free memory back, for a few milliseconds; false once all of it went
// back as one trim gives it back (or nothing was under way). A piece gives back free blocks taken
// from the allocator, so that no one is handed them while their pages go back, at least one
// however late it began; at the end the pieces return the blocks to the allocator a few hundred
// at a time, each trimming what they join, the last what is left.
bool GiveBackFreeHeapPiece();

// Whether a piecewise give-back is under way.
bool FreeHeapGoingBack();

// The free blocks a give-back under way holds while their pages go back.
std::size_t FreeHeapBlocksHeld();

} // namespace kv
