#pragma once
// One-dimensional transient conduction through a layered element (external, ground, inner and
// between-zone elements all use it). Equations and discretisation: ENGINE_DESIGN.md, section 1.
//
// All quantities are per square metre of element: heat flows in W/m2, capacities in J/(m2 K),
// stored heat in J/m2. Side A is the first node of the list (the inside of external elements),
// side B the last node.

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "core/base/Real.h"

namespace kv {

// Stefan-Boltzmann constant as the long-wave models of the program use it.
inline constexpr Real StefanBoltzmann = 5.67e-8L;
// Acceleration of gravity [m/s2], as the buoyancy of gas layers and open windows takes it.
inline constexpr Real Gravity = 9.81L;

// h_r = 4 eps sigma Tm^3 for a surface exchanging long-wave radiation around mean temperature Tm.
// Inline: the films of every surface take it once an hour, and a call passes both values through
// memory.
// The factor 4 eps sigma is a surface's own: its films take it formed once for the run.
inline Real RadiativeFactor(Real emissivity) { return 4 * emissivity * StefanBoltzmann; }
inline Real LinearisedRadiativeCoefficientOf(const Real &factor, Real meanTemperatureC) {
    const Real tk = meanTemperatureC + 273.15L;
    return factor * tk * tk * tk;
}
inline Real LinearisedRadiativeCoefficient(Real emissivity, Real meanTemperatureC) {
    return LinearisedRadiativeCoefficientOf(RadiativeFactor(emissivity), meanTemperatureC);
}

enum class NodeKind {
    Ordinary,    // capacity and resistance
    Tempered,    // ordinary, plus a controlled heating/cooling source held to set temperatures
    PhaseChange, // latent heat spread linearly over the melting range (enthalpy method)
    Massless,    // resistance only
    Forced,      // temperature imposed each step (e.g. from an external data column)
};

// Heating acts while the node is colder than heatingSetPoint, cooling while it is warmer than
// coolingSetPoint; each as much as is needed to hold the set point, up to its power (W/m2 >= 0).
struct TemperingSpec {
    Real heatingSetPoint = 0;
    Real heatingPower = 0;
    Real coolingSetPoint = 0;
    Real coolingPower = 0;
};

struct PhaseChangeSpec {
    Real latentHeat = 0;         // J/kg
    Real meltingRange = 0;       // K, centred on meltingTemperature (below 0.1 K taken as 0.1 K)
    Real meltingTemperature = 0; // degC
};

// One sublayer (node) of the grid.
struct NodeSpec {
    Real thickness = 0;    // m, > 0
    Real conductivity = 0; // W/(m K), > 0
    Real density = 0;      // kg/m3
    Real capacity = 0;     // J/(kg K)
    NodeKind kind = NodeKind::Ordinary;
    TemperingSpec tempering;
    PhaseChangeSpec phaseChange;
};

// One layer, divided into `divisions` equal sublayers. The tempering powers are those of the
// whole layer (W/m2); each sublayer receives its share.
struct LayerSpec {
    Real thickness = 0;
    Real conductivity = 0;
    Real density = 0;
    Real capacity = 0;
    int divisions = 1;
    NodeKind kind = NodeKind::Ordinary;
    TemperingSpec tempering;
    PhaseChangeSpec phaseChange;
};

// A layer of one material divided into `divisions` sublayers.
inline LayerSpec Layer(Real thickness, Real conductivity, Real density, Real capacity,
                       int divisions, NodeKind kind = NodeKind::Ordinary) {
    LayerSpec l;
    l.thickness = thickness;
    l.conductivity = conductivity;
    l.density = density;
    l.capacity = capacity;
    l.divisions = divisions;
    l.kind = kind;
    return l;
}

enum class Side { A = 0, B = 1 };

// Surface film: convective coefficient to the air, linearised radiative coefficient to the
// radiant temperature (W/(m2 K)). Both zero makes the surface adiabatic.
struct Film {
    Real convective = 0;
    Real radiative = 0;
};

// What drives one surface during a step (values at the end of the step).
struct SurfaceDrive {
    Real airTemperature = 0;     // degC
    Real radiantTemperature = 0; // degC
    Real absorbedFlux = 0;       // W/m2 absorbed at the surface (solar, radiative gains)
};

// Heat flows at one surface during the last step, W/m2, positive towards the element.
struct SurfaceFlows {
    Real convective = 0; // h_c (T_air - T_s)
    Real radiative = 0;  // h_r (T_rad - T_s)
    Real absorbed = 0;
    Real conducted = 0; // into the material: the sum of the three
};

// Surface temperature of the coupled side as an affine function of the zone's air and radiant
// temperatures at the end of the step: T_s = alpha + betaAir T_air + betaRadiant T_rad.
struct SurfaceCoupling {
    Real alpha = 0;
    Real betaAir = 0;
    Real betaRadiant = 0;
};

// Both surface temperatures at the end of a step as affine functions of the two film drives
// d_A = h_c,A T_air,A + h_r,A T_rad,A and d_B (W/m2, the same for side B):
// T_s = alpha[s] + onA[s] d_A + onB[s] d_B for s = 0 (side A) and 1 (side B).
struct TwoSidedCoupling {
    Real alpha[2] = {0, 0};
    Real onA[2] = {0, 0};
    Real onB[2] = {0, 0};
};

enum class ConductionStatus {
    Ok,
    InvalidInput, // no nodes, a thickness or conductivity not above 0, a capacity below 0
    NonFinite,    // the step produced a value that is not finite
    NotConverged, // the phase-change iteration hit its limit (heat is still conserved)
};

// The factorised tridiagonal system is kept and reused while time step, films and node
// capacities stay the same. Stepping computes a pending state from the committed one; Commit()
// makes it the committed state, so a driver may repeat a step in its iterations and commit
// the last. Nothing allocates after Build*. After a step that failed, temperatures and flows
// are not meaningful until the next successful step; the committed state is kept.
class ConductionElement {
public:
    ConductionStatus BuildFromLayers(std::span<const LayerSpec> layers, Real startTemperature);
    ConductionStatus BuildFromNodes(std::span<const NodeSpec> nodes, Real startTemperature);

