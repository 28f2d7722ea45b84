#include "core/check/ZoneTotalsRecords.h"

#include <algorithm>

#include "core/opaque/OpaqueRecord.h"
#include "core/window/WindowRecord.h"
#include "core/zone/ZoneElement.h"

namespace {
bool GeoSurf(const TData_Zone &zone) { return zone.ZoneData.GEOSURF == 1; }
} // namespace

std::vector<LayerListEntry> OpakLayerEntries(const S_Var_BT_opak &record) {
    std::vector<LayerListEntry> entries;
    if (record.Sections.empty())
        return entries;
    const S_Var_WandBereich &section = record.Sections.front();
    const std::size_t count = static_cast<std::size_t>(std::clamp<std::int32_t>(
        section.LayerCount, 0, static_cast<std::int32_t>(section.Layers.size())));
    for (std::size_t i = 0; i < count; ++i) {
        const S_Var_BereichSchicht &layer = section.Layers[i];
        entries.push_back({layer.Name, layer.d, layer.Conductivity, layer.Density, layer.Capacity,
                           layer.color, layer.pattern});
    }
    return entries;
}

void SumOpakTotals(TData_Zone &zone, int zoneIndex, std::vector<S_Var_BT_opak> *records) {
    S_ZoneTotals &totals = zone.ZoneData.ZoneTotals;
    BeginOpakTotals(totals, zoneIndex);
    if (!records)
        return;
    for (S_Var_BT_opak &r : *records) {
        r.FproSeries.clear();
        r.QAbsSiSeries.clear();
        r.TSurfaceSiSeries.clear();
        r.TSurfaceSeSeries.clear();
        r.QLayerSeries.clear();
        AddOpakSurface(totals, GeoSurf(zone), {r.AreaTotal, r.Fsi, r.EpsI, r.CWirkTotal},
                       OpakLayerEntries(r));
    }
}

void SumErdTotals(TData_Zone &zone, std::vector<S_Var_BT_ErdBT> *) {
    BeginErdTotals(zone.ZoneData.ZoneTotals);
}

void SumInnenTotals(TData_Zone &zone, std::vector<S_Var_BT_InnenBT> *) {
    BeginInnenTotals(zone.ZoneData.ZoneTotals);
}

void SumAdjTotals(TData_Zone &zone, std::vector<S_ADJ_BT_opak> *, int) {
    BeginAdjTotals(zone.ZoneData.ZoneTotals);
}

void SumWindowTotals(TData_Zone &zone, std::vector<S_Var_BT_trans> *records) {
    S_ZoneTotals &totals = zone.ZoneData.ZoneTotals;
    BeginWindowTotals(totals);
    int count = 0;
    if (records) {
        for (S_Var_BT_trans &r : *records) {
            for (auto *v : {&r.resFtot, &r.resItrans, &r.resQabs, &r.resTsi, &r.resTse})
                v->clear();
            TotalsWindow w;
            w.Area = r.Area;
            w.GlazingArea = r.Ag;
            w.Fsi = r.fsi;
            w.BackReflectanceDiffuse = r.REF_B[WindowDiffuseColumn];
            w.Panes = r.nPane;
            w.PaneEmissivity = {r.eB[0], r.eB[1], r.eB[2]};
            w.GGlas = r.g;
            w.FsiMax = r.FeImax;
            w.Orientation = r.DegOrient;
            w.Slope = r.DegSlope;
            AddWindow(totals, GeoSurf(zone), w);
            ++count;
        }
    }
    EndWindowTotals(totals, zone.ZoneData.AN, count);
}

Real SumZoneTotals(TData_Zone &zone) {
    return SumZoneTotals(zone.ZoneData.ZoneTotals, GeoSurf(zone));
}

Real SumZoneCategoryValues(TData_Zone &zone) {
    return SumZoneCategoryValues(zone.ZoneData.ZoneTotals);
}

void SumAllZoneTotals(TData_Zone &zone, int zoneIndex, std::vector<S_Var_BT_opak> *external,
                      std::vector<S_Var_BT_ErdBT> *ground, std::vector<S_Var_BT_InnenBT> *inner,
                      std::vector<S_ADJ_BT_opak> *adjacent, std::vector<S_Var_BT_trans> *windows) {
    SumOpakTotals(zone, zoneIndex, external);
    SumErdTotals(zone, ground);
    SumInnenTotals(zone, inner);
    SumAdjTotals(zone, adjacent, zoneIndex);
    SumWindowTotals(zone, windows);
    SumZoneTotals(zone);
    SumZoneCategoryValues(zone);
}
