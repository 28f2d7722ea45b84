// The editor-side figures of the opaque element: the hourly table, the layer profile, the layer
// grid's rules and buffer, and the transfers between elements.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "OpaqueTestSupport.h"
#include "core/base/Numbers.h"
#include "core/engine/Solar.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/LayerGridRules.h"
#include "core/opaque/LayerSectionDrawing.h"
#include "core/opaque/OpaqueHourResults.h"
#include "core/opaque/OpaqueSunView.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/shell/MainShared.h"

using namespace opaquetest;

namespace {

// A record as a run of `hours` stored hours leaves it: hourly element series, per-step zone
// series, a climate whose Te is the hour index / 100.
struct HourCase {
    S_Var_BT_opak record;
    ClimateTable climate = ClimateTable(HoursPerYear);
    std::vector<Real> tz, qhc;
    kv::OpakHourInput in;

    HourCase(int startDay, int n, int hourCount) {
        record.AreaTotal = 10;
        record.Hci = 2.5L;
        record.AlphaE = 0.5L;
        for (auto *v : {&record.IrrBeam, &record.IrrDiffuse, &record.ShadingFactor})
            v->assign(HoursPerYear, 0);
        for (int h = 0; h < HoursPerYear; ++h) {
            climate[h].Te = h / 100.0L;
            record.IrrBeam[h] = h % 24 >= 8 && h % 24 <= 16 ? 300 : 0;
            record.IrrDiffuse[h] = h % 24 >= 8 && h % 24 <= 16 ? 100 : 0;
            record.ShadingFactor[h] = 0.25L;
        }
        const int steps = n * (hourCount - 1);
        for (int k = 0; k < hourCount - 1; ++k) {
            record.TSurfaceSiSeries.push_back(19 + k % 3);
            record.TSurfaceSeSeries.push_back(5 + k % 2);
            record.QAbsSiSeries.push_back(2);
            record.QLayerSeries.push_back(0);
            record.FproSeries.push_back(0.4L);
        }
        tz.push_back(20);
        for (int k = 0; k < steps; ++k) {
            tz.push_back(20 + (k % 7) / 10.0L);
            qhc.push_back(k % 2 ? 100 : -50);
        }
        in.Record = &record;
        in.StartDay = startDay;
        in.StepsPerHour = n;
        in.HourCount = hourCount;
        in.Climate = &climate;
        in.Tz = &tz;
        in.Qhc = &qhc;
        in.HeatingLoad = true;
        in.CoolingLoad = true;
    }
    kv::OpakHourTable Table() const { return kv::OpakHourTable(in); }
};

} // namespace

TEST(OpaqueHourTable, RowsTimesAndTheStartRowForPeriodsAndSteps) {
    struct Case {
        const char *name;
        int startDay, n, hours, rows;
        const char *firstHour, *firstTime, *secondTime;
    };
    const Case cases[] = {
        {"year at 1 step", 0, 1, 8760, 8762, "0.00000000", "01.01/00:00 ", "01.01/01:00 "},
        {"day at 4 steps", 0, 4, 24, 95, "0.00000000", "01.01/00:00 ", "01.01/00:15 "},
        {"from 1 March", 59, 1, 24, 26, "1416.00000000", "01.03/00:00 ", "01.03/01:00 "},
    };
    for (const Case &c : cases) {
        HourCase h(c.startDay, c.n, c.hours);
        const kv::OpakHourTable t = h.Table();
        EXPECT_EQ(t.Rows(), c.rows) << c.name;
        EXPECT_EQ(t.Columns(), 13) << c.name;
        EXPECT_EQ(t.Cell(2, kv::OpakColHour), c.firstHour) << c.name;
        EXPECT_EQ(t.Cell(2, kv::OpakColTime), c.firstTime) << c.name;
        EXPECT_EQ(t.Cell(3, kv::OpakColTime), c.secondTime) << c.name;
        EXPECT_EQ(t.Cell(2, kv::OpakColMark), "-") << c.name;
        // The start row: Tsi = Tz, Tse = Te, no flows.
        EXPECT_EQ(t.Value(0, kv::OpakColTsi), t.Value(0, kv::OpakColTz)) << c.name;
        EXPECT_EQ(t.Value(0, kv::OpakColTse), t.Value(0, kv::OpakColTe)) << c.name;
        EXPECT_EQ(t.Cell(2, kv::OpakColQsi), "0.0") << c.name;
        EXPECT_EQ(t.Cell(2, t.FtotColumn()), "0.00") << c.name;
    }
    // The last row of a whole year stands at its end with Te of climate hour 8759, no sun.
    HourCase year(0, 1, HoursPerYear + 1);
    const kv::OpakHourTable t = year.Table();
    const int last = t.DataRows() - 1;
    EXPECT_EQ(t.Cell(last + 2, kv::OpakColHour), "8760.00000000");
    EXPECT_EQ(static_cast<double>(t.Value(last, kv::OpakColTe)), 87.59);
    EXPECT_EQ(static_cast<double>(t.Value(last, kv::OpakColIabs)), 0);
    EXPECT_EQ(t.Cell(last + 2, kv::OpakColTime), "01.01/00:00 ");
}

