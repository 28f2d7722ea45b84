#pragma once
// One window as the driver steps it (the window room fills it from the record and reads the
// series back). Panes count from outside; the node series run from the inside.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/base/RealBits.h"
#include "core/engine/SeriesRoom.h"
#include "core/engine/WindowModel.h"

namespace kv {

inline constexpr int WindowRunNodes = 5;

struct WindowRun {
    std::string Name;
    Real GlazingArea = 0; // Ag, m2
    Real FrameArea = 0;   // Af, m2
    Real FrameU = 0;      // Uf with its films, to the outdoor air
    Glazing Panes;
    Real Hci = 2.5L;
    Real HceFixed = 20;
    Real Fsky = 0.5L;     // long-wave view of the outer face to the sky
    Real DiffuseView = 1; // VFsky + VFgnd: the diffuse share the projections leave
    Real SolarWeight = 0; // weight of the inside solar distribution (zone totals)
    Real Azimuth = 180, Tilt = 90;
    // Optics over the angle of incidence (0..90 by 10, then diffuse).
    std::array<Real, 11> Trn{}, RefBack{};
    std::array<std::array<Real, 11>, 3> Abs{};
    // Shading control: 0 constant, 1 radiation-dependent, 2 schedule, 3 external file,
    // 4 sunscreen control.
    int Control = 0;
    Real FeActive = 0, ReActive = 0; // factor and resistance while the controlled shade is on
    Real Imax = 0, Imin = 0, Tmax = 0;

    // Hourly inputs of the preparation (8760 values, projection shading 8761, or empty).
    std::span<const Real> HceHourly, FeHourly, ReHourly, FproHourly, IncidenceHourly;
    std::vector<Real> IrrBeam, IrrDiffuse; // filled by the allocation
    bool RecalcIrradiance = true;

    // Results: one value per time step, node temperatures from the inside; the glazing's U per
    // hour (8760).
    std::vector<Real> resFtot, resItrans, resQabs, resTsi, resTse;
    std::array<std::vector<Real>, WindowRunNodes> resTnode;
    SeriesRoom Room; // of the series above
    std::vector<Real> UgHourly;
    Real SolarLossJ = 0; // inside solar that left through the glazing over the run

    // Engine state.
    bool Active = false;
    bool Glazed = false; // active with a glazing: the panes are stepped
    bool Framed = false; // active with a frame that conducts: FrameConductance = Af Uf, W/K
    Real FrameConductance = 0;
    Real InsideFactor = 0, OutsideFactor = 0; // 4 eps sigma of the inner and the outer face
    int NodeCount = 0;               // panes
    std::array<Real, 3> T{}, TNew{}; // pane temperatures, committed and pending
    std::array<Real, 3> Capacity{};  // J/(m2 K)
    // Of the hour.
    Real OutConv = 0, OutRad = 0, OutRadiantTemp = 0, Te = 0;
    Real BeamNow = 0, DiffuseNow = 0, Incidence = 0, FeNow = 0, ReNow = 0;
    Real FproBefore = 0, FproHour = 0, FproAfter = 0; // entries h - 1, h, h + 1
    Real TauBeam = 0, TauDiffuse = 0, LeaveShare = 0;
    std::array<Real, 3> AbsBeam{}, AbsDiffuse{};
    Film Inside;
    // Formed once an hour from the values above: the outer pane to the outdoor air with the
    // shade's resistance off and on ([0] the hour's own for a shade without control), and what
    // the outer face's temperature takes from it (the film beside the half pane, whether there is
    // one, times the outdoor temperature, and with the half pane); the inner face eliminated into
    // the inner pane's row.
    std::array<Real, 2> GOutOf{}, HoBackDriveOf{}, GHoSumOf{};
    std::array<bool, 2> HoBackOn{};
    Real InnerRowDiag = 0, InnerRowAir = 0, InnerRowRadiant = 0;
    // Of the run: each pane's half conductance and its inverse, its capacity per step (of the
    // step length it was formed for).
    std::array<Real, 3> HalfPaneOf{}, InvHalfPane{}, CapacityPerStep{};
    Real CapacityStepSeconds = 0;
    bool FproSteady = false; // the hour's shading and its neighbours' agree: Fpro is FproHour
    // Of the step (kept from the iteration's Begin to its Finish and Commit).
    bool ShadeOnStart = false, ShadeOnEnd = false;
    int DecidedStep = -1;
    Real Ftot = 0, TransmittedW = 0, QabsW = 0;
    // W/m2 of the sun absorbed in each pane, and the inner pane's with the inside solar it takes;
    // SunFormed while Source, Ftot, TransmittedW and the outer film hold: for the rest of the hour
    // when SunForHour, else for the rest of the step (its shading is decided in its first
    // iteration).
    std::array<Real, 3> Source{};
    Real InnerSource = 0;
    bool SunFormed = false, SunForHour = false;
    Real SurfaceFlux = 0;            // W/m2 absorbed at the inner face
    Real LeavingW = 0;               // inside solar leaving this iteration
    // What the zone's inside solar and radiative gains give the window (InnerSource, SurfaceFlux,
    // LeavingW, QabsW and the two below), kept while the zone spreads the same values per weight
    // and per m2 eps (to the bit) and the sun holds (it is formed anew whenever the hour changes
    // the inner face's films).
    RealBits InsideSolarKey{}, InsideGainKey{};
    bool InsideFormed = false;
    Real FluxToPane = 0; // the inner pane's share of SurfaceFlux, W/m2
    Real NetSolar = 0;   // W/m2 of sun the panes absorb from outside, the inside solar taken off
    Real GOut = 0, TOutCombined = 0; // outer pane to the outdoor air and sky
    std::size_t OuterFilm = 0;       // which of the hour's outer films GOut is
    std::array<Real, 2> GGap{}, HGap{};
    bool GapsFormed = false; // the gaps have a fixed conductance and GGap, HGap hold it
    Real GIn = 0; // inner pane to the inner face
    std::array<Real, 3> Xb{}, Xa{}, Xr{};
    Real InnerSum = 0; // hci + hri + pane conductance of the inner face
    // The panes' matrix eliminated (pivots and multipliers), its responses Xa and Xr and the
    // inner face as the zone sees it (area, films and the betas from them), kept while the matrix
    // stays: for the outer film PaneRowsFilm of the hour (-1 when the hour or the gaps changed it).
    std::array<Real, 3> PanePivot{}, PaneFactor{};
    ZoneSurface Surface;
    int PaneRowsFilm = -1;
    bool SurfaceFormed = true; // Surface was formed anew since the zone last took it
    Real Tsi = 0, Tse = 0;
    Real StartStoredHeat = 0; // J/m2

    // J/m2 stored in the panes (pending state when a step is computed and not committed).
    Real StoredHeat() const {
        Real s = 0;
        for (int i = 0; i < NodeCount; ++i)
            s += Capacity[static_cast<std::size_t>(i)] * T[static_cast<std::size_t>(i)];
        return s;
    }
};

} // namespace kv
