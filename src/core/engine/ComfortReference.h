#pragma once
#include <optional>
#include <span>
#include <vector>

#include "core/base/Real.h"

// Reference values of a zone's comfort and summer evaluations: the daily and running mean
// outdoor temperatures (adaptive comfort) and the DIN 4108-2 limits by zone type and region.

struct OutdoorMeans {
    std::vector<Real> TeDailyMean;   // 8760 hours: mean outdoor temperature of the hour's day
    std::vector<Real> TeRunningMean; // 8760 hours: running mean outdoor temperature of the day
    Real TrmAxisMin = 5;             // chart bounds over the running mean
    Real TrmAxisMax = 25;
};

// Daily means over the 365 days of 24 hours and the running mean with weight a
// (theta_rm(d) = (1 - a) * theta_ed(d - 1) + a * theta_rm(d - 1), day 1 starts at its own mean).
// Hours that `hourlyTe` does not reach (fewer than 8760 values) keep 0 and do not enter the
// bounds; values beyond 8760 are ignored. Without `hourly` only the bounds (the hourly arrays
// stay empty).
OutdoorMeans ComputeOutdoorMeans(std::span<const Real> hourlyTe, Real a, bool hourly = true);

struct Din4108Values {
    Real ClimateT; // "CLIMATE_T": reference temperature of the climate region [°C]
    Real MaxOth;   // "MAX_OTH": permissible over-temperature degree hours [Kh]
};

// Zone type 1 (residential) or 2 (non-residential) in climate region 0, 1 or 2 (A, B, C) gives
// 25/26/27 °C and 1200/500 Kh; any other pair gives nothing and the entered values stay.
std::optional<Din4108Values> Din4108ReferenceValues(int zoneType, int climateRegion);
