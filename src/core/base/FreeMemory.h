#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kv {

// The limit that leaves the process the least memory.
enum class MemoryLimit {
    Machine,      // what the machine has available
    ControlGroup, // the memory limit of the process's control group or of a group above it
    AddressSpace, // the address-space limit (ulimit -v)
};

struct FreeMemory {
    std::uint64_t Bytes = 0;
    MemoryLimit Limit = MemoryLimit::Machine;
};

// The memory this process may still take before the system refuses it or ends it: the least of
// what the machine has available; what each memory limit of the process's own control group and
// of the groups above it leaves, their usage counted without the inactive file cache the system
// drops before it reaches the limit; and what the address-space limit leaves beside what the
// process has mapped, of which `mappedForReuse` bytes the process holds free for its own reuse
// (they count as free; not on a laid-out system, see SetSystemRoot). Absurd figures saturate
// rather than wrap; a file that cannot be read, or a link that loops, gives no figure of its own.
// None where the system gives none of these figures (the caller then goes on as if there were
// room).
std::optional<FreeMemory> FreeMemoryOfProcess(std::uint64_t mappedForReuse = 0);

// What each of those limits leaves, in the order above, one figure for each the system gives:
// the least of them is FreeMemoryOfProcess.
std::vector<FreeMemory> FreeMemoryByLimit(std::uint64_t mappedForReuse = 0);

// The folder below which the system's /proc and /sys are read ("/" unless set): a laid-out tree
// of them stands for a system with other limits. An empty path restores "/".
void SetSystemRoot(std::filesystem::path root);

} // namespace kv
