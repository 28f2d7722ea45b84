#include "core/engine/ZoneAir.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Air row:  m11 Ta + m12 Tr = r1 (+ convective share of the plant)
// Star row: m21 Ta + m22 Tr = r2 (+ radiative share of the plant)
// The surface terms of each row are kept apart (sc.., sr..): the heat to the surfaces is the
// same sums applied to the solution, so the surfaces are read once per row. Only the alpha sums
// change from step to step while the surfaces' films and betas hold (within the hour for linear
// walls and for windows that keep their panes' matrix): the rest is kept, and when formed it is
// formed by the same operations in the same order, as are the rows.

namespace {

// Values read from memory before this point are read again after it. GCC keeps a value it read
// once on the x87 stack and, with eight registers, spills it to memory when more are live; a
// store costs about twice a load (ENGINE_DESIGN.md, 6.1), so reading the kept value again is
// cheaper.
inline void ReadAgainBelow() { asm volatile("" ::: "memory"); }

// The rows beyond the diagonal of a zone whose surfaces have the given sums; false when the
// matrix is singular.
template <class Rows>
[[gnu::always_inline]] inline bool FormRows(const Real &m11, const Real &scRad, const Real &srAir,
                                            const Real &srRad, const Real &radiantRadSum,
                                            const Real &heatingRadiativeFraction, Rows &r) {
    const Real m12 = -scRad;
    Real m21 = -srAir, m22 = srRad;
    Real radFraction = heatingRadiativeFraction;
    const bool noStar = !(radiantRadSum > 0);
    if (noStar) {
        // No surface sees the star node: it takes the air temperature, and what would have gone
        // to it goes to the air.
        m21 = -1;
        m22 = 1;
        radFraction = 0;
    }
    const Real det = m11 * m22 - m12 * m21;
    if (det == 0 || !std::isfinite(det))
        return false;
    const Real invDet = 1 / det;
    // Air temperature rise per watt of heating (with its radiative share) and of cooling.
    r.perHeating = ((1 - radFraction) * m22 - m12 * radFraction) * invDet;
    r.perCooling = m22 * invDet;
    r.m12 = m12;
    r.m21 = m21;
    r.m22 = m22;
    r.invDet = invDet;
    r.radFraction = radFraction;
    r.noStar = noStar;
    return true;
}

// The step's solution with the plant, and the heat to the surfaces and the conductances.
template <class Rows>
[[gnu::always_inline]] inline ZoneAirStatus
SolveRows(const ZoneAirInputs &in, const Rows &m, const Real &cdt, const Real &airT,
          const Real &scAir, const Real &scRad, const Real &srAir, const Real &srRad,
          Real scConst, Real srConst, Real gSum, Real gConst, ZoneAirResult &out, Real &airTNew) {
    Real r1 = cdt * airT + in.convectiveGains + scConst + gConst;
    Real r2 = in.radiativeGains + srConst;
    if (m.noStar) {
        r1 += r2;
        r2 = 0;
    }
    const Real freeAir = (r1 * m.m22 - m.m12 * r2) * m.invDet;
    ReadAgainBelow();

    const Real heatSet = in.heatingSetPoint;
    const Real coolSet = std::max(in.coolingSetPoint, in.heatingSetPoint);
    Real heating = 0, cooling = 0;
    if (freeAir < heatSet && in.maxHeating > 0 && m.perHeating > 0)
        heating = std::min((heatSet - freeAir) / m.perHeating, in.maxHeating);
    else if (freeAir > coolSet && in.maxCooling > 0 && m.perCooling > 0)
        cooling = std::min((freeAir - coolSet) / m.perCooling, in.maxCooling);
    ReadAgainBelow();

    const Real ta = freeAir + heating * m.perHeating - cooling * m.perCooling;
    const Real tr = (r2 + m.radFraction * heating - m.m21 * ta) / m.m22;
    ReadAgainBelow();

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

} // namespace

[[gnu::always_inline]] inline bool ZoneAir::AcceptHour(const ZoneAirInputs &in) {
    if (!(in.stepSeconds > 0) || !(in.heatCapacity >= 0) || !(in.maxHeating >= 0) ||
        !(in.maxCooling >= 0) || !(in.heatingRadiativeFraction >= 0) ||
        !(in.heatingRadiativeFraction <= 1))
        return false;
    hour.capacityPerSecond = in.heatCapacity / in.stepSeconds;
    hour.version = in.hourVersion;
    matrix.kept = false;
    return true;
}

[[gnu::always_inline]] inline ZoneAirStatus ZoneAir::SolveFormed(const ZoneAirInputs &in,
                                                                   ZoneAirResult &out) {
    Real scAir = 0, scRad = 0, scConst = 0; // sum h_c A (1 - beta_a), h_c A beta_r, h_c A alpha
    // Each row has its own pass: seven sums at once would not fit the x87 registers and would be
    // spilled to memory in every turn of the loop.
    for (const ZoneSurface &s : in.surfaces) {
        const Real ac = s.convective * s.area;
        scAir += ac * (1 - s.coupling.betaAir);
        scRad += ac * s.coupling.betaRadiant;
        scConst += ac * s.coupling.alpha;
    }
    Real srAir = 0, srRad = 0, srConst = 0; // sum h_r A beta_a, h_r A (1 - beta_r), h_r A alpha
    Real radiantRadSum = 0;
    for (const ZoneSurface &s : in.surfaces) {
        const Real ar = s.radiative * s.area;
        srAir += ar * s.coupling.betaAir;
        srRad += ar * (1 - s.coupling.betaRadiant);
        srConst += ar * s.coupling.alpha;
        radiantRadSum += ar;
    }
    kept = {scAir, scRad, srAir, srRad, radiantRadSum, in.surfaceVersion, in.surfaces.size()};
    matrix.kept = false;
    matrix.filmAreas = false;
    Real gSum = 0, gConst = 0;
    for (const ZoneConductance &c : in.conductances) {
        gSum += c.conductance;
        gConst += c.conductance * c.temperature;
    }
    const Real cdt = hour.capacityPerSecond;
    Rows rows;
    if (!FormRows(cdt + scAir + gSum, scRad, srAir, srRad, radiantRadSum,
                  in.heatingRadiativeFraction, rows))
        return ZoneAirStatus::NonFinite;
    return SolveRows(in, rows, cdt, airT, scAir, scRad, srAir, srRad, scConst, srConst, gSum,
                     gConst, out, airTNew);
}

void ZoneAir::FormFilmAreas(const ZoneAirInputs &in) {
    filmAreas.resize(in.surfaces.size());
    FilmAreas *f = filmAreas.data();
    for (const ZoneSurface &s : in.surfaces) {
        f->convective = s.convective * s.area;
        f->radiative = s.radiative * s.area;
        ++f;
    }
    matrix.filmAreas = true;
}

bool ZoneAir::FormMatrix(const ZoneAirInputs &in, Real m11) {
    if (!FormRows(m11, kept.convectiveRadiant, kept.radiativeAir, kept.radiativeRadiant,
                  kept.radiative, in.heatingRadiativeFraction, matrix.rows))
        return false;
    matrix.m11 = m11;
    matrix.kept = true;
    return true;
}

ZoneAirStatus ZoneAir::Solve(const ZoneAirInputs &in, ZoneAirResult &out) {
    if ((in.hourVersion == 0 || in.hourVersion != hour.version) && !AcceptHour(in))
        return ZoneAirStatus::InvalidInput;
    if (in.surfaceVersion != 0 && in.surfaceVersion == kept.version &&
        in.surfaces.size() == kept.count) {
        if (!matrix.filmAreas)
            FormFilmAreas(in);
        Real scConst = 0, srConst = 0;
        const FilmAreas *f = filmAreas.data();
        for (const ZoneSurface &s : in.surfaces) {
            // The same products as sum h_c A alpha formed with the films: (h_c A) alpha.
            const Real alpha = s.coupling.alpha;
            scConst += f->convective * alpha;
            srConst += f->radiative * alpha;
            ++f;
        }
        Real gSum = 0, gConst = 0;
        for (const ZoneConductance &c : in.conductances) {
            gSum += c.conductance;
            gConst += c.conductance * c.temperature;
        }
        {
            // Neither sum starts from or reaches a negative zero, so an equal diagonal has equal
            // bits.
            const Real m11 = hour.capacityPerSecond + kept.convectiveAir + gSum;
            if ((!matrix.kept || !(m11 == matrix.m11)) && !FormMatrix(in, m11))
                return ZoneAirStatus::NonFinite;
        }
        ReadAgainBelow();
        return SolveRows(in, matrix.rows, hour.capacityPerSecond, airT, kept.convectiveAir,
                       kept.convectiveRadiant, kept.radiativeAir, kept.radiativeRadiant, scConst,
                       srConst, gSum, gConst, out, airTNew);
    }
    return SolveFormed(in, out);
}

} // namespace kv