    void SetTimeStep(Real seconds);
    // Inline: every surface's films change once an hour, and a call passes them through memory.
    void SetFilm(Side side, const Film &f) {
        const Film &cur = film[static_cast<int>(side)];
        if (cur.convective != f.convective || cur.radiative != f.radiative)
            ChangeFilm(side, f);
    }
    // SetFilm for a caller that keeps the side's film itself and has found it changed: the
    // kernel does not compare it again.
    void ChangeFilm(Side side, const Film &f) {
        film[static_cast<int>(side)] = f;
        stepFilmStale = true;
        // A film only changes its surface row: the rest of the assembled matrix and the
        // interior factorisation stay (the outside film changes every hour).
        DropFactorisations();
        filmChanged = true;
        filmTermBFormed = false;
        if (assembled && nodeCount > 0) {
            const std::size_t row = side == Side::A ? 0 : nodeCount + 1;
            diag[row] =
                f.convective + f.radiative + conductance[side == Side::A ? 0 : nodeCount];
        }
    }
    Film GetFilm(Side side) const { return film[static_cast<int>(side)]; }
    // A fixed heat source in a node for the following steps, W/m2 (any node kind).
    void SetNodeSource(std::size_t node, Real flux);
    // Changes set points and powers of a tempered node (the node must be Tempered).
    void SetTempering(std::size_t node, const TemperingSpec &settings);
    // The temperature of a Forced node for the following steps.
    void SetForcedTemperature(std::size_t node, Real temperature);
    // A node built Forced: held at `temperature` for the following steps (`held`), or released
    // to conduct and store as an ordinary node. Switching changes the matrix (refactorised).
    void SetForced(std::size_t node, bool held, Real temperature);
    // Every node (and both surfaces) to one temperature, committed.
    void ResetTemperatures(Real temperature);

