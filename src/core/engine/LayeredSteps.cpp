/*
 * Steps three kinds of layered elements through a run: ground elements, inner elements lying in
 * one zone, and elements between two zones. Preparing builds a conduction kernel per wall section
 * and reserves the result series; each hour may then renew the films and forced sublayers. Within
 * a step, beginning reduces each element to face couplings that are linear in the zone
 * temperatures, which the zone solver reads from the zone's step data. Finishing puts the solved
 * temperatures back into the kernels, and this pair may be repeated before one commit advances the
 * state, writes the series and adds to the heat balance. The drives or absorbed heat stored at the
 * beginning must still stand when the step is finished. An element without a section of positive
 * area stays inactive and is passed over.
 */
#include "core/engine/LayeredSteps.h"

#include <algorithm>

namespace kv {

namespace {

// A kernel that ran out of iterations is not a failure: the step goes on with the values it
// reached.
bool Failed(ConductionStatus st) {
    return st != ConductionStatus::Ok && st != ConductionStatus::NotConverged;
}

// Radiation reaching a face: its share of the transmitted solar and of the radiative gains.
struct ZoneShares {
    // W per unit of solar weight, and W per m2 of area times emissivity. A face multiplies the
    // first by its weight over its area, and the second by its emissivity, to get W/m2.
    Real SolarPerWeight = 0, GainPerAreaEps = 0;
};
// A zone whose faces carry no solar weight or no emissive area gets a share of 0 instead of a
// division by zero.
ZoneShares SharesOf(const ZoneRun &zone) {
    const ZoneStepInputs &in = zone.Step;
    return {zone.FsiWeightTotal > 0 ? in.TransmittedSolar / zone.FsiWeightTotal : 0,
            zone.AreaEpsTotal > 0 ? in.RadiativeGains / zone.AreaEpsTotal : 0};
}

// The face sees the zone itself: its air term is x with factor 1 and its radiant term is y with
// factor 1, with no constants.
AffineDrive ZoneDrive(Real absorbed) { return {0, 1, 0, 0, 0, 1, absorbed}; }
// Without x and y factors the drive enters only the constant part of the couplings, so the zone
// solver sees it as a given load.
AffineDrive FixedDrive(Real air, Real radiant, Real absorbed) {
    return {air, 0, 0, radiant, 0, 0, absorbed};
}

// After a warm-up the balance starts again from the state reached.
void RestartBalance(std::vector<LayeredSection> &sections) {
    for (LayeredSection &s : sections)
        s.StartStoredHeat = s.Kernel.StoredHeatCommitted();
}

// Every section's kernel at the start temperature, with the element's films.
bool PrepareSections(std::vector<LayeredSection> &sections, Real start, const RunSettings &settings,
                     const Film &a, const Film &b) {
    // The test is written as a negation so that a NaN area is skipped too. A skipped section's
    // kernel is never built, which is why the later loops over sections repeat the test.
    for (LayeredSection &s : sections) {
        if (!(s.Area > 0))
            continue;
        if (s.Kernel.BuildFromLayers(s.Layers, start) != ConductionStatus::Ok)
            return false;
        s.Kernel.SetTimeStep(settings.StepSeconds());
        s.Kernel.SetFilm(Side::A, a);
        s.Kernel.SetFilm(Side::B, b);
        // The tempered nodes belong to the element and outlast a run, so a flux left in them is
        // cleared before the first step.
        for (TemperedNode &n : s.Tempered)
            n.SourceFlux = 0;
        // A forced sublayer is held only in hours that give it a value.
        for (const ForcedNode &f : s.Forced)
            s.Kernel.SetForced(f.Node, false, 0);
        // Taken at the uniform start temperature; a warm-up replaces it through RestartBalance.
        s.StartStoredHeat = s.Kernel.StoredHeatCommitted();
    }
    return true;
}

// The film drive h_c T_air + h_r T_rad of an affine face drive, as constant, x and y terms.
struct Affine {
    // c is in W/m2, x and y in W/(m2 K).
    Real c = 0, x = 0, y = 0;
};
// With films of 2.5 convective and 5 radiative, a face that sees the zone gives c = 0, x = 2.5, y
// = 5; a face held at 10 degC gives c = 75 and x = y = 0. Absorbed heat is left out here: it
// reaches the coupling through the drives passed to BeginTwoSidedStep.
Affine FilmDrive(const Film &f, const AffineDrive &d) {
    return {f.convective * d.air0 + f.radiative * d.rad0,
            f.convective * d.airX + f.radiative * d.radX,
            f.convective * d.airY + f.radiative * d.radY};
}

// Begins every section's step with both faces coupled, the tempered layers set by the step-start
// air of the controlling zone; the faces' couplings to the zone are the sections' couplings
// weighted by area. `guessX`, `guessY`: the zone's latest temperatures (phase change only).
bool BeginSections(std::vector<LayeredSection> &sections, Real area, const AffineDrive &a,
                   const AffineDrive &b, Real guessX, Real guessY, int hour, Real controllingAir,
                   SurfaceCoupling &faceA, SurfaceCoupling &faceB, bool &linear) {
    // The sums below add onto these couplings, and the caller's surfaces keep them from one pass
    // to the next, so they must start from zero.
    faceA = faceB = {};
    const SurfaceDrive ga = a.At(guessX, guessY), gb = b.At(guessX, guessY);
    for (LayeredSection &s : sections) {
        if (!(s.Area > 0))
            continue;
        // Applied before the kernel begins its step, so that the coupling it returns already holds
        // the tempering.
        if (!s.Tempered.empty())
            ApplyTemperedNodes(s.Kernel, s.Tempered, s.Area, hour, controllingAir);
        if (Failed(s.Kernel.BeginTwoSidedStep(ga, gb, s.Coupling)))
            return false;
        // Only ever turned from true to false here, so one non-linear section marks the whole
        // element; the caller passes it in as true.
        linear = linear && s.Kernel.Linear();
        // Read from the kernel, so these are the films last set there, including the hourly
        // relinearised ones.
        const Affine da = FilmDrive(s.Kernel.GetFilm(Side::A), a);
        const Affine db = FilmDrive(s.Kernel.GetFilm(Side::B), b);
        // The area is the sum of the stepped sections', so the weights add up to 1: sections of 3
        // and 1 m2 weigh 0.75 and 0.25.
        const Real w = s.Area / area;
        const TwoSidedCoupling &c = s.Coupling;
        // Each face responds as alpha + onA * driveA + onB * driveB. Putting in drive = c + x *
        // air + y * radiant and collecting terms gives the three sums. With onA = 0.1, onB = 0.02
        // and both faces seeing the zone air through a film of 2.5, betaAir is 0.25 + 0.05 = 0.3.
        // The cross term carries what passes through the wall, so it must not be dropped.
        for (int side = 0; side < 2; ++side) {
            SurfaceCoupling &f = side == 0 ? faceA : faceB;
            f.alpha += w * (c.alpha[side] + c.onA[side] * da.c + c.onB[side] * db.c);
            f.betaAir += w * (c.onA[side] * da.x + c.onB[side] * db.x);
            f.betaRadiant += w * (c.onA[side] * da.y + c.onB[side] * db.y);
        }
    }
    return true;
}

// Solves the sections at the final drives but commits nothing, so the step can still be begun
// again with better temperatures.
bool FinishSections(std::vector<LayeredSection> &sections, const SurfaceDrive &a,
                    const SurfaceDrive &b) {
    for (LayeredSection &s : sections)
        if (s.Area > 0 && Failed(s.Kernel.FinishTwoSidedStep(a, b)))
            return false;
    return true;
}

// The sublayer temperatures of the first section, one series per sublayer, for the
// layer-temperature view of the element's editor: made and reserved with the element's other
// series before the hour loop (none where they are not kept), written after each commit at `at`.
void ReserveLayerTemps(bool save, const std::vector<LayeredSection> &sections,
                       std::vector<std::vector<Real>> &series, std::size_t steps) {
    if (!save || sections.empty()) {
        series.clear();
        return;
    }
    // The node count comes from the built kernel, so this has to run after PrepareSections.
    series.resize(sections.front().Kernel.NodeCount());
    for (std::vector<Real> &s : series)
        ReserveSeries(s, steps);
}
void StoreLayerTemps(const std::vector<LayeredSection> &sections,
                     std::vector<std::vector<Real>> &series, std::size_t at) {
    // Empty series are the sign that layer temperatures are not kept, so no flag is needed here.
    if (series.empty())
        return;
    const ConductionElement &k = sections.front().Kernel;
    for (std::size_t n = 0; n < series.size(); ++n)
        series[n][at] = k.NodeTemperature(n);
}
// After a warm-up the series start again, each keeping its room; an element that keeps none
// has none.
void RestartLayerTemps(bool save, std::vector<std::vector<Real>> &series) {
    if (!save)
        series.clear();
    for (std::vector<Real> &s : series)
        s.clear();
}

// Area-weighted sums over the sections after the commit.
struct SectionSums {
    // Absorbed sun and gains plus the long-wave exchange of the face; convection is not part of
    // it.
    Real QabsA = 0, QabsB = 0; // W
    Real TsA = 0, TsB = 0;     // degC (area-weighted means)
    Real ConductedA = 0, ConductedB = 0; // W into the element at face A, at face B
    Real LayerW = 0;           // W
};
// Advances the kernels to the end of the step, so it may run only once per step, after the last
// finish. The flows and temperatures are read after the commit.
SectionSums CommitSections(std::vector<LayeredSection> &sections, Real area) {
    SectionSums m;
    for (LayeredSection &s : sections) {
        if (!(s.Area > 0))
            continue;
        s.Kernel.Commit();
        const SurfaceFlows a = s.Kernel.Flows(Side::A), b = s.Kernel.Flows(Side::B);
        m.QabsA += (a.absorbed + a.radiative) * s.Area;
        m.QabsB += (b.absorbed + b.radiative) * s.Area;
        // Holds degC times m2 until the division after the loop: 3 m2 at 20 degC and 1 m2 at 16
        // degC sum to 76, and over 4 m2 the mean is 19 degC. The heat flows stay sums in W.
        m.TsA += s.Kernel.SurfaceTemperature(Side::A) * s.Area;
        m.TsB += s.Kernel.SurfaceTemperature(Side::B) * s.Area;
        m.ConductedA += a.conducted * s.Area;
        m.ConductedB += b.conducted * s.Area;
        m.LayerW += s.Kernel.LayerHeat() * s.Area;
    }
    m.TsA /= area;
    m.TsB /= area;
    return m;
}

// The area-weighted committed temperature of one face over the sections.
Real CommittedFace(const std::vector<LayeredSection> &sections, Real area, Side side) {
    // Uses the committed temperature, the one at the end of the last completed step, so the result
    // does not depend on passes still in progress.
    Real sum = 0;
    for (const LayeredSection &s : sections)
        if (s.Area > 0)
            sum += s.Area * s.Kernel.CommittedSurfaceTemperature(side);
    return sum / area;
}

// With the long-wave exchange on, a face's radiative film is linearised once an hour about the
// mean of its last committed temperature and its zone's radiant temperature (design note 2.5),
// as for the external elements; the step stays linear. Returns the face's film.
Film RelinearisedFilm(std::vector<LayeredSection> &sections, Real area, Side side,
                      const RunSettings &settings, Real hc, Real eps, Real radiant) {
    // A face last at 18 degC in a zone with a radiant temperature of 22 degC is linearised about
    // 20 degC.
    const Real tm = (CommittedFace(sections, area, side) + radiant) / 2;
    const Film f = InsideFilm(settings, hc, eps, tm);
    // All sections of a face get the same film, so the one returned stands for the whole face. The
    // caller must store it, because the zone solver reads the element's own copy and not the
    // kernels'.
    for (LayeredSection &s : sections)
        if (s.Area > 0)
            s.Kernel.SetFilm(side, f);
    return f;
}

// Reads the kernels' current temperature rather than the committed one, so a linked element
// follows the passes of the step in progress.
Real InsideSurfaceTemperature(const GroundRun &g) {
    Real sum = 0;
    for (const LayeredSection &s : g.Sections)
        if (s.Area > 0)
            sum += s.Area * s.Kernel.SurfaceTemperature(Side::A);
    return sum / g.Area;
}

// The element's area is the sum of its stepped sections'.
bool SumSectionAreas(std::vector<LayeredSection> &sections, Real &area) {
    // Overwrites whatever area the element held. A false result makes the caller leave the element
    // inactive, which keeps the later divisions by this area away from zero.
    area = 0;
    for (const LayeredSection &s : sections)
        if (s.Area > 0)
            area += s.Area;
    return area > 0;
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
        RestartLayerTemps(g.SaveLayerTemps, g.TempSeries);
        // The room counts the values written to the series, so it must be reset together with
        // them.
        g.Room = {};
        RestartBalance(g.Sections);
    }
}

// Sets Active last, once kernels, faces and series are all in place; a kernel that cannot be built
// fails the whole zone.
StepStatus GroundKindStep::Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) {
    for (GroundRun &g : zone.Ground) {
        g.Active = false;
        if (!SumSectionAreas(g.Sections, g.Area)) {
            g.TempSeries.clear();
            continue;
        }
        const Film inside = InsideFilm(settings, g.Hsi, g.EpsI, zone.StartTemperature);
        // By default the boundary film is purely convective, so the radiant half of that face's
        // drive is multiplied by zero. Kind 4 has its second face in the zone as well and gets an
        // inside film; kind 5 has no film at all and passes no heat there.
        Film boundary{g.Hse, 0};
        if (g.BoundKind == 4)
            boundary = InsideFilm(settings, g.Hse, g.EpsI, zone.StartTemperature);
        else if (g.BoundKind == 5)
            boundary = {0, 0};
        if (!PrepareSections(g.Sections, zone.StartTemperature, settings, inside, boundary))
            return StepStatus::Failed;
        // The couplings start empty and are filled at the beginning of each pass.
        g.Inside = {g.Area, inside.convective, inside.radiative, {}};
        g.Boundary = {g.Area, boundary.convective, boundary.radiative, {}};
        ReserveAll(steps, g.QsiSeries, g.TsiSeries, g.TsbSeries, g.QLayerSeries);
        ReserveLayerTemps(g.SaveLayerTemps, g.Sections, g.TempSeries, steps);
        g.Active = true;
    }
    return StepStatus::Ok;
}

