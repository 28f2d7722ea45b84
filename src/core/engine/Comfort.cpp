#include "core/engine/Comfort.h"

#include <cmath>

std::array<Real, ComfortConstants::Count> ComfortConstants::Values() const {
    return {pa,  icl, M,   W,   MW,  fcl, hcf, taa, tra, tcla, eps, hcn, hc, tcl, hl1,
            hl2, hl3, hl4, hl5, hl6, ts,  PMV, PPD, p1,  p2,   p3,  p4,  p5, xn,  xf};
}

Real SelectComfortClothing(const ComfortInputs &in) {
    Real clo = in.Clo;
    if (in.Zt < in.TzHeatingPeriod)
        clo = in.CloHeatingPeriod;
    if (in.Zt > in.TzCoolingPeriod)
        clo = in.CloCoolingPeriod;
    return clo;
}

Real PpdFromPmv(Real pmv) {
    const Real pmv2 = pmv * pmv;
    return 100.0L - 95.0L * std::exp(-0.03353L * pmv2 * pmv2 - 0.2179L * pmv2);
}

namespace {

// The procedure of EN ISO 7730 up to PMV; `c` receives its quantities. False when the clothing
// surface temperature does not converge (PMV and the heat losses are then not formed). Inlined
// into both callers, so that ComputePmv keeps its quantities in registers and drops the unused.
[[gnu::always_inline]] inline bool PmvProcedure(Real clo, Real met, Real wme, Real vel, Real rh,
                                                Real ta, Real tr, ComfortConstants &c,
                                                int &iterations) {
    c.pa = rh * 10.0L * std::exp(16.6536L - 4030.183L / (ta + 235.0L));
    c.icl = 0.155L * clo;
    c.M = 58.15L * met;
    c.W = 58.15L * wme;
    c.MW = c.M - c.W;
    c.fcl = c.icl < 0.078L ? 1.0L + 1.29L * c.icl : 1.05L + 0.645L * c.icl;
    c.hcf = 12.1L * std::sqrt(vel);
    c.taa = ta + 273.0L;
    c.tra = tr + 273.0L;
    c.tcla = c.taa + (35.5L - ta) / (3.5L * (6.45L * c.icl + 0.1L));

    c.p1 = c.icl * c.fcl;
    c.p2 = 3.96L * c.p1;
    c.p3 = 100.0L * c.p1;
    c.p4 = c.p1 * c.taa;
    const Real tra100 = c.tra / 100.0L;
    const Real tra4 = tra100 * tra100 * tra100 * tra100;
    c.p5 = 308.7L - 0.028L * c.MW + c.p2 * tra4;

    c.xn = c.tcla / 100.0L;
    c.xf = c.xn;
    c.eps = ComfortTolerance;
    int n = 0;
    bool converged = false;
    while (n < ComfortMaxIterations) {
        c.xf = (c.xf + c.xn) / 2.0L;
        // x^0.25 as two square roots: the same value to the last bit or two, at a fraction of
        // the cost of a general power (this runs in every step with comfort on).
        c.hcn = 2.38L * std::sqrt(std::sqrt(std::fabs(100.0L * c.xf - c.taa)));
        c.hc = c.hcf > c.hcn ? c.hcf : c.hcn;
        const Real xf4 = c.xf * c.xf * c.xf * c.xf;
        c.xn = (c.p5 + c.p4 * c.hc - c.p2 * xf4) / (100.0L + c.p3 * c.hc);
        ++n;
        if (std::fabs(c.xn - c.xf) < c.eps) {
            converged = true;
            break;
        }
    }
    iterations = n;
    if (!converged)
        return false;

    c.tcl = 100.0L * c.xn - 273.0L;
    c.hl1 = 0.00305L * (5733.0L - 6.99L * c.MW - c.pa);
    c.hl2 = c.MW > 58.15L ? 0.42L * (c.MW - 58.15L) : 0.0L;
    c.hl3 = 0.000017L * c.M * (5867.0L - c.pa);
    c.hl4 = 0.0014L * c.M * (34.0L - ta);
    const Real xn4 = c.xn * c.xn * c.xn * c.xn;
    c.hl5 = 3.96L * c.fcl * (xn4 - tra4);
    c.hl6 = c.fcl * c.hc * (c.tcl - ta);
    c.ts = 0.303L * std::exp(-0.036L * c.M) + 0.028L;
    c.PMV = c.ts * (c.MW - c.hl1 - c.hl2 - c.hl3 - c.hl4 - c.hl5 - c.hl6);
    return true;
}

} // namespace

ComfortResult ComputePmvPpd(Real clo, Real met, Real wme, Real vel, Real rh, Real ta, Real tr) {
    ComfortResult result;
    result.cloUsed = clo;
    ComfortConstants &c = result.constants;
    result.converged = PmvProcedure(clo, met, wme, vel, rh, ta, tr, c, result.iterations);
    // A pass that converges in exactly the last allowed iteration still counts: the marker
    // stands for "no convergence", and a NaN anywhere (a damaged input) never converges.
    if (result.converged) {
        c.PPD = PpdFromPmv(c.PMV);
    } else {
        c.PMV = PmvFailureMarker;
        c.PPD = PpdFailureMarker;
    }
    return result;
}

Real ComputePmv(Real clo, Real met, Real wme, Real vel, Real rh, Real ta, Real tr) {
    ComfortConstants c;
    int iterations = 0;
    return PmvProcedure(clo, met, wme, vel, rh, ta, tr, c, iterations) ? c.PMV : PmvFailureMarker;
}

ComfortResult CalculateComfortConstants(const ComfortInputs &in) {
    return ComputePmvPpd(SelectComfortClothing(in), in.Met, in.Wme, in.Vel, in.Rh, in.Zt, in.Tr);
}
