#include "core/engine/WindowStep.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace kv {

namespace {

// The face the room sees: the inside face of the innermost pane.
Real InnerFaceEmissivity(const WindowRun &w) {
    const int inner = std::clamp(w.Panes.Panes, 1, 3) - 1;
    return w.Panes.EmisIn[static_cast<std::size_t>(inner)];
}

} // namespace

namespace {

// Conductance of half a pane (its node sits in the middle).
Real HalfPane(const WindowRun &w, int i) {
    const Real c = w.Panes.Conductance[static_cast<std::size_t>(i)];
    return c > 0 ? 2 * c : 1e9L;
}

Real Series(Real a, Real b) { return a > 0 && b > 0 ? 1 / (1 / a + 1 / b) : 0; }

// The outer pane to the outdoor air and sky through the outside film `ho` with a shade of
// resistance `re` in series, and the outside film that conductance leaves beside the half pane
// (with the hour's combined outdoor temperature, formed first).
void SetOuterFilm(WindowRun &w, std::size_t which, Real ho, Real re) {
    const Real g = w.HalfPaneOf[0];
    const Real hoShaded = re > 0 && ho > 0 ? 1 / (1 / ho + re) : ho;
    const Real gOut = Series(g, hoShaded);
    // With g > gOut > 0, 1/gOut - 1/g is positive or rounds to 0: back is positive.
    const bool backOn = gOut > 0 && g > gOut;
    const Real back = backOn ? 1 / (1 / gOut - 1 / g) : 0;
    w.GOutOf[which] = gOut;
    w.HoBackOn[which] = backOn;
    w.HoBackDriveOf[which] = back * w.TOutCombined;
    w.GHoSumOf[which] = g + back;
}

// Forms the panes' tridiagonal matrix, eliminates it and solves it for the unit responses to the
// zone air and to the radiant node (both entering at the inner pane), and the inner face's betas
// from them. The matrix changes only with the hour's films and the gaps, so the step keeps it.
// The pane count is a constant of the instance, so that the loops unroll and the rows stay in
// registers. Out of line: inlined, its rows took the registers of the step's own solve, whose
// values then went through memory in every step.
template <int N> [[gnu::noinline]] void FormPaneRows(WindowRun &w) {
    constexpr int n = N;
    // Every entry the elimination reads is written below but the responses' outer rows, which
    // are 0.
    std::array<Real, 3> diag, lower, upper, ra{}, rr{};
#pragma GCC unroll 3
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        Real d = w.CapacityPerStep[k];
        if (i == 0)
            d += w.GOut;
        if (i > 0) {
            d += w.GGap[k - 1];
            lower[k] = -w.GGap[k - 1];
        }
        if (i + 1 < n) {
            d += w.GGap[k];
            upper[k] = -w.GGap[k];
        }
        if (i + 1 == n) {
            // The inner face is massless: eliminated into the inner pane's row (its film terms
            // were formed for the hour).
            d += w.InnerRowDiag;
            ra[k] = w.InnerRowAir;
            rr[k] = w.InnerRowRadiant;
        }
        diag[k] = d;
    }
    // Thomas algorithm.
#pragma GCC unroll 3
    for (int i = 1; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Real m = lower[k] / diag[k - 1];
        w.PaneFactor[k] = m;
        diag[k] -= m * upper[k - 1];
        ra[k] -= m * ra[k - 1];
        rr[k] -= m * rr[k - 1];
    }
#pragma GCC unroll 3
    for (int i = n - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        Real xa = ra[k], xr = rr[k];
        if (i + 1 < n) {
            xa -= upper[k] * w.Xa[k + 1];
            xr -= upper[k] * w.Xr[k + 1];
        }
        w.Xa[k] = xa / diag[k];
        w.Xr[k] = xr / diag[k];
        w.PanePivot[k] = diag[k];
    }
    constexpr auto inner = static_cast<std::size_t>(n - 1);
    w.Surface = {w.GlazingArea, w.Inside.convective, w.Inside.radiative, {}};
    w.Surface.coupling.betaAir = (w.Inside.convective + w.GIn * w.Xa[inner]) / w.InnerSum;
    w.Surface.coupling.betaRadiant = (w.Inside.radiative + w.GIn * w.Xr[inner]) / w.InnerSum;
    w.PaneRowsFilm = static_cast<int>(w.OuterFilm);
    w.SurfaceFormed = true;
}

