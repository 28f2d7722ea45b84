// The zone's run preparation: hourly set points and heating power, the set-point order check,
// the comfort constants, the DIN 4108-2 reference values and the outdoor means.
#include "core/zone/ZoneCalculate.h"

#include <algorithm>
#include <filesystem>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/Schedule.h"
#include "core/check/ZonePreparation.h"
#include "core/engine/Comfort.h"
#include "core/engine/ComfortReference.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"

namespace {

// A chosen column of the external data file into an hourly array, when the file is in use.
bool ColumnIsRead(std::uint8_t chosen, const TVariantData *variant) {
    return chosen && variant && variant->VarData.ExtFileInUse == 1;
}

void ReadColumnIfChosen(std::uint8_t chosen, std::int32_t column, const TVariantData *variant,
                        std::vector<Real> &hourly, bool &valuesOk,
                        const kv::ClimateValueRange &range, std::string &rangeFinding) {
    if (!ColumnIsRead(chosen, variant))
        return;
    const S_Variant_Data &v = variant->VarData;
    ReadExtDataColumn(std::filesystem::path(variant->EXT_FILE), column, v.ExtColumnCount, hourly,
                      valuesOk, range, rangeFinding);
}

// The bounds of the running-mean axis follow from the variant's outdoor year and the zone's weight
// alone, so the zones of one variant share them: the last ones worked out are kept with what they
// came from and given again while both are the same.
std::pair<Real, Real> RunningMeanAxisBounds(const std::vector<Real> &te, Real a) {
    thread_local std::vector<Real> lastTe;
    thread_local Real lastA = 0;
    thread_local bool known = false;
    thread_local std::pair<Real, Real> bounds;
    if (!known || !(a == lastA) || te != lastTe) {
        const OutdoorMeans means = ComputeOutdoorMeans(te, a, false);
        bounds = {means.TrmAxisMin, means.TrmAxisMax};
        lastTe = te;
        lastA = a;
        known = true;
    }
    return bounds;
}

ComfortInputs ComfortSettings(const S_Data_Zone &zone) {
    ComfortInputs in;
    in.Clo = zone.CLO;
    in.CloHeatingPeriod = zone.CLO_HP;
    in.CloCoolingPeriod = zone.CLO_CP;
    in.TzHeatingPeriod = zone.T_LT_TZ;
    in.TzCoolingPeriod = zone.T_GT_TZ;
    in.Met = zone.MET;
    in.Wme = zone.WME;
    in.Vel = zone.VEL;
    in.Rh = zone.RH;
    in.Zt = zone.ZT;
    in.Tr = zone.TR;
    return in;
}

// The zone's hourly inputs that come from the outdoor temperature and the external data file,
// as the variant holds them now: a run reads them at its START, a recalculation when it converts
// the zone's settings.
void ZoneHourlySetPoints(S_Data_Zone &zone, const TVariantData *variant,
                         const std::vector<Real> &te) {
    zone.ExtFileValuesValid = 1;
    zone.ExtRangeFinding.clear();
    zone.HeatSetPoint.assign(HoursPerYear, zone.CHK_TTH == 1 ? zone.TZH : Real(0));
    // Additional heating comes from the external file alone: none reads as 0.
    if (ColumnIsRead(zone.CHK_EXT_HP, variant))
        zone.AddHeatPower.assign(HoursPerYear, 0);
    else
        std::vector<Real>().swap(zone.AddHeatPower);
    const bool daylight = variant && variant->VarData.DaylightSaving == 1;

    // A setpoint that does not follow the outdoor air is written at once, not hour by hour.
    if (zone.CHK_TTC == 1 && zone.CHK_TCTE != 1) {
        zone.CoolSetPoint.assign(HoursPerYear, zone.TZC);
    } else if (zone.CHK_TTC == 1) {
        zone.CoolSetPoint.clear();
        zone.CoolSetPoint.reserve(HoursPerYear);
        for (std::size_t h = 0; h < HoursPerYear; ++h)
            zone.CoolSetPoint.push_back(
                CoolingSetpointForOutdoor(zone.TZC, te[h], zone.TEMAX, zone.DT));
    } else {
        zone.CoolSetPoint.assign(HoursPerYear, 0);
    }
    if (zone.CHK_TTH == 0)
        kv::AddScheduleLines(zone.TThNumLines, zone.HeatSetPoint, {}, daylight);
    if (zone.CHK_TTC == 0)
        kv::AddScheduleLines(zone.TTcNumLines, zone.CoolSetPoint, {}, daylight);

    // File values replace the hours they reach; they are clock hours and are not shifted.
    bool valuesOk = true;
    ReadColumnIfChosen(zone.CHK_EXT_H, zone.COLFILE_H, variant, zone.HeatSetPoint, valuesOk,
                       kv::ExtRange::HeatingSetTemperature, zone.ExtRangeFinding);
    ReadColumnIfChosen(zone.CHK_EXT_HP, zone.COLFILE_HP, variant, zone.AddHeatPower, valuesOk,
                       kv::ExtRange::HeatingPower, zone.ExtRangeFinding);
    ReadColumnIfChosen(zone.CHK_EXT_C, zone.COLFILE_C, variant, zone.CoolSetPoint, valuesOk,
                       kv::ExtRange::CoolingSetTemperature, zone.ExtRangeFinding);
    if (!valuesOk)
        zone.ExtFileValuesValid = 0;
    kv::DropZeroSeries(zone.AddHeatPower);
    std::tie(zone.TrmMin, zone.TrmMax) = RunningMeanAxisBounds(te, zone.a_TRM);
}

} // namespace