// Every step row of an hour shows that hour's element value; Te is joined between the hourly
// values, each standing at the end of its hour.
TEST(OpaqueHourTable, StepRowsShowTheirHoursValueAndInterpolateTe) {
    HourCase h(0, 4, 24);
    const kv::OpakHourTable t = h.Table();
    // Data rows 1 to 4 are steps 0 to 3, which belong to stored hour 0.
    for (int d = 1; d <= 4; ++d)
        EXPECT_EQ(static_cast<double>(t.Value(d, kv::OpakColTsi)), 19) << d;
    EXPECT_EQ(static_cast<double>(t.Value(5, kv::OpakColTsi)), 20); // step 4: hour 1
    // Row d = 5 at 01:15: Te = Te[0] + 1/4 (Te[1] - Te[0]); row 4 at 01:00 is hour 0's.
    EXPECT_NEAR(static_cast<double>(t.Value(5, kv::OpakColTe)), 0.0025, 1e-15);
    EXPECT_EQ(static_cast<double>(t.Value(4, kv::OpakColTe)), 0);
    EXPECT_EQ(t.Cell(t.Rows() - 1, kv::OpakColTime), "01.01/23:00 ");
    EXPECT_EQ(static_cast<double>(t.Value(t.DataRows() - 1, kv::OpakColTsi)),
              static_cast<double>(h.record.TSurfaceSiSeries[22]));
}

// Qsi over the net area with the convective film, plus HRI when the inside long-wave exchange is
// off; Qabs,si and Qlayer are the per-m2 series over the net area, not halved.
TEST(OpaqueHourTable, FlowsInWattsOverTheNetArea) {
    HourCase h(0, 1, 48);
    h.in.LongWaveInside = false;
    h.in.Hri = 5;
    h.record.QLayerSeries.assign(47, 40);
    const kv::OpakHourTable t = h.Table();
    const int d = 5; // step 4
    const Real tsi = h.record.TSurfaceSiSeries[4];
    const Real tz = h.tz[5];
    EXPECT_NEAR(static_cast<double>(t.Value(d, kv::OpakColQsi)),
                static_cast<double>(10 * 7.5L * (tsi - tz)), 1e-12);
    EXPECT_EQ(static_cast<double>(t.Value(d, kv::OpakColQabs)), 20);
    EXPECT_EQ(static_cast<double>(t.Value(d, kv::OpakColQlayer)), 400);
    h.in.LongWaveInside = true;
    EXPECT_NEAR(static_cast<double>(h.Table().Value(d, kv::OpakColQsi)),
                static_cast<double>(10 * 2.5L * (tsi - tz)), 1e-12);
}

TEST(OpaqueHourTable, NightRowsShowNoShadingAndDayRowsTheStoredFactors) {
    HourCase h(0, 1, 48);
    const kv::OpakHourTable t = h.Table();
    // Data row 3 closes hour 2 at 03:00 (night); data row 12 closes hour 11 at 12:00 (sun).
    EXPECT_EQ(t.Cell(3 + 2, t.FproColumn()), "0.00");
    EXPECT_EQ(t.Cell(3 + 2, t.FtotColumn()), "0.00");
    EXPECT_EQ(t.Cell(12 + 2, t.FproColumn()), "0.25");
    EXPECT_EQ(t.Cell(12 + 2, t.FtotColumn()), "0.40");
    // Iabs,se = (1 - Ftot) (Ib + Id) a(e), Ib and Id of the row's climate hour.
    EXPECT_NEAR(static_cast<double>(t.Value(12, kv::OpakColIabs)), 0.6 * 400 * 0.5, 1e-12);
    EXPECT_EQ(t.Cell(12 + 2, kv::OpakColMark), "H"); // step 11: +100 W
    EXPECT_EQ(t.Cell(13 + 2, kv::OpakColMark), "C"); // step 12: -50 W
    h.in.HeatingLoad = false;
    EXPECT_EQ(h.Table().Cell(12 + 2, kv::OpakColMark), "-");
}

