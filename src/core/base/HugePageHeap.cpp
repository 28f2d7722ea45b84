#include "core/base/HugePageHeap.h"

#include "core/base/HeapGiveBack.h"
#include "core/base/WorkClock.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <new>
#include <utility>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kv {

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
namespace {

// A step of the heap's room: sixteen huge pages less a page for the allocator's mark. Mapped by
// itself, the block takes exactly 32 MB, the largest size glibc raises its mapping size to; its
// comparison counts the mark's flag bits, so only a smaller block raises it (see GrowRoom).
constexpr std::size_t GrowthStep = (std::size_t{32} << 20) - 4096;

int holds = 0;
// The end of the heap the last advice reached.
std::uintptr_t advisedEnd = 0;

std::uintptr_t PageUp(std::uintptr_t a) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return (a + page - 1) & ~(page - 1);
}

std::uintptr_t HeapEnd() { return reinterpret_cast<std::uintptr_t>(sbrk(0)); }

void Advise(std::uintptr_t first, std::uintptr_t end) {
    first = PageUp(first);
    end = PageUp(end);
    // Only advice: where it is refused the memory keeps its ordinary pages.
    if (end > first)
        madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

// The heap's free room is made a step ahead, and advised with what the heap grew by since the last
// advice, through the allocator's own calls only: no setting is made by hand (one set by hand,
// the top pad too, would switch glibc's adjustment of the size from which it maps a block by
// itself off for the rest of the process). A block at or above that size is mapped by itself;
// given back, it raises the size to its own (at most 32 MB) and the room the heap keeps at its
// end before it is given back to the system to twice that (64 MB), and both stay raised for the
// rest of the process. The first block's mapping, with the allocator's mark, is 32 MB and one
// mark over that limit, so it raises nothing; the second, 64 kB smaller, raises the sizes to just
// below 32 and 64 MB where they were lower (in a process that gave back no large block before, it
// is itself still mapped, and the next step comes from the heap). A block below the size comes
// from the heap's end, and given back it stays there as free room, written only at its two ends.
void GrowRoom() {
    for (const std::size_t size : {GrowthStep, GrowthStep - (std::size_t{64} << 10)}) {
        void *block = std::malloc(size);
        // The pair must reach the allocator: unused, the compiler may drop it.
        asm volatile("" : : "r"(block) : "memory");
        std::free(block);
    }
    const std::uintptr_t end = HeapEnd();
    Advise(advisedEnd, end);
    advisedEnd = end;
}

std::uintptr_t PageDown(std::uintptr_t a) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return a & ~(page - 1);
}

std::function<void()> giveBackDriver;
bool givingBack = false;
// The free blocks taken while their pages go back, and the index of the size of the next piece.
std::vector<void *> heldPieces;
std::size_t pieceSize = 0;

// The held blocks go back to the allocator.
void StopGiveBack() {
    givingBack = false;
    for (void *block : heldPieces)
        std::free(block);
    heldPieces = {};
}

// Everything free goes back at once, the held blocks' pages before, what stayed free besides them
// now.
void EndGiveBack() {
    StopGiveBack();
    if (!HugePageRoom::Held())
        malloc_trim(0);
}

} // namespace

HugePageRoom::HugePageRoom(std::size_t expectedBytes) {
    if (expectedBytes < MinBytes)
        return;
    // The run allocates from the free room a give-back under way holds.
    StopGiveBack();
    held_ = true;
    if (holds++ > 0)
        return;
    // The free room at the heap's end is used first; pages of it that were written before keep
    // their ordinary size.
    const std::size_t top = mallinfo2().keepcost;
    const std::uintptr_t end = HeapEnd();
    advisedEnd = end > top ? end - top + 64 : end;
    GrowRoom();
}

HugePageRoom::~HugePageRoom() {
    if (held_)
        --holds;
}

bool HugePageRoom::Held() { return holds > 0; }

void HugePageRoom::AdviseGrowth() {
    // The heap grew by itself once the room was used up, by small steps written at once: the
    // next step is made ahead again.
    if (holds > 0 && HeapEnd() != advisedEnd)
        GrowRoom();
}

void SetHeapGiveBackDriver(std::function<void()> begin) {
    giveBackDriver = std::move(begin);
    if (!giveBackDriver && givingBack)
        EndGiveBack();
}

void GiveBackFreeHeapSoon() {
    if (!giveBackDriver || HugePageRoom::Held()) {
        GiveBackFreeHeap();
        return;
    }
    // A give-back under way takes the newly freed room too, from the largest pieces again.
    pieceSize = 0;
    if (givingBack)
        return;
    givingBack = true;
    heldPieces.reserve(1024);
    giveBackDriver();
}

bool GiveBackFreeHeapPiece() {
    if (!givingBack)
        return false;
    if (HugePageRoom::Held()) {
        EndGiveBack();
        return false;
    }
    // Below the size from which the allocator maps a block by itself once a large run raised it
    // (32 MB): a piece then comes from the heap's free room. Before, the heap's large blocks were
    // mapped by themselves and went back when freed.
    // The smallest take the room between the blocks still in use, which a trim would give back in
    // one call to the system each, thousands after a large run: only blocks of less than four
    // pages stay with the process.
    static constexpr std::size_t Sizes[] = {std::size_t{16} << 20, std::size_t{1} << 20,
                                            std::size_t{64} << 10, std::size_t{16} << 10};
    // Pieces for a few milliseconds at a time: the system's work for 16 MB of ordinary pages
    // is a millisecond or two, a loaded machine's several.
    const auto until = WorkTimeNow() + std::chrono::milliseconds(8);
    std::size_t &size = pieceSize;
    while (size < std::size(Sizes) && WorkTimeNow() < until) {
        const std::uintptr_t end = HeapEnd();
        void *block = std::malloc(Sizes[size]);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        // A block from the heap's growth or mapped by itself holds no free room given back: none
        // of this size is left.
        if (!block || HeapEnd() != end || at + Sizes[size] > end) {
            std::free(block);
            ++size;
            continue;
        }
        try {
            heldPieces.push_back(block);
        } catch (const std::bad_alloc &) {
            // No room to hold it: what is free goes back at once, as without a driver.
            std::free(block);
            EndGiveBack();
            return false;
        }
        const std::uintptr_t first = PageUp(at), last = PageDown(at + Sizes[size]);
        if (last > first)
            madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
    }
    if (size < std::size(Sizes))
        return true;
    StopGiveBack();
    return false;
}

bool FreeHeapGoingBack() { return givingBack; }

std::uint64_t GiveBackFreeHeap() {
    StopGiveBack();
    // A held room's advised end is made ahead for the run's series: a trim would give it back
    // and leave them on ordinary pages. What stays free is counted either way.
    if (!HugePageRoom::Held())
        malloc_trim(0);
    return FreeHeapBytes();
}

std::uint64_t FreeHeapBytes() { return mallinfo2().fordblks; }

#else

HugePageRoom::HugePageRoom(std::size_t expectedBytes) : held_(expectedBytes >= MinBytes) {}
HugePageRoom::~HugePageRoom() = default;
void HugePageRoom::AdviseGrowth() {}
bool HugePageRoom::Held() { return false; }
std::uint64_t GiveBackFreeHeap() { return 0; }
void GiveBackFreeHeapSoon() {}
void SetHeapGiveBackDriver(std::function<void()>) {}
bool GiveBackFreeHeapPiece() { return false; }
bool FreeHeapGoingBack() { return false; }
std::uint64_t FreeHeapBytes() { return 0; }

#endif

} // namespace kv
