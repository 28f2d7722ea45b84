#pragma once
// The numeric simulation record of a window: the inputs converted from the element's texts, what
// the preparation derives for every hour of the year, the engine's working state and the
// window's result series.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"

// One numeric line of the external-shading schedule: the six bounds less one, then the values.
struct S_TTwin_NumData {
    Real HourFrom = 0, HourTo = 0;
    Real DayFrom = 0, DayTo = 0;
    Real WeekFrom = 0, WeekTo = 0;
    Real Fe = 0; // fraction of the radiation held back
    Real Re = 0; // additional resistance [m2K/W]
};

// Optical list: incidence 0, 10, ..., 90 degrees, then diffuse.
using WindowOpticalList = std::array<Real, 11>;
inline constexpr int WindowDiffuseColumn = 10;
// Glazing nodes the record carries (three panes and two gaps at most).
inline constexpr int WindowNodeCount = 5;

struct S_Var_BT_trans {
    // A record without its hourly series, for the default element of the kind (the one every
    // wall node keeps to paste and insert with), which is never prepared nor run.
    struct WithoutSeries {};
    S_Var_BT_trans() = default;
    explicit S_Var_BT_trans(WithoutSeries) : hce_h(), Fe_h(), Re_h(), Fpro_h(), ai_h(), Ug_h() {}

    std::vector<S_TTwin_NumData> TTrows;
    std::string Name;
    // The findings of the element's check when its last recalculation was refused; the numbers
    // are then those of the last accepted inputs, and the plausibility check refuses the run.
    std::vector<std::string> InvalidInput;
    // The name of the window's wall while the wall's own input is refused: the window was not
    // recalculated with it, and the check does not judge its numbers.
    std::string RefusedWall;
    Real Area = 0;
    Real fsi = 0;
    Real Ug = 0;
    Real g = 0;
    Real Uf = 0;
    Real Ff = 0;
    Real hci = 0;
    Real hce = 0;
    std::uint8_t hceFixed = 0;
    std::int32_t GlazingChoice = 0;
    std::int32_t Orient = 0;
    std::int32_t Slope = 0;
    std::int32_t DegOrient = 0;
    std::int32_t DegSlope = 0;
    std::uint8_t FixAi = 0;
    std::int32_t DegAi = 0;
    std::int32_t OrientCalc = -1;
    std::int32_t SlopeCalc = -1;
    std::uint8_t UserOptics = 0;
    std::uint8_t FixU = 0;
    WindowOpticalList TRN{}, REF_F{}, REF_B{}, ABS1{}, ABS2{}, ABS3{};
    WindowOpticalList TRNvis{}, REF_Fvis{}, REF_Bvis{};
    std::int32_t nPane = 0;
    std::array<Real, 3> D{};    // pane thickness [mm]
    std::array<Real, 3> Rinv{}; // pane conductance [W/m2K]
    std::array<Real, 3> eF{};   // emissivity of the outer face
    std::array<Real, 3> eB{};   // emissivity of the inner face
    std::array<Real, 2> dGap{}; // gap width [mm]
    std::array<std::string, 2> GasGap;
    std::array<Real, 2> lGap{}; // gas conductivity [W/mK]
    std::int32_t ChoFS = 0;
    std::int32_t ColFile = 0;
    std::int32_t ColFileRe = 0;
    std::uint8_t ExtFileOk = 1;
    // The first value of the shading columns outside its range, as the check shows it.
    std::string ExtRangeFinding;
    Real FeConst = 0, ReConst = 0;
    Real FeImax = 0, ReImax = 0;
    Real Imax = 0, Imin = 0, Tmax = 0;
    std::uint8_t ShadeOnStart = 0, ShadeOnEnd = 0;
    Real L = 0, H = 0;
    std::uint8_t Horiz = 0, HDirOnly = 0;
    Real FsDH = 0;
    std::array<Real, 16> FsHor{}; // distance 1, height 1, ..., distance 8, height 8
    std::uint8_t Overh = 0;
    Real FsOP = 0, FsOa = 0, FsOb1 = 0, FsOb2 = 0;
    std::uint8_t Sidew = 0;
    Real FsSP1 = 0, FsSa1 = 0, FsSa11 = 0, FsSb1 = 0;
    Real FsSP2 = 0, FsSa2 = 0, FsSa22 = 0, FsSb2 = 0;
    Real Ag = 0, Af = 0, Rf = 0;
    Real TsiStart = 0, TsiEnd = 0, TseStart = 0, TseEnd = 0;
    Real Fsky = 0;
    Real VFo = 0, VFs1 = 0, VFs1Sky = 0, VFs1Gnd = 0, VFs2 = 0, VFs2Sky = 0, VFs2Gnd = 0;
    Real VFsky = 0.5L, VFgnd = 0.5L;
    std::uint8_t SolarRecalc = 1;
    std::array<Real, WindowNodeCount> Tnode{};
    // One value per simulated time step of the last run.
    std::vector<Real> resFtot, resItrans, resQabs, resTsi, resTse;
    std::array<std::vector<Real>, WindowNodeCount> resTnode;
    // The hourly inputs are held only from a run's preparation on, or while the window's editor
    // draws them (empty before): a project of many windows would otherwise keep a year of each
    // for nothing.
    std::vector<Real> hce_h;
    // The hourly irradiance on the pane, empty until a run computes it (the run lends it to the
    // engine and gives it back).
    std::vector<Real> Idir_h, Idif_h;
    std::vector<Real> Fe_h;
    std::vector<Real> Re_h;
    Real Fo = 0, Fs = 0, Fh = 0;
    Real FhDif = 1;
    // Entry m holds the projection shading at the end of hour counter m (m = 0..8760); the
    // engine reads entries J - 1 and J for the simulated hour J.
    std::vector<Real> Fpro_h;
    std::vector<Real> ai_h;
    // The hours [AnglesFirst, AnglesEnd) whose angle of incidence ai_h holds, and so the blind
    // factors a schedule closes by it: a run prepares the hours it reads, an editor the year.
    int AnglesFirst = 0;
    int AnglesEnd = HoursPerYear;
    // The hourly U-value of the glazing from the last run (empty without one).
    std::vector<Real> Ug_h;

    // Empties the ten result vectors.
    // The series go with their memory: a run reserves its own before it stores them here.
    void ClearResults() {
        for (auto *v : {&resFtot, &resItrans, &resQabs, &resTsi, &resTse})
            std::vector<Real>().swap(*v);
        for (auto &v : resTnode)
            std::vector<Real>().swap(v);
    }
};