// A locked element keeps series of an earlier, shorter run: its rows past them stay empty.
TEST(OpaqueHourTable, ShortSeriesLeaveEmptyCells) {
    HourCase h(0, 1, 48);
    h.record.TSurfaceSiSeries.resize(10);
    h.record.FproSeries.resize(10);
    h.record.SaveLayerTemps = 1;
    h.record.Sections[0].SubLayers.resize(3);
    h.record.Sections[0].SubLayers[1].TStore.assign(10, 12);
    const kv::OpakHourTable t = h.Table();
    EXPECT_EQ(t.Columns(), 16);
    EXPECT_EQ(t.Cell(0, kv::OpakColFirstLayer + 1), "Tlay.2");
    EXPECT_EQ(t.Cell(10 + 2, kv::OpakColTsi), "19.0"); // step 9: the last stored hour
    EXPECT_EQ(t.Cell(11 + 2, kv::OpakColTsi), "");
    EXPECT_EQ(t.Cell(11 + 2, kv::OpakColQsi), "");
    EXPECT_EQ(t.Cell(11 + 2, kv::OpakColIabs), "");
    EXPECT_EQ(t.Cell(11 + 2, kv::OpakColFirstLayer + 1), "");
    EXPECT_EQ(t.Cell(5 + 2, kv::OpakColFirstLayer + 1), "12.0");
    EXPECT_EQ(t.Cell(5 + 2, kv::OpakColFirstLayer), "");
    EXPECT_EQ(t.Cell(2, kv::OpakColFirstLayer), "20.0"); // start row: Tz
    h.qhc.resize(3);
    EXPECT_EQ(h.Table().Cell(8, kv::OpakColMark), "");
}

// The boundary between two sublayers lies at the half resistances' weight: with 0.04 and 2.0 W/mK
// and 0.1 m each, R1 = 1.25 and R2 = 0.025, so Tb = 10 + 10 * 1.25 / 1.275.
TEST(OpaqueHourTable, ProfileBoundaryFollowsTheHalfResistances) {
    EXPECT_NEAR(static_cast<double>(kv::OpakProfileBoundary(10, 20, 0.1L, 0.04L, 0.1L, 2.0L)),
                10 + 10 * 1.25 / 1.275, 1e-12);
    EXPECT_NEAR(static_cast<double>(kv::OpakProfileBoundary(10, 20, 0.1L, 2.0L, 0.1L, 0.04L)),
                10 + 10 * 0.025 / 1.275, 1e-12);
}

TEST(OpaqueHourTable, ProfileRunsFromTheZoneThroughTheSublayersToTheOutside) {
    HourCase h(0, 1, 48);
    h.record.SaveLayerTemps = 1;
    auto &subs = h.record.Sections[0].SubLayers;
    subs.resize(2);
    subs[0].dx = subs[1].dx = 0.1L;
    subs[0].Conductivity = 0.04L;
    subs[1].Conductivity = 2.0L;
    subs[0].TStore.assign(47, 10);
    subs[1].TStore.assign(47, 20);
    const kv::OpakHourTable t = h.Table();
    const auto p = kv::OpakProfile(t, h.record, 5);
    ASSERT_EQ(p.size(), 7u);
    EXPECT_NEAR(static_cast<double>(p[0].x), -0.1, 1e-15);
    EXPECT_NEAR(static_cast<double>(p[2].x), 0.05, 1e-15);
    EXPECT_NEAR(static_cast<double>(p[3].y), 10 + 10 * 1.25 / 1.275, 1e-12);
    EXPECT_NEAR(static_cast<double>(p[6].x), 0.3, 1e-15);
    // A row without layer temperatures gives no profile rather than a read past the series.
    subs[1].TStore.resize(2);
    EXPECT_TRUE(kv::OpakProfile(h.Table(), h.record, 5).empty());
}

TEST(LayerGridRules, DivisionsOfTheOuterLayers) {
    struct Case {
        const char *name;
        Real d, lambda, rho, c, h;
        int minutes, expected;
    };
    const Case cases[] = {
        {"worked example", 0.2L, 1.0L, 2000, 1000, 2.5L, 60, 8},
        {"thick layer clamped", 1.0L, 1.0L, 2000, 1000, 2.5L, 60, 10},
        {"thin layer", 0.001L, 1.0L, 2000, 1000, 2.5L, 60, 1},
        {"no density", 0.5L, 1.0L, 0, 1000, 2.5L, 60, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kv::LayerDivisions(c.d, c.lambda, c.rho, c.c, c.h, c.minutes), c.expected)
            << c.name;
    // The node size of the worked example by hand.
    const double dx = (150 + std::sqrt(0.0225 + 28800000.0)) / 240000;
    EXPECT_NEAR(dx, 0.023, 1e-3);
    EXPECT_EQ(kv::StepMinutesOfChoice(0), 60);
    EXPECT_EQ(kv::StepMinutesOfChoice(4), 1);
}

TEST(LayerGridRules, EmptyCellsTakeTheirDefaultsWithOneMessageEach) {
    const kv::LayerGridLayout layout = kv::OpaqueLayerLayout();
    kv::LayerColumn col = kv::LayerToColumn(Layer("Brick", "0.24", "0.8"), 2, layout);
    ASSERT_EQ(col.size(), 19u);
    EXPECT_EQ(col[0], " Layer 2");
    col[2].clear();
    col[14].clear();
    col[9] = ""; // the layer type is not tested
    std::vector<std::string> messages;
    const TSchicht l = kv::LayerFromColumn(col, layout, messages);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Invalid layer thickness !  \r\n \r\nLayer thickness will be set to "
                           "default 0.001 [m].");
    EXPECT_EQ(messages[1],
              "Invalid layer gains !  \r\n \r\nLayer gains will be set to default value (0.0 [W])");
    EXPECT_EQ(col[2], "0.001");
    EXPECT_EQ(l.d, "0.001");
    EXPECT_EQ(l.Gain_H, "0.0");
    EXPECT_EQ(l.TLay, "");
    EXPECT_EQ(l.Name, "Brick");
    // A text that is no number passes unchanged.
    col[3] = "abc";
    messages.clear();
    EXPECT_EQ(kv::LayerFromColumn(col, layout, messages).Conductivity, "abc");
    EXPECT_TRUE(messages.empty());
}

