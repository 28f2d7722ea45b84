#pragma once
// Tempered layers (heating or cooling gains inside a layer), the one rule every layered kind
// steps them by: a sublayer's heating gain acts while the air of its controlling zone is below
// the layer's heating set temperature, its cooling gain (typed negative) while that air is above
// the cooling set temperature; an hour's gain comes from the external data file where the layer
// names a column, else it is the constant gain. The gain enters the sublayer as a heat source.

#include <cstddef>
#include <span>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/Conduction.h"

namespace kv {

// One sublayer of a tempered layer, a node of its section's kernel.
struct TemperedNode {
    std::size_t Node = 0;
    Real HeatingSetPoint = 0, CoolingSetPoint = 0; // [degC]
    Real HeatingW = 0, CoolingW = 0;               // constant gains of the sublayer [W]
    // Hourly gains of the sublayer [W] from the external data file (8760 values), or empty where
    // the layer names no column: then the constant gain applies.
    std::span<const Real> HeatingHourly, CoolingHourly;
    Real SourceFlux = 0; // W/m2 the kernel holds now
};

// The sublayer's gain in hour `hour` (0..8759) [W] under the controlling zone's air temperature.
Real TemperedNodeGain(const TemperedNode &node, int hour, Real controllingAirTemperature);

// Sets the heat source of every tempered node of `kernel` for the following steps, over the
// section's `area` [m2]; returns the gains put in [W]. Called once per step, before the step,
// with the committed air temperature of the controlling zone (the state the step starts from),
// so the step itself stays linear.
Real ApplyTemperedNodes(ConductionElement &kernel, std::span<TemperedNode> nodes, Real area,
                        int hour, Real controllingAirTemperature);

} // namespace kv
