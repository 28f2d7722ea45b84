/*
 * Solves transient heat conduction through a layered element as an implicit tridiagonal system
 * with one unknown per surface and one per node. A build turns layers or nodes into conductances
 * and capacities; each step then starts from the committed temperatures t and leaves its result in
 * tNew. Linear elements use stored factors or, right after a film change, a condensed form that
 * reduces the nodes to the two surfaces. Elements with tempered or phase-change nodes go through
 * SolveStep, which works in the work array, and Finalise. Coupled steps come in pairs: the first
 * call expresses surface temperatures as affine functions of the zone side, and the second inserts
 * the values found there. Changes to the matrix must drop the factors, while changes to sources or
 * held temperatures only touch the right-hand side.
 */
#include "core/engine/Conduction.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

// Below this width the latent heat would be a step the implicit solve cannot follow (design
// note 1.4); the narrowest range a material data sheet gives is wider anyway.
constexpr Real MinMeltingRange = 0.1L;
// Largest accepted gap between a phase-change node's temperature from the linear solve and the one
// its enthalpy implies.
constexpr Real PhaseChangeTolerance = 1e-9L; // K
constexpr int PhaseChangeMaxIterations = 100;
// The change is divided by 1 + |q|, so it is effectively absolute for powers near zero.
constexpr Real TemperingTolerance = 1e-13L; // relative change of a tempering power
constexpr int TemperingMaxSweeps = 500;

} // namespace

// Splits each layer into equal nodes and shares out thickness and tempering power, so the layer
// totals stay the same: 0.2 m in 4 divisions gives four nodes of 0.05 m, each with a quarter of
// the power. Set points and melting data are copied whole. A division count below 1 returns before
// Build runs, so the element keeps its former state.
ConductionStatus ConductionElement::BuildFromLayers(std::span<const LayerSpec> layers,
                                                    Real startTemperature) {
    std::vector<NodeSpec> list;
    for (const LayerSpec &l : layers) {
        if (l.divisions < 1)
            return ConductionStatus::InvalidInput;
        const Real share = Real(1) / l.divisions;
        for (int k = 0; k < l.divisions; ++k) {
            NodeSpec n;
            n.thickness = l.thickness * share;
            n.conductivity = l.conductivity;
            n.density = l.density;
            n.capacity = l.capacity;
            n.kind = l.kind;
            n.tempering = l.tempering;
            n.tempering.heatingPower *= share;
            n.tempering.coolingPower *= share;
            n.phaseChange = l.phaseChange;
            list.push_back(n);
        }
    }
    return Build(list, startTemperature);
}

ConductionStatus ConductionElement::BuildFromNodes(std::span<const NodeSpec> list,
                                                   Real startTemperature) {
    return Build(list, startTemperature);
}

// Checks the whole list before it sizes anything. nodeCount is zeroed first, so after a failed
// build the step methods return InvalidInput instead of running on old arrays. The films are not
// set here, and the starting temperature also becomes the held temperature of forced nodes.
ConductionStatus ConductionElement::Build(std::span<const NodeSpec> list, Real startTemperature) {
    nodeCount = 0;
    linearReady = false;
    stepFilmStale = true;
    nodes.clear();
    Invalidate();
    if (list.empty() || !std::isfinite(startTemperature))
        return ConductionStatus::InvalidInput;
    for (const NodeSpec &s : list) {
        // The negated comparisons also reject NaN, which a plain `<= 0` would let through. The
        // product catches infinite values in one test; zero density or capacity is allowed and
        // gives a node without storage.
        if (!(s.thickness > 0) || !(s.conductivity > 0) || !(s.density >= 0) ||
            !(s.capacity >= 0) ||
            !std::isfinite(s.thickness * s.conductivity * s.density * s.capacity))
            return ConductionStatus::InvalidInput;
        // Phase-change nodes need real mass and specific heat because the enthalpy conversions
        // divide by both.
        if (s.kind == NodeKind::PhaseChange &&
            (!(s.density > 0) || !(s.capacity > 0) || !(s.phaseChange.latentHeat >= 0)))
            return ConductionStatus::InvalidInput;
    }
    const std::size_t n = list.size();
    // Index 0 is surface A, 1 to n are the nodes and n + 1 is surface B. Hence node j of the
    // public interface is unknown j + 1, and the index lists below store unknowns.
    const std::size_t unknowns = n + 2;
    nodes.resize(n);
    temperedNodes.clear();
    phaseNodes.clear();
    forcedNodes.clear();
    for (std::size_t j = 0; j < n; ++j) {
        const NodeSpec &s = list[j];
        Node &node = nodes[j];
        node = Node{};
        node.kind = s.kind;
        node.resistance = s.thickness / s.conductivity;
        if (s.kind != NodeKind::Massless) {
            node.mass = s.density * s.thickness;
            node.specificHeat = s.capacity;
            node.capacity = node.mass * s.capacity;
        }
        node.tempering = s.tempering;
        node.phaseChange = s.phaseChange;
        node.phaseChange.meltingRange = std::max(node.phaseChange.meltingRange, MinMeltingRange);
        node.forced = startTemperature;
        // Remembers that the node was built as forced. SetForced changes `kind` when it releases
        // the node, and this flag is what lets it be held again later.
        node.forcible = s.kind == NodeKind::Forced;
        if (s.kind == NodeKind::Tempered)
            temperedNodes.push_back(j + 1);
        if (s.kind == NodeKind::PhaseChange)
            phaseNodes.push_back(j + 1);
        if (s.kind == NodeKind::Forced)
            forcedNodes.push_back(j + 1);
    }
    nodeCount = n;
    conductance.assign(n + 1, 0);
    // Temperatures sit at node centres, so a surface is half a node away and neighbours are two
    // halves apart. Nodes of 0.1 m with conductivity 0.5 have resistance 0.2: the surface
    // conductance is 2 / 0.2 = 10, and between two such nodes it is 1 / (0.1 + 0.1) = 5.
    // conductance[k] links unknowns k and k + 1.
    conductance[0] = 2 / nodes[0].resistance;
    for (std::size_t k = 1; k < n; ++k)
        conductance[k] = 1 / (nodes[k - 1].resistance / 2 + nodes[k].resistance / 2);
    conductance[n] = 2 / nodes[n - 1].resistance;
    cap.assign(unknowns, 0);
    for (std::size_t j = 0; j < n; ++j)
        cap[j + 1] = nodes[j].capacity;
    lower.assign(unknowns, 0);
    diag.assign(unknowns, 0);
    upper.assign(unknowns, 0);
    pivotInv.assign(unknowns, 0);
    upperScaled.assign(unknowns, 0);
    pivotInvUL.assign(unknowns, 0);
    lowerScaledUL.assign(unknowns, 0);
    capScaledLU.assign(unknowns, 0);
    lowerScaledLU.assign(unknowns, 0);
    capScaledUL.assign(unknowns, 0);
    upperScaledUL.assign(unknowns, 0);
    capDt.assign(unknowns, 0);
    for (auto *v : {&inPivotInv, &inUpperScaled, &inCapScaled, &inLowerScaled, &inSurfaceA,
                    &firstRowCap, &firstRow})
        v->assign(unknowns, 0);
    constDotValid = false;
    filmChanged = false;
    filmTermBFormed = false;
    // Tells the sweeps whether rhsConst can hold anything but zeros; without constants they take a
    // shorter loop.
    anyConst = !forcedNodes.empty();
    // The part of the right-hand side that does not depend on the old temperatures: a node's
    // source flux or, for a forced node, its held temperature.
    rhsConst.assign(unknowns, 0);
    for (std::size_t k : forcedNodes)
        rhsConst[k] = startTemperature;
    sourceSum = 0;
    UpdateLayerHeatNil();
    t.assign(unknowns, startTemperature);
    tNew = t;
    pending = false;
    // Only tempered and phase-change nodes make the step depend on its own result. Forced nodes
    // keep the element linear, since their rows are plain identities.
    linear = temperedNodes.empty() && phaseNodes.empty();
    UpdateLinearReady();
    // Enthalpies are kept for phase-change nodes only; the other entries stay zero and are not
    // read.
    h.assign(unknowns, 0);
    for (std::size_t k : phaseNodes)
        h[k] = Enthalpy(nodes[k - 1], startTemperature);
    hNew = h;
    rhs.assign(unknowns, 0);
    work.assign(unknowns, 0);
    response.assign(unknowns, 0);
    responseB.assign(unknowns, 0);
    temperedResponse.assign(unknowns * temperedNodes.size(), 0);
    temperedPower.assign(temperedNodes.size(), 0);
    flows[0] = flows[1] = SurfaceFlows{};
    flowsStored = true;
    layerHeat = 0;
    coupledSide = -1;
    return ConductionStatus::Ok;
}