    // Both surfaces driven by given temperatures.
    ConductionStatus Step(const SurfaceDrive &a, const SurfaceDrive &b);
    // Exact implicit coupling of one side to a zone: the drive of the coupled side supplies the
    // absorbed flux and the guessed air and radiant temperatures (used only to decide tempering
    // and to linearise phase change); the other side is driven as in Step.
    // Inline for the step of every wall in every iteration: a linear element that steps side A on
    // the factorisation of its last coupled step of side A (films and step unchanged) only
    // sweeps, and its betas are those of that step, kept. The same operations in the same order
    // as the step that formed them.
    ConductionStatus BeginCoupledStep(Side coupled, const SurfaceDrive &a, const SurfaceDrive &b,
                                      SurfaceCoupling &coupling) {
        // Only a linear element holds a coupling, and losing the factorisation drops it.
        if (coupled == Side::A && heldCouplingSide == 0) {
            stepDrive[1] = b;
            return BeginHeldStepA(a, SurfaceRhs(1, b, true), coupling);
        }
        return BeginCoupledStepFormed(coupled, a, b, coupling);
    }
    // BeginCoupledStep of side A for a caller that calls DriveBChanged whenever side B's air or
    // radiant temperature changes (an outside surface's, once an hour): a step on the held
    // factorisation takes side B's film term as formed at the first such step after it.
    ConductionStatus BeginCoupledStepA(const SurfaceDrive &a, const SurfaceDrive &b,
                                       SurfaceCoupling &coupling) {
        if (heldCouplingSide != 0)
            return BeginCoupledStepFormed(Side::A, a, b, coupling);
        if (!filmTermBFormed) {
            filmTermB = film[1].convective * b.airTemperature +
                        film[1].radiative * b.radiantTemperature;
            filmTermBFormed = true;
        }
        stepDrive[1] = b;
        return BeginHeldStepA(a, b.absorbedFlux + filmTermB, coupling);
    }
    void DriveBChanged() { filmTermBFormed = false; }
    // Whether the betas of the last coupled step are, to the bit, those of the coupled step
    // before it (a linear element stepping on one factorisation with the same films): a zone
    // may then keep what it formed from them.
    bool CouplingBetasHeld() const { return couplingHeld; }
    // Back-substitutes the solved zone temperatures into the element.
    // Inline for a linear step of side A that swept on a factorisation (the one every wall takes).
    ConductionStatus FinishCoupledStep(const Real &airTemperature, const Real &radiantTemperature) {
        if (coupledSide != SweptA)
            return FinishCoupledStepFormed(airTemperature, radiantTemperature);
        coupledSide = -1;
        const Real drive =
            film[0].convective * airTemperature + film[0].radiative * radiantTemperature;
        CopyReal(stepDrive[0].airTemperature, airTemperature);
        CopyReal(stepDrive[0].radiantTemperature, radiantTemperature);
        if (!BackUL(tNew[0] + drive * pivotInvUL[0]))
            return ConductionStatus::NonFinite;
        FinaliseLinear();
        return ConductionStatus::Ok;
    }
    // Both sides coupled at once (design note 9.1): the drives supply the absorbed fluxes and
    // the guessed air and radiant temperatures (used only to linearise phase change); `coupling`
    // gives both surface temperatures as functions of the two film drives. Finish takes the final
    // drives of both sides.
    ConductionStatus BeginTwoSidedStep(const SurfaceDrive &a, const SurfaceDrive &b,
                                       TwoSidedCoupling &coupling);
    ConductionStatus FinishTwoSidedStep(const SurfaceDrive &a, const SurfaceDrive &b);
    // Swapping the buffers accepts the step without copying it: every step writes all of tNew
    // before it reads any of it.
    void Commit() {
        if (!pending)
            return;
        t.swap(tNew);
        pending = false;
        if (!phaseNodes.empty())
            CommitEnthalpies();
    }

