#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace kv {

// The memory this process may still take before the system ends it: what the machine has
// available, or what is left below the limit of the process's control group where that is lower.
// None where the system does not say (the caller then goes on as if there were room).
std::optional<std::uint64_t> FreeMemoryBytes();

// Replaces the machine's answer, so that the refusal of a run too large for the memory can be
// seen on any machine; an empty function restores the machine's answer.
void SetFreeMemoryProbe(std::function<std::optional<std::uint64_t>()> probe);

} // namespace kv
