#pragma once
// Implicit moisture balance of a zone's air. Equations: ENGINE_DESIGN.md, section 3.

#include <span>

#include "core/base/Real.h"
#include "core/engine/Psychro.h"

namespace kv {

// Air entering the zone (infiltration, ventilation, interzonal flow) and leaving it with the
// zone's own humidity.
struct MoistureFlow {
    Real massFlow = 0;      // kg/s of dry air
    Real humidityRatio = 0; // kg/kg of the entering air
};

struct ZoneHumidityInputs {
    Real stepSeconds = 3600;
    Real airMass = 0; // kg of dry air in the zone
    std::span<const MoistureFlow> flows;
    Real moistureGain = 0;    // kg/s released into the air (negative when removed)
    Real airTemperature = 20; // degC at the end of the step (for the saturation limit)
    Real pressure = StandardPressure;
};

struct ZoneHumidityResult {
    Real humidityRatio = 0;
    Real relativeHumidity = 0; // per cent, at most 100
    Real condensed = 0;        // kg of water condensed out of the air during the step
};

enum class ZoneHumidityStatus { Ok, InvalidInput, NonFinite };

// Solves from the committed humidity ratio; Commit() accepts the step.
class ZoneHumidity {
public:
    explicit ZoneHumidity(Real startHumidityRatio = 0.007L)
        : x(startHumidityRatio), xNew(startHumidityRatio) {}
    ZoneHumidityStatus Solve(const ZoneHumidityInputs &in, ZoneHumidityResult &out);
    // A copy by the bytes: an assignment passes the value through the x87 unit.
    void Commit() { CopyReal(x, xNew); }
    void Reset(Real humidityRatio) { x = xNew = humidityRatio; }
    Real HumidityRatioValue() const { return xNew; }

private:
    Real x;
    Real xNew;
    // The saturation of the last air temperature at the last pressure: a zone held at its set
    // point asks for the same one step after step.
    Real saturationAt = 0, saturationPressureAt = 0;
    Real saturationPressure = 0, saturationRatio = 0;
    bool saturationKnown = false;
};

} // namespace kv
