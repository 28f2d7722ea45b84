/*
 * Connects a variant element of the tree to the engine's run. A target copies the run's counters
 * and totals out of the element when it is constructed, loads climate straight into the element,
 * builds the engine model from the element's settings, and puts the counters and totals back in
 * UpdateStatusPanel. BuildModel reads the coordinates and climate that LoadClimate stores, so it
 * has to come after it to see them.
 */
#include "core/engine/RunVariant.h"

#include "core/platform/Globals.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {

// The field list must match WriteBack: a field filled here but not written back loses its run
// value, and one written back but not filled here overwrites the element with the record's
// default.
RunRecord RecordOf(const TVariantData &v) {
    const S_Variant_Data &d = v.VarData;
    RunRecord r;
    r.IterationLimit = d.IterationLimit;
    r.HourCounter = d.HourCounter;
    r.CalcSeconds = d.CalcSeconds;
    r.HeatingEnergy = d.HeatingEnergy;
    r.CoolingEnergy = d.CoolingEnergy;
    r.TotalVolume = d.TotalVolume;
    r.TotalArea = d.TotalArea;
    r.ResultsValid = d.ResultsValid;
    r.SolarError = d.SolarError;
    r.ErrorCount = v.ErrorCount;
    r.WarningCount = v.WarningCount;
    r.NoteCount = v.NoteCount;
    return r;
}

void WriteBack(const RunRecord &r, TVariantData &v) {
    S_Variant_Data &d = v.VarData;
    d.IterationLimit = r.IterationLimit;
    d.HourCounter = r.HourCounter;
    d.CalcSeconds = r.CalcSeconds;
    d.HeatingEnergy = r.HeatingEnergy;
    d.CoolingEnergy = r.CoolingEnergy;
    d.TotalVolume = r.TotalVolume;
    d.TotalArea = r.TotalArea;
    d.ResultsValid = r.ResultsValid;
    d.SolarError = r.SolarError;
    v.ErrorCount = r.ErrorCount;
    v.WarningCount = r.WarningCount;
    v.NoteCount = r.NoteCount;
}

} // namespace

// The record is a snapshot: a later direct change to one of its fields in the element is
// overwritten by UpdateStatusPanel.
VariantRunTarget::VariantRunTarget(TVariantData &v) : variant(v), record(RecordOf(v)) {}

bool VariantRunTarget::ClimateMissing() const { return variant.ClimateMissing != 0; }

bool VariantRunTarget::Locked() const { return variant.IsAnyLock(); }

void VariantRunTarget::TransferSimSettings() { ::TransferSimSettings(variant, variant.VarData); }

int VariantRunTarget::CollectZones() { return 0; }

ClimateLoadResult VariantRunTarget::LoadClimate() {
    // The climate goes into the record of the variant being run, never into the readers'
    // template, so a run always works on its own variant's fresh climate.
    ClimateYear year;
    // Seeded from the element, so whatever the loader leaves untouched returns unchanged below.
    year.Latitude = variant.VarData.Latitude;
    year.Longitude = variant.VarData.Longitude;
    year.RefMeridian = variant.VarData.RefMeridian;
    year.Climate = variant.VarData.Climate;
    ClimateLocationTexts texts{variant.LAT, variant.LONG, variant.L0};
    bool missing = variant.ClimateMissing != 0;
    const ClimateLoadResult r =
        LoadClimateFromFolder(ClimateDataFolder(StartFolder), variant.TRYORT,
                              ClimateSettingsOf(variant), year, texts, missing);
    // The flag, coordinates and texts are stored even when loading fails; only the hourly climate
    // depends on success, so a failed load keeps the previous table.
    variant.ClimateMissing = missing ? 1 : 0;
    variant.VarData.Latitude = year.Latitude;
    variant.VarData.Longitude = year.Longitude;
    variant.VarData.RefMeridian = year.RefMeridian;
    variant.LAT = texts.LAT;
    variant.LONG = texts.LONG;
    variant.L0 = texts.L0;
    if (r.Ok())
        variant.VarData.Climate = std::move(year.Climate);
    return r;
}

VariantRun &VariantRunTarget::BuildModel() {
    const S_Variant_Data &d = variant.VarData;
    RunSettings &s = model.Settings;
    s.StartHour = d.StartHour;
    s.EndHour = d.EndHour;
    // Zero or negative counts become 1, while a positive value passes unchanged: 0 gives 1, 4
    // stays 4.
    s.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
    s.IterationCode = d.IterationCode > 0 ? d.IterationCode : 1;
    s.ToleranceRepeats = d.ToleranceRepeats > 0 ? d.ToleranceRepeats : 1;
    s.LongWaveInside = d.LongWaveInside != 0;
    s.Hri = d.Hri;
    s.LongWaveOutside = d.LongWaveOutside != 0;
    s.Hre = d.Hre;
    s.SkyTempSource = d.SkyTempSource;
    s.EnvTempSource = d.EnvTempSource;
    s.SkyTempHourly = d.SkyTempHourly;
    s.EnvTempHourly = d.EnvTempHourly;
    s.GroundReflectance = d.GroundReflectance;
    s.Site = {d.Latitude, d.Longitude, d.RefMeridian};
    model.Climate = d.Climate;
    // The model is a member reused by each call, so zones of an earlier build would otherwise
    // remain.
    model.Zones.clear();
    return model;
}

void VariantRunTarget::UpdateStatusPanel() { WriteBack(record, variant); }

void InstallRunEntry() {
    SetRunTargetResolver([](TreeNode *node) -> std::unique_ptr<RunTarget> {
        TVariantData *v = FindVariantData(node);
        if (!v)
            return nullptr;
        // The target keeps a reference to the element, which must therefore outlive it.
        return std::make_unique<VariantRunTarget>(*v);
    });
    SetRunVariantSimulationHook(&::RunVariantSimulation);
}

} // namespace kv
