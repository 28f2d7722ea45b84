#pragma once
// Shared walls of the condensation tests: layers by their physical values, set in the standard
// climate.
#include <utility>
#include <vector>

#include "core/opaque/Glaser.h"

namespace glasertest {

inline GlaserLayer Layer(const char *name, Real d, Real lambda, Real muMin, Real muMax, Real rho) {
    GlaserLayer l;
    l.Name = name;
    l.Thickness = d;
    l.Lambda = lambda;
    l.MuMin = muMin;
    l.MuMax = muMax;
    l.Density = rho;
    return l;
}

// A layer whose name does not matter.
inline GlaserLayer Layer(Real d, Real lambda, Real muMin, Real muMax, Real rho) {
    return Layer("layer", d, lambda, muMin, muMax, rho);
}

// 10 m² of wall with U = 0.3 in the standard climate of a wall.
inline GlaserInput Wall(std::vector<GlaserLayer> layers) {
    GlaserInput in;
    in.AreaTotal = 10;
    in.SectionArea = 10;
    in.UValue = 0.3L;
    in.Layers = std::move(layers);
    ApplyGlaserStandardClimate(in, 0);
    return in;
}

// Mineral wool 0.1 m on the inside of 0.15 m concrete: one condensation plane between them.
inline GlaserInput InsulatedInside() {
    return Wall(
        {Layer("Wool", 0.1L, 0.04L, 1, 1, 30), Layer("Concrete", 0.15L, 2.0L, 70, 150, 2400)});
}

} // namespace glasertest
