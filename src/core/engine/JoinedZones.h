#pragma once
// Zones joined by elements between zones (and the air flowing between them) solved as one linear
// system per step: the air and radiant temperatures of every zone of the group, with the ideal
// plant of each zone by an active set. Equations: ENGINE_DESIGN.md, section 9.5.

#include <span>
#include <vector>

#include "core/engine/DriverModel.h"

namespace kv {

class JoinedZonesSolver {
public:
    // Solves the zones at `group` (positions in `zones`) together. Each zone's AirInputs hold the
    // step's surfaces, conductances, gains, set points and limits; its Step holds the joined
    // surfaces and flows, whose `other` zones all lie in the group. Writes each zone's AirResult,
    // its new air temperature and Step.CouplingW (heat the air from other zones brings in).
    ZoneAirStatus Solve(std::span<ZoneRun> zones, std::span<const int> group);

private:
    enum class Plant { Free, Heating, HeatingLimit, Cooling, CoolingLimit };
    std::vector<int> local; // position in the run -> index in the group
    std::vector<Real> base, baseRhs, matrix, rhs;
    std::vector<Plant> plant;
    // Each zone's plant state of its last solve (by position in the run): the next step starts
    // from it, so a plant that stays at its set point needs one pass.
    std::vector<Plant> lastPlant;
    std::vector<Real> radiativeShare;
    std::vector<bool> starless;
};

// The groups of zones joined in this iteration: `group` gets, per zone, the position of the
// first zone of its group (union of the zones each joined surface and flow names).
void FindJoinedGroups(std::span<const ZoneRun> zones, std::vector<int> &group);

} // namespace kv
