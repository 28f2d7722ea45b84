#pragma once
// The steps of the ground, inner and between-zones elements.
#include "core/engine/Steps.h"

namespace kv {

class GroundKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "ground"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
};

class InnerKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "inner"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
};

// Each zone steps the faces it holds; the element's kernel sees the other zone at its latest
// temperatures and is committed once per step.
class AdjacentKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "between zones"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
};

} // namespace kv
