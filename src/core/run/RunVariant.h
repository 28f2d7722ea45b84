#pragma once
// The run target over the tree's variant element, and the installation of the run entry.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/ExtDataHeader.h"
#include "core/run/Run.h"

class TVariantData;
class TData_Zone;
class TBTadj;
struct ADJWindowRunParts;
struct S_ADJ_BT_opak;

namespace kv {

class TreeNode;

// One pass over a variant element: its flags, its numeric record (the run part is read before
// the pass and written back after it), its climate and its unlocked zones with their elements.
// Every pass prepares each zone from its records, builds the engine model from them and, after a
// run, writes the series back into the zone's and every element's own record.
class VariantRunTarget : public RunTarget {
public:
    // What a pass leaves of the inputs its valid results come from (ResultInputs.h): the program
    // keeps them, so that an OK or a recalculation that changes no input keeps the results; a
    // headless run that nothing compares afterwards keeps none and saves building them.
    enum class Inputs { Kept, NotKept };
    explicit VariantRunTarget(TVariantData &variant, Inputs inputs = Inputs::Kept);
    ~VariantRunTarget() override;

    bool ClimateMissing() const override;
    std::string ClimateProblem() const override;
    bool ClimateFileThere() const override;
    bool Locked() const override;
    RunRecord &Record() override { return record; }
    bool KeepsResults() override;
    void TransferSimSettings() override;
    int CollectZones() override;
    ClimateLoadResult LoadClimate() override;
    void CollectZoneElements(int zone) override;
    void PrepareHourlyInputs(int zone) override;
    void RefreshVariantCopy(int zone) override;
    void UpdateIrradianceFlags(int zone) override;
    void FindZoneLoads(int zone) override;
    void SumZoneTotals(int zone) override;
    void CalculateThermalBridges(int zone) override;
    void AddZoneVolumeArea(int zone, Real &volume, Real &area) override;
    void ClearZoneResults(int zone) override;
    VariantRun &BuildModel() override;
    void StoreResults(const DriverResult &result) override;
    void EndPass() override {
        ReturnLentSeries();
        extReading.reset();
    }
    void Release() override;
    bool AllInputFormsAccepted() override;
    void NoteRunInputs() override;
    void CheckPlausibility(int zone) override;
    void RefreshResultEditors(int zone) override;
    void UpdateStatusPanel() override;
    // The open variant window's progress display, results and summary (RunVariantEditor.cpp).
    bool VariantWindowOpen() override;
    void ShowProgress(int hoursDone, int hoursTotal) override;
    void EndProgress(int seconds) override;
    void ShowZoneResults() override;
    void FillElementTable() override;
    void WriteSummaryReport() override;
    bool NextVariantWindowPiece() override;

    // The engine model of the last pass, with its figures (the series went into the records).
    const VariantRun &Model() const { return model; }
    // The zones of the pass in tree order.
    int ZoneCount() const;
    TData_Zone &Zone(int zone);
    // The variant's elements between zones of the pass, in tree order (each zone's records hold
    // those with a face in it).
    const std::vector<S_ADJ_BT_opak *> &AdjacentRecords() const { return adjacentRecords; }

private:
    struct ZoneSlot;
    // Gives the records the irradiance the model still holds from the last pass.
    void ReturnLentSeries();
    // The variant's elements between zones, sorted to the zones they join.
    void CollectVariantAdjacent();
    // The run part of the record into the variant, where the windows read it.
    void WriteRecordBack();
    TVariantData &variant;
    RunRecord record;
    VariantRun model;
    std::vector<ZoneSlot> zones;
    std::vector<TBTadj *> adjacent;
    std::vector<S_ADJ_BT_opak *> adjacentRecords;
    std::unique_ptr<ADJWindowRunParts> adjWindows;
    bool progressShown = false;
    Inputs inputs;
    // The pass's reading of the external data file, from its settings to its model.
    std::optional<ExtFileRunReading> extReading;
    // The inputs a run noted before its hours, for its results.
    std::optional<std::string> runInputs;
};

// Makes RunVariantSimulation(node, runFlag) the variant room's run hook and resolves nodes to
// their variant. The program calls it once at start (headless tools too).
void InstallRunEntry();
// Back to no run entry: the hook and the resolver go together, so an update pass never reaches a
// run entry that resolves no node.
void UninstallRunEntry();

} // namespace kv
