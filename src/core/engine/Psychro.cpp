/*
 * Converts between temperature, humidity and vapour pressure, all resting on one saturation curve
 * with a branch for water and one for ice.
 */
#include "core/engine/Psychro.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// Magnus coefficients over water and over ice, as the condensation check uses them.
constexpr Real P0 = 610.5L;
constexpr Real WaterA = 17.269L, WaterB = 237.3L;
constexpr Real IceA = 21.875L, IceB = 265.5L;
} // namespace

Real SaturationPressure(Real t) {
    if (t >= 0)
        return P0 * std::exp(WaterA * t / (WaterB + t));
    return P0 * std::exp(IceA * t / (IceB + t));
}

Real HumidityRatio(Real t, Real rh, Real p) {
    return HumidityRatioOfVapourPressure(rh / 100 * SaturationPressure(t), p);
}

Real SaturationHumidityRatio(Real t, Real p) {
    return HumidityRatioOfVapourPressure(SaturationPressure(t), p);
}

Real RelativeHumidity(Real t, Real x, Real p) {
    // A negative humidity ratio counts as dry air and gives 0 per cent.
    return 100 * VapourPressure(std::max(x, Real(0)), p) / SaturationPressure(t);
}

Real DewPoint(Real pv) {
    // Written as a negation so that NaN also ends here, before the logarithm.
    if (!(pv > 0))
        return -273.15L;
    const Real y = std::log(pv / P0);
    // Both branches give P0 at 0 degC, so comparing with P0 picks the branch that
    // SaturationPressure used.
    if (pv >= P0)
        return WaterB * y / (WaterA - y);
    return IceB * y / (IceA - y);
}

Real MoistAirEnthalpy(Real t, Real x) { return DryAirCp * t + x * (LatentHeat0 + VapourCp * t); }

} // namespace kv
