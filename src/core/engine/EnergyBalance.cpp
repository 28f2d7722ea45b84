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
    b.GrossJ = std::fabs(m.GainsJ) + std::fabs(m.OutsideSurfacesJ) + std::fabs(m.LayerJ) +
               m.HeatingJ + m.CoolingJ + std::fabs(m.ConductancesJ);
    return b;
}

} // namespace kv