TEST(LayerGridRules, BufferTranslatesRowsBetweenTheKinds) {
    kv::MainShared shared;
    const kv::LayerGridLayout op = kv::OpaqueLayerLayout();
    std::vector<TSchicht> first = {Layer("A", "0.1", "1"), Layer("B", "0.2", "0.5"),
                                   Layer("C", "0.3", "2")};
    first[1].color = 255;
    first[1].pattern = 12;
    first[1].umin = "20";
    first[1].TLay = "1";
    std::vector<kv::LayerColumn> cols;
    for (std::size_t i = 0; i < first.size(); ++i)
        cols.push_back(kv::LayerToColumn(first[i], static_cast<int>(i) + 1, op));

    kv::CopyLayersToBuffer(shared, op, cols, first, 1, "W");
    EXPECT_EQ(shared.lb_Grid_TabCol, "col");
    EXPECT_EQ(shared.lb_GridKind, "opBT");
    EXPECT_EQ(shared.lb_GridName, "W");
    ASSERT_EQ(shared.grid_ZA.size(), 1u);
    ASSERT_EQ(shared.grid_ZA[0].size(), 21u);
    EXPECT_EQ(shared.grid_ZA[0][0], " Layer 2");
    EXPECT_EQ(shared.grid_ZA[0][19], "255");
    EXPECT_EQ(shared.grid_ZA[0][20], "12");
    EXPECT_TRUE(kv::BufferMenu(shared).InsertLayer);
    EXPECT_FALSE(kv::BufferMenu(shared).InsertAll);

    // Into the layout without diffusion rows: u dropped, the type row moves up by two.
    const kv::LayerGridLayout adj = kv::LayerLayoutOfKind("adjBT");
    auto ins = kv::LayersFromBuffer(shared, adj, false, 0);
    ASSERT_EQ(ins.size(), 1u);
    ASSERT_EQ(ins[0].Rows.size(), 17u);
    EXPECT_EQ(ins[0].Rows[1], "B");
    EXPECT_EQ(ins[0].Rows[7], "1");
    EXPECT_EQ(ins[0].Colour, 255);
    EXPECT_EQ(ins[0].Pattern, 12);
    EXPECT_EQ(ins[0].Target, 0);

    // A ground layer into the opaque layout: both u rows "1.0", the type from row 7 into row 9.
    std::vector<kv::LayerColumn> groundCols = {kv::LayerToColumn(first[1], 1, adj)};
    const kv::LayerGridLayout erd = kv::LayerLayoutOfKind("erdBT");
    kv::CopyLayersToBuffer(shared, erd, groundCols, {first[1]}, -1, "G");
    EXPECT_EQ(shared.grid_ZA[0].size(), 19u);
    const kv::BufferMenuState menu = kv::BufferMenu(shared);
    EXPECT_FALSE(menu.InsertLayer);
    EXPECT_TRUE(menu.InsertAll);
    EXPECT_EQ(menu.InsertAllCaption, " Insert all layers  (G)");
    ins = kv::LayersFromBuffer(shared, op, true, -1);
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_EQ(ins[0].Rows[7], "1.0");
    EXPECT_EQ(ins[0].Rows[8], "1.0");
    EXPECT_EQ(ins[0].Rows[9], "1");
    EXPECT_TRUE(ins[0].WithHeader);

    // An optical table is never inserted.
    shared.lb_GridKind = "winBT";
    shared.lb_Grid_TabCol.clear();
    EXPECT_TRUE(kv::LayersFromBuffer(shared, op, true, -1).empty());
    EXPECT_FALSE(kv::BufferMenu(shared).InsertLayer);
    EXPECT_FALSE(kv::BufferMenu(shared).InsertAll);
}

