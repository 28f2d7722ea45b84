#include "core/opaque/OpaqueEngine.h"

#include <algorithm>

kv::OpaqueRun MakeOpaqueRun(const S_Var_BT_opak &r) {
    kv::OpaqueRun run;
    run.Name = r.Name;
    run.Area = r.AreaTotal;
    run.Hci = r.Hci;
    run.HceFixed = r.Hce;
    run.AlphaE = r.AlphaE;
    run.EpsI = r.EpsI;
    run.EpsE = r.EpsE;
    run.VfSky = r.ViewFactors.VfSky;
    run.VfGround = r.ViewFactors.VfGround;
    run.FSkyHorizon = r.FSkyHorizon;
    run.SolarWeight = r.Fsi;
    run.Azimuth = r.Azimuth;
    run.Tilt = r.Tilt;
    run.SaveLayerTemps = r.SaveLayerTemps != 0;
    run.HceHourly = r.HceHourly;
    run.ShadingFactor = r.ShadingFactor;
    run.IrrBeam = r.IrrBeam;
    run.IrrDiffuse = r.IrrDiffuse;
    run.RecalcIrradiance = r.RecalcIrradiance != 0;
    run.TFaceIa = r.TFaceIa;
    run.TFaceIb = r.TFaceIb;
    run.TFaceEa = r.TFaceEa;
    run.TFaceEb = r.TFaceEb;
    if (r.Sections.empty())
        return run;
    // The engine steps the first section for the whole element; gains of tempered layers are
    // given per square metre of it.
    const S_Var_WandBereich &s = r.Sections[0];
    const int layers = std::clamp(s.LayerCount, 0, static_cast<int>(s.Layers.size()));
    for (int j = 0; j < layers; ++j) {
        const S_Var_BereichSchicht &l = s.Layers[static_cast<std::size_t>(j)];
        kv::LayerSpec layer;
        layer.thickness = l.d;
        layer.conductivity = l.Conductivity;
        layer.density = l.Density;
        layer.capacity = l.Capacity;
        layer.divisions = l.ndx;
        switch (l.TLay) {
        case OpakLayerTempered:
            layer.kind = kv::NodeKind::Tempered;
            break;
        case OpakLayerPhaseChange:
            layer.kind = kv::NodeKind::PhaseChange;
            break;
        case OpakLayerMassless:
            layer.kind = kv::NodeKind::Massless;
            break;
        default:
            layer.kind = kv::NodeKind::Ordinary;
            break;
        }
        const Real area = r.AreaTotal > 0 ? r.AreaTotal : 1;
        layer.tempering.heatingSetPoint = l.Tset_H;
        layer.tempering.heatingPower = std::max<Real>(l.Gain_H, 0) / area;
        layer.tempering.coolingSetPoint = l.Tset_C;
        layer.tempering.coolingPower = std::max<Real>(l.Gain_C, 0) / area;
        layer.phaseChange.latentHeat = l.PCM_L * 1000; // kJ/kg to J/kg
        layer.phaseChange.meltingRange = l.PCM_dT;
        layer.phaseChange.meltingTemperature = l.PCM_Tm;
        run.Layers.push_back(layer);
    }
    return run;
}

void StoreOpaqueRunResults(kv::OpaqueRun &run, S_Var_BT_opak &r) {
    r.FproSeries = std::move(run.FproSeries);
    r.QAbsSiSeries = std::move(run.QAbsSiSeries);
    r.TSurfaceSiSeries = std::move(run.TSurfaceSiSeries);
    r.TSurfaceSeSeries = std::move(run.TSurfaceSeSeries);
    r.QLayerSeries = std::move(run.QLayerSeries);
    r.TFaceIa = run.TFaceIa;
    r.TFaceIb = run.TFaceIb;
    r.TFaceEa = run.TFaceEa;
    r.TFaceEb = run.TFaceEb;
    r.RecalcIrradiance = run.RecalcIrradiance ? 1 : 0;
    if (run.IrrBeam.size() == r.IrrBeam.size())
        r.IrrBeam = run.IrrBeam;
    if (run.IrrDiffuse.size() == r.IrrDiffuse.size())
        r.IrrDiffuse = run.IrrDiffuse;
    if (r.Sections.empty())
        return;
    std::vector<S_Var_BereichSubSchicht> &subs = r.Sections[0].SubLayers;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        subs[i].TStore.clear();
        if (i < run.TempSeries.size())
            subs[i].TStore = std::move(run.TempSeries[i]);
        if (!subs[i].TStore.empty())
            subs[i].T = subs[i].TStore.back();
    }
}

namespace kv {

void UpdateOpaqueIrradianceFlag(S_Var_BT_opak &record) {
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
        run.SolarWeight = geoSurf ? r->AreaTotal * r->Fsi : r->Fsi;
        zone.Opaque.push_back(std::move(run));
    }
}

void StoreOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records,
                     std::vector<S_Var_BT_opak> &copies, bool irradianceComputed) {
    for (std::size_t i = 0; i < records.size() && i < zone.Opaque.size(); ++i) {
        OpaqueRun &run = zone.Opaque[i];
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
