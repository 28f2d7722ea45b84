#include "core/engine/LayeredSteps.h"

#include <algorithm>

namespace kv {

ConductionStatus CoupleAffine(ConductionElement &kernel, const AffineDrive &a, const AffineDrive &b,
                              SurfaceCoupling &couplingA, SurfaceCoupling &couplingB) {
    Real ta[3], tb[3];
    const Real probes[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    ConductionStatus worst = ConductionStatus::Ok;
    for (int k = 0; k < 3; ++k) {
        const ConductionStatus st =
            kernel.Step(a.At(probes[k][0], probes[k][1]), b.At(probes[k][0], probes[k][1]));
        if (st != ConductionStatus::Ok && st != ConductionStatus::NotConverged)
            return st;
        if (st != ConductionStatus::Ok)
            worst = st;
        ta[k] = kernel.SurfaceTemperature(Side::A);
        tb[k] = kernel.SurfaceTemperature(Side::B);
    }
    couplingA = {ta[0], ta[1] - ta[0], ta[2] - ta[0]};
    couplingB = {tb[0], tb[1] - tb[0], tb[2] - tb[0]};
    return worst;
}

namespace {

bool Failed(ConductionStatus st) {
    return st != ConductionStatus::Ok && st != ConductionStatus::NotConverged;
}

// Radiation reaching a face: its share of the transmitted solar and of the radiative gains.
struct ZoneShares {
    Real SolarPerWeight = 0, GainPerAreaEps = 0;
};
ZoneShares SharesOf(const ZoneRun &zone) {
    const ZoneStepInputs &in = zone.Step;
    return {zone.FsiWeightTotal > 0 ? in.TransmittedSolar / zone.FsiWeightTotal : 0,
            zone.AreaEpsTotal > 0 ? in.RadiativeGains / zone.AreaEpsTotal : 0};
}

AffineDrive ZoneDrive(Real absorbed) { return {0, 1, 0, 0, 0, 1, absorbed}; }
AffineDrive FixedDrive(Real air, Real radiant, Real absorbed) {
    return {air, 0, 0, radiant, 0, 0, absorbed};
}

template <class... Series> void ReserveAll(std::size_t steps, Series &...series) {
    (series.reserve(steps), ...);
}

bool PrepareKernel(ConductionElement &kernel, const std::vector<LayerSpec> &layers, Real start,
                   const RunSettings &settings) {
    if (kernel.BuildFromLayers(layers, start) != ConductionStatus::Ok)
        return false;
    kernel.SetTimeStep(settings.StepSeconds());
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Ground

void GroundKindStep::ClearResults(ZoneRun &zone) {
    for (GroundRun &g : zone.Ground) {
        g.QsiSeries.clear();
        g.TsiSeries.clear();
        g.TsbSeries.clear();
        g.QLayerSeries.clear();
    }
}

StepStatus GroundKindStep::Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) {
    for (GroundRun &g : zone.Ground) {
        g.Active = false;
        if (!(g.Area > 0))
            continue;
        if (!PrepareKernel(g.Kernel, g.Layers, zone.StartTemperature, settings))
            return StepStatus::Failed;
        const Film inside = InsideFilm(settings, g.Hsi, g.EpsI, zone.StartTemperature);
        g.Kernel.SetFilm(Side::A, inside);
        Film boundary{g.Hse, 0};
        if (g.BoundKind == 4)
            boundary = InsideFilm(settings, g.Hse, g.EpsI, zone.StartTemperature);
        else if (g.BoundKind == 5)
            boundary = {0, 0};
        g.Kernel.SetFilm(Side::B, boundary);
        g.Inside = {g.Area, inside.convective, inside.radiative, {}};
        g.Boundary = {g.Area, boundary.convective, boundary.radiative, {}};
        ReserveAll(steps, g.QsiSeries, g.TsiSeries, g.TsbSeries, g.QLayerSeries);
        g.Active = true;
    }
    return StepStatus::Ok;
}

StepStatus GroundKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &frame) {
    const ZoneShares shares = SharesOf(zone);
    const Real stepStartAir = zone.Air.CommittedAirTemperature();
    for (std::size_t i = 0; i < zone.Ground.size(); ++i) {
        GroundRun &g = zone.Ground[i];
        if (!g.Active)
            continue;
        g.DriveA =
            ZoneDrive(shares.SolarPerWeight * g.Fsi / g.Area + shares.GainPerAreaEps * g.EpsI);
        switch (g.BoundKind) {
        case 1: {
            // The branch is taken at the step's start; the law is affine in the zone air.
            const Real t = g.TSel == 0 ? frame.Te : stepStartAir;
            const Real m = t < g.TeSet ? g.M1 : g.M2;
            const Real b = t < g.TeSet ? g.B1 : g.B2;
            g.DriveB = g.TSel == 0 ? FixedDrive(m * frame.Te + b, m * frame.Te + b, 0)
                                   : AffineDrive{b, m, 0, b, m, 0, 0};
            break;
        }
        case 2:
            g.DriveB = {g.Fx * frame.Te, 1 - g.Fx, 0, g.Fx * frame.Te, 1 - g.Fx, 0, 0};
            break;
        case 3:
            g.DriveB = {0, 1, 0, 0, 1, 0, 0};
            break;
        case 4:
            g.DriveB =
                ZoneDrive(shares.SolarPerWeight * g.Fsb / g.Area + shares.GainPerAreaEps * g.EpsI);
            break;
        case 5:
            g.DriveB = FixedDrive(0, 0, 0);
            break;
        case 12: {
            Real t = frame.Te;
            if (g.Linked >= 0 && static_cast<std::size_t>(g.Linked) < zone.Ground.size() &&
                zone.Ground[static_cast<std::size_t>(g.Linked)].Active)
                t = zone.Ground[static_cast<std::size_t>(g.Linked)].Kernel.SurfaceTemperature(
                    Side::A);
            g.DriveB = FixedDrive(t, t, 0);
            zone.Step.NeedsIteration = true;
            break;
        }
        default: {
            // The hourly value at the step's end, linear within the hour.
            const Real t0 = HourlyValue(g.Tb, frame.Hour, 0);
            const Real t1 = HourlyValue(g.Tb, frame.Hour + 1, 0);
            const Real t = t0 + (t1 - t0) * frame.EndFraction;
            g.DriveB = FixedDrive(t, t, 0);
        }
        }
        if (Failed(
                CoupleAffine(g.Kernel, g.DriveA, g.DriveB, g.Inside.coupling, g.Boundary.coupling)))
            return StepStatus::Failed;
        zone.Step.Surfaces.push_back(g.Inside);
        if (g.BoundKind == 4)
            zone.Step.Surfaces.push_back(g.Boundary);
        if (!g.Kernel.Linear())
            zone.Step.NeedsIteration = true;
    }
    return StepStatus::Ok;
}

StepStatus GroundKindStep::Finish(ZoneRun &zone, const StepFrame &) {
    const Real x = zone.AirResult.airTemperature, y = zone.AirResult.radiantTemperature;
    for (GroundRun &g : zone.Ground)
        if (g.Active && Failed(g.Kernel.Step(g.DriveA.At(x, y), g.DriveB.At(x, y))))
            return StepStatus::Failed;
    return StepStatus::Ok;
}

void GroundKindStep::Commit(ZoneRun &zone, const StepFrame &frame) {
    Real boundaryW = 0, layerW = 0;
    for (GroundRun &g : zone.Ground) {
        if (!g.Active)
            continue;
        g.Kernel.Commit();
        const SurfaceFlows in = g.Kernel.Flows(Side::A);
        g.QsiSeries.push_back((in.absorbed + in.radiative) * g.Area);
        g.TsiSeries.push_back(g.Kernel.SurfaceTemperature(Side::A));
        g.TsbSeries.push_back(g.Kernel.SurfaceTemperature(Side::B));
        g.QLayerSeries.push_back(g.Kernel.LayerHeat());
        if (g.BoundKind != 4)
            boundaryW += g.Area * g.Kernel.Flows(Side::B).conducted;
        layerW += g.Area * g.Kernel.LayerHeat();
    }
    zone.Summary.OutsideSurfacesJ += boundaryW * frame.StepSeconds;
    zone.Summary.LayerJ += layerW * frame.StepSeconds;
}

// ---------------------------------------------------------------------------------------------
// Inner

void InnerKindStep::ClearResults(ZoneRun &zone) {
    for (InnerRun &e : zone.Inner) {
        e.Qabs1.clear();
        e.Qabs2.clear();
        e.Tsi1.clear();
        e.Tsi2.clear();
        e.Qlayer.clear();
    }
}

StepStatus InnerKindStep::Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) {
    for (InnerRun &e : zone.Inner) {
        e.Active = false;
        if (!(e.Area > 0))
            continue;
        if (!PrepareKernel(e.Kernel, e.Layers, zone.StartTemperature, settings))
            return StepStatus::Failed;
        const Film f1 = InsideFilm(settings, e.Hsi1, e.Eps1, zone.StartTemperature);
        const Film f2 = InsideFilm(settings, e.Hsi2, e.Eps2, zone.StartTemperature);
        e.Kernel.SetFilm(Side::A, f1);
        e.Kernel.SetFilm(Side::B, f2);
        e.Face1 = {e.Area, f1.convective, f1.radiative, {}};
        e.Face2 = {e.Area, f2.convective, f2.radiative, {}};
        ReserveAll(steps, e.Qabs1, e.Qabs2, e.Tsi1, e.Tsi2, e.Qlayer);
        e.Active = true;
    }
    return StepStatus::Ok;
}

StepStatus InnerKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &) {
    const ZoneShares shares = SharesOf(zone);
    for (InnerRun &e : zone.Inner) {
        if (!e.Active)
            continue;
        e.DriveA =
            ZoneDrive(shares.SolarPerWeight * e.Fs1 / e.Area + shares.GainPerAreaEps * e.Eps1);
        e.DriveB =
            ZoneDrive(shares.SolarPerWeight * e.Fs2 / e.Area + shares.GainPerAreaEps * e.Eps2);
        if (Failed(CoupleAffine(e.Kernel, e.DriveA, e.DriveB, e.Face1.coupling, e.Face2.coupling)))
            return StepStatus::Failed;
        zone.Step.Surfaces.push_back(e.Face1);
        zone.Step.Surfaces.push_back(e.Face2);
        if (!e.Kernel.Linear())
            zone.Step.NeedsIteration = true;
    }
    return StepStatus::Ok;
}