class OpaqueTransfer : public Tree {};

TEST_F(OpaqueTransfer, LibraryWallKeepsAreasOrAsksForAnotherSectionCount) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("12", {Layer("Old", "0.1", "1")}), Wall("3", {Layer("Old", "0.1", "1")})};
    TWandWDB entry;
    entry.name = "Lib";
    entry.sections = {Wall("99", {Layer("New", "0.2", "0.5"), Layer("New2", "0.1", "1")}),
                      Wall("98", {Layer("New", "0.2", "0.5"), Layer("New2", "0.1", "1")})};
    entry.sections[0].NAME = "Lib section";
    ASSERT_TRUE(TakeWallSections(e.Walls, entry, LibraryWallQuestionForEditor()));
    EXPECT_TRUE(ui.Boxes.empty());
    EXPECT_EQ(e.Walls[0].AREA, "12");
    EXPECT_EQ(e.Walls[1].AREA, "3");
    EXPECT_EQ(e.Walls[0].NAME, "Lib section");
    EXPECT_EQ(e.Walls[1].Layers.size(), 2u);

    entry.sections.resize(1);
    ui.Script({kv::MsgAnswer::No});
    EXPECT_FALSE(TakeWallSections(e.Walls, entry, LibraryWallQuestionForEditor()));
    EXPECT_EQ(e.Walls.size(), 2u);
    ui.Script({kv::MsgAnswer::Yes});
    EXPECT_TRUE(TakeWallSections(e.Walls, entry, LibraryWallQuestionForEditor()));
    ASSERT_EQ(e.Walls.size(), 1u);
    EXPECT_EQ(e.Walls[0].AREA, "1.0");
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "Accept Wall from Database");
}

// The library wall into an element without editor, and a transfer into a tree element, both
// recalculate the target: its record follows its own inputs and its variant's results are no
// longer valid.
TEST_F(OpaqueTransfer, TargetsKeepTheirIdentityAndAreRecalculated) {
    TBTopak source = DefaultElement();
    source.NAME = "Source";
    source.HSI = "7.7";
    source.Walls = {Wall("10", {Layer("Brick", "0.24", "0.8", "1800", "1000"),
                                Layer("Wool", "0.1", "0.04", "30", "1000")})};
    TBTopak target = DefaultElement();
    target.ORIENT = 5;
    target.DEG_ORIENT = "180";
    target.COMM = "mine";
    target.Flags = FlagMarked | FlagLockedByProgram;
    target.Walls[0].AREA = "4";
    TBTopak *t = AddElement(target, "Target");
    kv::TreeNode *node = folderNode->Item(0);
    variant->VarData.ResultsValid = 1;
    t->Flags = FlagMarked; // unlocked for the recalculation
    ASSERT_TRUE(TransferOpakData(*t, node, source));
    EXPECT_EQ(t->NAME, "External Element");
    EXPECT_EQ(t->COMM, "mine");
    EXPECT_EQ(t->DEG_ORIENT, "180");
    EXPECT_EQ(t->HSI, "7.7");
    EXPECT_EQ(t->Walls[0].AREA, "4");
    EXPECT_EQ(t->Walls[0].Layers.size(), 2u);
    EXPECT_TRUE(t->IsMarked());
    EXPECT_EQ(t->OwnNode, node);
    EXPECT_EQ(t->Data.Azimuth, 180);
    EXPECT_NEAR(static_cast<double>(t->Data.AreaTotal), 4, 1e-12);
    EXPECT_EQ(variant->VarData.ResultsValid, 0);
    EXPECT_TRUE(tree.Modified());

    // Another section count is refused with its box.
    source.Walls.push_back(source.Walls[0]);
    EXPECT_FALSE(TransferOpakData(*t, node, source));
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Title, "ERROR");

    TWandWDB entry;
    entry.sections = {Wall("50", {Layer("Concrete", "0.3", "2.0", "2400", "1000")})};
    variant->VarData.ResultsValid = 1;
    tree.SetModified(false);
    ASSERT_TRUE(AssignDatabaseWall(*t, node, entry));
    EXPECT_FALSE(t->IsMarked());
    EXPECT_EQ(t->Walls[0].AREA, "4");
    EXPECT_EQ(t->Walls[0].Layers[0].Name, "Concrete");
    EXPECT_NEAR(static_cast<double>(t->Data.RValue), 0.15, 1e-12);
    EXPECT_EQ(variant->VarData.ResultsValid, 0);
    EXPECT_TRUE(tree.Modified());
}

