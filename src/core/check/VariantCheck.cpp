/*
 * Converts the driver's records for one zone into the plain views that the plausibility checks
 * read, then starts the check. CheckVariantPlausibility builds the zone view, bundles it with the
 * element and zone-load records in one PlausibilityCall and hands that to RunPlausibilityCheck.
 * The external opaque records are converted later, inside their group function, once a call
 * reaches it.
 */
#include "core/check/VariantCheck.h"

#include "core/opaque/OpaqueRecord.h"
#include "core/zone/ZoneElement.h"

ZoneCheckView ZoneCheckViewOf(TData_Zone &zone) {
    const S_Data_Zone &z = zone.ZoneData;
    ZoneCheckView v;
    v.Name = zone.GetName();
    v.InvalidInput = z.InvalidInput;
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
    v.ExtRangeFinding = z.ExtRangeFinding;
    // The two set-point series are spans onto the zone's own data, not copies, so the view must
    // not outlive the zone or a resize of them.
    v.HeatingSetpoint = z.HeatSetPoint;
    v.CoolingSetpoint = z.CoolSetPoint;
    // Both sums are taken as the zone totals hold them at this moment, so they must be formed
    // before the view is built.
    v.FsiSum = z.ZoneTotals.FsiSum;
    v.EnvelopeArea = z.ZoneTotals.EnvelopeArea;
    return v;
}

OpaqueCheckView OpaqueCheckViewOf(const S_Var_BT_opak &r) {
    OpaqueCheckView v;
    v.Name = r.Name;
    v.AreaTotal = r.AreaTotal;
    v.UValue = r.UValue;
    v.RValue = r.RValue;
    v.Hci = r.Hci;
    v.Hce = r.Hce;
    v.Fsi = r.Fsi;
    v.AlphaE = r.AlphaE;
    v.ExtValuesOk = r.ExtValuesOk;
    v.ExtRangeFinding = r.ExtRangeFinding;
    v.InvalidInput = r.InvalidInput;
    // Just the first section goes into the view. A record without sections keeps the default
    // Section0, and front() is not called on an empty vector.
    if (!r.Sections.empty()) {
        const S_Var_WandBereich &s = r.Sections.front();
        v.Section0.LayerCount = s.LayerCount;
        v.Section0.SubLayerCount = s.SubLayerCount;
        for (const S_Var_BereichSchicht &l : s.Layers)
            v.Section0.Layers.push_back({l.d, l.Density, l.Conductivity, l.Capacity, l.ndx, l.TLay,
                                         l.ColExtFile_H, l.ColExtFile_C});
    }
    return v;
}

void CheckExternalElementGroup(const PlausibilityCall &call, CheckReport &report) {
    if (!call.External)
        return;
    std::vector<OpaqueCheckView> views;
    views.reserve(call.External->size());
    for (const S_Var_BT_opak &r : *call.External)
        views.push_back(OpaqueCheckViewOf(r));
    CheckExternalElements(views, call.ExtFileLoaded(), call.MinutesPerStep(), report);
}

void CheckVariantPlausibility(int zoneIndex, TVariantData &variant, TData_Zone &zone,
                              const std::vector<S_Var_BT_ErdBT> *ground,
                              const std::vector<S_Var_BT_InnenBT> *inner,
                              const S_Data_WB *thermalBridges, const S_Data_Luftw *airExchange,
                              const S_Data_Humid *humidity, const S_Data_IGain *internalGains,
                              const std::vector<S_Var_BT_trans> *windows,
                              const std::vector<S_ADJ_BT_opak> *adjacent,
                              const std::vector<S_Var_BT_opak> *external) {
    // The call stores a pointer to this local view, so the check has to be done with it before
    // this function returns.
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