StepStatus GroundKindStep::BeginHour(ZoneRun &zone, const RunSettings &settings,
                                     const StepFrame &) {
    // Without the long-wave exchange the films set at preparation hold for the whole run.
    if (!settings.LongWaveInside)
        return StepStatus::Ok;
    const Real radiant = zone.AirResult.radiantTemperature;
    for (GroundRun &g : zone.Ground) {
        if (!g.Active)
            continue;
        const Film a =
            RelinearisedFilm(g.Sections, g.Area, Side::A, settings, g.Hsi, g.EpsI, radiant);
        // The zone solver weighs the face with these values while the kernels use their own, so
        // both have to change together.
        g.Inside.convective = a.convective;
        g.Inside.radiative = a.radiative;
        // Other boundary kinds do not face the zone, so their film stays as prepared.
        if (g.BoundKind == 4) {
            const Film b =
                RelinearisedFilm(g.Sections, g.Area, Side::B, settings, g.Hse, g.EpsI, radiant);
            g.Boundary.convective = b.convective;
            g.Boundary.radiative = b.radiative;
        }
    }
    return StepStatus::Ok;
}

StepStatus GroundKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &frame) {
    const ZoneShares shares = SharesOf(zone);
    // Two different air temperatures: the committed one steers branches and tempering and stays
    // the same in every pass of the step, while the latest one below only serves as a starting
    // guess.
    const Real stepStartAir = zone.Air.CommittedAirTemperature();
    const Real guessX = zone.Air.AirTemperature(), guessY = zone.AirResult.radiantTemperature;
    for (std::size_t i = 0; i < zone.Ground.size(); ++i) {
        GroundRun &g = zone.Ground[i];
        if (!g.Active)
            continue;
        // With 200 W of sun over a total weight of 4, a weight of 1 on 10 m2 takes 5 W/m2; with
        // 180 W of gains over 90 m2 of area times emissivity, an emissivity of 0.9 adds 1.8,
        // giving 6.8 W/m2.
        g.DriveA =
            ZoneDrive(shares.SolarPerWeight * g.Fsi / g.Area + shares.GainPerAreaEps * g.EpsI);
        switch (g.BoundKind) {
        case 1: {
            // The branch is taken at the step's start; the law is affine in the zone air.
            const Real t = g.TSel == 0 ? frame.Te : stepStartAir;
            // A temperature equal to TeSet takes the second pair. With TeSet = 0, M1 = 0.5 and B1
            // = 8, an outside temperature of -5 degC gives a boundary of 5.5 degC.
            const Real m = t < g.TeSet ? g.M1 : g.M2;
            const Real b = t < g.TeSet ? g.B1 : g.B2;
            // When the zone air selects the branch, it stays an unknown with factor m, so the
            // solver finds the boundary together with the zone's end-of-step temperature.
            g.DriveB = g.TSel == 0 ? FixedDrive(m * frame.Te + b, m * frame.Te + b, 0)
                                   : AffineDrive{b, m, 0, b, m, 0, 0};
            break;
        }
        case 2:
            // A mix of outside and zone air: with Fx = 0.6, 0 degC outside and 20 degC in the
            // zone, the boundary is at 8 degC.
            g.DriveB = {g.Fx * frame.Te, 1 - g.Fx, 0, g.Fx * frame.Te, 1 - g.Fx, 0, 0};
            break;
        case 3:
            // The boundary follows the zone air fully, as kind 2 would with Fx = 0. Its heat still
            // counts as boundary heat at the commit, since the face is not handed to the zone as a
            // surface.
            g.DriveB = {0, 1, 0, 0, 1, 0, 0};
            break;
        case 4:
            g.DriveB =
                ZoneDrive(shares.SolarPerWeight * g.Fsb / g.Area + shares.GainPerAreaEps * g.EpsI);
            break;
        case 5:
            // The film is zero for this kind, so the temperatures given here have no effect.
            g.DriveB = FixedDrive(0, 0, 0);
            break;
        case 12: {
            // The outside temperature stands in when the link is unset, out of range or points to
            // an inactive element.
            Real t = frame.Te;
            if (g.Linked >= 0 && static_cast<std::size_t>(g.Linked) < zone.Ground.size() &&
                zone.Ground[static_cast<std::size_t>(g.Linked)].Active)
                t = InsideSurfaceTemperature(zone.Ground[static_cast<std::size_t>(g.Linked)]);
            g.DriveB = FixedDrive(t, t, 0);
            // The linked temperature enters as a fixed number, not as an unknown of the zone
            // solve, so passes are needed for the two elements to agree.
            zone.Step.NeedsIteration = true;
            break;
        }
        default: {
            // The hourly value at the step's end, linear within the hour.
            const Real t0 = HourlyValue(g.Tb, frame.Hour, 0);
            const Real t1 = HourlyValue(g.Tb, frame.Hour + 1, 0);
            // With 10 degC this hour, 12 degC the next and a step that ends a quarter into the
            // hour, the boundary is at 10.5 degC.
            const Real t = t0 + (t1 - t0) * frame.EndFraction;
            g.DriveB = FixedDrive(t, t, 0);
        }
        }
        bool linear = true;
        if (!BeginSections(g.Sections, g.Area, g.DriveA, g.DriveB, guessX, guessY, frame.Hour,
                           stepStartAir, g.Inside.coupling, g.Boundary.coupling, linear))
            return StepStatus::Failed;
        // The surface is copied into the list, so this must follow BeginSections, which fills its
        // coupling. For kinds other than 4 the boundary reaches the zone only through the inside
        // face's coupling.
        zone.Step.Surfaces.push_back(g.Inside);
        if (g.BoundKind == 4)
            zone.Step.Surfaces.push_back(g.Boundary);
        if (!linear)
            zone.Step.NeedsIteration = true;
    }
    return StepStatus::Ok;
}

