#include "core/engine/AirExchangeStep.h"

#include <cmath>

#include "core/engine/Psychro.h"

namespace kv {

namespace {

template <class T> T ValueAt(std::span<const T> hourly, int hour) {
    if (hourly.empty())
        return T{};
    const int h = ClampHourIndex(hour);
    return static_cast<std::size_t>(h) < hourly.size() ? hourly[h] : hourly.back();
}

// Mass flow [kg/s] of n air changes an hour of a volume V of air at temperature t.
Real AirMassFlow(Real airChange, Real volume, Real t) {
    return DryAirDensity(t) * airChange * volume / 3600;
}

// The rule of the air change: `n` (the hour's rate, or window airing's), the raised rate while
// the outdoor temperature lies in the chosen band, and the hour's increased rate where its day or
// night lines apply. Both the hour's lookup (InfiltrationAirChange) and the step (from what
// BeginHour looked up once an hour) take it from here.
inline Real RuleAirChange(const AirExchangeRun &a, Real n, const Real &extra, bool dayLines,
                          bool nightLines, const Real &te, const Real &tz,
                          const Real &heatingSetPoint, bool &extraApplied) {
    extraApplied = false;
    if (a.Choice == 1 && te > a.TeMin && te < a.TeMax && (!a.TeBelowTz || te < tz) && tz > a.TzMin)
        n = a.NTeMax;
    if (extra != 0) {
        const bool day = dayLines && tz > a.Tn && te > a.TeMinInc;
        const bool night = nightLines && tz > te + a.Dt1 && tz > heatingSetPoint + a.Dt2;
        if (day || night) {
            n += extra;
            extraApplied = true;
        }
    }
    // A negative rate would be air leaving without any entering: no flow.
    return n > 0 ? n : 0;
}

// The infiltration of a step by the rule, the zone air at `tz` (the step's start).
inline void FormInfiltration(AirExchangeRun &a, const StepFrame &f, const Real &tz) {
    a.AirChangeNow = RuleAirChange(a, a.HourAirChange, a.HourExtraAirChange, a.HourDayLines,
                                   a.HourNightLines, f.Te, tz, a.HeatingSetPoint, a.ExtraApplied);
    const Real infiltration = a.AirChangeNow * a.OutdoorMassPerAirChange;
    a.InfiltrationMassFlow = infiltration;
    a.InfiltrationConductance = infiltration * DryAirCp;
}

} // namespace

Real InfiltrationAirChange(const AirExchangeRun &a, int hour, Real te, Real tz,
                           Real heatingSetPoint, Real volume, bool &extraApplied) {
    Real n = ValueAt(a.AirChange, hour);
    if (a.Choice == 4) {
        AiringInputs in = a.Airing;
        in.Group1.Width = ValueAt(a.Width1, hour);
        in.Group2.Width = ValueAt(a.Width2, hour);
        n = ComputeAiringFigures(in, std::fabs(tz - te), ValueAt(a.WindSpeed, hour), volume)[15];
    }
    return RuleAirChange(a, n, ValueAt(a.ExtraAirChange, hour),
                         a.AddDay && ValueAt(a.DayCount, hour) > 0,
                         a.AddNight && ValueAt(a.NightCount, hour) > 0, te, tz, heatingSetPoint,
                         extraApplied);
}

void AirExchangeKindStep::ClearResults(ZoneRun &zone) {
    zone.AirExchange.ExtraAirFlags.clear();
    zone.AirExchange.Room = {};
}

StepStatus AirExchangeKindStep::Prepare(ZoneRun &zone, const RunSettings &, std::size_t steps) {
    AirExchangeRun &a = zone.AirExchange;
    a.ExtraAirFlags.clear();
    a.Room = {};
    if (a.Present)
        a.ExtraAirFlags.reserve(steps);
    a.InfiltrationConductance = a.VentilationConductance = a.VentilationMassFlow = 0;
    a.InfiltrationMassFlow = 0;
    a.ExtraApplied = false;
    a.HourSteady = false;
    return StepStatus::Ok;
}

StepStatus AirExchangeKindStep::BeginHour(ZoneRun &zone, const RunSettings &, const StepFrame &f) {
    AirExchangeRun &a = zone.AirExchange;
    if (!a.Present || !(zone.Volume > 0))
        return StepStatus::Ok;
    // What stays constant within the hour: the outdoor air's ratio and density, the ventilation.
    a.OutdoorHumidityRatio = HumidityRatio(f.Te, f.RelativeHumidity);
    a.OutdoorMassPerAirChange = AirMassFlow(1, zone.Volume, f.Te);
    a.HeatingSetPoint =
        zone.HeatSetPoint.empty() ? -Unlimited : HourlyValue(zone.HeatSetPoint, f.Hour, 0);
    a.HourAirChange = ValueAt(a.AirChange, f.Hour);
    a.HourExtraAirChange = ValueAt(a.ExtraAirChange, f.Hour);
    a.HourDayLines = a.AddDay && ValueAt(a.DayCount, f.Hour) > 0;
    a.HourNightLines = a.AddNight && ValueAt(a.NightCount, f.Hour) > 0;
    const Real rate = ValueAt(a.VentRate, f.Hour);
    a.InletTemperature = ValueAt(a.InletTemp, f.Hour);
    a.VentilationMassFlow = rate > 0 ? AirMassFlow(rate, zone.Volume, a.InletTemperature) : 0;
    a.VentilationConductance = a.VentilationMassFlow * DryAirCp;
    // Without control by the temperatures, window airing and increased infiltration the rule
    // gives the hour's rate whatever the zone temperature.
    a.HourSteady = a.Choice != 1 && a.Choice != 4 && a.HourExtraAirChange == 0;
    if (a.HourSteady)
        FormInfiltration(a, f, zone.Air.CommittedAirTemperature());
    return StepStatus::Ok;
}

StepStatus AirExchangeKindStep::Begin(ZoneRun &zone, const RunSettings &, const StepFrame &f) {
    AirExchangeRun &a = zone.AirExchange;
    if (!a.Present || !(zone.Volume > 0))
        return StepStatus::Ok;
    if (!a.HourSteady) {
        const Real tz = zone.Air.CommittedAirTemperature();
        // Window airing looks up its hour's widths and wind itself.
        if (a.Choice == 4) {
            a.AirChangeNow = InfiltrationAirChange(a, f.Hour, f.Te, tz, a.HeatingSetPoint,
                                                   zone.Volume, a.ExtraApplied);
            const Real infiltration = a.AirChangeNow * a.OutdoorMassPerAirChange;
            a.InfiltrationMassFlow = infiltration;
            a.InfiltrationConductance = infiltration * DryAirCp;
        } else {
            FormInfiltration(a, f, tz);
        }
    }
    const Real infiltration = a.InfiltrationMassFlow;
    if (infiltration > 0) {
        zone.Step.Conductances.push_back({a.InfiltrationConductance, f.Te});
        zone.Step.MoistureFlows.push_back({infiltration, a.OutdoorHumidityRatio});
    }
    if (a.VentilationMassFlow > 0) {
        zone.Step.Conductances.push_back({a.VentilationConductance, a.InletTemperature});
        // The inlet air is outdoor air heated or cooled without adding or removing water.
        zone.Step.MoistureFlows.push_back({a.VentilationMassFlow, a.OutdoorHumidityRatio});
    }
    return StepStatus::Ok;
}

StepStatus AirExchangeKindStep::Finish(ZoneRun &zone, const StepFrame &f) {
    const AirExchangeRun &a = zone.AirExchange;
    if (!a.Present)
        return StepStatus::Ok;
    const Real tz = zone.AirResult.airTemperature;
    // Losses positive, as the thermal bridges' series.
    zone.Step.InfiltrationW = a.InfiltrationConductance * (tz - f.Te);
    zone.Step.VentilationW = a.VentilationConductance * (tz - a.InletTemperature);
    return StepStatus::Ok;
}

void AirExchangeKindStep::Commit(ZoneRun &zone, const StepFrame &) {
    AirExchangeRun &a = zone.AirExchange;
    if (a.Present)
        a.ExtraAirFlags[NextSeriesValue(a.Room, a.ExtraAirFlags)] = a.ExtraApplied ? 1 : 0;
}

void AirExchangeKindStep::EndRun(ZoneRun &zone) {
    AirExchangeRun &a = zone.AirExchange;
    if (a.Room.Room > a.Room.Written)
        CloseSeriesRoom(a.Room, a.ExtraAirFlags);
}

} // namespace kv
