// The summary page's element table, element balance and layer replacement on project files
// opened through the reader, recalculated as after opening and run through the run entry.
#include "ProjectTestSupport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/adjacent/AdjacentElement.h"
#include "core/check/ZoneTotals.h"
#include "core/ground/GroundElement.h"
#include "core/inner/InnerElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/Globals.h"
#include "core/project/ProjectElement.h"
#include "core/report/ElementBalance.h"
#include "core/report/ElementTable.h"
#include "core/report/LayerTable.h"
#include "core/report/ReportSections.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/MainShared.h"
#include "core/tree/Loading.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

using namespace projtest;

namespace {

const fs::path DataDir = fs::path(KV_TEST_DATA);

struct SummaryPage : ProjectEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    void SetUp() override {
        ProjectEnv::SetUp();
        RegisterAllElementKinds();
        // The layer labels of the program start empty, whatever ran before.
        kv::Shared() = kv::MainShared{};
    }
    void TearDown() override {
        kv::EndLayerReplacement();
        kv::Shared().SelectedLayerRow = -1;
        tree.reset();
        kv::UninstallRunEntry();
        ProjectEnv::TearDown();
    }
    void Open(const fs::path &file) {
        tree = OpenProject(file);
        ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        // As the program does: the run entry is in place before the states are refreshed.
        kv::InstallRunEntry();
        RefreshElementStates();
    }
    kv::TreeNode *VariantNode() { return tree->GetFirstNode()->Item(0); }
    TVariantData &Variant() { return *FindVariantData(VariantNode()); }
    template <class T> std::vector<T *> All() {
        std::vector<T *> list;
        for (kv::TreeNode *n : tree->AllNodes())
            if (auto *e = dynamic_cast<T *>(NodeElement(n)))
                list.push_back(e);
        return list;
    }
    // A run over the first day of January with `choice` steps per hour.
    void RunOneDay(int stepChoice) {
        Variant().STOPD = 0;
        Variant().STOPM = 0;
        Variant().TSTEP = stepChoice;
        Variant().Calculate(VariantNode());
        RunVariantSimulation(VariantNode(), true);
        ASSERT_EQ(Variant().VarData.ResultsValid, 1)
            << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
    }
};