// A file may hold sections with another layer count: the check names the section, and copying
// the first section's thicknesses touches no layer that is missing.
TEST(OpaqueSections, DifferingLayerCountsAreReportedAndNotOverrun) {
    TBTopak e = DefaultElement();
    e.Walls = {Wall("10", {Layer("A", "0.1", "1"), Layer("B", "0.2", "1"), Layer("C", "0.3", "1")}),
               Wall("5", {Layer("A", "0.5", "1")})};
    e.CopyLayerThicknesses();
    ASSERT_EQ(e.Walls[1].Layers.size(), 1u);
    EXPECT_EQ(e.Walls[1].Layers[0].d, "0.1");
    bool valid = true;
    TTextList messages;
    e.CheckData(valid, messages);
    EXPECT_FALSE(valid);
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        "*  Construction - Wall section (2):   Number of layers differs from wall "
                        "section (1) !"),
              messages.end());
}

namespace {
S_Var_WandBereich SectionOf(std::vector<std::tuple<Real, Real, Real, int, int>> layers) {
    S_Var_WandBereich w;
    w.Area = 10;
    w.Layers.clear();
    for (auto [d, lambda, rho, colour, pattern] : layers) {
        S_Var_BereichSchicht l;
        l.Name = "L";
        l.d = d;
        l.Conductivity = lambda;
        l.Density = rho;
        l.color = colour;
        l.pattern = pattern;
        w.Layers.push_back(l);
    }
    return w;
}
} // namespace

// Two layers 0.24 m (0.8 W/mK) and 0.10 m (0.04 W/mK): bands of 88 and 36 pixels, text lines at
// 207 and 219, R = 0.3 + 2.5 written at 239.
TEST(LayerSectionDrawing, WorkedExampleAndTheNarrowBand) {
    const auto s = kv::BuildSectionDrawing(
        SectionOf({{0.24L, 0.8L, 1800, 255, 0}, {0.10L, 0.04L, 30, 16777215, 0}}), 0);
    ASSERT_EQ(s.bands.size(), 2u);
    EXPECT_EQ(s.bands[0].rect.x1, 0);
    EXPECT_EQ(s.bands[0].rect.x2, 88);
    EXPECT_EQ(s.bands[1].rect.x1, 88);
    EXPECT_EQ(s.bands[1].rect.x2, 124);
    EXPECT_EQ(s.bands[1].backgroundColour, 16777215); // white solid: white on both images
    ASSERT_GE(s.texts.size(), 3u);
    EXPECT_EQ(s.texts[0].y, 207);
    EXPECT_EQ(s.texts[0].text, "0.240 m L (1800 kg/m3 / 0.8 W/mK)");
    EXPECT_EQ(s.texts[1].y, 219);
    EXPECT_EQ(s.texts[2].y, 239);
    EXPECT_EQ(s.texts[2].text, "R = 2.800 [m²K/W]");
    // A layer thinner than 1/25 of the total keeps 5 pixels; the next band stops at 125.
    const auto t =
        kv::BuildSectionDrawing(SectionOf({{0.001L, 1, 1, 0, 12}, {1.0L, 1, 1, 0, 0}}), 1);
    EXPECT_EQ(t.bands[0].rect.y2 - t.bands[0].rect.y1, 124); // mode 1 draws the outside first
    EXPECT_EQ(t.bands[1].rect.y1, 124);
    EXPECT_EQ(t.bands[1].rect.y2, 125);
    EXPECT_EQ(t.bands[1].backgroundColour, 0); // a pattern tile over the layer's colour
    S_Var_WandBereich none = SectionOf({{0.2L, 1, 1, 0, 0}});
    none.Area = 0;
    EXPECT_TRUE(kv::BuildSectionDrawing(none, 0).noArea);
}

// 21 June at 50 deg N on the reference meridian, by hand: J = 360 * 172 / 365, declination
// 23.4432 deg, equation of time -1.607 min, sunset hour angle acos(-tan 50 tan 23.4432) =
// 121.117 deg, so sunrise 12 - 121.117 / 15 + 1.607 / 60 = 3.9523 h (3:57) and sunset 20.1012 h
// (20:06). A slider before sunrise moves to sunrise, where the face is dark.
TEST(OpaqueSunView, SunriseAndSunsetAtFiftyNorthInJune) {
    kv::OpakSunViewInput in;
    in.Day = 21;
    in.Month = 6;
    in.Latitude = 50;
    in.Longitude = 15;
    in.RefMeridian = 15;
    in.Minute = 120;
    in.Geometry.Azimuth = 180;
    in.Geometry.Width = 2;
    in.Geometry.Height = 1.3L;
    const kv::OpakSunView v = kv::ComputeOpakSunView(in);
    EXPECT_EQ(v.lb_Sunrise, "Sunrise: 3:57");
    EXPECT_EQ(v.lb_Sunset, "Sunset: 20:6");
    EXPECT_EQ(v.SunriseMinute, 3 * 60 + 57);
    EXPECT_EQ(v.SunsetMinute, 20 * 60 + 6);
    EXPECT_EQ(v.Minute, v.SunriseMinute);
    EXPECT_EQ(v.FaceColour, 0);
    EXPECT_EQ(v.lb_CET, "3:57");
    // At noon a south face is lit, a north face blue with no shadows.
    in.Minute = 720;
    const kv::OpakSunView south = kv::ComputeOpakSunView(in);
    EXPECT_EQ(south.FaceColour, 16511428);
    EXPECT_NEAR(static_cast<double>(south.Altitude), 90 - 50 + 23.4432, 0.5);
    in.Geometry.Azimuth = 0;
    EXPECT_EQ(kv::ComputeOpakSunView(in).FaceColour, 16711680);
}

