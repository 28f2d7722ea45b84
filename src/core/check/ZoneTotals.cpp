/*
 * Adds up a zone's surface areas, solar distribution weights, emissivity products and heat
 * capacities by element kind, and then forms the zone's totals. For each kind, Begin clears the
 * sums and Add is called per element; EndWindowTotals finishes the window averages, and
 * SumZoneTotals and SumZoneCategoryValues combine the kinds. The envelope areas pass through one
 * file-wide record, so a zone must be carried through to SumZoneTotals before the next one begins.
 * The Add functions for layered elements also feed a shared layer list that spans all zones.
 */
#include "core/check/ZoneTotals.h"

#include <cstring>

#include "core/base/Numbers.h"

namespace {

// The areas that steps 1, 2 and 5 leave for step 6 of the same zone.
struct RunningSums {
    // Set to 0 by the Begin function of its kind; SumZoneTotals reads it but does not clear it.
    Real OpaqueArea = 0;
    Real WindowArea = 0;
    Real GroundEnvelopeArea = 0;
};
RunningSums running;

// With geoSurf the factor is weighted by area: area 10 and factor 2 give 20. Without it the factor
// counts as entered, here 2.
Real Weight(bool geoSurf, Real area, Real factor) { return geoSurf ? area * factor : factor; }

void MergeLayers(const std::vector<LayerListEntry> &layers) {
    for (const LayerListEntry &layer : layers)
        grid_CollectAllLayer().Merge(layer);
}

// Ground boundary kinds whose far side is the zone itself, an identical boundary or an adiabatic
// end: no heat leaves the building through them.
bool LosesHeatOutwards(int boundKind) { return boundKind < 3 || boundKind > 5; }

} // namespace

namespace {

bool SameBits(const Real &a, const Real &b) { return std::memcmp(&a, &b, 10) == 0; }

// The name and the four numbers the columns compare, to the last bit.
bool SameTexts(const LayerListEntry &a, const LayerListEntry &b) {
    return SameBits(a.Thickness, b.Thickness) && SameBits(a.Lambda, b.Lambda) &&
           SameBits(a.Density, b.Density) && SameBits(a.HeatCapacity, b.HeatCapacity) &&
           a.Name == b.Name;
}

} // namespace

void TLayerCollection::Merge(const LayerListEntry &layer) {
    // Comparing the raw entries first spares a known layer the formatting below.
    for (const LayerListEntry &m : merged_)
        if (SameTexts(m, layer))
            return;
    merged_.push_back(layer);
    Column column{layer.Name,
                  kv::FormatGeneral(layer.Thickness),
                  kv::FormatGeneral(layer.Lambda),
                  kv::FormatGeneral(layer.Density),
                  kv::FormatGeneral(layer.HeatCapacity),
                  std::to_string(layer.Colour),
                  std::to_string(layer.Pattern)};
    for (const Column &existing : columns_) {
        // Only the name and the four printed numbers decide. Values that differ beyond the printed
        // digits share a column, and a layer that differs just in colour or pattern keeps the look
        // of the first one.
        bool same = true;
        for (int row = 0; row < 5 && same; ++row)
            same = existing[static_cast<std::size_t>(row)] == column[static_cast<std::size_t>(row)];
        if (same)
            return;
    }
    columns_.push_back(std::move(column));
}

