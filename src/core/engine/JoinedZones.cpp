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

// The rows are eliminated as the dense elimination would eliminate them, with the work each
// operation would spend on exact zeros left out: a row whose entry in the pivot column is zero is
// not a candidate and is not touched, and a row operation stops where both rows' profiles end.
// Where a zero so skipped would still have changed a bit (the sign of a zero sum, or a product
// with a multiplier that is not finite), the operation is done in full.
bool JoinedZonesSolver::Elimination::Solve(Real *m, Real *rhs, std::size_t u) {
    usedLo = lo;
    usedEnd = end;
    id.resize(u);
    pos.resize(u);
    for (std::size_t r = 0; r < u; ++r)
        id[r] = pos[r] = r;
    // The rows by the column where they enter the elimination (an empty row never enters).
    enterStart.assign(u + 1, 0);
    for (std::size_t r = 0; r < u; ++r)
        if (lo[r] < u)
            ++enterStart[lo[r] + 1];
    for (std::size_t c = 0; c < u; ++c)
        enterStart[c + 1] += enterStart[c];
    enter.resize(enterStart[u]);
    for (std::size_t r = 0; r < u; ++r)
        if (lo[r] < u)
            enter[enterStart[lo[r]]++] = r;
    for (std::size_t c = u; c-- > 0;)
        enterStart[c + 1] = enterStart[c];
    enterStart[0] = 0;
    // The rows at positions >= c that have entered, by position: the only ones that can hold a
    // non-zero entry in column c.
    active.clear();
    const auto use = [this](std::size_t r, std::size_t from, std::size_t to) {
        usedLo[r] = std::min(usedLo[r], from);
        usedEnd[r] = std::max(usedEnd[r], to);
    };
    for (std::size_t c = 0; c < u; ++c) {
        for (std::size_t i = enterStart[c]; i < enterStart[c + 1]; ++i) {
            const std::size_t r = pos[enter[i]];
            if (lo[r] == c) // not already taken in by a fall-back to the full rows
                active.insert(std::upper_bound(active.begin(), active.end(), r), r);
        }
        std::size_t p = c;
        for (const std::size_t r : active)
            if (r > c && std::fabs(m[r * u + c]) > std::fabs(m[p * u + c]))
                p = r;
        const Real pivot = m[p * u + c];
        if (!(std::fabs(pivot) > 0) || !std::isfinite(pivot))
            return false;
        if (p != c) {
            const std::size_t e = std::max(end[p], end[c]);
            for (std::size_t k = c; k < e; ++k)
                std::swap(m[p * u + k], m[c * u + k]);
            std::swap(rhs[p], rhs[c]);
            use(p, c, e);
            use(c, c, e);
            std::swap(lo[p], lo[c]);
            std::swap(end[p], end[c]);
            std::swap(id[p], id[c]);
            pos[id[p]] = p;
            pos[id[c]] = c;
            if (lo[p] > c) // the row moved down has not entered yet
                active.erase(std::lower_bound(active.begin(), active.end(), p));
        }
        if (!active.empty() && active.front() == c)
            active.erase(active.begin());
        const Real inv = 1 / pivot;
        if (!std::isfinite(inv)) {
            // Every row below takes a multiplier that is not finite: all of them in full.
            active.clear();
            for (std::size_t r = c + 1; r < u; ++r) {
                lo[r] = std::min(lo[r], c);
                end[r] = u;
                active.push_back(r);
            }
        }
        for (const std::size_t r : active) {
            const Real f = m[r * u + c] * inv;
            if (f == 0)
                continue;
            const std::size_t e = std::isfinite(f) ? std::max(end[r], end[c]) : u;
            for (std::size_t k = c + 1; k < e; ++k)
                m[r * u + k] -= f * m[c * u + k];
            rhs[r] -= f * rhs[c];
            end[r] = e;
            use(r, c + 1, e);
        }
    }
    for (std::size_t c = u; c-- > 0;) {
        Real v = rhs[c];
        const std::size_t e = std::max(end[c], c + 1);
        for (std::size_t k = c + 1; k < e; ++k)
            v -= m[c * u + k] * rhs[k];
        // Past the profile each term is a zero, signed as rhs[k]: it turns a sum of -0 into +0.
        if (v == 0 && std::signbit(v))
            for (std::size_t k = e; k < u; ++k)
                if (std::signbit(rhs[k])) {
                    v = 0;
                    break;
                }
        rhs[c] = v / m[c * u + c];
        if (!std::isfinite(rhs[c]))
            return false;
    }
    return true;
}

