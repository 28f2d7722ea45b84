/*
 * Sums the heat a zone or a between-zones element gained over a run along two separate paths:
 * stored heat from the kernels' committed state less the start values, and inflow from the totals
 * the run accumulated. Nothing is modified, and inactive elements add nothing to the stored side.
 */
#include "core/engine/EnergyBalance.h"

#include <cmath>

namespace kv {

Real StoredSinceStart(const std::vector<LayeredSection> &sections) {
    Real sum = 0;
    for (const LayeredSection &s : sections)
        if (s.Area > 0)
            sum += s.Area * (s.Kernel.StoredHeatCommitted() - s.StartStoredHeat);
    return sum;
}

ZoneEnergyBalance EnergyBalanceOf(const ZoneRun &z) {
    ZoneEnergyBalance b;
    b.StoredJ = z.HeatCapacity * z.Air.CommittedAirTemperature() - z.StartAirStored;
    for (const OpaqueRun &e : z.Opaque)
        if (e.Active)
            b.StoredJ += e.Area * (e.Kernel.StoredHeatCommitted() - e.StartStoredHeat);
    for (const WindowRun &w : z.Windows)
        if (w.Active)
            b.StoredJ += w.GlazingArea * (w.StoredHeat() - w.StartStoredHeat);
    for (const GroundRun &g : z.Ground)
        if (g.Active)
            b.StoredJ += StoredSinceStart(g.Sections);
    for (const InnerRun &e : z.Inner)
        if (e.Active)
            b.StoredJ += StoredSinceStart(e.Sections);
    const ZoneRunSummary &m = z.Summary;
    b.InJ = m.GainsJ + m.OutsideSurfacesJ + m.LayerJ + m.HeatingJ - m.CoolingJ - m.ConductancesJ;
    // Heating and cooling enter without fabs, so this scale relies on both being magnitudes, not
    // signed values. Gains 100, cooling 30 and nothing else give InJ 70 but GrossJ 130.
    b.GrossJ = std::fabs(m.GainsJ) + std::fabs(m.OutsideSurfacesJ) + std::fabs(m.LayerJ) +
               m.HeatingJ + m.CoolingJ + std::fabs(m.ConductancesJ);
    for (const AdjacentFace &f : z.AdjacentFaces)
        if (f.Element && f.Element->Active) {
            // FaceJ is positive into the element, whose own balance adds the same number, so the
            // exchange cancels when both balances are summed.
            const Real intoFace = f.Element->FaceJ[f.Side];
            b.InJ -= intoFace;
            b.GrossJ += std::fabs(intoFace);
        }
    return b;
}

ZoneEnergyBalance EnergyBalanceOf(const AdjacentRun &e) {
    ZoneEnergyBalance b;
    // An inactive element returns all zeros, hence a zero residual.
    if (!e.Active)
        return b;
    b.StoredJ = StoredSinceStart(e.Sections);
    b.InJ = e.FaceJ[0] + e.FaceJ[1] + e.LayerJ;
    b.GrossJ = std::fabs(e.FaceJ[0]) + std::fabs(e.FaceJ[1]) + std::fabs(e.LayerJ);
    return b;
}

} // namespace kv
