/*
 * Runs the zone check and the zone sums on a full zone record instead of a reduced view of it. The
 * record is prepared first by CalculateZone, then checked, since the check reads what the
 * preparation leaves there. For the sums, an element kind given as a null list is reset to zero
 * before the totals are formed.
 */
#include <gtest/gtest.h>

#include "core/check/VariantCheck.h"
#include "core/check/ZoneTotalsRecords.h"
#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneCalculate.h"
#include "core/zone/ZoneElement.h"

TEST(CheckZoneRecord, TheZoneChecksReadTheZoneRecordAfterItsPreparation) {
    kv::MessageList list;
    kv::SetTreeMessageList(&list);
    TVariantData variant;
    TData_Zone zone;
    zone.NAME = "Office";
    S_Data_Zone &z = zone.ZoneData;
    z.VZ = 100;
    z.AN = 40;
    z.GEOSURF = 0;
    z.CHK_HL = z.CHK_CL = 1;
    z.CHK_TTH = z.CHK_TTC = 1;
    z.TZH = 22;
    // One degree below the heating set point, which gives the error expected below.
    z.TZC = 21;
    kv::ScriptedUiPort ui; // the preparation's box about the set points
    CalculateZone(0, z, &variant);
    // Set after the preparation, directly before the check. With GEOSURF 0 a sum under 1.0 gives
    // the warning.
    z.ZoneTotals.FsiSum = 0.5L;
    CheckVariantPlausibility(1, variant, zone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr);
    EXPECT_EQ(list.Texts(),
              (kv::STRVECTOR_T{" ", " ZONE:\t\tOffice", " ",
                               " ERROR !\tHEATING/COOLING: Set-temperature for cooling lower than "
                               "set-temperatur for heating -> Check zone temperatures in form: "
                               "Office",
                               " WARNING !\tTotal internal solar distribution < 1.0: Check inside "
                               "solar distribution factors 'fsi' in all element forms",
                               " ", " "}));
    EXPECT_EQ(variant.ErrorCount, 1);
    EXPECT_EQ(variant.WarningCount, 1);
    kv::SetTreeMessageList(nullptr);
}

TEST(ZoneTotalsRecords, KindsNotCollectedResetTheirSumsAndTheZoneTotalsFollow) {
    TData_Zone zone;
    zone.ZoneData.GEOSURF = 0;
    zone.ZoneData.AN = 20;
    S_ZoneTotals &t = zone.ZoneData.ZoneTotals;
    // What an earlier pass left.
    t.AreaErd = t.AreaInnen = t.AreaAdj = t.AreaWin = t.CwirkErd = t.FsiWeightWin = 99;
    BeginOpakTotals(t, 0);
    // The factors are taken as entered, so the sum is 0.4 and not 10 * 0.4 = 4.
    AddOpakSurface(t, false, {10, 0.4L, 0.9L, 50}, {});
    SumErdTotals(zone, nullptr);
    SumInnenTotals(zone, nullptr);
    SumAdjTotals(zone, nullptr, 0);
    SumWindowTotals(zone, nullptr);
    // The return values are the surface area and the effective heat capacity of the whole zone.
    // Had the 99s survived in the other kinds, both would be larger.
    EXPECT_EQ(SumZoneTotals(zone), 10);
    EXPECT_EQ(SumZoneCategoryValues(zone), 50);
    EXPECT_EQ(t.AreaErd + t.AreaInnen + t.AreaAdj + t.AreaWin + t.CwirkErd + t.FsiWeightWin, 0);
    EXPECT_DOUBLE_EQ(t.FsiSum, 0.4);
    EXPECT_DOUBLE_EQ(t.FsiShareOpak, 0.4);
}
