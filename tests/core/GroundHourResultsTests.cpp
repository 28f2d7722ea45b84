// The ground element's hourly table over a record, zone series and a climate built by hand: row
// times at 1, 4 and 60 steps per hour, the outdoor air joined within the hour, the start state,
// the inside flow worked out by hand over the element's whole area, the flags, the boundary
// temperature of each kind, the sublayer columns, a stopped run and the profile read back.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ground/GroundHourResults.h"
#include "core/ground/GroundRecord.h"
#include "core/opaque/LayerProfile.h"

namespace {

struct GroundHourCase : ::testing::Test {
    S_Var_BT_ErdBT record;
    std::vector<Real> tz, qhc;
    ClimateTable climate = ClimateTable(8760);
    kv::GroundHourInput in;

    // Two sections of 10 and 5 m²; `steps` steps stored; `subs` sublayers kept (0: none).
    void Build(int steps, int stepsPerHour, int startHour = 0, int subs = 0) {
        for (std::size_t h = 0; h < climate.size(); ++h)
            climate[h].Te = 2 * static_cast<Real>(h); // the value of index h stands at h + 1
        record.Sections.resize(2);
        record.Sections[0].Area = 10;
        record.Sections[1].Area = 5;
        record.U = 0.4L;
        record.HSI = 2.4L;
        record.BoundKind = BoundIdentical;
        record.KeepLayerTemps = subs > 0 ? 1 : 0;
        record.Sections[0].SubLayers.resize(static_cast<std::size_t>(subs));
        for (int i = 0; i < subs; ++i) {
            auto &s = record.Sections[0].SubLayers[static_cast<std::size_t>(i)];
            s.dx = 0.1L;
            s.Conductivity = i == 0 ? 1 : 2;
        }
        tz = {20};
        for (int k = 0; k < steps; ++k) {
            tz.push_back(20 + Real(0.5) * (k + 1));
            qhc.push_back(k % 3 == 0 ? 100 : k % 3 == 1 ? -50 : 0);
            record.TsiSeries.push_back(19);
            record.TsbSeries.push_back(10 + k);
            record.QsiSeries.push_back(3 * k);
            record.QLayerSeries.push_back(0.5L);
            for (int i = 0; i < subs; ++i)
                record.Sections[0].SubLayers[static_cast<std::size_t>(i)].TStore.push_back(
                    18 - 3 * i + k);
        }
        in.Record = &record;
        in.Climate = &climate;
        in.Run.StartHour = startHour;
        in.Run.StepsPerHour = stepsPerHour;
        in.Run.HourCount = steps / stepsPerHour + 1; // hours done + 1, as the run leaves it
        in.Run.Tz = &tz;
        in.Run.Qhc = &qhc;
        in.Run.Heating = in.Run.Cooling = true;
    }
};

TEST_F(GroundHourCase, RowsStandAtTheStartPlusTheirStepsWithTheOutdoorAirJoinedWithinTheHour) {
    struct Case {
        int s;
        const char *second; // the time of data row 1
        const char
            *teAt2; // Te of data row 2 (start hour 24: Te 46 at 24:00, 48 at 25:00, 50 at 26:00)
    };
    const Case cases[] = {
        {1, "02.01/01:00 ", "50.0"}, {4, "02.01/00:15 ", "47.0"}, {60, "02.01/00:01 ", "46.1"}};
    for (const Case &c : cases) {
        Build(2 * c.s, c.s, 24);
        kv::GroundHourTable t(in);
        ASSERT_EQ(t.DataRows(), 2 * c.s + 1) << c.s;
        ASSERT_EQ(t.Columns(), 11);
        EXPECT_EQ(t.Cell(2, 1), "02.01/00:00 ") << c.s;
        EXPECT_EQ(t.Cell(2, 0), "24.00000000");
        EXPECT_EQ(t.Cell(3, 1), c.second) << c.s;
        EXPECT_EQ(t.Cell(4, kv::GroundColTe), c.teAt2) << c.s;
        // The start row stands at the full hour: the value standing there, index 23.
        EXPECT_EQ(t.Cell(2, kv::GroundColTe), "46.0");
        EXPECT_EQ(t.Cell(t.Rows() - 1, 1), "02.01/02:00 ") << c.s;
        EXPECT_DOUBLE_EQ(static_cast<double>(t.X(0)), 3.0);
    }
}

TEST_F(GroundHourCase, StartStateFlowsOverTheWholeAreaAndFlags) {
    Build(3, 1);
    kv::GroundHourTable t(in);
    EXPECT_EQ(t.Cell(0, 2), " Heating");
    EXPECT_EQ(t.Cell(1, 2), " Cooling");
    EXPECT_EQ(t.Cell(0, kv::GroundColQabs), "Qabs,si");
    EXPECT_EQ(t.Cell(0, kv::GroundColTb), "Tbound");
    EXPECT_EQ(t.Cell(1, kv::GroundColTz), "[°C]");
    // The start state: the inside face at the zone air, the boundary side at the outdoor air.
    EXPECT_EQ(t.Cell(2, kv::GroundColMark), "-");
    EXPECT_EQ(t.Cell(2, kv::GroundColTsi), "20.0");
    EXPECT_EQ(t.Cell(2, kv::GroundColTsb), "0.0");
    EXPECT_EQ(t.Cell(2, kv::GroundColTz), "20.00");
    for (int c : {kv::GroundColQsi, kv::GroundColQabs, kv::GroundColQlayer})
        EXPECT_EQ(t.Cell(2, c), "0.0") << c;
    // After the first step: Tz 20.5, Tsi 19. Qsi = 15 m² x 2.4 x (19 - 20.5) = -54, over both
    // sections; the layer gains 15 m² x 0.5 W/m².
    EXPECT_EQ(t.Cell(3, kv::GroundColQsi), "-54.0");
    EXPECT_EQ(t.Cell(3, kv::GroundColQlayer), "7.5");
    EXPECT_EQ(t.Cell(4, kv::GroundColQabs), "3.0");
    EXPECT_EQ(t.Cell(3, kv::GroundColMark), "H");
    EXPECT_EQ(t.Cell(4, kv::GroundColMark), "C");
    EXPECT_EQ(t.Cell(5, kv::GroundColMark), "-");
    EXPECT_EQ(t.ChartValue(1, kv::GroundColMark), 1);
    EXPECT_EQ(t.ChartValue(2, kv::GroundColMark), -1);
    EXPECT_EQ(kv::GroundCursorTitle(t, kv::GroundFlagSeries, 1, 0), "Heating ");
    EXPECT_EQ(kv::GroundCursorTitle(t, kv::GroundFlagSeries, 3, 0), "-");
    EXPECT_EQ(kv::GroundCursorTitle(t, 0, 1, 0), "Qsi :  -54.0 W");
    EXPECT_EQ(kv::GroundCursorTitle(t, 3, 1, 0), "Tz :   20.50 °C");
    // With the long-wave exchange not computed apart the radiative coefficient joins the film:
    // 15 x (2.4 + 4) x (19 - 20.5).
    in.Run.LongWaveInside = false;
    in.Run.Hri = 4;
    EXPECT_EQ(kv::GroundHourTable(in).Cell(3, kv::GroundColQsi), "-144.0");
    // A zone without a heating load shows no "H".
    in.Run.Heating = false;
    EXPECT_EQ(kv::GroundHourTable(in).Cell(3, kv::GroundColMark), "-");
}

TEST_F(GroundHourCase, TheBoundaryTemperatureFollowsTheKind) {
    Build(2, 1, 100);
    record.TbHourly.assign(HoursPerYear, 0);
    record.TbFile.assign(HoursPerYear, 0);
    record.TbHourly[100] = 7;
    record.TbHourly[101] = 8;
    record.TbFile[100] = -3;
    // Row 1 is the state after the step of hour 100 at clock 101: Tz 20.5, Te 200 (index 100).
    struct Case {
        std::int32_t kind;
        std::int32_t tsel;
        Real fx;
        const char *tb;
    };
    const Case cases[] = {
        {BoundGroundSine, 0, 0, "7.0"},  {BoundIsoBasementWall, 0, 0, "7.0"},
        {BoundExtFile, 0, 0, "-3.0"},    {BoundZone, 0, 0, "20.5"},
        {BoundIdentical, 0, 0, "20.5"},  {BoundAdiabatic, 0, 0, "10.0"},
        {BoundLinked, 0, 0, "10.0"},     {BoundReduction, 0, 0.4L, "92.3"},
        {BoundReduction, 0, 1, "200.0"}, {BoundLinearLaw, 0, 0, "199.0"},
        {BoundLinearLaw, 1, 0, "61.0"},
    };
    record.TESET = 100;
    record.M1 = 3, record.B1 = -0.5L;
    record.M2 = 1, record.B2 = -1;
    for (const Case &c : cases) {
        record.BoundKind = c.kind;
        record.TSEL = c.tsel;
        record.FX = c.fx;
        kv::GroundHourTable t(in);
        EXPECT_EQ(t.Cell(3, kv::GroundColTb), c.tb) << c.kind << " " << c.tsel;
    }
    // The law at exactly its switch temperature takes the upper branch.
    record.BoundKind = BoundLinearLaw;
    record.TSEL = 1;
    tz[1] = 100;
    EXPECT_EQ(kv::GroundHourTable(in).Cell(3, kv::GroundColTb), "99.0");
    // The adiabatic end's start row shows the boundary side's start value, the outdoor air.
    record.BoundKind = BoundAdiabatic;
    EXPECT_EQ(kv::GroundHourTable(in).Cell(2, kv::GroundColTb), "198.0");
}

TEST_F(GroundHourCase, SublayerColumnsAStoppedRunAndTheProfileReadBack) {
    Build(8, 4, 0, 2);
    kv::GroundHourTable t(in);
    ASSERT_EQ(t.Columns(), 13);
    EXPECT_EQ(t.Cell(0, 11), "Tlay.1");
    EXPECT_EQ(t.Cell(1, 12), "[°C]");
    EXPECT_EQ(t.Cell(2, 11), "20.00"); // every sublayer starts at the zone air
    EXPECT_EQ(t.Cell(3, 11), "18.00");
    EXPECT_EQ(t.Cell(4, 12), "16.00");
    EXPECT_EQ(kv::GroundCursorTitle(t, kv::GroundLayerSeries, 1, 12), "Tlay : 15.00 °C");

    // The profile of data row 1: Tz, Tsi, the middles, the interface two thirds from the first
    // sublayer (half the conductivity of the second), Tsb, then boundary and ambient air.
    record.BoundKind = BoundZone;
    const std::vector<kv::LayerProfilePoint> p =
        kv::GroundProfile(kv::GroundHourTable(in), record, 1);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[0].x), -0.1);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[0].t), 20.5);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[1].t), 19);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[2].x), 0.05);
    EXPECT_NEAR(static_cast<double>(p[3].t), 18 - 3 * 2.0 / 3, 1e-12);
    EXPECT_NEAR(static_cast<double>(p[5].x), 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[5].t), 10);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[6].t), 20.5);
    EXPECT_NEAR(static_cast<double>(p[7].x), 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[7].t), 0); // the ambient air

    // A run stopped after three steps: the start row and three, though the counter says two
    // hours; nothing is read past the series' ends.
    for (std::vector<Real> *v :
         {&record.TsiSeries, &record.TsbSeries, &record.QsiSeries, &record.QLayerSeries, &qhc})
        v->resize(3);
    tz.resize(4);
    EXPECT_EQ(kv::GroundHourTable(in).DataRows(), 4);
    // Without area or U, or without stored steps, the table has no rows.
    record.U = 0;
    EXPECT_EQ(kv::GroundHourTable(in).DataRows(), 0);
    record.U = 1;
    in.Run.HourCount = 0;
    EXPECT_EQ(kv::GroundHourTable(in).DataRows(), 0);
}

} // namespace
