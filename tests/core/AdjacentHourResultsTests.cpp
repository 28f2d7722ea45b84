// The hourly table of the element between zones over a record and two zone series built by hand:
// row times, the start state, the surface flows worked out by hand, the flags, the coupling
// flows of the row's hour, the sublayer columns and the time cursor's series titles.
#include <gtest/gtest.h>

#include <cmath>

#include "core/adjacent/AdjacentHourResults.h"
#include "core/adjacent/AdjacentRecord.h"
#include "core/opaque/LayerProfile.h"

namespace {

struct AdjHourCase : ::testing::Test {
    S_ADJ_BT_opak record;
    std::vector<Real> tz1, tz2, q1, q2;
    kv::AdjHourInput in;

    // One section of 10 m² with `subs` sublayers; `steps` steps stored and the run's hour
    // counter `hours`.
    void Build(int steps, int stepsPerHour, int hours, int subs = 0) {
        record.Sections.resize(1);
        // The coupling flows as the preparation leaves them.
        record.Flow12.assign(HoursPerYear, 0);
        record.Flow21.assign(HoursPerYear, 0);
        record.Sections[0].Area = 10;
        record.U = 1.5;
        record.Hsi1 = 2.5;
        record.Hsi2 = 7.7;
        record.KeepLayerTemps = subs > 0 ? 1 : 0;
        record.Sections[0].SubLayers.resize(static_cast<std::size_t>(subs));
        tz1 = {20};
        tz2 = {18};
        for (int k = 0; k < steps; ++k) {
            tz1.push_back(20 + k);
            tz2.push_back(18 - k);
            q1.push_back(k % 2 == 0 ? 100 : -50);
            q2.push_back(0);
            record.Ts1.push_back(19 + k);
            record.Ts2.push_back(17);
            record.Qabs1.push_back(3 * k);
            record.Qabs2.push_back(4);
            record.Qc12.push_back(12);
            record.Qc21.push_back(-12);
            record.QLayer.push_back(0.5L);
            for (int i = 0; i < subs; ++i)
                record.Sections[0].SubLayers[static_cast<std::size_t>(i)].TStore.push_back(19.5L +
                                                                                           i + k);
        }
        in.Record = &record;
        in.Run.StepsPerHour = stepsPerHour;
        in.Run.HourCount = hours;
        in.Run.Tz = &tz1;
        in.Zone2.Tz = &tz2;
        in.Run.Qhc = &q1;
        in.Zone2.Qhc = &q2;
        in.Run.Heating = in.Run.Cooling = true;
    }
};

TEST_F(AdjHourCase, RowsStartWithTheStartStateAndFollowTheStepsAndTheHours) {
    Build(6, 1, 7); // six hours stored; the run's hour counter stands one above them
    kv::AdjHourTable t(in);
    // Two title rows, the start state and one row per step.
    ASSERT_EQ(t.Rows(), 9);
    ASSERT_EQ(t.Columns(), 17);
    EXPECT_EQ(t.Cell(0, 0), "Simulation-Hour");
    EXPECT_EQ(t.Cell(1, 1), "DD.MM/hh:mm");
    EXPECT_EQ(t.Cell(0, 16), "Qlayer");
    EXPECT_EQ(t.Cell(2, 0), "0.00000000");
    EXPECT_EQ(t.Cell(2, 1), "01.01/00:00 ");
    EXPECT_EQ(t.Cell(8, 1), "01.01/06:00 ");
    // The start state: faces at their zones' air, no flows, no flags.
    EXPECT_EQ(t.Cell(2, kv::AdjColTs1), "20.00");
    EXPECT_EQ(t.Cell(2, kv::AdjColTs2), "18.00");
    EXPECT_EQ(t.Cell(2, kv::AdjColTz1), "20.00");
    for (int c :
         {kv::AdjColQsi1, kv::AdjColQsi2, kv::AdjColQabs1, kv::AdjColQc12, kv::AdjColQlayer})
        EXPECT_EQ(t.Cell(2, c), "0.0") << c;
    EXPECT_EQ(t.Cell(2, kv::AdjColHC1), "-");
    // The second row: step 0 of the series, Tz after it. Qsi,z1 = 10 m² x 2.5 x (19 - 20) and
    // Qsi,z2 = 10 x 7.7 x (17 - 18); the layer gains 10 m² x 0.5 W/m².
    const int row = 3, step = t.Step(1);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(t.Cell(row, kv::AdjColQsi1), "-25.0");
    EXPECT_EQ(t.Cell(row, kv::AdjColQsi2), "-77.0");
    EXPECT_EQ(t.Cell(row, kv::AdjColQlayer), "5.0");
    EXPECT_EQ(t.Cell(row, kv::AdjColQc21), "-12.0");
    EXPECT_EQ(t.Cell(row, kv::AdjColHC1), "H");
    EXPECT_EQ(t.Cell(row + 1, kv::AdjColHC1), "C");
    EXPECT_EQ(t.ChartValue(2, kv::AdjColHC1), -1);
    EXPECT_EQ(t.Cell(row, kv::AdjColHC2), "-");
    EXPECT_TRUE(std::isnan(static_cast<double>(t.Value(1, kv::AdjColHC1))));

    // With the long-wave exchange not computed apart, the radiative coefficient joins the film.
    in.Run.LongWaveInside = false;
    in.Run.Hri = 5;
    EXPECT_EQ(kv::AdjHourTable(in).Cell(row, kv::AdjColQsi1), "-75.0");

    // A stopped run: two steps stored give the start row and two more, whatever the hours.
    for (std::vector<Real> *v : {&record.Ts1, &record.Ts2, &record.Qabs1, &record.Qabs2,
                                 &record.Qc12, &record.Qc21, &record.QLayer, &q1, &q2})
        v->resize(2);
    tz1.resize(3);
    tz2.resize(3);
    EXPECT_EQ(kv::AdjHourTable(in).DataRows(), 3);
}

TEST_F(AdjHourCase, StepsWithinTheHourAdvanceTheClockByAQuarter) {
    Build(8, 4, 3);
    in.Run.StartHour = 31 * 24;
    kv::AdjHourTable t(in);
    ASSERT_EQ(t.DataRows(), 9);
    EXPECT_EQ(t.Cell(2, 1), "01.02/00:00 ");
    EXPECT_EQ(t.Cell(3, 1), "01.02/00:15 ");
    EXPECT_EQ(t.Cell(6, 1), "01.02/01:00 ");
    EXPECT_EQ(t.Cell(3, 0), "744.25000000");
    EXPECT_DOUBLE_EQ(static_cast<double>(t.X(0)), 31 + 2);
}

TEST_F(AdjHourCase, CouplingColumnsShowTheFlowsOfTheRowsHourZone2To1BelowTheAxis) {
    Build(4, 2, 3);
    in.Run.StartHour = 24;
    record.Flow12[24] = 100;
    record.Flow12[25] = 150;
    record.Flow21[25] = 40;
    kv::AdjHourTable t(in);
    ASSERT_EQ(t.DataRows(), 5);
    EXPECT_EQ(t.Cell(2, kv::AdjColC12), "100.0"); // the start state: the first hour
    EXPECT_EQ(t.Cell(4, kv::AdjColC12), "100.0"); // step 1, still hour 24
    EXPECT_EQ(t.Cell(5, kv::AdjColC12), "150.0"); // step 2, hour 25
    EXPECT_EQ(t.Cell(5, kv::AdjColC21), "-40.0");
    EXPECT_EQ(t.Cell(4, kv::AdjColC21), "0.0");
}

TEST_F(AdjHourCase, KeptLayerTemperaturesAddOneColumnPerSublayerOfTheFirstSection) {
    Build(3, 1, 3, 4);
    kv::AdjHourTable t(in);
    ASSERT_EQ(t.Columns(), 17 + 4);
    EXPECT_EQ(t.LayerColumns(), 4);
    EXPECT_EQ(t.Cell(0, 17), "Tlay.1");
    EXPECT_EQ(t.Cell(0, 20), "Tlay.4");
    EXPECT_EQ(t.Cell(1, 18), "[°C]");
    EXPECT_EQ(t.Cell(2, 18), "20.0"); // the start state is zone 1's air
    EXPECT_EQ(t.Cell(3, 18), "20.5"); // sublayer 2 at step 0
    EXPECT_EQ(t.Cell(4, 20), "23.5");

    // Without the flag the table keeps its 17 columns even though the sublayers exist.
    record.KeepLayerTemps = 0;
    EXPECT_EQ(kv::AdjHourTable(in).Columns(), 17);
}

TEST_F(AdjHourCase, WithoutAreaTheLayerGainsAreUnknownAndTheFacesZero) {
    Build(3, 1, 3);
    record.Sections[0].Area = 0;
    kv::AdjHourTable t(in);
    ASSERT_EQ(t.DataRows(), 3);
    EXPECT_FALSE(t.HasArea());
    for (int row = 2; row < t.Rows(); ++row)
        EXPECT_EQ(t.Cell(row, kv::AdjColQlayer), "???");
    EXPECT_EQ(t.Cell(3, kv::AdjColTs1), "0.00");
    EXPECT_EQ(t.Cell(3, kv::AdjColQsi2), "0.0");
    EXPECT_EQ(t.Cell(3, kv::AdjColTz1), "20.00");
    // U of 0 keeps the layer gains but not the faces.
    record.Sections[0].Area = 10;
    record.U = 0;
    kv::AdjHourTable u(in);
    EXPECT_EQ(u.Cell(3, kv::AdjColQlayer), "5.0");
    EXPECT_EQ(u.Cell(3, kv::AdjColQabs1), "0.0");
}

TEST_F(AdjHourCase, ChartSeriesAndTheCursorsTitles) {
    Build(3, 1, 3, 2);
    record.Flow12[0] = 120;
    kv::AdjHourTable t(in);
    // The series table: titles, axes and the menu item of each.
    EXPECT_STREQ(kv::AdjChartSeriesAt(1).Title, "c 2-1 : ");
    EXPECT_EQ(kv::AdjChartSeriesAt(0).MenuItem, 13);
    EXPECT_TRUE(kv::AdjChartSeriesAt(8).RightAxis);
    EXPECT_FALSE(kv::AdjChartSeriesAt(9).RightAxis);
    EXPECT_EQ(kv::AdjChartSeriesAt(15).MenuItem, 12);
    int active = 0;
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i)
        active += kv::AdjChartSeriesAt(i).Active ? 1 : 0;
    EXPECT_EQ(active, 8);