// Needed whenever a matrix entry of a node row changes: step length, heat capacity, or a node held
// or released. The assembled rows, the condensed form and the factors all derive from these
// entries, so keeping one of them would mix two systems.
void ConductionElement::Invalidate() {
    assembled = false;
    interiorReady = false;
    DropFactorisations();
}

void ConductionElement::SetTimeStep(Real seconds) {
    // Setting the same length again keeps the factors, so the call is cheap before every step.
    if (seconds != stepSeconds) {
        stepSeconds = seconds;
        UpdateLinearReady();
        Invalidate();
    }
}

// A source is a right-hand side term, so the factors stay valid and only the cached sums are
// renewed. An index beyond the nodes is ignored.
void ConductionElement::SetNodeSource(std::size_t node, Real flux) {
    if (node >= nodeCount)
        return;
    nodes[node].source = flux;
    // A forced node's row holds its temperature, so the flux is only remembered in the node and
    // takes effect once SetForced releases it.
    if (nodes[node].kind != NodeKind::Forced)
        rhsConst[node + 1] = flux;
    constDotValid = false;
    sourceSum = 0;
    for (const Node &n : nodes)
        if (n.kind != NodeKind::Forced)
            sourceSum += n.source;
    // Scanned anew because the flux may have been the last nonzero constant; setting it to zero
    // then brings back the shorter sweeps.
    anyConst = false;
    for (Real c : rhsConst)
        anyConst = anyConst || c != 0;
    UpdateLayerHeatNil();
}

// No factor is dropped: tempering powers are added after the linear solve and do not enter the
// matrix.
void ConductionElement::SetTempering(std::size_t node, const TemperingSpec &settings) {
    if (node < nodeCount && nodes[node].kind == NodeKind::Tempered)
        nodes[node].tempering = settings;
}

// Changes only the value of a node that is held at present. Its row stays an identity, so the
// factorisation is kept; use SetForced to hold or release a node.
void ConductionElement::SetForcedTemperature(std::size_t node, Real temperature) {
    if (node < nodeCount && nodes[node].kind == NodeKind::Forced) {
        nodes[node].forced = temperature;
        rhsConst[node + 1] = temperature;
        constDotValid = false;
        // Set even for a temperature of 0, which merely selects the longer loops with the same
        // result.
        anyConst = true;
    }
}

// Holds or releases a node that was built as forced; other nodes are left alone. A released node
// becomes an ordinary one that starts from its last committed temperature and gets its stored
// source back.
void ConductionElement::SetForced(std::size_t node, bool held, Real temperature) {
    if (node >= nodeCount || !nodes[node].forcible)
        return;
    Node &n = nodes[node];
    const bool was = n.kind == NodeKind::Forced;
    if (held)
        n.forced = temperature;
    // Only a real change of state alters the matrix row and the lists. Holding an already held
    // node at a new temperature skips this and costs just the right-hand side update.
    if (held != was) {
        n.kind = held ? NodeKind::Forced : NodeKind::Ordinary;
        forcedNodes.clear();
        sourceSum = 0;
        for (std::size_t j = 0; j < nodeCount; ++j) {
            if (nodes[j].kind == NodeKind::Forced)
                forcedNodes.push_back(j + 1);
            else
                sourceSum += nodes[j].source;
        }
        Invalidate();
        UpdateLayerHeatNil();
    }
    rhsConst[node + 1] = held ? temperature : n.source;
    constDotValid = false;
    anyConst = false;
    for (Real c : rhsConst)
        anyConst = anyConst || c != 0;
}

// Puts all unknowns at one temperature and cancels a pending step. The enthalpies must be reset
// with them, because the phase-change solve takes h[k] to be the enthalpy at t[k]. Matrix, sources
// and held temperatures are unchanged.
void ConductionElement::ResetTemperatures(Real temperature) {
    std::fill(t.begin(), t.end(), temperature);
    tNew = t;
    pending = false;
    for (std::size_t k : phaseNodes)
        h[k] = Enthalpy(nodes[k - 1], temperature);
    hNew = h;
}

// Enthalpy per kg relative to 0 degC, with the latent heat released linearly over the melting
// range (design note 1.4).
Real ConductionElement::Enthalpy(const Node &n, Real temp) const {
    // The melting range lies symmetrically about the melting temperature: 23 with a range of 2
    // melts from 22 to 24. With specific heat 1000 and latent heat 100000, the enthalpy at 23 is
    // 23000 + 50000 = 73000.
    const Real t1 = n.phaseChange.meltingTemperature - n.phaseChange.meltingRange / 2;
    const Real t2 = t1 + n.phaseChange.meltingRange;
    Real fraction = 0;
    if (temp >= t2)
        fraction = 1;
    else if (temp > t1)
        fraction = (temp - t1) / n.phaseChange.meltingRange;
    return n.specificHeat * temp + n.phaseChange.latentHeat * fraction;
}

// Derivative of Enthalpy, used where a difference quotient would divide by almost nothing. In the
// example above it is 1000 + 100000 / 2 = 51000 inside the range and 1000 outside. The lower end
// counts as inside, the upper end as outside.
Real ConductionElement::EnthalpySlope(const Node &n, Real temp) const {
    const Real t1 = n.phaseChange.meltingTemperature - n.phaseChange.meltingRange / 2;
    const Real t2 = t1 + n.phaseChange.meltingRange;
    if (temp >= t1 && temp < t2)
        return n.specificHeat + n.phaseChange.latentHeat / n.phaseChange.meltingRange;
    return n.specificHeat;
}