// Evaluates the drives stored by the last Begin at the solved temperatures, so both must belong to
// the same pass.
StepStatus GroundKindStep::Finish(ZoneRun &zone, const StepFrame &) {
    const Real x = zone.AirResult.airTemperature, y = zone.AirResult.radiantTemperature;
    for (GroundRun &g : zone.Ground)
        if (g.Active && !FinishSections(g.Sections, g.DriveA.At(x, y), g.DriveB.At(x, y)))
            return StepStatus::Failed;
    return StepStatus::Ok;
}

void GroundKindStep::Commit(ZoneRun &zone, const StepFrame &frame) {
    Real boundaryW = 0, layerW = 0;
    for (GroundRun &g : zone.Ground) {
        if (!g.Active)
            continue;
        const SectionSums m = CommitSections(g.Sections, g.Area);
        const std::size_t at = NextSeriesValue(g.Room, g.QsiSeries, g.TsiSeries, g.TsbSeries,
                                               g.QLayerSeries, g.TempSeries);
        g.QsiSeries[at] = m.QabsA;
        g.TsiSeries[at] = m.TsA;
        g.TsbSeries[at] = m.TsB;
        // The series holds W/m2 here, while the absorbed heat above is in W for the whole element.
        g.QLayerSeries[at] = m.LayerW / g.Area;
        StoreLayerTemps(g.Sections, g.TempSeries, at);
        // With kind 4 both faces lie in the zone, so heat through the second face is an exchange
        // within the zone and not a loss to the outside.
        if (g.BoundKind != 4)
            boundaryW += m.ConductedB;
        layerW += m.LayerW;
    }
    zone.Summary.OutsideSurfacesJ += boundaryW * frame.StepSeconds;
    zone.Summary.LayerJ += layerW * frame.StepSeconds;
}

