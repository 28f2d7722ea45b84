/*
 * Computes the heat conductance of glazing gaps, places angles in the optical lists and rates a
 * whole glazing. For a gas gap, GapConductanceAt takes the properties from GasAt at the mean
 * temperature, forms the Rayleigh number, gets the Nusselt number from GapNusselt and adds the
 * long-wave exchange. GlazingGap chooses between that path and a fixed conductivity, and
 * RatedGlazingU sums the resulting resistances. The functions keep no state, so a result depends
 * on the arguments alone.
 */
#include "core/engine/WindowModel.h"

#include <algorithm>
#include <cmath>

#include "core/base/DegreeTrig.h"
#include "core/engine/Conduction.h"

namespace kv {

namespace {

constexpr Real GasConstant = 8314.462618L; // J/(kmol K)
constexpr Real Pressure = 101325;

Real Positive(Real v) { return v > 0 ? v : 0; }

// The correlations' powers are empirical fits of four significant digits: taken in double
// precision, which costs a fraction of the 80-bit power.
Real Pow(Real base, double exponent) {
    return static_cast<Real>(std::pow(static_cast<double>(base), exponent));
}
Real Cbrt(Real v) { return static_cast<Real>(std::cbrt(static_cast<double>(v))); }

// Vertical layer: the larger of the two correlations of the standard.
Real Nusselt90(Real ra, Real aspect) {
    Real nu1;
    if (ra > 5e4L)
        nu1 = 0.0673838L * Cbrt(ra);
    else if (ra > 1e4L)
        nu1 = 0.028154L * Pow(ra, 0.4134);
    else
        nu1 = 1 + 1.7596678e-10L * Pow(ra, 2.2984755);
    const Real nu2 = aspect > 0 ? 0.242L * Pow(ra / aspect, 0.272) : 0;
    return std::max(nu1, nu2);
}

Real Nusselt60(Real ra, Real aspect) {
    const Real g = 0.5L / Pow(1 + Pow(ra / 3160, 20.6), 0.1);
    // The result is at least 1, conduction alone. Written 1 / 7 the exponent would be an integer
    // division and give 0.
    const Real nu1 = Pow(1 + Pow(0.0936L * Pow(ra, 0.314) / (1 + g), 7), 1 / 7.0);
    const Real nu2 = (0.104L + (aspect > 0 ? 0.175L / aspect : 0)) * Pow(ra, 0.283);
    return std::max(nu1, nu2);
}

// Needs a tilt below 60 degrees: past 100 the sine of 1.8 t turns negative, and its fractional
// power is not a number. A horizontal layer at ra = 3416 gives 1 + 1.44 * 0.5 = 1.72, as the sine
// is 0 and the cube root term is still cut off.
Real NusseltBelow60(Real ra, Real tiltDeg) {
    const Real t = tiltDeg * PiReal / 180;
    const Real rc = ra * std::cos(t);
    if (!(rc > 0))
        return 1;
    const Real s = Pow(std::sin(1.8L * t), 1.6);
    return 1 + 1.44L * Positive(1 - 1708 / rc) * (1 - 1708 * s / rc) +
           Positive(Cbrt(rc / 5830) - 1);
}

} // namespace

GapGas GapGasFromName(const std::string &name) {
    if (name == "Argon" || name == "argon" || name == "ARGON")
        return GapGas::Argon;
    if (name == "Krypton" || name == "krypton" || name == "KRYPTON")
        return GapGas::Krypton;
    return GapGas::Air;
}

GasProperties GasAt(GapGas gas, Real t) {
    // Linear in temperature, the coefficients of the standard's gas table.
    Real k, mu, cp, molar;
    switch (gas) {
    case GapGas::Argon:
        k = 2.285e-3L + 5.149e-5L * t;
        mu = 3.379e-6L + 6.451e-8L * t;
        cp = 521.9285L;
        molar = 39.948L;
        break;
    case GapGas::Krypton:
        k = 9.443e-4L + 2.826e-5L * t;
        mu = 2.213e-6L + 7.777e-8L * t;
        cp = 248.0907L;
        molar = 83.80L;
        break;
    default:
        k = 2.873e-3L + 7.760e-5L * t;
        mu = 3.723e-6L + 4.940e-8L * t;
        cp = 1002.7370L + 1.2324e-2L * t;
        molar = 28.97L;
        break;
    }
    // Ideal gas law, with the molar mass in kg/kmol to match the gas constant: air at 283.15 K
    // comes to about 1.247 kg/m3.
    return {k, mu, cp, Pressure * molar / (GasConstant * t)};
}

Real GapNusselt(Real ra, Real tiltDeg, Real aspect) {
    // No temperature difference, or a value that is not a number, leaves conduction alone.
    if (!(ra > 0))
        return 1;
    const Real tilt = std::clamp<Real>(tiltDeg, 0, 180);
    if (tilt < 60)
        return std::max<Real>(1, NusseltBelow60(ra, tilt));
    if (tilt <= 90) {
        // Linear between the two angles: 60 gives n60, 75 the mean of both, 90 gives n90, where
        // the branch below also starts.
        const Real n60 = Nusselt60(ra, aspect), n90 = Nusselt90(ra, aspect);
        return n60 + (n90 - n60) * (tilt - 60) / 30;
    }
    // Heat flowing downwards: the vertical value fades to conduction alone.
    return 1 + (Nusselt90(ra, aspect) - 1) * std::sin(tilt * PiReal / 180);
}

GapConductance GapConductanceAt(GapGas gas, Real width, Real height, Real tiltDeg, Real t1, Real t2,
                                Real e1, Real e2) {
    // Both parts start at 0, which is what a gap without width returns.
    GapConductance h;
    if (!(width > 0))
        return h;
    // The gas properties and the radiation need absolute temperatures.
    const Real k1 = t1 + 273.15L, k2 = t2 + 273.15L;
    const Real tm = (k1 + k2) / 2;
    const GasProperties p = GasAt(gas, tm);
    const Real dt = std::fabs(t1 - t2);
    // Grows with the cube of the width: a gap twice as wide has eight times the Rayleigh number.
    const Real ra = p.Density * p.Density * width * width * width * Gravity * p.HeatCapacity * dt /
                    (p.Viscosity * p.Conductivity * tm);
    // Heat flows from the warmer face; a window's tilt is that of its outer face, so a roof
    // light whose inner pane is warmer carries the heat upwards.
    const Real tilt = t2 >= t1 ? tiltDeg : 180 - tiltDeg;
    // A Nusselt number of 1 leaves plain conduction through the gas, conductivity over width.
    h.Convective = GapNusselt(ra, tilt, width > 0 ? height / width : 0) * p.Conductivity / width;
    if (e1 > 0 && e2 > 0) {
        // Exchange between two grey parallel planes, exact for the two temperatures.
        const Real eps = 1 / (1 / e1 + 1 / e2 - 1);
        // Times k1 - k2, the two sums give the difference of the fourth powers, so nothing is lost
        // by linearising.
        h.Radiative = eps * StefanBoltzmann * (k1 * k1 + k2 * k2) * (k1 + k2);
    }
    return h;
}

OpticalPlace OpticalPlaceOf(Real incidenceDeg) {
    const Real a = std::clamp<Real>(incidenceDeg, 0, 90);
    // At most 8, so that 90 degrees becomes entry 8 with fraction 1 and the interpolation ends at
    // entry 9, never touching the diffuse value in entry 10. 47 degrees gives entry 4 and fraction
    // 0.7.
    const int i = std::min(8, static_cast<int>(a / 10));
    return {static_cast<std::size_t>(i), (a - 10 * i) / 10};
}

Real OpticalAt(std::span<const Real, 11> list, Real incidenceDeg) {
    return OpticalAt(list, OpticalPlaceOf(incidenceDeg));
}

// The gap must have a pane on both sides, as the facing emissivities are the inside of pane i and
// the outside of pane i + 1.
GapConductance GlazingGap(const Glazing &g, int i, Real tOuter, Real tInner) {
    const auto k = static_cast<std::size_t>(i);
    const Real width = g.GapWidth[k];
    // The whole conductance is returned as convective and ignores the temperatures, so callers may
    // keep it: 0.032 W/(m K) over 0.016 m gives 2 W/(m2 K).
    if (g.FixedConductance) {
        GapConductance h;
        h.Convective = width > 0 ? g.GapConductivity[k] / width : 0;
        return h;
    }
    return GapConductanceAt(g.Gas[k], width, g.Height, g.Tilt, tOuter, tInner, g.EmisIn[k],
                            g.EmisOut[k + 1]);
}

Real RatedGlazingU(const Glazing &g) {
    // The films alone keep r above 0, even when no pane or gap adds a resistance.
    Real r = 1 / Real(25) + 1 / Real(7.7);
    for (int i = 0; i < g.Panes; ++i)
        if (g.Conductance[static_cast<std::size_t>(i)] > 0)
            r += 1 / g.Conductance[static_cast<std::size_t>(i)];
    const int gaps = g.Panes - 1;
    // Two gaps get 7.5 K each, with faces at 6.25 and 13.75 degC; one gap gets 2.5 and 17.5. The
    // inner face is the warmer one, so the glazing's own tilt applies.
    const Real dt = gaps > 0 ? 15 / static_cast<Real>(gaps) : 0;
    const Real tm = 283.15L - 273.15L;
    for (int i = 0; i < gaps; ++i) {
        const Real h = GlazingGap(g, i, tm - dt / 2, tm + dt / 2).Total();
        // A gap without conductance is left out of the sum rather than counted as a perfect
        // insulator.
        if (h > 0)
            r += 1 / h;
    }
    return 1 / r;
}

} // namespace kv
