#include "core/engine/ZoneAirHumidity.h"

#include <algorithm>
#include <cmath>

#include "core/base/RealBits.h"

namespace kv {

ZoneHumidityStatus ZoneHumidity::Solve(const ZoneHumidityInputs &in, ZoneHumidityResult &out) {
    if (!(in.stepSeconds > 0) || !(in.airMass >= 0))
        return ZoneHumidityStatus::InvalidInput;
    const Real mdt = in.airMass / in.stepSeconds;
    Real lhs = mdt;
    Real rhs = mdt * x + in.moistureGain;
    for (const MoistureFlow &f : in.flows) {
        if (!(f.massFlow >= 0))
            return ZoneHumidityStatus::InvalidInput;
        lhs += f.massFlow;
        rhs += f.massFlow * f.humidityRatio;
    }
    if (!(lhs > 0))
        return ZoneHumidityStatus::NonFinite;
    Real value = rhs / lhs;
    if (!std::isfinite(value))
        return ZoneHumidityStatus::NonFinite;
    // Drying below zero cannot happen: what a negative gain would remove beyond the water
    // present is simply not removed.
    value = std::max(value, Real(0));
    // Water beyond saturation condenses (on the coldest surfaces; not tracked further). The
    // saturation pressure serves both the limit and the relative humidity (one exponential per
    // step).
    // The same bits give the same saturation (compared as integers, without loading either
    // value into the x87 unit).
    if (!saturationKnown || !(BitsOf(in.airTemperature) == BitsOf(saturationAt)) ||
        !(BitsOf(in.pressure) == BitsOf(saturationPressureAt))) {
        saturationPressure = SaturationPressure(in.airTemperature);
        saturationRatio = HumidityRatioOfVapourPressure(saturationPressure, in.pressure);
        saturationAt = in.airTemperature;
        saturationPressureAt = in.pressure;
        saturationKnown = true;
    }
    const Real ps = saturationPressure;
    const Real xs = saturationRatio;
    out.condensed = 0;
    if (value > xs) {
        out.condensed = (value - xs) * lhs * in.stepSeconds;
        value = xs;
    }
    xNew = value;
    out.humidityRatio = value;
    out.relativeHumidity = std::min(Real(100), 100 * VapourPressure(value, in.pressure) / ps);
    return ZoneHumidityStatus::Ok;
}

} // namespace kv
