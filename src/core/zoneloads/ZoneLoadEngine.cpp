/*
 * Links the zone's load elements to a simulation run. Callers first gather the records with
 * FindZoneLoads, then AddZoneLoadRuns copies their settings and hourly series into the zone's run
 * model. After the run, StoreZoneLoadRuns moves the marks of extra infiltration back into the
 * air-exchange record, and ClearZoneLoadRecordResults empties them there. A record that was not
 * found is null and its step is skipped.
 */
#include "core/zoneloads/ZoneLoadEngine.h"

#include "core/airexchange/AirExchangeElement.h"
#include "core/zoneloads/ZoneLoadElements.h"

ZoneLoadRecords FindZoneLoads(kv::TreeNode *zoneNode) {
    ZoneLoadRecords r;
    if (TData_Luftw *air = FindLuftwData(zoneNode))
        r.AirExchange = &air->Data;
    r.Gains = FindIGainData(zoneNode);
    r.Humidity = FindHumidData(zoneNode);
    r.Bridges = FindWBData(zoneNode);
    return r;
}

namespace kv {

void AddZoneLoadRuns(ZoneRun &zone, const ZoneLoadRecords &loads) {
    if (const S_Data_IGain *g = loads.Gains) {
        zone.GainsConvective = g->HourlyConvective;
        zone.GainsRadiative = g->HourlyRadiative;
    }
    // Without a humidity choice the zone has no moisture source.
    if (loads.Humidity && loads.Humidity->Data.CHOICE > 0)
        zone.MoistureGainKgPerH = loads.Humidity->Data.HourlyMoisture;
    if (loads.Bridges)
        zone.BridgeConductance = loads.Bridges->HWB;
    AirExchangeRun &a = zone.AirExchange;
    // Reset before the null test, so a zone without an air-exchange record carries nothing over
    // from an earlier filling.
    a = AirExchangeRun{};
    const S_Data_Luftw *d = loads.AirExchange;
    if (!d)
        return;
    a.Present = true;
    a.Choice = d->CHOICE;
    a.AirChange = d->HourlyAirChange;
    a.ExtraAirChange = d->HourlyExtraAirChange;
    a.DayCount = d->DayAirCount;
    a.NightCount = d->NightAirCount;
    a.VentRate = d->HourlyVentRate;
    a.InletTemp = d->HourlyInletTemp;
    a.Width1 = d->HourlyWidth1;
    a.Width2 = d->HourlyWidth2;
    a.WindSpeed = d->HourlyWindSpeed;
    a.NTeMax = d->N_TEMAX;
    a.TeMin = d->TE_MIN;
    a.TeMax = d->TE_MAX;
    a.TzMin = d->TZ_MIN;
    a.TeBelowTz = d->CHK_Te_LT_Tz != 0;
    a.AddDay = d->CHK_addN != 0;
    a.AddNight = d->CHK_addNA != 0;
    a.Tn = d->TN;
    a.TeMinInc = d->TE_MIN_inc;
    a.Dt1 = d->DT1;
    a.Dt2 = d->DT2;
    a.Airing = LuftwAiringInputs(*d);
}

void StoreZoneLoadRuns(ZoneRun &zone, const ZoneLoadRecords &loads) {
    if (loads.AirExchange)
        loads.AirExchange->ExtraAirFlags = std::move(zone.AirExchange.ExtraAirFlags);
    // A moved-from vector has no specified content, so it is emptied explicitly; without a record
    // this drops the marks.
    zone.AirExchange.ExtraAirFlags.clear();
}

void ClearZoneLoadRecordResults(const ZoneLoadRecords &loads) {
    if (loads.AirExchange)
        loads.AirExchange->ExtraAirFlags.clear();
}

} // namespace kv