StepStatus InnerKindStep::Finish(ZoneRun &zone, const StepFrame &) {
    const Real x = zone.AirResult.airTemperature, y = zone.AirResult.radiantTemperature;
    for (InnerRun &e : zone.Inner)
        if (e.Active && Failed(e.Kernel.Step(e.DriveA.At(x, y), e.DriveB.At(x, y))))
            return StepStatus::Failed;
    return StepStatus::Ok;
}

void InnerKindStep::Commit(ZoneRun &zone, const StepFrame &frame) {
    Real layerW = 0;
    for (InnerRun &e : zone.Inner) {
        if (!e.Active)
            continue;
        e.Kernel.Commit();
        const SurfaceFlows a = e.Kernel.Flows(Side::A), b = e.Kernel.Flows(Side::B);
        e.Qabs1.push_back((a.absorbed + a.radiative) * e.Area);
        e.Qabs2.push_back((b.absorbed + b.radiative) * e.Area);
        e.Tsi1.push_back(e.Kernel.SurfaceTemperature(Side::A));
        e.Tsi2.push_back(e.Kernel.SurfaceTemperature(Side::B));
        e.Qlayer.push_back(e.Kernel.LayerHeat());
        layerW += e.Area * e.Kernel.LayerHeat();
    }
    zone.Summary.LayerJ += layerW * frame.StepSeconds;
}

