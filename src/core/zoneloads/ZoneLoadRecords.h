#pragma once
// The numeric records of the zone's internal gains, humidity sources and thermal bridges: what
// the run reads of them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"
#include "core/base/Schedule.h"

// A numeric gains line: bounds less one, convective gain in Value1, radiative gain in Value2 [W].
using S_TT_NumData = TScheduleNumLine;
// A numeric humidity line: bounds less one, moisture gain in Value1 [kg/h].
using S_TThumid_NumData = TScheduleNumLine;

struct S_Data_IGain {
    // The findings of the check when the last recalculation was refused: the plausibility
    // check refuses the run with them.
    std::vector<std::string> InvalidInput;
    std::int32_t SELECT = 0;
    std::vector<S_TT_NumData> Lines;
    std::int32_t CHOICE = 0; // 0 constant, 1 schedule, 2 external file, 3 after DIN 4108-2
    std::uint8_t CHK_SIMPLE = 0;
    Real GainConvective = 0, GainRadiative = 0; // W
    std::int32_t ColConvective = 0, ColRadiative = 0, ColOperating = 0;
    std::uint8_t ExtDataOk = 1;
    // The first value of the external file outside the range of what it stands for, as the
    // check shows it; empty while none is.
    std::string ExtRangeFinding;
    // Empty until a preparation for a run or the editor (see TZoneLoadElement::ReleaseHourly).
    std::vector<Real> HourlyConvective; // W
    std::vector<Real> HourlyRadiative;  // W
};

struct S_Data_Humid {
    // The findings of the check when the last recalculation was refused: the plausibility
    // check refuses the run with them.
    std::vector<std::string> InvalidInput;
    std::int32_t SELECT = 0;
    std::vector<S_TThumid_NumData> Lines;
    std::int32_t CHOICE = 0; // 0 off, 1 constant, 2 schedule, 3 external file
    Real HUMID = 0;          // kg/h
    std::int32_t COLFILE = 0;
    std::uint8_t ExtDataOk = 1;
    // The first value of the external file outside the range of what it stands for, as the
    // check shows it; empty while none is.
    std::string ExtRangeFinding;
    // Empty until a preparation for a run or the editor (see TZoneLoadElement::ReleaseHourly).
    std::vector<Real> HourlyMoisture; // kg/h
};

struct S_WB_NumData {
    std::string Remark;
    std::int32_t Number = 0;
    Real Length = 0; // m
    Real Psi = 0;    // W/(m K)
};

struct S_Data_WB {
    // The findings of the check when the last recalculation was refused: the plausibility
    // check refuses the run with them.
    std::vector<std::string> InvalidInput;
    std::vector<S_WB_NumData> Lines;
    std::int32_t SELECT = 0;
    std::int32_t CHOICE = 0; // 0 simplified (surcharge on the area), 1 detailed (linear bridges)
    std::uint8_t CHK_A = 0;
    Real A = 0, A_USER = 0, UTB = 0;
    Real AreaUsed = 0, AreaExternal = 0, AreaBoundary = 0;
    Real HWB = 0; // W/K
};