void GroundKindStep::EndRun(ZoneRun &zone) {
    // Only series with reserved room left unfilled need closing; an element that wrote as much as
    // was reserved is left alone.
    for (GroundRun &g : zone.Ground)
        if (g.Room.Room > g.Room.Written)
            CloseSeriesRoom(g.Room, g.QsiSeries, g.TsiSeries, g.TsbSeries, g.QLayerSeries,
                            g.TempSeries);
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
        RestartLayerTemps(e.SaveLayerTemps, e.TempSeries);
        e.Room = {};
        RestartBalance(e.Sections);
    }
}

StepStatus InnerKindStep::Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) {
    for (InnerRun &e : zone.Inner) {
        e.Active = false;
        if (!SumSectionAreas(e.Sections, e.Area)) {
            e.TempSeries.clear();
            continue;
        }
        // Both faces lie in the same zone, so both get inside films, each with its own convective
        // coefficient and emissivity.
        const Film f1 = InsideFilm(settings, e.Hsi1, e.Eps1, zone.StartTemperature);
        const Film f2 = InsideFilm(settings, e.Hsi2, e.Eps2, zone.StartTemperature);
        if (!PrepareSections(e.Sections, zone.StartTemperature, settings, f1, f2))
            return StepStatus::Failed;
        e.Face1 = {e.Area, f1.convective, f1.radiative, {}};
        e.Face2 = {e.Area, f2.convective, f2.radiative, {}};
        ReserveAll(steps, e.Qabs1, e.Qabs2, e.Tsi1, e.Tsi2, e.Qlayer);
        ReserveLayerTemps(e.SaveLayerTemps, e.Sections, e.TempSeries, steps);
        e.Active = true;
    }
    return StepStatus::Ok;
}

