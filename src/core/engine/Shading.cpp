#include "core/engine/Shading.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/base/DegreeTrig.h"

namespace {

// Stand-in for a distance or extension entered as exactly 0: the shading inputs use 0 for "not
// given", and a projection flush with the window edge still leaves a reveal.
constexpr Real ZeroDistance = 0.05L;
// Shadow offsets are scaled down to at most this length [m]: near the zenith or at grazing
// incidence the shadow runs far beyond any facade, and the extended precision must stay with
// the facade's own dimensions.
constexpr Real FarAway = 1.0e7L;

Real OrStandIn(Real x) { return x == 0 ? ZeroDistance : x; }

struct Point {
    Real x, y;
};

// A convex polygon of at most 4 + 4 corners: a parallelogram clipped by a rectangle.
struct Polygon {
    std::array<Point, 12> p{};
    int n = 0;
    void Add(Point q) { p[n++] = q; }
};

// Keeps the part of the polygon where side(point) >= 0; side is linear along every edge.
template <class Side> Polygon ClipBy(const Polygon &in, Side side) {
    Polygon out;
    for (int i = 0; i < in.n; ++i) {
        const Point a = in.p[i], b = in.p[(i + 1) % in.n];
        const Real sa = side(a), sb = side(b);
        if (sa >= 0)
            out.Add(a);
        if ((sa >= 0) != (sb >= 0)) {
            const Real t = sa / (sa - sb);
            out.Add({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
    }
    return out;
}

Real AreaInRectangle(const Polygon &shadow, Real width, Real height) {
    Polygon q = shadow;
    q = ClipBy(q, [](Point p) { return p.x; });
    q = ClipBy(q, [width](Point p) { return width - p.x; });
    q = ClipBy(q, [](Point p) { return p.y; });
    q = ClipBy(q, [height](Point p) { return height - p.y; });
    Real twice = 0;
    for (int i = 0; i < q.n; ++i) {
        const Point a = q.p[i], b = q.p[(i + 1) % q.n];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) * 0.5L;
}

// Displacement on the facade of the shadow of a point standing `depth` in front of it:
// sideways (x, to the right seen from outside) and downward (y).
struct ShadowOffset {
    Real dx, dy;
};

ShadowOffset OffsetOf(Real depth, Real angleFromNormal, Real sunAltitude) {
    const Real g = angleFromNormal * kv::RadiansPerDegree;
    const Real h = std::clamp(sunAltitude, Real(0), Real(90)) * kv::RadiansPerDegree;
    // cos g > 0 here (|g| < 90 deg); sin/cos instead of tan keeps the zenith finite.
    const Real cosG = std::cos(g), cosH = std::cos(h);
    Real dx = depth * std::sin(g) * cosH;
    Real dy = depth * std::sin(h);
    const Real den = cosG * cosH;
    const Real longest = std::max(std::fabs(dx), std::fabs(dy));
    if (longest == 0)
        return {0, 0};
    if (longest >= FarAway * std::fabs(den)) {
        dx *= FarAway / longest;
        dy *= FarAway / longest;
    } else {
        dx /= den;
        dy /= den;
    }
    return {dx, dy};
}

bool FacesSun(Real angleFromNormal) { return std::fabs(angleFromNormal) < 90.0L; }

} // namespace

namespace kv {

Real SunAngleFromNormal(Real elementAzimuth, Real sunAzimuth) {
    Real g = std::fmod(sunAzimuth - elementAzimuth, Real(360));
    if (g > 180.0L)
        g -= 360.0L;
    if (g <= -180.0L)
        g += 360.0L;
    return g;
}

} // namespace kv

Real OverhangShading(Real b2, Real b1, Real a, Real width, Real height, Real projection,
                     Real elementAzimuth, Real sunAzimuth, Real sunAltitude) {
    const Real g = kv::SunAngleFromNormal(elementAzimuth, sunAzimuth);
    if (!FacesSun(g) || width <= 0 || height <= 0 || projection <= 0)
        return 0;
    b1 = OrStandIn(b1);
    b2 = OrStandIn(b2);
    a = OrStandIn(a);
    const ShadowOffset o = OffsetOf(projection, g, sunAltitude);
    // The overhang's line on the facade and the shadow of its front edge.
    Polygon shadow;
    shadow.Add({-b1, -a});
    shadow.Add({width + b2, -a});
    shadow.Add({width + b2 + o.dx, -a + o.dy});
    shadow.Add({-b1 + o.dx, -a + o.dy});
    return AreaInRectangle(shadow, width, height);
}

Real SideFinShading(Real b2, Real b1, Real a2, Real a1, Real width, Real height, Real projection2,
                    Real projection1, Real elementAzimuth, Real sunAzimuth, Real sunAltitude) {
    const Real g = kv::SunAngleFromNormal(elementAzimuth, sunAzimuth);
    if (!FacesSun(g) || width <= 0 || height <= 0)
        return 0;
    // Only the fin on the sun's side throws its shadow across the rectangle; the other one
    // throws it away from it.
    const bool right = g <= 0;
    const Real projection = right ? projection2 : projection1;
    if (projection <= 0)
        return 0;
    const Real x = right ? width + OrStandIn(b2) : -OrStandIn(b1);
    const Real top = -(right ? OrStandIn(a2) : OrStandIn(a1));
    const ShadowOffset o = OffsetOf(projection, g, sunAltitude);
    // The fin's line on the facade and the shadow of its front edge; the fin reaches down to
    // the lower edge, so the shadow's lower end lies below the rectangle.
    Polygon shadow;
    shadow.Add({x, top});
    shadow.Add({x + o.dx, top + o.dy});
    shadow.Add({x + o.dx, height + o.dy});
    shadow.Add({x, height});
    return AreaInRectangle(shadow, width, height);
}