// ---------------------------------------------------------------------------------------------
// Between zones

void AdjacentKindStep::ClearResults(ZoneRun &zone) {
    for (AdjacentFace &f : zone.AdjacentFaces) {
        if (f.Side != 0 && f.Element->Zones[0])
            continue; // the element's series are cleared once, by its zone-1 face
        AdjacentRun &e = *f.Element;
        e.Qabs1.clear();
        e.Qabs2.clear();
        e.Ts1.clear();
        e.Ts2.clear();
        e.Qc12.clear();
        e.Qc21.clear();
        e.QLayer.clear();
    }
}

StepStatus AdjacentKindStep::Prepare(ZoneRun &zone, const RunSettings &settings,
                                     std::size_t steps) {
    for (AdjacentFace &f : zone.AdjacentFaces) {
        AdjacentRun &e = *f.Element;
        const Real hsi = f.Side == 0 ? e.Hsi1 : e.Hsi2;
        const Real eps = f.Side == 0 ? e.Eps1 : e.Eps2;
        const Film film = InsideFilm(settings, hsi, eps, zone.StartTemperature);
        f.Surface = {e.Area, film.convective, film.radiative, {}};
        // The kernel is built once, by the face stepped first.
        if (e.CommittedStep == -2)
            continue;
        e.Active = false;
        e.CommittedStep = -2;
        if (!(e.Area > 0) || !e.Zones[0] || !e.Zones[1])
            continue;
        const Real start = (e.Zones[0]->StartTemperature + e.Zones[1]->StartTemperature) / 2;
        if (!PrepareKernel(e.Kernel, e.Layers, start, settings))
            return StepStatus::Failed;
        e.Kernel.SetFilm(Side::A, InsideFilm(settings, e.Hsi1, e.Eps1, start));
        e.Kernel.SetFilm(Side::B, InsideFilm(settings, e.Hsi2, e.Eps2, start));
        ReserveAll(steps, e.Qabs1, e.Qabs2, e.Ts1, e.Ts2, e.Qc12, e.Qc21, e.QLayer);
        e.Absorbed[0] = e.Absorbed[1] = 0;
        e.Active = true;
    }
    return StepStatus::Ok;
}

