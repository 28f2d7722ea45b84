// The zone's part of the run preparation in the form the zone element needs until the full
// preparation (external data columns, comfort constants) replaces this file.
#include "core/zone/ZoneCalculate.h"

#include <cmath>
#include <span>

#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"

namespace {

Real OutdoorTemperature(const TVariantData *variant, int hour) {
    if (!variant || static_cast<std::size_t>(hour) >= variant->VarData.Climate.size())
        return 0;
    return variant->VarData.Climate[static_cast<std::size_t>(hour)].Te;
}

void RunningMean(S_Data_Zone &zone, const TVariantData *variant) {
    Real minimum = 5, maximum = 25;
    Real previousDaily = 0, previousRunning = 0;
    for (int day = 0; day < ScheduleHoursPerYear / ScheduleHoursPerDay; ++day) {
        Real sum = 0;
        for (int h = 0; h < ScheduleHoursPerDay; ++h)
            sum += OutdoorTemperature(variant, day * ScheduleHoursPerDay + h);
        const Real daily = sum / ScheduleHoursPerDay;
        const Real running =
            day == 0 ? daily : (1 - zone.a_TRM) * previousDaily + zone.a_TRM * previousRunning;
        for (int h = 0; h < ScheduleHoursPerDay; ++h) {
            const std::size_t i = static_cast<std::size_t>(day * ScheduleHoursPerDay + h);
            zone.TeDailyMean[i] = daily;
            zone.TeRunningMean[i] = running;
        }
        if (running < minimum)
            minimum = running;
        if (running > maximum)
            maximum = running;
        previousDaily = daily;
        previousRunning = running;
    }
    zone.TrmMin = std::trunc(minimum) - 1;
    zone.TrmMax = std::trunc(maximum) + 1;
}

void EnsureHourly(std::vector<Real> &v) { v.assign(ScheduleHoursPerYear, 0); }

} // namespace

void CalculateZone(int, S_Data_Zone &zone, TVariantData *variant) {
    zone.ExtFileValuesValid = 1;
    if (variant)
        variant->VarData.ResultsValid = 0;
    EnsureHourly(zone.HeatSetPoint);
    EnsureHourly(zone.AddHeatPower);
    EnsureHourly(zone.CoolSetPoint);
    if (zone.TeDailyMean.size() != ScheduleHoursPerYear)
        EnsureHourly(zone.TeDailyMean);
    if (zone.TeRunningMean.size() != ScheduleHoursPerYear)
        EnsureHourly(zone.TeRunningMean);
    zone.QZH *= 1000;
    zone.QZC *= 1000;
    const bool daylight = variant && variant->VarData.DaylightSaving;

    if (zone.CHK_TTH)
        for (Real &t : zone.HeatSetPoint)
            t = zone.TZH;
    else
        kv::AddScheduleLines(zone.TThNumLines, zone.HeatSetPoint, {}, daylight);

    if (zone.CHK_TTC) {
        for (Real &t : zone.CoolSetPoint)
            t = zone.TZC;
        if (zone.CHK_TCTE)
            for (int h = 0; h < ScheduleHoursPerYear; ++h) {
                const Real te = OutdoorTemperature(variant, h);
                if (te > zone.TEMAX)
                    zone.CoolSetPoint[static_cast<std::size_t>(h)] = te - zone.DT;
            }
    } else {
        kv::AddScheduleLines(zone.TTcNumLines, zone.CoolSetPoint, {}, daylight);
    }

    if (zone.CHK_HL && zone.CHK_CL)
        for (int h = 0; h < ScheduleHoursPerYear; ++h)
            if (zone.CoolSetPoint[static_cast<std::size_t>(h)] <
                zone.HeatSetPoint[static_cast<std::size_t>(h)]) {
                kv::CurrentUi().MessageBox(
                    "ERROR: Set-Temperatures",
                    "Time: " + std::to_string(h) +
                        "[h] : Set-temperature cooling lower than set-temperature heating",
                    kv::MsgIcon::Error, kv::MsgButtons::Ok);
                break;
            }

    RunningMean(zone, variant);
}
