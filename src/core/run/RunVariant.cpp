#include "core/run/RunVariant.h"

#include <algorithm>
#include <utility>

#include "core/variant/VariantClimate.h"

#include "core/window/WindowElement.h"

#include "core/adjacent/AdjWindowEngine.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/AllocationFault.h"
#include "core/base/Schedule.h"
#include "core/check/VariantCheck.h"
#include "core/check/ZoneTotalsRecords.h"
#include "core/engine/ExtDataHeader.h"
#include "core/ground/GroundElement.h"
#include "core/ground/GroundEngine.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueCalculate.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueEngine.h"
#include "core/opaque/OpaqueHooks.h"
#include "core/opaque/OpaquePreparation.h"
#include "core/platform/EditorWindow.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/TreeNode.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/window/WindowEngine.h"
#include "core/window/WindowPreparation.h"
#include "core/zone/ZoneCalculate.h"
#include "core/zone/ZoneEditor.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "core/zoneloads/ZoneLoadElements.h"
#include "core/zoneloads/ZoneLoadEngine.h"
#include "core/zoneloads/ZoneLoadFrame.h"

namespace kv {

namespace {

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
    r.ResultsStopped = d.ResultsStopped;
    r.ResultHours = d.ResultHours;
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
    d.ResultsStopped = r.ResultsStopped;
    d.ResultHours = r.ResultHours;
    if (r.PassMessages.taken)
        v.PassMessages = r.PassMessages;
    v.ErrorCount = r.ErrorCount;
    v.WarningCount = r.WarningCount;
    v.NoteCount = r.NoteCount;
}

// Kinds whose folder is kept as read text (not registered) take no part.
template <class Folder> bool HasChildElement(TreeNode *node) {
    for (std::size_t i = 0; node && i < node->Count(); ++i)
        if (dynamic_cast<Folder *>(NodeElement(node->Item(i))))
            return true;
    return false;
}

// Calls `fn` with the element of `node` and of every node below it.
template <class Fn> void ForEachElement(TreeNode *node, Fn fn) {
    if (!node)
        return;
    if (TTreeElement *e = NodeElement(node))
        fn(*e);
    for (std::size_t i = 0; i < node->Count(); ++i)
        ForEachElement(node->Item(i), fn);
}

} // namespace

// What a pass keeps of one zone: the zone element, its node and its collected elements.
struct VariantRunTarget::ZoneSlot {
    TData_Zone *Zone = nullptr;
    TreeNode *Node = nullptr;
    // Copies of the external opaque elements' records (the pointers are the zone's) and the
    // elements of their unlocked windows.
    std::vector<S_Var_BT_opak> OpakCopies;
    std::vector<TTreeElement *> Windows;
    ZoneLoadRecords Loads;
    // Copies of the windows' records, in the order of the zone's window pointers.
    std::vector<S_Var_BT_trans> WindowCopies;
    std::vector<S_Var_BT_ErdBT> GroundCopies;
    std::vector<S_Var_BT_InnenBT> InnerCopies;
    // The elements between zones with a face in this zone, in tree order.
    std::vector<TBTadj *> Adjacent;
    std::vector<S_ADJ_BT_opak> AdjCopies;
    // The records whose irradiance the model holds (lent by BuildModel, back after the pass).
    std::vector<S_Var_BT_opak *> LentOpaque;
    std::vector<S_Var_BT_trans *> LentWindows;
};

VariantRunTarget::VariantRunTarget(TVariantData &v, Inputs kept)
    : variant(v), record(RecordOf(v)), adjWindows(std::make_unique<ADJWindowRunParts>()),
      inputs(kept) {}

VariantRunTarget::~VariantRunTarget() { ReturnLentSeries(); }

void VariantRunTarget::Release() {
    ReturnLentSeries();
    while (!model.Zones.empty() || !zones.empty()) {
        if (!model.Zones.empty())
            model.Zones.pop_back();
        if (!zones.empty())
            zones.pop_back();
        PieceOfWorkDone();
    }
    model = VariantRun{};
}

void VariantRunTarget::ReturnLentSeries() {
    // A pass that ended before storing its results still gives the records their irradiance.
    for (std::size_t z = 0; z < zones.size() && z < model.Zones.size(); ++z) {
        ReturnOpaqueIrradiance(model.Zones[z], zones[z].LentOpaque);
        ReturnWindowIrradiance(model.Zones[z], zones[z].LentWindows);
        zones[z].LentOpaque.clear();
        zones[z].LentWindows.clear();
    }
}