// everykind.kvd: zone Box with six walls (a window in the south wall), a boundary and an inner
// element; zone Hall with six walls; one element between the two zones.
TEST_F(SummaryPage, ElementTableRowsAndTexts) {
    Open(DataDir / "variant" / "everykind.kvd");
    kv::ElementTable t = kv::FillElementTable(VariantNode());
    const std::size_t E = 9 + 6, Z = 2, A = 1;
    ASSERT_EQ(t.Rows.size(), 2 + E + Z + A);
    EXPECT_TRUE(t.ShowGrid);
    EXPECT_EQ(t.ZoneList, (std::vector<std::string>{"- Box", "- Hall"}));
    const auto &rows = t.Rows;
    EXPECT_EQ(rows[0].Cells[13], " REMARKS");
    EXPECT_EQ(rows[1].Cells[4], "       [m²]");

    // The zone's name stands in its first element's row; the blank row closes the zone.
    const auto &south = rows[2];
    EXPECT_EQ(south.Cells[0], " Box");
    EXPECT_EQ(south.Cells[1], "     External (Wall/Roof)");
    EXPECT_EQ(south.Cells[2], " South wall");
    EXPECT_EQ(south.Cells[3], " 180° / 90°");
    EXPECT_EQ(south.Kind, kv::ElementRowKind::External);
    ASSERT_TRUE(south.Node);
    EXPECT_EQ(dynamic_cast<TBTopak *>(NodeElement(south.Node))->NAME, "South wall");
    // Reference U by hand: R = 0.015/0.7 + 0.175/0.99 + 0.2/0.035 + 0.01/0.87 = 5.923992,
    // U = 1 / (R + 0.17) = 0.164.
    EXPECT_EQ(south.Cells[5], " 0.164");
    EXPECT_EQ(south.Cells[7], " ");

    const auto &window = rows[3];
    EXPECT_EQ(window.Cells[0], "");
    EXPECT_EQ(window.Cells[1], "          Window");
    EXPECT_EQ(window.Cells[2], " Window(1)");
    EXPECT_EQ(window.Cells[7], ""); // constant shading with Fe 0
    EXPECT_EQ(window.Cells[11], "");
    EXPECT_EQ(window.Cells[13].rfind(" Percentage frame proportion: ", 0), 0u);
    EXPECT_EQ(window.Kind, kv::ElementRowKind::Window);

    EXPECT_EQ(rows[7].Cells[2], " Roof");
    EXPECT_EQ(rows[7].Cells[3], " horizontal");
    EXPECT_EQ(rows[8].Cells[3], " 0° / 120°");
    EXPECT_EQ(rows[9].Cells[1], "     Boundary Element");
    EXPECT_EQ(rows[9].Cells[13], " Boundary conditions = identical (temperature + radiation)");
    EXPECT_EQ(rows[9].Cells[5], " 3.704"); // 0.1 m at lambda 1: 1 / (0.1 + 0.17)
    EXPECT_EQ(rows[10].Cells[1], "     Internal (Wall/Ceiling)");
    EXPECT_EQ(rows[10].Cells[7], "");
    for (const std::string &c : rows[11].Cells)
        EXPECT_EQ(c, "");
    EXPECT_EQ(rows[11].Node, nullptr);
    EXPECT_EQ(rows[12].Cells[0], " Hall");
    EXPECT_EQ(rows[19].Cells[0], " Adjacent Elements");
    EXPECT_EQ(rows[19].Cells[1], "     Adjacent-Element");
    EXPECT_EQ(rows[19].Cells[13], " no air-coupling");
    EXPECT_EQ(rows[19].Cells[3], "");
    EXPECT_EQ(rows.back().Kind, kv::ElementRowKind::Adjacent);

    // Cells that follow the records.
    auto *wall = dynamic_cast<TBTopak *>(NodeElement(south.Node));
    auto *win = dynamic_cast<TBTWindow *>(NodeElement(window.Node));
    auto *ground = All<TData_ErdBT>().front();
    auto *adj = All<TBTadj>().front();
    struct Case {
        const char *name;
        void (*set)(TBTopak &, TBTWindow &, TData_ErdBT &, TBTadj &);
        int row, column;
        const char *text;
    };
    const Case cases[] = {
        {"wind-dependent hce",
         [](TBTopak &w, TBTWindow &, TData_ErdBT &, TBTadj &) { w.Data.FixedHce = 0; }, 2, 9,
         " f(vwind)"},
        {"overhang on the wall",
         [](TBTopak &w, TBTWindow &, TData_ErdBT &, TBTadj &) { w.Data.Overhang = 1; }, 2, 7,
         "   ON"},
        {"window constant Fe",
         [](TBTopak &, TBTWindow &x, TData_ErdBT &, TBTadj &) { x.Data.FeConst = 0.5L; }, 3, 7,
         " Fe = 0.50"},
        {"controlled shading, then the overhang",
         [](TBTopak &, TBTWindow &x, TData_ErdBT &, TBTadj &) {
             x.Data.ChoFS = 1;
             x.Data.FeImax = 0.3L;
             x.Data.Overh = 1;
         },
         3, 7, " ON "},
        {"controlled shading",
         [](TBTopak &, TBTWindow &x, TData_ErdBT &, TBTadj &) {
             x.Data.ChoFS = 4;
             x.Data.FeImax = 0.3L;
         },
         3, 7, " Fe = 0.30"},
        {"shading schedule",
         [](TBTopak &, TBTWindow &x, TData_ErdBT &, TBTadj &) { x.Data.ChoFS = 2; }, 3, 7, " ON "},
        {"user optics",
         [](TBTopak &, TBTWindow &x, TData_ErdBT &, TBTadj &) { x.Data.UserOptics = 1; }, 3, 6,
         " by user"},
        {"window hce from wind",
         [](TBTopak &, TBTWindow &x, TData_ErdBT &, TBTadj &) { x.Data.hceFixed = 0; }, 3, 9,
         " f(vwind)"},
        {"boundary kind outside the list",
         [](TBTopak &, TBTWindow &, TData_ErdBT &g, TBTadj &) { g.Data.BoundKind = 13; }, 9, 13,
         ""},
        {"boundary kind 7",
         [](TBTopak &, TBTWindow &, TData_ErdBT &g, TBTadj &) { g.Data.BoundKind = 7; }, 9, 13,
         " Ground plate without perimeter insulation (DIN 13370)"},
        {"constant air coupling",
         [](TBTopak &, TBTWindow &, TData_ErdBT &, TBTadj &a) {
             a.Data.CouplingMode = 1;
             a.Data.M12 = 120;
             a.Data.M21 = 60.25L;
         },
         19, 13, " air coupling z1 -> z2: 120.0 [kg/h] /  air coupling z2 -> z1: 60.2 [kg/h]"},
        {"coupling from file",
         [](TBTopak &, TBTWindow &, TData_ErdBT &, TBTadj &a) { a.Data.CouplingMode = 3; }, 19, 13,
         " air-coupling from external file"},
    };
    const S_Var_BT_opak w0 = wall->Data;
    const S_Var_BT_trans x0 = win->Data;
    const S_Var_BT_ErdBT g0 = ground->Data;
    const S_ADJ_BT_opak a0 = adj->Data;
    for (const Case &c : cases) {
        wall->Data = w0;
        win->Data = x0;
        ground->Data = g0;
        adj->Data = a0;
        c.set(*wall, *win, *ground, *adj);
        t = kv::FillElementTable(VariantNode());
        EXPECT_EQ(t.Rows[static_cast<std::size_t>(c.row)].Cells[static_cast<std::size_t>(c.column)],
                  c.text)
            << c.name;
    }
}

