/*
 * Adapts copies of a zone's element records to the summing routines of ZoneTotals.h. For each
 * kind, the sums are reset, every record's result series are emptied, and its fields are packed
 * into a TotalsSurface or TotalsWindow and added. The sums gather in the zone record's ZoneTotals,
 * while the layers go to a list that all zones of a pass share. SumAllZoneTotals fixes the order:
 * the two closing routines read what the five kinds have just summed.
 */
#include "core/check/ZoneTotalsRecords.h"

#include <algorithm>

#include "core/adjacent/AdjacentRecord.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerRecord.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/window/WindowRecord.h"
#include "core/zone/ZoneElement.h"

namespace {
// Only the value 1 switches the automatic distribution on; any other value selects the manual
// factors.
bool GeoSurf(const TData_Zone &zone) { return zone.ZoneData.GEOSURF == 1; }
} // namespace

namespace {
// Reads the first section alone; an element without sections yields an empty list, so it still
// adds its area but no layers.
std::vector<LayerListEntry> LayerEntries(const std::vector<S_Var_WandBereich> &sections) {
    std::vector<LayerListEntry> entries;
    if (sections.empty())
        return entries;
    const S_Var_WandBereich &section = sections.front();
    // The stored count is limited to the slots that exist: 12 with 10 slots reads 10, and -1 reads
    // none. The clamp has to come before the cast, which would turn -1 into a huge unsigned count.
    const std::size_t count = static_cast<std::size_t>(std::clamp<std::int32_t>(
        section.LayerCount, 0, static_cast<std::int32_t>(section.Layers.size())));
    for (std::size_t i = 0; i < count; ++i) {
        const S_Var_BereichSchicht &layer = section.Layers[i];
        // Filled by position, so the order must follow LayerListEntry. Swapped numbers of the same
        // type would still compile.
        entries.push_back({layer.Name, layer.d, layer.Conductivity, layer.Density, layer.Capacity,
                           layer.color, layer.pattern});
    }
    return entries;
}
} // namespace

std::vector<LayerListEntry> OpakLayerEntries(const S_Var_BT_opak &record) {
    return LayerEntries(record.Sections);
}

void SumOpakTotals(TData_Zone &zone, int zoneIndex, std::vector<S_Var_BT_opak> *records) {
    S_ZoneTotals &totals = zone.ZoneData.ZoneTotals;
    // The reset precedes the null check, so a zone without this kind does not keep the sums of the
    // previous pass.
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

void SumErdTotals(TData_Zone &zone, std::vector<S_Var_BT_ErdBT> *records) {
    S_ZoneTotals &totals = zone.ZoneData.ZoneTotals;
    BeginErdTotals(totals);
    if (!records)
        return;
    for (S_Var_BT_ErdBT &r : *records) {
        r.QsiSeries.clear();
        r.TsiSeries.clear();
        r.TsbSeries.clear();
        r.QLayerSeries.clear();
        // AI takes the place of the weight factor here.
        AddErdSurface(totals, GeoSurf(zone), {r.Area, r.AI, r.EPSI, r.CEff}, r.BoundKind,
                      LayerEntries(r.Sections));
    }
}

void SumInnenTotals(TData_Zone &zone, std::vector<S_Var_BT_InnenBT> *records) {
    S_ZoneTotals &totals = zone.ZoneData.ZoneTotals;
    BeginInnenTotals(totals);
    if (!records)
        return;
    for (S_Var_BT_InnenBT &r : *records) {
        r.Qabs1.clear();
        r.Qabs2.clear();
        r.Tsi1.clear();
        r.Tsi2.clear();
        r.Qlayer.clear();
        // Area and capacity go in once, with the first face; the second face brings only its own
        // factor and emissivity.
        AddInnenSurface(totals, GeoSurf(zone), {r.Area, r.Fs1, r.Eps1, r.Ceff}, r.Fs2, r.Eps2,
                        LayerEntries(r.Sections));
    }
}

void SumAdjTotals(TData_Zone &zone, std::vector<S_ADJ_BT_opak> *records, int zoneIndex) {
    S_ZoneTotals &totals = zone.ZoneData.ZoneTotals;
    BeginAdjTotals(totals);
    if (!records)
        return;
    for (S_ADJ_BT_opak &r : *records) {
        r.Qabs1.clear();
        r.Qabs2.clear();
        r.Ts1.clear();
        r.Ts2.clear();
        r.Qc12.clear();
        r.Qc21.clear();
        r.QLayer.clear();
        // Both faces share the area A, but each has its own factor, emissivity and capacity.
        AddAdjElement(totals, GeoSurf(zone), zoneIndex, r.Zone1, r.Zone2,
                      {r.A, r.Fs1, r.Eps1, r.Cwirk1}, {r.A, r.Fs2, r.Eps2, r.Cwirk2},
                      LayerEntries(r.Sections));
    }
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
    // Also reached without records, with a count of 0, which is why this routine has no early
    // return.
    EndWindowTotals(totals, zone.ZoneData.AN, count);
}

Real SumZoneTotals(TData_Zone &zone) {
    // The S_ZoneTotals argument selects the overload in ZoneTotals.h, so this is no recursion.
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