// Exact inverse of Enthalpy, piece by piece. It is unique because Build demands a positive
// specific heat, so the enthalpy rises strictly. With the same numbers h1 is 22000 and h2 is
// 124000, and 73000 gives 22 + 51000 / 51000 = 23.
Real ConductionElement::TemperatureOfEnthalpy(const Node &n, Real value) const {
    const Real t1 = n.phaseChange.meltingTemperature - n.phaseChange.meltingRange / 2;
    const Real t2 = t1 + n.phaseChange.meltingRange;
    const Real h1 = n.specificHeat * t1;
    const Real h2 = n.specificHeat * t2 + n.phaseChange.latentHeat;
    if (value <= h1)
        return value / n.specificHeat;
    if (value >= h2)
        return (value - n.phaseChange.latentHeat) / n.specificHeat;
    return t1 +
           (value - h1) / (n.specificHeat + n.phaseChange.latentHeat / n.phaseChange.meltingRange);
}

// Writes the heat balance of each unknown as one tridiagonal row. The surfaces store no heat, so
// their rows hold just the film and the conductance to the next node. Film values enter the first
// and last diagonal only; the air and radiant temperatures belong to the right-hand side.
void ConductionElement::Assemble() {
    const std::size_t last = nodeCount + 1;
    const Real invDt = 1 / stepSeconds;
    diag[0] = film[0].convective + film[0].radiative + conductance[0];
    upper[0] = -conductance[0];
    lower[0] = 0;
    for (std::size_t k = 1; k < last; ++k) {
        // The row reduces to T = held value. The neighbours keep their own couplings to this node,
        // so it still drives them, and the zero capDt removes its old temperature from the
        // right-hand side.
        if (nodes[k - 1].kind == NodeKind::Forced) {
            lower[k] = 0;
            upper[k] = 0;
            diag[k] = 1;
            capDt[k] = 0;
            continue;
        }
        capDt[k] = cap[k] * invDt;
        lower[k] = -conductance[k - 1];
        upper[k] = -conductance[k];
        diag[k] = capDt[k] + conductance[k - 1] + conductance[k];
    }
    lower[last] = -conductance[last - 1];
    upper[last] = 0;
    diag[last] = film[1].convective + film[1].radiative + conductance[last - 1];
    assembled = true;
}

// Eliminates from surface A to surface B, so the last reduced row is surface B's. The capacity and
// lower terms are stored already multiplied by the pivot, which lets SweepLU form and reduce the
// right-hand side in one pass. On failure `factorised` stays unset.
bool ConductionElement::Factorise() {
    if (!assembled)
        Assemble();
    const std::size_t count = nodeCount + 2;
    Real prevScaled = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Real pivot = diag[k] - (k > 0 ? lower[k] * prevScaled : 0);
        // A pivot lost in the rounding of its row means a singular system (e.g. a massless
        // element with two adiabatic surfaces): report it rather than return huge numbers.
        const Real scale = std::fabs(diag[k]) + std::fabs(lower[k]) + std::fabs(upper[k]);
        if (!(std::fabs(pivot) > 1e-15L * scale) || !std::isfinite(pivot))
            return false;
        pivotInv[k] = 1 / pivot;
        upperScaled[k] = upper[k] * pivotInv[k];
        capScaledLU[k] = capDt[k] * pivotInv[k];
        lowerScaledLU[k] = lower[k] * pivotInv[k];
        prevScaled = upperScaled[k];
    }
    factorised = true;
    // Unit responses were solved with the previous factors and must be solved again.
    responseValid = false;
    temperedResponseValid = false;
    return true;
}

// Mirror image of Factorise, eliminating from surface B to surface A. The last reduced row is then
// surface A's, so a step coupled on side A knows that surface after one sweep, without a back
// substitution.
bool ConductionElement::FactoriseUL() {
    if (!assembled)
        Assemble();
    const std::size_t last = nodeCount + 1;
    Real nextScaled = 0;
    for (std::size_t k = last + 1; k-- > 0;) {
        const Real pivot = diag[k] - (k < last ? upper[k] * nextScaled : 0);
        const Real scale = std::fabs(diag[k]) + std::fabs(lower[k]) + std::fabs(upper[k]);
        if (!(std::fabs(pivot) > 1e-15L * scale) || !std::isfinite(pivot))
            return false;
        pivotInvUL[k] = 1 / pivot;
        lowerScaledUL[k] = lower[k] * pivotInvUL[k];
        capScaledUL[k] = capDt[k] * pivotInvUL[k];
        upperScaledUL[k] = upper[k] * pivotInvUL[k];
        nextScaled = lowerScaledUL[k];
    }
    factorisedUL = true;
    return true;
}

// Forward sweep of the LU factors with the right-hand side formed on the fly; the reduced
// values are left in tNew. Side A is never the coupled side here.
inline void ConductionElement::SweepLU(const SurfaceDrive &a, const SurfaceDrive &b,
                                       bool withAirB) {
    const std::size_t last = nodeCount + 1;
    // Without the air term, the film drive of side B is left for the finishing call to add.
    const Real rhsB = SurfaceRhs(1, b, withAirB);
    Real y = SurfaceRhs(0, a, true) * pivotInv[0];
    tNew[0] = y;
    if (anyConst) {
        for (std::size_t k = 1; k < last; ++k) {
            y = capScaledLU[k] * t[k] + rhsConst[k] * pivotInv[k] - lowerScaledLU[k] * y;
            tNew[k] = y;
        }
    } else {
        // The sweeps of every linear step are unrolled twice: half the loop's own counting and
        // jumping, the same operations in the same order.
#pragma GCC unroll 2
        for (std::size_t k = 1; k < last; ++k) {
            y = capScaledLU[k] * t[k] - lowerScaledLU[k] * y;
            tNew[k] = y;
        }
    }
    // Nothing lies beyond surface B, so this is already its final temperature. A drive left out
    // above can be added later as drive times pivotInv[last], since it enters this row alone.
    tNew[last] = (rhsB - lower[last] * y) * pivotInv[last];
}

// Every value enters the chain of the back substitution (a zero coefficient turns an infinity
// into a NaN), so the last value is finite only if all are.
inline bool ConductionElement::BackLU(Real x) {
    tNew[nodeCount + 1] = x;
#pragma GCC unroll 2
    for (std::size_t k = nodeCount + 1; k-- > 0;) {
        x = tNew[k] - upperScaled[k] * x;
        tNew[k] = x;
    }
    return std::isfinite(x);
}

