#pragma once
// The zone loads' part of a run: the gains, the moisture gain, the thermal-bridge conductance and
// the air exchange of a zone in the engine's form, and the air exchange's series back.
#include "core/engine/DriverModel.h"
#include "core/platform/TreeNode.h"

struct S_Data_Luftw;
struct S_Data_IGain;
struct S_Data_WB;
class TData_Humid;

// The four records of a zone the run reads (each may be missing in a damaged tree).
struct ZoneLoadRecords {
    S_Data_Luftw *AirExchange = nullptr;
    S_Data_IGain *Gains = nullptr;
    TData_Humid *Humidity = nullptr;
    S_Data_WB *Bridges = nullptr;
};

// Finds the four elements among the zone node's children.
ZoneLoadRecords FindZoneLoads(kv::TreeNode *zoneNode);

namespace kv {

// The hourly spans point into the records, which must outlive the run model.
void AddZoneLoadRuns(ZoneRun &zone, const ZoneLoadRecords &loads);
// The steps' marks of the increased infiltration into the air-exchange record.
void StoreZoneLoadRuns(ZoneRun &zone, const ZoneLoadRecords &loads);
// Every pass starts with no marks of the last one.
void ClearZoneLoadRecordResults(const ZoneLoadRecords &loads);

} // namespace kv