    std::size_t NodeCount() const { return nodeCount; }
    // False when a coupled step rests on the guessed zone temperatures (tempered or phase-change
    // nodes decided or linearised about them).
    bool Linear() const { return linear; }
    // Latest computed values (pending until Commit; equal to the committed ones after it).
    // Between BeginCoupledStep and FinishCoupledStep they hold intermediate values.
    Real NodeTemperature(std::size_t node) const { return Latest()[node + 1]; }
    Real SurfaceTemperature(Side side) const { return SurfaceOf(Latest(), side); }
    Real CommittedSurfaceTemperature(Side side) const { return SurfaceOf(t, side); }
    // The surface temperature one step before the committed one (the start temperature before
    // the first step). A step computed and not committed overwrites it: then the committed one.
    Real PreviousSurfaceTemperature(Side side) const { return SurfaceOf(pending ? t : tNew, side); }
    // Formed when asked: the driver reads a few of the terms, and storing all of them after every
    // step cost more than forming them (80-bit stores are slow).
    SurfaceFlows Flows(Side side) const {
        const int s = static_cast<int>(side);
        if (flowsStored)
            return flows[s];
        return FlowsAt(s, Latest()[s == 0 ? 0 : nodeCount + 1]);
    }
    // Both surfaces' latest temperatures and flows, from one look at the state (a commit reads
    // them all).
    struct Faces {
        Real temperature[2];
        SurfaceFlows flows[2];
    };
    Faces LatestFaces() const {
        const std::vector<Real> &v = Latest();
        Faces f;
        f.temperature[0] = nodeCount == 0 ? 0 : v[0];
        f.temperature[1] = nodeCount == 0 ? 0 : v[nodeCount + 1];
        if (flowsStored) {
            f.flows[0] = flows[0];
            f.flows[1] = flows[1];
        } else {
            f.flows[0] = FlowsAt(0, f.temperature[0]);
            f.flows[1] = FlowsAt(1, f.temperature[1]);
        }
        return f;
    }
    // Heat put into the nodes during the last step by tempering, node sources and forced
    // temperatures, W/m2 (negative when removed).
    Real LayerHeat() const { return layerHeat; }
    // Whether LayerHeat is +0 after every step while the nodes stay as they are: no tempered
    // and no forced node, and no node source (a sum of zeros from +0 is +0).
    bool LayerHeatNil() const { return layerHeatNil; }
    // Heat stored in the element relative to 0 degC (latent heat of melted fractions included).
    Real StoredHeat() const;
    Real StoredHeatCommitted() const;
    Real SteadyStateTransmittance() const; // U of the element with the current films, W/(m2 K)
    int LastIterations() const { return lastIterations; }

private:
    struct Node {
        Real capacity = 0;     // rho c dx, J/(m2 K); 0 when massless
        Real mass = 0;         // rho dx, kg/m2 (phase change)
        Real specificHeat = 0; // c, J/(kg K)
        Real resistance = 0;   // dx / lambda
        NodeKind kind = NodeKind::Ordinary;
        TemperingSpec tempering;
        PhaseChangeSpec phaseChange;
        Real source = 0;       // W/m2
        Real forced = 0;       // degC
        bool forcible = false; // built Forced: may be held or released
    };

