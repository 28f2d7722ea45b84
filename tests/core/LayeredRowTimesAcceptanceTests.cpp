// The clock of the layered elements' hour tables at many steps per hour: every row's time comes
// from its index, so no full hour shows as "hh:59" at 12 or 60 steps per hour, even at the end of
// the year where the hour counts run large.
#include <gtest/gtest.h>

#include <string>

#include "core/inner/InnerHourResults.h"
#include "core/inner/InnerRecord.h"

TEST(LayeredRowTimes, EveryRowsClockFollowsItsIndexUpToTheYearsEnd) {
    for (int s : {12, 60}) {
        SCOPED_TRACE(s);
        // The last two hours of the year: 31.12 22:00 to 01.01 00:00.
        const int start = 8758, steps = 2 * s;
        S_Var_BT_InnenBT record;
        record.Sections.resize(1);
        record.Sections[0].Area = 1;
        record.Area = 1;
        record.Hsi1 = record.Hsi2 = 2;
        std::vector<Real> tz{20}, qhc;
        for (int k = 0; k < steps; ++k) {
            tz.push_back(20);
            qhc.push_back(0);
            for (std::vector<Real> *v :
                 {&record.Tsi1, &record.Tsi2, &record.Qabs1, &record.Qabs2, &record.Qlayer})
                v->push_back(0);
        }
        kv::InnerHourInput in;
        in.Record = &record;
        in.Run.StartHour = start;
        in.Run.StepsPerHour = s;
        in.Run.HourCount = steps / s + 1;
        in.Run.Tz = &tz;
        in.Run.Qhc = &qhc;
        const kv::InnerHourTable t(in);
        ASSERT_EQ(t.DataRows(), steps + 1);
        EXPECT_EQ(t.Cell(2, 1), "31.12/22:00 ");
        EXPECT_EQ(t.Cell(t.Rows() - 1, 1), "01.01/00:00 ");
        for (int r = 0; r <= steps; ++r) {
            const std::string label = t.Cell(2 + r, 1);
            ASSERT_EQ(label.size(), 12u) << r;
            const int minutes = (r % s) * (60 / s);
            const int hour = (22 + r / s) % 24;
            EXPECT_EQ(std::stoi(label.substr(6, 2)), hour) << r << " " << label;
            EXPECT_EQ(std::stoi(label.substr(9, 2)), minutes) << r << " " << label;
        }
    }
}
