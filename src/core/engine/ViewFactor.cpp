#include "core/engine/ViewFactor.h"

#include <algorithm>
#include <cmath>

#include "core/base/DegreeTrig.h"

namespace {

constexpr Real Pi = kv::PiReal;

// A F between [0, y] and [0, z] of two perpendicular planes, aligned over `length`.
Real ExchangeFromLine(Real length, Real y, Real z) {
    if (length <= 0 || y <= 0 || z <= 0)
        return 0;
    return length * y * kv::ViewFactorCommonEdge(length, y, z);
}

} // namespace

namespace kv {

Real ViewFactorCommonEdge(Real edge, Real width, Real height) {
    if (edge <= 0 || width <= 0 || height <= 0)
        return 0;
    const Real w = width / edge, h = height / edge;
    const Real w2 = w * w, h2 = h * h, s2 = w2 + h2, s = std::sqrt(s2);
    const Real logTerm = std::log((1 + w2) * (1 + h2) / (1 + s2)) +
                         w2 * std::log(w2 * (1 + s2) / ((1 + w2) * s2)) +
                         h2 * std::log(h2 * (1 + s2) / ((1 + h2) * s2));
    const Real f =
        (w * std::atan(1 / w) + h * std::atan(1 / h) - s * std::atan(1 / s) + 0.25L * logTerm) /
        (Pi * w);
    return std::clamp(f, Real(0), Real(1));
}

Real ExchangeAligned(Real length, Real y0, Real y1, Real z0, Real z1) {
    // A F is additive in both surfaces: the strips are differences of rectangles that start at
    // the common line.
    return ExchangeFromLine(length, y1, z1) - ExchangeFromLine(length, y0, z1) -
           ExchangeFromLine(length, y1, z0) + ExchangeFromLine(length, y0, z0);
}

} // namespace kv

Real ViewFactorPerpendicularCommonEdge(Real offset, Real depth, Real extent, Real innerExtent,
                                       Real edge) {
    if (edge <= 0 || extent <= 0 || depth <= 0)
        return 0;
    const Real y0 = std::max(innerExtent, Real(0));
    const Real z0 = std::max(offset, Real(0));
    if (extent <= y0)
        return 0;
    const Real exchange = kv::ExchangeAligned(edge, y0, extent, z0, z0 + depth);
    return std::clamp(exchange / (edge * (extent - y0)), Real(0), Real(1));
}

Real ViewFactorPerpendicularOffset(Real extension, Real distance, Real depth, Real edge1,
                                   Real edge2) {
    if (extension <= 0 || depth <= 0 || edge1 <= 0 || edge2 <= 0)
        return 0;
    const Real y0 = std::max(distance, Real(0)), y1 = y0 + edge2;
    // Along the line: the element is [0, edge1], the extension [edge1, edge1 + extension].
    // Exchange over the whole length = element-element + extension-extension (both aligned)
    // + element-extension + extension-element, and the two crossed terms are equal.
    const Real whole = kv::ExchangeAligned(edge1 + extension, y0, y1, 0, depth);
    const Real element = kv::ExchangeAligned(edge1, y0, y1, 0, depth);
    const Real beyond = kv::ExchangeAligned(extension, y0, y1, 0, depth);
    const Real crossed = 0.5L * (whole - element - beyond);
    return std::clamp(crossed / (edge1 * edge2), Real(0), Real(1));
}
