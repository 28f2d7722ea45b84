#pragma once
// The simulation record of a ground element: its layered sections and the boundary its outer
// face sees. The conversion fills the inputs, the preparation everything derived, the engine the
// surface temperatures and the series.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"
#include "core/opaque/OpaqueRecord.h"

// Boundary kinds (BOUND).
enum : std::int32_t {
    BoundGroundSine = 0,
    BoundLinearLaw = 1,
    BoundReduction = 2,
    BoundZone = 3,
    BoundIdentical = 4,
    BoundAdiabatic = 5,
    BoundExtFile = 6,
    BoundIsoPlate = 7,
    BoundIsoPlateHorizontal = 8,
    BoundIsoPlateVertical = 9,
    BoundIsoBasementFloor = 10,
    BoundIsoBasementWall = 11,
    BoundLinked = 12,
};

// The boundary-side heat transfer coefficient of a linked element (kind 12) [W/m²K], whatever its
// HSE holds: the boundary face takes the linked element's surface temperature, and a coefficient
// this high leaves no film between them. The element keeps its HSE for another kind.
inline constexpr Real LinkedBoundaryHse = 1000;
inline constexpr const char *LinkedBoundaryHseText = "1000";

struct S_Var_BT_ErdBT {
    std::vector<S_Var_WandBereich> Sections;
    std::string Name;
    // The findings of the element's check when its last recalculation was refused; the numbers
    // are then those of the last accepted inputs, and the plausibility check refuses the run.
    std::vector<std::string> InvalidInput;
    std::string BTName;
    std::int32_t SectionCount = 0;
    std::int32_t ActSection = 0;
    std::int32_t BoundKind = 4;
    std::int32_t LinkedIndex = 0;
    Real U = 0;
    Real AI = 0, AE = 0, EPSI = 0;
    Real HSI = 0, HSE = 0;
    std::int32_t TSEL = 0;
    Real TESET = 0, M1 = 0, M2 = 0, B1 = 0, B2 = 0, FX = 0;
    Real TBOUND = 0, TAMPL = 0, TPHASE = 0, DGROUND = 0;
    Real KGROUND = 0, RGROUND = 0, CGROUND = 0;
    Real TZMEAN = 0, WWALL = 0, P_PERI = 0, K_PERI = 0, D_PERI = 0, H_PERI = 0;
    std::int32_t COLFILE = 0;
    std::uint8_t DataValid = 1;
    // The first value of the external file outside the range of what it stands for, as the
    // check shows it; empty while none is.
    std::string ExtRangeFinding;
    std::int32_t ROTLAY = 0;
    Real Area = 0;
    Real RUpper = 0;
    Real RLower = 0;
    Real RConstruction = 0;
    // The boundary temperature of every hour from the external file (kind 6), or from the
    // ground's annual wave (kinds with a wave of their own); empty for the other kinds, whose
    // boundary is not a series (an empty series reads as 0).
    std::vector<Real> TbFile;
    Real TzWork[2] = {0, 0};
    std::uint8_t KeepLayerTemps = 0;
    Real CEff = 0;
    Real DEff = 0;
    Real BPrime = 0, Dt = 0, DPrime = 0, U0 = 0, DeltaPsi = 0, PhiWork = 0, Delta = 0;
    Real Beta = 0, Hg = 0, Hpe = 0;
    std::vector<Real> TbHourly;
    Real TsiStart = 0, TsiEnd = 0;
    // One value per time step of the last run.
    std::vector<Real> QsiSeries;
    std::vector<Real> TsiSeries;
    std::vector<Real> TsbSeries;
    std::vector<Real> QLayerSeries;
    // Set by the preparation: the linked element (kind 12) is itself, missing or locked.
    std::uint8_t LinkValid = 1;

    S_Var_BT_ErdBT() : Sections(2) {}
};

// Clears everything the preparation and the engine derive.
void ResetErdBTResults(S_Var_BT_ErdBT &record);