// Reduces the node rows to relations between the two surface temperatures. It reads no film
// coefficient, so the result outlives film changes and serves until Invalidate. Returns false if a
// pivot is lost.
bool ConductionElement::PrepareInterior() {
    if (!assembled)
        Assemble();
    const std::size_t n = nodeCount;
    // LU of the cells alone; the couplings to the surfaces move to the right-hand side.
    Real prev = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const Real pivot = diag[k] - (k > 1 ? lower[k] * prev : 0);
        const Real scale = std::fabs(diag[k]) + std::fabs(lower[k]) + std::fabs(upper[k]);
        if (!(std::fabs(pivot) > 1e-15L * scale) || !std::isfinite(pivot))
            return false;
        inPivotInv[k] = 1 / pivot;
        inUpperScaled[k] = upper[k] * inPivotInv[k];
        inCapScaled[k] = capDt[k] * inPivotInv[k];
        inLowerScaled[k] = lower[k] * inPivotInv[k];
        prev = inUpperScaled[k];
        // Forward-sweep response to a unit surface-A temperature.
        inSurfaceA[k] = -(k > 1 ? inLowerScaled[k] * inSurfaceA[k - 1] : inLowerScaled[k]);
    }
    // First row of the interior inverse: solve K^T x = e_1 (K^T has sub-diagonal upper[k-1]
    // and super-diagonal lower[k+1]); the pivots of K^T's LU equal those of K's.
    {
        Real y = 0;
        for (std::size_t k = 1; k <= n; ++k) {
            y = ((k == 1 ? 1 : 0) - (k > 1 ? upper[k - 1] * y : 0)) * inPivotInv[k];
            firstRow[k] = y;
        }
        Real x = 0;
        for (std::size_t k = n; k >= 1; --k) {
            const Real scaled = k < n ? lower[k + 1] * inPivotInv[k] : 0;
            x = firstRow[k] - scaled * x;
            firstRow[k] = x;
        }
    }
    // Weights of the old node temperatures in the first node's temperature. With them a single
    // forward pass yields both ends of the chain: the last node from the elimination and the first
    // from this dot product.
    for (std::size_t k = 1; k <= n; ++k)
        firstRowCap[k] = firstRow[k] * capDt[k];
    firstOnA = -lower[1] * firstRow[1];
    firstOnB = -upper[n] * firstRow[n];
    // The cells' part of the surface rows of the condensed system, with
    // T_1 = first + firstOnA T_A + firstOnB T_B and T_n = y_n + inSurfaceA_n T_A - inUpperScaled_n
    // T_B.
    const Real g0 = conductance[0], gn = conductance[n];
    // For one massless node of resistance 0.2, both conductances are 10 and firstOnA and firstOnB
    // are 0.5. The matrix becomes 5, -5, -5, 5, which is the conductance 1 / 0.2 between the
    // surfaces.
    condensedCells[0][0] = g0 - g0 * firstOnA;
    condensedCells[0][1] = -g0 * firstOnB;
    condensedCells[1][0] = -gn * inSurfaceA[n];
    condensedCells[1][1] = gn + gn * inUpperScaled[n];
    // The cached dot product used the former firstRow.
    constDotValid = false;
    interiorReady = true;
    return std::isfinite(firstOnA) && std::isfinite(firstOnB);
}

// Solves the step through the 2 x 2 system of the surfaces. With `coupled` at -1 both surfaces are
// known and the back substitution follows at once; `coupling` is not touched then and may be null.
// With 0 or 1 the step stops at the coupled surface's affine form and leaves the reduced values in
// tNew for FinishCoupledStepFormed.
bool ConductionElement::CondensedStep(int coupled, const SurfaceDrive &a, const SurfaceDrive &b,
                                      SurfaceCoupling *coupling) {
    if (!interiorReady && !PrepareInterior())
        return false;
    const std::size_t n = nodeCount;
    // Renewed only after a source, a held temperature or the node rows changed, so ordinary steps
    // reuse it.
    if (!constDotValid) {
        constDot = 0;
        for (std::size_t k = 1; k <= n; ++k)
            constDot += firstRow[k] * rhsConst[k];
        constDotValid = true;
    }
    // Forward sweep of the cells and the first cell's free temperature.
    const Real t1 = t[1];
    Real y = inCapScaled[1] * t1;
    Real first = firstRowCap[1] * t1;
    if (anyConst) {
        y += rhsConst[1] * inPivotInv[1];
        first += constDot;
    }
    tNew[1] = y;
    if (anyConst) {
        for (std::size_t k = 2; k <= n; ++k) {
            y = inCapScaled[k] * t[k] + rhsConst[k] * inPivotInv[k] - inLowerScaled[k] * y;
            tNew[k] = y;
            first += firstRowCap[k] * t[k];
        }
    } else {
#pragma GCC unroll 2
        for (std::size_t k = 2; k <= n; ++k) {
            const Real tk = t[k]; // one 80-bit load for both uses
            y = inCapScaled[k] * tk - inLowerScaled[k] * y;
            tNew[k] = y;
            first += firstRowCap[k] * tk;
        }
    }
    // Surface rows: the film terms plus the cells' part (condensedCells, film-independent).
    const Real m00 = film[0].convective + film[0].radiative + condensedCells[0][0];
    const Real m01 = condensedCells[0][1];
    const Real m10 = condensedCells[1][0];
    const Real m11 = film[1].convective + film[1].radiative + condensedCells[1][1];
    // The coupled side's film drive is left out, as its zone temperatures are not known yet. The
    // nodes add what they would send to each surface if both surfaces were at zero.
    const Real b0 = SurfaceRhs(0, a, coupled != 0) + conductance[0] * first;
    const Real b1 = SurfaceRhs(1, b, coupled != 1) + conductance[n] * y;
    const Real det = m00 * m11 - m01 * m10;
    if (!(std::fabs(det) > 0) || !std::isfinite(det))
        return false;
    if (coupled < 0) {
        // Cramer's rule. With the matrix 5, -5, -5, 5 and a film of 10 on each side, the diagonals
        // are 15 and det is 200. Air at 20 on side A and 0 on side B gives b0 = 200 and b1 = 0, so
        // the surfaces are 15 and 5.
        const Real ta = (b0 * m11 - m01 * b1) / det;
        const Real tb = (m00 * b1 - m10 * b0) / det;
        return CondensedBack(ta, tb);
    }
    // Eliminate the other surface o: the coupled one is (rest + drive) / p, p = det / M_oo.
    // Only what the back substitution needs is kept.
    const Real mOO = coupled == 0 ? m11 : m00;
    const Real mSO = coupled == 0 ? m01 : m10;
    condensedOther = coupled == 0 ? b1 : b0;
    condensedInvOther = 1 / mOO;
    pivotInvSurfaceCondensed = mOO / det;
    condensedRest = (coupled == 0 ? b0 : b1) - mSO * condensedOther * condensedInvOther;
    // In the same example, coupled on side A with a purely convective film, alpha is 0 and betaAir
    // is 10 * 15 / 200 = 0.75; air at 20 again gives 15.
    coupling->alpha = condensedRest * pivotInvSurfaceCondensed;
    coupling->betaAir = film[coupled].convective * pivotInvSurfaceCondensed;
    coupling->betaRadiant = film[coupled].radiative * pivotInvSurfaceCondensed;
    return std::isfinite(coupling->alpha);
}

