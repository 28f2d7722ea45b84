#pragma once
// The energy balance of a zone after a run: what entered the zone, its walls and windows against
// what they store more than at the start. The two agree to round-off when the run conserves heat.
#include "core/engine/DriverModel.h"

namespace kv {

struct ZoneEnergyBalance {
    Real InJ = 0;     // gains + outside surfaces + layer heat + heating - cooling - conductances
                      // - what went into the faces of elements between zones
    Real StoredJ = 0; // change of the heat in air, furniture, walls and panes
    Real GrossJ = 0;  // the sum of the magnitudes of the terms (the scale of the residual)
    Real Residual() const { return InJ - StoredJ; }
};

// Walls, windows, ground and inner elements of the zone. An element between zones is a balance of
// its own: the zone counts what went into its face there, as heat that left the zone.
ZoneEnergyBalance EnergyBalanceOf(const ZoneRun &zone);
// The balance of an element between zones: what went in at both faces and into its layers
// against what its sections store more than at the start.
ZoneEnergyBalance EnergyBalanceOf(const AdjacentRun &element);
// What the sections of a layered element store more than at the run's start [J].
Real StoredSinceStart(const std::vector<LayeredSection> &sections);

} // namespace kv
