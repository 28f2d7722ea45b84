#include "core/engine/Steps.h"

#include "core/engine/AirExchangeStep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "core/base/RealBits.h"
#include "core/engine/LayeredSteps.h"
#include "core/engine/WindowStep.h"

namespace kv {

void OpaqueKindStep::ClearResults(ZoneRun &zone) {
    for (OpaqueRun &e : zone.Opaque) {
        e.FproSeries.clear();
        e.QAbsSiSeries.clear();
        e.TSurfaceSiSeries.clear();
        e.TSurfaceSeSeries.clear();
        e.QLayerSeries.clear();
        for (auto &s : e.TempSeries)
            s.clear();
        e.Room = {};
    }
}

StepStatus OpaqueKindStep::Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) {
    const std::size_t hours = steps / static_cast<std::size_t>(std::max(1, settings.StepsPerHour));
    for (OpaqueRun &e : zone.Opaque) {
        e.Active = false;
        if (!(e.Area > 0))
            continue; // an element without area takes no part in the balance
        if (e.Kernel.BuildFromLayers(e.Layers, zone.StartTemperature) != ConductionStatus::Ok)
            return StepStatus::Failed;
        e.Kernel.SetTimeStep(settings.StepSeconds());
        for (TemperedNode &n : e.Tempered)
            n.SourceFlux = 0;
        e.Kernel.SetFilm(Side::A, InsideFilm(settings, e.Hci, e.EpsI, zone.StartTemperature));
        e.OutFilm = {e.HceFixed, 0};
        e.Kernel.SetFilm(Side::B, e.OutFilm);
        e.TFaceIa = e.TFaceIb = e.TFaceEa = e.TFaceEb = zone.StartTemperature;
        e.StartStoredHeat = e.Kernel.StoredHeatCommitted();
        e.SumFpro = e.SumQAbsSi = e.SumTsi = e.SumTse = e.SumQLayer = 0;
        e.SolarWeightPerArea = e.SolarWeight / e.Area;
        e.AreaFinite = std::isfinite(e.Area);
        e.RadiantView = RadiantWeightsOf(e.VfSky, e.VfGround);
        e.InsideFactor = InsideRadiativeFactor(e.EpsI);
        e.OutsideFactor = RadiativeFactor(e.EpsE);
        const Film inside = e.Kernel.GetFilm(Side::A);
        e.InsideSurface = {e.Area, inside.convective, inside.radiative, {}};
        ReserveAll(hours, e.FproSeries, e.QAbsSiSeries, e.TSurfaceSiSeries, e.TSurfaceSeSeries,
                   e.QLayerSeries);
        if (e.SaveLayerTemps) {
            e.TempSeries.resize(e.Kernel.NodeCount());
            for (auto &s : e.TempSeries)
                ReserveSeries(s, hours);
        } else {
            e.TempSeries.clear();
        }
        e.Active = true;
    }
    return StepStatus::Ok;
}

