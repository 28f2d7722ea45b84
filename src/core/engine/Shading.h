#pragma once
// Shadows of an overhang and of side fins on a vertical facade rectangle (a window or the
// shading rectangle of a wall), from the geometry of the projected shadow.
//
// The rectangle is L wide and H high; seen from outside, x runs to the right along the facade
// and y downward from its upper edge. An overhang of projection P lies a above the upper edge
// and reaches b1 beyond the left and b2 beyond the right edge; fin 1 stands b1 left of the left
// edge, fin 2 b2 right of the right edge, each reaching a1, a2 above the upper edge and down to
// the lower edge, with projections P1, P2. A point at depth P in front of the facade casts its
// shadow P tan(g) to the side (g the horizontal angle of the sun from the facade's normal,
// positive when the sun stands left of the normal as seen from outside) and P tan(h)/cos(g)
// down (h the sun's altitude).
//
// Angles in degrees (azimuths clockwise from north), lengths in metres, areas in m2. A distance
// or extension given as exactly 0 is taken as 0.05 m. The results are 0 when the sun stands 90
// degrees or more away from the facade's normal in plan, and never negative.

#include "core/base/Real.h"

// Shaded area [m2] of the rectangle under the overhang.
Real OverhangShading(Real b2, Real b1, Real a, Real width, Real height, Real projection,
                     Real elementAzimuth, Real sunAzimuth, Real sunAltitude);

// Shaded area [m2] of the rectangle behind the fin on the sun's side: fin 2 (right) while the
// sun stands right of the normal or on it, else fin 1 (left).
Real SideFinShading(Real b2, Real b1, Real a2, Real a1, Real width, Real height, Real projection2,
                    Real projection1, Real elementAzimuth, Real sunAzimuth, Real sunAltitude);

namespace kv {

// Horizontal angle [deg] from the facade's normal to the sun, folded to (-180, 180]: negative
// when the sun stands right of the normal as seen from outside (e.g. east of a south facade).
Real SunAngleFromNormal(Real elementAzimuth, Real sunAzimuth);

} // namespace kv
