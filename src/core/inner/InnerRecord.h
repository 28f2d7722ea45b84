#pragma once
// The simulation record of an inner element: one layered section whose two faces both see the
// zone that holds it.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/opaque/OpaqueRecord.h"

// Layer type of an inner element whose temperature is forced from the external data file.
constexpr std::int32_t InnerLayerForced = 4;

struct S_Var_BT_InnenBT {
    std::vector<S_Var_WandBereich> Sections;
    std::string Name;
    // The findings of the element's check when its last recalculation was refused; the numbers
    // are then those of the last accepted inputs, and the plausibility check refuses the run.
    std::vector<std::string> InvalidInput;
    Real Area = 0;
    Real Hsi1 = 0, Hsi2 = 0;
    Real Fs1 = 0, Fs2 = 0;
    Real Eps1 = 0, Eps2 = 0;
    std::int32_t SectionCount = 0;
    std::int32_t CurrentSection = 0;
    std::uint8_t ExtDataValid = 1;
    // The first value of the external file outside the range of what it stands for, as the
    // check shows it; empty while none is.
    std::string ExtRangeFinding;
    std::int32_t RotLay = 0;
    Real U = 0;
    Real R = 0;
    Real Tsi1Old = 0, Tsi1New = 0, Tsi2Old = 0, Tsi2New = 0;
    Real Ceff = 0; // [Wh/K], both faces
    Real Deff = 0; // [m], both faces
    std::uint8_t SaveLayerTemps = 0;
    // One value per time step of the last run.
    std::vector<Real> Qabs1, Qabs2, Tsi1, Tsi2, Qlayer;
};

void ResetInnenBTResults(S_Var_BT_InnenBT &record);