namespace {

// Whether the part's hours are all within the year: their entries are then one run, and no hour
// needs to be clamped.
bool PartWithinYear(int startHour, std::size_t hours) {
    return startHour >= 0 && static_cast<long long>(startHour) + static_cast<long long>(hours) <=
                                 static_cast<long long>(HoursPerYear);
}

// Writes hour `h` of a year. A year the allocation builds grows from its reserved room in the
// order the parts write it: no hour of it is zeroed only to be written again.
void PutHour(std::vector<Real> &year, std::size_t h, Real value) {
    if (h < year.size()) {
        year[h] = value;
        return;
    }
    if (h > year.size())
        year.resize(h); // hours before the period, which the allocation does not reach
    year.push_back(value);
}

// Hours [first, first + count) of a year from `values`, the year growing as in PutHour.
void PutHours(std::vector<Real> &year, std::size_t first, std::size_t count, const Real *values) {
    if (year.size() < first)
        year.resize(first);
    const std::size_t inPlace = std::min(count, year.size() - first);
    std::copy_n(values, inPlace, year.begin() + static_cast<std::ptrdiff_t>(first));
    year.insert(year.end(), values + inPlace, values + count);
}

// The part's hours of one plane, its lying flat decided once for them; the shares are the
// loop's own copy, which no store to the years can change.
template <bool Flat>
void AllocatePlaneHours(const PlaneShares plane, int startHour, std::span<const SolarHour> hours,
                        std::vector<Real> &beam, std::vector<Real> &diffuse) {
    if (!PartWithinYear(startHour, hours.size())) {
        for (std::size_t k = 0; k < hours.size(); ++k) {
            const auto h = static_cast<std::size_t>(ClampHourIndex(startHour + static_cast<int>(k)));
            const PlaneIrradiance irr = IrradianceOnPlaneOf<Flat>(hours[k].Sun, hours[k].Sky, plane);
            PutHour(beam, h, irr.beam);
            PutHour(diffuse, h, irr.diffuse);
        }
        return;
    }
    // A week at a time on the stack, then into each year in one piece.
    constexpr std::size_t Week = 168;
    std::array<Real, Week> b, d;
    for (std::size_t from = 0; from < hours.size(); from += Week) {
        const std::size_t count = std::min(Week, hours.size() - from);
        for (std::size_t k = 0; k < count; ++k) {
            const SolarHour &sh = hours[from + k];
            const PlaneIrradiance irr = IrradianceOnPlaneOf<Flat>(sh.Sun, sh.Sky, plane);
            b[k] = irr.beam;
            d[k] = irr.diffuse;
        }
        const std::size_t first = static_cast<std::size_t>(startHour) + from;
        PutHours(beam, first, count, b.data());
        PutHours(diffuse, first, count, d.data());
    }
}

} // namespace

void PlaneSharing::Allocate(const PlaneShares &plane, const RunSettings &settings,
                            std::span<const SolarHour> hours, std::vector<Real> &beam,
                            std::vector<Real> &diffuse) {
    const PlaneKey key{BitsOf(plane.plane.azimuth), BitsOf(plane.plane.slope),
                       BitsOf(plane.reflected)};
    const auto source = std::find_if(sources_.begin(), sources_.end(), [&](const Source &p) {
        return p.key == key && p.beam != &beam;
    });
    if (source != sources_.end()) {
        // Hours beyond the year's end are clamped to its last: the last of them decides there,
        // in the source as here.
        const std::vector<Real> &fromBeam = *source->beam, &fromDiffuse = *source->diffuse;
        if (PartWithinYear(settings.StartHour, hours.size())) {
            const auto first = static_cast<std::size_t>(settings.StartHour);
            PutHours(beam, first, hours.size(), fromBeam.data() + first);
            PutHours(diffuse, first, hours.size(), fromDiffuse.data() + first);
            return;
        }
        for (std::size_t k = 0; k < hours.size(); ++k) {
            const auto h =
                static_cast<std::size_t>(ClampHourIndex(settings.StartHour + static_cast<int>(k)));
            PutHour(beam, h, fromBeam[h]);
            PutHour(diffuse, h, fromDiffuse[h]);
        }
        return;
    }
    sources_.push_back({key, &beam, &diffuse});
    if (LiesFlat(plane.plane))
        AllocatePlaneHours<true>(plane, settings.StartHour, hours, beam, diffuse);
    else
        AllocatePlaneHours<false>(plane, settings.StartHour, hours, beam, diffuse);
}

void OpaqueKindStep::AllocateIrradiance(ZoneRun &zone, const RunSettings &settings,
                                        std::span<const SolarHour> hours, bool recalcAll,
                                        PlaneSharing &planes) {
    for (OpaqueRun &e : zone.Opaque) {
        if (!recalcAll && !e.RecalcIrradiance && HoldsIrradianceYear(e))
            continue;
        const PlaneShares plane =
            MakePlaneShares(MakeSurfacePlane(e.Azimuth, e.Tilt), settings.GroundReflectance);
        planes.Allocate(plane, settings, hours, e.IrrBeam, e.IrrDiffuse);
    }
}

