#pragma once
// Preparation of an external opaque element for a run: everything the engine needs that follows
// from the converted inputs of the record. The steps are separate so that each is tested alone;
// PrepareOpakRecord runs them in order after Reset.
#include <filesystem>

#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/opaque/LayeredPreparation.h"
#include "core/opaque/OpaqueRecord.h"

// What the preparation reads of the variant and the zone.
struct OpakPrepContext {
    // False for a refresh: the record keeps no hourly inputs, which the run prepares itself
    // (OpakHourlyTables).
    bool HourlyTables = true;
    // The run's own tables: a shading series that is zero in every hour is left empty, as
    // kv::DropZeroSeries leaves it (the run reads an empty series as zeros).
    bool ZeroSeriesEmpty = false;
    Real SecondsPerStep = 3600;
    Real Latitude = 0, Longitude = 0, RefMeridian = 0;
    const ClimateTable *Climate = nullptr; // the wind of every hour; none: wind 0
    Real StartTemperature = 0;             // the zone's start temperature [degC]
    // The variant's external data file, for the gains of tempered layers.
    bool ExtFileLoaded = false;
    int ExtColumnCount = 0;
    std::filesystem::path ExtFile;
};

// Net area, section weights, layer and section resistances, the element's upper and lower
// resistance bounds, U-value and window ratio. A section counts with its share of the element's
// area (equal shares when the element has no area). A layer without conductivity has no
// resistance here; the input check keeps such layers out of accepted data.
void OpakResistances(S_Var_BT_opak &record);

// Effective heat capacity over the first section from the inside, to 0.1 m depth, stopping at
// the first insulating layer (conductivity <= 0.1 and R >= 0.25).
void OpakEffectiveCapacity(S_Var_BT_opak &record);

// The finite-difference sublayers of every section with their Fourier numbers by layer type, and
// the hourly gains of tempered layers from the external data file.
void OpakBuildSublayers(S_Var_BT_opak &record, const OpakPrepContext &context);

// A run's sublayers, made at its START from the sections the record holds: a record converted
// anew since its last recalculation (an untouched OK that kept the results) holds none, and the
// run keeps its layer temperatures in them. Where the element takes gains from the external data
// file, the tempered layers read them again (with the findings of that reading).
void OpakRunSublayers(S_Var_BT_opak &record, const OpakPrepContext &context);

// The outside film coefficient of every hour: fixed, or 4 + 4 * wind speed.
void OpakHourlyHce(S_Var_BT_opak &record, const ClimateTable *climate);

// Shaded fraction of the outside surface per hour from the horizon, the overhang and the fins,
// and the diffuse sky factor the horizon leaves.
void OpakHourlyShading(S_Var_BT_opak &record, const OpakPrepContext &context);

// The hourly inputs of a run: the outside film and the shaded fraction of every hour.
void OpakHourlyTables(S_Var_BT_opak &record, const OpakPrepContext &context);

// The sun as one hour of the shading loop sees it: true solar time [h] at the hour's start, the
// azimuth and altitude at its end and their means over the hour [deg].
struct OpakSunPosition {
    Real TrueSolarTime = 12;
    Real AzimuthEnd = 180;
    Real AltitudeEnd = 0;
    Real AzimuthMean = 180;
    Real AltitudeMean = 0;
};

// The shaded fraction of one hour (0 to 1); sets the record's working values Fh, Fo and Fs. The
// horizon term is the shaded part of the element's height.
Real OpakShadingForSun(S_Var_BT_opak &record, const OpakSunPosition &sun);

// The share of the diffuse sky radiation that the horizon sectors leave (1 without horizon or
// when the horizon shades direct radiation only).
Real OpakHorizonSkyFactor(const S_Var_BT_opak &record);

// View factors of the outside surface to the overhang, the fins, the sky and the ground.
void OpakViewFactors(S_Var_BT_opak &record);

// The condensation check of the current section; results into the record and the layers.
void OpakGlaserCheck(S_Var_BT_opak &record);

// The layered part of the context.
LayeredContext LayeredContextOf(const OpakPrepContext &context);

// Reset and every step above in order; the hourly inputs only where the context asks for them.
void PrepareOpakRecord(S_Var_BT_opak &record, const OpakPrepContext &context);

// The largest number of sublayers (sum of the layers' divisions) of any section, and of layers.
int OpakMaxSublayerCount(const S_Var_BT_opak &record);