int VariantRunTarget::ZoneCount() const { return static_cast<int>(zones.size()); }

TData_Zone &VariantRunTarget::Zone(int z) { return *zones[static_cast<std::size_t>(z)].Zone; }

bool VariantRunTarget::ClimateMissing() const { return variant.ClimateMissing != 0; }

std::string VariantRunTarget::ClimateProblem() const {
    if (!variant.ClimateProblem.empty())
        return variant.ClimateProblem;
    return std::string(TextClimateNotFound) + "\r\n\n" +
           (ClimateDataFolder(StartFolder) / variant.TRYORT).string();
}

bool VariantRunTarget::ClimateFileThere() const { return VariantClimateFileThere(variant); }

bool VariantRunTarget::Locked() const { return variant.IsAnyLock(); }

bool VariantRunTarget::KeepsResults() { return KeepResults(variant); }

void VariantRunTarget::TransferSimSettings() {
    // The pass reads the external data file once, here at its start: the settings, the climate
    // of a run and every zone's and element's columns take that reading, until the model is
    // built from them.
    extReading.reset();
    if (!variant.NoExtFile && !variant.EXT_FILE.empty())
        extReading.emplace(std::filesystem::path(variant.EXT_FILE));
    ::TransferSimSettings(variant, variant.VarData);
}

int VariantRunTarget::CollectZones() {
    ReturnLentSeries();
    zones.clear();
    TreeNode *node = variant.VariantNode ? variant.VariantNode : nullptr;
    if (!node)
        return 0;
    for (std::size_t i = 0; i < node->Count(); ++i) {
        TreeNode *child = node->Item(i);
        TData_Zone *zone = AsZone(NodeElement(child));
        if (!zone || zone->IsAnyLock())
            continue;
        zones.push_back(ZoneSlot{});
        zones.back().Zone = zone;
        zones.back().Node = child;
    }
    adjacent.clear();
    adjacentRecords.clear();
    CollectADJWindowParts(*adjWindows, nullptr, {});
    return static_cast<int>(zones.size());
}

ClimateLoadResult VariantRunTarget::LoadClimate() {
    // The climate goes into the record of the variant being run, never into the readers'
    // template, so a run always works on its own variant's fresh climate.
    ClimateYear year;
    year.Latitude = variant.VarData.Latitude;
    year.Longitude = variant.VarData.Longitude;
    year.RefMeridian = variant.VarData.RefMeridian;
    year.Climate = variant.VarData.Climate;
    ClimateLocationTexts texts{variant.LAT, variant.LONG, variant.L0};
    // This reading alone says whether the variant has its climate: what an earlier one refused
    // (a bad external data file since put right, say) is no reason to refuse the next.
    bool missing = false;
    const ClimateLoadResult r =
        LoadClimateFromFolder(ClimateDataFolder(StartFolder), variant.TRYORT,
                              ClimateSettingsOf(variant), year, texts, missing);
    variant.ClimateMissing = missing ? 1 : 0;
    // The location lines come before the hours in the file: a file refused after them must
    // leave the location as it was, like the climate. The refusal names what this reading
    // refused; a file not found is named as the entry names it.
    if (!r.Ok()) {
        variant.ClimateProblem = r.Message == MsgClimateFileMissing ? std::string() : r.Message;
        // A file not there is said as every START says it, with the path it was looked for at.
        if (r.Message == MsgClimateFileMissing) {
            ClimateLoadResult named = r;
            named.Message = ClimateProblem();
            return named;
        }
        return r;
    }
    variant.ClimateProblem.clear();
    variant.VarData.Latitude = year.Latitude;
    variant.VarData.Longitude = year.Longitude;
    variant.VarData.RefMeridian = year.RefMeridian;
    variant.LAT = texts.LAT;
    variant.LONG = texts.LONG;
    variant.L0 = texts.L0;
    variant.VarData.Climate = std::move(year.Climate);
    return r;
}

