/*
 * Works the zone sums from plain surfaces and windows, without element records, and compares them
 * with results calculated by hand. Each kind of element has a Begin step that resets its sums and
 * an Add step for each element; windows also need an End step, and only then can the totals and
 * shares be formed. The flag passed along chooses between weighting the fsi factors by area and
 * adding them as they are. The layers go to one list shared by the whole process, which only the
 * opaque Begin step for zone 0 empties.
 */
#include <gtest/gtest.h>

#include "core/check/ZoneTotals.h"

namespace {

TotalsSurface Surface(Real area, Real fsi, Real eps, Real cwirk) {
    TotalsSurface s;
    s.Area = area;
    s.Fsi = fsi;
    s.Eps = eps;
    s.Cwirk = cwirk;
    return s;
}

TotalsWindow Window(Real area, Real glazing, Real fsi, Real g, Real fe, int orient, int slope) {
    TotalsWindow w;
    w.Area = area;
    w.GlazingArea = glazing;
    w.Fsi = fsi;
    w.GGlas = g;
    w.FsiMax = fe;
    w.Orientation = orient;
    w.Slope = slope;
    w.Panes = 2;
    // With two panes the sums use the second value, 0.84.
    w.PaneEmissivity = {0.9L, 0.84L, 0.1L};
    return w;
}

LayerListEntry Layer(const std::string &name, Real d, int colour = 0) {
    LayerListEntry l;
    l.Name = name;
    l.Thickness = d;
    l.Lambda = 2.1L;
    l.Density = 2400;
    l.HeatCapacity = 1000;
    l.Colour = colour;
    return l;
}

// The seven steps for one zone, from the surfaces given.
struct SmallZone {
    std::vector<TotalsSurface> opaque;
    // The number beside each surface is its boundary kind, which decides whether the area counts
    // towards the envelope.
    std::vector<std::pair<TotalsSurface, int>> ground;
    std::vector<TotalsWindow> windows;
    // The floor area by which EndWindowTotals divides the solar input.
    Real an = 50;

    S_ZoneTotals Run(bool geoSurf, int zoneIndex = 0) {
        S_ZoneTotals t;
        // Comes before the other kinds because for zone 0 it also empties the shared layer list.
        BeginOpakTotals(t, zoneIndex);
        for (const auto &s : opaque)
            AddOpakSurface(t, geoSurf, s, {Layer("Concrete", 0.2L)});
        BeginErdTotals(t);
        for (const auto &[s, bound] : ground)
            AddErdSurface(t, geoSurf, s, bound, {});
        BeginInnenTotals(t);
        BeginAdjTotals(t);
        BeginWindowTotals(t);
        for (const auto &w : windows)
            AddWindow(t, geoSurf, w);
        // The mean g-value is a plain average over the number of windows, so the count has to
        // match the windows added above.
        EndWindowTotals(t, an, static_cast<int>(windows.size()));
        // Reads the sums of the five kinds, so each kind must have been begun, even one without
        // elements.
        SumZoneTotals(t, geoSurf);
        SumZoneCategoryValues(t);
        return t;
    }
};

} // namespace