StepStatus InnerKindStep::BeginHour(ZoneRun &zone, const RunSettings &settings,
                                    const StepFrame &frame) {
    const Real radiant = zone.AirResult.radiantTemperature;
    for (InnerRun &e : zone.Inner) {
        if (!e.Active)
            continue;
        if (settings.LongWaveInside) {
            const Film a =
                RelinearisedFilm(e.Sections, e.Area, Side::A, settings, e.Hsi1, e.Eps1, radiant);
            const Film b =
                RelinearisedFilm(e.Sections, e.Area, Side::B, settings, e.Hsi2, e.Eps2, radiant);
            e.Face1.convective = a.convective;
            e.Face1.radiative = a.radiative;
            e.Face2.convective = b.convective;
            e.Face2.radiative = b.radiative;
        }
        // Done whether or not the films are relinearised. A zero hour must also be passed on,
        // because it releases a sublayer held in the hour before: values of 35, 0 hold it for one
        // hour and then free it.
        for (LayeredSection &s : e.Sections)
            for (const ForcedNode &f : s.Forced) {
                const Real t = HourlyValue(f.Hourly, frame.Hour, 0);
                s.Kernel.SetForced(f.Node, t != 0, t);
            }
    }
    return StepStatus::Ok;
}

StepStatus InnerKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &frame) {
    const ZoneShares shares = SharesOf(zone);
    const Real stepStartAir = zone.Air.CommittedAirTemperature();
    const Real guessX = zone.Air.AirTemperature(), guessY = zone.AirResult.radiantTemperature;
    for (InnerRun &e : zone.Inner) {
        if (!e.Active)
            continue;
        e.DriveA =
            ZoneDrive(shares.SolarPerWeight * e.Fs1 / e.Area + shares.GainPerAreaEps * e.Eps1);
        e.DriveB =
            ZoneDrive(shares.SolarPerWeight * e.Fs2 / e.Area + shares.GainPerAreaEps * e.Eps2);
        // Reset for each element, so that one with phase change does not mark the others; the
        // zone's flag, once set, stays set.
        bool linear = true;
        if (!BeginSections(e.Sections, e.Area, e.DriveA, e.DriveB, guessX, guessY, frame.Hour,
                           stepStartAir, e.Face1.coupling, e.Face2.coupling, linear))
            return StepStatus::Failed;
        // Both faces go to the zone. Each coupling already holds the effect of the zone on the
        // opposite face, so the two together describe the whole element.
        zone.Step.Surfaces.push_back(e.Face1);
        zone.Step.Surfaces.push_back(e.Face2);
        if (!linear)
            zone.Step.NeedsIteration = true;
    }
    return StepStatus::Ok;
}