    ConductionStatus BeginCoupledStepFormed(Side coupled, const SurfaceDrive &a,
                                            const SurfaceDrive &b, SurfaceCoupling &coupling);
    ConductionStatus FinishCoupledStepFormed(const Real &airTemperature,
                                             const Real &radiantTemperature);
    // Side B's drive is in stepDrive[1] already, and rhsB is its right-hand side.
    ConductionStatus BeginHeldStepA(const SurfaceDrive &a, const Real &rhsB,
                                    SurfaceCoupling &coupling) {
        coupledSide = -1;
        pending = true;
        condensedPending = false;
        lastIterations = 1;
        // Side A's air and radiant temperature are the zone's, which FinishCoupledStep takes.
        CopyReal(stepDrive[0].absorbedFlux, a.absorbedFlux);
        SweepULOf(a.absorbedFlux, rhsB);
        coupling.alpha = tNew[0];
        couplingHeld = true;
        CopyReal(coupling.betaAir, heldBetas[0]);
        CopyReal(coupling.betaRadiant, heldBetas[1]);
        if (!std::isfinite(coupling.alpha))
            return ConductionStatus::NonFinite;
        coupledSide = SweptA;
        return ConductionStatus::Ok;
    }
    ConductionStatus Build(std::span<const NodeSpec> nodes, Real startTemperature);
    Real Enthalpy(const Node &n, Real t) const; // J/kg
    Real EnthalpySlope(const Node &n, Real t) const;
    Real TemperatureOfEnthalpy(const Node &n, Real h) const;
    void Assemble();
    void Invalidate();
    bool Factorise();   // LU: eliminates from side A towards side B
    bool FactoriseUL(); // UL: eliminates from side B towards side A
    void SolveInPlace(std::vector<Real> &x) const;
    Real SurfaceRhs(int side, const SurfaceDrive &d, bool withAir) const {
        Real r = d.absorbedFlux;
        if (withAir)
            r += film[side].convective * d.airTemperature +
                 film[side].radiative * d.radiantTemperature;
        return r;
    }
    // The sweeps take the drives, not the right-hand sides: 80-bit arguments would pass through
    // memory. withAirA/B add the film terms of a side that is not coupled.
    void SweepLU(const SurfaceDrive &a, const SurfaceDrive &b, bool withAirB);
    bool BackLU(Real last); // from the last unknown's final value
    void SweepUL(const SurfaceDrive &a, const SurfaceDrive &b, bool withAirA) {
        SweepULOf(SurfaceRhs(0, a, withAirA), SurfaceRhs(1, b, true));
    }
    void SweepULOf(const Real &rhsA, const Real &rhsB);
    bool BackUL(Real first); // from the first unknown's final value
    // The latest values: pending after a step, committed after Commit (the two buffers are
    // swapped, never copied).
    const std::vector<Real> &Latest() const { return pending ? tNew : t; }
    // What rests on the whole matrix: a changed film or node drops it, and with it the held
    // coupling.
    void DropFactorisations() {
        heldCouplingSide = -1;
        factorised = false;
        factorisedUL = false;
        responseValid = false;
        temperedResponseValid = false;
    }
    SurfaceFlows FlowsAt(int s, const Real &ts) const {
        SurfaceFlows f;
        f.convective = stepFilm[s].convective * (stepDrive[s].airTemperature - ts);
        f.radiative = stepFilm[s].radiative * (stepDrive[s].radiantTemperature - ts);
        f.absorbed = stepDrive[s].absorbedFlux;
        f.conducted = f.convective + f.radiative + f.absorbed;
        return f;
    }
    Real SurfaceOf(const std::vector<Real> &temps, Side side) const {
        return nodeCount == 0 ? 0 : temps[side == Side::A ? 0 : nodeCount + 1];
    }
    bool PrepareInterior();
    // Condensed step (design note 1.5): cells eliminated, 2 x 2 system of the surfaces.
    bool CondensedStep(int coupled, const SurfaceDrive &a, const SurfaceDrive &b,
                       SurfaceCoupling *coupling);
    bool CondensedBack(Real ta, Real tb);
    // The step's drives are in stepDrive; Flows() forms the surface flows from them and the
    // films of the step (a film may change before the flows are read).
    void FinaliseLinear() {
        // The films change once an hour at most: copied only then.
        if (stepFilmStale) {
            stepFilm[0] = film[0];
            stepFilm[1] = film[1];
            stepFilmStale = false;
        }
        flowsStored = false;
        if (forcedNodes.empty())
            CopyReal(layerHeat, sourceSum);
        else
            FormForcedLayerHeat();
    }
    void FormForcedLayerHeat();
    void CommitEnthalpies();
    void UpdatePhaseChangeCapacities(bool first);
    void BuildRhs(const SurfaceDrive &a, const SurfaceDrive &b, int coupledSide);
    ConductionStatus SolveStep(const SurfaceDrive &a, const SurfaceDrive &b, int coupledSide);
    void ApplyTempering(const std::vector<Real> &base, std::vector<Real> &x);
    void Finalise(const SurfaceDrive &a, const SurfaceDrive &b);
    bool AllFinite(const std::vector<Real> &v) const;

