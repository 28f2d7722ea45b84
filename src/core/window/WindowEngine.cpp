/*
 * Carries window records into a zone's run and the results back. MakeWindowRun translates one
 * record, AddWindowRuns appends the translations to the zone, and StoreWindowRuns moves the
 * results home. Records and runs are paired by position, so the same record list must serve both
 * ways and the zone must hold no other windows in front of them. UpdateWindowIrradianceFlag has to
 * come before AddWindowRuns, which reads the flag it sets. The irradiance series are lent rather
 * than copied: between adding and returning, the run holds them and not the record.
 */
#include "core/window/WindowEngine.h"

#include <algorithm>

#include "core/base/SeriesCopy.h"
#include "core/window/WindowHourlySeries.h"
#include "core/window/WindowElement.h"

kv::WindowRun MakeWindowRun(const S_Var_BT_trans &r, bool geoSurf) {
    kv::WindowRun w;
    w.Name = r.Name;
    w.GlazingArea = r.Ag;
    w.FrameArea = r.Af;
    w.FrameU = r.Uf;
    kv::Glazing &g = w.Panes;
    // A pane count outside 1..3 is pulled to the nearer end, 0 to 1 and 5 to 3, which also matches
    // the three pane entries filled below.
    g.Panes = std::clamp(r.nPane, 1, 3);
    for (std::size_t i = 0; i < 3; ++i) {
        // Thickness is kept in millimetres and the run works in metres: 4 becomes 0.004. The gap
        // widths below are divided the same way.
        g.Thickness[i] = r.D[i] / 1000;
        g.Conductance[i] = r.Rinv[i];
        g.EmisOut[i] = r.eF[i];
        g.EmisIn[i] = r.eB[i];
    }
    for (std::size_t i = 0; i < 2; ++i) {
        g.GapWidth[i] = r.dGap[i] / 1000;
        g.GapConductivity[i] = r.lGap[i];
        g.Gas[i] = kv::GapGasFromName(r.GasGap[i]);
    }
    g.FixedConductance = r.FixU == 1;
    // A height of 0 or less is replaced by 1, so the glazing always gets a positive one.
    g.Height = r.H > 0 ? r.H : 1;
    g.Tilt = static_cast<Real>(r.DegSlope);
    w.Hci = r.hci;
    w.HceFixed = r.hce;
    w.Fsky = r.Fsky;
    // The two view factors may add up to more than a whole: 0.6 and 0.5 are limited to 1.
    w.DiffuseView = std::clamp<Real>(r.VFsky + r.VFgnd, 0, 1);
    w.Azimuth = static_cast<Real>(r.DegOrient);
    w.Tilt = static_cast<Real>(r.DegSlope);
    w.Trn = r.TRN;
    w.RefBack = r.REF_B;
    w.Abs = {r.ABS1, r.ABS2, r.ABS3};
    w.Control = r.ChoFS;
    w.FeActive = r.FeImax;
    w.ReActive = r.ReImax;
    w.Imax = r.Imax;
    w.Imin = r.Imin;
    w.Tmax = r.Tmax;
    // With geoSurf the weight includes the glazing area and what REF_B leaves in its diffuse
    // column: fsi 0.1, reflectance 0.2 and area 2 give 0.16. Otherwise it is fsi alone.
    w.SolarWeight = geoSurf ? r.fsi * (1 - r.REF_B[WindowDiffuseColumn]) * r.Ag : r.fsi;
    w.HceHourly = r.hce_h;
    // Only these controls take their factors from the hourly series; for the others the run's
    // series stay as they were created.
    if (r.ChoFS == 0 || r.ChoFS == 2 || r.ChoFS == 3) {
        w.FeHourly = r.Fe_h;
        w.ReHourly = r.Re_h;
    }
    w.FproHourly = r.Fpro_h;
    w.IncidenceHourly = r.ai_h;
    w.RecalcIrradiance = r.SolarRecalc != 0;
    return w;
}

void CollectWindowRecords(const std::vector<TTreeElement *> &windows,
                          std::vector<S_Var_BT_trans> &copies,
                          std::vector<S_Var_BT_trans *> &records) {
    copies.clear();
    records.clear();
    copies.reserve(windows.size());
    for (TTreeElement *element : windows) {
        auto *window = dynamic_cast<TBTWindow *>(element);
        if (!window)
            continue;
        S_Var_BT_trans &own = window->Data;
        // A run appends to and reads from the own record only.
        copies.push_back(kv::CopyWithoutSeries(own, WindowHourlySeries{}));
        // The pointer leads into the window itself, so it holds only while the element lives.
        // Elements that are no windows are skipped in both lists, which keeps copies and records
        // in step by index.
        records.push_back(&own);
    }
}

