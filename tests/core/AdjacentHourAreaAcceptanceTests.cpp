// The hour table of an element between zones of two sections: the face flows and the layer gains
// are those of the whole element, which the run steps, not of the section shown.
#include <gtest/gtest.h>

#include "core/adjacent/AdjacentHourResults.h"
#include "core/adjacent/AdjacentRecord.h"

TEST(AdjacentHourArea, FlowsAndLayerGainsCoverEverySection) {
    S_ADJ_BT_opak record;
    record.Sections.resize(2);
    record.Sections[0].Area = 10;
    record.Sections[1].Area = 5;
    record.U = 1.5;
    record.Hsi1 = 2.5;
    record.Hsi2 = 7.7;
    std::vector<Real> tz1{20, 20}, tz2{18, 18}, q1{0}, q2{0};
    record.Ts1 = {19};
    record.Ts2 = {17};
    record.Qabs1 = {0};
    record.Qabs2 = {0};
    record.Qc12 = {0};
    record.Qc21 = {0};
    record.QLayer = {2};
    kv::AdjHourInput in;
    in.Record = &record;
    in.Run.StepsPerHour = 1;
    in.Run.HourCount = 2;
    in.Run.Tz = &tz1;
    in.Zone2.Tz = &tz2;
    in.Run.Qhc = &q1;
    in.Zone2.Qhc = &q2;
    const kv::AdjHourTable t(in);
    ASSERT_EQ(t.DataRows(), 2);
    // 15 m² x 2.5 x (19 - 20), 15 m² x 7.7 x (17 - 18), 15 m² x 2 W/m² (no factor 0.5).
    EXPECT_EQ(t.Cell(3, kv::AdjColQsi1), "-37.5");
    EXPECT_EQ(t.Cell(3, kv::AdjColQsi2), "-115.5");
    EXPECT_EQ(t.Cell(3, kv::AdjColQlayer), "30.0");
}