namespace {

// The step's shaded fraction and the sun the outer surface absorbs under it.
void ShadeOutside(OpaqueRun &e, Real shading) {
    e.FproNow = std::clamp<Real>(shading, 0, 1);
    e.OutsideDrive.absorbedFlux =
        e.AlphaE * ((1 - e.FproNow) * e.BeamNow + e.FSkyHorizon * e.DiffuseNow);
}

} // namespace

StepStatus OpaqueKindStep::BeginHour(ZoneRun &zone, const RunSettings &settings,
                                     const StepFrame &frame) {
    const int h = ClampHourIndex(frame.Hour);
    for (OpaqueRun &e : zone.Opaque) {
        if (!e.Active)
            continue;
        e.BeamNow = e.IrrBeam[h];
        e.DiffuseNow = e.IrrDiffuse[h];
        // The steps of the hour evict the year's irradiance from the cache before the next
        // hour reads it: fetch a few hours ahead, within the hours the series holds.
        const auto ahead = static_cast<std::size_t>(h) + 8;
        __builtin_prefetch(e.IrrBeam.data() + std::min(ahead, e.IrrBeam.size() - 1));
        __builtin_prefetch(e.IrrDiffuse.data() + std::min(ahead, e.IrrDiffuse.size() - 1));
        if (!(e.BeamNow + e.DiffuseNow <= SolarIrradianceLimit))
            return StepStatus::SolarError;
        // The simulated hour J = h + 1 reads the film of entry J - 1.
        const Real hce = HourlyValue(e.HceHourly, h, e.HceFixed);
        e.OutRadiant =
            OutsideRadiantTemperature(e.RadiantView, frame.SkyTemperature, frame.EnvTemperature);
        const Film film =
            OutsideFilmOfFactor(settings, hce, e.OutsideFactor, frame.Te, e.OutRadiant);
        e.OutsideDrive = {frame.Te, e.OutRadiant, 0};
        e.Kernel.DriveBChanged();
        // The hour's shading and its neighbours' (StepShading); the indexes are clamped to the
        // year.
        e.ShadeBefore = HourlyValue(e.ShadingFactor, frame.Hour - 1, 0);
        e.ShadeHour = HourlyValue(e.ShadingFactor, frame.Hour, 0);
        e.ShadeAfter = HourlyValue(e.ShadingFactor, frame.Hour + 1, 0);
        // Equal entries give every step of the hour the same shading and absorbed flux.
        e.OutsideFluxSteady = frame.StepsPerHour > 1 &&
                              StepShadingIsSteady(e.ShadeBefore, e.ShadeHour, e.ShadeAfter);
        if (e.OutsideFluxSteady)
            ShadeOutside(e, e.ShadeHour);
        // OutFilm and InsideSurface hold the kernel's films: compared here, not again in it.
        if (film.convective != e.OutFilm.convective || film.radiative != e.OutFilm.radiative) {
            e.OutFilm = film;
            e.Kernel.ChangeFilm(Side::B, film);
        }
        if (settings.LongWaveInside) {
            // Linearised about the mean of the surface and the radiant temperature of the last
            // step, once an hour: the step itself stays linear and exactly coupled.
            const Real tm = (e.Kernel.CommittedSurfaceTemperature(Side::A) +
                             zone.AirResult.radiantTemperature) /
                            2;
            const Film inside = InsideFilmOfFactor(settings, e.Hci, e.InsideFactor, tm);
            if (inside.radiative != e.InsideSurface.radiative) {
                e.Kernel.ChangeFilm(Side::A, inside);
                e.InsideSurface.convective = inside.convective;
                e.InsideSurface.radiative = inside.radiative;
            }
        }
    }
    return StepStatus::Ok;
}