    // What every step reads comes first, so that one element's step touches few cache lines;
    // the rest follows.
    std::size_t nodeCount = 0; // sublayers; unknowns are nodeCount + 2 (two surface nodes)
    std::vector<Real> t, tNew; // committed and latest temperatures, per unknown
    Film film[2];
    bool factorised = false; // assembled and LU-factorised
    bool factorisedUL = false;
    bool assembled = false; // matrix rows match time step, films and capacities
    bool interiorReady = false;
    bool constDotValid = false;
    bool filmChanged = false;
    bool linear = true;            // no tempered and no phase-change node: one solve per step
    bool linearReady = false;      // linear, with nodes and a positive step: the plain sweeps
    void UpdateLinearReady() { linearReady = linear && nodeCount > 0 && stepSeconds > 0; }
    bool stepFilmStale = true;     // a film changed since stepFilm was taken from film
    bool pending = false;          // tNew holds a step not yet committed
    bool anyConst = false;         // some node has a source or is forced
    bool condensedPending = false; // the coupled step in progress took the condensed path
    bool flowsStored = true;
    bool layerHeatNil = true;
    void UpdateLayerHeatNil() {
        layerHeatNil = temperedNodes.empty() && forcedNodes.empty();
        for (const Node &n : nodes)
            layerHeatNil = layerHeatNil && n.source == 0;
    }
    bool responseValid = false;
    bool temperedResponseValid = false;
    // The coupled step in progress: -1 none, 0 or 1 the coupled side, 2 both, SweptA side A of a
    // linear element swept on its factorisation (FinishCoupledStep inline).
    static constexpr int SweptA = 3;
    int coupledSide = -1;
    int responseSide = -1;
    // The side whose betas a coupled step formed from the current factorisation (-1: none, or
    // factorised since).
    int heldCouplingSide = -1;
    bool couplingHeld = false;
    Real heldBetas[2] = {0, 0}; // betaAir, betaRadiant of the held side
    Real filmTermB = 0; // side B's film term of BeginCoupledStepA, while filmTermBFormed
    bool filmTermBFormed = false;
    int lastIterations = 0;
    // Interior (cells only) factorisation, independent of the films, and the relations of the
    // first and last cell to the surface temperatures (design note 1.5).
    std::vector<Real> inPivotInv, inUpperScaled, inCapScaled, inLowerScaled, inSurfaceA;
    std::vector<Real> firstRowCap, firstRow; // first row of the interior inverse (x capDt)
    Real firstOnA = 0, firstOnB = 0;         // d T_1 / d T_A, d T_1 / d T_B
    Real constDot = 0;                       // first row of the inverse . rhsConst
    Real condensedCells[2][2] = {{0, 0},
                                 {0, 0}}; // surface rows of the condensed system, cells' part
    // The other surface's row of the condensed 2 x 2 system, kept for the back substitution:
    // M_oo T_o + M_os T_s = B_o (M_os is condensedCells[o][s]).
    Real condensedOther = 0, condensedInvOther = 0; // B_o, 1 / M_oo
    Real pivotInvSurfaceCondensed = 0, condensedRest = 0;
    // The drives and films of the last step, from which Flows() forms the surface flows
    // (flowsStored: no step yet, the stored zero flows hold).
    SurfaceDrive stepDrive[2];
    Film stepFilm[2];
    Real sourceSum = 0;
    Real layerHeat = 0;
    std::vector<Real> conductance; // between unknown k and k+1, size nodeCount + 1
    std::vector<Real> rhsConst;    // node source, or the imposed temperature of a forced node
    // Sweep coefficients premultiplied by the pivots, so that the only dependent chain of a
    // sweep is one multiply and one add per node.
    std::vector<Real> capScaledLU, lowerScaledLU, capScaledUL, upperScaledUL;
    std::vector<Real> pivotInv, upperScaled;     // LU factorisation
    std::vector<Real> pivotInvUL, lowerScaledUL; // UL factorisation
    std::vector<Real> lower, diag, upper;        // matrix rows
    std::vector<std::size_t> temperedNodes, phaseNodes, forcedNodes;
    Real stepSeconds = 3600;
    std::vector<Node> nodes;
    std::vector<Real> cap;     // capacity used in the current matrix, per unknown
    std::vector<Real> capDt;   // capacity / step of each unknown (0 for surfaces and forced)
    std::vector<Real> h, hNew; // committed and latest enthalpy (J/kg) of phase-change nodes
    std::vector<Real> rhs, work, response; // scratch; response = A^-1 e_side of the coupled side
    std::vector<Real> temperedResponse;    // A^-1 e_k for each tempered node, stacked
    std::vector<Real> temperedPower;       // W/m2 applied in the last step per tempered node
    std::vector<Real> responseB;           // A^-1 e_B (two-sided step with phase change)
    TwoSidedCoupling twoSided;             // of the two-sided step in progress
    SurfaceFlows flows[2];
};

// The sweeps of a coupled step of side A, inline with it.
inline void ConductionElement::SweepULOf(const Real &rhsA, const Real &rhsB) {
    const std::size_t last = nodeCount + 1;
    Real y = rhsB * pivotInvUL[last];
    tNew[last] = y;
    if (anyConst) {
        for (std::size_t k = last - 1; k > 0; --k) {
            y = capScaledUL[k] * t[k] + rhsConst[k] * pivotInvUL[k] - upperScaledUL[k] * y;
            tNew[k] = y;
        }
    } else {
#pragma GCC unroll 2
        for (std::size_t k = last - 1; k > 0; --k) {
            y = capScaledUL[k] * t[k] - upperScaledUL[k] * y;
            tNew[k] = y;
        }
    }
    tNew[0] = (rhsA - upper[0] * y) * pivotInvUL[0];
}

inline bool ConductionElement::BackUL(Real x) {
    const std::size_t last = nodeCount + 1;
    tNew[0] = x;
#pragma GCC unroll 2
    for (std::size_t k = 1; k <= last; ++k) {
        x = tNew[k] - lowerScaledUL[k] * x;
        tNew[k] = x;
    }
    return std::isfinite(x);
}

} // namespace kv
