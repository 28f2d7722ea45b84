#pragma once
// The zone's part of a run: its numeric record read into the engine's form before the hour loop,
// and the run's series and figures written back into the record after it.

#include <string>
#include <vector>

#include "core/engine/DriverModel.h"
#include "core/zone/ZoneRecord.h"

namespace kv {

// Positions of the zone's result series among the record's eighteen. The sixteenth (resWT)
// holds integers; the last two are kept free for kinds that add a zone series later.
enum class ZoneSeriesSlot : int {
    resTz = 0,
    resTr,
    resQsi,
    resQinf,
    resQvent,
    resQcoup,
    resItrans,
    resQabs,
    resQic,
    resQir,
    resQhc,
    resPMV,
    resQwb, // (zone air - outdoor air) x thermal-bridge conductance
    resTop,
    resRH,
    resWT, // integers
    Free1,
    Free2,
    Count
};

// A real series of the record by its slot (every slot but resWT).
std::vector<Real> &ZoneRealSeries(S_ZoneResultSeries &series, ZoneSeriesSlot slot);
const std::vector<Real> &ZoneRealSeries(const S_ZoneResultSeries &series, ZoneSeriesSlot slot);

// Where the run's figures of a zone stand in RunResults.Values (heating and cooling energy first,
// as the record's readers expect).
enum ZoneResultValue : int {
    ZoneHeatingEnergyWh = 0,
    ZoneCoolingEnergyWh = 1,
    ZonePeakHeatingW = 2,
    ZonePeakCoolingW = 3,
    ZoneMinTemperature = 4,
    ZoneMaxTemperature = 5,
    ZoneMeanTemperature = 6,
};

// Empties the record's run results and result series (every pass starts with none).
void ClearZoneRecordResults(S_Data_Zone &zone);

// The zone's inputs in engine form: volume, capacity of the air, start state, ideal plant to the
// hourly set points with its limits, comfort and over-temperature settings. The hourly spans
// point into `zone`, which must outlive the run. Elements are the caller's.
void BuildZoneRun(const std::string &name, const S_Data_Zone &zone, ZoneRun &run);

// The record's (emptied) series lend their memory to the run's series: a year's series at short
// steps take a hundred megabytes and more, and memory written by an earlier run costs no page
// faults. StoreZoneRun gives it back.
void LendZoneSeries(S_Data_Zone &zone, ZoneRun &run);

// The zone's series (moved out of `run`) and figures into the record.
void StoreZoneRun(ZoneRun &run, S_Data_Zone &zone);

} // namespace kv
