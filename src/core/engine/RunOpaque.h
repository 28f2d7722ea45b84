#pragma once
// The external opaque elements' part of a run: their own records read into the zone's engine
// model (through the opaque room's mapping) and the results written back.

#include <vector>

#include "core/engine/DriverModel.h"
#include "core/opaque/OpaqueRecord.h"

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
