#pragma once
// View factors between a facade rectangle (window or wall) and the overhang or fins standing
// perpendicular to it: the closed form for perpendicular rectangles with a common edge, and view
// factor algebra (additivity of A F and reciprocity) for the parts that are set off from it.
// Lengths in metres; every result lies in [0, 1] and is the share of the element's view.

#include "core/base/Real.h"

// View factor from the element's rectangle to a rectangle perpendicular to it, both with the
// given edge length along the line where their planes meet. The element spans (extent - inner
// extent) across, starting inner extent away from that line; the other rectangle spans the
// given depth, starting offset away from the line. 0 unless edge, extent and depth are above 0
// and the element's span is positive.
Real ViewFactorPerpendicularCommonEdge(Real offset, Real depth, Real extent, Real innerExtent,
                                       Real edge);

// View factor from the element's rectangle (edge1 along the line where the planes meet, edge2
// across, starting `distance` away from that line) to the part of the perpendicular rectangle
// (projection `depth`) that reaches `extension` beyond the element's edge along the line. 0
// unless extension, depth and both edges are above 0.
Real ViewFactorPerpendicularOffset(Real extension, Real distance, Real depth, Real edge1,
                                   Real edge2);

namespace kv {

// Closed form for two perpendicular rectangles that share a whole edge of length `edge`: from
// the rectangle of width `width` (across the edge) to the one of height `height`.
Real ViewFactorCommonEdge(Real edge, Real width, Real height);

// Exchange A1 F12 [m2] between the strip [y0, y1] of one plane and the strip [z0, z1] of the
// perpendicular plane, both running `length` along the line where the planes meet and aligned
// along it (distances measured from that line).
Real ExchangeAligned(Real length, Real y0, Real y1, Real z0, Real z1);

} // namespace kv
