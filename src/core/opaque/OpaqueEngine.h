#pragma once
// The opaque element's record in the engine's form and back: what the run target's BuildModel
// and StoreResults do for each collected external opaque element.
#include "core/engine/DriverModel.h"
#include "core/opaque/OpaqueRecord.h"

// The engine form of a prepared record. The hourly spans point into the record, which must
// outlive the run model.
kv::OpaqueRun MakeOpaqueRun(const S_Var_BT_opak &record);

// The run's result series into the record (the record's series are replaced, never appended
// to): the five hourly series and, while layer temperatures are kept, the temperatures of the
// first section's sublayers.
void StoreOpaqueRunResults(kv::OpaqueRun &run, S_Var_BT_opak &record);
