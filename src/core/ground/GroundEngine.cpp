/*
 * Copies ground, inner and between-zone element records into the engine's run objects before a run
 * and moves the computed series back afterwards. The Add functions clear and refill their lists in
 * record order, and the Store functions pair runs with records by index alone, so both need the
 * same record list in the same order. Layers, areas and forced nodes come from one shared helper
 * for all three kinds. Storing moves the series out of the run, so a run can be stored only once.
 */
#include "core/ground/GroundEngine.h"

#include <algorithm>

#include "core/opaque/LayeredEngine.h"

namespace kv {

namespace {

// One kernel per wall section, each over its share of the element's area (the shares add up to
// the element's area), as the external opaque element steps its sections.
std::vector<LayeredSection> SectionsOf(const std::vector<S_Var_WandBereich> &records, Real area,
                                       bool forcedLayers = false) {
    std::vector<LayeredSection> out(records.size());
    // Negative section areas count as zero both in the sum and in the share. For an element of 10
    // m² with section areas 3, 1 and -2 the sum is 4 and the shares are 7.5, 2.5 and 0.
    Real sum = 0;
    for (const S_Var_WandBereich &r : records)
        sum += std::max<Real>(r.Area, 0);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const S_Var_WandBereich &r = records[i];
        LayeredSection &s = out[i];
        LayeredSectionRun(r, s.Layers, s.Tempered);
        // A lone section takes the element's area directly, so it is right even when its own Area
        // is zero and a share could not be formed.
        if (records.size() == 1)
            s.Area = area;
        else
            s.Area = sum > 0 ? area * std::max<Real>(r.Area, 0) / sum : 0;
        if (!forcedLayers)
            continue;
        // Forced-temperature layers of inner elements: their sublayers take the hourly column.
        std::size_t node = 0;
        // `node` is the index of layer j's first sublayer, counted through the whole section. With
        // divisions 2 and 3 and the second layer forced, the forced nodes are 2, 3 and 4.
        for (std::size_t j = 0; j < s.Layers.size() && j < r.Layers.size(); ++j) {
            // A division count below one is taken as one, so the node count still moves on by one
            // for that layer.
            const std::size_t divisions =
                static_cast<std::size_t>(std::max(1, s.Layers[j].divisions));
            if (r.Layers[j].TLay == InnerLayerForced) {
                s.Layers[j].kind = NodeKind::Forced;
                for (std::size_t k = 0; k < divisions; ++k) {
                    ForcedNode f;
                    f.Node = node + k;
                    // A node past the record's sublayers is still added as forced, but without an
                    // hourly column from the record.
                    if (node + k < r.SubLayers.size())
                        f.Hourly = r.SubLayers[node + k].GainFile_H;
                    s.Forced.push_back(f);
                }
            }
            node += divisions;
        }
    }
    return out;
}

} // namespace

void AddGroundRuns(ZoneRun &zone, const std::vector<S_Var_BT_ErdBT *> &records, bool geoSurf) {
    zone.Ground.clear();
    zone.Ground.reserve(records.size());
    for (const S_Var_BT_ErdBT *r : records) {
        GroundRun g;
        g.Name = r->Name;
        g.Area = r->Area;
        g.Sections = SectionsOf(r->Sections, r->Area);
        g.Hsi = r->HSI;
        g.Hse = r->HSE;
        // With geoSurf the distribution factors are multiplied by the area: AI 0.3 on 20 m² is
        // passed as 6, otherwise as 0.3.
        g.Fsi = geoSurf ? r->Area * r->AI : r->AI;
        g.Fsb = geoSurf ? r->Area * r->AE : r->AE;
        g.EpsI = r->EPSI;
        g.BoundKind = r->BoundKind;
        g.TSel = r->TSEL;
        g.TeSet = r->TESET;
        g.M1 = r->M1;
        g.B1 = r->B1;
        g.M2 = r->M2;
        g.B2 = r->B2;
        g.Fx = r->FX;
        // The spans point into the record's own vectors. Assigning or freeing TbFile or TbHourly
        // after this leaves the run with a dangling view, so both must be final here and the
        // record must outlive the run.
        g.Tb = r->BoundKind == 6 ? std::span<const Real>(r->TbFile)
                                 : std::span<const Real>(r->TbHourly);
        // LinkedIndex is a position in the same list of records. Any other kind, or a link found
        // broken, gets -1.
        g.Linked = r->BoundKind == 12 && r->LinkValid ? r->LinkedIndex : -1;
        g.SaveLayerTemps = r->KeepLayerTemps != 0;
        zone.Ground.push_back(std::move(g));
    }
}