void VariantRunTarget::CollectZoneElements(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    TData_Zone &zone = *slot.Zone;
    zone.OpakRecords.clear();
    zone.WindowRecords.clear();
    zone.InnerRecords.clear();
    zone.GroundRecords.clear();
    zone.AdjRecords.clear();
    slot.OpakCopies.clear();
    slot.Windows.clear();
    CollectOpakElements(slot.OpakCopies, zone.OpakRecords, slot.Node, slot.Windows);
    CollectWindowRecords(slot.Windows, slot.WindowCopies, zone.WindowRecords);
    slot.GroundCopies.clear();
    slot.InnerCopies.clear();
    slot.AdjCopies.clear();
    if (HasChildElement<TVarFolder_ErdBT>(slot.Node))
        CollectBoundaryElements(slot.GroundCopies, zone.GroundRecords, slot.Node);
    CheckBoundaryLinks(zone.GroundRecords);
    for (std::size_t i = 0; i < slot.GroundCopies.size(); ++i)
        slot.GroundCopies[i].LinkValid = zone.GroundRecords[i]->LinkValid;
    if (HasChildElement<TData_SpBT>(slot.Node))
        CollectInnenBTElements(slot.InnerCopies, zone.InnerRecords, slot.Node);
    if (z == 0)
        CollectVariantAdjacent();
    CollectZoneAdjacentElements(slot.Adjacent, slot.AdjCopies, zone.AdjRecords);
}

void VariantRunTarget::CollectVariantAdjacent() {
    // One walk of the variant for the pass sorts its elements between zones to the zones they
    // join: each zone then holds its own, and the windows set into them are made once.
    adjacent.clear();
    adjacentRecords.clear();
    for (ZoneSlot &slot : zones)
        slot.Adjacent.clear();
    if (variant.VariantNode && HasChildElement<TFolder_adj>(variant.VariantNode))
        adjacent = CollectAdjacentElements(variant.VariantNode);
    for (TBTadj *e : adjacent) {
        adjacentRecords.push_back(&e->Data);
        const auto joins = [&](int z) {
            if (z >= 0 && static_cast<std::size_t>(z) < zones.size())
                zones[static_cast<std::size_t>(z)].Adjacent.push_back(e);
        };
        joins(e->Data.Zone1);
        if (e->Data.Zone2 != e->Data.Zone1)
            joins(e->Data.Zone2);
    }
    CollectADJWindowParts(*adjWindows, variant.VariantNode, adjacentRecords);
}