TEST_F(SummaryPage, ElementTableOfLockedAndEmptyVariants) {
    Open(DataDir / "variant" / "everykind.kvd");
    // Locked zones and locked elements leave the table; a zone without elements keeps its row.
    for (TBTopak *w : All<TBTopak>())
        w->Flags |= FlagLockedByUser;
    for (TData_ErdBT *g : All<TData_ErdBT>())
        g->Flags |= FlagLockedByUser;
    for (TData_InnenBT *n : All<TData_InnenBT>())
        n->Flags |= FlagLockedByUser;
    kv::ElementTable t = kv::FillElementTable(VariantNode());
    ASSERT_EQ(t.Rows.size(), 2u + 0 + 2 + 1);
    EXPECT_EQ(t.Rows[2].Cells[0], " Box");
    EXPECT_EQ(t.Rows[3].Cells[0], " Hall");
    EXPECT_EQ(t.Rows[4].Cells[0], " Adjacent Elements");
    EXPECT_TRUE(t.ShowGrid);
    for (TBTadj *a : All<TBTadj>())
        a->Flags |= FlagLockedByUser;
    t = kv::FillElementTable(VariantNode());
    EXPECT_EQ(t.Rows.size(), 4u);
    EXPECT_FALSE(t.ShowGrid);
    // No layer left in the variant: the layer table shows one empty row below its titles.
    RunVariantSimulation(VariantNode(), false);
    const std::vector<kv::LayerTexts> layers = kv::LayerTableRows();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[1], kv::LayerTexts{});
}