StepStatus InnerKindStep::Finish(ZoneRun &zone, const StepFrame &) {
    const Real x = zone.AirResult.airTemperature, y = zone.AirResult.radiantTemperature;
    for (InnerRun &e : zone.Inner)
        if (e.Active && !FinishSections(e.Sections, e.DriveA.At(x, y), e.DriveB.At(x, y)))
            return StepStatus::Failed;
    return StepStatus::Ok;
}

// Neither face touches the outside, so only the heat of the layers enters the zone's balance.
void InnerKindStep::Commit(ZoneRun &zone, const StepFrame &frame) {
    Real layerW = 0;
    for (InnerRun &e : zone.Inner) {
        if (!e.Active)
            continue;
        const SectionSums m = CommitSections(e.Sections, e.Area);
        const std::size_t at =
            NextSeriesValue(e.Room, e.Qabs1, e.Qabs2, e.Tsi1, e.Tsi2, e.Qlayer, e.TempSeries);
        e.Qabs1[at] = m.QabsA;
        e.Qabs2[at] = m.QabsB;
        e.Tsi1[at] = m.TsA;
        e.Tsi2[at] = m.TsB;
        e.Qlayer[at] = m.LayerW / e.Area;
        StoreLayerTemps(e.Sections, e.TempSeries, at);
        layerW += m.LayerW;
    }
    zone.Summary.LayerJ += layerW * frame.StepSeconds;
}

void InnerKindStep::EndRun(ZoneRun &zone) {
    for (InnerRun &e : zone.Inner)
        if (e.Room.Room > e.Room.Written)
            CloseSeriesRoom(e.Room, e.Qabs1, e.Qabs2, e.Tsi1, e.Tsi2, e.Qlayer, e.TempSeries);
}

// ---------------------------------------------------------------------------------------------
// Between zones

void AdjacentKindStep::ClearJoinedResults(VariantRun &run) {
    for (AdjacentRun &e : run.Adjacent) {
        e.Qabs1.clear();
        e.Qabs2.clear();
        e.Ts1.clear();
        e.Ts2.clear();
        e.Qc12.clear();
        e.Qc21.clear();
        e.QLayer.clear();
        e.Qsol.clear();
        e.Qto2.clear();
        RestartLayerTemps(e.SaveLayerTemps, e.TempSeries);
        // The window series have a room of their own, because they are written only for elements
        // that keep them.
        e.Room = e.WindowRoom = {};
        RestartBalance(e.Sections);
        // The heat sums must restart with the stored heat, or the element's balance would mix the
        // warm-up with the run.
        e.FaceJ[0] = e.FaceJ[1] = e.LayerJ = 0;
    }
}