// Solves the panes' system for the step's right-hand side (the matrix formed first when the hour
// or the gaps changed it, or the outer film switched).
template <int N> void SolvePanes(WindowRun &w) {
    constexpr int n = N;
    if (w.PaneRowsFilm != static_cast<int>(w.OuterFilm))
        FormPaneRows<N>(w);
    std::array<Real, 3> b;
#pragma GCC unroll 3
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        b[k] = w.CapacityPerStep[k] * w.T[k] + (i + 1 == n ? w.InnerSource : w.Source[k]);
        if (i == 0)
            b[k] += w.GOut * w.TOutCombined;
        if (i + 1 == n)
            b[k] += w.FluxToPane;
    }
#pragma GCC unroll 3
    for (int i = 1; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        b[k] -= w.PaneFactor[k] * b[k - 1];
    }
#pragma GCC unroll 3
    for (int i = n - 1; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        Real xb = b[k];
        // The upper row is the gap's conductance negated: adding its product is subtracting
        // the negated one, to the bit.
        if (i + 1 < n)
            xb += w.GGap[k] * w.Xb[k + 1];
        w.Xb[k] = xb / w.PanePivot[k];
    }
}

// Calls f with the pane count as a constant (Prepare keeps it within 1..3), so that the loops
// over the panes unroll.
template <class F> auto WithPaneCount(int count, F &&f) {
    switch (count) {
    case 1:
        return f(std::integral_constant<int, 1>{});
    case 2:
        return f(std::integral_constant<int, 2>{});
    default:
        return f(std::integral_constant<int, 3>{});
    }
}

void SolvePanes(WindowRun &w) {
    WithPaneCount(w.NodeCount, [&w](auto count) { SolvePanes<decltype(count)::value>(w); });
}

// What the zone's inside solar (W per solar weight) and radiative gains (W per m2 eps) give the
// window, and the sun its panes keep of the outside (the step's commit counts it).
void FormInside(WindowRun &w, const Real &solarPerWeight, const Real &gainPerAreaEps) {
    const auto inner = static_cast<std::size_t>(w.NodeCount - 1);
    // Inside solar on the glazing: the transmitted share leaves, the rest heats the inner pane.
    const Real insideSolar = solarPerWeight * w.SolarWeight / w.GlazingArea;
    w.LeavingW = w.LeaveShare * insideSolar * w.GlazingArea;
    w.InnerSource = w.Source[inner] + (1 - w.LeaveShare) * insideSolar;
    w.SurfaceFlux = gainPerAreaEps * w.Panes.EmisIn[inner];
    w.QabsW = (insideSolar + w.SurfaceFlux) * w.GlazingArea;
    w.FluxToPane = w.GIn * w.SurfaceFlux / w.InnerSum;
    // What came in from outside: absorbed in the panes from the sun, less the inside solar that
    // heated the inner pane.
    Real solarOut = WithPaneCount(w.NodeCount, [&w](auto count) {
        Real sum = 0;
#pragma GCC unroll 3
        for (int i = 0; i < decltype(count)::value; ++i)
            sum += i + 1 == decltype(count)::value ? w.InnerSource
                                                   : w.Source[static_cast<std::size_t>(i)];
        return sum;
    });
    const Real insideSolarToPane =
        w.QabsW / w.GlazingArea - w.SurfaceFlux - w.LeavingW / w.GlazingArea;
    solarOut -= insideSolarToPane;
    w.NetSolar = solarOut;
    w.InsideSolarKey = BitsOf(solarPerWeight);
    w.InsideGainKey = BitsOf(gainPerAreaEps);
    w.InsideFormed = true;
}