void ClearWindowRecordResults(S_Var_BT_trans &record) {
    record.ClearResults();
    // The swap with an empty vector also gives the memory back, whereas clearing would keep the
    // capacity.
    std::vector<Real>().swap(record.Ug_h);
}

void UpdateWindowIrradianceFlag(S_Var_BT_trans &record, S_Var_BT_trans *copy) {
    // The new direction is noted at once, so a second call sees no difference. The need to
    // recompute then lives in SolarRecalc alone, which is raised here and lowered in
    // StoreWindowRuns.
    if (record.DegOrient != record.OrientCalc || record.DegSlope != record.SlopeCalc) {
        record.SolarRecalc = 1;
        record.OrientCalc = record.DegOrient;
        record.SlopeCalc = record.DegSlope;
    }
    if (copy) {
        copy->SolarRecalc = record.SolarRecalc;
        copy->OrientCalc = record.OrientCalc;
        copy->SlopeCalc = record.SlopeCalc;
    }
}

void AddWindowRuns(kv::ZoneRun &zone, const std::vector<S_Var_BT_trans *> &records, bool geoSurf) {
    zone.Windows.reserve(zone.Windows.size() + records.size());
    for (S_Var_BT_trans *r : records) {
        zone.Windows.push_back(MakeWindowRun(*r, geoSurf));
        // A record that holds no irradiance (none computed yet) has it computed, whatever its
        // flag says.
        if (r->Idir_h.size() != HoursPerYear || r->Idif_h.size() != HoursPerYear)
            zone.Windows.back().RecalcIrradiance = true;
        // The swap empties the record's series, so the size test above must come first; after it
        // every window would seem to lack irradiance.
        zone.Windows.back().IrrBeam.swap(r->Idir_h);
        zone.Windows.back().IrrDiffuse.swap(r->Idif_h);
    }
}

// A series goes back only when the run has one and the record has none, so a second call changes
// nothing and newer values in the record are not overwritten.
void ReturnWindowIrradiance(kv::ZoneRun &zone, const std::vector<S_Var_BT_trans *> &records) {
    for (std::size_t i = 0; i < records.size() && i < zone.Windows.size(); ++i) {
        kv::WindowRun &w = zone.Windows[i];
        S_Var_BT_trans &own = *records[i];
        if (!w.IrrBeam.empty() && own.Idir_h.empty())
            own.Idir_h.swap(w.IrrBeam);
        if (!w.IrrDiffuse.empty() && own.Idif_h.empty())
            own.Idif_h.swap(w.IrrDiffuse);
    }
}

void StoreWindowRuns(kv::ZoneRun &zone, const std::vector<S_Var_BT_trans *> &records,
                     std::vector<S_Var_BT_trans> &copies, bool irradianceComputed) {
    ReturnWindowIrradiance(zone, records);
    for (std::size_t i = 0; i < records.size() && i < zone.Windows.size(); ++i) {
        kv::WindowRun &w = zone.Windows[i];
        S_Var_BT_trans &own = *records[i];
        own.resFtot = std::move(w.resFtot);
        own.resItrans = std::move(w.resItrans);
        own.resQabs = std::move(w.resQabs);
        own.resTsi = std::move(w.resTsi);
        own.resTse = std::move(w.resTse);
        for (std::size_t n = 0; n < own.resTnode.size(); ++n)
            own.resTnode[n] = std::move(w.resTnode[n]);
        // Anything but a full year is not taken over, and the record keeps the series it had.
        if (w.UgHourly.size() == HoursPerYear)
            own.Ug_h = std::move(w.UgHourly);
        // The run counts its nodes from the opposite side: with five nodes, entry 0 takes T[4] and
        // entry 4 takes T[0].
        for (std::size_t n = 0; n < static_cast<std::size_t>(w.NodeCount); ++n)
            own.Tnode[n] = w.T[static_cast<std::size_t>(w.NodeCount) - 1 - n];
        own.TsiEnd = w.Tsi;
        own.TseEnd = w.Tse;
        own.ShadeOnEnd = w.ShadeOnEnd ? 1 : 0;
        // The flag falls only if irradiance was computed in this run and this window asked for it;
        // otherwise the request stands for the next run. The copy is lowered too, so that both
        // agree.
        if (irradianceComputed && w.RecalcIrradiance) {
            own.SolarRecalc = 0;
            if (i < copies.size())
                copies[i].SolarRecalc = 0;
        }
    }
}
