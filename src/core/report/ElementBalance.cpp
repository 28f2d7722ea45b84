/*
 * Replays the stored results of a variant's last run and sums, per surface, the heat lost while
 * its zone was heated and the radiation its windows let in. It first builds a flat list of zones
 * and surfaces that point into the stored series, then walks the steps once and adds to the
 * running sums, and finally converts these to kWh points. Series may be kept per step or per hour,
 * which is settled when the list is built and hidden behind one lookup. The tree and its results
 * must stay unchanged until the walk ends, also during the hourly callback.
 */
#include "core/report/ElementBalance.h"

#include <algorithm>

#include "core/ground/GroundElement.h"
#include "core/ground/GroundRecord.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/TreeNode.h"
#include "core/report/ReportSections.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace kv {

namespace {

// A surface's value of step n from a series the engine kept per step or per hour; a series that
// ends before the step gives nothing.
struct StepSeries {
    // Borrowed from the element's record, not owned: the record must outlive this object and its
    // vector must not be reallocated.
    const std::vector<Real> *Values = nullptr;
    bool Hourly = false;
    // On false `value` is left untouched, so callers set it first or skip the step. With 4 steps
    // per hour, step 10 of an hourly series reads index 10 / 4 = 2.
    bool At(std::size_t n, std::size_t stepsPerHour, Real &value) const {
        if (!Values)
            return false;
        const std::size_t i = Hourly ? n / stepsPerHour : n;
        if (i >= Values->size())
            return false;
        value = (*Values)[i];
        return true;
    }
};

// `runSteps` is the length of the run's per-step series (the zones' heating power): a shorter
// series was kept per hour.
StepSeries SeriesOf(const std::vector<Real> &values, std::size_t runSteps) {
    // Example: a run of 24 hours with 4 steps has 96 entries; a series of 24 is taken as hourly,
    // one of 96 as per step. The result keeps the address of `values`, so a temporary must not be
    // passed.
    return {&values, values.size() < runSteps};
}

struct Surface {
    std::string Label;
    ElementRowKind Kind = ElementRowKind::None;
    Real Area = 0; // the glazing area of a window
    Real Hci = 0;
    StepSeries Tsi;
    // Windows only.
    StepSeries Itrans;
    Real Uf = 0, Af = 0;
    // Running sums of power per step; they become energy only after the walk, when the step length
    // is applied.
    Real Loss = 0, Transmission = 0, Useful = 0; // W x steps
};

struct Zone {
    StepSeries Tz, P, Bridges; // Tz holds the start value in front
    std::vector<Surface> Surfaces;
    Real BridgeLoss = 0;
    std::string Number;
};

} // namespace