// With the pane count n a constant, so that the loops unroll.
template <int n> Real CurrentU(const WindowRun &w) {
    Real r = 0;
    const Real ho = w.OutConv + w.OutRad;
    if (ho > 0)
        r += 1 / ho;
#pragma GCC unroll 3
    for (int i = 0; i < n; ++i)
        if (w.Panes.Conductance[static_cast<std::size_t>(i)] > 0)
            r += 1 / w.Panes.Conductance[static_cast<std::size_t>(i)];
#pragma GCC unroll 3
    for (int i = 0; i + 1 < n; ++i)
        if (w.HGap[static_cast<std::size_t>(i)] > 0)
            r += 1 / w.HGap[static_cast<std::size_t>(i)];
    const Real hi = w.Inside.convective + w.Inside.radiative;
    if (hi > 0)
        r += 1 / hi;
    return r > 0 ? 1 / r : 0;
}

} // namespace

Real WindowCurrentU(const WindowRun &w) {
    return WithPaneCount(w.NodeCount,
                         [&w](auto count) { return CurrentU<decltype(count)::value>(w); });
}

void WindowKindStep::ClearResults(ZoneRun &zone) {
    for (WindowRun &w : zone.Windows) {
        for (auto *v : {&w.resFtot, &w.resItrans, &w.resQabs, &w.resTsi, &w.resTse})
            v->clear();
        for (auto &v : w.resTnode)
            v.clear();
        w.Room = {};
        // A pass that does not run gets no year of U-values (Prepare sizes them for a run).
        std::fill(w.UgHourly.begin(), w.UgHourly.end(), 0);
        w.SolarLossJ = 0;
    }
}

StepStatus WindowKindStep::Prepare(ZoneRun &zone, const RunSettings &settings, std::size_t steps) {
    for (WindowRun &w : zone.Windows) {
        w.Active = false;
        w.Glazed = w.Framed = false;
        if (!(w.GlazingArea > 0) && !(w.FrameArea > 0))
            continue;
        w.NodeCount = std::clamp(w.Panes.Panes, 1, 3);
        for (int i = 0; i < 3; ++i) {
            const auto k = static_cast<std::size_t>(i);
            w.Capacity[k] = i < w.NodeCount
                                ? GlassVolumetricCapacity * std::max<Real>(0, w.Panes.Thickness[k])
                                : 0;
            w.T[k] = w.TNew[k] = zone.StartTemperature;
            w.HalfPaneOf[k] = HalfPane(w, i);
            w.InvHalfPane[k] = 1 / w.HalfPaneOf[k];
        }
        w.CapacityStepSeconds = 0; // BeginHour divides them by the step
        w.Inside = InsideFilm(settings, w.Hci, InnerFaceEmissivity(w), zone.StartTemperature);
        w.OutConv = w.HceFixed;
        w.OutRad = 0;
        w.Tsi = w.Tse = zone.StartTemperature;
        w.ShadeOnStart = w.ShadeOnEnd = false;
        w.DecidedStep = -1;
        w.InsideFormed = false;
        w.HGap = {};
        w.StartStoredHeat = w.StoredHeat();
        HoldYear(w.UgHourly);
        ReserveAll(steps, w.resFtot, w.resItrans, w.resQabs, w.resTsi, w.resTse);
        for (int i = 0; i < 2 * w.NodeCount - 1; ++i)
            ReserveSeries(w.resTnode[static_cast<std::size_t>(i)], steps);
        // The optics of diffuse light, constant over the run; of the inside diffuse light that
        // falls on the glazing (and is counted absorbed there by the distribution) what the
        // glazing transmits leaves, the rest heats the inner pane.
        w.TauDiffuse = w.Trn[10];
        for (int i = 0; i < 3; ++i)
            w.AbsDiffuse[static_cast<std::size_t>(i)] = w.Abs[static_cast<std::size_t>(i)][10];
        const Real rb = w.RefBack[10];
        w.LeaveShare = rb < 1 ? std::clamp<Real>(w.TauDiffuse / (1 - rb), 0, 1) : 0;
        w.Framed = w.FrameArea > 0 && w.FrameU > 0;
        w.InsideFactor = InsideRadiativeFactor(InnerFaceEmissivity(w));
        w.OutsideFactor = RadiativeFactor(w.Panes.EmisOut[0]);
        w.FrameConductance = w.FrameArea * w.FrameU;
        w.Glazed = w.GlazingArea > 0;
        w.Active = true;
    }
    return StepStatus::Ok;
}