TEST(ZoneTotals, SmallZoneByHandWithAutomaticDistribution) {
    SmallZone z;
    z.opaque = {Surface(20, 0.5L, 0.9L, 100), Surface(10, 0.3L, 0.8L, 50)};
    z.ground = {{Surface(30, 0.6L, 0.9L, 300), 0}, {Surface(5, 0.6L, 0.9L, 10), 4}};
    // The first window's 0.25 reduces its g-value to 0.6 * 0.75 = 0.45; the second has no
    // reduction and keeps 0.4.
    z.windows = {Window(4, 3, 1, 0.6L, 0.25L, 180, 90), Window(2, 1.5L, 1, 0.4L, 0, 0, 90)};
    const S_ZoneTotals t = z.Run(true);
    EXPECT_DOUBLE_EQ(t.AreaOpak, 30);
    EXPECT_DOUBLE_EQ(t.FsiWeightOpak, 20 * 0.5 + 10 * 0.3); // 13
    EXPECT_DOUBLE_EQ(t.AreaEpsOpak, 20 * 0.9 + 10 * 0.8);   // 26
    EXPECT_DOUBLE_EQ(t.AreaErd, 35);
    EXPECT_DOUBLE_EQ(t.AreaErdEnvelope, 30);    // boundary kind 4 stays out
    EXPECT_DOUBLE_EQ(t.FsiWeightErd, 35 * 0.6); // 21
    EXPECT_DOUBLE_EQ(t.AreaWin, 4.5);
    EXPECT_DOUBLE_EQ(t.AreaWinGross, 6);
    EXPECT_DOUBLE_EQ(t.FsiWeightWin, 4.5); // no back reflection
    EXPECT_DOUBLE_EQ(t.AreaEpsWin, 4.5 * 0.84);
    // (1.8 + 0.8) / 50 = 0.052, taken with the gross areas 4 and 2, not the glazing.
    EXPECT_DOUBLE_EQ(t.SolarInputValue, (4 * 0.6 * 0.75 + 2 * 0.4) / 50);
    EXPECT_DOUBLE_EQ(t.MeanGtot, (0.45 + 0.4) / 2);
    EXPECT_DOUBLE_EQ(t.AreaWinLowG, 2); // g exactly 0.4 counts
    EXPECT_DOUBLE_EQ(t.AreaWinNorth, 2);
    EXPECT_DOUBLE_EQ(t.AreaWinRoof, 0);
    // The envelope takes windows at their gross area and leaves out the ground surface of kind 4,
    // giving 66. The surface total below takes the glazing and all ground surfaces, giving 69.5.
    EXPECT_DOUBLE_EQ(t.EnvelopeArea, 30 + 6 + 30);
    EXPECT_DOUBLE_EQ(t.AreaOpakWin, 36);
    EXPECT_DOUBLE_EQ(t.SurfaceAreaTotal, 30 + 4.5 + 35);
    EXPECT_DOUBLE_EQ(t.FsiWeightTotal, 13 + 21 + 4.5);
    EXPECT_NEAR(static_cast<double>(t.FsiShareOpak), 13 / 38.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(t.FsiShareOpak + t.FsiShareErd + t.FsiShareWin +
                                    t.FsiShareInnen + t.FsiShareAdj),
                1.0, 1e-15);
    EXPECT_DOUBLE_EQ(t.CwirkTotal, 460);
    EXPECT_DOUBLE_EQ(t.FsiSum, 0); // only the manual distribution writes it
}

TEST(ZoneTotals, ManualFactorsAddUpWhateverTheAreas) {
    SmallZone z;
    // Areas 20 and 7 must not matter here: the opaque share is 0.3 + 0.3, and the window's 0.4
    // completes 1.0.
    z.opaque = {Surface(20, 0.3L, 0.9L, 0), Surface(7, 0.3L, 0.9L, 0)};
    z.windows = {Window(4, 3, 0.4L, 0.6L, 0, 180, 90)};
    const S_ZoneTotals t = z.Run(false);
    EXPECT_DOUBLE_EQ(t.FsiShareOpak, 0.6);
    EXPECT_DOUBLE_EQ(t.FsiShareWin, 0.4);
    EXPECT_DOUBLE_EQ(t.FsiSum, 1.0);
}

TEST(ZoneTotals, EmptyZoneHasZeroSharesAndNoWindowFigures) {
    SmallZone z;
    // Neither the floor area, the window count nor the fsi sum can serve as a divisor here; the
    // exact comparisons with 0 would also fail on a NaN.
    z.an = 0;
    const S_ZoneTotals t = z.Run(true);
    EXPECT_EQ(t.FsiShareOpak, 0);
    EXPECT_EQ(t.MeanGtot, 0);
    EXPECT_EQ(t.SolarInputValue, 0);
    EXPECT_EQ(t.EnvelopeArea, 0);
}

TEST(ZoneTotals, WindowEdgesOfRoofNorthAndPanes) {
    S_ZoneTotals t;
    BeginWindowTotals(t);
    // The areas 1, 2, 4, 8 and 16 are powers of two, so a sum shows which windows went into it: 6
    // can only be 2 + 4.
    AddWindow(t, true, Window(1, 1, 1, 0.7L, 0, 0, 60));   // roof, not north
    AddWindow(t, true, Window(2, 1, 1, 0.7L, 0, 45, 90));  // north
    AddWindow(t, true, Window(4, 1, 1, 0.7L, 0, 315, 90)); // north
    AddWindow(t, true, Window(8, 1, 1, 0.7L, 0, 46, 90));  // neither
    TotalsWindow four = Window(16, 1, 1, 0.7L, 0, 180, 90);
    // Its glazing area of 1 stays out of the emissivity sum, which holds just the four two-pane
    // windows.
    four.Panes = 4;
    AddWindow(t, true, four);
    EXPECT_DOUBLE_EQ(t.AreaWinRoof, 1);
    EXPECT_DOUBLE_EQ(t.AreaWinNorth, 6);
    EXPECT_DOUBLE_EQ(t.AreaEpsWin, 4 * 0.84); // four panes add nothing
}