std::string TLayerCollection::Cell(int column, int row) const {
    // A position outside the table gives an empty text instead of an access out of bounds.
    if (column < 0 || column >= LayerCount() || row < 0 || row >= Rows)
        return {};
    return columns_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

TLayerCollection &grid_CollectAllLayer() {
    static TLayerCollection list;
    return list;
}

void BeginOpakTotals(S_ZoneTotals &t, int zoneIndex) {
    t.AreaOpak = t.FsiWeightOpak = t.AreaEpsOpak = t.CwirkOpak = 0;
    running.OpaqueArea = 0;
    // The layer list is emptied once per pass, at the first zone. This call must therefore come
    // before any other kind of zone 0 merges its layers, or they would be lost.
    if (zoneIndex == 0)
        grid_CollectAllLayer().Clear();
}

void AddOpakSurface(S_ZoneTotals &t, bool geoSurf, const TotalsSurface &s,
                    const std::vector<LayerListEntry> &layers) {
    running.OpaqueArea += s.Area;
    t.AreaOpak += s.Area;
    t.FsiWeightOpak += Weight(geoSurf, s.Area, s.Fsi);
    t.AreaEpsOpak += s.Area * s.Eps;
    t.CwirkOpak += s.Cwirk;
    MergeLayers(layers);
}

void BeginErdTotals(S_ZoneTotals &t) {
    t.AreaErd = t.FsiWeightErd = t.AreaEpsErd = t.CwirkErd = 0;
    running.GroundEnvelopeArea = 0;
}

void AddErdSurface(S_ZoneTotals &t, bool geoSurf, const TotalsSurface &s, int boundKind,
                   const std::vector<LayerListEntry> &layers) {
    // A ground element of kind 4 with area 30 adds 30 to AreaErd below but nothing to the
    // envelope.
    if (LosesHeatOutwards(boundKind))
        running.GroundEnvelopeArea += s.Area;
    t.AreaErd += s.Area;
    t.FsiWeightErd += Weight(geoSurf, s.Area, s.Fsi);
    t.AreaEpsErd += s.Area * s.Eps;
    t.CwirkErd += s.Cwirk;
    MergeLayers(layers);
}

void BeginInnenTotals(S_ZoneTotals &t) {
    t.AreaInnen = t.FsiWeightInnen = t.AreaEpsInnen = t.CwirkInnen = 0;
}

void AddInnenSurface(S_ZoneTotals &t, bool geoSurf, const TotalsSurface &s, Real fsi2, Real eps2,
                     const std::vector<LayerListEntry> &layers) {
    // Both faces of an inner element lie in this zone, so its area counts twice and each face
    // brings its own factor and emissivity. The heat capacity is added once for the whole element.
    t.AreaInnen += 2 * s.Area;
    t.FsiWeightInnen += Weight(geoSurf, s.Area, s.Fsi) + Weight(geoSurf, s.Area, fsi2);
    t.AreaEpsInnen += s.Area * s.Eps + s.Area * eps2;
    t.CwirkInnen += s.Cwirk;
    MergeLayers(layers);
}

void BeginAdjTotals(S_ZoneTotals &t) { t.AreaAdj = t.FsiWeightAdj = t.AreaEpsAdj = t.CwirkAdj = 0; }

void AddAdjElement(S_ZoneTotals &t, bool geoSurf, int zoneIndex, int zone1, int zone2,
                   const TotalsSurface &face1, const TotalsSurface &face2,
                   const std::vector<LayerListEntry> &layers) {
    const auto addFace = [&](const TotalsSurface &f) {
        t.AreaAdj += f.Area;
        t.FsiWeightAdj += Weight(geoSurf, f.Area, f.Fsi);
        t.AreaEpsAdj += f.Area * f.Eps;
        t.CwirkAdj += f.Cwirk;
    };
    // Two separate tests, not an else: an element with the same zone on both sides contributes
    // both faces. Its layers are still merged once.
    if (zoneIndex == zone1)
        addFace(face1);
    if (zoneIndex == zone2)
        addFace(face2);
    if (zoneIndex == zone1 || zoneIndex == zone2)
        MergeLayers(layers);
}

void BeginWindowTotals(S_ZoneTotals &t) {
    t.AreaWin = t.FsiWeightWin = t.AreaEpsWin = t.SolarInputValue = t.MeanGtot = 0;
    t.AreaWinGross = t.AreaWinLowG = t.AreaWinRoof = t.AreaWinNorth = 0;
    running.WindowArea = 0;
}

void AddWindow(S_ZoneTotals &t, bool geoSurf, const TotalsWindow &w) {
    // The envelope takes the whole window area, while the zone's inner surface takes the glazing
    // alone.
    running.WindowArea += w.Area;
    t.AreaWinGross += w.Area;
    t.AreaWin += w.GlazingArea;
    // With area weighting, the part of the radiation that the glazing reflects back is taken off
    // the window's weight.
    t.FsiWeightWin += geoSurf ? w.Fsi * (1 - w.BackReflectanceDiffuse) * w.GlazingArea : w.Fsi;
    // The emissivity is that of the last pane, index Panes - 1. The test keeps the index within 0
    // to 2; any other pane count adds no emissivity.
    if (w.Panes >= 1 && w.Panes <= 3)
        t.AreaEpsWin += w.GlazingArea * w.PaneEmissivity[static_cast<std::size_t>(w.Panes - 1)];
    // GGlas 0.6 and FsiMax 0.5 give 0.3; a window of area 10 then adds 3 to the solar input sum.
    const Real gTot = w.GGlas * (1 - w.FsiMax);
    t.SolarInputValue += w.Area * gTot;
    t.MeanGtot += gTot;
    // The g threshold is the double 0.4 widened, as the stored data were compared.
    if (w.GGlas <= static_cast<Real>(0.4))
        t.AreaWinLowG += w.Area;
    // A slope of exactly 60 counts as roof and not as north. The north sector wraps through 0,
    // hence the "or": 350 and 20 both belong to it.
    if (w.Slope <= 60)
        t.AreaWinRoof += w.Area;
    if ((w.Orientation >= 315 || w.Orientation <= 45) && w.Slope > 60)
        t.AreaWinNorth += w.Area;
}

void EndWindowTotals(S_ZoneTotals &t, Real an, int windowCount) {
    // Turns the sums into final values, so it must run once, after the last window. An input sum
    // of 3 with an = 20 gives 0.15. MeanGtot is a plain mean per window, not weighted by area.
    t.SolarInputValue = an > 0 ? t.SolarInputValue / an : 0;
    t.MeanGtot = windowCount > 0 ? t.MeanGtot / windowCount : 0;
}

Real SumZoneTotals(S_ZoneTotals &t, bool geoSurf) {
    t.FsiShareOpak = t.FsiShareWin = t.FsiShareErd = t.FsiShareInnen = t.FsiShareAdj = 0;
    // Inner and adjacent elements are left out of the envelope but count in SurfaceAreaTotal.
    t.EnvelopeArea = running.OpaqueArea + running.WindowArea + running.GroundEnvelopeArea;
    t.AreaOpakWin = running.OpaqueArea + running.WindowArea;
    t.AreaErdEnvelope = running.GroundEnvelopeArea;
    t.SurfaceAreaTotal = t.AreaOpak + t.AreaInnen + t.AreaWin + t.AreaErd + t.AreaAdj;
    t.AreaEpsTotal = t.AreaEpsOpak + t.AreaEpsInnen + t.AreaEpsWin + t.AreaEpsErd + t.AreaEpsAdj;
    t.FsiWeightTotal =
        t.FsiWeightOpak + t.FsiWeightInnen + t.FsiWeightWin + t.FsiWeightErd + t.FsiWeightAdj;
    if (geoSurf) {
        // Weights of 30 for opaque and 10 for windows give shares of 0.75 and 0.25. With a total
        // of 0 the shares stay at the 0 set above, which avoids a division by zero.
        if (t.FsiWeightTotal > 0) {
            t.FsiShareOpak = t.FsiWeightOpak / t.FsiWeightTotal;
            t.FsiShareWin = t.FsiWeightWin / t.FsiWeightTotal;
            t.FsiShareErd = t.FsiWeightErd / t.FsiWeightTotal;
            t.FsiShareInnen = t.FsiWeightInnen / t.FsiWeightTotal;
            t.FsiShareAdj = t.FsiWeightAdj / t.FsiWeightTotal;
        }
    } else {
        // The entered factors already are the shares, so they are not normalised; their sum may
        // differ from 1.
        t.FsiShareOpak = t.FsiWeightOpak;
        t.FsiShareWin = t.FsiWeightWin;
        t.FsiShareErd = t.FsiWeightErd;
        t.FsiShareInnen = t.FsiWeightInnen;
        t.FsiShareAdj = t.FsiWeightAdj;
        t.FsiSum = t.FsiWeightTotal;
    }
    return t.EnvelopeArea;
}

Real SumZoneCategoryValues(S_ZoneTotals &t) {
    // Windows have no term here because AddWindow collects no heat capacity.
    t.CwirkTotal = t.CwirkOpak + t.CwirkInnen + t.CwirkErd + t.CwirkAdj;
    return t.CwirkTotal;
}
