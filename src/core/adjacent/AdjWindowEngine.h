#pragma once
// The windows between zones in a run: each window's glazing and frame become two layered
// elements between the zones of its wall, stepped and coupled exactly as the wall is.
#include <vector>

#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjacentRecord.h"

class TData_Zone;

// The film resistances the glazing's and the frame's U-values are rated with (outside 25, inside
// 7.7 W/m2K). Between two zones the engine gives each face the film of its zone instead.
inline constexpr Real RatedOutsideFilmResistance = 0.04L;
inline constexpr Real RatedInsideFilmResistance = 1 / 7.7L;

// Glass as the window model knows it: 4 mm panes, 1 W/mK, 2500 kg/m3, 840 J/kgK.
inline constexpr Real PaneThickness = 0.004L;
inline constexpr Real GlassConductivity = 1;
inline constexpr Real GlassDensity = 2500;
inline constexpr Real GlassCapacity = 840;
// Emissivity of an uncoated glass face in the long-wave.
inline constexpr Real GlassEmissivity = 0.84L;

struct ADJWindowPart {
    S_ADJ_BT_opak Record; // between the wall's zones, zone-1 face first
    S_ADJtrans *Window = nullptr;
    bool Glazing = true; // false: the frame
};

// The parts of one pass and the list the engine steps: the walls, then the parts.
struct ADJWindowRunParts {
    std::vector<ADJWindowPart> Parts;
    std::vector<S_ADJ_BT_opak *> Records;
};

// The glazing of a window as a layered record between the zones of its wall: `panes` panes of
// glass with the rest of the glazing's resistance (its U-value without its rated films) in the
// gaps between them. False when the glazing conducts nothing (U 0 or no area).
bool ADJGlazingRecord(const S_ADJtrans &window, const S_ADJ_BT_opak &wall, S_ADJ_BT_opak &record,
                      std::string *problem = nullptr);
// The frame: one massless layer of the frame's resistance without its rated films.
bool ADJFrameRecord(const S_ADJtrans &window, const S_ADJ_BT_opak &wall, S_ADJ_BT_opak &record);

// Builds the parts of every unlocked window below the walls in `walls` (the records the run
// collected, in the variant's order) and the engine's list: the walls, then the parts.
void CollectADJWindowParts(ADJWindowRunParts &parts, kv::TreeNode *variantNode,
                           const std::vector<S_ADJ_BT_opak *> &walls);
// Adds the window faces in the zone to the zone's totals of elements between zones.
void SumADJWindowTotals(TData_Zone &zone, int zoneIndex, const ADJWindowRunParts &parts);
// After the engine's series went into the part records: the glazing's face temperatures into
// the window's own record.
void StoreADJWindowResults(ADJWindowRunParts &parts);