TEST(ZoneTotals, InnerElementCountsBothFaces) {
    S_ZoneTotals t;
    BeginInnenTotals(t);
    // Each face has the full area of 10, giving 20, and its own emissivity: 9 + 8 = 17. The heat
    // capacity belongs to the element and counts once.
    AddInnenSurface(t, true, Surface(10, 0.2L, 0.9L, 80), 0.1L, 0.8L, {});
    EXPECT_DOUBLE_EQ(t.AreaInnen, 20);
    EXPECT_DOUBLE_EQ(t.FsiWeightInnen, 10 * 0.2 + 10 * 0.1);
    EXPECT_DOUBLE_EQ(t.AreaEpsInnen, 17);
    EXPECT_DOUBLE_EQ(t.CwirkInnen, 80);
}

TEST(ZoneTotals, ElementBetweenZonesAddsTheFaceTowardsTheZoneAndListsItsLayersOnce) {
    S_ZoneTotals zone2, zone3, zone4;
    // Only empties the layer list; the adjacent Begin step in the loop leaves the list alone.
    BeginOpakTotals(zone2, 0);
    const TotalsSurface f1 = Surface(12, 0.5L, 0.9L, 30), f2 = Surface(12, 0.25L, 0.7L, 40);
    for (auto [t, index] : {std::pair{&zone2, 2}, {&zone3, 3}, {&zone4, 4}}) {
        BeginAdjTotals(*t);
        // The element lies between zones 2 and 3. Zone 2 takes the first face, zone 3 the second,
        // and zone 4 touches neither and stays at zero.
        AddAdjElement(*t, false, index, 2, 3, f1, f2, {Layer("Brick", 0.24L)});
    }
    EXPECT_DOUBLE_EQ(zone2.FsiWeightAdj, 0.5);
    EXPECT_DOUBLE_EQ(zone2.CwirkAdj, 30);
    EXPECT_DOUBLE_EQ(zone3.FsiWeightAdj, 0.25);
    EXPECT_DOUBLE_EQ(zone3.AreaEpsAdj, 12 * 0.7);
    EXPECT_EQ(zone4.AreaAdj, 0);
    EXPECT_EQ(grid_CollectAllLayer().LayerCount(), 1);
    S_ZoneTotals both;
    BeginAdjTotals(both);
    // With the same zone on both sides both faces count, 12 + 12.
    AddAdjElement(both, true, 1, 1, 1, f1, f2, {});
    EXPECT_DOUBLE_EQ(both.AreaAdj, 24);
}

TEST(LayerList, DistinctLayersInOrderFirstColourWinsCaseCounts) {
    S_ZoneTotals t;
    BeginOpakTotals(t, 0);
    // Five layers give three entries. The repeated plaster with colour 7 is dropped and colour 1
    // stays, and a thickness that differs only far behind the printed digits makes no new layer.
    AddOpakSurface(t, true, Surface(1, 0, 0, 0),
                   {Layer("Plaster", 0.015L, 1), Layer("Brick", 0.24L), Layer("Plaster", 0.015L, 7),
                    Layer("plaster", 0.015L), Layer("Plaster", 0.0150000000000000001L)});
    const TLayerCollection &list = grid_CollectAllLayer();
    ASSERT_EQ(list.LayerCount(), 3);
    EXPECT_EQ(list.Columns()[0],
              (TLayerCollection::Column{"Plaster", "0.015", "2.1", "2400", "1000", "1", "0"}));
    EXPECT_EQ(list.Cell(1, 0), "Brick");
    EXPECT_EQ(list.Cell(2, 0), "plaster");
    // An index behind the last layer reads as empty text.
    EXPECT_EQ(list.Cell(3, 0), "");
    // A later zone adds to the list; the next pass's first zone empties it.
    BeginOpakTotals(t, 1);
    AddOpakSurface(t, true, Surface(1, 0, 0, 0), {Layer("Wood", 0.02L)});
    EXPECT_EQ(list.LayerCount(), 4);
    BeginOpakTotals(t, 0);
    EXPECT_EQ(list.LayerCount(), 0);
    // An emptied list still reports one column although it holds no layer.
    EXPECT_EQ(list.ColumnCount(), 1);
}