TEST_F(SummaryPage, ElementTableCopyText) {
    Open(DataDir / "engine" / "box.kvd");
    // One zone with one element left.
    std::vector<TBTopak *> walls = All<TBTopak>();
    for (std::size_t i = 1; i < walls.size(); ++i)
        walls[i]->Flags |= FlagLockedByUser;
    const kv::ElementTable t = kv::FillElementTable(VariantNode());
    ASSERT_EQ(t.Rows.size(), 4u);
    const std::string text = kv::ElementTableText(t.Rows);
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size()); // every line ends with CR LF
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].rfind(" ZONE\t ELEMENT - TYPE\t NAME\t", 0), 0u);
    EXPECT_EQ(std::count(lines[2].begin(), lines[2].end(), '\t'), 14);
    EXPECT_EQ(lines[2].back(), '\t');
    EXPECT_EQ(lines[3], std::string(14, '\t'));
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5],
              "*) U-Value for reference only. Calculated with hsi = 7.7 W/m²K / hse = 25 W/m²K");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "Orientations: [180° South]  [0° North]  [90° East]  [270° West]   Slope: "
                        "[90° vertical]");
}

// Three elements between zones: the table lists them all after the zones, also when built a zone
// at a time; the report separates them by its one-tab rule and prints each coupling.
TEST_F(SummaryPage, ThreeElementsBetweenZones) {
    Open(DataDir / "report" / "threeadjacent.kvd");
    const kv::ElementTable t = kv::FillElementTable(VariantNode());
    ASSERT_GE(t.Rows.size(), 3u);
    const std::size_t n = t.Rows.size();
    EXPECT_EQ(t.Rows[n - 3].Cells[0], " Adjacent Elements");
    EXPECT_EQ(t.Rows[n - 3].Cells[2], " Partition");
    EXPECT_EQ(t.Rows[n - 2].Cells[2], " Partition 2");
    EXPECT_EQ(t.Rows[n - 2].Cells[13],
              " air coupling z1 -> z2: 100.0 [kg/h] /  air coupling z2 -> z1: 50.0 [kg/h]");
    EXPECT_EQ(t.Rows[n - 1].Cells[2], " Partition 3");
    EXPECT_EQ(t.Rows[n - 1].Cells[13], " air-coupling from schedule");

    // Built a zone at a time, as a window fills it in pieces, the table is the same.
    kv::ElementTableBuilder builder(VariantNode());
    int adds = 1;
    while (builder.Add(1))
        ++adds;
    EXPECT_FALSE(builder.Add(1));
    EXPECT_GE(adds, 2);
    const kv::ElementTable pieced = builder.Take();
    EXPECT_EQ(pieced.ZoneList, t.ZoneList);
    EXPECT_EQ(pieced.ShowGrid, t.ShowGrid);
    ASSERT_EQ(pieced.Rows.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(pieced.Rows[i].Cells, t.Rows[i].Cells) << i;
        EXPECT_EQ(pieced.Rows[i].Kind, t.Rows[i].Kind) << i;
        EXPECT_EQ(pieced.Rows[i].Node, t.Rows[i].Node) << i;
    }

    kv::ReportContext context;
    const kv::ReportLines r = kv::WriteSummaryReport(VariantNode(), context);
    const std::string rule = "\t" + std::string(92, '_');
    std::vector<std::size_t> rules, names;
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (r[i].Text == rule)
            rules.push_back(i);
        if (r[i].Text.rfind("\tPartition", 0) == 0)
            names.push_back(i);
    }
    // A rule between two elements, none before the first or after the last.
    ASSERT_EQ(names.size(), 3u);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_LT(names[0], rules[0]);
    EXPECT_LT(rules[0], names[1]);
    EXPECT_LT(names[1], rules[1]);
    EXPECT_LT(rules[1], names[2]);
    // Each element's comment line is bold and comes first.
    for (std::size_t at : names) {
        EXPECT_TRUE(r[at - 1].Bold);
        EXPECT_FALSE(r[at].Bold);
    }
    EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const kv::ReportLine &l) {
        return l.Text == "\tConst. air coupling:\tBox -> Hall:  100.00 [kg/h]";
    }));
    EXPECT_TRUE(std::any_of(r.begin(), r.end(), [](const kv::ReportLine &l) {
        return l.Text ==
               "\tAir coupling:\tHour\tDay\tWeek\tCoup. 1->2 [kg/h]\tCoup. 2->1 [kg/h]\tRemarks";
    }));
}