StepStatus AdjacentKindStep::PrepareJoined(VariantRun &run, std::size_t steps) {
    const RunSettings &settings = run.Settings;
    for (AdjacentRun &e : run.Adjacent) {
        e.Active = false;
        // An element needs both zones, as pointers and as positions: the pointers serve its own
        // reads and writes, the positions tell the joined solver which zone is on the other side.
        if (!e.Zones[0] || !e.Zones[1] || e.Zone1 < 0 || e.Zone2 < 0 ||
            !SumSectionAreas(e.Sections, e.Area)) {
            e.TempSeries.clear();
            continue;
        }
        // One uniform temperature for the whole element: zones starting at 20 and 10 degC start it
        // at 15 degC, and both films are taken there as well.
        const Real start = (e.Zones[0]->StartTemperature + e.Zones[1]->StartTemperature) / 2;
        e.Films[0] = InsideFilm(settings, e.Hsi1, e.Eps1, start);
        e.Films[1] = InsideFilm(settings, e.Hsi2, e.Eps2, start);
        if (!PrepareSections(e.Sections, start, settings, e.Films[0], e.Films[1]))
            return StepStatus::Failed;
        ReserveAll(steps, e.Qabs1, e.Qabs2, e.Ts1, e.Ts2, e.Qc12, e.Qc21, e.QLayer);
        if (e.KeepWindowSeries)
            ReserveAll(steps, e.Qsol, e.Qto2);
        ReserveLayerTemps(e.SaveLayerTemps, e.Sections, e.TempSeries, steps);
        e.Absorbed[0] = e.Absorbed[1] = 0;
        e.Sun = 0;
        e.Active = true;
    }
    return StepStatus::Ok;
}

StepStatus AdjacentKindStep::BeginHourJoined(VariantRun &run, const StepFrame &) {
    const RunSettings &settings = run.Settings;
    if (!settings.LongWaveInside)
        return StepStatus::Ok;
    for (AdjacentRun &e : run.Adjacent) {
        if (!e.Active)
            continue;
        // Each face is linearised with the radiant temperature of its own zone, since the two can
        // differ widely.
        e.Films[0] = RelinearisedFilm(e.Sections, e.Area, Side::A, settings, e.Hsi1, e.Eps1,
                                      e.Zones[0]->AirResult.radiantTemperature);
        e.Films[1] = RelinearisedFilm(e.Sections, e.Area, Side::B, settings, e.Hsi2, e.Eps2,
                                      e.Zones[1]->AirResult.radiantTemperature);
    }
    return StepStatus::Ok;
}

StepStatus AdjacentKindStep::BeginJoined(VariantRun &run, const StepFrame &frame) {
    const int h = ClampHourIndex(frame.Hour);
    for (AdjacentRun &e : run.Adjacent) {
        if (!e.Active)
            continue;
        ZoneRun &z1 = *e.Zones[0], &z2 = *e.Zones[1];
        const ZoneShares s1 = SharesOf(z1), s2 = SharesOf(z2);
        // The sun and gains of zone 1 fall on face A only, and those of zone 2 on face B; they are
        // kept for the finish, which must use the same values.
        e.Absorbed[0] = s1.SolarPerWeight * e.Fs1 / e.Area + s1.GainPerAreaEps * e.Eps1;
        e.Absorbed[1] = s2.SolarPerWeight * e.Fs2 / e.Area + s2.GainPerAreaEps * e.Eps2;
        // In W, so the shares are multiplied by the weights without dividing by the area.
        if (e.KeepWindowSeries)
            e.Sun = s1.SolarPerWeight * e.Fs1 + s2.SolarPerWeight * e.Fs2;
        const SurfaceDrive guess1{z1.Air.AirTemperature(), z1.AirResult.radiantTemperature,
                                  e.Absorbed[0]};
        const SurfaceDrive guess2{z2.Air.AirTemperature(), z2.AirResult.radiantTemperature,
                                  e.Absorbed[1]};
        // Tempered layers follow the air of zone 1.
        const Real controllingAir = z1.Air.CommittedAirTemperature();
        JoinedSurface a, b; // face A in zone 1, face B in zone 2
        a.face = {e.Area, e.Films[0].convective, e.Films[0].radiative, {}};
        b.face = {e.Area, e.Films[1].convective, e.Films[1].radiative, {}};
        a.other = e.Zone2;
        b.other = e.Zone1;
        bool linear = true;
        // BeginSections would fold both faces onto one pair of unknowns. Here the faces see
        // different zones, so the cross terms are gathered separately as the other zone's air and
        // radiant factors.
        for (LayeredSection &s : e.Sections) {
            if (!(s.Area > 0))
                continue;
            if (!s.Tempered.empty())
                ApplyTemperedNodes(s.Kernel, s.Tempered, s.Area, frame.Hour, controllingAir);
            if (Failed(s.Kernel.BeginTwoSidedStep(guess1, guess2, s.Coupling)))
                return StepStatus::Failed;
            linear = linear && s.Kernel.Linear();
            const TwoSidedCoupling &c = s.Coupling;
            const Film &fa = e.Films[0], &fb = e.Films[1];
            const Real w = s.Area / e.Area;
            // The absorbed heat is already within alpha, through the guess drives. For a single
            // section with onA[0] = 0.1, onB[0] = 0.02 and convective films of 2.5, face A gets
            // 0.25 on its own zone's air and 0.05 on the other's.
            a.face.coupling.alpha += w * c.alpha[0];
            a.face.coupling.betaAir += w * c.onA[0] * fa.convective;
            a.face.coupling.betaRadiant += w * c.onA[0] * fa.radiative;
            a.otherAir += w * c.onB[0] * fb.convective;
            a.otherRadiant += w * c.onB[0] * fb.radiative;
            b.face.coupling.alpha += w * c.alpha[1];
            b.face.coupling.betaAir += w * c.onB[1] * fb.convective;
            b.face.coupling.betaRadiant += w * c.onB[1] * fb.radiative;
            b.otherAir += w * c.onA[1] * fa.convective;
            b.otherRadiant += w * c.onA[1] * fa.radiative;
        }
        // Each zone receives only its own face; the other zone's position in the entry ties the
        // two into one group for the joint solve.
        z1.Step.JoinedSurfaces.push_back(a);
        z2.Step.JoinedSurfaces.push_back(b);
        // Flow12 enters zone 2 at zone 1's temperature, Flow21 zone 1 at zone 2's.
        const Real flow12 = HourlyValue(e.Flow12, h, 0), flow21 = HourlyValue(e.Flow21, h, 0);
        // An hour without flow adds no entry, so air alone does not join the zones in that hour.
        if (flow12 > 0)
            z2.Step.JoinedFlows.push_back({AirFlowConductance(flow12), e.Zone1});
        if (flow21 > 0)
            z1.Step.JoinedFlows.push_back({AirFlowConductance(flow21), e.Zone2});
        // The two zones are solved together, so a non-linear element makes both iterate.
        if (!linear)
            z1.Step.NeedsIteration = z2.Step.NeedsIteration = true;
    }
    return StepStatus::Ok;
}