void WindowKindStep::AllocateIrradiance(ZoneRun &zone, const RunSettings &settings,
                                        std::span<const SolarHour> hours, bool recalcAll,
                                        PlaneSharing &planes) {
    for (WindowRun &w : zone.Windows) {
        if (!recalcAll && !w.RecalcIrradiance && HoldsIrradianceYear(w))
            continue;
        const PlaneShares plane =
            MakePlaneShares(MakeSurfacePlane(w.Azimuth, w.Tilt), settings.GroundReflectance);
        planes.Allocate(plane, settings, hours, w.IrrBeam, w.IrrDiffuse);
    }
}

StepStatus WindowKindStep::BeginHour(ZoneRun &zone, const RunSettings &settings,
                                     const StepFrame &frame) {
    const int h = ClampHourIndex(frame.Hour);
    for (WindowRun &w : zone.Windows) {
        if (!w.Active)
            continue;
        // Irradiance and incidence are the hour's values; the projection shading is read at each
        // step's middle from the hour's entry and its neighbours' (StepShading).
        w.BeamNow = w.IrrBeam[static_cast<std::size_t>(h)];
        w.DiffuseNow = w.IrrDiffuse[static_cast<std::size_t>(h)];
        if (!(w.BeamNow + w.DiffuseNow <= SolarIrradianceLimit))
            return StepStatus::SolarError;
        w.Incidence = HourlyValue(w.IncidenceHourly, h, 0);
        w.FproBefore = std::clamp<Real>(HourlyValue(w.FproHourly, h - 1, 0), 0, 1);
        w.FproHour = std::clamp<Real>(HourlyValue(w.FproHourly, h, 0), 0, 1);
        const std::size_t after = static_cast<std::size_t>(h) + 1;
        w.FproAfter = std::clamp<Real>(
            after < w.FproHourly.size() ? w.FproHourly[after] : HourlyValue(w.FproHourly, h + 1, 0),
            0, 1);
        w.FeNow = std::clamp<Real>(HourlyValue(w.FeHourly, h, 0), 0, 1);
        w.ReNow = std::max<Real>(0, HourlyValue(w.ReHourly, h, 0));
        const OpticalPlace at = OpticalPlaceOf(w.Incidence);
        w.TauBeam = OpticalAt(std::span<const Real, 11>(w.Trn), at);
        // Only the panes there are absorb (the steps read no other entry).
        for (int i = 0; i < w.NodeCount; ++i)
            w.AbsBeam[static_cast<std::size_t>(i)] =
                OpticalAt(std::span<const Real, 11>(w.Abs[static_cast<std::size_t>(i)]), at);
        const Real hce = HourlyValue(w.HceHourly, h, w.HceFixed);
        w.Te = frame.Te;
        w.OutRadiantTemp = OutsideRadiantTemperature(RadiantWeightsOf(w.Fsky, 0),
                                                     frame.SkyTemperature, frame.EnvTemperature);
        const Film out =
            OutsideFilmOfFactor(settings, hce, w.OutsideFactor, frame.Te, w.OutRadiantTemp);
        if (settings.LongWaveInside) {
            // As for the opaque surfaces: the inner face's own emissivity, linearised once an
            // hour about the mean of the face and the radiant temperature of the last step.
            w.Inside = InsideFilmOfFactor(settings, w.Hci, w.InsideFactor,
                                          (w.Tsi + zone.AirResult.radiantTemperature) / 2);
        }
        w.OutConv = out.convective;
        w.OutRad = out.radiative;
        // What the steps of the hour share: the outdoor side, with the controlled shade's
        // resistance off and on; the panes; the inner face.
        const Real ho = w.OutConv + w.OutRad;
        w.TOutCombined = ho > 0 ? (w.OutConv * w.Te + w.OutRad * w.OutRadiantTemp) / ho : w.Te;
        if (frame.StepSeconds != w.CapacityStepSeconds) {
            // The run's first hour (Prepare clears the step length): the gaps are formed anew.
            w.GapsFormed = false;
            w.CapacityStepSeconds = frame.StepSeconds;
            for (int i = 0; i < w.NodeCount; ++i) {
                const auto k = static_cast<std::size_t>(i);
                w.CapacityPerStep[k] = w.Capacity[k] / frame.StepSeconds;
            }
        }
        const bool controlled = w.Control == 1 || w.Control == 4;
        SetOuterFilm(w, 0, ho, controlled ? 0 : w.ReNow);
        if (controlled)
            SetOuterFilm(w, 1, ho, w.ReActive);
        w.GIn = w.HalfPaneOf[static_cast<std::size_t>(w.NodeCount - 1)];
        w.InnerSum = w.Inside.convective + w.Inside.radiative + w.GIn;
        w.InnerRowDiag = w.GIn * (w.Inside.convective + w.Inside.radiative) / w.InnerSum;
        w.InnerRowAir = w.GIn * w.Inside.convective / w.InnerSum;
        w.InnerRowRadiant = w.GIn * w.Inside.radiative / w.InnerSum;
        w.FproSteady = StepShadingIsSteady(w.FproBefore, w.FproHour, w.FproAfter);
        w.PaneRowsFilm = -1;
        w.SunFormed = w.SunForHour = false;
    }
    return StepStatus::Ok;
}