// Recovers the nodes from the two surface temperatures, going from surface B to surface A. It
// expects the forward-reduced values in tNew and overwrites them, so it can run once per forward
// pass. Every node enters the chain, so testing x + ta covers them all.
[[gnu::always_inline]] inline bool ConductionElement::CondensedBack(Real ta, Real tb) {
    const std::size_t n = nodeCount;
    tNew[0] = ta;
    tNew[n + 1] = tb;
    Real x = tb;
#pragma GCC unroll 2
    for (std::size_t k = n; k >= 1; --k) {
        x = tNew[k] + inSurfaceA[k] * ta - inUpperScaled[k] * x;
        tNew[k] = x;
    }
    return std::isfinite(x + ta);
}

// The heat the forced nodes took in the step: what holds them at their temperatures.
void ConductionElement::FormForcedLayerHeat() {
    // For each forced node the supplied heat is what it stored plus what flowed to its two
    // neighbours. A positive sum is heat put into the element; the sources of the other nodes are
    // already in sourceSum.
    Real heat = sourceSum;
    const Real invDt = 1 / stepSeconds;
    for (std::size_t k : forcedNodes)
        heat += cap[k] * invDt * (tNew[k] - t[k]) + conductance[k - 1] * (tNew[k] - tNew[k - 1]) +
                conductance[k] * (tNew[k] - tNew[k + 1]);
    layerHeat = heat;
}

// Solves for a complete right-hand side with the factors of Factorise, which must be current. Used
// for the nonlinear steps and the unit responses, where the right-hand side is not formed on the
// fly.
void ConductionElement::SolveInPlace(std::vector<Real> &x) const {
    const std::size_t count = nodeCount + 2;
    x[0] *= pivotInv[0];
    for (std::size_t k = 1; k < count; ++k)
        x[k] = (x[k] - lower[k] * x[k - 1]) * pivotInv[k];
    for (std::size_t k = count - 1; k-- > 0;)
        x[k] -= upperScaled[k] * x[k + 1];
}

bool ConductionElement::AllFinite(const std::vector<Real> &v) const {
    Real sum = 0;
    for (Real x : v)
        sum += x * 0;
    return sum == 0; // any inf or nan makes x * 0 a nan
}

// Chord capacity between the committed temperature and the current estimate (held in tNew):
// with it the stored heat of the linear solve equals the enthalpy difference exactly.
void ConductionElement::UpdatePhaseChangeCapacities(bool first) {
    for (std::size_t k : phaseNodes) {
        const Node &n = nodes[k - 1];
        // The first pass has no estimate yet and starts from the old temperature, which selects
        // the slope below.
        const Real est = first ? t[k] : tNew[k];
        const Real dT = est - t[k];
        Real c;
        // With the material above and a mass of 1, going from 21 to 23 gives (73000 - 21000) / 2 =
        // 26000, though the slope at 21 is just 1000. For tiny differences the quotient would be
        // mostly rounding error.
        if (std::fabs(dT) > 1e-7L)
            c = n.mass * (Enthalpy(n, est) - h[k]) / dT;
        else
            c = n.mass * EnthalpySlope(n, t[k]);
        // An unchanged capacity keeps the factorisation; a changed one sits on the diagonal and
        // forces a new one.
        if (c != cap[k]) {
            cap[k] = c;
            Invalidate();
        }
    }
}

// Forms the complete right-hand side for SolveInPlace. The coupled side keeps its absorbed flux
// but loses its air and radiant terms, which are added later through the unit response; -1 keeps
// the terms of both sides.
void ConductionElement::BuildRhs(const SurfaceDrive &a, const SurfaceDrive &b, int coupled) {
    const std::size_t last = nodeCount + 1;
    const Real invDt = 1 / stepSeconds;
    rhs[0] = a.absorbedFlux;
    if (coupled != 0)
        rhs[0] += film[0].convective * a.airTemperature + film[0].radiative * a.radiantTemperature;
    for (std::size_t k = 1; k < last; ++k) {
        const Node &n = nodes[k - 1];
        rhs[k] = n.kind == NodeKind::Forced ? n.forced : cap[k] * invDt * t[k] + n.source;
    }
    rhs[last] = b.absorbedFlux;
    if (coupled != 1)
        rhs[last] +=
            film[1].convective * b.airTemperature + film[1].radiative * b.radiantTemperature;
}

// Projected Gauss-Seidel over the tempered nodes: each one's power is either zero, the power
// that holds its set point, or its limit. The node-to-node influence G = A^-1 restricted to the
// tempered nodes is positive definite for an element without forced nodes, so the sweeps
// converge; with one tempered node the first sweep is exact.
void ConductionElement::ApplyTempering(const std::vector<Real> &base, std::vector<Real> &x) {
    // The powers are chosen from `base`, the temperatures without tempering but with the guessed
    // film drive, and their effect is added to `x`, which may lack that drive.
    const std::size_t m = temperedNodes.size();
    const std::size_t count = nodeCount + 2;
    if (!temperedResponseValid) {
        for (std::size_t j = 0; j < m; ++j) {
            // rhs serves as scratch space here, so its former content is lost; SolveStep has
            // copied it to `work` before. Each column is the temperature field caused by one unit
            // of power in one tempered node.
            std::fill(rhs.begin(), rhs.end(), Real(0));
            rhs[temperedNodes[j]] = 1;
            SolveInPlace(rhs);
            std::copy(rhs.begin(), rhs.end(), temperedResponse.begin() + j * count);
        }
        temperedResponseValid = true;
    }
    auto g = [&](std::size_t row, std::size_t col) {
        return temperedResponse[col * count + temperedNodes[row]];
    };
    // Starting from zero each time makes the result independent of the previous step's powers.
    std::fill(temperedPower.begin(), temperedPower.end(), Real(0));
    for (int sweep = 0; sweep < TemperingMaxSweeps; ++sweep) {
        Real change = 0;
        for (std::size_t j = 0; j < m; ++j) {
            const TemperingSpec &ts = nodes[temperedNodes[j] - 1].tempering;
            Real temp = base[temperedNodes[j]];
            for (std::size_t k = 0; k < m; ++k)
                if (k != j)
                    temp += g(j, k) * temperedPower[k];
            const Real gjj = g(j, j);
            Real q = 0;
            // The power that would just reach the set point. At 18 with a set point of 20 and an
            // influence of 0.02 it is 100; a limit of 60 caps it and the node reaches 19.2.
            // Heating is tested first, and cooling powers are negative.
            const Real heat = (ts.heatingSetPoint - temp) / gjj;
            if (heat > 0 && ts.heatingPower > 0) {
                q = std::min(heat, ts.heatingPower);
            } else {
                const Real cool = (ts.coolingSetPoint - temp) / gjj;
                if (cool < 0 && ts.coolingPower > 0)
                    q = std::max(cool, -ts.coolingPower);
            }
            change = std::max(change, std::fabs(q - temperedPower[j]) / (1 + std::fabs(q)));
            temperedPower[j] = q;
        }
        if (change < TemperingTolerance || m == 1)
            break;
    }
    for (std::size_t j = 0; j < m; ++j) {
        const Real q = temperedPower[j];
        if (q == 0)
            continue;
        const Real *col = &temperedResponse[j * count];
        for (std::size_t k = 0; k < count; ++k)
            x[k] += q * col[k];
    }
}

