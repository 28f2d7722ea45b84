#pragma once
// The run target over the tree's variant element, and the installation of the run entry.

#include <memory>

#include "core/engine/Run.h"

class TVariantData;

namespace kv {

// One pass over a variant element: its flags, its numeric record (the run part is read before
// the pass and written back after it), its climate and its zones. Zone kinds plug their
// preparation into the per-zone hooks as their rooms land; until then the variant has no zones
// the engine can step.
class VariantRunTarget : public RunTarget {
public:
    explicit VariantRunTarget(TVariantData &variant);

    bool ClimateMissing() const override;
    bool Locked() const override;
    RunRecord &Record() override { return record; }
    void TransferSimSettings() override;
    int CollectZones() override;
    ClimateLoadResult LoadClimate() override;
    VariantRun &BuildModel() override;
    void UpdateStatusPanel() override;
    // The engine model of the last pass, with its results.
    const VariantRun &Model() const { return model; }

private:
    TVariantData &variant;
    RunRecord record;
    VariantRun model;
};

// Makes RunVariantSimulation(node, runFlag) the variant room's run hook and resolves nodes to
// their variant. The program calls it once at start (headless tools too).
void InstallRunEntry();

} // namespace kv