void VariantRunTarget::PrepareHourlyInputs(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    TData_Zone &zone = *slot.Zone;
    // Every value the run takes from the external data file is read here, from the run's reading
    // of it, never kept from the elements' last recalculation. The check of this pass reads the
    // copies the collection made: they take the findings of this reading.
    PrepareZoneHours(zone.ZoneData, &variant);
    PassAllocationPlace(AllocationPlace::RunHourlyInputs);
    if (!zone.OpakRecords.empty()) {
        OpakPrepContext opaque = OpakContextOf(variant, slot.Node);
        opaque.ZeroSeriesEmpty = true;
        for (std::size_t i = 0; i < zone.OpakRecords.size(); ++i) {
            S_Var_BT_opak *r = zone.OpakRecords[i];
            OpakRunSublayers(*r, opaque);
            OpakHourlyTables(*r, opaque);
            kv::DropZeroSeries(r->ShadingFactor);
            if (i < slot.OpakCopies.size()) {
                slot.OpakCopies[i].ExtValuesOk = r->ExtValuesOk;
                slot.OpakCopies[i].ExtRangeFinding = r->ExtRangeFinding;
            }
            // An element's year of hourly tables is written into fresh memory, whose first
            // touch the system may make slow: a zone of many elements is several pieces.
            WorkGoesOn();
        }
    }
    if (!zone.WindowRecords.empty()) {
        WindowPrepContext window = WindowContextOf(variant, slot.Node);
        window.Quiet = true;
        window.ZeroSeriesEmpty = true;
        // The angles of the period's hours and a day beside them: the run and its tables join an
        // hour to the ones next to it, and summer time moves a blind's hour by one.
        const int start = std::clamp(variant.VarData.StartHour, 0, HoursPerYear);
        window.HoursFirst = std::max(0, start - 24);
        window.HoursEnd =
            std::min(HoursPerYear, std::clamp(variant.VarData.EndHour, start, HoursPerYear) + 24);
        std::vector<const S_Var_BT_trans *> prepared;
        window.Prepared = &prepared;
        for (std::size_t i = 0; i < zone.WindowRecords.size(); ++i) {
            S_Var_BT_trans *r = zone.WindowRecords[i];
            WindowHourlyTables(*r, window);
            prepared.push_back(r);
            for (std::vector<Real> *v : {&r->Fe_h, &r->Re_h, &r->Fpro_h})
                kv::DropZeroSeries(*v);
            if (i < slot.WindowCopies.size()) {
                slot.WindowCopies[i].ExtFileOk = r->ExtFileOk;
                slot.WindowCopies[i].ExtRangeFinding = r->ExtRangeFinding;
            }
            WorkGoesOn();
        }
    }
    if (!zone.GroundRecords.empty()) {
        const ErdBTContext ground = ErdBTContextOf(variant, slot.Node);
        for (std::size_t i = 0; i < zone.GroundRecords.size(); ++i) {
            ReadExtColumnsErdBT(*zone.GroundRecords[i], ground);
            if (i < slot.GroundCopies.size()) {
                slot.GroundCopies[i].DataValid = zone.GroundRecords[i]->DataValid;
                slot.GroundCopies[i].ExtRangeFinding = zone.GroundRecords[i]->ExtRangeFinding;
            }
        }
    }
    if (!zone.InnerRecords.empty()) {
        const LayeredContext inner = InnenBTContextOf(variant, slot.Node);
        for (std::size_t i = 0; i < zone.InnerRecords.size(); ++i) {
            ReadExtColumnsInnenBT(*zone.InnerRecords[i], inner);
            if (i < slot.InnerCopies.size()) {
                slot.InnerCopies[i].ExtDataValid = zone.InnerRecords[i]->ExtDataValid;
                slot.InnerCopies[i].ExtRangeFinding = zone.InnerRecords[i]->ExtRangeFinding;
            }
        }
    }
    // The elements between zones once a pass, before the first zone's copies are read.
    if (z == 0) {
        for (TBTadj *e : adjacent) {
            AdjContext context = AdjContextOf(variant, e->OwnNode);
            if (TData_Zone *zone1 = GetZoneByIndex(e->ZONE1, e->OwnNode))
                context.Layered.StartTemperature = zone1->ZoneData.T_INIT;
            ReadExtColumnsBTadj(e->Data, context);
        }
        for (std::size_t i = 0; i < zone.AdjRecords.size() && i < slot.AdjCopies.size(); ++i) {
            slot.AdjCopies[i].ValuesValid = zone.AdjRecords[i]->ValuesValid;
            slot.AdjCopies[i].ExtRangeFinding = zone.AdjRecords[i]->ExtRangeFinding;
        }
    }
    for (std::size_t i = 0; i < slot.Node->Count(); ++i)
        if (auto *load = dynamic_cast<TZoneLoadElement *>(NodeElement(slot.Node->Item(i))))
            load->PrepareHourly();
}

void VariantRunTarget::RefreshVariantCopy(int z) {
    TData_Zone &zone = *zones[static_cast<std::size_t>(z)].Zone;
    // The copy holds the variant's settings; the inputs of its last results and the lines of its
    // last pass (of a large variant, megabytes) stay with the variant alone.
    std::string inputs = std::move(variant.ResultInputs);
    kv::MessageSnapshot messages = std::move(variant.PassMessages);
    zone.VariantCopy = TVariantData(variant, variant.VariantNode);
    variant.ResultInputs = std::move(inputs);
    variant.PassMessages = std::move(messages);
}

void VariantRunTarget::UpdateIrradianceFlags(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    for (std::size_t i = 0; i < slot.Zone->OpakRecords.size(); ++i) {
        S_Var_BT_opak &own = *slot.Zone->OpakRecords[i];
        UpdateOpaqueIrradianceFlag(own);
        if (i < slot.OpakCopies.size()) {
            slot.OpakCopies[i].RecalcIrradiance = own.RecalcIrradiance;
            slot.OpakCopies[i].AzimuthDone = own.AzimuthDone;
            slot.OpakCopies[i].TiltDone = own.TiltDone;
        }
    }
    for (std::size_t i = 0; i < slot.Zone->WindowRecords.size(); ++i)
        UpdateWindowIrradianceFlag(*slot.Zone->WindowRecords[i],
                                   i < slot.WindowCopies.size() ? &slot.WindowCopies[i] : nullptr);
}