// One wall of box.kvd over the first two hours of a run at four steps per hour, summed by hand
// from the run's series: hci x A x (Tz - Tsi) while heated, per step, / S / 1000.
TEST_F(SummaryPage, ElementBalanceOfAWallAgainstAHandSum) {
    Open(DataDir / "engine" / "box.kvd");
    kv::ElementBalanceResult before = kv::ComputeElementBalance(VariantNode());
    EXPECT_FALSE(before.Valid);
    EXPECT_TRUE(before.Points.empty());

    RunOneDay(2);
    const S_Variant_Data &run = Variant().VarData;
    ASSERT_EQ(run.StepsPerHour, 4);
    // The balance of a run stopped after two hours.
    Variant().VarData.ResultsStopped = 1;
    Variant().VarData.ResultHours = 2;
    std::vector<int> hours;
    const kv::ElementBalanceResult b =
        kv::ComputeElementBalance(VariantNode(), [&](int h) { hours.push_back(h); });
    ASSERT_TRUE(b.Valid);
    EXPECT_EQ(hours, (std::vector<int>{0, 1}));

    kv::TreeNode *zoneNode = VariantNode()->Item(0);
    const auto *zone = AsZone(NodeElement(zoneNode));
    const std::vector<kv::CollectedOpaque> walls = kv::CollectOpaqueForReport(zoneNode);
    ASSERT_EQ(walls.size(), 6u);
    const S_Var_BT_opak &w = walls[0].Element->Data;
    const auto &tz = kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resTz);
    const auto &p = kv::ZoneRealSeries(zone->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resQhc);
    ASSERT_GE(tz.size(), 9u);
    ASSERT_GE(p.size(), 8u);
    ASSERT_GE(w.TSurfaceSiSeries.size(), 2u);
    // The wall keeps one surface temperature per hour: each step takes its hour's.
    const bool hourly = w.TSurfaceSiSeries.size() < 24 * 4;
    double sum = 0;
    int heatedSteps = 0;
    for (std::size_t n = 0; n < 8; ++n) {
        if (!(p[n] > 0))
            continue;
        ++heatedSteps;
        const Real tsi = w.TSurfaceSiSeries[hourly ? n / 4 : n];
        sum += static_cast<double>(w.Hci * w.AreaTotal * (tz[n + 1] - tsi));
    }
    ASSERT_GT(heatedSteps, 0);
    ASSERT_GE(b.Points.size(), 6u);
    EXPECT_EQ(b.Points[0].Label, walls[0].Element->NAME + " (Z1)");
    EXPECT_EQ(b.Points[0].Kind, kv::ElementRowKind::External);
    EXPECT_NEAR(static_cast<double>(b.Points[0].Qtrans), -sum / 4 / 1000, 1e-12);
    EXPECT_LT(b.Points[0].Qtrans, 0); // a heated zone loses heat through its wall
    EXPECT_EQ(b.Points[0].Itrans, 0);

    // Computing again gives the same chart.
    const kv::ElementBalanceResult again = kv::ComputeElementBalance(VariantNode());
    ASSERT_EQ(again.Points.size(), b.Points.size());
    for (std::size_t i = 0; i < b.Points.size(); ++i)
        EXPECT_EQ(again.Points[i].Qtrans, b.Points[i].Qtrans);
}

