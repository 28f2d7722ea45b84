// A window between zones in a run, from the project file to the results. The fixture
// twozones.kvd holds the steady variant of the engine box twice: "Box" heated to 20 degC, "Hall"
// unheated, both losing to a constant -10 degC through their six walls, and between them a
// partition of 10 m2 brick with a 4 m2 glass door (Ug 1.1, Uf 1.4, frame 25 %). Without the
// long-wave exchange every inside film is 2.5 + 5.5 W/m2K to the air, so the steady state is a
// network of conductances that the test solves by hand.
#include "ProjectTestSupport.h"

#include <cmath>
#include <cstdio>

#include "core/engine/EnergyBalance.h"

#include "core/adjacent/AdjWindow.h"
#include "core/adjacent/AdjWindowEngine.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/opaque/OpaqueElement.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Saving.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

using namespace projtest;

namespace {

const fs::path TwoZonesFile = fs::path(KV_TEST_DATA) / "adjacent" / "twozones.kvd";

constexpr Real Film = 2.5L + 5.5L;
// The boxes' walls, inside to outside: d [m] / lambda [W/mK].
constexpr Real BoxLayersR = 0.015L / 0.7L + 0.175L / 0.99L + 0.2L / 0.035L + 0.01L / 0.87L;
constexpr Real BoxArea = 12.5L + 10 + 12.5L + 10 + 20 + 20;
constexpr Real BoxUA = BoxArea / (1 / Film + BoxLayersR + 1 / (20 + 5.5L));
constexpr Real RatedFilms = 0.04L + 1 / 7.7L;

// Conductance between the two zone airs of a part whose layers resist `r`.
constexpr Real Between(Real area, Real r) { return area / (1 / Film + r + 1 / Film); }

struct AdjWindowRun : RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    void SetUp() override {
        RunEnv::SetUp();
        tree = OpenProject(TwoZonesFile);
        ASSERT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        RefreshElementStates();
    }
    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }
    kv::TreeNode *VariantNode() { return tree->GetFirstNode()->Item(0); }
    TVariantData &Variant() { return *FindVariantData(VariantNode()); }
    TData_Zone &Zone(std::size_t i) { return *AsZone(NodeElement(VariantNode()->Item(i))); }
    kv::TreeNode *PartitionNode() {
        kv::TreeNode *v = VariantNode();
        return v->Item(v->Count() - 1)->Item(0);
    }
    TBTadj &Partition() { return *dynamic_cast<TBTadj *>(NodeElement(PartitionNode())); }
    TADJWindow &Door() {
        return *dynamic_cast<TADJWindow *>(NodeElement(PartitionNode()->Item(0)));
    }
    void Run() { RunVariantSimulation(VariantNode(), true); }
    Real Last(std::size_t zone, kv::ZoneSeriesSlot slot) {
        const std::vector<Real> &s = kv::ZoneRealSeries(Zone(zone).ZoneData.ResultSeries, slot);
        EXPECT_GE(s.size(), 8760u);
        return s.empty() ? 0 : s.back();
    }
};

TEST_F(AdjWindowRun, FixtureIsTheWritersOwnText) {
    const fs::path saved = scratch / "twozones.kvd";
    ASSERT_TRUE(SaveProject(*tree, saved, scratch / "Templates"));
    EXPECT_EQ(ReadBytes(saved), ReadBytes(TwoZonesFile));
    EXPECT_TRUE(ui.Boxes.empty());
    ASSERT_EQ(PartitionNode()->Count(), 1u);
    EXPECT_EQ(Door().NAME, "Glass door");
}