// Beyond the polar circle a day may have no sunrise: the texts say so and nothing divides by
// zero.
TEST(OpaqueSunView, PolarDayAndNightHaveNoSunrise) {
    kv::OpakSunViewInput in;
    in.Latitude = 78;
    in.Longitude = 15;
    in.RefMeridian = 15;
    in.Geometry.Width = 2;
    in.Geometry.Height = 1.3L;
    for (int month : {6, 12}) {
        in.Month = month;
        in.Minute = 600;
        const kv::OpakSunView v = kv::ComputeOpakSunView(in);
        EXPECT_FALSE(v.HasSunrise) << month;
        EXPECT_EQ(v.lb_Sunrise, "Sunrise: --:--") << month;
        EXPECT_EQ(v.lb_Sunset, "Sunset: --:--") << month;
        EXPECT_EQ(v.Minute, 600) << month;
        EXPECT_TRUE(std::isfinite(static_cast<double>(v.Fpro))) << month;
        EXPECT_EQ(v.FaceColour == 0, month == 12) << month;
    }
}

// One obstruction, 10 m away and 5 m high over a ground distance of 1 m, with the sun at 20 deg:
// the shaded part of a 1 m high face is 5 - 1 - 10 tan 20 = 0.36 when the obstruction stands in
// the sector the sun is in, and 0 in any other. The sectors start at the facade's left edge,
// taken on the side of north the sun is on; above 270 deg at A - 450 before noon and A - 90
// after it.
TEST(OpaqueSunView, HorizonSectorOfTheSunShadesTheFace) {
    struct Case {
        int azimuth;
        Real tst, sunAzimuth;
        int sector;
    };
    const Case cases[] = {
        {45, 8, 60, 4},    // morning: sectors from -45, the sun in 45 .. 67.5
        {180, 12, 170, 3}, // sectors from 90, the sun in 157.5 .. 180
        {300, 16, 260, 2}, // afternoon: sectors from 210, the sun in 255 .. 277.5
    };
    const Real expected = 5 - 1 - 10 * std::tan(20 * 3.14159265358979323846L / 180);
    for (const Case &c : cases)
        for (int k = 0; k < 8; ++k) {
            kv::ProjectionGeometry g;
            g.Azimuth = c.azimuth;
            g.Width = 1;
            g.Height = 1;
            g.Horizon = true;
            g.GroundDistance = 1;
            g.SectorDistance[static_cast<std::size_t>(k)] = 10;
            g.SectorHeight[static_cast<std::size_t>(k)] = 5;
            const kv::ProjectionFractions f =
                kv::ProjectionShadingForSun(g, {c.tst, c.sunAzimuth, 20, c.sunAzimuth, 20});
            EXPECT_NEAR(static_cast<double>(f.Horizon), k == c.sector ? 0.36 : 0, 0.005)
                << c.azimuth << " sector " << k;
            if (k == c.sector) {
                EXPECT_NEAR(static_cast<double>(f.Horizon), static_cast<double>(expected), 1e-12);
            }
        }
}

