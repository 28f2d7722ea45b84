#pragma once
// The engine's form of the ground, inner and between-zones elements. Each wall section has its own
// kernel over its share of the element's area; a kernel couples both faces at once (their
// temperatures affine in the film drives of both), and a face's drive may be affine in the
// temperatures of the zone it lies in. Equations: ENGINE_DESIGN.md, section 9.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/Conduction.h"
#include "core/engine/SeriesRoom.h"
#include "core/engine/TemperedLayers.h"
#include "core/engine/ZoneAir.h"

namespace kv {

// The drive of one face as a function of the zone's air (x) and radiant (y) temperatures at the
// end of the step.
struct AffineDrive {
    Real air0 = 0, airX = 0, airY = 0;
    Real rad0 = 0, radX = 0, radY = 0;
    Real absorbed = 0; // W/m2
    SurfaceDrive At(Real x, Real y) const {
        return {air0 + airX * x + airY * y, rad0 + radX * x + radY * y, absorbed};
    }
};

// A sublayer of a forced-temperature layer (inner elements): held at the hour's value of its
// external data column; an hour whose value is 0 leaves it an ordinary node.
struct ForcedNode {
    std::size_t Node = 0;
    std::span<const Real> Hourly; // degC, 8760 values, or empty (never held)
};

// One wall section of an element: its layers (face A first), tempered and forced sublayers and its
// share of the element's area.
struct LayeredSection {
    std::vector<LayerSpec> Layers;
    std::vector<TemperedNode> Tempered;
    std::vector<ForcedNode> Forced;
    Real Area = 0;
    Real StartStoredHeat = 0;  // J/m2 at the run's start (for the balance)
    TwoSidedCoupling Coupling; // of the step in progress
    ConductionElement Kernel;
};

// A section of given layers over `area`, without tempered or forced sublayers.
inline LayeredSection SectionOf(std::vector<LayerSpec> layers, Real area) {
    LayeredSection s;
    s.Layers = std::move(layers);
    s.Area = area;
    return s;
}

struct GroundRun {
    std::string Name;
    std::vector<LayeredSection> Sections; // inside first
    Real Area = 0;
    Real Hsi = 2.5L, Hse = 2.5L;
    Real Fsi = 0, Fsb = 0; // solar weights of the inside and (kind 4) boundary faces
    Real EpsI = 0.9L;
    int BoundKind = 4;
    int TSel = 0;
    Real TeSet = 0, M1 = 1, B1 = 0, M2 = 1, B2 = 0, Fx = 1;
    std::span<const Real> Tb; // hourly boundary temperature (kinds 0, 6 to 11)
    int Linked = -1;          // kind 12: index in the zone's ground vector
    bool SaveLayerTemps = false;

    std::vector<Real> QsiSeries, TsiSeries, TsbSeries, QLayerSeries;
    std::vector<std::vector<Real>> TempSeries; // section 1, per sublayer, when SaveLayerTemps
    SeriesRoom Room;                           // of the series above

    bool Active = false;
    AffineDrive DriveA, DriveB;
    ZoneSurface Inside, Boundary;
};

struct InnerRun {
    std::string Name;
    std::vector<LayeredSection> Sections; // side 1 first
    Real Area = 0;
    Real Hsi1 = 2.5L, Hsi2 = 2.5L;
    Real Fs1 = 0, Fs2 = 0; // solar weights
    Real Eps1 = 0.9L, Eps2 = 0.9L;
    bool SaveLayerTemps = false;

    std::vector<Real> Qabs1, Qabs2, Tsi1, Tsi2, Qlayer;
    std::vector<std::vector<Real>> TempSeries; // section 1, per sublayer, when SaveLayerTemps
    SeriesRoom Room;                           // of the series above

    bool Active = false;
    AffineDrive DriveA, DriveB;
    ZoneSurface Face1, Face2;
};

struct ZoneRun;

// An element between two zones: face A in zone 1, face B in zone 2, stepped once per variant step
// with the two zones solved together (ENGINE_DESIGN.md, 9.5).
struct AdjacentRun {
    std::string Name;
    std::vector<LayeredSection> Sections; // zone-1 face first
    Real Area = 0;
    Real Hsi1 = 2.5L, Hsi2 = 2.5L;
    Real Fs1 = 0, Fs2 = 0; // solar weights in their zones
    Real Eps1 = 0.9L, Eps2 = 0.9L;
    int Zone1 = -1, Zone2 = -1;           // positions in the run's zones; -1: not stepped
    std::span<const Real> Flow12, Flow21; // kg/h, hourly

    std::vector<Real> Qabs1, Qabs2, Ts1, Ts2, Qc12, Qc21, QLayer;
    SeriesRoom Room; // of the series above and TempSeries
    // W of the zones' transmitted sun on both faces, and W the element hands zone 2 at face B
    // (what it gives off there less what it absorbs there); kept only with KeepWindowSeries.
    std::vector<Real> Qsol, Qto2;
    SeriesRoom WindowRoom;         // of Qsol and Qto2
    bool KeepWindowSeries = false; // a window's glazing or frame: its window reads Qsol and Qto2
    bool SaveLayerTemps = false;
    // Over the run [J]: what went into the element at face A (from zone 1) and at face B (from
    // zone 2), and what its layers took (tempering, sources). Each zone's balance counts its face;
    // what the element stores is its own balance's.
    Real FaceJ[2] = {0, 0};
    Real LayerJ = 0;
    std::vector<std::vector<Real>> TempSeries; // section 1, per sublayer, when SaveLayerTemps

    bool Active = false;
    ZoneRun *Zones[2] = {nullptr, nullptr};
    Film Films[2];             // inside films of face A (zone 1) and face B (zone 2)
    Real Absorbed[2] = {0, 0}; // W/m2 of the faces in the step in progress
    Real Sun = 0;              // W of sun on both faces in the step in progress
};

// A face of an element between zones in the zone it lies in (for the zone's totals).
struct AdjacentFace {
    AdjacentRun *Element = nullptr;
    int Side = 0; // 0: face A (this is zone 1), 1: face B (zone 2)
};

} // namespace kv
