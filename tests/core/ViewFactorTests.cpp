#include <gtest/gtest.h>

#include <cmath>

#include "core/engine/ViewFactor.h"

// Closed-form references: two squares with a common edge 0.20004 (tables of radiation view
// factors), the two-dimensional limit by Hottel's crossed strings, and for the set-off
// configurations the fourfold integral of cos t1 cos t2 / (pi r^2) by 24-point Gauss-Legendre
// quadrature (done apart from this code).

TEST(ViewFactor, CommonEdgeMatchesPublishedValues) {
    EXPECT_NEAR(kv::ViewFactorCommonEdge(1, 1, 1), 0.2000437761L, 1e-9);
    // Long common edge: F = (w + h - sqrt(w^2 + h^2)) / (2 w).
    const Real w = 1, h = 2;
    EXPECT_NEAR(kv::ViewFactorCommonEdge(1e6, w, h), (w + h - std::sqrt(w * w + h * h)) / (2 * w),
                1e-5);
}

TEST(ViewFactor, CommonEdgeObeysReciprocity) {
    struct Case {
        Real edge, w, h;
    };
    for (const Case c : {Case{1, 1, 2}, Case{2.5, 0.3, 1.7}, Case{0.4, 3, 0.2}})
        EXPECT_NEAR(c.w * kv::ViewFactorCommonEdge(c.edge, c.w, c.h),
                    c.h * kv::ViewFactorCommonEdge(c.edge, c.h, c.w), 1e-14);
}

TEST(ViewFactor, PerpendicularCommonEdgeWithInnerExtent) {
    // Window 1.2 high starting 0.3 below an overhang of depth 0.8, both 1.2 long.
    EXPECT_NEAR(ViewFactorPerpendicularCommonEdge(0, 0.8, 1.5, 0.3, 1.2), 0.0898466847L, 1e-9);
    // The perpendicular rectangle set off from the line by 0.2 (the offset argument).
    EXPECT_NEAR(ViewFactorPerpendicularCommonEdge(0.2, 0.8, 1.5, 0.3, 1.2), 0.0937447748L, 1e-9);
    // Without inner extent it is the common-edge closed form.
    EXPECT_NEAR(ViewFactorPerpendicularCommonEdge(0, 0.7, 1.3, 0, 2.1),
                kv::ViewFactorCommonEdge(2.1, 1.3, 0.7), 1e-15);
    EXPECT_EQ(ViewFactorPerpendicularCommonEdge(0, 0.8, 1.5, 0.3, 0), 0);
    EXPECT_EQ(ViewFactorPerpendicularCommonEdge(0, 0, 1.5, 0.3, 1.2), 0);
    EXPECT_EQ(ViewFactorPerpendicularCommonEdge(0, 0.8, 0, 0, 1.2), 0);
    EXPECT_EQ(ViewFactorPerpendicularCommonEdge(0, 0.8, 0.3, 0.3, 1.2), 0);
}

TEST(ViewFactor, PerpendicularOffsetPart) {
    // The 0.5 m of overhang beyond the side edge of the same window.
    EXPECT_NEAR(ViewFactorPerpendicularOffset(0.5, 0.3, 0.8, 1.2, 1.2), 0.0175310467L, 1e-9);
    EXPECT_EQ(ViewFactorPerpendicularOffset(0, 0.3, 0.8, 1.2, 1.2), 0);
    // Reciprocity: window 1.5 x 1.2 against the 0.4 x 0.7 piece beyond its edge, and back.
    EXPECT_NEAR(1.5 * 1.2 * ViewFactorPerpendicularOffset(0.4, 0, 0.7, 1.5, 1.2),
                0.4 * 0.7 * ViewFactorPerpendicularOffset(1.5, 0, 1.2, 0.4, 0.7), 1e-14);
    EXPECT_EQ(ViewFactorPerpendicularOffset(0.5, 0.3, 0, 1.2, 1.2), 0);
}

TEST(ViewFactor, EndlessOverhangFillsTheUpperHalfSpace) {
    // An overhang reaching far out and far to both sides is the whole plane above a vertical
    // window: it takes the window's half view upward.
    const Real l = 1.5, h = 1.2, a = 0.01, far = 1e4;
    const Real f = ViewFactorPerpendicularCommonEdge(0, far, h + a, a, l) +
                   2 * ViewFactorPerpendicularOffset(far, a, far, l, h);
    EXPECT_NEAR(f, 0.5, 2e-3);
}
