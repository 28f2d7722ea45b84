// The zone's hourly table over the year's last hours: rows follow the stored series, the last
// row's weekday and date stay inside the year's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/zone/ZoneHourlyTable.h"

TEST(ZoneTableYearEnd, LastRowsReadTheYearsLastHourAndStopWithTheSeries) {
    // Two hours stepped through at 4 steps per hour, ending at the year's end.
    std::vector<Real> tz(9, 21), tr(9, 21), q(8, 100);
    std::vector<std::int32_t> wt(8, 1);
    std::vector<std::string> weekdays(8760, "Mo");
    weekdays[8758] = "Sa";
    weekdays[8759] = "Su";
    std::vector<Real> tth(8760, 20), trm(8760, 3);
    auto input = [&] {
        ZoneHourlyInput in;
        in.TeHourly.assign(8760, 5);
        in.TeHourly[8759] = -7;
        in.Walk.StepsPerHour = 4;
        in.Walk.HourCount = 3;
        in.Walk.StartHour = 8758;
        in.Walk.resTz = &tz;
        in.Walk.resTr = &tr;
        in.Walk.resQhc = &q;
        in.Walk.resWT = &wt;
        in.resQsi = &q;
        in.HeatSetPoint = &tth;
        in.TeRunningMean = &trm;
        in.Weekdays = &weekdays;
        in.HeatingOn = true;
        return in;
    };
    const ZoneHourlyTable t(input());
    ASSERT_EQ(t.DataRows(), 9);
    // The start state at 8758:00, a step a quarter hour each.
    EXPECT_EQ(t.Cell(2, 1), "Sa  31.12/22:00 ");
    EXPECT_EQ(t.Cell(3, 1), "Sa  31.12/22:15 ");
    EXPECT_EQ(t.Cell(9, 1), "Su  31.12/23:45 ");
    // The last row, the year's end, reads as the next year's start with the last hour's weekday,
    // never one past the table.
    EXPECT_EQ(t.Cell(10, 1), "Su  01.01/00:00 ");
    EXPECT_EQ(t.Cell(10, 2), "-7.0");
    EXPECT_EQ(t.Cell(10, 18), "20.0");
    EXPECT_EQ(t.Cell(10, 20), "3.00");
    EXPECT_EQ(t.Cell(11, 1), "");
    // A counter longer than the series: the rows stop with the series, nothing is read past.
    tz.resize(6);
    tr.resize(6);
    q.resize(5);
    wt.resize(5);
    const ZoneHourlyTable shorter(input());
    EXPECT_EQ(shorter.DataRows(), 6);
    EXPECT_EQ(shorter.Cell(7, 1), "Su  31.12/23:15 ");
    EXPECT_EQ(shorter.Cell(7, 7), "100.0");
}
