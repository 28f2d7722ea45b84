#include "core/opaque/OpaqueEngine.h"

#include <algorithm>

#include "core/opaque/LayeredEngine.h"

namespace {

kv::OpaqueRun MakeOpaqueRunWithout(const S_Var_BT_opak &r, std::size_t section);

} // namespace

kv::OpaqueRun MakeOpaqueRun(const S_Var_BT_opak &r, std::size_t section) {
    kv::OpaqueRun run = MakeOpaqueRunWithout(r, section);
    run.IrrBeam = r.IrrBeam;
    run.IrrDiffuse = r.IrrDiffuse;
    return run;
}

namespace {

// The engine form without the irradiance, which the caller gives it.
kv::OpaqueRun MakeOpaqueRunWithout(const S_Var_BT_opak &r, std::size_t section) {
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
    run.RecalcIrradiance = r.RecalcIrradiance != 0;
    run.TFaceIa = r.TFaceIa;
    run.TFaceIb = r.TFaceIb;
    run.TFaceEa = r.TFaceEa;
    run.TFaceEb = r.TFaceEb;
    if (r.Sections.empty())
        return run;
    const std::size_t at = std::min(section, r.Sections.size() - 1);
    LayeredSectionRun(r.Sections[at], run.Layers, run.Tempered);
    // Every section with its own share of the element's area; the shares add up to the element.
    if (r.Sections.size() > 1) {
        Real sum = 0;
        for (const S_Var_WandBereich &s : r.Sections)
            sum += std::max<Real>(s.Area, 0);
        run.Area = sum > 0 ? r.AreaTotal * std::max<Real>(r.Sections[at].Area, 0) / sum : 0;
    }
    return run;
}

} // namespace

void StoreOpaqueRunResults(kv::OpaqueRun &run, S_Var_BT_opak &r) {
    StoreOpaqueSectionResults(std::span<kv::OpaqueRun>(&run, 1), r);
}

namespace {

// The area-weighted mean of one series over the sections, hour by hour.
std::vector<Real> WeightedSeries(std::span<kv::OpaqueRun> runs,
                                 std::vector<Real> kv::OpaqueRun::*series) {
    if (runs.size() == 1)
        return std::move(runs[0].*series);
    Real area = 0;
    std::size_t hours = 0;
    for (const kv::OpaqueRun &run : runs) {
        area += run.Area;
        hours = std::max(hours, (run.*series).size());
    }
    std::vector<Real> out(hours, 0);
    for (const kv::OpaqueRun &run : runs) {
        const Real w = area > 0 ? run.Area / area : 0;
        const std::vector<Real> &v = run.*series;
        for (std::size_t h = 0; h < v.size(); ++h)
            out[h] += w * v[h];
    }
    return out;
}

Real WeightedValue(std::span<const kv::OpaqueRun> runs, Real kv::OpaqueRun::*value) {
    if (runs.size() == 1)
        return runs[0].*value;
    Real area = 0, sum = 0;
    for (const kv::OpaqueRun &run : runs) {
        area += run.Area;
        sum += run.Area * (run.*value);
    }
    return area > 0 ? sum / area : runs[0].*value;
}

} // namespace

