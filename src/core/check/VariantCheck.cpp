#include "core/check/VariantCheck.h"

#include "core/zone/ZoneElement.h"

ZoneCheckView ZoneCheckViewOf(TData_Zone &zone) {
    const S_Data_Zone &z = zone.ZoneData;
    ZoneCheckView v;
    v.Name = zone.GetName();
    v.VZ = z.VZ;
    v.AN = z.AN;
    v.CHK_AN = z.CHK_AN;
    v.CAIR = z.CAIR;
    v.GEOSURF = z.GEOSURF;
    v.ZONE_TYPE = z.ZONE_TYPE;
    v.MAX_OTH = z.MAX_OTH;
    v.CHK_HL = z.CHK_HL;
    v.CHK_TTH = z.CHK_TTH;
    v.TZH = z.TZH;
    v.CHK_EXT_H = z.CHK_EXT_H;
    v.COLFILE_H = z.COLFILE_H;
    v.CHK_EXT_HP = z.CHK_EXT_HP;
    v.COLFILE_HP = z.COLFILE_HP;
    v.CHK_CL = z.CHK_CL;
    v.CHK_EXT_C = z.CHK_EXT_C;
    v.COLFILE_C = z.COLFILE_C;
    v.ExtValuesOk = z.ExtFileValuesValid;
    v.HeatingSetpoint = z.HeatSetPoint;
    v.CoolingSetpoint = z.CoolSetPoint;
    v.FsiSum = z.ZoneTotals.FsiSum;
    v.EnvelopeArea = z.ZoneTotals.EnvelopeArea;
    return v;
}

void CheckVariantPlausibility(int zoneIndex, TVariantData &variant, TData_Zone &zone,
                              const std::vector<S_Var_BT_ErdBT> *ground,
                              const std::vector<S_Var_BT_InnenBT> *inner,
                              const S_Data_WB *thermalBridges, const S_Data_Luftw *airExchange,
                              const S_Data_Humid *humidity, const S_Data_IGain *internalGains,
                              const std::vector<S_Var_BT_trans> *windows,
                              const std::vector<S_ADJ_BT_opak> *adjacent,
                              const std::vector<S_Var_BT_opak> *external) {
    const ZoneCheckView view = ZoneCheckViewOf(zone);
    PlausibilityCall call;
    call.ZoneIndex = zoneIndex;
    call.Variant = &variant;
    call.Zone = &view;
    call.Ground = ground;
    call.Inner = inner;
    call.ThermalBridges = thermalBridges;
    call.AirExchange = airExchange;
    call.Humidity = humidity;
    call.InternalGains = internalGains;
    call.Windows = windows;
    call.Adjacent = adjacent;
    call.External = external;
    RunPlausibilityCheck(call);
}
