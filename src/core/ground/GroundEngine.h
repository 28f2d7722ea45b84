#pragma once
// The ground, inner and between-zones records in the engine's model, and their results back.
#include <vector>

#include "core/adjacent/AdjacentRecord.h"
#include "core/engine/DriverModel.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerRecord.h"

namespace kv {

void AddGroundRuns(ZoneRun &zone, const std::vector<S_Var_BT_ErdBT *> &records, bool geoSurf);
void StoreGroundRuns(ZoneRun &zone, const std::vector<S_Var_BT_ErdBT *> &records);
void AddInnerRuns(ZoneRun &zone, const std::vector<S_Var_BT_InnenBT *> &records, bool geoSurf);
void StoreInnerRuns(ZoneRun &zone, const std::vector<S_Var_BT_InnenBT *> &records);
// The variant's elements between zones (once per run) and the faces of every zone; `geoSurf`
// per zone of the run. The model's zones must not be resized afterwards.
void AddAdjacentRuns(VariantRun &run, const std::vector<S_ADJ_BT_opak *> &records,
                     const std::vector<bool> &geoSurf);
void StoreAdjacentRuns(VariantRun &run, const std::vector<S_ADJ_BT_opak *> &records);

} // namespace kv
