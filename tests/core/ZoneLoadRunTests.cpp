// The zone loads in a run through the real run target: the box fixture with infiltration,
// gains, thermal bridges and a moisture source.
#include "ProjectTestSupport.h"

#include <cmath>

#include "core/airexchange/AirExchangeElement.h"
#include "core/project/ProjectElement.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/tree/Loading.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "core/zoneloads/ZoneLoadElements.h"

using namespace projtest;

namespace {

const fs::path BoxFile = fs::path(KV_TEST_DATA) / "engine" / "box.kvd";

struct ZoneLoadRun : RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;

    void SetUp() override {
        RunEnv::SetUp();
        tree = OpenProject(BoxFile);
        ASSERT_TRUE(tree);
        RefreshElementStates();
    }
    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }
    kv::TreeNode *Variant(const std::string &name) {
        kv::TreeNode *project = tree->GetFirstNode();
        for (std::size_t i = 0; i < project->Count(); ++i)
            if (project->Item(i)->Text() == name)
                return project->Item(i);
        return nullptr;
    }
    kv::TreeNode *ZoneNode(const std::string &variant) { return Variant(variant)->Item(0); }
    TData_Zone &Zone(const std::string &variant) { return *AsZone(NodeElement(ZoneNode(variant))); }
    const std::vector<Real> &Series(const std::string &variant, kv::ZoneSeriesSlot slot) {
        return kv::ZoneRealSeries(Zone(variant).ZoneData.ResultSeries, slot);
    }
    // The zone's elements take new inputs as the editors' OK would: the zone is recalculated.
    void Recalculate(const std::string &variant) { Zone(variant).Calculate(ZoneNode(variant)); }
};

Real Rho(Real t) { return 101325 / (287.05L * (t + 273.15L)); }

// Constant infiltration and constant gains, the paths the validation cases use: the steady
// heating grows by (H_WB + rho c_p n V/3600) dT and falls by the convective gain.
TEST_F(ZoneLoadRun, ConstantInfiltrationGainsAndBridgesInTheSteadyBox) {
    const std::string v = "Box steady";
    RunVariantSimulation(Variant(v), true);
    const Real without = Series(v, kv::ZoneSeriesSlot::resQhc).back();

    kv::TreeNode *zone = ZoneNode(v);
    TData_Luftw *air = FindLuftwData(zone);
    air->N = "0.5";
    TData_IGain *gains = FindZoneChild<TData_IGain>(zone);
    gains->GainConvective = "200";
    gains->GainRadiative = "0";
    TData_WB *bridges = FindZoneChild<TData_WB>(zone);
    bridges->UTB = "0.05";
    TData_Humid *humid = FindHumidData(zone);
    humid->CHOICE = 1;
    humid->HUMID = "0.2";
    Recalculate(v);
    messages.ClearMessages();
    RunVariantSimulation(Variant(v), true);

    const S_Data_Zone &z = Zone(v).ZoneData;
    const Real volume = z.VZ;
    const Real g = Rho(-10) * 1005 * 0.5L * volume / 3600;
    const Real hwb = 0.05L * z.ZoneTotals.EnvelopeArea;
    EXPECT_GT(hwb, 0);
    EXPECT_NEAR(bridges->Data.HWB, hwb, 1e-12);
    const Real expected = without + (hwb + g) * 30 - 200;
    EXPECT_NEAR(Series(v, kv::ZoneSeriesSlot::resQhc).back(), expected, 1e-3L * expected);
    EXPECT_NEAR(Series(v, kv::ZoneSeriesSlot::resQinf).back(), g * 30, 1e-6);
    EXPECT_NEAR(Series(v, kv::ZoneSeriesSlot::resQwb).back(), hwb * 30, 1e-6);
    EXPECT_EQ(Series(v, kv::ZoneSeriesSlot::resQic).back(), 200);
    // The moisture source carried away by the infiltration: the implicit balance
    // M/dt (x' - x) = m (x_e - x') + G over the last hundred hours by hand, from x_e + G/m (the
    // Magnus forms of the design note, over ice outdoors).
    const S_Variant_Data &vd = FindVariantData(Variant(v))->VarData;
    const int steps = std::max(1, vd.StepsPerHour);
    const Real m = Rho(-10) * 0.5L * volume / 3600, mdt = Rho(20) * volume / (3600.0L / steps);
    const auto xe = [&](int h) {
        const ClimateHour &c = vd.Climate[static_cast<std::size_t>(h)];
        const Real pe = c.RH / 100 * 610.5L * std::exp(21.875L * c.Te / (265.5L + c.Te));
        return 0.622L * pe / (101325 - pe);
    };
    Real x = xe(8659) + 0.2L / 3600 / m;
    for (int h = 8660; h < 8760; ++h)
        for (int k = 0; k < steps; ++k)
            x = (mdt * x + m * xe(h) + 0.2L / 3600) / (mdt + m);
    const Real ps = 610.5L * std::exp(17.269L * 20 / (237.3L + 20));
    EXPECT_NEAR(Series(v, kv::ZoneSeriesSlot::resRH).back(), 101325 * x / (0.622L + x) / ps * 100,
                1e-9);
    // One mark per step; a second run does not append; an update pass after a change clears them.
    EXPECT_EQ(air->Data.ExtraAirFlags.size(), 8760u);
    RunVariantSimulation(Variant(v), true);
    EXPECT_EQ(air->Data.ExtraAirFlags.size(), 8760u);
    air->N = "0.6";
    RunVariantSimulation(Variant(v), false);
    EXPECT_TRUE(air->Data.ExtraAirFlags.empty());
}

// The check of every pass hands the zone loads' records to their groups.
TEST_F(ZoneLoadRun, UpdatePassWritesTheZoneLoadLines) {
    const std::string v = "Box steady";
    FindZoneChild<TData_IGain>(ZoneNode(v))->CHOICE = 2;
    Recalculate(v);
    messages.ClearMessages();
    RunVariantSimulation(Variant(v), false);
    const auto lines = messages.Texts();
    for (const char *expected : {" NOTE !\t\t<Thermal Brigdes>\t : Not defined",
                                 " WARNING !\t<Infiltration>\t : Not defined",
                                 " ERROR !\t<Internal Gains>\t : No external file loaded"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
}

} // namespace