StepStatus OpaqueKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &frame) {
    const ZoneStepInputs &in = zone.Step;
    const Real solarPerWeight =
        zone.FsiWeightTotal > 0 ? in.TransmittedSolar / zone.FsiWeightTotal : 0;
    const Real gainPerAreaEps = zone.AreaEpsTotal > 0 ? in.RadiativeGains / zone.AreaEpsTotal : 0;
    SurfaceDrive inside{zone.Air.AirTemperature(), zone.AirResult.radiantTemperature, 0};
    const Real middle = frame.EndFraction - Real(0.5) / frame.StepsPerHour;
    const Real controllingAir = zone.Air.CommittedAirTemperature();
    for (OpaqueRun &e : zone.Opaque) {
        if (!e.Active)
            continue;
        if (!e.Tempered.empty())
            ApplyTemperedNodes(e.Kernel, e.Tempered, e.Area, frame.Hour, controllingAir);
        if (!e.OutsideFluxSteady)
            ShadeOutside(e, StepShading(e.ShadeBefore, e.ShadeHour, e.ShadeAfter, middle));
        inside.absorbedFlux = solarPerWeight * e.SolarWeightPerArea + gainPerAreaEps * e.EpsI;
        // The surface is copied whole (area and films stay) and its coupling written in place.
        zone.Step.Surfaces.push_back(e.InsideSurface);
        // A failed step ends the run: the zone's inputs of the iteration are not read again.
        const ConductionStatus st =
            e.Kernel.BeginCoupledStepA(inside, e.OutsideDrive, zone.Step.Surfaces.back().coupling);
        if (st != ConductionStatus::Ok && st != ConductionStatus::NotConverged)
            return StepStatus::Failed;
        // The surface's films are the kernel's inside film (BeginHour sets both together), so
        // the kernel knows whether the surface holds.
        if (e.Kernel.CouplingBetasHeld())
            ++zone.Step.HeldSurfaces;
        if (!e.Kernel.Linear())
            zone.Step.NeedsIteration = true;
    }
    return StepStatus::Ok;
}

StepStatus OpaqueKindStep::Finish(ZoneRun &zone, const StepFrame &) {
    for (OpaqueRun &e : zone.Opaque) {
        if (!e.Active)
            continue;
        const ConductionStatus st = e.Kernel.FinishCoupledStep(zone.AirResult.airTemperature,
                                                               zone.AirResult.radiantTemperature);
        if (st != ConductionStatus::Ok && st != ConductionStatus::NotConverged)
            return StepStatus::Failed;
    }
    return StepStatus::Ok;
}