StepStatus WindowKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &frame) {
    if (zone.Windows.empty())
        return StepStatus::Ok;
    ZoneStepInputs &in = zone.Step;
    const int stepId = frame.Hour * frame.StepsPerHour + frame.SubStep;
    const Real fsol = std::clamp<Real>(zone.SolarToAirFraction, 0, 1);
    // First the sun: what every window transmits joins the zone's solar before any window takes
    // its own share of it (summed in registers, the same operations in the same order).
    Real solarToAir = in.SolarToAir, transmittedSolar = in.TransmittedSolar;
    for (WindowRun &w : zone.Windows) {
        if (!w.Active)
            continue;
        const bool firstIteration = w.DecidedStep != stepId;
        if (firstIteration) {
            w.DecidedStep = stepId;
            w.ShadeOnStart = w.ShadeOnEnd;
            w.SunFormed = w.SunForHour;
            // The gaps' coefficients once per step, at the pane temperatures the step starts
            // from; the step itself stays implicit in every temperature. Gaps of a fixed
            // conductance do not depend on them: formed once for the run.
            if (!w.GapsFormed) {
                for (int i = 0; i + 1 < w.NodeCount; ++i) {
                    const auto k = static_cast<std::size_t>(i);
                    w.HGap[k] = GlazingGap(w.Panes, i, w.T[k], w.T[k + 1]).Total();
                    w.GGap[k] =
                        w.HGap[k] > 0 ? 1 / (w.InvHalfPane[k] + 1 / w.HGap[k] + w.InvHalfPane[k + 1])
                                      : 0;
                }
                w.GapsFormed = w.Panes.FixedConductance;
                w.PaneRowsFilm = -1;
            }
        }
        const bool controlled = w.Control == 1 || w.Control == 4;
        if (!w.SunFormed) {
            // Formed in the step's first iteration (BeginHour leaves it to be formed).
            const Real fpro =
                w.FproSteady ? w.FproHour
                             : StepShading(w.FproBefore, w.FproHour, w.FproAfter,
                                           frame.EndFraction - Real(0.5) / frame.StepsPerHour);
            const Real beam = (1 - fpro) * w.BeamNow;
            const Real diffuse = w.DiffuseView * w.DiffuseNow;
            Real f = controlled ? 0 : w.FeNow;
            std::size_t film = 0; // the outer film of BeginHour: the shade's own, or switched off
            if (controlled) {
                if (firstIteration) {
                    // Decided once per step on the zone temperature the step starts from.
                    const Real tz = zone.Air.CommittedAirTemperature();
                    const Real total = beam + diffuse;
                    w.ShadeOnEnd =
                        tz > w.Tmax && (total > w.Imax || (w.ShadeOnStart && total > w.Imin));
                }
                if (w.ShadeOnEnd) {
                    f = 1 - (1 - w.FeActive) * (1 - f);
                    film = 1;
                }
            }
            w.Ftot = 1 - (1 - f) * (1 - fpro);
            const Real open = 1 - f;
            const Real transmitted = open * (beam * w.TauBeam + diffuse * w.TauDiffuse);
            for (int i = 0; i < 3; ++i) {
                const auto k = static_cast<std::size_t>(i);
                w.Source[k] =
                    i < w.NodeCount ? open * (beam * w.AbsBeam[k] + diffuse * w.AbsDiffuse[k]) : 0;
            }
            w.TransmittedW = transmitted * w.GlazingArea;
            w.InsideFormed = false;
            w.OuterFilm = film;
            w.GOut = w.GOutOf[film];
            // Without a controlled shade and with the hour's shading steady, the sun of every
            // step of the hour is this one; else that of every iteration of the step.
            w.SunFormed = true;
            w.SunForHour = w.FproSteady && !controlled;
        }
        solarToAir += fsol * w.TransmittedW;
        transmittedSolar += (1 - fsol) * w.TransmittedW;
    }
    in.SolarToAir = solarToAir;
    in.TransmittedSolar = transmittedSolar;
    const Real solarPerWeight =
        zone.FsiWeightTotal > 0 ? transmittedSolar / zone.FsiWeightTotal : 0;
    const Real gainPerAreaEps = zone.AreaEpsTotal > 0 ? in.RadiativeGains / zone.AreaEpsTotal : 0;
    const RealBits solarKey = BitsOf(solarPerWeight), gainKey = BitsOf(gainPerAreaEps);
    for (WindowRun &w : zone.Windows) {
        if (!w.Active)
            continue;
        if (w.Framed)
            in.Conductances.push_back({w.FrameConductance, frame.Te});
        if (!w.Glazed)
            continue;
        const int n = w.NodeCount;
        const auto inner = static_cast<std::size_t>(n - 1);
        if (!w.InsideFormed || !(w.InsideSolarKey == solarKey) || !(w.InsideGainKey == gainKey))
            FormInside(w, solarPerWeight, gainPerAreaEps);
        SolvePanes(w);
        // T_s = (hc Ta + hr Tr + q + G T_n) / sum, with T_n affine in Ta and Tr: the surface is
        // copied whole (area, films and betas stay) and its alpha written in place.
        in.Surfaces.push_back(w.Surface);
        in.Surfaces.back().coupling.alpha = (w.SurfaceFlux + w.GIn * w.Xb[inner]) / w.InnerSum;
        if (!w.SurfaceFormed)
            ++in.HeldSurfaces;
        w.SurfaceFormed = false;
    }
    return StepStatus::Ok;
}