// Face A is closed with zone 1's solved temperatures and face B with zone 2's, so both zones must
// be solved before this runs.
StepStatus AdjacentKindStep::FinishJoined(VariantRun &run, const StepFrame &) {
    for (AdjacentRun &e : run.Adjacent) {
        if (!e.Active)
            continue;
        const ZoneAirResult &z1 = e.Zones[0]->AirResult, &z2 = e.Zones[1]->AirResult;
        if (!FinishSections(e.Sections, {z1.airTemperature, z1.radiantTemperature, e.Absorbed[0]},
                            {z2.airTemperature, z2.radiantTemperature, e.Absorbed[1]}))
            return StepStatus::Failed;
    }
    return StepStatus::Ok;
}

void AdjacentKindStep::CommitJoined(VariantRun &run, const StepFrame &frame) {
    const int h = ClampHourIndex(frame.Hour);
    for (AdjacentRun &e : run.Adjacent) {
        if (!e.Active)
            continue;
        const SectionSums m = CommitSections(e.Sections, e.Area);
        const Real t1 = e.Zones[0]->AirResult.airTemperature;
        const Real t2 = e.Zones[1]->AirResult.airTemperature;
        const std::size_t at = NextSeriesValue(e.Room, e.Qabs1, e.Qabs2, e.Ts1, e.Ts2, e.Qc12,
                                               e.Qc21, e.QLayer, e.TempSeries);
        e.Qabs1[at] = m.QabsA;
        e.Qabs2[at] = m.QabsB;
        e.Ts1[at] = m.TsA;
        e.Ts2[at] = m.TsB;
        // Heat each flow brings to the zone it enters. With zone 1 at 21 degC, zone 2 at 18 degC
        // and a conductance of 10 W/K, Flow12 brings zone 2 30 W; an equal Flow21 brings zone 1
        // -30 W.
        e.Qc12[at] = AirFlowConductance(HourlyValue(e.Flow12, h, 0)) * (t1 - t2);
        e.Qc21[at] = AirFlowConductance(HourlyValue(e.Flow21, h, 0)) * (t2 - t1);
        e.QLayer[at] = m.LayerW / e.Area;
        if (e.KeepWindowSeries) {
            // A separate position from the one above, since the window series count their own
            // values.
            const std::size_t sun = NextSeriesValue(e.WindowRoom, e.Qsol, e.Qto2);
            e.Qsol[sun] = e.Sun;
            // ConductedB is positive into the element, so the sign is turned to give what zone 2
            // receives.
            e.Qto2[sun] = -m.ConductedB;
        }
        StoreLayerTemps(e.Sections, e.TempSeries, at);
        // Both faces count positive into the element: heat crossing steadily from zone 1 to zone 2
        // adds to the first sum and takes the same amount from the second.
        e.FaceJ[0] += m.ConductedA * frame.StepSeconds;
        e.FaceJ[1] += m.ConductedB * frame.StepSeconds;
        e.LayerJ += m.LayerW * frame.StepSeconds;
    }
}

void AdjacentKindStep::EndRunJoined(VariantRun &run) {
    for (AdjacentRun &e : run.Adjacent) {
        // The two rooms are closed independently; an element without window series has an empty
        // window room, and the test passes it over.
        if (e.Room.Room > e.Room.Written)
            CloseSeriesRoom(e.Room, e.Qabs1, e.Qabs2, e.Ts1, e.Ts2, e.Qc12, e.Qc21, e.QLayer,
                            e.TempSeries);
        if (e.WindowRoom.Room > e.WindowRoom.Written)
            CloseSeriesRoom(e.WindowRoom, e.Qsol, e.Qto2);
    }
}

} // namespace kv