// The view shows what a run uses: its F-pro is the shading routine's for the same sun.
TEST(OpaqueSunView, FproEqualsTheShadingRoutinesForTheSameSun) {
    kv::OpakSunViewInput in;
    in.Day = 15;
    in.Month = 8;
    in.Minute = 14 * 60 + 20;
    in.Latitude = 48.1L;
    in.Longitude = 11.6L;
    in.RefMeridian = 15;
    in.Orientation = 200;
    kv::ProjectionGeometry &g = in.Geometry;
    g.Azimuth = 200;
    g.Width = 3;
    g.Height = 2;
    g.Horizon = true;
    g.GroundDistance = 0.5L;
    for (std::size_t k = 0; k < 8; ++k) {
        g.SectorDistance[k] = 15;
        g.SectorHeight[k] = 4;
    }
    g.Overhang = true;
    g.OverhangP = 1;
    g.OverhangA = 0.2L;
    g.SideFins = true;
    g.Fin1P = g.Fin2P = 0.5L;
    const kv::OpakSunView v = kv::ComputeOpakSunView(in);
    const kv::SunInstant s = kv::ComputeSunInstant((DayOfYear(15, 8) - 1) * 24, in.Minute,
                                                   {in.Latitude, in.Longitude, in.RefMeridian});
    const kv::ProjectionFractions f = kv::ProjectionShadingForSun(
        g, {s.trueSolarTime, s.azimuth, s.altitude, s.azimuth, s.altitude});
    EXPECT_GT(static_cast<double>(v.Fpro), 0);
    EXPECT_EQ(static_cast<double>(v.Fpro), static_cast<double>(f.Total));
    EXPECT_EQ(v.lb_Fges, kv::FormatFixed(f.Total, 2));
    EXPECT_FALSE(v.Shadows.empty());
}

TEST(OpaqueSunView, DirectionTextsAndSectors) {
    struct Case {
        Real azimuth;
        const char *text;
    };
    const Case cases[] = {{300, "< N   300.0°   W >"}, {360, "< E   360.0°   W >"},
                          {270, "< N   270.0°   S >"}, {90, "< S   90.0°   N >"},
                          {0, "< E   0.0°   W >"},     {400, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(kv::OpakSectorText(c.azimuth), c.text) << static_cast<double>(c.azimuth);
    const kv::OpakSectorLabels zero = kv::OpakHorizonSectors(0);
    EXPECT_EQ(zero.Marks[0], "270.0°");
    EXPECT_EQ(zero.Marks[3], "337.5°");
    EXPECT_EQ(zero.Marks[4], "0.0°");
    EXPECT_EQ(zero.Marks[8], "90.0°");
    EXPECT_EQ(zero.Rows[3], " 337.5° -> 0.0°");
    EXPECT_EQ(kv::OpakHorizonSectors(180).Rows[0], " 90.0° -> 112.5°");
}

// Negative overhang distances reach at most the facade width, fin distances half its height; a
// distance at its limit, zero or positive, and the distances of a device switched off stay.
TEST(OpaqueSunView, NegativeDistancesAreLimitedToTheFacade) {
    using D = kv::OpakDistance;
    struct Case {
        const char *what;
        kv::OpakDistanceInput in;
        std::vector<std::pair<D, std::string>> expected;
    };
    auto input = [](bool over, bool fins, Real B, Real H, Real b1, Real b2, Real a1, Real a2) {
        kv::OpakDistanceInput in;
        in.Overhang = over;
        in.SideFins = fins;
        in.B = B;
        in.H = H;
        in.B1 = b1;
        in.B2 = b2;
        in.A1 = a1;
        in.A2 = a2;
        return in;
    };
    kv::OpakDistanceInput noWidth = input(true, false, 2, 2, -3, 0, 0, 0);
    noWidth.B.reset();
    const Case cases[] = {
        {"b1 beyond the width", input(true, false, 2, 2, -3, 0, 0, 0), {{D::OverhangB1, "-2"}}},
        {"b1 at the width", input(true, false, 2, 2, -2, 1, 0, 0), {}},
        {"both beyond",
         input(true, false, 2.5, 2, -3, -2.6, 0, 0),
         {{D::OverhangB1, "-2.5"}, {D::OverhangB2, "-2.5"}}},
        {"fin beyond half the height",
         input(false, true, 2, 2.5, 0, 0, 0, -2),
         {{D::FinA2, "-1.25"}}},
        {"fin at half the height", input(false, true, 2, 2.5, 0, 0, -1.25, 3), {}},
        {"devices off", input(false, false, 2, 2, -9, -9, -9, -9), {}},
        {"overhang and fins in order",
         input(true, true, 1, 1, 0, -1.5, -0.6, 0),
         {{D::OverhangB2, "-1"}, {D::FinA1, "-0.5"}}},
        {"width no number", noWidth, {}},
    };
    for (const Case &c : cases) {
        const std::vector<kv::OpakDistanceCorrection> got = kv::OpakDistanceLimits(c.in);
        ASSERT_EQ(got.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].Field, c.expected[i].first) << c.what;
            EXPECT_EQ(got[i].Text, c.expected[i].second) << c.what;
        }
    }
    const auto fin = kv::OpakDistanceLimits(input(false, true, 2, 2.5, 0, 0, 0, -2));
    EXPECT_EQ(fin[0].Message,
              "Negative sidewing distance a2 must be less than half window height H/2 !\r\n\r\n(a2 "
              "will be set automatically to negative maximum value)  ");
    EXPECT_EQ(static_cast<double>(fin[0].Limit), -1.25);
}