// Solves one step into `work` without touching the committed state. `coupled` is 0 or 1 for the
// side whose film drive stays out of `work`, or -1 for none. Elements without phase-change nodes
// leave after one pass; the others repeat with new chord capacities until temperature and enthalpy
// agree.
ConductionStatus ConductionElement::SolveStep(const SurfaceDrive &a, const SurfaceDrive &b,
                                              int coupled) {
    if (nodeCount == 0)
        return ConductionStatus::InvalidInput;
    if (!(stepSeconds > 0))
        return ConductionStatus::InvalidInput;
    const std::size_t count = nodeCount + 2;
    // With no coupled side these refer to side B but have no effect, because the drive below is
    // zero.
    const SurfaceDrive &guess = coupled == 0 ? a : b;
    const Film &cf = film[coupled == 0 ? 0 : 1];
    ConductionStatus status = ConductionStatus::Ok;
    lastIterations = 0;
    for (int iter = 0;; ++iter) {
        lastIterations = iter + 1;
        // Must come before the factorisation test, since a changed capacity drops the factors.
        // From the second pass on it reads the estimates that the previous pass left in tNew.
        UpdatePhaseChangeCapacities(iter == 0);
        if (!factorised && !Factorise())
            return ConductionStatus::NonFinite;
        // Temperature field for a unit heat flux at the coupled surface. It depends on the factors
        // and the side only, so it is kept across steps until either changes.
        if (coupled >= 0 && (!responseValid || responseSide != coupled)) {
            std::fill(response.begin(), response.end(), Real(0));
            response[coupled == 0 ? 0 : count - 1] = 1;
            SolveInPlace(response);
            responseValid = true;
            responseSide = coupled;
        }
        BuildRhs(a, b, coupled);
        std::copy(rhs.begin(), rhs.end(), work.begin());
        SolveInPlace(work);
        // work now holds the solution without the coupled side's air and radiant drive.
        const Real drive = coupled >= 0 ? cf.convective * guess.airTemperature +
                                              cf.radiative * guess.radiantTemperature
                                        : 0;
        if (!temperedNodes.empty()) {
            // tNew is only scratch here: the powers must respond to the full temperatures,
            // including the guessed drive.
            for (std::size_t k = 0; k < count; ++k)
                tNew[k] = work[k] + (coupled >= 0 ? response[k] * drive : 0);
            ApplyTempering(tNew, work);
        }
        if (phaseNodes.empty())
            break;
        Real worst = 0;
        for (std::size_t k : phaseNodes) {
            const Node &n = nodes[k - 1];
            const Real lin = work[k] + (coupled >= 0 ? response[k] * drive : 0);
            // The heat taken in the linear solve fixes the new enthalpy, and this in turn a
            // temperature. While the chord capacity is off, the two temperatures differ, and the
            // one from the enthalpy starts the next pass.
            hNew[k] = h[k] + cap[k] * (lin - t[k]) / n.mass;
            const Real back = TemperatureOfEnthalpy(n, hNew[k]);
            worst = std::max(worst, std::fabs(back - lin));
            tNew[k] = back; // next estimate
        }
        if (worst < PhaseChangeTolerance)
            break;
        if (iter + 1 >= PhaseChangeMaxIterations) {
            // The last solution is kept; the callers accept this status and carry on with the
            // step.
            status = ConductionStatus::NotConverged;
            break;
        }
    }
    if (!AllFinite(work))
        return ConductionStatus::NonFinite;
    return status;
}

// Turns the complete solution in `work` into the step's result. The film drive of a coupled side
// must have been added before. The committed t and h stay as they are.
void ConductionElement::Finalise(const SurfaceDrive &a, const SurfaceDrive &b) {
    const std::size_t last = nodeCount + 1;
    for (std::size_t k = 0; k <= last; ++k)
        tNew[k] = work[k];
    // The heat each phase-change node took is that of the linear solve (work); its state is the
    // enthalpy, and its temperature follows from it.
    for (std::size_t k : phaseNodes) {
        const Node &n = nodes[k - 1];
        hNew[k] = h[k] + cap[k] * (work[k] - t[k]) / n.mass;
        tNew[k] = TemperatureOfEnthalpy(n, hNew[k]);
    }
    stepDrive[0] = a;
    stepDrive[1] = b;
    // Films may change before the next step, so the ones this step was solved with are kept beside
    // its drives.
    stepFilm[0] = film[0];
    stepFilm[1] = film[1];
    stepFilmStale = false;
    flowsStored = false;
    // Adds up the heat given to the nodes from inside: sources, tempering powers and whatever
    // holds the forced nodes. Sources of forced nodes do not count, as they have no effect while
    // held.
    Real heat = 0;
    for (const Node &n : nodes)
        if (n.kind != NodeKind::Forced)
            heat += n.source;
    for (Real q : temperedPower)
        heat += q;
    const Real invDt = 1 / stepSeconds;
    for (std::size_t k : forcedNodes)
        heat += cap[k] * invDt * (work[k] - t[k]) + conductance[k - 1] * (work[k] - work[k - 1]) +
                conductance[k] * (work[k] - work[k + 1]);
    layerHeat = heat;
}

ConductionStatus ConductionElement::Step(const SurfaceDrive &a, const SurfaceDrive &b) {
    // Abandons a coupled step that was begun but not finished.
    coupledSide = -1;
    pending = true;
    if (linearReady) {
        // A film change drops the factors but not the condensed form, so this step avoids a
        // factorisation. The flag is cleared next: if the film then stays the same, the following
        // step factorises and later ones only sweep.
        const bool condensed = !factorised && filmChanged;
        filmChanged = false;
        lastIterations = 1;
        if (condensed) {
            if (!CondensedStep(-1, a, b, nullptr))
                return ConductionStatus::NonFinite;
        } else {
            if (!factorised && !Factorise())
                return ConductionStatus::NonFinite;
            SweepLU(a, b, true);
            // The sweep has left surface B's final temperature in the last entry, which starts the
            // back substitution.
            if (!BackLU(tNew[nodeCount + 1]))
                return ConductionStatus::NonFinite;
        }
        stepDrive[0] = a;
        stepDrive[1] = b;
        FinaliseLinear();
        return ConductionStatus::Ok;
    }
    const ConductionStatus status = SolveStep(a, b, -1);
    if (status == ConductionStatus::Ok || status == ConductionStatus::NotConverged)
        Finalise(a, b);
    return status;
}

