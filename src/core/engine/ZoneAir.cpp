#include "core/engine/ZoneAir.h"

#include <algorithm>
#include <cmath>

namespace kv {

ZoneAirStatus ZoneAir::Solve(const ZoneAirInputs &in, ZoneAirResult &out) {
    if (!(in.stepSeconds > 0) || !(in.heatCapacity >= 0) || !(in.maxHeating >= 0) ||
        !(in.maxCooling >= 0) || !(in.heatingRadiativeFraction >= 0) ||
        !(in.heatingRadiativeFraction <= 1))
        return ZoneAirStatus::InvalidInput;

    // Air row:  m11 Ta + m12 Tr = r1 (+ convective share of the plant)
    // Star row: m21 Ta + m22 Tr = r2 (+ radiative share of the plant)
    const Real cdt = in.heatCapacity / in.stepSeconds;
    Real m11 = cdt, m12 = 0, m21 = 0, m22 = 0;
    Real r1 = cdt * airT + in.convectiveGains, r2 = in.radiativeGains;
    Real radiantRadSum = 0;
    for (const ZoneSurface &s : in.surfaces) {
        const Real ac = s.convective * s.area;
        const Real ar = s.radiative * s.area;
        m11 += ac * (1 - s.coupling.betaAir);
        m12 -= ac * s.coupling.betaRadiant;
        r1 += ac * s.coupling.alpha;
        m21 -= ar * s.coupling.betaAir;
        m22 += ar * (1 - s.coupling.betaRadiant);
        r2 += ar * s.coupling.alpha;
        radiantRadSum += ar;
    }
    for (const ZoneConductance &c : in.conductances) {
        m11 += c.conductance;
        r1 += c.conductance * c.temperature;
    }
    Real radFraction = in.heatingRadiativeFraction;
    if (!(radiantRadSum > 0)) {
        // No surface sees the star node: it takes the air temperature, and what would have
        // gone to it goes to the air.
        m21 = -1;
        m22 = 1;
        r1 += r2;
        r2 = 0;
        radFraction = 0;
    }
    const Real det = m11 * m22 - m12 * m21;
    if (det == 0 || !std::isfinite(det))
        return ZoneAirStatus::NonFinite;
    const Real freeAir = (r1 * m22 - m12 * r2) / det;
    // Air temperature rise per watt of heating (with its radiative share) and of cooling.
    const Real perHeating = ((1 - radFraction) * m22 - m12 * radFraction) / det;
    const Real perCooling = m22 / det;

    const Real heatSet = in.heatingSetPoint;
    const Real coolSet = std::max(in.coolingSetPoint, in.heatingSetPoint);
    Real heating = 0, cooling = 0;
    if (freeAir < heatSet && in.maxHeating > 0 && perHeating > 0)
        heating = std::min((heatSet - freeAir) / perHeating, in.maxHeating);
    else if (freeAir > coolSet && in.maxCooling > 0 && perCooling > 0)
        cooling = std::min((freeAir - coolSet) / perCooling, in.maxCooling);

    const Real ta = freeAir + heating * perHeating - cooling * perCooling;
    const Real tr = (r2 + radFraction * heating - m21 * ta) / m22;

    out.airTemperature = ta;
    out.radiantTemperature = tr;
    out.heating = heating;
    out.cooling = cooling;
    out.toSurfacesConvective = 0;
    out.toSurfacesRadiative = 0;
    for (const ZoneSurface &s : in.surfaces) {
        const Real ts = s.coupling.alpha + s.coupling.betaAir * ta + s.coupling.betaRadiant * tr;
        out.toSurfacesConvective += s.convective * s.area * (ta - ts);
        out.toSurfacesRadiative += s.radiative * s.area * (tr - ts);
    }
    out.toConductances = 0;
    for (const ZoneConductance &c : in.conductances)
        out.toConductances += c.conductance * (ta - c.temperature);
    out.storedChange = in.heatCapacity * (ta - airT);
    if (!std::isfinite(ta) || !std::isfinite(tr) || !std::isfinite(out.toSurfacesConvective) ||
        !std::isfinite(out.toConductances))
        return ZoneAirStatus::NonFinite;
    airTNew = ta;
    return ZoneAirStatus::Ok;
}

} // namespace kv
