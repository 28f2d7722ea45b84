#pragma once
#include "core/check/PlausibilityCheck.h"

// The plausibility lines of the zone loads: thermal bridges, air exchange, internal gains and
// humidity, each a check group of its own.
void CheckThermalBridgeGroup(const PlausibilityCall &call, CheckReport &report);
void CheckAirExchangeGroup(const PlausibilityCall &call, CheckReport &report);
void CheckInternalGainsGroup(const PlausibilityCall &call, CheckReport &report);
void CheckHumidityGroup(const PlausibilityCall &call, CheckReport &report);

void InstallZoneLoadChecks();
void RemoveZoneLoadChecks();