// First half of a step whose zone temperatures on one side are still unknown. It returns that
// surface as alpha + betaAir * air + betaRadiant * radiant. For a linear element the given
// temperatures of the coupled side do not matter; otherwise they are the guess at which tempering
// and melting are settled. FinishCoupledStepFormed completes the step.
ConductionStatus ConductionElement::BeginCoupledStepFormed(Side side, const SurfaceDrive &a,
                                                     const SurfaceDrive &b,
                                                     SurfaceCoupling &coupling) {
    const int s = static_cast<int>(side);
    coupledSide = -1;
    pending = true;
    if (linearReady) {
        // Eliminate towards the coupled surface: its reduced row gives the surface temperature
        // as the affine function of the zone temperatures (design note 2.2). Right after a
        // film change the condensed form saves the refactorisation (design note 1.5).
        const bool condensed = !(s == 0 ? factorisedUL : factorised) && filmChanged;
        filmChanged = false;
        condensedPending = condensed;
        lastIterations = 1;
        stepDrive[0] = a;
        stepDrive[1] = b;
        if (condensed) {
            // Not factorised: the held side went with the factorisation.
            couplingHeld = false;
            if (!CondensedStep(s, a, b, &coupling))
                return ConductionStatus::NonFinite;
            coupledSide = s;
            return ConductionStatus::Ok;
        }
        Real pivotInvSurface;
        // Each side uses the factorisation that ends at its own surface, so alpha is the reduced
        // value there and the betas follow from the last pivot.
        if (s == 0) {
            if (!factorisedUL && !FactoriseUL())
                return ConductionStatus::NonFinite;
            SweepUL(a, b, false);
            coupling.alpha = tNew[0];
            pivotInvSurface = pivotInvUL[0];
        } else {
            if (!factorised && !Factorise())
                return ConductionStatus::NonFinite;
            SweepLU(a, b, false);
            coupling.alpha = tNew[nodeCount + 1];
            pivotInvSurface = pivotInv[nodeCount + 1];
        }
        // A dropped factorisation (and with it any film change) since the last coupled step of
        // this side cleared the held side.
        couplingHeld = heldCouplingSide == s;
        heldCouplingSide = s;
        // A unit of drive enters the surface's row alone, so its effect is the inverse pivot; the
        // film parts scale it to a degree of air or radiant temperature.
        coupling.betaAir = film[s].convective * pivotInvSurface;
        coupling.betaRadiant = film[s].radiative * pivotInvSurface;
        CopyReal(heldBetas[0], coupling.betaAir);
        CopyReal(heldBetas[1], coupling.betaRadiant);
        if (!std::isfinite(coupling.alpha))
            return ConductionStatus::NonFinite;
        // A side A sweep gets its own mark because it ran on the other factorisation and needs a
        // back substitution in the opposite direction.
        coupledSide = s == 0 ? SweptA : s;
        return ConductionStatus::Ok;
    }
    heldCouplingSide = -1;
    couplingHeld = false;
    const ConductionStatus status = SolveStep(a, b, s);
    if (status != ConductionStatus::Ok && status != ConductionStatus::NotConverged)
        return status;
    const std::size_t k = s == 0 ? 0 : nodeCount + 1;
    // `work` holds the solution without the coupled drive, and the response at the surface itself
    // converts the film parts into the betas.
    coupling.alpha = work[k];
    coupling.betaAir = response[k] * film[s].convective;
    coupling.betaRadiant = response[k] * film[s].radiative;
    stepDrive[0] = a;
    stepDrive[1] = b;
    coupledSide = s;
    return status;
}

ConductionStatus ConductionElement::FinishCoupledStepFormed(const Real &airTemperature,
                                                      const Real &radiantTemperature) {
    // Without an open coupled step there is nothing to complete. The mark is cleared at once, so a
    // second call for the same step is refused.
    if (coupledSide < 0)
        return ConductionStatus::InvalidInput;
    const int s = coupledSide;
    coupledSide = -1;
    // The films are read again here, so they must still be those of the first half.
    const Real drive = film[s].convective * airTemperature + film[s].radiative * radiantTemperature;
    CopyReal(stepDrive[s].airTemperature, airTemperature);
    CopyReal(stepDrive[s].radiantTemperature, radiantTemperature);
    if (linear) {
        bool ok;
        if (condensedPending) {
            // The two surfaces stay in registers: no array indexed by the side.
            const int o = 1 - s;
            // The coupled surface comes first, then the other one from its own row, in which the
            // coupled surface is now known.
            const Real tsS = (condensedRest + drive) * pivotInvSurfaceCondensed;
            const Real tsO = (condensedOther - condensedCells[o][s] * tsS) * condensedInvOther;
            ok = s == 0 ? CondensedBack(tsS, tsO) : CondensedBack(tsO, tsS);
        } else {
            // Side B swept on its factorisation (side A's finishes inline).
            ok = BackLU(tNew[nodeCount + 1] + drive * pivotInv[nodeCount + 1]);
        }
        if (!ok)
            return ConductionStatus::NonFinite;
        FinaliseLinear();
        return ConductionStatus::Ok;
    }
    const std::size_t count = nodeCount + 2;
    // Capacities and tempering powers stay as settled at the guess; only the linear response to
    // the actual drive is added. The closer the guess, the smaller the deviation from a full
    // solve.
    for (std::size_t k = 0; k < count; ++k)
        work[k] += response[k] * drive;
    if (!AllFinite(work))
        return ConductionStatus::NonFinite;
    Finalise(stepDrive[0], stepDrive[1]);
    return ConductionStatus::Ok;
}