StepStatus WindowKindStep::Finish(ZoneRun &zone, const StepFrame &) {
    const Real ta = zone.AirResult.airTemperature;
    const Real tr = zone.AirResult.radiantTemperature;
    for (WindowRun &w : zone.Windows) {
        if (!w.Glazed)
            continue;
        // With the pane count a constant, the faces take the inner and the outer pane's new
        // temperature from the registers.
        const bool finite = WithPaneCount(w.NodeCount, [&](auto count) {
            constexpr int n = decltype(count)::value;
#pragma GCC unroll 3
            for (int i = 0; i < n; ++i) {
                const auto k = static_cast<std::size_t>(i);
                w.TNew[k] = w.Xb[k] + w.Xa[k] * ta + w.Xr[k] * tr;
                if (!std::isfinite(static_cast<double>(w.TNew[k])))
                    return false;
            }
            constexpr auto inner = static_cast<std::size_t>(n - 1);
            w.Tsi = (w.Inside.convective * ta + w.Inside.radiative * tr + w.SurfaceFlux +
                     w.GIn * w.TNew[inner]) /
                    w.InnerSum;
            // Outer face: between the half pane and the (shaded) outside film.
            w.Tse = w.HoBackOn[w.OuterFilm]
                        ? (w.HalfPaneOf[0] * w.TNew[0] + w.HoBackDriveOf[w.OuterFilm]) /
                              w.GHoSumOf[w.OuterFilm]
                        : w.TNew[0];
            return true;
        });
        if (!finite)
            return StepStatus::Failed;
    }
    return StepStatus::Ok;
}