// The run's sublayer temperatures of the first section into the record's sublayers (none when
// the element keeps no layer temperatures).
static void StoreSublayerTemps(std::vector<std::vector<Real>> series,
                               std::vector<S_Var_WandBereich> &sections) {
    if (sections.empty())
        return;
    std::vector<S_Var_BereichSubSchicht> &subs = sections.front().SubLayers;
    for (std::size_t i = 0; i < subs.size(); ++i) {
        // Cleared before the size test, so a sublayer without a new series does not keep the
        // temperatures of an earlier run.
        subs[i].TStore.clear();
        if (i < series.size())
            subs[i].TStore = std::move(series[i]);
    }
}

void StoreGroundRuns(ZoneRun &zone, const std::vector<S_Var_BT_ErdBT *> &records) {
    for (std::size_t i = 0; i < records.size() && i < zone.Ground.size(); ++i) {
        GroundRun &g = zone.Ground[i];
        S_Var_BT_ErdBT &r = *records[i];
        r.QsiSeries = std::move(g.QsiSeries);
        r.TsiSeries = std::move(g.TsiSeries);
        r.TsbSeries = std::move(g.TsbSeries);
        r.QLayerSeries = std::move(g.QLayerSeries);
        StoreSublayerTemps(std::move(g.TempSeries), r.Sections);
        // Start and end value both become the run's last inside surface temperature. With an empty
        // series they keep the start temperature set by the preparation.
        if (!r.TsiSeries.empty())
            r.TsiStart = r.TsiEnd = r.TsiSeries.back();
    }
}

void AddInnerRuns(ZoneRun &zone, const std::vector<S_Var_BT_InnenBT *> &records, bool geoSurf) {
    zone.Inner.clear();
    zone.Inner.reserve(records.size());
    for (const S_Var_BT_InnenBT *r : records) {
        InnerRun e;
        e.Name = r->Name;
        e.Area = r->Area;
        // Only inner elements ask for forced layers; the ground and between-zone calls leave the
        // flag off.
        e.Sections = SectionsOf(r->Sections, r->Area, true);
        e.Hsi1 = r->Hsi1;
        e.Hsi2 = r->Hsi2;
        e.Fs1 = geoSurf ? r->Area * r->Fs1 : r->Fs1;
        e.Fs2 = geoSurf ? r->Area * r->Fs2 : r->Fs2;
        e.Eps1 = r->Eps1;
        e.Eps2 = r->Eps2;
        e.SaveLayerTemps = r->SaveLayerTemps != 0;
        zone.Inner.push_back(std::move(e));
    }
}

void StoreInnerRuns(ZoneRun &zone, const std::vector<S_Var_BT_InnenBT *> &records) {
    for (std::size_t i = 0; i < records.size() && i < zone.Inner.size(); ++i) {
        InnerRun &e = zone.Inner[i];
        S_Var_BT_InnenBT &r = *records[i];
        r.Qabs1 = std::move(e.Qabs1);
        r.Qabs2 = std::move(e.Qabs2);
        r.Tsi1 = std::move(e.Tsi1);
        r.Tsi2 = std::move(e.Tsi2);
        r.Qlayer = std::move(e.Qlayer);
        StoreSublayerTemps(std::move(e.TempSeries), r.Sections);
    }
}

