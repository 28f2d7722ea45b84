#include "core/zone/ZoneEngine.h"

#include "core/engine/Psychro.h"

namespace kv {

namespace {

constexpr int IntSlot = static_cast<int>(ZoneSeriesSlot::resWT);

// The record keeps the seventeen real series in slot order with the integer slot left out.
int RealIndex(ZoneSeriesSlot slot) {
    const int s = static_cast<int>(slot);
    return s < IntSlot ? s : s - 1;
}

// Specific heat of air [J/(kg K)] for a zone whose air capacitance follows its temperature.
constexpr Real AirSpecificHeat = 1005;
// Wh to J.
constexpr Real SecondsPerHour = 3600;

// The engine's series with the record slot each one goes to.
template <class Fn> void ForEachRealSeries(ZoneSeries &s, Fn fn) {
    fn(ZoneSeriesSlot::resTz, s.resTz);
    fn(ZoneSeriesSlot::resTr, s.resTr);
    fn(ZoneSeriesSlot::resQsi, s.resQsi);
    fn(ZoneSeriesSlot::resQinf, s.resQinf);
    fn(ZoneSeriesSlot::resQvent, s.resQvent);
    fn(ZoneSeriesSlot::resQcoup, s.resQcoup);
    fn(ZoneSeriesSlot::resItrans, s.resItrans);
    fn(ZoneSeriesSlot::resQabs, s.resQabs);
    fn(ZoneSeriesSlot::resQic, s.resQic);
    fn(ZoneSeriesSlot::resQir, s.resQir);
    fn(ZoneSeriesSlot::resQhc, s.resQhc);
    fn(ZoneSeriesSlot::resPMV, s.resPMV);
    fn(ZoneSeriesSlot::resQwb, s.resQwb);
    fn(ZoneSeriesSlot::resTop, s.resTop);
    fn(ZoneSeriesSlot::resRH, s.resRH);
}

} // namespace

std::vector<Real> &ZoneRealSeries(S_ZoneResultSeries &series, ZoneSeriesSlot slot) {
    return series.RealSeries[static_cast<std::size_t>(RealIndex(slot))];
}

const std::vector<Real> &ZoneRealSeries(const S_ZoneResultSeries &series, ZoneSeriesSlot slot) {
    return series.RealSeries[static_cast<std::size_t>(RealIndex(slot))];
}

void ClearZoneRecordResults(S_Data_Zone &zone) {
    zone.ResultSeries.Clear();
    zone.RunResults = {};
}

void BuildZoneRun(const std::string &name, const S_Data_Zone &z, ZoneRun &run) {
    run.Name = name;
    run.Volume = z.VZ;
    run.FloorArea = z.AN;
    run.StartTemperature = z.T_INIT;
    // A fixed air capacitance is given in Wh/(m3 K); otherwise the air's own at the start
    // temperature stands for the capacitance that follows the zone temperature.
    if (z.CHK_AN)
        run.HeatCapacity = z.CAIR * SecondsPerHour * z.VZ;
    else
        run.HeatCapacity = DryAirDensity(z.T_INIT) * AirSpecificHeat * z.VZ;
    if (z.RH > 0)
        run.StartRelativeHumidity = z.RH;

    // The preparation turned the power limits into W in place.
    run.Heating = z.CHK_HL != 0;
    run.HeatSetPoint = z.HeatSetPoint;
    run.MaxHeatingW = z.CHK_LHL ? z.QZH : Unlimited;
    run.HeatingRadiativeFraction = z.QH_RADPART / 100;
    run.ExtraHeatingW = z.AddHeatPower;
    run.Cooling = z.CHK_CL != 0;
    run.CoolSetPoint = z.CoolSetPoint;
    run.MaxCoolingW = z.CHK_LCL ? z.QZC : Unlimited;

    run.ComfortOn = z.CHK_TC != 0;
    ComfortInputs &c = run.Comfort;
    c.Clo = z.CLO;
    c.CloHeatingPeriod = z.CLO_HP;
    c.CloCoolingPeriod = z.CLO_CP;
    c.TzHeatingPeriod = z.T_LT_TZ;
    c.TzCoolingPeriod = z.T_GT_TZ;
    c.Met = z.MET;
    c.Wme = z.WME;
    c.Vel = z.VEL;
    c.Rh = z.RH;
    c.Zt = z.ZT;
    c.Tr = z.TR;

    run.OperatingHours = z.UsageHours;
    run.OperatingHoursDefined = z.UsageMark != 0;
    run.ZoneType = z.ZONE_TYPE;
    run.ComfortLimit = z.CLIMATE_T;
}

void LendZoneSeries(S_Data_Zone &zone, ZoneRun &run) {
    ZoneSeries &s = run.Series;
    S_ZoneResultSeries &from = zone.ResultSeries;
    ForEachRealSeries(s, [&from](ZoneSeriesSlot slot, std::vector<Real> &v) {
        v.swap(ZoneRealSeries(from, slot));
        v.clear();
    });
    s.resWT.swap(from.IntSeries);
    s.resWT.clear();
}

void StoreZoneRun(ZoneRun &run, S_Data_Zone &zone) {
    ZoneSeries &s = run.Series;
    S_ZoneResultSeries &out = zone.ResultSeries;
    out.Clear();
    ForEachRealSeries(s, [&out](ZoneSeriesSlot slot, std::vector<Real> &v) {
        ZoneRealSeries(out, slot) = std::move(v);
        v.clear();
    });
    out.IntSeries = std::move(s.resWT);
    s.resWT.clear();

    const ZoneRunSummary &m = run.Summary;
    S_ZoneRunResults &r = zone.RunResults;
    r = {};
    r.OverTempDegreeHours = m.OverTempDegreeHours;
    r.ConvergenceProblems = m.ConvergenceProblems;
    r.Count0 = m.Steps;
    r.Values[ZoneHeatingEnergyWh] = m.HeatingEnergyWh;
    r.Values[ZoneCoolingEnergyWh] = m.CoolingEnergyWh;
    r.Values[ZonePeakHeatingW] = m.PeakHeatingW;
    r.Values[ZonePeakCoolingW] = m.PeakCoolingW;
    r.Values[ZoneMinTemperature] = m.MinTemperature;
    r.Values[ZoneMaxTemperature] = m.MaxTemperature;
    r.Values[ZoneMeanTemperature] = m.MeanTemperature;
}

} // namespace kv