void StoreOpaqueSectionResults(std::span<kv::OpaqueRun> runs, S_Var_BT_opak &r) {
    if (runs.empty())
        return;
    // The shaded fraction is the element's (any stepped section has it); the rest are means over
    // the element's area. A section without area is not stepped and has no series.
    kv::OpaqueRun *stepped = &runs[0];
    for (kv::OpaqueRun &run : runs)
        if (run.Area > 0) {
            stepped = &run;
            break;
        }
    kv::OpaqueRun &first = *stepped;
    r.FproSeries = std::move(first.FproSeries);
    r.QAbsSiSeries = WeightedSeries(runs, &kv::OpaqueRun::QAbsSiSeries);
    r.TSurfaceSiSeries = WeightedSeries(runs, &kv::OpaqueRun::TSurfaceSiSeries);
    r.TSurfaceSeSeries = WeightedSeries(runs, &kv::OpaqueRun::TSurfaceSeSeries);
    r.QLayerSeries = WeightedSeries(runs, &kv::OpaqueRun::QLayerSeries);
    r.TFaceIa = WeightedValue(runs, &kv::OpaqueRun::TFaceIa);
    r.TFaceIb = WeightedValue(runs, &kv::OpaqueRun::TFaceIb);
    r.TFaceEa = WeightedValue(runs, &kv::OpaqueRun::TFaceEa);
    r.TFaceEb = WeightedValue(runs, &kv::OpaqueRun::TFaceEb);
    r.RecalcIrradiance = first.RecalcIrradiance ? 1 : 0;
    // The record's own irradiance may be lent to the first section (AddOpaqueRuns): it comes
    // back with what the run computed in it.
    if (first.IrrBeam.size() == r.IrrBeam.size() || r.IrrBeam.empty())
        r.IrrBeam = std::move(first.IrrBeam);
    if (first.IrrDiffuse.size() == r.IrrDiffuse.size() || r.IrrDiffuse.empty())
        r.IrrDiffuse = std::move(first.IrrDiffuse);
    // Each section keeps the temperatures of its own sublayers.
    for (std::size_t k = 0; k < runs.size() && k < r.Sections.size(); ++k) {
        std::vector<S_Var_BereichSubSchicht> &subs = r.Sections[k].SubLayers;
        kv::OpaqueRun &run = runs[k];
        for (std::size_t i = 0; i < subs.size(); ++i) {
            subs[i].TStore.clear();
            if (i < run.TempSeries.size())
                subs[i].TStore = std::move(run.TempSeries[i]);
            if (!subs[i].TStore.empty())
                subs[i].T = subs[i].TStore.back();
        }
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
    // The series go with their memory: a run reserves its own before it stores them here, and
    // the last run's would otherwise be held beside them.
    for (auto *v : {&record.FproSeries, &record.QAbsSiSeries, &record.TSurfaceSiSeries,
                    &record.TSurfaceSeSeries, &record.QLayerSeries})
        std::vector<Real>().swap(*v);
    for (S_Var_WandBereich &section : record.Sections)
        for (S_Var_BereichSubSchicht &s : section.SubLayers)
            std::vector<Real>().swap(s.TStore);
}

void AddOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records, bool geoSurf) {
    zone.Opaque.reserve(zone.Opaque.size() + records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        S_Var_BT_opak *r = records[i];
        const Real weight = geoSurf ? r->AreaTotal * r->Fsi : r->Fsi;
        const std::size_t sections = std::max<std::size_t>(1, r->Sections.size());
        const std::size_t firstSection = zone.Opaque.size();
        for (std::size_t k = 0; k < sections; ++k) {
            OpaqueRun run = MakeOpaqueRunWithout(*r, k);
            // The first section works on the record's own irradiance; the others on copies.
            if (k == 0) {
                // A record that holds no irradiance (none computed yet) has it computed,
                // whatever its flag says.
                if (r->IrrBeam.size() != HoursPerYear || r->IrrDiffuse.size() != HoursPerYear)
                    run.RecalcIrradiance = true;
                run.IrrBeam.swap(r->IrrBeam);
                run.IrrDiffuse.swap(r->IrrDiffuse);
            } else {
                run.IrrBeam = zone.Opaque[firstSection].IrrBeam;
                run.IrrDiffuse = zone.Opaque[firstSection].IrrDiffuse;
            }
            run.Element = static_cast<int>(i);
            // The element's solar weight spread over its sections by their area.
            run.SolarWeight = sections == 1      ? weight
                              : r->AreaTotal > 0 ? weight * run.Area / r->AreaTotal
                                                 : 0;
            zone.Opaque.push_back(std::move(run));
        }
    }
}

namespace {

void ReturnIrradiance(OpaqueRun &first, S_Var_BT_opak &own) {
    if (!first.IrrBeam.empty() && own.IrrBeam.empty())
        own.IrrBeam.swap(first.IrrBeam);
    if (!first.IrrDiffuse.empty() && own.IrrDiffuse.empty())
        own.IrrDiffuse.swap(first.IrrDiffuse);
}

} // namespace

void ReturnOpaqueIrradiance(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records) {
    int last = -1;
    for (OpaqueRun &run : zone.Opaque) {
        if (run.Element == last || run.Element < 0 ||
            static_cast<std::size_t>(run.Element) >= records.size())
            continue;
        last = run.Element;
        ReturnIrradiance(run, *records[static_cast<std::size_t>(run.Element)]);
    }
}

void StoreOpaqueRuns(ZoneRun &zone, const std::vector<S_Var_BT_opak *> &records,
                     std::vector<S_Var_BT_opak> &copies, bool irradianceComputed) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The element's sections stand together in the zone's list.
        std::size_t end = at;
        while (end < zone.Opaque.size() && zone.Opaque[end].Element == static_cast<int>(i))
            ++end;
        if (end == at)
            continue;
        std::span<OpaqueRun> runs(zone.Opaque.data() + at, end - at);
        at = end;
        if (irradianceComputed)
            for (OpaqueRun &run : runs)
                run.RecalcIrradiance = false;
        S_Var_BT_opak &own = *records[i];
        ReturnIrradiance(runs[0], own);
        StoreOpaqueSectionResults(runs, own);
        if (i < copies.size()) {
            S_Var_BT_opak &copy = copies[i];
            copy.RecalcIrradiance = own.RecalcIrradiance;
            copy.AzimuthDone = own.AzimuthDone;
            copy.TiltDone = own.TiltDone;
        }
    }
}

} // namespace kv