TEST_F(AdjWindowRun, SteadyHeatThroughTheWindowIsThatOfItsConductances) {
    // The door takes its 4 m2 off the partition.
    EXPECT_EQ(Partition().Data.A, 6);
    struct Case {
        const char *DoorArea;
        bool Locked;
        Real WallArea;
    };
    // The partition with its door, a door as large as the partition (no wall left), and a
    // locked door that takes no part (the partition keeps its whole area).
    for (const Case &c : {Case{"2*2", false, 6}, Case{"10", false, 0}, Case{"2*2", true, 10}}) {
        SCOPED_TRACE(c.DoorArea);
        Door().AREA = c.DoorArea;
        Door().SetFlags(c.Locked ? 1u : 0u);
        NodeElement(VariantNode())->Calculate(VariantNode());
        Run();
        ASSERT_EQ(Variant().VarData.ResultsValid, 1);
        EXPECT_EQ(Partition().Data.A, c.WallArea);
        const Real doorArea = c.Locked ? 0 : Door().Data.Area;
        const Real glazing = Between(doorArea * 0.75L, 1 / 1.1L - RatedFilms);
        const Real frame = Between(doorArea * 0.25L, 1 / 1.4L - RatedFilms);
        const Real wall = Between(c.WallArea, 0.24L / 0.8L);
        const Real h12 = glazing + frame + wall;
        const Real t1 = 20, te = -10;
        const Real t2 = (h12 * t1 + BoxUA * te) / (h12 + BoxUA);
        EXPECT_NEAR(Last(0, kv::ZoneSeriesSlot::resTz), t1, 1e-9L);
        EXPECT_NEAR(Last(1, kv::ZoneSeriesSlot::resTz), t2, 1e-9L);
        // The heating of the box covers its own walls and the heat through the partition; the
        // two boxes together lose exactly what it gives.
        const Real heating = Last(0, kv::ZoneSeriesSlot::resQhc);
        EXPECT_NEAR(heating, BoxUA * (t1 - te) + h12 * (t1 - t2), 1e-9L * heating);
        EXPECT_NEAR(heating, BoxUA * (t1 - te) + BoxUA * (t2 - te), 1e-9L * heating);
        if (c.Locked)
            continue;
        // The glazing's faces sit where its films put them.
        const Real q = glazing / (doorArea * 0.75L) * (t1 - t2);
        ASSERT_EQ(Door().Data.Ts1.size(), 8760u);
        EXPECT_NEAR(Door().Data.Ts1.back(), t1 - q / Film, 1e-9L);
        EXPECT_NEAR(Door().Data.Ts2.back(), t2 + q / Film, 1e-9L);
        // What glazing and frame hand the hall is what their conductances carry; no sun here.
        ASSERT_EQ(Door().Data.Q12.size(), 8760u);
        EXPECT_NEAR(Door().Data.Q12.back(), (glazing + frame) * (t1 - t2), 1e-9L);
        ASSERT_EQ(Door().Data.Qsol.size(), 8760u);
        EXPECT_EQ(Door().Data.Qsol.back(), 0);
    }
}

TEST_F(AdjWindowRun, BothZonesAndTheElementsBetweenThemCloseTheirBalance) {
    // The fixture in the shipped climate with the long-wave exchange on: each zone closes its
    // balance, the heat into its faces of the partition, the glazing and the frame counted, and
    // what went into those three at their faces is what they stored, counted from the layers.
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(TwoZonesFile, lines));
    for (std::string &l : lines) {
        const std::string t = kv::Trim(l);
        for (const auto &[key, value] : {std::pair<std::string, std::string>{"TEMULT", "1"},
                                         {"TEADD", "0"},
                                         {"IDIRMULT", "1"},
                                         {"IDIFMULT", "1"},
                                         {"CHKLW", "1"}})
            if (t.rfind(key + " ", 0) == 0)
                l = l.substr(0, l.find('=') + 1) + " " + value;
    }
    const fs::path file = scratch / "twozones-climate.kvd";
    WriteLines(file, lines);
    tree.reset();
    tree = OpenProject(file);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    kv::VariantRunTarget target(Variant());
    const kv::RunReport report = kv::RunVariantSimulation(target, true);
    ASSERT_EQ(report.Driver.HoursDone, 8760);
    const kv::VariantRun &model = target.Model();
    ASSERT_EQ(model.Zones.size(), 2u);
    ASSERT_EQ(model.Adjacent.size(), 3u); // partition, glazing, frame
    Real gross = 0;
    for (const kv::ZoneRun &z : model.Zones) {
        const kv::ZoneEnergyBalance b = kv::EnergyBalanceOf(z);
        EXPECT_NEAR(double(b.Residual()), 0, double(b.GrossJ) * 1e-12) << z.Name;
        gross += b.GrossJ;
    }
    Real intoElements = 0;
    for (const kv::AdjacentRun &e : model.Adjacent)
        intoElements += kv::EnergyBalanceOf(e).InJ;
    Real stored = 0;
    for (const kv::AdjacentRun &e : model.Adjacent)
        for (const kv::LayeredSection &s : e.Sections) {
            Real capacity = 0;
            for (const kv::LayerSpec &l : s.Layers)
                if (l.kind != kv::NodeKind::Massless)
                    capacity += l.density * l.capacity * l.thickness;
            stored += s.Area * (s.Kernel.StoredHeatCommitted() - capacity * 20);
        }
    EXPECT_GT(model.Zones[0].Summary.HeatingJ, 1e9L);
    EXPECT_GT(gross, 1e10L);
    std::printf("two zones, a year: into the elements between %.6Le J, stored there %.6Le J, "
                "difference %.3Le J, gross %.6Le J\n",
                intoElements, stored, intoElements - stored, gross);
    EXPECT_NE(stored, 0);
    EXPECT_NEAR(double(intoElements - stored), 0, double(gross) * 1e-12);
}