void WindowKindStep::Commit(ZoneRun &zone, const StepFrame &frame) {
    const Real dt = frame.StepSeconds;
    const bool lastOfHour = frame.SubStep + 1 >= frame.StepsPerHour;
    // The sums first: a series that grows calls out, and every value in the x87 registers would
    // go through memory around it.
    Real outsideW = 0;
    for (WindowRun &w : zone.Windows) {
        if (!w.Glazed)
            continue;
        // What came in from outside over the step: through the outer film and absorbed in the
        // panes from the sun, less the inside solar that left.
        outsideW +=
            w.GlazingArea * (w.GOut * (w.TOutCombined - w.TNew[0]) + w.NetSolar) - w.LeavingW;
        w.SolarLossJ += w.LeavingW * dt;
    }
    zone.Summary.OutsideSurfacesJ += outsideW * dt;
    for (WindowRun &w : zone.Windows) {
        if (!w.Glazed)
            continue;
        w.T = w.TNew;
        const int n = w.NodeCount;
        const std::size_t at =
            NextSeriesValue(w.Room, w.resFtot, w.resItrans, w.resQabs, w.resTsi, w.resTse,
                            std::span(w.resTnode.data(), static_cast<std::size_t>(2 * n - 1)));
        w.resFtot[at] = w.Ftot;
        w.resItrans[at] = w.TransmittedW;
        w.resQabs[at] = w.QabsW;
        w.resTsi[at] = w.Tsi;
        w.resTse[at] = w.Tse;
        // From the inside: inner pane, gap, next pane, ...; a gap at the mean of its panes.
        WithPaneCount(n, [&w, at](auto count) {
            constexpr int panes = decltype(count)::value;
#pragma GCC unroll 3
            for (int pane = panes - 1; pane >= 0; --pane) {
                const auto k = static_cast<std::size_t>(pane);
                const auto node = static_cast<std::size_t>(2 * (panes - 1 - pane));
                w.resTnode[node][at] = w.T[k];
                if (pane > 0)
                    w.resTnode[node + 1][at] = (w.T[k] + w.T[k - 1]) / 2;
            }
        });
        if (lastOfHour) {
            // The gaps at the step's final temperatures (those of a fixed conductance stay).
            for (int i = 0; i + 1 < n && !w.GapsFormed; ++i)
                w.HGap[static_cast<std::size_t>(i)] =
                    GlazingGap(w.Panes, i, w.T[static_cast<std::size_t>(i)],
                               w.T[static_cast<std::size_t>(i + 1)])
                        .Total();
            w.UgHourly[static_cast<std::size_t>(ClampHourIndex(frame.Hour))] = WindowCurrentU(w);
        }
    }
}

void WindowKindStep::EndRun(ZoneRun &zone) {
    for (WindowRun &w : zone.Windows)
        if (w.Room.Room > w.Room.Written)
            CloseSeriesRoom(
                w.Room, w.resFtot, w.resItrans, w.resQabs, w.resTsi, w.resTse,
                std::span(w.resTnode.data(), static_cast<std::size_t>(2 * w.NodeCount - 1)));
}

} // namespace kv