void VariantRunTarget::FindZoneLoads(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    slot.Loads = ::FindZoneLoads(slot.Node);
}

void VariantRunTarget::CalculateThermalBridges(int z) {
    // After the zone totals: the simplified method works on the zone's areas of this pass.
    ::CalculateThermalBridges(zones[static_cast<std::size_t>(z)].Node);
}

void VariantRunTarget::SumZoneTotals(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    SumAllZoneTotals(*slot.Zone, z, &slot.OpakCopies, &slot.GroundCopies, &slot.InnerCopies,
                     &slot.AdjCopies, &slot.WindowCopies);
    SumADJWindowTotals(*slot.Zone, z, *adjWindows);
}

void VariantRunTarget::AddZoneVolumeArea(int z, Real &volume, Real &area) {
    const S_Data_Zone &d = zones[static_cast<std::size_t>(z)].Zone->ZoneData;
    volume += d.VZ;
    area += d.AN;
}

void VariantRunTarget::ClearZoneResults(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    ClearZoneRecordResults(slot.Zone->ZoneData);
    for (S_Var_BT_opak *own : slot.Zone->OpakRecords)
        ClearOpaqueRecordResults(*own);
    for (S_Var_BT_opak &copy : slot.OpakCopies)
        ClearOpaqueRecordResults(copy);
    ClearZoneLoadRecordResults(slot.Loads);
    for (S_Var_BT_trans *own : slot.Zone->WindowRecords)
        ClearWindowRecordResults(*own);
    // Every pass clears the series it appends to (the copies are cleared by the totals), and
    // gives their memory back before the run reserves its own.
    const auto release = [](auto &...series) { (std::vector<Real>().swap(series), ...); };
    for (S_Var_BT_ErdBT *own : slot.Zone->GroundRecords)
        release(own->QsiSeries, own->TsiSeries, own->TsbSeries, own->QLayerSeries);
    for (S_Var_BT_InnenBT *own : slot.Zone->InnerRecords)
        release(own->Qabs1, own->Qabs2, own->Tsi1, own->Tsi2, own->Qlayer);
    // The elements between zones once a pass, those joining no active zone too.
    if (z != 0)
        return;
    for (S_ADJ_BT_opak *own : adjacentRecords)
        release(own->Qabs1, own->Qabs2, own->Ts1, own->Ts2, own->Qc12, own->Qc21, own->QLayer);
}

VariantRun &VariantRunTarget::BuildModel() {
    const S_Variant_Data &d = variant.VarData;
    RunSettings &s = model.Settings;
    s.StartHour = d.StartHour;
    s.EndHour = d.EndHour;
    s.StepsPerHour = d.StepsPerHour > 0 ? d.StepsPerHour : 1;
    s.IterationCode = d.IterationCode > 0 ? d.IterationCode : 1;
    s.ToleranceRepeats = d.ToleranceRepeats > 0 ? d.ToleranceRepeats : 1;
    s.WarmupDays = d.WarmupDays > 0 ? d.WarmupDays : 0;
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
    model.Climate = d.Climate.Values();
    model.Zones.clear();
    model.Zones.resize(zones.size());
    for (std::size_t z = 0; z < zones.size(); ++z) {
        TData_Zone &zone = *zones[z].Zone;
        ZoneRun &run = model.Zones[z];
        BuildZoneRun(zone.NAME, zone.ZoneData, run);
        LendZoneSeries(zone.ZoneData, run);
        AddOpaqueRuns(run, zone.OpakRecords, zone.ZoneData.GEOSURF != 0);
        zones[z].LentOpaque = zone.OpakRecords;
        AddZoneLoadRuns(run, zones[z].Loads);
        AddWindowRuns(run, zone.WindowRecords, zone.ZoneData.GEOSURF != 0);
        zones[z].LentWindows = zone.WindowRecords;
        run.SolarToAirFraction = zone.ZoneData.FSOL;
        AddGroundRuns(run, zone.GroundRecords, zone.ZoneData.GEOSURF != 0);
        AddInnerRuns(run, zone.InnerRecords, zone.ZoneData.GEOSURF != 0);
        // The model is built whole even when the user stops: the entry ends the run after it.
        WorkUnitDone(WorkPhase::Preparing, static_cast<int>(z + 1), static_cast<int>(zones.size()));
    }
    // The variant's elements between zones, and the windows set into them, which step as elements
    // between zones of their own (glazing, frame).
    std::vector<bool> geoSurf;
    for (const ZoneSlot &slot : zones)
        geoSurf.push_back(slot.Zone->ZoneData.GEOSURF != 0);
    AddAdjacentRuns(model, adjWindows->Records, geoSurf);
    // The inside gains go to the surfaces the engine steps; kinds it does not step yet would
    // otherwise take a share of them out of the balance.
    for (ZoneRun &run : model.Zones)
        SumTotalsFromElements(run);
    // What the pass took of the external data file is in the model: the windows it refreshes
    // afterwards read the file as it is.
    extReading.reset();
    return model;
}

