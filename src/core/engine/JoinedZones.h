#pragma once
// Zones joined by elements between zones (and the air flowing between them) solved as one linear
// system per step: the air and radiant temperatures of every zone of the group, with the ideal
// plant of each zone by an active set. Equations: ENGINE_DESIGN.md, section 9.5.

#include <cstddef>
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

    // Gaussian elimination with partial pivoting of a u x u system stored densely, that visits
    // only the columns each row can hold: entries outside [lo, end) of a row are exact zeros.
    // It takes the pivots the plain dense elimination takes and gives its results to the bit.
    struct Elimination {
        // The columns of each row (by position) that can be non-zero; the caller sets them.
        std::vector<std::size_t> lo, end;
        // Solves in place (the solution replaces `rhs`); false when the matrix is singular or a
        // value is not finite. The entries it wrote stay until Clear.
        bool Solve(Real *m, Real *rhs, std::size_t u);
        // Zeroes every entry of `m` written since the caller set lo and end.
        void Clear(Real *m, std::size_t u);
        // The columns written in each row: the caller's profile, then swaps and fill-in.
        std::vector<std::size_t> usedLo, usedEnd;
        std::vector<std::size_t> id, pos, enterStart, enter, active;
    };

private:
    enum class Plant { Free, Heating, HeatingLimit, Cooling, CoolingLimit };
    void ClearBase();
    std::vector<int> local; // position in the run -> index in the group, -1 outside the group
    std::vector<int> lastGroup;
    // `base` and `matrix` are u x u and hold zeros outside the rows' profiles between solves, so
    // a step neither clears nor copies them whole.
    std::vector<Real> base, baseRhs, matrix, rhs;
    std::vector<std::size_t> baseLo, baseEnd; // the columns of base's rows that can be non-zero
    std::size_t baseStride = 0;
    std::vector<std::size_t> columnStart, columnRows; // the rows whose profile holds an air column
    Elimination elimination;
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
