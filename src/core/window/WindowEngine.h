#pragma once
// The windows' part of a run: collecting their records, their engine form and the results back,
// as the run target calls it for each zone.
#include <vector>

#include "core/engine/DriverModel.h"
#include "core/tree/TreeElement.h"
#include "core/window/WindowRecord.h"

// The engine form of a prepared record without its irradiance (AddWindowRuns lends it); the
// hourly spans point into the record, which must outlive the run model. With the automatic inside solar distribution the glazing weighs
// fsi (1 - diffuse back reflectance) Ag, otherwise fsi alone (as the zone totals do).
kv::WindowRun MakeWindowRun(const S_Var_BT_trans &record, bool geoSurf);

// The records of the given (unlocked) window elements: pointers to their own records and copies
// without their result and hourly series (the checks and totals read none).
void CollectWindowRecords(const std::vector<TTreeElement *> &windows,
                          std::vector<S_Var_BT_trans> &copies,
                          std::vector<S_Var_BT_trans *> &records);

// Empties a record's result series and its hourly U-values.
void ClearWindowRecordResults(S_Var_BT_trans &record);

// A window whose orientation or slope differs from the one its irradiance was computed for asks
// for it anew and takes the new orientation as done; the request stays until a run computed it.
void UpdateWindowIrradianceFlag(S_Var_BT_trans &record, S_Var_BT_trans *copy);

// The engine forms of the records; each works on its record's own irradiance (no copy), which
// StoreWindowRuns or ReturnWindowIrradiance gives back with what the run computed in it.
void AddWindowRuns(kv::ZoneRun &zone, const std::vector<S_Var_BT_trans *> &records, bool geoSurf);

// Gives the records back the irradiance their runs hold (nothing when given back).
void ReturnWindowIrradiance(kv::ZoneRun &zone, const std::vector<S_Var_BT_trans *> &records);

// The zone's window results and irradiance into the own records (series replaced, never
// appended to); the irradiance flag into the copies as well.
void StoreWindowRuns(kv::ZoneRun &zone, const std::vector<S_Var_BT_trans *> &records,
                     std::vector<S_Var_BT_trans> &copies, bool irradianceComputed);
