#include "core/base/HugePageHeap.h"

#include "core/base/HeapGiveBack.h"
#include "core/base/WorkClock.h"

#include <algorithm>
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
// The blocks taken from the free room and given back piece by piece are powers of two between
// these sizes, each as large as the piece's time left allows at the pace the system gave the last
// block back: the large free blocks a closed run leaves go back in few calls to the system, a
// few for each free block a trim gives back in one. The smallest is two pages: the room a
// closed project leaves between the blocks still in use is thousands of blocks of a hundred
// kilobytes or so, each taken in blocks of falling size down to its last page, and the trim at
// the end, one call that gives back every free block it finds, would hold the window for all of
// them at once. What is left below it, a page at most between two blocks in use, goes back in
// blocks of falling size too, a step at a time (RemnantStep), down to a page (SmallestRemnant):
// a large project leaves thousands of such remnants, and the trim, each of its calls shooting
// down the other processors' address caches, held the window for over a hundred milliseconds
// giving them back. The trims at the end (ReturnHeldPiece) find them given back. A
// block is at most twice the last: ordinary pages go back some ten times slower than huge ones,
// and a block sized at the pace of huge pages would hold the window long where it meets ordinary
// ones. On a loaded machine ordinary pages go back at about a gigabyte a second: the largest
// block is a few milliseconds of them, never the tens a block of 64 MB took there.
constexpr std::size_t SmallestPiece = std::size_t{8} << 10;
constexpr std::size_t RemnantStep = 512;
constexpr std::size_t SmallestRemnant = 4096;
constexpr std::size_t LargestPiece = std::size_t{16} << 20;
// The first block of a give-back, the pace not known yet: a few milliseconds of ordinary pages
// on a loaded machine.
constexpr std::size_t FirstPiece = std::size_t{16} << 20;
constexpr std::chrono::milliseconds PieceTime{8};
// The free blocks taken while their pages go back.
std::vector<void *> heldPieces;
// No free block of twice this size is left (none known at the start); below SmallestPiece, none
// of this size; below SmallestRemnant only the trim is.
std::size_t largestLeft = LargestPiece;
// The last block given back and the bytes the system gave back per nanosecond in it; 0 while not
// known.
std::size_t lastPiece = FirstPiece / 2;
double pace = 0;

// The block a piece takes next, `left` of its time left: the largest the time allows at the
// known pace, never above what may be left nor below the smallest.
std::size_t NextPieceSize(std::chrono::nanoseconds left) {
    std::size_t size = std::min(largestLeft, 2 * lastPiece);
    while (size > SmallestPiece && pace > 0 &&
           static_cast<double>(size) > pace * static_cast<double>(left.count()))
        size /= 2;
    return size;
}

// The held blocks go back to the allocator.
void StopGiveBack() {
    givingBack = false;
    for (void *block : heldPieces)
        std::free(block);
    heldPieces = {};
}

// The held blocks a piece returns to the allocator before its trim. Returned, a block joins the
// free room beside it, and the page that held its mark lies within a free block: a trim gives it
// back, a call to the system, shooting down the other processors' address caches, for each
// free block. A large project holds thousands of blocks (8,775 after a week of 500 zones), and
// one trim after all of them held the window for 74 ms; a trim after each few hundred gives
// back that many pages, and walks past the free blocks given back before in a few milliseconds.
constexpr std::size_t ReturnedPerPiece = 512;

// Returns a piece of the held blocks and trims, so that what they join goes back: what stayed
// free besides them, and the pages of their marks. False once every block was returned: then all
// that is free went back as one trim gives it back.
bool ReturnHeldPiece() {
    const std::size_t returned = std::min(heldPieces.size(), ReturnedPerPiece);
    for (std::size_t i = heldPieces.size() - returned; i < heldPieces.size(); ++i)
        std::free(heldPieces[i]);
    heldPieces.resize(heldPieces.size() - returned);
    malloc_trim(0);
    if (!heldPieces.empty())
        return true;
    StopGiveBack();
    return false;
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
        StopGiveBack();
}

void GiveBackFreeHeapSoon() {
    if (!giveBackDriver || HugePageRoom::Held()) {
        GiveBackFreeHeap();
        return;
    }
    // A give-back under way takes the newly freed room too, from the largest pieces again.
    largestLeft = LargestPiece;
    if (givingBack)
        return;
    givingBack = true;
    lastPiece = FirstPiece / 2;
    pace = 0;
    heldPieces.reserve(1024);
    giveBackDriver();
}

bool GiveBackFreeHeapPiece() {
    if (!givingBack)
        return false;
    // A run allocates from the held room: it goes back to the allocator as it is.
    if (HugePageRoom::Held()) {
        StopGiveBack();
        return false;
    }
    if (largestLeft < SmallestRemnant)
        return ReturnHeldPiece();
    auto now = WorkTimeNow();
    const auto until = now + PieceTime;
    // Every piece gives a block back, however late it began.
    do {
        const std::size_t size =
            NextPieceSize(std::chrono::duration_cast<std::chrono::nanoseconds>(until - now));
        const std::uintptr_t end = HeapEnd();
        void *block = std::malloc(size);
        const auto at = reinterpret_cast<std::uintptr_t>(block);
        // A block from the heap's growth or mapped by itself holds no free room given back: none
        // of this size is left.
        if (!block || HeapEnd() != end || at + size > end) {
            std::free(block);
            largestLeft = size > SmallestPiece ? size / 2 : size - RemnantStep;
            now = WorkTimeNow();
            continue;
        }
        try {
            heldPieces.push_back(block);
        } catch (const std::bad_alloc &) {
            // No room to hold it: what is free goes back at once, as without a driver.
            std::free(block);
            StopGiveBack();
            malloc_trim(0);
            return false;
        }
        const std::uintptr_t first = PageUp(at), last = PageDown(at + size);
        if (last > first)
            madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
        const auto before = now;
        now = WorkTimeNow();
        const auto took = std::chrono::duration_cast<std::chrono::nanoseconds>(now - before);
        // A block given back within no time on the clock: the pace is as fast as can be.
        pace = took.count() > 0 ? static_cast<double>(size) / static_cast<double>(took.count())
                                : static_cast<double>(LargestPiece);
        lastPiece = size;
    } while (largestLeft >= SmallestRemnant && now < until);
    return true;
}

bool FreeHeapGoingBack() { return givingBack; }

std::size_t FreeHeapBlocksHeld() { return heldPieces.size(); }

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
std::size_t FreeHeapBlocksHeld() { return 0; }
bool FreeHeapGoingBack() { return false; }
std::uint64_t FreeHeapBytes() { return 0; }

#endif

} // namespace kv
