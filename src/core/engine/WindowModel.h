#pragma once
// The window as the engine steps it: panes as nodes with the capacity of glass, gas gaps with
// convection and long-wave exchange, angle-dependent optics, an external blind and a frame.
// Equations: ENGINE_DESIGN.md, section 7.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/ZoneAir.h"

namespace kv {

enum class GapGas { Air, Argon, Krypton };

// "Argon", "argon", "ARGON" and the same three spellings of krypton; anything else is air.
GapGas GapGasFromName(const std::string &name);

struct GasProperties {
    Real Conductivity; // W/(m K)
    Real Viscosity;    // Pa s
    Real HeatCapacity; // J/(kg K)
    Real Density;      // kg/m3
};
// Properties of the gas at a temperature [K] and 101325 Pa.
GasProperties GasAt(GapGas gas, Real kelvin);

// Nusselt number of a gas layer of aspect ratio height/width at a Rayleigh number and a tilt
// [deg] (0 horizontal with the heat flowing upwards, 90 vertical, 180 horizontal with the heat
// flowing downwards).
Real GapNusselt(Real rayleigh, Real tiltDeg, Real aspectRatio);

// Convective and radiative conductance of a gap [W/(m2 K)] between faces of temperatures t1, t2
// [degC] and emissivities e1, e2; width [m], height [m] of the gap, tilt as GapNusselt.
struct GapConductance {
    Real Convective = 0;
    Real Radiative = 0;
    Real Total() const { return Convective + Radiative; }
};
GapConductance GapConductanceAt(GapGas gas, Real width, Real height, Real tiltDeg, Real t1, Real t2,
                                Real e1, Real e2);

// Linear interpolation of an optical list (0..90 deg by 10) at an angle of incidence.
Real OpticalAt(std::span<const Real, 11> list, Real incidenceDeg);
// The entry below an angle of incidence and the fraction towards the next, for the several lists
// a window reads at one angle.
struct OpticalPlace {
    std::size_t Index = 0;
    Real Fraction = 0;
};
OpticalPlace OpticalPlaceOf(Real incidenceDeg);
inline Real OpticalAt(std::span<const Real, 11> list, const OpticalPlace &at) {
    return list[at.Index] + (list[at.Index + 1] - list[at.Index]) * at.Fraction;
}

// The glazing as the engine sees it, panes counted from outside.
struct Glazing {
    int Panes = 1;
    std::array<Real, 3> Thickness{};   // m
    std::array<Real, 3> Conductance{}; // 1/R of each pane [W/(m2 K)]
    std::array<Real, 3> EmisOut{}, EmisIn{};
    std::array<Real, 2> GapWidth{};        // m
    std::array<Real, 2> GapConductivity{}; // W/(m K), used with FixedConductance
    std::array<GapGas, 2> Gas{GapGas::Air, GapGas::Air};
    bool FixedConductance = false;
    Real Height = 1; // m, for the gaps' aspect ratio
    Real Tilt = 90;  // deg, slope of the window
};

// Conductance of gap `i` between panes i and i + 1 at their temperatures [degC].
GapConductance GlazingGap(const Glazing &g, int i, Real tOuterPane, Real tInnerPane);

// U-value of the glazing under the rated conditions of the glazing standard: films 25 and 7.7
// W/(m2 K), gas layers at a mean of 283.15 K with 15 K across the glazing shared equally.
Real RatedGlazingU(const Glazing &g);

// Glass: 2500 kg/m3, 840 J/(kg K).
inline constexpr Real GlassVolumetricCapacity = 2500 * 840;

} // namespace kv
