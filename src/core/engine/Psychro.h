#pragma once
// Moist-air relations for the zone humidity balance. Formulas: ENGINE_DESIGN.md, section 3.

#include "core/base/Real.h"

namespace kv {

inline constexpr Real StandardPressure = 101325; // Pa
inline constexpr Real DryAirCp = 1005;           // J/(kg K), also the air-flow coupling factor
inline constexpr Real VapourCp = 1860;           // J/(kg K)
inline constexpr Real LatentHeat0 = 2501000;     // J/kg, evaporation at 0 degC

// Saturation vapour pressure, Pa: over water at and above 0 degC, over ice below.
Real SaturationPressure(Real temperatureC);
// Humidity ratio (kg water per kg dry air) from temperature and relative humidity in per cent.
Real HumidityRatio(Real temperatureC, Real relativeHumidityPct, Real pressure = StandardPressure);
// Relative humidity in per cent from temperature and humidity ratio (above 100 when
// supersaturated; the caller decides what to do with it).
Real RelativeHumidity(Real temperatureC, Real humidityRatio, Real pressure = StandardPressure);
Real VapourPressure(Real humidityRatio, Real pressure = StandardPressure);
Real HumidityRatioOfVapourPressure(Real vapourPressure, Real pressure = StandardPressure);
Real SaturationHumidityRatio(Real temperatureC, Real pressure = StandardPressure);
// Dew point of a vapour pressure, degC (inverse of SaturationPressure).
Real DewPoint(Real vapourPressure);
// Density of dry air at the temperature and pressure (ideal gas), kg/m3.
Real DryAirDensity(Real temperatureC, Real pressure = StandardPressure);
// Specific enthalpy of moist air per kg dry air relative to dry air and liquid water at 0 degC.
Real MoistAirEnthalpy(Real temperatureC, Real humidityRatio);

} // namespace kv
