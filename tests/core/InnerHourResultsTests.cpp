// The inner element's hourly table over a record and zone series built by hand: row times at 1,
// 4 and 60 steps per hour, the start state with both faces at the zone air, the flows from both
// faces worked out by hand over the whole area, the flags, the sublayer columns, a stopped run
// and the profile read back from the table.
#include <gtest/gtest.h>

#include <cmath>

#include "core/inner/InnerHourResults.h"
#include "core/inner/InnerRecord.h"
#include "core/opaque/LayerProfile.h"

namespace {

struct InnerHourCase : ::testing::Test {
    S_Var_BT_InnenBT record;
    std::vector<Real> tz, qhc;
    kv::InnerHourInput in;

    // Two sections of 6 and 4 m²; `steps` steps stored; `subs` sublayers kept (0: none).
    void Build(int steps, int stepsPerHour, int startHour = 0, int subs = 0) {
        record.Sections.resize(2);
        record.Sections[0].Area = 6;
        record.Sections[1].Area = 4;
        record.Area = 6; // the section shown; the run steps both
        record.Hsi1 = 2;
        record.Hsi2 = 3;
        record.SaveLayerTemps = subs > 0 ? 1 : 0;
        record.Sections[0].SubLayers.resize(static_cast<std::size_t>(subs));
        for (int i = 0; i < subs; ++i) {
            auto &s = record.Sections[0].SubLayers[static_cast<std::size_t>(i)];
            s.dx = 0.1L;
            s.Conductivity = 1;
        }
        tz = {21};
        for (int k = 0; k < steps; ++k) {
            tz.push_back(22);
            qhc.push_back(k % 2 == 0 ? -10 : 10);
            record.Tsi1.push_back(23);
            record.Tsi2.push_back(20 - k);
            record.Qabs1.push_back(5);
            record.Qabs2.push_back(7 + k);
            record.Qlayer.push_back(-2);
            for (int i = 0; i < subs; ++i)
                record.Sections[0].SubLayers[static_cast<std::size_t>(i)].TStore.push_back(22.5L -
                                                                                           i + k);
        }
        in.Record = &record;
        in.Run.StartHour = startHour;
        in.Run.StepsPerHour = stepsPerHour;
        in.Run.HourCount = steps / stepsPerHour + 1;
        in.Run.Tz = &tz;
        in.Run.Qhc = &qhc;
        in.Run.Heating = in.Run.Cooling = true;
    }
};

TEST_F(InnerHourCase, RowsStandAtTheStartPlusTheirSteps) {
    struct Case {
        int s;
        const char *second;
        const char *third;
    };
    const Case cases[] = {{1, "01.01/01:00 ", "01.01/02:00 "},
                          {4, "01.01/00:15 ", "01.01/00:30 "},
                          {60, "01.01/00:01 ", "01.01/00:02 "}};
    for (const Case &c : cases) {
        Build(3 * c.s, c.s);
        kv::InnerHourTable t(in);
        ASSERT_EQ(t.DataRows(), 3 * c.s + 1) << c.s;
        EXPECT_EQ(t.Cell(2, 0), "0.00000000");
        EXPECT_EQ(t.Cell(2, 1), "01.01/00:00 ");
        EXPECT_EQ(t.Cell(3, 1), c.second) << c.s;
        EXPECT_EQ(t.Cell(4, 1), c.third) << c.s;
        EXPECT_EQ(t.Cell(t.Rows() - 1, 1), "01.01/03:00 ") << c.s;
        EXPECT_EQ(t.Cell(t.Rows() - 1, 0), "3.00000000");
    }
    // A period that ends with the year ends on the next 1 January.
    Build(2, 1, 8758);
    EXPECT_EQ(kv::InnerHourTable(in).Cell(4, 1), "01.01/00:00 ");
    EXPECT_EQ(kv::InnerHourTable(in).Cell(4, 0), "8760.00000000");
}

TEST_F(InnerHourCase, StartStateFlowsOverTheWholeAreaAndFlags) {
    Build(2, 1);
    kv::InnerHourTable t(in);
    ASSERT_EQ(t.Columns(), 11);
    const char *titles[] = {"Simulation-Hour", "Time", " Heating", "Qsi1", "Qsi2",  "Qabs1",
                            "Qabs2",           "Tz",   "Tsi1",     "Tsi2", "Qlayer"};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(t.Cell(0, c), titles[c]);
    EXPECT_EQ(t.Cell(1, 2), " Cooling");
    // The start state: both faces at the zone's start air, no flows.
    EXPECT_EQ(t.Cell(2, kv::InnerColTsi1), "21.0");
    EXPECT_EQ(t.Cell(2, kv::InnerColTsi2), "21.0");
    EXPECT_EQ(t.Cell(2, kv::InnerColTz), "21.00");
    EXPECT_EQ(t.Cell(2, kv::InnerColMark), "-");
    for (int c : {kv::InnerColQsi1, kv::InnerColQsi2, kv::InnerColQabs1, kv::InnerColQlayer})
        EXPECT_EQ(t.Cell(2, c), "0.0");
    // After the first step: Tz 22, Tsi1 23, Tsi2 20 over 10 m² of both sections:
    // Qsi1 = 10 x 2 x (23 - 22) = 20, Qsi2 = 10 x 3 x (20 - 22) = -60, Qlayer 10 x -2.
    EXPECT_EQ(t.Cell(3, kv::InnerColQsi1), "20.0");
    EXPECT_EQ(t.Cell(3, kv::InnerColQsi2), "-60.0");
    EXPECT_EQ(t.Cell(3, kv::InnerColQlayer), "-20.0");
    EXPECT_EQ(t.Cell(4, kv::InnerColQabs2), "8.0");
    EXPECT_EQ(t.Cell(3, kv::InnerColMark), "C");
    EXPECT_EQ(t.Cell(4, kv::InnerColMark), "H");
    EXPECT_EQ(kv::InnerCursorTitle(t, kv::InnerFlagSeries, 2, 0), "Heating");
    EXPECT_EQ(kv::InnerCursorTitle(t, kv::InnerFlagSeries, 1, 0), "Cooling");
    EXPECT_EQ(kv::InnerCursorTitle(t, 1, 1, 0), "Qsi2 :  -60.0 W");
    EXPECT_EQ(kv::InnerCursorTitle(t, 5, 1, 0), "Tz :    22.00 °C");
    // Without the long-wave exchange computed apart both films take the radiative coefficient:
    // 10 x (2 + 5) x 1 and 10 x (3 + 5) x -2.
    in.Run.LongWaveInside = false;
    in.Run.Hri = 5;
    EXPECT_EQ(kv::InnerHourTable(in).Cell(3, kv::InnerColQsi1), "70.0");
    EXPECT_EQ(kv::InnerHourTable(in).Cell(3, kv::InnerColQsi2), "-160.0");
    in.Run.Cooling = false;
    EXPECT_EQ(kv::InnerHourTable(in).Cell(3, kv::InnerColMark), "-");
}

TEST_F(InnerHourCase, SublayerColumnsAStoppedRunAndTheProfileReadBack) {
    Build(4, 2, 0, 3);
    kv::InnerHourTable t(in);
    ASSERT_EQ(t.Columns(), 14);
    EXPECT_EQ(t.Cell(0, 13), "Tlay.3");
    EXPECT_EQ(t.Cell(2, 12), "21.0");
    EXPECT_EQ(t.Cell(4, 12), "22.5"); // step 1 of sublayer 2: 22.5 - 1 + 1
    EXPECT_EQ(kv::InnerCursorTitle(t, kv::InnerLayerSeries, 1, 13), "Tlay :  20.5 °C");

    // The start state's profile: the zone air through the whole construction.
    const std::vector<kv::LayerProfilePoint> p0 = kv::InnerProfile(t, record, 0);
    ASSERT_EQ(p0.size(), 2u + 5u + 2u);
    for (const kv::LayerProfilePoint &q : p0)
        EXPECT_DOUBLE_EQ(static_cast<double>(q.t), 21);
    EXPECT_NEAR(static_cast<double>(p0.back().x), 0.4, 1e-12);
    // Data row 1: equal sublayers give interfaces at the means.
    const std::vector<kv::LayerProfilePoint> p1 = kv::InnerProfile(t, record, 1);
    ASSERT_EQ(p1.size(), 9u);
    EXPECT_DOUBLE_EQ(static_cast<double>(p1[1].t), 23);
    EXPECT_DOUBLE_EQ(static_cast<double>(p1[3].t), 22); // (22.5 + 21.5) / 2
    EXPECT_DOUBLE_EQ(static_cast<double>(p1[7].t), 20);
    EXPECT_DOUBLE_EQ(static_cast<double>(p1[8].t), 22);

    // A stopped run: the rows follow the shortest series.
    record.Qabs2.resize(1);
    EXPECT_EQ(kv::InnerHourTable(in).DataRows(), 2);
    // Without stored steps, or without valid results (counter 0), no rows.
    record.Qabs2.clear();
    EXPECT_EQ(kv::InnerHourTable(in).DataRows(), 0);
}

} // namespace
