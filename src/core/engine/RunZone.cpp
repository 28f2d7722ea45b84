#include "core/engine/RunZone.h"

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

void StoreZoneRun(ZoneRun &run, S_Data_Zone &zone) {
    ZoneSeries &s = run.Series;
    S_ZoneResultSeries &out = zone.ResultSeries;
    out.Clear();
    const auto put = [&out](ZoneSeriesSlot slot, std::vector<Real> &v) {
        ZoneRealSeries(out, slot) = std::move(v);
        v.clear();
    };
    put(ZoneSeriesSlot::resTz, s.resTz);
    put(ZoneSeriesSlot::resTr, s.resTr);
    put(ZoneSeriesSlot::resQsi, s.resQsi);
    put(ZoneSeriesSlot::resQinf, s.resQinf);
    put(ZoneSeriesSlot::resQvent, s.resQvent);
    put(ZoneSeriesSlot::resQcoup, s.resQcoup);
    put(ZoneSeriesSlot::resItrans, s.resItrans);
    put(ZoneSeriesSlot::resQabs, s.resQabs);
    put(ZoneSeriesSlot::resQic, s.resQic);
    put(ZoneSeriesSlot::resQir, s.resQir);
    put(ZoneSeriesSlot::resQhc, s.resQhc);
    put(ZoneSeriesSlot::resPMV, s.resPMV);
    put(ZoneSeriesSlot::resQwb, s.resQwb);
    put(ZoneSeriesSlot::resTop, s.resTop);
    put(ZoneSeriesSlot::resRH, s.resRH);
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
