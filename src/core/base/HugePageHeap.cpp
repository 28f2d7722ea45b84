#include "core/base/HugePageHeap.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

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

} // namespace

HugePageRoom::HugePageRoom(std::size_t expectedBytes) {
    if (expectedBytes < MinBytes)
        return;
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

std::uint64_t GiveBackFreeHeap() {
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
std::uint64_t FreeHeapBytes() { return 0; }

#endif

} // namespace kv