void AddAdjacentRuns(VariantRun &run, const std::vector<S_ADJ_BT_opak *> &records,
                     const std::vector<bool> &geoSurf) {
    run.Adjacent.clear();
    run.Adjacent.reserve(records.size());
    // The faces hold pointers into run.Adjacent, so the old ones are dropped in every zone
    // together with the list they point to.
    for (ZoneRun &zone : run.Zones)
        zone.AdjacentFaces.clear();
    const int zones = static_cast<int>(run.Zones.size());
    for (const S_ADJ_BT_opak *r : records) {
        AdjacentRun e;
        e.Name = r->Name;
        e.Area = r->A;
        e.Sections = SectionsOf(r->Sections, r->A);
        e.Hsi1 = r->Hsi1;
        e.Hsi2 = r->Hsi2;
        e.Eps1 = r->Eps1;
        e.Eps2 = r->Eps2;
        // A face towards a zone that is not active, or two faces in one zone, is not stepped.
        const bool valid = r->Zone1 >= 0 && r->Zone1 < zones && r->Zone2 >= 0 && r->Zone2 < zones &&
                           r->Zone1 != r->Zone2;
        // An invalid element still gets its entry, marked by -1, because StoreAdjacentRuns finds
        // results by position and a gap would shift all later ones.
        e.Zone1 = valid ? r->Zone1 : -1;
        e.Zone2 = valid ? r->Zone2 : -1;
        if (valid) {
            // Each side follows the flag of its own zone, so one face can be scaled by the area
            // and the other not. A zone beyond the end of geoSurf counts as false.
            const bool g1 = static_cast<std::size_t>(e.Zone1) < geoSurf.size() &&
                            geoSurf[static_cast<std::size_t>(e.Zone1)];
            const bool g2 = static_cast<std::size_t>(e.Zone2) < geoSurf.size() &&
                            geoSurf[static_cast<std::size_t>(e.Zone2)];
            e.Fs1 = g1 ? r->A * r->Fs1 : r->Fs1;
            e.Fs2 = g2 ? r->A * r->Fs2 : r->Fs2;
        }
        e.Flow12 = r->Flow12;
        e.Flow21 = r->Flow21;
        e.SaveLayerTemps = r->KeepLayerTemps != 0;
        e.KeepWindowSeries = r->KeepWindowSeries;
        run.Adjacent.push_back(std::move(e));
    }
    // Addresses are taken in a second pass, once the list is complete, so no later push_back can
    // move a run that a face points to.
    for (AdjacentRun &e : run.Adjacent) {
        if (e.Zone1 < 0)
            continue;
        e.Zones[0] = &run.Zones[static_cast<std::size_t>(e.Zone1)];
        e.Zones[1] = &run.Zones[static_cast<std::size_t>(e.Zone2)];
        // The number beside the pointer is the side: 0 is the face in Zone1, 1 the face in Zone2.
        e.Zones[0]->AdjacentFaces.push_back({&e, 0});
        e.Zones[1]->AdjacentFaces.push_back({&e, 1});
    }
}

void StoreAdjacentRuns(VariantRun &run, const std::vector<S_ADJ_BT_opak *> &records) {
    for (std::size_t i = 0; i < records.size() && i < run.Adjacent.size(); ++i) {
        AdjacentRun &e = run.Adjacent[i];
        S_ADJ_BT_opak &r = *records[i];
        r.Qabs1 = std::move(e.Qabs1);
        r.Qabs2 = std::move(e.Qabs2);
        r.Ts1 = std::move(e.Ts1);
        r.Ts2 = std::move(e.Ts2);
        r.Qc12 = std::move(e.Qc12);
        r.Qc21 = std::move(e.Qc21);
        r.QLayer = std::move(e.QLayer);
        r.Qsol = std::move(e.Qsol);
        r.Qto2 = std::move(e.Qto2);
        StoreSublayerTemps(std::move(e.TempSeries), r.Sections);
    }
}

} // namespace kv
