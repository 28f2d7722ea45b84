/*
 * Feeds hand-built wall records to the zone sums and to the plausibility check and compares the
 * outcome with figures worked out by hand. The sums are written into the zone's ZoneTotals, while
 * the layers of the zones of one pass gather in a single shared list that zone 0 empties, so zone
 * 0 has to come first. The check writes its lines to the registered message list and counts errors
 * and warnings on the variant.
 */
#include <gtest/gtest.h>

#include "core/check/VariantCheck.h"
#include "core/check/ZoneTotalsRecords.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/MessageList.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

namespace {

S_Var_BT_opak Wall(const std::string &name, Real area) {
    S_Var_BT_opak r;
    r.Name = name;
    r.AreaTotal = area;
    r.UValue = 0.3L;
    r.RValue = 3;
    r.Hci = 7.7L;
    r.Hce = 25;
    r.Fsi = 0.3L;
    r.EpsI = 0.9L;
    r.AlphaE = 0.6L;
    r.CWirkTotal = 100;
    S_Var_WandBereich &s = r.Sections[0];
    s.LayerCount = 1;
    s.SubLayerCount = 1;
    s.Layers[0].Name = "Wood";
    s.Layers[0].d = 0.02L;
    s.Layers[0].Conductivity = 0.13L;
    s.Layers[0].Density = 500;
    s.Layers[0].Capacity = 1600;
    s.Layers[0].ndx = 1;
    s.Layers[0].color = 3;
    // Three values, so that a test can see the series being emptied by the sums.
    r.FproSeries = {1, 2, 3};
    return r;
}

} // namespace

TEST(ZoneTotalsRecords, OpaqueElementsOfAZoneSummedSeriesEmptiedLayersListed) {
    TData_Zone zone;
    // With GEOSURF 0 the fsi factors add up without their areas: 0.3 + 0.3 = 0.6, not 30 * 0.3 =
    // 9.
    zone.ZoneData.GEOSURF = 0;
    std::vector<S_Var_BT_opak> walls{Wall("N", 10), Wall("S", 20)};
    SumOpakTotals(zone, 0, &walls);
    EXPECT_TRUE(walls[0].FproSeries.empty());
    const S_ZoneTotals &t = zone.ZoneData.ZoneTotals;
    EXPECT_DOUBLE_EQ(t.AreaOpak, 30);
    EXPECT_DOUBLE_EQ(t.FsiWeightOpak, 0.6);
    EXPECT_DOUBLE_EQ(t.AreaEpsOpak, 27);
    EXPECT_DOUBLE_EQ(t.CwirkOpak, 200);
    // Both walls carry the same wood layer, and equal layers are listed once.
    ASSERT_EQ(grid_CollectAllLayer().LayerCount(), 1);
    EXPECT_EQ(grid_CollectAllLayer().Columns()[0],
              (TLayerCollection::Column{"Wood", "0.02", "0.13", "500", "1600", "3", "0"}));
}

TEST(ZoneTotalsRecords, AllSevenForTwoZonesOfAPass) {
    TData_Zone first, second;
    first.ZoneData.GEOSURF = second.ZoneData.GEOSURF = 1;
    std::vector<S_Var_BT_opak> a{Wall("N", 10)}, b{Wall("S", 30)};
    // Another name makes this a different layer; otherwise the shared list would hold one entry
    // after both zones.
    b[0].Sections[0].Layers[0].Name = "Brick";
    SumAllZoneTotals(first, 0, &a, nullptr, nullptr, nullptr, nullptr);
    SumAllZoneTotals(second, 1, &b, nullptr, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(first.ZoneData.ZoneTotals.EnvelopeArea, 10);
    EXPECT_DOUBLE_EQ(second.ZoneData.ZoneTotals.EnvelopeArea, 30);
    EXPECT_DOUBLE_EQ(second.ZoneData.ZoneTotals.FsiShareOpak, 1);
    EXPECT_DOUBLE_EQ(second.ZoneData.ZoneTotals.CwirkTotal, 100);
    EXPECT_EQ(grid_CollectAllLayer().LayerCount(), 2); // both zones' layers in one list
}

TEST(CheckRecords, ExternalElementLinesFromTheRecordsWithTheirBlankLine) {
    kv::MessageList list;
    // The registration keeps a pointer to a local list, so it must be taken back before the test
    // returns. The checks below are EXPECTs, which let the test run on to that line.
    kv::SetTreeMessageList(&list);
    TVariantData variant;
    variant.VarData.TeFactor = variant.VarData.IdirFactor = variant.VarData.IdifFactor = 1;
    variant.VarData.IterationCode = 3;
    variant.VarData.ToleranceRepeats = 3;
    variant.VarData.StepSeconds = 3600;
    TData_Zone zone;
    zone.NAME = "Zone 1";
    zone.ZoneData.VZ = 100;
    zone.ZoneData.AN = 40;
    zone.ZoneData.GEOSURF = 1;
    zone.ZoneData.ExtFileValuesValid = 1; // as the zone's preparation leaves it
    std::vector<S_Var_BT_opak> walls{Wall("W", 0)};
    // With the zero area from Wall this leaves two faults: the area gives the error, the
    // absorption the warning.
    walls[0].AlphaE = 0;
    CheckVariantPlausibility(1, variant, zone, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, &walls);
    EXPECT_EQ(list.Texts(),
              (kv::STRVECTOR_T{" ", " ZONE:\t\tZone 1", " ",
                               " ERROR !\tExternal element:\t<W> : Facade area <= 0.0 (check "
                               "window- and facade area)",
                               " WARNING !\tExternal element:\t<W> : Solar absorption "
                               "coefficient: a(e) = 0 !!!",
                               " ", " "}));
    EXPECT_EQ(variant.ErrorCount, 1);
    EXPECT_EQ(variant.WarningCount, 1);
    kv::SetTreeMessageList(nullptr);
}
