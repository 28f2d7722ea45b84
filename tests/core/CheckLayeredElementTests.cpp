// The check groups of the ground, inner and between-zones elements, from broken records.
#include <gtest/gtest.h>

#include "CheckTestSupport.h"
#include "core/adjacent/AdjacentRecord.h"
#include "core/check/LayeredElementChecks.h"
#include "core/ground/GroundRecord.h"
#include "core/inner/InnerRecord.h"

namespace {

// One section of one concrete layer with `sublayers` divisions, as prepared.
std::vector<S_Var_WandBereich> Sections(int sublayers) {
    // The one layer carries the divisions alone, so ndx and SubLayerCount get the same number and
    // the sublayer limit can be met exactly.
    S_Var_WandBereich s;
    S_Var_BereichSchicht &l = s.Layers[0];
    l.d = 0.2L;
    l.Density = 2000;
    l.Capacity = 1000;
    l.Conductivity = 2;
    l.ndx = sublayers;
    s.LayerCount = 1;
    s.SubLayerCount = sublayers;
    return {s};
}

// Builds an element that gives no finding for zone 0. The tests below then spoil one value each,
// so a line that appears comes from that value.
S_ADJ_BT_opak Partition(int sublayers = 5) {
    S_ADJ_BT_opak r;
    r.Name = "Partition";
    r.Sections = Sections(sublayers);
    r.A = 10;
    r.U = 2;
    r.R = 0.1L;
    r.Hsi1 = r.Hsi2 = 7.7L;
    r.Fs1 = r.Fs2 = 0.2L;
    r.Zone1 = 0;
    r.Zone2 = 1;
    return r;
}

std::vector<std::string> AdjFindings(const S_ADJ_BT_opak &r, int zone = 0) {
    CheckTestBench b;
    // The call holds only a pointer to this list, so the list has to live until the group has run.
    std::vector<S_ADJ_BT_opak> list{r};
    PlausibilityCall call = b.Call(zone);
    call.Adjacent = &list;
    CheckReport report(b.variant);
    CheckAdjacentElementGroup(call, report);
    return b.Findings();
}

} // namespace

TEST(CheckLayeredElements, AdjacentRowsFromBrokenRecords) {
    // The prefix stops before the closing bracket, which each expected line adds together with its
    // own text.
    const std::string p = "Adjacent element:\t<Partition";
    EXPECT_TRUE(AdjFindings(Partition()).empty());
    // A zone neither face sees is not examined.
    EXPECT_TRUE(AdjFindings(Partition(), 2).empty());
    S_ADJ_BT_opak noArea = Partition();
    noArea.A = 0;
    EXPECT_EQ(AdjFindings(noArea),
              std::vector<std::string>{" WARNING !\t" + p + "> : Area <= 0.0"});
    EXPECT_TRUE(AdjFindings(Partition(100)).size() <= 1u); // 100 sublayers pass the limit
    for (const std::string &line : AdjFindings(Partition(100)))
        EXPECT_EQ(line.find("maximum of 100"), std::string::npos);
    // The limit line is searched for instead of comparing the whole list, so other findings about
    // 101 sublayers may stand beside it.
    const std::vector<std::string> tooMany = AdjFindings(Partition(101));
    EXPECT_NE(
        std::find(tooMany.begin(), tooMany.end(),
                  " ERROR !\t" + p + "> : Number of layers or sublayers exceeds maximum of 100"),
        tooMany.end());
    S_ADJ_BT_opak same = Partition();
    // Zone1 is 0 as well, so both faces now name the same zone.
    same.Zone2 = 0;
    EXPECT_EQ(AdjFindings(same),
              std::vector<std::string>{" ERROR !\t" + p + "> : Identical zones selected"});
    S_ADJ_BT_opak locked = Partition();
    // Zone 0 still sees the element through its first face, so the element is examined and the
    // missing partner is reported.
    locked.Zone2 = -1;
    EXPECT_EQ(AdjFindings(locked),
              std::vector<std::string>{" ERROR !\t" + p + "> : Zone not active"});
}

TEST(CheckLayeredElements, BoundaryAndInnerRows) {
    CheckTestBench b;
    S_Var_BT_ErdBT g;
    g.Name = "Floor";
    g.Sections = Sections(5);
    g.Area = 20;
    g.U = 0.5L;
    g.RConstruction = 1.5L;
    g.HSI = g.HSE = 7.7L;
    g.AI = 0.3L;
    // A linked boundary without a valid link gives the linked-element line; DataValid = 0 gives
    // the external-file line, which comes first.
    g.BoundKind = BoundLinked;
    g.LinkValid = 0;
    g.DataValid = 0;
    S_Var_BT_InnenBT i;
    i.Name = "Wall";
    i.Sections = Sections(5);
    // A zero area is an error for an inner element, while the same text is only a warning for an
    // element between zones.
    i.Area = 0;
    i.U = 1;
    i.R = 0.1L;
    i.Hsi1 = i.Hsi2 = 7.7L;
    i.Fs1 = i.Fs2 = 0.1L;
    std::vector<S_Var_BT_ErdBT> ground{g};
    std::vector<S_Var_BT_InnenBT> inner{i};
    PlausibilityCall call = b.Call();
    call.Ground = &ground;
    call.Inner = &inner;
    // Both groups write through one report, so the lines follow the order of the two calls and the
    // variant counts 2 + 1 = 3 errors.
    CheckReport report(b.variant);
    CheckBoundaryElementGroup(call, report);
    CheckInternalElementGroup(call, report);
    EXPECT_EQ(b.Findings(),
              (std::vector<std::string>{
                  " ERROR !\tBoundary element:\t<Floor> : Invalid value in external file (check "
                  "decimal separator)",
                  " ERROR !\tBoundary element:\t<Floor> : No valid linked element",
                  " ERROR !\tInternal element:\t<Wall> : Area <= 0.0"}));
    EXPECT_EQ(b.variant.ErrorCount, 3);
}
