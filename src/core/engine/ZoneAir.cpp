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
    // The surface terms of each row are kept apart (sc.., sr..): the heat to the surfaces is
    // the same sums applied to the solution, so the surfaces are read once per row. Each row has
    // its own pass: seven sums at once would not fit the x87 registers and would be spilled to
    // memory in every turn of the loop.
    // Only the alpha sums change from step to step while the surfaces' films and betas hold
    // (within the hour for linear walls and for windows that keep their panes' matrix): the rest
    // is kept, and when formed it is formed by the same operations in the same order.
    Real scAir, scRad, scConst = 0; // sum h_c A (1 - beta_a), h_c A beta_r, h_c A alpha
    Real srAir, srRad, srConst = 0; // sum h_r A beta_a, h_r A (1 - beta_r), h_r A alpha
    Real radiantRadSum;
    if (in.surfaceVersion != 0 && in.surfaceVersion == kept.version &&
        in.surfaces.size() == kept.count) {
        for (const ZoneSurface &s : in.surfaces) {
            scConst += s.convective * s.area * s.coupling.alpha;
            srConst += s.radiative * s.area * s.coupling.alpha;
        }
        scAir = kept.convectiveAir;
        scRad = kept.convectiveRadiant;
        srAir = kept.radiativeAir;
        srRad = kept.radiativeRadiant;
        radiantRadSum = kept.radiative;
    } else {
        scAir = 0;
        scRad = 0;
        for (const ZoneSurface &s : in.surfaces) {
            const Real ac = s.convective * s.area;
            scAir += ac * (1 - s.coupling.betaAir);
            scRad += ac * s.coupling.betaRadiant;
            scConst += ac * s.coupling.alpha;
        }
        srAir = 0;
        srRad = 0;
        radiantRadSum = 0;
        for (const ZoneSurface &s : in.surfaces) {
            const Real ar = s.radiative * s.area;
            srAir += ar * s.coupling.betaAir;
            srRad += ar * (1 - s.coupling.betaRadiant);
            srConst += ar * s.coupling.alpha;
            radiantRadSum += ar;
        }
        kept = {scAir, scRad, srAir, srRad, radiantRadSum, in.surfaceVersion, in.surfaces.size()};
    }
    Real gSum = 0, gConst = 0;
    for (const ZoneConductance &c : in.conductances) {
        gSum += c.conductance;
        gConst += c.conductance * c.temperature;
    }
    const Real cdt = in.heatCapacity / in.stepSeconds;
    const Real m11 = cdt + scAir + gSum, m12 = -scRad;
    Real m21 = -srAir, m22 = srRad;
    Real r1 = cdt * airT + in.convectiveGains + scConst + gConst;
    Real r2 = in.radiativeGains + srConst;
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
    const Real invDet = 1 / det;
    const Real freeAir = (r1 * m22 - m12 * r2) * invDet;
    // Air temperature rise per watt of heating (with its radiative share) and of cooling.
    const Real perHeating = ((1 - radFraction) * m22 - m12 * radFraction) * invDet;
    const Real perCooling = m22 * invDet;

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
    // sum h_c A (T_a - T_s) and sum h_r A (T_r - T_s) with T_s = alpha + beta_a T_a + beta_r T_r.
    out.toSurfacesConvective = scAir * ta - scRad * tr - scConst;
    out.toSurfacesRadiative = srRad * tr - srAir * ta - srConst;
    out.toConductances = gSum * ta - gConst;
    out.storedChange = in.heatCapacity * (ta - airT);
    if (!std::isfinite(ta) || !std::isfinite(tr) || !std::isfinite(out.toSurfacesConvective) ||
        !std::isfinite(out.toConductances))
        return ZoneAirStatus::NonFinite;
    airTNew = ta;
    return ZoneAirStatus::Ok;
}

} // namespace kv