TEST_F(AdjWindowRun, ZoneTotalsCountTheWindowInPlaceOfItsShareOfTheWall) {
    RunVariantSimulation(VariantNode(), false);
    for (std::size_t zone : {0u, 1u}) {
        const S_ZoneTotals &t = Zone(zone).ZoneData.ZoneTotals;
        // 6 m2 of partition, 3 m2 of glazing and 1 m2 of frame in each zone.
        EXPECT_NEAR(double(t.AreaAdj), 10, 1e-12);
        EXPECT_NEAR(double(t.AreaEpsAdj), double(6 * 0.9L + 4 * 0.84L), 1e-12);
        // By area (GEOSURF): the partition's 0.6 and the glazing's 0.3; the frame takes no sun.
        EXPECT_NEAR(double(t.FsiWeightAdj), double(6 * 0.6L + 3 * 0.3L), 1e-12);
    }
}

TEST_F(AdjWindowRun, TheSunOnTheGlazingIsItsShareOfWhatTheZonesLetIn) {
    // everykind.kvd in the shipped climate: the same two zones, the box with a south window, the
    // partition without a window; a window of 2 m2 (frame 25 %, Fsi 0.3) is set into the
    // partition.
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(fs::path(KV_TEST_DATA) / "variant" / "everykind.kvd", lines));
    for (std::string &l : lines)
        for (const char *key : {"IDIRMULT", "IDIFMULT"})
            if (kv::Trim(l).rfind(std::string(key) + " ", 0) == 0)
                l = l.substr(0, l.find('=') + 1) + " 1";
    const fs::path file = scratch / "everykind-sun.kvd";
    WriteLines(file, lines);
    tree.reset();
    tree = OpenProject(file);
    ASSERT_TRUE(tree);
    RefreshElementStates();
    kv::TreeNode *wall = PartitionNode();
    ASSERT_TRUE(dynamic_cast<TBTadj *>(NodeElement(wall)));
    auto window = std::make_unique<TADJWindow>();
    window->NAME = "Hatch";
    window->AREA = "2";
    window->FSI = "0.3";
    window->UGLAS = "1.1";
    window->GGLAS = "0.6";
    window->UFRM = "1.4";
    window->FFRM = "25";
    kv::TreeNode *n = tree->AddChild(wall, "Hatch");
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = NT_AdjWindow;
    window->OwnNode = n;
    TADJWindow *hatch = window.get();
    record->Element = std::move(window);
    n->SetData(std::move(record));
    NodeElement(VariantNode())->Calculate(VariantNode());
    kv::VariantRunTarget target(Variant());
    ASSERT_EQ(kv::RunVariantSimulation(target, true).Driver.HoursDone, 8760);
    Real sun = 0, expected = 0;
    for (Real w : hatch->Data.Qsol)
        sun += w;
    // Both zones distribute by area: the glazing weighs 1.5 m2 x 0.3 among each zone's surfaces.
    for (std::size_t z = 0; z < 2; ++z) {
        Real transmitted = 0;
        for (Real w :
             kv::ZoneRealSeries(Zone(z).ZoneData.ResultSeries, kv::ZoneSeriesSlot::resItrans))
            transmitted += w;
        expected += transmitted * 1.5L * 0.3L / target.Model().Zones[z].FsiWeightTotal;
    }
    std::printf("sun on the glazing %.6Le Wh, expected %.6Le Wh\n", sun, expected);
    EXPECT_GT(sun, 100);
    EXPECT_NEAR(double(sun), double(expected), double(expected) * 1e-9);
    ASSERT_EQ(hatch->Data.Q12.size(), hatch->Data.Qsol.size());
}

} // namespace