StepStatus AdjacentKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &frame) {
    const ZoneShares shares = SharesOf(zone);
    const int h = ClampHourIndex(frame.Hour);
    for (AdjacentFace &f : zone.AdjacentFaces) {
        AdjacentRun &e = *f.Element;
        if (!e.Active)
            continue;
        const int s = f.Side;
        const ZoneRun &other = *e.Zones[1 - s];
        e.Absorbed[s] = shares.SolarPerWeight * (s == 0 ? e.Fs1 : e.Fs2) / e.Area +
                        shares.GainPerAreaEps * (s == 0 ? e.Eps1 : e.Eps2);
        const AffineDrive own = ZoneDrive(e.Absorbed[s]);
        const AffineDrive far = FixedDrive(other.Air.AirTemperature(),
                                           other.AirResult.radiantTemperature, e.Absorbed[1 - s]);
        SurfaceCoupling unused;
        const ConductionStatus st =
            s == 0 ? CoupleAffine(e.Kernel, own, far, f.Surface.coupling, unused)
                   : CoupleAffine(e.Kernel, far, own, unused, f.Surface.coupling);
        if (Failed(st))
            return StepStatus::Failed;
        zone.Step.Surfaces.push_back(f.Surface);
        // Flow12 enters zone 2 at zone 1's temperature, Flow21 zone 1 at zone 2's.
        const Real flow = s == 1 ? HourlyValue(e.Flow12, h, 0) : HourlyValue(e.Flow21, h, 0);
        if (flow > 0)
            zone.Step.Conductances.push_back(
                {AirFlowConductance(flow), other.Air.AirTemperature()});
        zone.Step.NeedsIteration = true;
    }
    return StepStatus::Ok;
}

StepStatus AdjacentKindStep::Finish(ZoneRun &zone, const StepFrame &) {
    const Real x = zone.AirResult.airTemperature, y = zone.AirResult.radiantTemperature;
    for (AdjacentFace &f : zone.AdjacentFaces) {
        AdjacentRun &e = *f.Element;
        if (!e.Active)
            continue;
        const ZoneRun &other = *e.Zones[1 - f.Side];
        const SurfaceDrive own{x, y, e.Absorbed[f.Side]};
        const SurfaceDrive far{other.Air.AirTemperature(), other.AirResult.radiantTemperature,
                               e.Absorbed[1 - f.Side]};
        if (Failed(f.Side == 0 ? e.Kernel.Step(own, far) : e.Kernel.Step(far, own)))
            return StepStatus::Failed;
    }
    return StepStatus::Ok;
}

void AdjacentKindStep::Commit(ZoneRun &zone, const StepFrame &frame) {
    Real layerW = 0;
    for (AdjacentFace &f : zone.AdjacentFaces) {
        AdjacentRun &e = *f.Element;
        if (!e.Active || e.CommittedStep == zone.Summary.Steps)
            continue;
        e.CommittedStep = zone.Summary.Steps;
        e.Kernel.Commit();
        const SurfaceFlows a = e.Kernel.Flows(Side::A), b = e.Kernel.Flows(Side::B);
        const int h = ClampHourIndex(frame.Hour);
        const Real t1 = e.Zones[0]->Air.AirTemperature(), t2 = e.Zones[1]->Air.AirTemperature();
        e.Qabs1.push_back((a.absorbed + a.radiative) * e.Area);
        e.Qabs2.push_back((b.absorbed + b.radiative) * e.Area);
        e.Ts1.push_back(e.Kernel.SurfaceTemperature(Side::A));
        e.Ts2.push_back(e.Kernel.SurfaceTemperature(Side::B));
        e.Qc12.push_back(AirFlowConductance(HourlyValue(e.Flow12, h, 0)) * (t1 - t2));
        e.Qc21.push_back(AirFlowConductance(HourlyValue(e.Flow21, h, 0)) * (t2 - t1));
        e.QLayer.push_back(e.Kernel.LayerHeat());
        layerW += e.Area * e.Kernel.LayerHeat();
    }
    zone.Summary.LayerJ += layerW * frame.StepSeconds;
}

} // namespace kv
