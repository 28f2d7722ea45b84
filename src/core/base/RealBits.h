#pragma once
// The ten bytes of an extended-precision value, compared inline: a key that tells -0 from 0 and
// one NaN from another, where a cached result must be the one of exactly these inputs (a library
// memcmp costs more than the lookups it guards).

#include <cstdint>
#include <cstring>

#include "core/base/Real.h"

namespace kv {

struct RealBits {
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    bool operator==(const RealBits &) const = default;
};

inline RealBits BitsOf(const Real &value) {
    static_assert(sizeof(Real) >= 10);
    RealBits b;
    std::memcpy(&b.mantissa, &value, 8);
    std::memcpy(&b.exponent, reinterpret_cast<const char *>(&value) + 8, 2);
    return b;
}

} // namespace kv