void CalculateZone(int, S_Data_Zone &zone, TVariantData *variant) {
    if (variant)
        variant->VarData.ResultsValid = 0;
    // The limited powers are entered in kW; the run works in W. The next conversion restores them.
    zone.QZH *= 1000;
    zone.QZC *= 1000;
    ZoneHourlySetPoints(zone, variant, VariantOutdoorTemperatures(variant));

    if (zone.CHK_HL == 1 && zone.CHK_CL == 1)
        if (const auto hour = FirstSetpointConflict(zone.HeatSetPoint, zone.CoolSetPoint))
            kv::CurrentUi().MessageBox(SetpointConflictTitle, SetpointConflictText(*hour),
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);

    if (zone.CHK_TC == 1) {
        // The design point's clothing is kept apart: the run selects each step's clothing from
        // the entered "CLO", "CLO_HP" and "CLO_CP" at that step's zone temperature.
        const ComfortResult comfort = CalculateComfortConstants(ComfortSettings(zone));
        zone.DesignClo = comfort.cloUsed;
        const auto values = comfort.constants.Values();
        std::copy(values.begin(), values.end(), zone.ComfortConstants.begin());
    }

    if (variant)
        if (const auto din =
                Din4108ReferenceValues(zone.ZONE_TYPE, variant->VarData.ClimateRegion)) {
            zone.CLIMATE_T = din->ClimateT;
            zone.MAX_OTH = din->MaxOth;
        }

    std::vector<Real>().swap(zone.TeDailyMean);
    std::vector<Real>().swap(zone.TeRunningMean);
}

void PrepareZoneHours(S_Data_Zone &zone, const TVariantData *variant) {
    const std::vector<Real> te = VariantOutdoorTemperatures(variant);
    // The outdoor temperature of this START, and the set points and power of the external data
    // file as it reads it: a file changed since the zone was recalculated runs as opened anew.
    ZoneHourlySetPoints(zone, variant, te);
    OutdoorMeans means = ComputeOutdoorMeans(te, zone.a_TRM);
    zone.TeDailyMean = std::move(means.TeDailyMean);
    zone.TeRunningMean = std::move(means.TeRunningMean);
}
