#pragma once
// The driver's step of the windows of a zone (slot Windows).
#include "core/engine/Steps.h"

namespace kv {

class WindowKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "window"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    // The hourly irradiance on every window whose orientation changed (UpdateWindowSolarRadiation).
    void AllocateIrradiance(ZoneRun &zone, const RunSettings &settings,
                            std::span<const SolarHour> hours, bool recalcAll,
                            PlaneSharing &planes) override;
    StepStatus BeginHour(ZoneRun &zone, const RunSettings &settings,
                         const StepFrame &frame) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
    void EndRun(ZoneRun &zone) override;
    bool StepsIn(const ZoneRun &zone) const override { return !zone.Windows.empty(); }
    bool StepsJoined(const VariantRun &) const override { return false; }
};

// The glazing's U-value with the films of the moment: 1/(1/ho + sum 1/(1/R) + sum 1/h_gap +
// 1/(hci + hri)).
Real WindowCurrentU(const WindowRun &w);

} // namespace kv
