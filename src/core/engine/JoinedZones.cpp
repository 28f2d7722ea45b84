#include "core/engine/JoinedZones.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kv {

void FindJoinedGroups(std::span<const ZoneRun> zones, std::vector<int> &group) {
    const int n = static_cast<int>(zones.size());
    group.resize(zones.size());
    for (int i = 0; i < n; ++i)
        group[static_cast<std::size_t>(i)] = i;
    const auto root = [&group](int i) {
        while (group[static_cast<std::size_t>(i)] != i) {
            const int up = group[static_cast<std::size_t>(i)];
            group[static_cast<std::size_t>(i)] = group[static_cast<std::size_t>(up)];
            i = up;
        }
        return i;
    };
    // The smaller position is the root, so a group is named by its first zone.
    const auto join = [&](int i, int other) {
        if (other < 0 || other >= n)
            return;
        const int a = root(i), b = root(other);
        if (a != b)
            group[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
    };
    for (int i = 0; i < n; ++i) {
        const ZoneStepInputs &in = zones[static_cast<std::size_t>(i)].Step;
        for (const JoinedSurface &s : in.JoinedSurfaces)
            join(i, s.other);
        for (const JoinedFlow &f : in.JoinedFlows)
            join(i, f.other);
    }
    for (int i = 0; i < n; ++i)
        group[static_cast<std::size_t>(i)] = root(i);
}

namespace {

// Gaussian elimination with partial pivoting of the dense u x u system; the solution replaces
// `rhs`. False when the matrix is singular or a value is not finite.
bool SolveDense(std::vector<Real> &m, std::vector<Real> &rhs, std::size_t u) {
    for (std::size_t c = 0; c < u; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < u; ++r)
            if (std::fabs(m[r * u + c]) > std::fabs(m[p * u + c]))
                p = r;
        const Real pivot = m[p * u + c];
        if (!(std::fabs(pivot) > 0) || !std::isfinite(pivot))
            return false;
        if (p != c) {
            for (std::size_t k = c; k < u; ++k)
                std::swap(m[p * u + k], m[c * u + k]);
            std::swap(rhs[p], rhs[c]);
        }
        const Real inv = 1 / pivot;
        for (std::size_t r = c + 1; r < u; ++r) {
            const Real f = m[r * u + c] * inv;
            if (f == 0)
                continue;
            for (std::size_t k = c + 1; k < u; ++k)
                m[r * u + k] -= f * m[c * u + k];
            rhs[r] -= f * rhs[c];
        }
    }
    for (std::size_t c = u; c-- > 0;) {
        Real v = rhs[c];
        for (std::size_t k = c + 1; k < u; ++k)
            v -= m[c * u + k] * rhs[k];
        rhs[c] = v / m[c * u + c];
        if (!std::isfinite(rhs[c]))
            return false;
    }
    return true;
}

Real CoolingSetPoint(const ZoneAirInputs &in) {
    return std::max(in.coolingSetPoint, in.heatingSetPoint);
}

} // namespace

