/*
 * Splits the stepping of layered elements into kinds behind one interface, ZoneKindStep. Two kinds
 * work on a list held by one zone, while the third works on a list held by the whole variant,
 * since its elements touch two zones. StepsIn and StepsJoined tell which way a kind steps: no kind
 * here can answer true to both, so its elements are not announced both per zone and jointly. The
 * classes declare no fields of their own and get the run objects passed in on every call.
 */
#pragma once
// The steps of the ground, inner and between-zones elements.
#include "core/engine/Steps.h"

namespace kv {

class GroundKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "ground"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    StepStatus BeginHour(ZoneRun &zone, const RunSettings &settings,
                         const StepFrame &frame) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
    void EndRun(ZoneRun &zone) override;
    // Only the ground list counts: a zone with inner elements but no ground elements gives false
    // here.
    bool StepsIn(const ZoneRun &zone) const override { return !zone.Ground.empty(); }
    bool StepsJoined(const VariantRun &) const override { return false; }
};

class InnerKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "inner"; }
    void ClearResults(ZoneRun &zone) override;
    StepStatus Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) override;
    StepStatus BeginHour(ZoneRun &zone, const RunSettings &settings,
                         const StepFrame &frame) override;
    StepStatus Begin(ZoneRun &zone, const RunSettings &settings, const StepFrame &frame) override;
    StepStatus Finish(ZoneRun &zone, const StepFrame &frame) override;
    void Commit(ZoneRun &zone, const StepFrame &frame) override;
    void EndRun(ZoneRun &zone) override;
    bool StepsIn(const ZoneRun &zone) const override { return !zone.Inner.empty(); }
    bool StepsJoined(const VariantRun &) const override { return false; }
};

// Elements between zones: stepped once per variant step, their two zones solved together.
class AdjacentKindStep final : public ZoneKindStep {
public:
    std::string_view Kind() const override { return "between zones"; }
    void ClearResults(ZoneRun &) override {}
    // Succeeds without work, so a caller that goes through the kinds zone by zone gets Ok from
    // elements that belong to no single zone.
    StepStatus Prepare(ZoneRun &, const RunSettings &, std::size_t) override {
        return StepStatus::Ok;
    }
    // BeginHour has no zone form in this class, so the one of the base class applies; the hourly
    // work is in BeginHourJoined.
    StepStatus Begin(ZoneRun &, const RunSettings &, const StepFrame &) override {
        return StepStatus::Ok;
    }
    StepStatus Finish(ZoneRun &, const StepFrame &) override { return StepStatus::Ok; }
    void Commit(ZoneRun &, const StepFrame &) override {}
    bool StepsIn(const ZoneRun &) const override { return false; }

    void ClearJoinedResults(VariantRun &run) override;
    StepStatus PrepareJoined(VariantRun &run, std::size_t steps) override;
    StepStatus BeginHourJoined(VariantRun &run, const StepFrame &frame) override;
    StepStatus BeginJoined(VariantRun &run, const StepFrame &frame) override;
    StepStatus FinishJoined(VariantRun &run, const StepFrame &frame) override;
    void CommitJoined(VariantRun &run, const StepFrame &frame) override;
    void EndRunJoined(VariantRun &run) override;
    // The variant's list decides here, not a zone's: with an empty Adjacent list this kind has no
    // steps at all, as StepsIn is false for every zone.
    bool StepsJoined(const VariantRun &run) const override { return !run.Adjacent.empty(); }
};

} // namespace kv
