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

inline void SinCosDeg(Real degrees, Real &sine, Real &cosine) {
    // Beyond 2^53 quarter turns there is nothing left to reduce exactly; NaN and infinity go to
    // the library, which answers NaN.
    if (!(std::fabs(degrees) < 1e15L)) {
        sine = std::sin(degrees * RadiansPerDegree);
        cosine = std::cos(degrees * RadiansPerDegree);
        return;
    }
    // Rounded by truncation (nearbyint saves and restores the floating-point environment,
    // which costs more than the sine).
    const long long quarters = static_cast<long long>(degrees / 90 + (degrees < 0 ? -0.5L : 0.5L));
    const Real r = (degrees - static_cast<Real>(quarters) * 90) * RadiansPerDegree; // +-pi/4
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

// One of the two alone: within +-pi/4 the library's sine and cosine are the very halves of its
// sincos (the same kernels), at about half its cost.
inline Real SinDeg(Real degrees) {
    if (!(std::fabs(degrees) < 1e15L)) {
        Real s, c;
        SinCosDeg(degrees, s, c);
        return s;
    }
    const long long quarters = static_cast<long long>(degrees / 90 + (degrees < 0 ? -0.5L : 0.5L));
    const Real r = (degrees - static_cast<Real>(quarters) * 90) * RadiansPerDegree;
    switch (quarters & 3) {
    case 0:
        return std::sin(r);
    case 1:
        return std::cos(r);
    case 2:
        return -std::sin(r);
    default:
        return -std::cos(r);
    }
}

inline Real CosDeg(Real degrees) {
    if (!(std::fabs(degrees) < 1e15L)) {
        Real s, c;
        SinCosDeg(degrees, s, c);
        return c;
    }
    const long long quarters = static_cast<long long>(degrees / 90 + (degrees < 0 ? -0.5L : 0.5L));
    const Real r = (degrees - static_cast<Real>(quarters) * 90) * RadiansPerDegree;
    switch (quarters & 3) {
    case 0:
        return std::cos(r);
    case 1:
        return -std::sin(r);
    case 2:
        return -std::cos(r);
    default:
        return std::sin(r);
    }
}

} // namespace kv
