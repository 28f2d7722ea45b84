#include "core/check/ZoneTotalsRecords.h"

#include <algorithm>

#include "core/zone/ZoneElement.h"

namespace {
bool GeoSurf(const TData_Zone &zone) { return zone.ZoneData.GEOSURF == 1; }
} // namespace

void SumErdTotals(TData_Zone &zone, std::vector<S_Var_BT_ErdBT> *) {
    BeginErdTotals(zone.ZoneData.ZoneTotals);
}

void SumInnenTotals(TData_Zone &zone, std::vector<S_Var_BT_InnenBT> *) {
    BeginInnenTotals(zone.ZoneData.ZoneTotals);
}

void SumAdjTotals(TData_Zone &zone, std::vector<S_ADJ_BT_opak> *, int) {
    BeginAdjTotals(zone.ZoneData.ZoneTotals);
}

void SumWindowTotals(TData_Zone &zone, std::vector<S_Var_BT_trans> *) {
    BeginWindowTotals(zone.ZoneData.ZoneTotals);
    EndWindowTotals(zone.ZoneData.ZoneTotals, zone.ZoneData.AN, 0);
}

Real SumZoneTotals(TData_Zone &zone) {
    return SumZoneTotals(zone.ZoneData.ZoneTotals, GeoSurf(zone));
}

Real SumZoneCategoryValues(TData_Zone &zone) {
    return SumZoneCategoryValues(zone.ZoneData.ZoneTotals);
}
