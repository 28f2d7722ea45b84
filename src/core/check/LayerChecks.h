#pragma once
#include <vector>

#include "core/base/Real.h"
#include "core/check/CheckReport.h"

// The checks of the finite-difference discretisation shared by every layered element (external,
// ground, inner, between zones): only the first wall section is judged, against the time step.

struct CheckLayer {
    Real Thickness = 0; // d [m]
    Real Density = 0;
    Real Lambda = 0;
    Real HeatCapacity = 0;
    int Divisions = 0;
    int LayerType = 0;  // 0 ordinary, 1 tempered, 2 phase change, 3 massless, 4 forced temperature
    int ExtColumn1 = 0; // gain columns, 1-based, 0 or less none; type 4: temperature column
    int ExtColumn2 = 0;
};

struct CheckSection {
    int LayerCount = 0;
    int SubLayerCount = 0;
    std::vector<CheckLayer> Layers; // layer 1 first, at the inside face
};

// Sublayer thickness the grid should not exceed, and the division count that follows from it.
struct LayerDiscretisation {
    int RecommendedDivisions = 1;
    Real Stability = 0; // Fourier number of one layer thickness; above 0.5 the iteration may fail
};
LayerDiscretisation JudgeLayer(const CheckLayer &layer, Real surfaceCoefficient,
                               Real minutesPerStep);

// Minutes of one time step: 60, 30, 15, 5 or 1.
Real MinutesPerStep(int stepSeconds);

// The order of the division notes, the massless warning and the convergence warnings differs
// between the external element and the other three kinds.
enum class LayerCheckOrder { External, Others };

// Division notes, massless surface layer and convergence warnings. `hInside` is the coefficient
// of layer 1's face, `hOther` that of the last layer's face. A section without layers has
// nothing to judge.
void CheckLayerDiscretisation(const CheckSection &section, Real hInside, Real hOther,
                              Real minutesPerStep, LayerCheckOrder order, ElementLines &lines);

// The gain columns of tempered layers need the external data file; inner elements add the
// checks of their forced-temperature layers (`forcedTemperatureLayers`).
void CheckLayerGains(const CheckSection &section, bool extFileLoaded, bool forcedTemperatureLayers,
                     ElementLines &lines);

// The number of layers the section really holds (its count, bounded by its layer records).
int UsableLayerCount(const CheckSection &section);
