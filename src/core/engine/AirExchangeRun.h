#pragma once
// The zone's air exchange as the engine steps it: infiltration and ventilation as air flows from
// outdoors and from the ventilation inlet. Equations: ENGINE_DESIGN.md, section 7.
#include <cstdint>
#include <span>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/SeriesRoom.h"
#include "core/engine/WindowAiring.h"

namespace kv {

struct AirExchangeRun {
    bool Present = false;
    // Infiltration choice: 0 constant, 1 controlled, 2 schedule, 3 external file, 4 window
    // airing, 5 after DIN 4108-2 (a schedule).
    int Choice = 0;
    // Hourly inputs of the preparation (8760 values; an empty span reads as 0).
    std::span<const Real> AirChange;      // base infiltration [1/h]
    std::span<const Real> ExtraAirChange; // increased infiltration of the "+" and "*" lines [1/h]
    std::span<const std::int32_t> DayCount, NightCount; // active "+" and "*" lines
    std::span<const Real> VentRate;                     // ventilation [1/h]
    std::span<const Real> InletTemp;                    // ventilation inlet [degC]
    std::span<const Real> Width1, Width2, WindSpeed;    // window airing
    // Controlled infiltration (choice 1): NTeMax while TeMin < Te < TeMax, Tz > TzMin and, with
    // TeBelowTz, Te < Tz.
    Real NTeMax = 0, TeMin = 0, TeMax = 0, TzMin = 0;
    bool TeBelowTz = false;
    // Increased infiltration: daytime ("+") while Tz > Tn and Te > TeMinInc; nightly ("*") while
    // Tz > Te + Dt1 and Tz > heating set point + Dt2.
    bool AddDay = false, AddNight = false;
    Real Tn = 0, TeMinInc = 0, Dt1 = 0, Dt2 = 0;
    AiringInputs Airing;

    // Result: one mark per time step, the increased infiltration was applied.
    std::vector<std::uint8_t> ExtraAirFlags;
    SeriesRoom Room; // of ExtraAirFlags

    // Constant within the hour.
    Real HourAirChange = 0, HourExtraAirChange = 0; // base and increased infiltration [1/h]
    bool HourDayLines = false, HourNightLines = false; // "+" and "*" lines active
    Real OutdoorHumidityRatio = 0;
    Real OutdoorMassPerAirChange = 0; // kg/s of one air change an hour
    Real HeatingSetPoint = 0;
    Real VentilationMassFlow = 0; // kg/s
    // Whether the hour's infiltration holds for its steps (it follows neither the zone
    // temperature nor window airing): then formed once, in BeginHour.
    bool HourSteady = false;
    // State of the current step.
    Real InfiltrationMassFlow = 0;                                // kg/s
    Real InfiltrationConductance = 0, VentilationConductance = 0; // W/K
    Real InletTemperature = 0;
    Real AirChangeNow = 0; // 1/h of infiltration in the step
    bool ExtraApplied = false;
};

} // namespace kv
