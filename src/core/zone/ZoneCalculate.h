#pragma once
#include "core/zone/ZoneRecord.h"

class TVariantData;

// Prepares a zone's record for a run from its freshly converted settings: the hourly heating and
// cooling set points (fixed values, schedule lines with the daylight-saving shift, the cooling set
// point that follows the outdoor temperature, columns of the external data file), the additional
// heating power from the file, the limited powers in W, the set-point order check (one box for
// the first hour), the comfort constants, the DIN 4108-2 reference values and the daily and
// running mean outdoor temperatures. The first argument is not used. Without a variant the
// variant's parts (climate, file, region) are left out.
void CalculateZone(int unused, S_Data_Zone &zone, TVariantData *variant);

// A run's hourly inputs of the zone, at its START: the set points and the additional heating
// power again from the outdoor temperature and the external data file as they are now (the run's
// reading of the file), with the findings of that reading for the run's check, and the outdoor
// means of every hour that a run's evaluations read (the recalculation keeps only their bounds).
void PrepareZoneHours(S_Data_Zone &zone, const TVariantData *variant);
