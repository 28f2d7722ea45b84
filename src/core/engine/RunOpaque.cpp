/*
 * Carries external opaque elements from their records into a zone's run and back. Records and runs
 * are matched by position alone, so storing needs the same record order as adding, into a list
 * that was empty before.
 */
#include "core/engine/RunOpaque.h"

#include "core/opaque/OpaqueEngine.h"

namespace kv {

void UpdateOpaqueIrradianceFlag(S_Var_BT_opak &record) {
    // Only raises the flag: a second call with the same orientation finds no difference and leaves
    // it at 1.
    if (record.Azimuth != record.AzimuthDone || record.Tilt != record.TiltDone) {
        record.RecalcIrradiance = 1;
        record.AzimuthDone = record.Azimuth;
        record.TiltDone = record.Tilt;
    }
}

void ClearOpaqueRecordResults(S_Var_BT_opak &record) {
    record.FproSeries.clear();
    record.QAbsSiSeries.clear();
    record.TSurfaceSiSeries.clear();
    record.TSurfaceSeSeries.clear();
    record.QLayerSeries.clear();
    if (!record.Sections.empty())
        for (S_Var_BereichSubSchicht &s : record.Sections[0].SubLayers)
            s.TStore.clear();
}

void AddOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records, bool geoSurf) {
    zone.Opaque.reserve(zone.Opaque.size() + records.size());
    for (const S_Var_BT_opak *r : records) {
        OpaqueRun run = MakeOpaqueRun(*r);
        // An area of 10 with a factor of 0.3 weighs 3 with geoSurf, otherwise 0.3.
        run.SolarWeight = geoSurf ? r->AreaTotal * r->Fsi : r->Fsi;
        zone.Opaque.push_back(std::move(run));
    }
}

void StoreOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records,
                     std::vector<S_Var_BT_opak> &copies, bool irradianceComputed) {
    for (std::size_t i = 0; i < records.size() && i < zone.Opaque.size(); ++i) {
        OpaqueRun &run = zone.Opaque[i];
        // Cleared before the run is handed on for storing; the copy below then takes its flag from
        // the updated record.
        if (irradianceComputed)
            run.RecalcIrradiance = false;
        S_Var_BT_opak &own = *records[i];
        StoreOpaqueRunResults(run, own);
        if (i < copies.size()) {
            S_Var_BT_opak &copy = copies[i];
            copy.IrrBeam = own.IrrBeam;
            copy.IrrDiffuse = own.IrrDiffuse;
            copy.RecalcIrradiance = own.RecalcIrradiance;
            copy.AzimuthDone = own.AzimuthDone;
            copy.TiltDone = own.TiltDone;
        }
    }
}

} // namespace kv
