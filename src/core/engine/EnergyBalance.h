#pragma once
// The energy balance of a zone after a run: what entered the zone, its walls and windows against
// what they store more than at the start. The two agree to round-off when the run conserves heat.
#include "core/engine/DriverModel.h"

namespace kv {

struct ZoneEnergyBalance {
    Real InJ = 0;     // gains + outside surfaces + layer heat + heating - cooling - conductances
    Real StoredJ = 0; // change of the heat in air, furniture, walls and panes
    Real GrossJ = 0;  // the sum of the magnitudes of the terms (the scale of the residual)
    Real Residual() const { return InJ - StoredJ; }
};

// Walls, windows, ground and inner elements of the zone; an element between zones belongs to
// both of its zones' balances and is summed by the caller (StoredSinceStart of its sections).
ZoneEnergyBalance EnergyBalanceOf(const ZoneRun &zone);
// What the sections of a layered element store more than at the run's start [J].
Real StoredSinceStart(const std::vector<LayeredSection> &sections);

} // namespace kv