// The window of everykind.kvd over two hourly steps with series set by hand: its transmission
// always, its useful gain and its loss (glazing by hci, frame by Uf against the outdoor air) only
// while heated; the thermal bridges last, while they lost heat.
TEST_F(SummaryPage, ElementBalanceOfAWindowAndThermalBridges) {
    Open(DataDir / "variant" / "everykind.kvd");
    RunOneDay(0);
    S_Variant_Data &d = Variant().VarData;
    d.ResultsStopped = 1;
    d.ResultHours = 2;
    kv::TreeNode *box = VariantNode()->Item(0);
    auto &series = AsZone(NodeElement(box))->ZoneData.ResultSeries;
    auto &tz = kv::ZoneRealSeries(series, kv::ZoneSeriesSlot::resTz);
    auto &p = kv::ZoneRealSeries(series, kv::ZoneSeriesSlot::resQhc);
    auto &wb = kv::ZoneRealSeries(series, kv::ZoneSeriesSlot::resQwb);
    tz[1] = 21;
    tz[2] = 22;
    p[0] = 500;
    p[1] = 0;
    wb[0] = 30;
    wb[1] = 70;
    TData_ErdBT *ground = All<TData_ErdBT>().front();
    ground->Data.TsiSeries[0] = 18.5L;
    TBTWindow *window = All<TBTWindow>().front();
    S_Var_BT_trans &w = window->Data;
    w.resItrans[0] = 100;
    w.resItrans[1] = 300;
    w.resTsi[0] = 15;
    w.resTsi[1] = 16;
    ASSERT_GT(w.Ag, 0);
    ASSERT_GT(w.Af, 0);
    // Step 0 ends at the hour after the first: the outdoor temperature of that hour.
    const Real te = d.Climate.Values()[static_cast<std::size_t>(d.StartHour) + 1].Te;
    const Real loss = w.hci * w.Ag * (21 - 15) + w.Uf * w.Af * (21 - te);

    const kv::ElementBalanceResult b = kv::ComputeElementBalance(VariantNode());
    ASSERT_TRUE(b.Valid);
    ASSERT_GE(b.Points.size(), 2u);
    const kv::BalancePoint &pw = b.Points[1];
    EXPECT_EQ(pw.Label, "Window(1) (Z1)");
    EXPECT_EQ(pw.Kind, kv::ElementRowKind::Window);
    EXPECT_NEAR(static_cast<double>(pw.Itrans), 0.4, 1e-15);
    EXPECT_NEAR(static_cast<double>(pw.SolGain), 0.1, 1e-15);
    EXPECT_NEAR(static_cast<double>(pw.Qtrans), static_cast<double>(-loss / 1000), 1e-15);
    // Box: six walls with the window after the first, the boundary element, then its bridges.
    using K = kv::ElementRowKind;
    std::vector<K> kinds;
    for (std::size_t i = 0; i < 9 && i < b.Points.size(); ++i)
        kinds.push_back(b.Points[i].Kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::External, K::Window, K::External, K::External, K::External,
                                     K::External, K::External, K::Boundary, K::None}));
    ASSERT_GE(b.Points.size(), 9u);
    EXPECT_EQ(b.Points[8].Label, "Thermal Bridges (Z1)");
    EXPECT_NEAR(static_cast<double>(b.Points[8].Qtrans), -0.030, 1e-15);
    // The boundary element by hand: hci x A x (Tz - Tsi) of the heated step.
    EXPECT_EQ(b.Points[7].Label, ground->BTNAME + " (Z1)");
    EXPECT_NEAR(static_cast<double>(b.Points[7].Qtrans),
                static_cast<double>(-ground->Data.HSI * ground->Data.Area * (21 - 18.5L) / 1000),
                1e-15);

    // A window without glazing area adds nothing but keeps its point.
    w.Ag = 0;
    const kv::ElementBalanceResult none = kv::ComputeElementBalance(VariantNode());
    ASSERT_EQ(none.Points.size(), b.Points.size());
    EXPECT_EQ(none.Points[1].Itrans, 0);
    EXPECT_EQ(none.Points[1].Qtrans, 0);

    // Never heated: no losses, no useful gains, no thermal-bridge point.
    p[0] = 0;
    w.Ag = 1;
    const kv::ElementBalanceResult cold = kv::ComputeElementBalance(VariantNode());
    for (const kv::BalancePoint &pt : cold.Points) {
        EXPECT_NE(pt.Label, "Thermal Bridges (Z1)");
        if (pt.Label.find("(Z1)") != std::string::npos) {
            EXPECT_EQ(pt.Qtrans, 0) << pt.Label;
            EXPECT_EQ(pt.SolGain, 0) << pt.Label;
        }
    }
    EXPECT_NEAR(static_cast<double>(cold.Points[1].Itrans), 0.4, 1e-15);
}

