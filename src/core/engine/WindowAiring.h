#pragma once
// Air flow through large openings: one or two groups of windows, each opened side-hung or
// tilted (bottom-hung), driven by the temperature difference between zone and outdoors and by
// wind, and the two groups together as cross ventilation. Equations: ENGINE_DESIGN.md, section 12.
#include <array>

#include "core/base/Real.h"

namespace kv {

struct WindowGroup {
    Real Width = 0;        // W [m]
    Real OpeningWidth = 0; // w [m], the gap of a tilted sash
    Real Height = 0;       // H [m]
    Real Count = 0;        // openings of the group
    bool Tilted = false;
};

struct AiringInputs {
    WindowGroup Group1, Group2;
    bool Group2On = false;
    bool ForcedConvection = false;
    Real Dcp = 0;             // difference of the wind pressure coefficients
    Real LevelDifference = 0; // dH between the groups [m]
};

// The sixteen figures (areas m2, flows m3/h, air changes 1/h) in the order of AiringFigure:
// group 1 (area, thermal, wind, total, air change), group 2 likewise, cross ventilation
// (effective area, stack, wind, total), single groups' total and the resulting air change.
// A negative temperature difference counts as none; a volume of 0 or less gives air changes 0.
std::array<Real, 16> ComputeAiringFigures(const AiringInputs &in, Real dT, Real windSpeed,
                                          Real volume);

} // namespace kv