ElementBalanceResult ComputeElementBalance(TreeNode *variantNode,
                                           const std::function<void(int)> &perHour) {
    ElementBalanceResult result;
    TVariantData *variant = FindVariantData(variantNode);
    if (!variant || !variant->VarData.ResultsValid)
        return result;
    const S_Variant_Data &d = variant->VarData;
    result.Valid = true;
    // At least 1, because S is a divisor in the walk and in the conversion to kWh.
    const std::size_t S = static_cast<std::size_t>(std::max(d.StepsPerHour, 1));
    const int H = std::max(d.ResultHours, 0);
    result.Hours = H;
    const std::size_t N = static_cast<std::size_t>(H) * S;

    // The steps the run kept per step; the walk itself may cover fewer (a stopped run).
    const auto zoneList = CollectReportZones(variantNode);
    // Starting from N and taking the longest heating series gives the full per-step length even if
    // ResultHours covers less. Comparing with N alone could take an hourly series for a per-step
    // one after a stopped run.
    std::size_t runSteps = N;
    for (const auto &[zone, zoneNode] : zoneList)
        runSteps = std::max(
            runSteps, ZoneRealSeries(zone->ZoneData.ResultSeries, ZoneSeriesSlot::resQhc).size());

    // The elements of a zone do not change during the walk: collect them once.
    std::vector<Zone> zones;
    int number = 0;
    for (const auto &[zone, zoneNode] : zoneList) {
        Zone z;
        // Zones are numbered from 1 in report order, and the number goes into the labels, so
        // equally named elements of two zones stay distinct.
        z.Number = std::to_string(++number);
        const S_ZoneResultSeries &s = zone->ZoneData.ResultSeries;
        // Marked per step outright, because its extra start value makes it one longer than the
        // other per-step series.
        z.Tz = {&ZoneRealSeries(s, ZoneSeriesSlot::resTz), false};
        z.P = SeriesOf(ZoneRealSeries(s, ZoneSeriesSlot::resQhc), runSteps);
        z.Bridges = SeriesOf(ZoneRealSeries(s, ZoneSeriesSlot::resQwb), runSteps);
        const std::string zoneMark = " (Z" + z.Number + ")";
        for (const CollectedOpaque &o : CollectOpaqueForReport(zoneNode)) {
            const S_Var_BT_opak &r = o.Element->Data;
            Surface wall;
            wall.Label = o.Element->NAME + zoneMark;
            wall.Kind = ElementRowKind::External;
            wall.Area = r.AreaTotal;
            wall.Hci = r.Hci;
            wall.Tsi = SeriesOf(r.TSurfaceSiSeries, runSteps);
            z.Surfaces.push_back(wall);
            for (TBTWindow *w : o.Windows) {
                const S_Var_BT_trans &t = w->Data;
                Surface win;
                win.Label = w->NAME + zoneMark;
                win.Kind = ElementRowKind::Window;
                // The glazing area goes with the inside surface temperature; the remaining window
                // part is carried separately by Uf and Af.
                win.Area = t.Ag;
                win.Hci = t.hci;
                win.Tsi = SeriesOf(t.resTsi, runSteps);
                win.Itrans = SeriesOf(t.resItrans, runSteps);
                win.Uf = t.Uf;
                win.Af = t.Af;
                z.Surfaces.push_back(win);
            }
        }
        for (const TData_ErdBT *g : CollectBoundary(zoneNode)) {
            Surface ground;
            ground.Label = (g->BTNAME.empty() ? g->NAME : g->BTNAME) + zoneMark;
            ground.Kind = ElementRowKind::Boundary;
            ground.Area = g->Data.Area;
            ground.Hci = g->Data.HSI;
            ground.Tsi = SeriesOf(g->Data.TsiSeries, runSteps);
            z.Surfaces.push_back(ground);
        }
        zones.push_back(std::move(z));
    }

    const std::vector<ClimateHour> &climate = d.Climate.Values();
    // The test for empty avoids size() - 1 wrapping round to a huge index.
    const std::size_t lastHour = climate.empty() ? 0 : climate.size() - 1;
    // Hours beyond the climate data repeat the last one, which the interpolation needs at the end
    // of the data. Without climate data the temperature is 0.
    auto te = [&](std::size_t hour) {
        return climate.empty() ? Real(0) : climate[std::min(hour, lastHour)].Te;
    };
    const std::size_t s0 = static_cast<std::size_t>(std::max(d.StartHour, 0));
    for (std::size_t n = 0; n < N; ++n) {
        // Fires at the first step of an hour: with S = 4 at n = 0, 4, 8, passing 0, 1, 2.
        if (n % S == 0 && perHour)
            perHour(static_cast<int>(n / S));
        // The outdoor temperature at the end of step n.
        const std::size_t k = (n + 1) / S, l = (n + 1) % S;
        const Real te0 = te(s0 + k);
        // Linear between two hourly values. With S = 4 and n = 5, k is 1 and l is 2, so Te lies
        // halfway between hours s0 + 1 and s0 + 2.
        const Real Te = te0 + (te(s0 + k + 1) - te0) * static_cast<Real>(l) / static_cast<Real>(S);
        for (Zone &z : zones) {
            Real Tz = 0, P = 0;
            // Index n + 1 skips the start value and gives the temperature at the end of step n,
            // the same moment as Te. A zone lacking either value sits out this step.
            if (!z.Tz.At(n + 1, S, Tz) || !z.P.At(n, S, P))
                continue;
            const bool heated = P > 0;
            for (Surface &f : z.Surfaces) {
                // Written as a negation so that a NaN area is skipped too.
                if (!(f.Area > 0))
                    continue;
                Real Tsi = 0;
                const bool hasTsi = f.Tsi.At(n, S, Tsi);
                if (f.Kind == ElementRowKind::Window) {
                    Real I = 0;
                    if (f.Itrans.At(n, S, I)) {
                        // Added without an area factor, so the series has to hold watts for the
                        // whole window. The total counts in unheated steps as well, the useful
                        // part only in heated ones.
                        f.Transmission += I;
                        if (heated)
                            f.Useful += I;
                    }
                    // Heat flow from room to surface, plus the Uf * Af part directly between zone
                    // and outdoor temperature. A surface warmer than the zone gives a negative
                    // term and lowers the sum.
                    if (heated && hasTsi)
                        f.Loss += f.Hci * f.Area * (Tz - Tsi) + f.Uf * f.Af * (Tz - Te);
                } else if (heated && hasTsi) {
                    f.Loss += f.Hci * f.Area * (Tz - Tsi);
                }
            }
            Real bridge = 0;
            if (heated && z.Bridges.At(n, S, bridge))
                z.BridgeLoss += bridge;
        }
    }

    // W x steps to kWh.
    const Real toKWh = 1 / (static_cast<Real>(S) * 1000);
    for (const Zone &z : zones) {
        // Losses change sign here, so a net loss is negative and gains are positive. Surfaces
        // without any sum still get a point; thermal bridges get one only when their loss is above
        // zero.
        for (const Surface &f : z.Surfaces)
            result.Points.push_back(
                {f.Label, f.Transmission * toKWh, f.Useful * toKWh, -f.Loss * toKWh, f.Kind});
        if (z.BridgeLoss > 0)
            result.Points.push_back({"Thermal Bridges (Z" + z.Number + ")", 0, 0,
                                     -z.BridgeLoss * toKWh, ElementRowKind::None});
    }
    return result;
}

} // namespace kv
