#pragma once
// The external opaque elements' part of a run: their own records in the engine's form and the
// results back, as the run target's BuildModel and StoreResults call it for each zone.
#include <span>
#include <vector>

#include "core/engine/DriverModel.h"
#include "core/opaque/OpaqueRecord.h"

// The engine form of one section of a prepared record (the last one when `section` is beyond
// them): the element's settings with the section's layers and tempered sublayers over the
// section's share of the element's area (the whole area for a single section). The hourly spans
// point into the record, which must outlive the run model.
kv::OpaqueRun MakeOpaqueRun(const S_Var_BT_opak &record, std::size_t section = 0);

// The runs of the element's sections into the record (the record's series are replaced, never
// appended to): the shaded fraction, the area-weighted means of the other hourly series and of
// the last surface temperatures, and each section's sublayer temperatures while they are kept.
void StoreOpaqueSectionResults(std::span<kv::OpaqueRun> runs, S_Var_BT_opak &record);
// The same for a single-section element.
void StoreOpaqueRunResults(kv::OpaqueRun &run, S_Var_BT_opak &record);

namespace kv {

// The irradiance of an element must be computed anew when its orientation differs from the one
// it was last computed for; the new orientation is then taken as done. The flag stays set until
// a run has computed the irradiance (an update pass computes none).
void UpdateOpaqueIrradianceFlag(S_Var_BT_opak &record);

// Empties the element's own result series (every pass starts with none).
void ClearOpaqueRecordResults(S_Var_BT_opak &record);

// Appends the engine form of each record to the zone, one run per wall section (the sections of
// an element stand together and carry its place among the records). With the automatic inside
// solar distribution an element weighs its area times its factor, otherwise its factor alone,
// spread over its sections by their area. The first section of each element works on the
// record's own irradiance (no copy): StoreOpaqueRuns or ReturnOpaqueIrradiance gives it back.
void AddOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records, bool geoSurf);

// Gives the records back the irradiance their first sections hold (nothing when given back).
void ReturnOpaqueIrradiance(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records);

// The zone's opaque results and the irradiance into the own records (the flags into the copies).
// `irradianceComputed`: the run got as far as computing the irradiance, which clears the flags.
void StoreOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records,
                     std::vector<S_Var_BT_opak> &copies, bool irradianceComputed);

} // namespace kv
