#pragma once
// The external opaque elements' part of a run: their own records in the engine's form and the
// results back, as the run target's BuildModel and StoreResults call it for each zone.
#include <vector>

#include "core/engine/DriverModel.h"
#include "core/opaque/OpaqueRecord.h"

// The engine form of a prepared record. The hourly spans point into the record, which must
// outlive the run model.
kv::OpaqueRun MakeOpaqueRun(const S_Var_BT_opak &record);

// The run's result series into the record (the record's series are replaced, never appended
// to): the five hourly series and, while layer temperatures are kept, the temperatures of the
// first section's sublayers.
void StoreOpaqueRunResults(kv::OpaqueRun &run, S_Var_BT_opak &record);

namespace kv {

// The irradiance of an element must be computed anew when its orientation differs from the one
// it was last computed for; the new orientation is then taken as done. The flag stays set until
// a run has computed the irradiance (an update pass computes none).
void UpdateOpaqueIrradianceFlag(S_Var_BT_opak &record);

// Empties the element's own result series (every pass starts with none).
void ClearOpaqueRecordResults(S_Var_BT_opak &record);

// Appends the engine form of each record to the zone. With the automatic inside solar
// distribution a surface weighs its area times its factor, otherwise its factor alone.
void AddOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records, bool geoSurf);

// The zone's opaque results into the own records (and the irradiance into the zone's copies).
// `irradianceComputed`: the run got as far as computing the irradiance, which clears the flags.
void StoreOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records,
                     std::vector<S_Var_BT_opak> &copies, bool irradianceComputed);

} // namespace kv
