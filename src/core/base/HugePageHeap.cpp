#include "core/base/HugePageHeap.h"

#include <cstdint>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kv {

#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE)
namespace {

// The heap grows by at least this much while a room is held: a step of growth must span many
// huge pages, and the first of them may be written before it is advised.
constexpr std::size_t GrowthStep = std::size_t{64} << 20;
// The allocator's own setting, restored when the last hold ends.
constexpr int DefaultTopPad = 128 * 1024;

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

} // namespace

HugePageRoom::HugePageRoom(std::size_t expectedBytes) {
    if (expectedBytes < MinBytes)
        return;
    held_ = true;
    if (holds++ > 0)
        return;
    mallopt(M_TOP_PAD, static_cast<int>(GrowthStep));
    // The free room at the heap's end is used first; pages of it that were written before keep
    // their ordinary size.
    const std::uintptr_t end = HeapEnd();
    const std::size_t top = mallinfo2().keepcost;
    Advise(end > top ? end - top + 64 : end, end);
    advisedEnd = end;
}

HugePageRoom::~HugePageRoom() {
    if (!held_ || --holds > 0)
        return;
    mallopt(M_TOP_PAD, DefaultTopPad);
}

void HugePageRoom::AdviseGrowth() {
    if (holds == 0)
        return;
    const std::uintptr_t end = HeapEnd();
    if (end > advisedEnd)
        Advise(advisedEnd, end);
    advisedEnd = end;
}

#else

HugePageRoom::HugePageRoom(std::size_t expectedBytes) : held_(expectedBytes >= MinBytes) {}
HugePageRoom::~HugePageRoom() = default;
void HugePageRoom::AdviseGrowth() {}

#endif

} // namespace kv
