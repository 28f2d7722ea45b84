#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Real.h"

// The totals of a zone's surfaces by element kind, rebuilt zone by zone at the start of every run
// and update pass, and the list of the variant's distinct layers gathered on the way.
//
// "Weight" is a surface's share in the inside solar distribution: with the automatic
// distribution (GEOSURF) on, its area times its factor; with it off, the manual factor alone.
// Areas in m2, effective heat capacities in Wh/K.
struct S_ZoneTotals {
    Real AreaOpak = 0;
    Real FsiWeightOpak = 0;
    Real AreaEpsOpak = 0;
    Real FsiShareOpak = 0;
    Real AreaWin = 0; // glazing area (window less frame)
    Real FsiWeightWin = 0;
    Real AreaEpsWin = 0;
    Real FsiShareWin = 0;
    Real AreaErd = 0;
    Real FsiWeightErd = 0;
    Real AreaEpsErd = 0;
    Real FsiShareErd = 0;
    Real AreaInnen = 0; // both faces of every inner element lie in the zone
    Real FsiWeightInnen = 0;
    Real AreaEpsInnen = 0;
    Real FsiShareInnen = 0;
    Real AreaAdj = 0; // faces of elements between zones that face this zone
    Real FsiWeightAdj = 0;
    Real AreaEpsAdj = 0;
    Real FsiShareAdj = 0;
    Real SurfaceAreaTotal = 0;
    Real EnvelopeArea = 0; // opaque + window gross + ground area that loses heat outwards
    Real FsiSum = 0;       // only written with the manual distribution (GEOSURF off)
    Real FsiWeightTotal = 0;
    Real AreaEpsTotal = 0;
    Real AreaOpakWin = 0;
    Real AreaErdEnvelope = 0;
    Real MeanGtot = 0;                  // mean g x (1 - Fe) of the windows
    Real SolarInputValue = 0;           // DIN 4108-2 solar input value
    Real SolarInputAllowed = 0;         // the zone window's DIN 4108-2 evaluation writes it
    std::uint8_t AddNightAirChange = 0; // the air-exchange preparation writes both flags
    std::uint8_t AddDayAirChange = 0;
    Real AreaWinGross = 0;
    Real AreaWinLowG = 0;  // g <= 0.4
    Real AreaWinRoof = 0;  // slope <= 60 degrees
    Real AreaWinNorth = 0; // slope > 60 degrees, orientation >= 315 or <= 45
    Real CwirkTotal = 0;
    Real CwirkOpak = 0;
    Real CwirkInnen = 0;
    Real CwirkErd = 0;
    Real CwirkAdj = 0;
};

// What a layered surface adds to its kind's sums.
struct TotalsSurface {
    Real Area = 0;
    Real Fsi = 0; // weight factor
    Real Eps = 0; // inside emissivity
    Real Cwirk = 0;
};

// What a window adds to the window sums.
struct TotalsWindow {
    Real Area = 0;        // gross (AREA)
    Real GlazingArea = 0; // AREA less the frame area
    Real Fsi = 0;
    Real BackReflectanceDiffuse = 0; // the last value of REF_B
    int Panes = 0;                   // NPANE: chooses eB1, eB2 or eB3
    std::array<Real, 3> PaneEmissivity{};
    Real GGlas = 0;
    Real FsiMax = 0;     // Fe of the closed radiation-controlled shading
    int Orientation = 0; // DEG_ORIENT, whole degrees from north
    int Slope = 0;       // DEG_SLOPE, whole degrees from the horizontal
};

// ---- The layer list ----

// One layer as it enters the list: the texts of the first five rows compare, colour and
// pattern do not.
struct LayerListEntry {
    std::string Name;
    Real Thickness = 0;
    Real Lambda = 0;
    Real Density = 0;
    Real HeatCapacity = 0;
    int Colour = 0;
    int Pattern = 0;
};

// The distinct layers of the variant prepared last, one column of seven texts per layer in the
// order first met: name, thickness, conductivity, density, heat capacity, colour, pattern
// (conductivity before density). The layer menus and the report's layer replacement read it.
class TLayerCollection {
public:
    static constexpr int Rows = 7;
    using Column = std::array<std::string, Rows>;

    // Emptied at the first zone of every pass.
    void Clear() {
        columns_.clear();
        merged_.clear();
    }
    // Adds the layer unless a column already holds its name and four numbers as texts.
    void Merge(const LayerListEntry &layer);
    const std::vector<Column> &Columns() const { return columns_; }
    int LayerCount() const { return static_cast<int>(columns_.size()); }
    // The grid never has fewer than one column, an empty one when there are no layers.
    int ColumnCount() const { return columns_.empty() ? 1 : LayerCount(); }
    // The text in a cell; empty outside the list.
    std::string Cell(int column, int row) const;

private:
    std::vector<Column> columns_;
    // The layers merged since the last Clear, as they came: a layer equal to one of them to the
    // last bit has its texts in a column already, without formatting its numbers again (every
    // surface of every pass brings its layers).
    std::vector<LayerListEntry> merged_;
};

// The layer list of the program (the main window's hidden grid, as data).
TLayerCollection &grid_CollectAllLayer();

// ---- The totals, kind by kind, in the order the driver calls them ----
//
// Steps 6 and 7 use what steps 1 to 5 summed for the same zone just before (the running opaque,
// window and ground envelope areas), so the seven are always called together, in order.
// Record-level forms (one per element kind) clear each element's result series and call these.

// Step 1: resets the opaque sums; at zone index 0 also empties the layer list.
void BeginOpakTotals(S_ZoneTotals &totals, int zoneIndex);
void AddOpakSurface(S_ZoneTotals &totals, bool geoSurf, const TotalsSurface &surface,
                    const std::vector<LayerListEntry> &layers);
// Step 2: `boundKind` 3, 4 and 5 lose no heat outwards and stay out of the envelope.
void BeginErdTotals(S_ZoneTotals &totals);
void AddErdSurface(S_ZoneTotals &totals, bool geoSurf, const TotalsSurface &surface, int boundKind,
                   const std::vector<LayerListEntry> &layers);
// Step 3: both faces of an inner element; `fsi2` and `eps2` of the second face.
void BeginInnenTotals(S_ZoneTotals &totals);
void AddInnenSurface(S_ZoneTotals &totals, bool geoSurf, const TotalsSurface &face1, Real fsi2,
                     Real eps2, const std::vector<LayerListEntry> &layers);
// Step 4: the faces of an element between zones that face zone `zoneIndex`; both when both of
// its zone indexes name this zone. Its layers are listed once when either face counts.
void BeginAdjTotals(S_ZoneTotals &totals);
void AddAdjElement(S_ZoneTotals &totals, bool geoSurf, int zoneIndex, int zone1, int zone2,
                   const TotalsSurface &face1, const TotalsSurface &face2,
                   const std::vector<LayerListEntry> &layers);
// Step 5.
void BeginWindowTotals(S_ZoneTotals &totals);
void AddWindow(S_ZoneTotals &totals, bool geoSurf, const TotalsWindow &window);
void EndWindowTotals(S_ZoneTotals &totals, Real an, int windowCount);
// Step 6: areas, totals and shares; returns EnvelopeArea.
Real SumZoneTotals(S_ZoneTotals &totals, bool geoSurf);
// Step 7: returns CwirkTotal.
Real SumZoneCategoryValues(S_ZoneTotals &totals);
