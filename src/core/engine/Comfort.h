#pragma once
#include <array>

#include "core/base/Real.h"

// Thermal comfort after EN ISO 7730 (PMV/PPD), computed once from a zone's comfort settings.

// The zone's comfort settings as converted from its keys ("CLO", "CLO_HP", "CLO_CP", "T<TZ",
// "T>TZ", "MET", "WME", "VEL", "RH", "ZT", "TR").
struct ComfortInputs {
    Real Clo = 0.8L;              // "CLO", standard clothing [clo]
    Real CloHeatingPeriod = 1.0L; // "CLO_HP"
    Real CloCoolingPeriod = 0.5L; // "CLO_CP"
    Real TzHeatingPeriod = 20.0L; // "T<TZ": below it the heating-period clothing is worn [°C]
    Real TzCoolingPeriod = 26.0L; // "T>TZ": above it the cooling-period clothing is worn [°C]
    Real Met = 1.2L;              // "MET", metabolic rate [met]
    Real Wme = 0.0L;              // "WME", external work [met]
    Real Vel = 0.1L;              // "VEL", relative air velocity [m/s]
    Real Rh = 40.0L;              // "RH", relative humidity [%]
    Real Zt = 19.0L;              // "ZT", air temperature [°C]
    Real Tr = 18.0L;              // "TR", mean radiant temperature [°C]
};

// The thirty quantities of the EN ISO 7730 computer program, in the order the zone record keeps
// them (pa first, xf last).
struct ComfortConstants {
    Real pa = 0, icl = 0, M = 0, W = 0, MW = 0, fcl = 0, hcf = 0, taa = 0, tra = 0, tcla = 0;
    Real eps = 0, hcn = 0, hc = 0, tcl = 0;
    Real hl1 = 0, hl2 = 0, hl3 = 0, hl4 = 0, hl5 = 0, hl6 = 0;
    Real ts = 0, PMV = 0, PPD = 0;
    Real p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0;
    Real xn = 0, xf = 0;

    static constexpr int Count = 30;
    std::array<Real, Count> Values() const;
};

struct ComfortResult {
    ComfortConstants constants;
    Real cloUsed = 0;   // the clothing after the heating/cooling-period switch
    int iterations = 0; // passes of the clothing surface temperature iteration
    bool converged = false;
};

// Iteration of the clothing surface temperature (in hundreds of kelvin).
constexpr Real ComfortTolerance = 0.00015L;
constexpr int ComfortMaxIterations = 150;
// What PMV and PPD read when the iteration does not converge.
constexpr Real PmvFailureMarker = 9.9L;
constexpr Real PpdFailureMarker = 999.9L;

// "CLO" switched to "CLO_HP" when "ZT" < "T<TZ", then to "CLO_CP" when "ZT" > "T>TZ".
Real SelectComfortClothing(const ComfortInputs &in);

// PMV/PPD for the given clothing [clo]; the clothing switch is not applied.
ComfortResult ComputePmvPpd(Real clo, Real met, Real wme, Real vel, Real rh, Real ta, Real tr);

// PMV alone, equal to ComputePmvPpd's (the failure marker included), for a value in every time
// step: without the thirty constants and PPD it costs a fraction of ComputePmvPpd.
Real ComputePmv(Real clo, Real met, Real wme, Real vel, Real rh, Real ta, Real tr);

// The zone's comfort constants: clothing switch, then PMV/PPD.
ComfortResult CalculateComfortConstants(const ComfortInputs &in);

// PPD [%] of a PMV value.
Real PpdFromPmv(Real pmv);