void OpaqueKindStep::Commit(ZoneRun &zone, const StepFrame &frame) {
    const bool lastOfHour = frame.SubStep + 1 >= frame.StepsPerHour;
    Real outsideW = 0, layerW = 0;
    // A wall without layer heat adds +0 to sums that start at +0 (and so are never -0): they
    // stay as they are.
    const auto layered = [](const OpaqueRun &e) {
        return !(e.Kernel.LayerHeatNil() && e.AreaFinite);
    };
    if (frame.StepsPerHour == 1) {
        // The hour's mean is the step's value.
        for (OpaqueRun &e : zone.Opaque) {
            if (!e.Active)
                continue;
            e.Kernel.Commit();
            const ConductionElement::Faces faces = e.Kernel.LatestFaces();
            const SurfaceFlows &in = faces.flows[0];
            const Real qLayer = e.Kernel.LayerHeat();
            const std::size_t at =
                NextSeriesValue(e.Room, e.FproSeries, e.QAbsSiSeries, e.TSurfaceSiSeries,
                                e.TSurfaceSeSeries, e.QLayerSeries, e.TempSeries);
            e.FproSeries[at] = e.FproNow;
            e.QAbsSiSeries[at] = in.absorbed + in.radiative;
            e.TSurfaceSiSeries[at] = faces.temperature[0];
            e.TSurfaceSeSeries[at] = faces.temperature[1];
            e.QLayerSeries[at] = qLayer;
            for (std::size_t n = 0; n < e.TempSeries.size(); ++n)
                e.TempSeries[n][at] = e.Kernel.NodeTemperature(n);
            outsideW += e.Area * faces.flows[1].conducted;
            if (layered(e))
                layerW += e.Area * qLayer;
        }
    } else {
        // No series grows within the hour: the sums of the walls stay in registers.
        for (OpaqueRun &e : zone.Opaque) {
            if (!e.Active)
                continue;
            e.Kernel.Commit();
            const ConductionElement::Faces faces = e.Kernel.LatestFaces();
            const SurfaceFlows &in = faces.flows[0];
            e.SumFpro += e.FproNow;
            e.SumQAbsSi += in.absorbed + in.radiative;
            e.SumTsi += faces.temperature[0];
            e.SumTse += faces.temperature[1];
            outsideW += e.Area * faces.flows[1].conducted;
            if (layered(e)) {
                const Real qLayer = e.Kernel.LayerHeat();
                e.SumQLayer += qLayer;
                layerW += e.Area * qLayer;
            }
        }
        if (lastOfHour) {
            const Real perStep = static_cast<Real>(1) / frame.StepsPerHour;
            for (OpaqueRun &e : zone.Opaque) {
                if (!e.Active)
                    continue;
                const std::size_t at =
                    NextSeriesValue(e.Room, e.FproSeries, e.QAbsSiSeries, e.TSurfaceSiSeries,
                                    e.TSurfaceSeSeries, e.QLayerSeries, e.TempSeries);
                e.FproSeries[at] = e.SumFpro * perStep;
                e.QAbsSiSeries[at] = e.SumQAbsSi * perStep;
                e.TSurfaceSiSeries[at] = e.SumTsi * perStep;
                e.TSurfaceSeSeries[at] = e.SumTse * perStep;
                e.QLayerSeries[at] = e.SumQLayer * perStep;
                e.SumFpro = 0;
                e.SumQAbsSi = 0;
                e.SumTsi = 0;
                e.SumTse = 0;
                e.SumQLayer = 0;
                for (std::size_t n = 0; n < e.TempSeries.size(); ++n)
                    e.TempSeries[n][at] = e.Kernel.NodeTemperature(n);
            }
        }
    }
    zone.Summary.OutsideSurfacesJ += outsideW * frame.StepSeconds;
    zone.Summary.LayerJ += layerW * frame.StepSeconds;
}

// The surface temperatures of the last two committed steps, from the kernel's two states rather
// than shifted after every step.
void OpaqueKindStep::EndRun(ZoneRun &zone) {
    for (OpaqueRun &e : zone.Opaque) {
        if (e.Room.Room > e.Room.Written)
            CloseSeriesRoom(e.Room, e.FproSeries, e.QAbsSiSeries, e.TSurfaceSiSeries,
                            e.TSurfaceSeSeries, e.QLayerSeries, e.TempSeries);
        if (!e.Active)
            continue;
        e.TFaceIa = e.Kernel.PreviousSurfaceTemperature(Side::A);
        e.TFaceIb = e.Kernel.CommittedSurfaceTemperature(Side::A);
        e.TFaceEa = e.Kernel.PreviousSurfaceTemperature(Side::B);
        e.TFaceEb = e.Kernel.CommittedSurfaceTemperature(Side::B);
    }
}

// ---------------------------------------------------------------------------------------------

const KindSteps &DefaultKindSteps() {
    static OpaqueKindStep opaque;
    static AirExchangeKindStep airExchange;
    static WindowKindStep windows;
    static GroundKindStep ground;
    static InnerKindStep inner;
    static AdjacentKindStep adjacent;
    static const KindSteps steps = [] {
        KindSteps s{};
        s[static_cast<std::size_t>(KindSlot::AirExchange)] = &airExchange;
        s[static_cast<std::size_t>(KindSlot::Opaque)] = &opaque;
        s[static_cast<std::size_t>(KindSlot::Windows)] = &windows;
        s[static_cast<std::size_t>(KindSlot::Ground)] = &ground;
        s[static_cast<std::size_t>(KindSlot::Inner)] = &inner;
        s[static_cast<std::size_t>(KindSlot::Adjacent)] = &adjacent;
        return s;
    }();
    return steps;
}

} // namespace kv