void VariantRunTarget::StoreResults(const DriverResult &result) {
    // A run that stepped an hour had computed the irradiance of every surface that asked for it.
    const bool irradianceComputed = result.HoursDone > 0;
    for (std::size_t z = 0; z < zones.size() && z < model.Zones.size(); ++z) {
        ZoneSlot &slot = zones[z];
        ReturnOpaqueIrradiance(model.Zones[z], slot.LentOpaque);
        slot.LentOpaque.clear();
        StoreOpaqueRuns(model.Zones[z], slot.Zone->OpakRecords, slot.OpakCopies,
                        irradianceComputed);
        StoreZoneLoadRuns(model.Zones[z], slot.Loads);
        ReturnWindowIrradiance(model.Zones[z], slot.LentWindows);
        slot.LentWindows.clear();
        StoreWindowRuns(model.Zones[z], slot.Zone->WindowRecords, slot.WindowCopies,
                        irradianceComputed);
        StoreGroundRuns(model.Zones[z], slot.Zone->GroundRecords);
        StoreInnerRuns(model.Zones[z], slot.Zone->InnerRecords);
        StoreZoneRun(model.Zones[z], slot.Zone->ZoneData);
        // Every zone's results go into its records whatever the user asks meanwhile.
        WorkUnitDone(WorkPhase::Storing, static_cast<int>(z + 1), static_cast<int>(zones.size()));
    }
    if (!zones.empty()) {
        StoreAdjacentRuns(model, adjWindows->Records);
        StoreADJWindowResults(*adjWindows);
    }
}

bool VariantRunTarget::AllInputFormsAccepted() {
    bool accepted = true;
    ForEachElement(variant.VariantNode, [&accepted](TTreeElement &e) {
        if (e.Editor && e.Editor->IsModified())
            accepted = false;
    });
    return accepted;
}

void VariantRunTarget::CheckPlausibility(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    // The check counts into the variant; the pass keeps its counters in the record.
    variant.ErrorCount = record.ErrorCount;
    variant.WarningCount = record.WarningCount;
    variant.NoteCount = record.NoteCount;
    const ZoneLoadRecords &l = slot.Loads;
    CheckVariantPlausibility(z, variant, *slot.Zone, &slot.GroundCopies, &slot.InnerCopies,
                             l.Bridges, l.AirExchange, l.Humidity ? &l.Humidity->Data : nullptr,
                             l.Gains, &slot.WindowCopies, &slot.AdjCopies, &slot.OpakCopies);
    record.ErrorCount = variant.ErrorCount;
    record.WarningCount = variant.WarningCount;
    record.NoteCount = variant.NoteCount;
    // No run without its climate: the check says so beside the zone's own findings.
    if (z == 0 && ClimateMissing()) {
        std::string problem = ClimateProblem();
        for (std::size_t at; (at = problem.find("\r\n\n")) != std::string::npos;)
            problem.replace(at, 3, "  ");
        for (std::size_t at; (at = problem.find("\r\n")) != std::string::npos;)
            problem.replace(at, 2, " ");
        AddMessage(MessageKindError, " ERROR !\tClimate:\t" + problem);
        AddMessage(MessageKindPlain, " ");
        ++record.ErrorCount;
        variant.ErrorCount = record.ErrorCount;
    }
}

