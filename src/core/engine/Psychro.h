#pragma once
// Moist-air relations for the zone humidity balance. Formulas: ENGINE_DESIGN.md, section 3.

#include <algorithm>

#include "core/base/Real.h"

namespace kv {

inline constexpr Real StandardPressure = 101325; // Pa
inline constexpr Real DryAirCp = 1005;           // J/(kg K), also the air-flow coupling factor
inline constexpr Real VapourCp = 1860;           // J/(kg K)
inline constexpr Real LatentHeat0 = 2501000;     // J/kg, evaporation at 0 degC
inline constexpr Real MolarRatio = 0.622L;       // M_water / M_dry_air, rounded as customary
inline constexpr Real DryAirGasConstant = 287.05L; // J/(kg K)

// Saturation vapour pressure, Pa: over water at and above 0 degC, over ice below.
Real SaturationPressure(Real temperatureC);
// Humidity ratio (kg water per kg dry air) from temperature and relative humidity in per cent.
Real HumidityRatio(Real temperatureC, Real relativeHumidityPct, Real pressure = StandardPressure);
// Relative humidity in per cent from temperature and humidity ratio (above 100 when
// supersaturated; the caller decides what to do with it).
Real RelativeHumidity(Real temperatureC, Real humidityRatio, Real pressure = StandardPressure);
// The relations a zone's step takes are inline: a call passes each 80-bit argument through
// memory.
inline Real VapourPressure(Real x, Real p = StandardPressure) { return p * x / (MolarRatio + x); }
inline Real HumidityRatioOfVapourPressure(Real pv, Real p = StandardPressure) {
    pv = std::clamp(pv, Real(0), p * Real(0.999));
    return MolarRatio * pv / (p - pv);
}
Real SaturationHumidityRatio(Real temperatureC, Real pressure = StandardPressure);
// Dew point of a vapour pressure, degC (inverse of SaturationPressure).
Real DewPoint(Real vapourPressure);
// Density of dry air at the temperature and pressure (ideal gas), kg/m3.
inline Real DryAirDensity(Real t, Real p = StandardPressure) {
    return p / (DryAirGasConstant * (t + 273.15L));
}
// Specific enthalpy of moist air per kg dry air relative to dry air and liquid water at 0 degC.
Real MoistAirEnthalpy(Real temperatureC, Real humidityRatio);

} // namespace kv