// First half of a step with both zones unknown. The coupling gives each surface temperature as
// alpha plus the effects of the film drives on sides A and B, where a drive is convective part
// times air plus radiative part times radiant temperature.
ConductionStatus ConductionElement::BeginTwoSidedStep(const SurfaceDrive &a, const SurfaceDrive &b,
                                                      TwoSidedCoupling &coupling) {
    coupledSide = -1;
    pending = true;
    if (nodeCount == 0 || !(stepSeconds > 0))
        return ConductionStatus::InvalidInput;
    const std::size_t last = nodeCount + 1;
    if (linear) {
        // The condensed form (design note 1.5): the cells reduced onto the two surfaces, whose
        // 2 x 2 system is inverted here once; the film drives stay out of its right-hand side.
        if (!interiorReady && !PrepareInterior())
            return ConductionStatus::NonFinite;
        const std::size_t n = nodeCount;
        if (!constDotValid) {
            constDot = 0;
            for (std::size_t k = 1; k <= n; ++k)
                constDot += firstRow[k] * rhsConst[k];
            constDotValid = true;
        }
        Real y = inCapScaled[1] * t[1];
        Real first = firstRowCap[1] * t[1];
        if (anyConst) {
            y += rhsConst[1] * inPivotInv[1];
            first += constDot;
        }
        tNew[1] = y;
        if (anyConst) {
            for (std::size_t k = 2; k <= n; ++k) {
                const Real tk = t[k];
                y = inCapScaled[k] * tk + rhsConst[k] * inPivotInv[k] - inLowerScaled[k] * y;
                tNew[k] = y;
                first += firstRowCap[k] * tk;
            }
        } else {
            for (std::size_t k = 2; k <= n; ++k) {
                const Real tk = t[k];
                y = inCapScaled[k] * tk - inLowerScaled[k] * y;
                tNew[k] = y;
                first += firstRowCap[k] * tk;
            }
        }
        const Real m00 = film[0].convective + film[0].radiative + condensedCells[0][0];
        const Real m01 = condensedCells[0][1];
        const Real m10 = condensedCells[1][0];
        const Real m11 = film[1].convective + film[1].radiative + condensedCells[1][1];
        const Real det = m00 * m11 - m01 * m10;
        if (!(std::fabs(det) > 0) || !std::isfinite(det))
            return ConductionStatus::NonFinite;
        const Real inv = 1 / det;
        // Only the absorbed fluxes enter; the film drives are added by FinishTwoSidedStep.
        const Real b0 = a.absorbedFlux + conductance[0] * first;
        const Real b1 = b.absorbedFlux + conductance[n] * y;
        // Inverse of the 2 x 2 matrix by columns. With diagonals of 15, off-diagonals of -5 and
        // det 200, onA is 0.075 and 0.025, so a drive of 200 on side A raises the surfaces by 15
        // and 5.
        coupling.onA[0] = m11 * inv;
        coupling.onB[0] = -m01 * inv;
        coupling.onA[1] = -m10 * inv;
        coupling.onB[1] = m00 * inv;
        coupling.alpha[0] = coupling.onA[0] * b0 + coupling.onB[0] * b1;
        coupling.alpha[1] = coupling.onA[1] * b0 + coupling.onB[1] * b1;
        if (!std::isfinite(coupling.alpha[0] + coupling.alpha[1]))
            return ConductionStatus::NonFinite;
    } else {
        // Linearised about the guessed drives: the step at the guess, then the responses of the
        // converged matrix to a unit film drive on either side, subtracted again.
        const ConductionStatus st = SolveStep(a, b, -1);
        if (st != ConductionStatus::Ok && st != ConductionStatus::NotConverged)
            return st;
        // The factors are still those of the last pass in SolveStep, so both responses belong to
        // the same matrix as the solution.
        std::fill(response.begin(), response.end(), Real(0));
        response[0] = 1;
        SolveInPlace(response);
        std::fill(responseB.begin(), responseB.end(), Real(0));
        responseB[last] = 1;
        SolveInPlace(responseB);
        responseValid = false; // the one-sided response is not held in `response` any more
        const Real dA =
            film[0].convective * a.airTemperature + film[0].radiative * a.radiantTemperature;
        const Real dB =
            film[1].convective * b.airTemperature + film[1].radiative * b.radiantTemperature;
        // Removing the guessed drives leaves the part that alpha stands for; the second half adds
        // the actual ones with the same responses.
        for (std::size_t k = 0; k <= last; ++k)
            work[k] -= response[k] * dA + responseB[k] * dB;
        coupling.alpha[0] = work[0];
        coupling.alpha[1] = work[last];
        coupling.onA[0] = response[0];
        coupling.onA[1] = response[last];
        coupling.onB[0] = responseB[0];
        coupling.onB[1] = responseB[last];
        if (!AllFinite(work))
            return ConductionStatus::NonFinite;
    }
    // The second half works from this copy, so the caller need not hand the coupling back.
    twoSided = coupling;
    // 2 marks an open two-sided step, which FinishTwoSidedStep demands and clears.
    coupledSide = 2;
    return ConductionStatus::Ok;
}

// Inserts the actual drives of both sides. A linear element needs the reduced values that the
// first half left in tNew, any other its `work` and both responses, so no other step may run in
// between.
ConductionStatus ConductionElement::FinishTwoSidedStep(const SurfaceDrive &a,
                                                       const SurfaceDrive &b) {
    if (coupledSide != 2)
        return ConductionStatus::InvalidInput;
    coupledSide = -1;
    const std::size_t last = nodeCount + 1;
    const Real dA =
        film[0].convective * a.airTemperature + film[0].radiative * a.radiantTemperature;
    const Real dB =
        film[1].convective * b.airTemperature + film[1].radiative * b.radiantTemperature;
    if (linear) {
        const TwoSidedCoupling &c = twoSided;
        // The surfaces follow from the stored coupling without solving the 2 x 2 system again.
        const Real ta = c.alpha[0] + c.onA[0] * dA + c.onB[0] * dB;
        const Real tb = c.alpha[1] + c.onA[1] * dA + c.onB[1] * dB;
        if (!CondensedBack(ta, tb))
            return ConductionStatus::NonFinite;
        stepDrive[0] = a;
        stepDrive[1] = b;
        FinaliseLinear();
        return ConductionStatus::Ok;
    }
    for (std::size_t k = 0; k <= last; ++k)
        work[k] += response[k] * dA + responseB[k] * dB;
    if (!AllFinite(work))
        return ConductionStatus::NonFinite;
    Finalise(a, b);
    return ConductionStatus::Ok;
}

// Has to go together with taking over the new temperatures: the next chord capacity treats h[k] as
// the enthalpy at t[k], and a mismatch would create or lose heat.
void ConductionElement::CommitEnthalpies() {
    for (std::size_t k : phaseNodes)
        h[k] = hNew[k];
}

// Heat content relative to 0 degC. Phase-change nodes count by enthalpy, because within the
// melting range capacity times temperature would miss the latent heat; massless nodes add nothing.
Real ConductionElement::StoredHeat() const {
    const std::vector<Real> &temps = Latest();
    Real sum = 0;
    for (std::size_t j = 0; j < nodeCount; ++j) {
        const Node &n = nodes[j];
        sum += n.kind == NodeKind::PhaseChange ? n.mass * hNew[j + 1] : n.capacity * temps[j + 1];
    }
    return sum;
}

// The same sum for the state at the start of the step, so with a step pending the difference
// between the two is the heat stored during it.
Real ConductionElement::StoredHeatCommitted() const {
    Real sum = 0;
    for (std::size_t j = 0; j < nodeCount; ++j) {
        const Node &n = nodes[j];
        sum += n.kind == NodeKind::PhaseChange ? n.mass * h[j + 1] : n.capacity * t[j + 1];
    }
    return sum;
}

// Resistances in series, without storage, sources or tempering. Films of 10 on both sides and a
// node resistance of 0.2 give 1 / (0.1 + 0.1 + 0.2) = 2.5. An element that is not built, or a side
// without a film, gives 0.
Real ConductionElement::SteadyStateTransmittance() const {
    const Real ha = film[0].convective + film[0].radiative;
    const Real hb = film[1].convective + film[1].radiative;
    if (!(ha > 0) || !(hb > 0) || nodeCount == 0)
        return 0;
    Real r = 1 / ha + 1 / hb;
    for (const Node &n : nodes)
        r += n.resistance;
    return 1 / r;
}

} // namespace kv