// The layer table from the update pass's layer list and the replacement's states.
TEST_F(SummaryPage, LayerReplacementStates) {
    Open(DataDir / "variant" / "everykind.kvd");
    RunVariantSimulation(VariantNode(), false);
    const std::vector<kv::LayerTexts> rows = kv::LayerTableRows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], " Layer");
    int eps = -1;
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i][0] == "EPS insulation")
            eps = static_cast<int>(i);
    ASSERT_GT(eps, 0);
    EXPECT_EQ(rows[static_cast<std::size_t>(eps)],
              (kv::LayerTexts{"EPS insulation", "0.2", "0.035", "20", "1500"}));

    using State = kv::LayerReplaceEditor::State;
    kv::LayerReplaceEditor ed(VariantNode());
    EXPECT_EQ(ed.Current(), State::Idle);
    struct Step {
        const char *name;
        void (*act)(kv::LayerReplaceEditor &, const std::vector<kv::LayerTexts> &, int);
        State state;
        std::array<bool, 4> invalid;
        const char *newD; // the pending new thickness, "" when none was ever set
    };
    const Step steps[] = {
        {"select",
         [](auto &e, const auto &r, int row) { e.Select(row, r); },
         State::Selected,
         {},
         ""},
        {"valid edit",
         [](auto &e, const auto &, int) {
             e.Edit({"Mineral wool", "0.2", "0.04", "30", "1030"});
         },
         State::Pending,
         {},
         "0.2"},
        {"invalid field keeps the earlier values",
         [](auto &e, const auto &, int) {
             e.Edit({"Mineral wool", "1..", "0.04", "30", "1030"});
         },
         State::Pending,
         {true, false, false, false},
         "0.2"},
        {"another row drops it",
         [](auto &e, const auto &r, int) { e.Select(1, r); },
         State::Selected,
         {},
         "0.2"},
        {"0.00001 is not above the minimum",
         [](auto &e, const auto &, int) {
             e.Edit({"x", "0.00001", "1", "1", "1"});
         },
         State::Selected,
         {true, false, false, false},
         "0.2"},
        {"0.00002 is",
         [](auto &e, const auto &, int) {
             e.Edit({"x", "0.00002", "0.001", "0.1", "0.1"});
         },
         State::Selected,
         {false, true, true, true},
         "0.2"},
        {"title row", [](auto &e, const auto &r, int) { e.Select(0, r); }, State::Idle, {}, "0.2"},
    };
    for (const Step &s : steps) {
        s.act(ed, rows, eps);
        EXPECT_EQ(ed.Current(), s.state) << s.name;
        EXPECT_EQ(ed.Invalid(), s.invalid) << s.name;
        EXPECT_EQ(kv::Shared().lb_new_d, s.newD) << s.name;
    }

    // The SI conductivity: 3.6 gives 1.000 and makes a valid layer pending without the hint.
    ed.Select(eps, rows);
    EXPECT_EQ(ed.SI(), "0.126");
    ed.EditSI("3.6");
    EXPECT_EQ(ed.Fields()[2], "1.000");
    EXPECT_EQ(ed.Current(), State::Pending);
    EXPECT_FALSE(ed.HintShown());
    EXPECT_EQ(kv::Shared().lb_new_lam, "1.000");
    ed.EditSI("0.0001");
    EXPECT_TRUE(ed.SIInvalid());
    EXPECT_EQ(ed.Fields()[2], "1.000");
    ed.Reset();
    EXPECT_EQ(ed.Current(), State::Idle);
    EXPECT_EQ(ed.SelectedRow(), -1);
    EXPECT_FALSE(LayerReplaceMode);
}

