#pragma once
// The air-exchange slot of the zone step: infiltration and ventilation as conductances to the
// outdoor air and to the ventilation inlet, and as moisture flows. Equations: ENGINE_DESIGN.md,
// section 7.
#include "core/engine/Steps.h"

namespace kv {

class AirExchangeKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "air exchange"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    StepStatus BeginHour(ZoneRun &zone, const RunSettings &settings,
                         const StepFrame &frame) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
    void EndRun(ZoneRun &zone) override;
    bool StepsJoined(const VariantRun &) const override { return false; }
};

// The infiltration air change [1/h] of a step whose zone air started at `tz` (the decisions on
// the zone temperature use the step's start value, so the step stays linear).
Real InfiltrationAirChange(const AirExchangeRun &air, int hour, Real te, Real tz,
                           Real heatingSetPoint, Real volume, bool &extraApplied);

} // namespace kv