void JoinedZonesSolver::Elimination::Clear(Real *m, std::size_t u) {
    for (std::size_t r = 0; r < u; ++r)
        if (usedLo[r] < usedEnd[r])
            std::fill(m + r * u + usedLo[r], m + r * u + usedEnd[r], Real(0));
}

namespace {

Real CoolingSetPoint(const ZoneAirInputs &in) {
    return std::max(in.coolingSetPoint, in.heatingSetPoint);
}

} // namespace

void JoinedZonesSolver::ClearBase() {
    for (std::size_t r = 0; r < baseStride; ++r)
        if (baseLo[r] < baseEnd[r])
            std::fill(base.begin() + static_cast<std::ptrdiff_t>(r * baseStride + baseLo[r]),
                      base.begin() + static_cast<std::ptrdiff_t>(r * baseStride + baseEnd[r]),
                      Real(0));
    baseStride = 0;
}

ZoneAirStatus JoinedZonesSolver::Solve(std::span<ZoneRun> zones, std::span<const int> group) {
    const std::size_t n = group.size(), u = 2 * n;
    if (local.size() != zones.size())
        local.assign(zones.size(), -1);
    for (const int z : lastGroup)
        if (static_cast<std::size_t>(z) < local.size())
            local[static_cast<std::size_t>(z)] = -1;
    lastGroup.assign(group.begin(), group.end());
    for (std::size_t k = 0; k < n; ++k)
        local[static_cast<std::size_t>(group[k])] = static_cast<int>(k);
    // Both matrices are zero outside what the last solve wrote: clear that, not the whole.
    ClearBase();
    if (base.size() < u * u)
        base.resize(u * u, 0);
    if (matrix.size() < u * u)
        matrix.resize(u * u, 0);
    baseStride = u;
    baseLo.assign(u, u);
    baseEnd.assign(u, 0);
    baseRhs.assign(u, 0);
    if (lastPlant.size() != zones.size())
        lastPlant.assign(zones.size(), Plant::Free);
    plant.resize(n);
    radiativeShare.assign(n, 0);
    starless.assign(n, false);
    const auto at = [u](std::size_t r, std::size_t c) { return r * u + c; };
    // An entry of base, with its row's profile widened to hold it.
    const auto entry = [&](std::size_t r, std::size_t c) -> Real & {
        baseLo[r] = std::min(baseLo[r], c);
        baseEnd[r] = std::max(baseEnd[r], c + 1);
        return base[at(r, c)];
    };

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
        entry(a, a) += cdt;
        baseRhs[a] += cdt * z.Air.CommittedAirTemperature() + in.convectiveGains;
        baseRhs[r] += in.radiativeGains;
        Real radiantSum = 0;
        const auto face = [&](const ZoneSurface &s) {
            const Real ac = s.convective * s.area, ar = s.radiative * s.area;
            entry(a, a) += ac * (1 - s.coupling.betaAir);
            entry(a, r) -= ac * s.coupling.betaRadiant;
            baseRhs[a] += ac * s.coupling.alpha;
            entry(r, a) -= ar * s.coupling.betaAir;
            entry(r, r) += ar * (1 - s.coupling.betaRadiant);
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
            entry(a, o) -= ac * j.otherAir;
            entry(a, o + 1) -= ac * j.otherRadiant;
            entry(r, o) -= ar * j.otherAir;
            entry(r, o + 1) -= ar * j.otherRadiant;
        }
        for (const ZoneConductance &c : in.conductances) {
            entry(a, a) += c.conductance;
            baseRhs[a] += c.conductance * c.temperature;
        }
        for (const JoinedFlow &f : z.Step.JoinedFlows) {
            if (f.other < 0 || static_cast<std::size_t>(f.other) >= local.size() ||
                local[static_cast<std::size_t>(f.other)] < 0)
                return ZoneAirStatus::InvalidInput;
            const std::size_t o =
                2 * static_cast<std::size_t>(local[static_cast<std::size_t>(f.other)]);
            entry(a, a) += f.conductance;
            entry(a, o) -= f.conductance;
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
            std::fill(base.begin() + static_cast<std::ptrdiff_t>(at(r, baseLo[r])),
                      base.begin() +
                          static_cast<std::ptrdiff_t>(at(r, std::max(baseLo[r], baseEnd[r]))),
                      Real(0));
            baseLo[r] = u;
            baseEnd[r] = 0;
            entry(r, a) = -1;
            entry(r, r) = 1;
            baseRhs[a] += baseRhs[r];
            baseRhs[r] = 0;
            radiativeShare[k] = 0;
            starless[k] = true;
        }
    }

    // The rows whose profile holds each zone's air column: a plant held at a set point moves
    // that column to the right-hand side.
    columnStart.assign(u + 1, 0);
    for (std::size_t r = 0; r < u; ++r)
        for (std::size_t c = baseLo[r]; c < baseEnd[r]; ++c)
            ++columnStart[c + 1];
    for (std::size_t c = 0; c < u; ++c)
        columnStart[c + 1] += columnStart[c];
    columnRows.resize(columnStart[u]);
    for (std::size_t r = 0; r < u; ++r)
        for (std::size_t c = baseLo[r]; c < baseEnd[r]; ++c)
            columnRows[columnStart[c]++] = r;
    for (std::size_t c = u; c-- > 0;)
        columnStart[c + 1] = columnStart[c];
    columnStart[0] = 0;

    // Active set of the plants, from the last step's: a zone held at a set point has its plant
    // power as the unknown in place of its air temperature; one at a limit has the power given.
    const int maxPasses = 4 * static_cast<int>(n) + 8;
    std::vector<std::size_t> &lo = elimination.lo, &end = elimination.end;
    for (int pass = 0;; ++pass) {
        lo = baseLo;
        end = baseEnd;
        for (std::size_t r = 0; r < u; ++r)
            if (lo[r] < end[r])
                std::copy(base.begin() + static_cast<std::ptrdiff_t>(at(r, lo[r])),
                          base.begin() + static_cast<std::ptrdiff_t>(at(r, end[r])),
                          matrix.begin() + static_cast<std::ptrdiff_t>(at(r, lo[r])));
        rhs = baseRhs;
        const auto set = [&](std::size_t r, std::size_t c, Real v) {
            lo[r] = std::min(lo[r], c);
            end[r] = std::max(end[r], c + 1);
            matrix[at(r, c)] = v;
        };
        for (std::size_t k = 0; k < n; ++k) {
            const ZoneAirInputs &in = zones[static_cast<std::size_t>(group[k])].AirInputs;
            const std::size_t a = 2 * k, r = a + 1;
            const Real fr = radiativeShare[k];
            const auto hold = [&](Real temperature) {
                const auto move = [&](std::size_t i) {
                    rhs[i] -= matrix[at(i, a)] * temperature;
                    matrix[at(i, a)] = 0;
                };
                // Outside the profile the column holds +0, whose product with a temperature that
                // is finite and not negative changes no bit of the right-hand side.
                if (std::isfinite(temperature) && !std::signbit(temperature)) {
                    for (std::size_t i = columnStart[a]; i < columnStart[a + 1]; ++i)
                        move(columnRows[i]);
                } else {
                    for (std::size_t i = 0; i < u; ++i)
                        move(i);
                }
            };
            switch (plant[k]) {
            case Plant::Heating:
                hold(in.heatingSetPoint);
                set(a, a, -(1 - fr));
                set(r, a, starless[k] ? 0 : -fr);
                break;
            case Plant::HeatingLimit:
                rhs[a] += (1 - fr) * in.maxHeating;
                if (!starless[k])
                    rhs[r] += fr * in.maxHeating;
                break;
            case Plant::Cooling:
                hold(CoolingSetPoint(in));
                set(a, a, 1);
                break;
            case Plant::CoolingLimit:
                rhs[a] -= in.maxCooling;
                break;
            case Plant::Free:
                break;
            }
        }
        const bool solved = elimination.Solve(matrix.data(), rhs.data(), u);
        elimination.Clear(matrix.data(), u);
        if (!solved)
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