ZoneAirStatus JoinedZonesSolver::Solve(std::span<ZoneRun> zones, std::span<const int> group) {
    const std::size_t n = group.size(), u = 2 * n;
    local.assign(zones.size(), -1);
    for (std::size_t k = 0; k < n; ++k)
        local[static_cast<std::size_t>(group[k])] = static_cast<int>(k);
    base.assign(u * u, 0);
    baseRhs.assign(u, 0);
    if (lastPlant.size() != zones.size())
        lastPlant.assign(zones.size(), Plant::Free);
    plant.resize(n);
    radiativeShare.assign(n, 0);
    starless.assign(n, false);
    const auto at = [u](std::size_t r, std::size_t c) { return r * u + c; };

    // Air row a and star row r of each zone, as in ZoneAir::Solve, plus the columns of the other
    // zones' unknowns that joined faces and flows bring in.
    for (std::size_t k = 0; k < n; ++k) {
        const ZoneRun &z = zones[static_cast<std::size_t>(group[k])];
        const ZoneAirInputs &in = z.AirInputs;
        if (!(in.stepSeconds > 0) || !(in.heatCapacity >= 0) || !(in.maxHeating >= 0) ||
            !(in.maxCooling >= 0) || !(in.heatingRadiativeFraction >= 0) ||
            !(in.heatingRadiativeFraction <= 1))
            return ZoneAirStatus::InvalidInput;
        const std::size_t a = 2 * k, r = a + 1;
        const Real cdt = in.heatCapacity / in.stepSeconds;
        base[at(a, a)] += cdt;
        baseRhs[a] += cdt * z.Air.CommittedAirTemperature() + in.convectiveGains;
        baseRhs[r] += in.radiativeGains;
        Real radiantSum = 0;
        const auto face = [&](const ZoneSurface &s) {
            const Real ac = s.convective * s.area, ar = s.radiative * s.area;
            base[at(a, a)] += ac * (1 - s.coupling.betaAir);
            base[at(a, r)] -= ac * s.coupling.betaRadiant;
            baseRhs[a] += ac * s.coupling.alpha;
            base[at(r, a)] -= ar * s.coupling.betaAir;
            base[at(r, r)] += ar * (1 - s.coupling.betaRadiant);
            baseRhs[r] += ar * s.coupling.alpha;
            radiantSum += ar;
        };
        for (const ZoneSurface &s : in.surfaces)
            face(s);
        for (const JoinedSurface &j : z.Step.JoinedSurfaces) {
            if (j.other < 0 || static_cast<std::size_t>(j.other) >= local.size() ||
                local[static_cast<std::size_t>(j.other)] < 0)
                return ZoneAirStatus::InvalidInput;
            face(j.face);
            const std::size_t o =
                2 * static_cast<std::size_t>(local[static_cast<std::size_t>(j.other)]);
            const Real ac = j.face.convective * j.face.area, ar = j.face.radiative * j.face.area;
            base[at(a, o)] -= ac * j.otherAir;
            base[at(a, o + 1)] -= ac * j.otherRadiant;
            base[at(r, o)] -= ar * j.otherAir;
            base[at(r, o + 1)] -= ar * j.otherRadiant;
        }
        for (const ZoneConductance &c : in.conductances) {
            base[at(a, a)] += c.conductance;
            baseRhs[a] += c.conductance * c.temperature;
        }
        for (const JoinedFlow &f : z.Step.JoinedFlows) {
            if (f.other < 0 || static_cast<std::size_t>(f.other) >= local.size() ||
                local[static_cast<std::size_t>(f.other)] < 0)
                return ZoneAirStatus::InvalidInput;
            const std::size_t o =
                2 * static_cast<std::size_t>(local[static_cast<std::size_t>(f.other)]);
            base[at(a, a)] += f.conductance;
            base[at(a, o)] -= f.conductance;
        }
        radiativeShare[k] = in.heatingRadiativeFraction;
        // The last step's plant state, where the plant is still there.
        Plant p = lastPlant[static_cast<std::size_t>(group[k])];
        if (((p == Plant::Heating || p == Plant::HeatingLimit) && !(in.maxHeating > 0)) ||
            ((p == Plant::Cooling || p == Plant::CoolingLimit) && !(in.maxCooling > 0)))
            p = Plant::Free;
        plant[k] = p;
        if (!(radiantSum > 0)) {
            // No surface sees the star node: it takes the air temperature, and what would have
            // gone to it goes to the air.
            for (std::size_t c = 0; c < u; ++c)
                base[at(r, c)] = 0;
            base[at(r, a)] = -1;
            base[at(r, r)] = 1;
            baseRhs[a] += baseRhs[r];
            baseRhs[r] = 0;
            radiativeShare[k] = 0;
            starless[k] = true;
        }
    }

    // Active set of the plants, from the last step's: a zone held at a set point has its plant
    // power as the unknown in place of its air temperature; one at a limit has the power given.
    const int maxPasses = 4 * static_cast<int>(n) + 8;
    for (int pass = 0;; ++pass) {
        matrix = base;
        rhs = baseRhs;
        for (std::size_t k = 0; k < n; ++k) {
            const ZoneAirInputs &in = zones[static_cast<std::size_t>(group[k])].AirInputs;
            const std::size_t a = 2 * k, r = a + 1;
            const Real fr = radiativeShare[k];
            const auto hold = [&](Real temperature) {
                for (std::size_t i = 0; i < u; ++i) {
                    rhs[i] -= matrix[at(i, a)] * temperature;
                    matrix[at(i, a)] = 0;
                }
            };
            switch (plant[k]) {
            case Plant::Heating:
                hold(in.heatingSetPoint);
                matrix[at(a, a)] = -(1 - fr);
                matrix[at(r, a)] = starless[k] ? 0 : -fr;
                break;
            case Plant::HeatingLimit:
                rhs[a] += (1 - fr) * in.maxHeating;
                if (!starless[k])
                    rhs[r] += fr * in.maxHeating;
                break;
            case Plant::Cooling:
                hold(CoolingSetPoint(in));
                matrix[at(a, a)] = 1;
                break;
            case Plant::CoolingLimit:
                rhs[a] -= in.maxCooling;
                break;
            case Plant::Free:
                break;
            }
        }
        if (!SolveDense(matrix, rhs, u))
            return ZoneAirStatus::NonFinite;
        bool changed = false;
        for (std::size_t k = 0; k < n; ++k) {
            const ZoneAirInputs &in = zones[static_cast<std::size_t>(group[k])].AirInputs;
            const Real x = rhs[2 * k];
            const bool heating = in.maxHeating > 0, cooling = in.maxCooling > 0;
            Plant next = plant[k];
            switch (plant[k]) {
            case Plant::Free:
                if (heating && x < in.heatingSetPoint)
                    next = Plant::Heating;
                else if (cooling && x > CoolingSetPoint(in))
                    next = Plant::Cooling;
                break;
            case Plant::Heating:
                if (x < 0)
                    next = Plant::Free;
                else if (x > in.maxHeating)
                    next = Plant::HeatingLimit;
                break;
            case Plant::HeatingLimit:
                if (x > in.heatingSetPoint)
                    next = Plant::Heating;
                break;
            case Plant::Cooling:
                if (x < 0)
                    next = Plant::Free;
                else if (x > in.maxCooling)
                    next = Plant::CoolingLimit;
                break;
            case Plant::CoolingLimit:
                if (x < CoolingSetPoint(in))
                    next = Plant::Cooling;
                break;
            }
            if (next != plant[k]) {
                changed = true;
                if (pass + 1 < maxPasses)
                    plant[k] = next;
            }
        }
        if (!changed || pass + 1 >= maxPasses)
            break;
    }

    // The solution as temperatures (baseRhs is free now and holds them).
    std::vector<Real> &temps = baseRhs;
    for (std::size_t k = 0; k < n; ++k) {
        const ZoneAirInputs &in = zones[static_cast<std::size_t>(group[k])].AirInputs;
        const std::size_t a = 2 * k;
        temps[a + 1] = rhs[a + 1];
        switch (plant[k]) {
        case Plant::Heating:
            temps[a] = in.heatingSetPoint;
            break;
        case Plant::Cooling:
            temps[a] = CoolingSetPoint(in);
            break;
        default:
            temps[a] = rhs[a];
        }
    }
    for (std::size_t k = 0; k < n; ++k) {
        ZoneRun &z = zones[static_cast<std::size_t>(group[k])];
        const ZoneAirInputs &in = z.AirInputs;
        const std::size_t a = 2 * k;
        const Real ta = temps[a], tr = temps[a + 1];
        ZoneAirResult &out = z.AirResult;
        out = ZoneAirResult{};
        out.airTemperature = ta;
        out.radiantTemperature = tr;
        switch (plant[k]) {
        case Plant::Heating:
            out.heating = rhs[a];
            break;
        case Plant::HeatingLimit:
            out.heating = in.maxHeating;
            break;
        case Plant::Cooling:
            out.cooling = rhs[a];
            break;
        case Plant::CoolingLimit:
            out.cooling = in.maxCooling;
            break;
        case Plant::Free:
            break;
        }
        Real conv = 0, rad = 0;
        const auto flows = [&](const ZoneSurface &s, Real ts) {
            conv += s.convective * s.area * (ta - ts);
            rad += s.radiative * s.area * (tr - ts);
        };
        for (const ZoneSurface &s : in.surfaces)
            flows(s, s.coupling.alpha + s.coupling.betaAir * ta + s.coupling.betaRadiant * tr);
        for (const JoinedSurface &j : z.Step.JoinedSurfaces) {
            const std::size_t o =
                2 * static_cast<std::size_t>(local[static_cast<std::size_t>(j.other)]);
            const SurfaceCoupling &c = j.face.coupling;
            flows(j.face, c.alpha + c.betaAir * ta + c.betaRadiant * tr + j.otherAir * temps[o] +
                              j.otherRadiant * temps[o + 1]);
        }
        Real toConductances = 0, coupling = 0;
        for (const ZoneConductance &c : in.conductances)
            toConductances += c.conductance * (ta - c.temperature);
        for (const JoinedFlow &f : z.Step.JoinedFlows) {
            const std::size_t o =
                2 * static_cast<std::size_t>(local[static_cast<std::size_t>(f.other)]);
            coupling += f.conductance * (temps[o] - ta);
        }
        out.toSurfacesConvective = conv;
        out.toSurfacesRadiative = rad;
        out.toConductances = toConductances - coupling;
        out.storedChange = in.heatCapacity * (ta - z.Air.CommittedAirTemperature());
        z.Step.CouplingW = coupling;
        if (!std::isfinite(ta) || !std::isfinite(tr) || !std::isfinite(conv) ||
            !std::isfinite(out.toConductances))
            return ZoneAirStatus::NonFinite;
        z.Air.SetSolvedAirTemperature(ta);
        lastPlant[static_cast<std::size_t>(group[k])] = plant[k];
    }
    return ZoneAirStatus::Ok;
}

} // namespace kv