void VariantRunTarget::RefreshResultEditors(int z) {
    ZoneSlot &slot = zones[static_cast<std::size_t>(z)];
    // The result views read the pass's validity and hour counter from the variant.
    WriteBack(record, variant);
    // Each open window fits its charts and tables to a year of results on its own, a tenth of a
    // second and more at one-minute steps: a window begins its refresh and leaves the walk of the
    // steps for pieces, and a run lets the user's events through after each piece, not after the
    // zone's last window. The tree holds still meanwhile (a run refuses every change to it).
    const int zoneCount = static_cast<int>(zones.size());
    const auto shown = [z, zoneCount] { WorkUnitDone(WorkPhase::Updating, z, zoneCount); };
    // The open editors of the zone show the pass's results whatever they hold; their inputs are
    // shown anew only where they hold no change not taken over (the user chose to run anyway,
    // and what was typed stays).
    ForEachElement(slot.Node, [&shown](TTreeElement &e) {
        IEditorWindow *editor = e.Editor;
        if (!editor)
            return;
        {
            const PiecedRefresh pieces;
            // A window editor never reloads its inputs here, changed or not.
            if (auto *window = dynamic_cast<IWindowEditor *>(editor))
                window->ShowResults();
            else if (auto *loads = dynamic_cast<IZoneLoadEditor *>(editor))
                loads->ShowPassResults();
            else if (!editor->IsModified())
                editor->RefreshData();
            // The results of a changed zone window or wall are the tree element's, not its
            // working copy's.
            else if (auto *zoneWindow = dynamic_cast<IZoneEditor *>(editor))
                zoneWindow->RefreshZoneWindow();
            else if (auto *wall = dynamic_cast<IOpakEditor *>(editor))
                wall->ShowResults();
            // A changed ground or inner editor is shown its results by its folder's kind below.
            else
                return;
        }
        shown();
        // A window closed while the events went through is the element's editor no more.
        while (e.Editor == editor && editor->NextRefreshPiece())
            shown();
    });
    // The editors below `node` that the functions of a folder's kind showed the results in go on
    // with the pieces they left.
    const auto piecesBelow = [&shown](TreeNode *node) {
        ForEachElement(node, [&shown](TTreeElement &e) {
            IEditorWindow *editor = e.Editor;
            while (editor && e.Editor == editor && editor->NextRefreshPiece())
                shown();
        });
    };
    if (HasChildElement<TVarFolder_ErdBT>(slot.Node)) {
        {
            const PiecedRefresh pieces;
            ShowBoundaryResultsInEditors(slot.Node, &variant);
        }
        shown();
        piecesBelow(slot.Node);
    }
    if (HasChildElement<TData_SpBT>(slot.Node)) {
        {
            const PiecedRefresh pieces;
            UpdateInnenBTResults(slot.Node, &variant);
        }
        shown();
        piecesBelow(slot.Node);
    }
    if (z == 0 && variant.VariantNode && HasChildElement<TFolder_adj>(variant.VariantNode)) {
        {
            const PiecedRefresh pieces;
            ShowAdjacentResultsInEditors(variant.VariantNode, &variant);
        }
        shown();
        for (std::size_t i = 0; i < variant.VariantNode->Count(); ++i)
            if (dynamic_cast<TFolder_adj *>(NodeElement(variant.VariantNode->Item(i))))
                piecesBelow(variant.VariantNode->Item(i));
    }
}

void VariantRunTarget::WriteRecordBack() { WriteBack(record, variant); }

void VariantRunTarget::NoteRunInputs() {
    if (inputs == Inputs::Kept)
        runInputs = VariantInputs(variant);
}

void VariantRunTarget::UpdateStatusPanel() {
    WriteRecordBack();
    std::optional<std::string> noted = std::exchange(runInputs, std::nullopt);
    if (inputs != Inputs::Kept)
        ForgetResultInputs(variant);
    else if (noted)
        NoteResultInputs(variant, std::move(*noted));
    else
        NoteResultInputs(variant);
}

void InstallRunEntry() {
    SetRunTargetResolver([](TreeNode *node) -> std::unique_ptr<RunTarget> {
        TVariantData *v = FindVariantData(node);
        if (!v)
            return nullptr;
        return std::make_unique<VariantRunTarget>(*v);
    });
    SetRunVariantSimulationHook(&::RunVariantSimulation);
}

void UninstallRunEntry() {
    SetRunTargetResolver({});
    SetRunVariantSimulationHook(nullptr);
}

} // namespace kv
