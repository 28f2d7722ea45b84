#pragma once
// The preparation every layered element shares (external opaque, ground, inner and between-zones
// elements): resistances of parallel wall sections, the effective heat capacity seen from a
// face, the finite-difference sublayers and the hourly series an external data file gives them.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/engine/ExtDataRanges.h"
#include "core/opaque/OpaqueRecord.h"

// What the layered preparation reads of the variant and the zone.
struct LayeredContext {
    Real SecondsPerStep = 3600;
    Real StartTemperature = 0; // the zone's start temperature [degC]
    bool ExtFileLoaded = false;
    int ExtColumnCount = 0;
    std::filesystem::path ExtFile;
};

struct LayeredResistanceResult {
    Real Area = 0;   // sum of the section areas (0 when negative)
    Real RUpper = 0; // R'T
    Real RLower = 0; // R''T
    Real U = 0;      // 1 / mean of the bounds
    Real R = 0;      // 1/U less both films; 0 without U
};

// Section weights, layer and section resistances and the bounds of the total resistance between
// two film coefficients. A section counts with its share of the area, with equal shares when the
// element has no area, so a construction has its U-value before its area is typed.
LayeredResistanceResult LayeredResistances(std::vector<S_Var_WandBereich> &sections, Real h1,
                                           Real h2);

// Which faces store heat for the zone and how deep a face reaches.
struct LayeredCapacityRule {
    bool BothFaces = false;      // inner elements: side 2 counts as well, from the last layer
    bool SecondFaceOnly = false; // seen from the face of the last layer alone
    bool HalfThickness = false;  // limit also to half the section's thickness
    bool AllSections = true;     // every section with its own area and layers
    Real Limit = 0.1L;           // [m]
};

struct LayeredCapacityResult {
    Real CEff = 0; // [Wh/K]
    Real DEff = 0; // [m], first section
};

// Effective heat capacity: from each counting face inwards up to the depth limit, stopping at
// the first insulating layer (conductivity <= 0.1 and R >= 0.25). Layers keep the values of the
// last pass.
LayeredCapacityResult LayeredEffectiveCapacity(std::vector<S_Var_WandBereich> &sections,
                                               const LayeredCapacityRule &rule);

// The finite-difference sublayers of every section. `storingTypes` tells which layer types store
// heat (the others get the massless Fourier number). Tempered layers (type 1) of a section with
// area get their hourly gains from the external data file; inner elements also read a forced
// temperature column (type 4). A value that is not a number counts 0 and clears `valuesOk`; the
// first outside the range of what it stands for becomes `rangeFinding`.
void LayeredSublayers(std::vector<S_Var_WandBereich> &sections, const LayeredContext &context,
                      std::uint8_t &valuesOk, std::string &rangeFinding,
                      bool forcedTemperature = false);

// Whether LayeredSublayers takes values of the external data file for these sections: a tempered
// layer (with `forcedTemperature` also a forced one) of a section with area, with a file in use.
// A run reads them again at its START (the file may have changed since the recalculation).
bool LayeredReadsExtFile(const std::vector<S_Var_WandBereich> &sections,
                         const LayeredContext &context, bool forcedTemperature = false);

// One column of the external data file, one value per data line: `column` counted from 0; all 0
// without a loaded file. The rows the file has fill the first hours, the hours after its last row
// stay 0, and a file of more than 8760 rows is not read at all. A column the file does not
// have, a file that cannot be read or a field that is missing or not a number gives 0 there and
// clears `valuesOk`, and `problem` tells why (for a field: the first one, named with its line,
// column and text as what `range` stands for). `where` gets the file and the line of its first
// hour as this reading found them, for the findings of the values.
std::vector<Real> ExternalColumn(const LayeredContext &context, int column, std::uint8_t &valuesOk,
                                 std::string &problem, const kv::ClimateValueRange &range,
                                 kv::ExtDataPlace *where = nullptr);

// The sum of the sublayer divisions of the largest section.
int LayeredMaxSublayers(const std::vector<S_Var_WandBereich> &sections);
