#pragma once
// Sine and cosine of angles in degrees. The extended-precision sin and cos of the C library
// reduce every argument beyond pi/4 with a multi-precision routine that costs several times the
// evaluation itself; in degrees the reduction by quarter turns is exact (90 is a whole number),
// so only an argument within +-45 degrees reaches the library. The result is also closer to the
// true value than sin(x * pi / 180) for large x, whose product is rounded first.

#include <cmath>

#include "core/base/Real.h"

namespace kv {

inline constexpr Real PiReal = 3.141592653589793238462643383279502884L;
inline constexpr Real RadiansPerDegree = PiReal / 180.0L;

// The whole quarter turns in `degrees`, to the nearest, and what is left in radians (within
// +-pi/4). Rounded by truncation (nearbyint saves and restores the floating-point environment,
// which costs more than the sine).
inline long long QuarterTurns(Real degrees, Real &rest) {
    const long long quarters = static_cast<long long>(degrees / 90 + (degrees < 0 ? -0.5L : 0.5L));
    rest = (degrees - static_cast<Real>(quarters) * 90) * RadiansPerDegree;
    return quarters;
}

// sin(quarters * 90 degrees + rest) from the library's sine or cosine of the rest alone: within
// +-pi/4 they are the very halves of its sincos (the same kernels), at about half its cost.
inline Real SineOfQuarterTurns(long long quarters, Real rest) {
    switch (quarters & 3) {
    case 0:
        return std::sin(rest);
    case 1:
        return std::cos(rest);
    case 2:
        return -std::sin(rest);
    default:
        return -std::cos(rest);
    }
}

// Beyond 2^53 quarter turns there is nothing left to reduce exactly; NaN and infinity go to the
// library, which answers NaN.
inline bool ReducesExactly(Real degrees) { return std::fabs(degrees) < 1e15L; }

inline void SinCosDeg(Real degrees, Real &sine, Real &cosine) {
    if (!ReducesExactly(degrees)) {
        sine = std::sin(degrees * RadiansPerDegree);
        cosine = std::cos(degrees * RadiansPerDegree);
        return;
    }
    Real r;
    const long long quarters = QuarterTurns(degrees, r);
    const Real s = std::sin(r), c = std::cos(r);
    switch (quarters & 3) {
    case 0:
        sine = s;
        cosine = c;
        break;
    case 1:
        sine = c;
        cosine = -s;
        break;
    case 2:
        sine = -s;
        cosine = -c;
        break;
    default:
        sine = -c;
        cosine = s;
        break;
    }
}

inline Real SinDeg(Real degrees) {
    if (!ReducesExactly(degrees))
        return std::sin(degrees * RadiansPerDegree);
    Real r;
    const long long quarters = QuarterTurns(degrees, r);
    return SineOfQuarterTurns(quarters, r);
}

inline Real CosDeg(Real degrees) {
    if (!ReducesExactly(degrees))
        return std::cos(degrees * RadiansPerDegree);
    Real r;
    const long long quarters = QuarterTurns(degrees, r);
    return SineOfQuarterTurns(quarters + 1, r);
}

} // namespace kv
