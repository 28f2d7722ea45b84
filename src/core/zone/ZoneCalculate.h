#pragma once
#include "core/zone/ZoneRecord.h"

class TVariantData;

// Prepares a zone's hourly inputs from its converted settings: set points of every hour from the
// fixed temperatures or the schedules (with the daylight-saving shift), the cooling set point
// following the outdoor temperature, the set-temperature check and the daily and running mean
// outdoor temperatures. The first argument is not used. Without a variant the variant's parts are
// left out.
void CalculateZone(int unused, S_Data_Zone &zone, TVariantData *variant);
