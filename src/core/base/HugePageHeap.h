#pragma once
#include <cstddef>
#include <cstdint>

namespace kv {

// Lets the system back the memory a large run allocates for its hourly series with huge pages.
//
// Every hour the run reads and writes one value of each of some sixty series per zone, each a
// block of its own: two hundred zones touch twelve thousand ordinary pages an hour, far more
// than the processor's address translation keeps, and the time per zone more than doubled with
// the zone count at the same instructions. On huge pages the same series sit on a few hundred.
//
// While a room is held, the free room at the heap's end and every step the heap grows by are
// advised for huge pages (AdviseGrowth). No setting of the allocator is made by hand, but the
// blocks of about 32 MB it allocates and gives back to grow the heap change two of glibc's own
// for the rest of the process: a mapped block given back raises the size from which the
// allocator maps a block by itself to that block's size (about 32 MB, from 128 kB at the
// process's start) and the free room at the heap's end it keeps before giving memory back to
// the system to twice that (about 64 MB). Blocks below 32 MB then come from the heap, and up to
// 64 MB of it stays with the process after a run. Only the places where memory lies change,
// never a value. Where the system or its allocator offer no such advice, nothing changes.
class HugePageRoom {
public:
    // `expectedBytes`: what the run is expected to allocate; a run whose series fit the reach of
    // ordinary pages holds no room (a small run keeps its smaller footprint).
    explicit HugePageRoom(std::size_t expectedBytes);
    ~HugePageRoom();
    HugePageRoom(const HugePageRoom &) = delete;
    HugePageRoom &operator=(const HugePageRoom &) = delete;

    // While a room is held and the heap's end moved since the last call: makes the next step of
    // free room (32 MB) ahead and advises it with what the heap grew by. Cheap when the end did
    // not move: it only reads it. Called where a run allocates its series, often enough that a
    // step of growth is advised before much of it is written.
    static void AdviseGrowth();

    // True while a room is held: blocks then come from a heap advised whole, and a block's
    // untouched end shares its huge page with what was written, so all of it is resident.
    static bool Held();

    // The smallest expected size for which a room is held.
    static constexpr std::size_t MinBytes = std::size_t{16} << 20;

private:
    bool held_ = false;
};

// Gives the free memory of the program's heap back to the system (a closed project's results,
// or a run's series freed before a run that would not fit beside them), unless a HugePageRoom is
// held, whose advised end the run is about to use; returns what stays mapped for the allocator
// to reuse: free for the next run, though it still counts in what the process has mapped.
std::uint64_t GiveBackFreeHeap();

// What the program's heap holds free for the allocator to reuse, given back to the system or
// not, without giving anything back.
std::uint64_t FreeHeapBytes();

} // namespace kv
