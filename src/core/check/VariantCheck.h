#pragma once
#include <vector>

#include "core/check/ExternalElementChecks.h"
#include "core/check/PlausibilityCheck.h"

class TData_Zone;

// The check as the driver calls it at the end of every pass, once per zone in the order of its
// zone list (zone index from 0), with the zone's collected element records and its four
// zone-load records. The driver sets the variant's three counters to 0 right before the call for
// zone index 0. A record or vector of a kind the driver does not have yet is passed as nullptr.
void CheckVariantPlausibility(int zoneIndex, TVariantData &variant, TData_Zone &zone,
                              const std::vector<S_Var_BT_ErdBT> *ground,
                              const std::vector<S_Var_BT_InnenBT> *inner,
                              const S_Data_WB *thermalBridges, const S_Data_Luftw *airExchange,
                              const S_Data_Humid *humidity, const S_Data_IGain *internalGains,
                              const std::vector<S_Var_BT_trans> *windows,
                              const std::vector<S_ADJ_BT_opak> *adjacent,
                              const std::vector<S_Var_BT_opak> *external);

// What the zone checks read of a zone.
ZoneCheckView ZoneCheckViewOf(TData_Zone &zone);
// What the element checks read of an external opaque element's record.
OpaqueCheckView OpaqueCheckViewOf(const S_Var_BT_opak &record);
// The group of the external opaque elements, as the frame runs it.
void CheckExternalElementGroup(const PlausibilityCall &call, CheckReport &report);