    EXPECT_EQ(kv::AdjCursorTitle(t, 0, 1, 0), "c z12 :  120.0 kg/h");
    EXPECT_EQ(kv::AdjCursorTitle(t, 2, 1, 0), "Qsi,z1 : -25.0 W");
    EXPECT_EQ(kv::AdjCursorTitle(t, 9, 1, 0), "Tz1 :    20.00 °C");
    EXPECT_EQ(kv::AdjCursorTitle(t, 13, 1, 18), "Tlay.2 :  20.5 °C");
    EXPECT_EQ(kv::AdjCursorTitle(t, 14, 1, 0), "Heating Z1 ");
    EXPECT_EQ(kv::AdjCursorTitle(t, 14, 2, 0), "Cooling Z1 ");
    EXPECT_EQ(kv::AdjCursorTitle(t, 15, 1, 0), "-");
}

TEST_F(AdjHourCase, TheProfileIsReadBackFromARowWithInterfacesByTheHalfResistances) {
    Build(3, 1, 4, 2);
    auto &subs = record.Sections[0].SubLayers;
    for (auto &sub : subs)
        sub.dx = 0.1L;
    subs[0].Conductivity = 1;
    subs[1].Conductivity = 2; // half the resistance: the interface lies two thirds of the way
    kv::AdjHourTable t(in);
    const std::vector<kv::LayerProfilePoint> p = kv::AdjProfile(t, record, 1);
    ASSERT_EQ(p.size(), 7u);
    const double expected[][2] = {{-0.1, 20},   {0, 19},   {0.05, 19.5}, {0.1, 19.5 + 2.0 / 3},
                                  {0.15, 20.5}, {0.2, 17}, {0.3, 18}};
    for (std::size_t k = 0; k < p.size(); ++k) {
        EXPECT_NEAR(static_cast<double>(p[k].x), expected[k][0], 1e-12) << k;
        EXPECT_NEAR(static_cast<double>(p[k].t), expected[k][1], 1e-12) << k;
    }
    // The start state: zone 1's air through the construction, zone 2's beyond it.
    const std::vector<kv::LayerProfilePoint> start = kv::AdjProfile(t, record, 0);
    ASSERT_EQ(start.size(), 7u);
    for (std::size_t k = 0; k + 2 < start.size(); ++k)
        EXPECT_EQ(start[k].t, 20) << k;
    EXPECT_EQ(start[5].t, 18);
    EXPECT_EQ(start[6].t, 18);
    // No profile without U or without kept layer temperatures.
    record.U = 0;
    EXPECT_TRUE(kv::AdjProfile(kv::AdjHourTable(in), record, 1).empty());
    record.U = 1.5;
    record.KeepLayerTemps = 0;
    EXPECT_TRUE(kv::AdjProfile(kv::AdjHourTable(in), record, 1).empty());
}

} // namespace