// One confirmation changes the matching layer in every element of both zones, in every wall
// section, recalculates the elements and marks the project modified; another variant keeps it.
TEST_F(SummaryPage, LayerReplacementChangesElementsInTwoZones) {
    Open(DataDir / "variant" / "everykind.kvd");
    RunVariantSimulation(VariantNode(), false);
    const std::vector<kv::LayerTexts> rows = kv::LayerTableRows();
    int eps = -1, layer1 = -1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i][0] == "EPS insulation")
            eps = static_cast<int>(i);
        if (rows[i][0] == "Layer 1")
            layer1 = static_cast<int>(i);
    }
    ASSERT_GT(eps, 0);
    ASSERT_GT(layer1, 0);
    tree->SetModified(false);
    Variant().VarData.ResultsValid = 1;

    kv::LayerReplaceEditor ed(VariantNode());
    ed.Select(eps, rows);
    ed.Edit({"Mineral wool", "0.2", "0.04", "30", "1030"});
    ASSERT_EQ(ed.Current(), kv::LayerReplaceEditor::State::Pending);
    // The variant window's OK: the variant's recalculation passes the refresh request down.
    Variant().Calculate(VariantNode());
    ed.Reset();
    int changed = 0;
    std::vector<std::string> zones;
    for (TBTopak *w : All<TBTopak>()) {
        ASSERT_GE(w->Walls[0].Layers.size(), 3u);
        EXPECT_EQ(w->Walls[0].Layers[2].Name, "Mineral wool");
        EXPECT_EQ(w->Walls[0].Layers[2].Conductivity, "0.04");
        EXPECT_EQ(w->Data.Sections[0].Layers[2].Conductivity, Real(0.04L));
        EXPECT_EQ(w->Walls[0].Layers[2].d, "0.2");
        // Colour and the other fields stay.
        EXPECT_EQ(w->Walls[0].Layers[2].color, 65535);
        ++changed;
    }
    EXPECT_EQ(changed, 12);
    EXPECT_TRUE(tree->Modified());
    EXPECT_EQ(Variant().VarData.ResultsValid, 0);

    // The boundary and the inner element share "Layer 1" (0.1 m, lambda 1.0 listed as "1"): the
    // listed text finds the typed "1.0".
    ed.Select(layer1, rows);
    ed.Edit({"Concrete", "0.12", "2.1", "2400", "1000"});
    Variant().Calculate(VariantNode());
    ed.Reset();
    EXPECT_EQ(All<TData_ErdBT>().front()->Walls[0].Layers[0].Name, "Concrete");
    EXPECT_EQ(All<TData_InnenBT>().front()->Walls[0].Layers[0].Name, "Concrete");
    EXPECT_NEAR(static_cast<double>(All<TData_InnenBT>().front()->SimData.R), 0.12 / 2.1, 1e-12);

    // Prepared for another variant, the replacement leaves this one alone.
    kv::PrepareLayerReplacement(tree->GetFirstNode(), {"Concrete", "0.12", "2.1", "2400", "1000"},
                                {"Wood", "0.1", "0.13", "500", "1600"});
    Variant().Calculate(VariantNode());
    kv::EndLayerReplacement();
    EXPECT_EQ(All<TData_ErdBT>().front()->Walls[0].Layers[0].Name, "Concrete");
}

} // namespace
