/*
 * Picks each tempered node's gain from the controlling air temperature, spreads it over the
 * section's area and hands the kernel only fluxes that changed.
 */
#include "core/engine/TemperedLayers.h"

#include "core/engine/DriverModel.h"

namespace kv {

Real TemperedNodeGain(const TemperedNode &n, int hour, Real controllingAir) {
    // Heating is tested first, so it wins where both tests hold, as at 22 with set points 24 and
    // 20.
    if (controllingAir < n.HeatingSetPoint)
        return HourlyValue(n.HeatingHourly, hour, n.HeatingW);
    if (controllingAir > n.CoolingSetPoint)
        return HourlyValue(n.CoolingHourly, hour, n.CoolingW);
    return 0;
}

Real ApplyTemperedNodes(ConductionElement &kernel, std::span<TemperedNode> nodes, Real area,
                        int hour, Real controllingAir) {
    Real total = 0;
    for (TemperedNode &n : nodes) {
        const Real gain = TemperedNodeGain(n, hour, controllingAir);
        total += gain;
        const Real flux = area > 0 ? gain / area : 0;
        // SourceFlux must match what the kernel holds, or a needed update would be skipped here.
        if (flux != n.SourceFlux) {
            n.SourceFlux = flux;
            kernel.SetNodeSource(n.Node, flux);
        }
    }
    return total;
}

} // namespace kv
