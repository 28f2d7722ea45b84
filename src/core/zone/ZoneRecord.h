#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/base/Real.h"
#include "core/base/Schedule.h"
#include "core/check/ZoneTotals.h"

// One numeric line of the heating (cooling) set-temperature schedule: the six bounds less one and
// the set temperature in Value1.
using S_TTh_NumData = TScheduleNumLine;
using S_TTc_NumData = TScheduleNumLine;

// The scalar results of a zone's last run (filled by the simulation driver).
struct S_ZoneRunResults {
    Real Result0 = 0;
    Real OverTempDegreeHours = 0;
    std::int32_t Count0 = 0;
    std::int32_t Count1 = 0;
    // The first two are the heating and the cooling energy of the period.
    std::array<Real, 40> Values{};
    std::int32_t ConvergenceProblems = 0;
};

// The series the driver appends one value per simulated time step to. Of the eighteen series the
// sixteenth holds integers; the other seventeen stand in RealSeries in their order.
struct S_ZoneResultSeries {
    static constexpr int RealSeriesCount = 17;
    std::array<std::vector<Real>, RealSeriesCount> RealSeries;
    std::vector<std::int32_t> IntSeries;

    // Every run and update pass starts with empty series.
    void Clear() {
        for (auto &s : RealSeries)
            s.clear();
        IntSeries.clear();
    }
};

// The numeric zone record: settings as numbers, the numeric schedule lines, the hourly inputs of
// the run preparation, usage hours, results and totals. The project file holds none of it.
//
// The keyword rows `T<TZ`, `T>TZ` and `A-VALUE` have the fields T_LT_TZ, T_GT_TZ and A_VALUE.
struct S_Data_Zone {
    // The findings of the zone's check when its last recalculation was refused; the numbers are
    // then those of the last accepted inputs, and the plausibility check refuses the run.
    std::vector<std::string> InvalidInput;
    // ---- Settings and schedules (TData_Zone::ConvertToNumeric) ----
    std::int32_t SELECT = 0;
    std::vector<S_TTh_NumData> TThNumLines;
    std::vector<S_TTc_NumData> TTcNumLines;
    Real VZ = 0, VZ_data = 0;
    Real AN = 0, AN_data = 0;
    Real T_INIT = 0;
    std::uint8_t CHK_AN = 0;
    Real CAIR = 0;
    Real FSOL = 0;
    std::uint8_t GEOSURF = 0, CHK_HL = 0, CHK_LHL = 0, CHK_TTH = 0, CHK_EXT_H = 0, CHK_EXT_HP = 0;
    Real TZH = 0;
    Real QZH = 0; // kW as entered; the run preparation turns it into W in place
    std::int32_t COLFILE_H = 0, COLFILE_HP = 0;
    Real QH_RADPART = 0;
    std::uint8_t CHK_CL = 0, CHK_LCL = 0, CHK_TTC = 0, CHK_EXT_C = 0;
    Real TZC = 0;
    Real QZC = 0; // kW as entered; W after the run preparation
    std::int32_t COLFILE_C = 0;
    // Set by the run preparation, cleared when a value taken from the external file is no number.
    std::uint8_t ExtFileValuesValid = 0;
    // Set by the run preparation: the first value taken from the external file that lies outside
    // the range of what it stands for, as the check shows it; empty while none does.
    std::string ExtRangeFinding;
    std::uint8_t CHK_TCTE = 0;
    Real TEMAX = 0;
    Real DT = 0;
    std::uint8_t CHK_TC = 0;
    Real CLO = 0, CLO_HP = 0, CLO_CP = 0;
    Real T_LT_TZ = 0, T_GT_TZ = 0;
    Real MET = 0, WME = 0;
    Real VEL = 0;
    Real RH = 0;
    Real ZT = 0, TR = 0;
    Real A_VALUE = 0;
    std::int32_t SEL_WORK = 0;
    Real WORK_HOUR = 0;
    std::int32_t CLIMATE_REG = 0;
    std::int32_t ZONE_TYPE = 0;
    Real MAX_OTH = 0;
    Real CLIMATE_T = 0;
    Real a_TRM = 0;
    std::int32_t TYPE_DIN = 0, RLT_DIN = 0, CATEGORY_HP = 0, CATEGORY_CP = 0;
    std::int32_t StartDD_CP = 0, StartMM_CP = 0, EndDD_CP = 0, EndMM_CP = 0;
    Real Tlow_HP_CatI = 0, Tlow_HP_CatII = 0, Tlow_HP_CatIII = 0;
    Real Tup_HP_CatI = 0, Tup_HP_CatII = 0, Tup_HP_CatIII = 0;
    Real Tlow_CP_CatI = 0, Tlow_CP_CatII = 0, Tlow_CP_CatIII = 0;
    Real Tup_CP_CatI = 0, Tup_CP_CatII = 0, Tup_CP_CatIII = 0;

    // ---- Hourly inputs (run preparation), hour index 0..8759 ----
    // The set points from every recalculation (the check compares them); the additional heating
    // only where a file gives some (none reads as 0); the outdoor means only from a run's
    // preparation on, for its evaluations. Empty before.
    std::vector<Real> HeatSetPoint;
    std::vector<Real> AddHeatPower;
    std::vector<Real> CoolSetPoint;
    std::vector<Real> TeDailyMean;
    std::vector<Real> TeRunningMean;
    Real TrmMin = 0, TrmMax = 0;

    // ---- Usage (preparation of the internal gains) ----
    std::vector<std::uint8_t> UsageHours = std::vector<std::uint8_t>(HoursPerYear, 0);
    std::uint8_t UsageMark = 0;
    std::int32_t UsageHourCount = 0;

    // ---- Run results and further groups (filled by the run and its preparation) ----
    S_ZoneRunResults RunResults;
    S_ZoneResultSeries ResultSeries;
    std::array<Real, 30> ComfortConstants{};
    // The clothing of the design point: "CLO", "CLO_HP" or "CLO_CP" as "ZT" selects it. The
    // entered "CLO" stays as it is; every step of a run selects its own from the entered three.
    Real DesignClo = 0;
    S_ZoneTotals ZoneTotals;
};
