// The air-exchange editor's hourly results table against hand values.
#include <gtest/gtest.h>

#include "core/airexchange/AirExchangeResults.h"

namespace {

struct Fixture {
    ClimateTable climate = ClimateTable(HoursPerYear);
    std::vector<std::string> weekdays = std::vector<std::string>(HoursPerYear);
    std::vector<Real> tz, qinf, qvent, qhc;
    S_Data_Luftw record;

    Fixture(int s, int m) {
        ResetHourly(record, true);
        for (int h = 0; h < HoursPerYear; ++h) {
            climate[static_cast<std::size_t>(h)].Te = h % 100;
            weekdays[static_cast<std::size_t>(h)] = "W" + std::to_string(h);
            record.HourlyAirChange[static_cast<std::size_t>(h)] = h;
            record.HourlyExtraAirChange[static_cast<std::size_t>(h)] = 1000;
        }
        const std::size_t steps = static_cast<std::size_t>(s) * static_cast<std::size_t>(m);
        tz.assign(steps + 1, 20);
        tz[0] = 18.5;
        qinf.assign(steps, -100);
        qvent.assign(steps, -50);
        qhc.assign(steps, 300);
        qhc[0] = -5;
    }
    kv::AirExchangeResultTable Table(int s, int m) const {
        kv::AirExchangeResultInput in;
        in.StepsPerHour = s;
        in.HourCount = m;
        in.Climate = &climate;
        in.Weekdays = &weekdays;
        in.Tz = &tz;
        in.Qinf = &qinf;
        in.Qvent = &qvent;
        in.Qhc = &qhc;
        in.HeatingCalculated = true;
        in.Record = &record;
        return kv::AirExchangeResultTable(in);
    }
};

} // namespace

TEST(AirExchangeResults, FirstAndLastRowsOfAYear) {
    Fixture f(1, HoursPerYear);
    // A whole year: 8760 steps after the start state.
    const kv::AirExchangeResultTable t = f.Table(1, HoursPerYear + 1);
    ASSERT_EQ(t.Rows(), 8763);
    // The start state stands at the start of the year.
    EXPECT_EQ(t.Cell(2, 0), "0.00000000");
    EXPECT_EQ(t.Cell(2, 1), "W0 01.01/00:00 ");
    EXPECT_EQ(t.Cell(2, 2), "-");
    EXPECT_EQ(t.Cell(2, 3), "0.00"); // Te of hour 0
    EXPECT_EQ(t.Cell(2, 4), "18.50");
    EXPECT_EQ(t.Cell(2, 5), "0.00");
    EXPECT_EQ(t.Cell(2, 7), "100.0"); // loss shown positive
    EXPECT_EQ(t.Cell(2, 8), "");      // ventilation off
    EXPECT_EQ(t.Cell(3, 2), "-");     // a cooling step while cooling is not calculated
    EXPECT_EQ(t.Cell(4, 2), "H");
    // 01:00 closes the first hour: its air change and outdoor temperature are hour 0's.
    EXPECT_EQ(t.Cell(3, 1), "W1 01.01/01:00 ");
    EXPECT_EQ(t.Cell(3, 5), "0.00");
    EXPECT_EQ(t.Cell(4, 5), "1.00");
    EXPECT_EQ(t.Cell(4, 3), "1.00");
    EXPECT_EQ(t.Cell(8762, 0), "8760.00000000");
    // The year's end has no weekday entry of its own: the last hour's stands for it.
    EXPECT_EQ(t.Cell(8762, 1), "W8759 01.01/00:00 ");
    EXPECT_EQ(t.Cell(8762, 3), "59.00");
    EXPECT_EQ(t.Cell(8762, 5), "8759.00");
}

TEST(AirExchangeResults, SubStepsTakeTheRatesOfTheHourTheyRanIn) {
    Fixture f(4, 3);
    f.record.CHOICE = 2;
    f.record.CHK_addN = 1;
    f.record.ExtraAirFlags.assign(12, 0);
    f.record.ExtraAirFlags[1] = 1; // the second step, shown in the third data row
    f.record.CHOICE_VENT = 1;
    const kv::AirExchangeResultTable t = f.Table(4, 3);
    ASSERT_EQ(t.Rows(), 4 * 2 + 3);
    const char *hours[] = {"0.00000000", "0.25000000", "0.50000000", "0.75000000", "1.00000000",
                           "1.25000000"};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(t.Cell(r + 2, 0), hours[r]);
    // Every row shows the rates of the hour its step ran in: up to 01:00 hour 0, then hour 1.
    EXPECT_EQ(t.Cell(3, 5), "0.00");
    EXPECT_EQ(t.Cell(4, 5), "1000.00"); // increased air change applied in that step
    EXPECT_EQ(t.Cell(6, 5), "0.00");
    EXPECT_EQ(t.Cell(7, 5), "1.00");
    // Te joined between the hourly values at 01:00 (hour 0: 0) and 02:00 (hour 1: 1).
    EXPECT_EQ(t.Cell(7, 3), "0.25");
    EXPECT_EQ(t.Cell(2, 10), "50.0");
    EXPECT_EQ(t.Cell(t.Rows() - 1, 0), "2.00000000");
    EXPECT_EQ(t.Cell(t.Rows() - 1, 3), "1.00"); // the last hour's value stands at its end
    EXPECT_EQ(t.Cell(t.Rows() - 1, 5), "1.00");
}

TEST(AirExchangeResults, MinutesAreRoundedAtSixtySteps) {
    Fixture f(60, 2);
    const kv::AirExchangeResultTable t = f.Table(60, 2);
    ASSERT_EQ(t.Rows(), 60 + 3);
    EXPECT_EQ(t.Cell(2 + 59, 1), "W0 01.01/00:59 ");
    EXPECT_EQ(t.Cell(2 + 60, 1), "W1 01.01/01:00 ");
}
