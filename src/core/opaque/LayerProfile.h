#pragma once
// The temperature profile through the first section of a layered element at one time step of
// the last run (the layer-temperature view of the ground, inner and between-zones editors): the
// two face temperatures at the faces, each sublayer's temperature at its middle and, between two
// sublayers, the interface temperature the two half resistances give.
#include <vector>

#include "core/base/Real.h"
#include "core/opaque/OpaqueRecord.h"

namespace kv {

struct LayerProfilePoint {
    Real x = 0; // m from face 1
    Real t = 0; // degC
};

// Empty when a sublayer holds no temperature for `step`.
std::vector<LayerProfilePoint> SectionProfile(const S_Var_WandBereich &section, Real face1,
                                              Real face2, std::size_t step);

// The number of steps whose sublayer temperatures the section holds.
std::size_t ProfileSteps(const S_Var_WandBereich &section);

} // namespace kv
