/*
 * Follows a schedule line from its text to hourly values. SplitScheduleValue cuts a text into the
 * fields of a TScheduleLine, ToScheduleNumLine turns those into numbers with bounds counted from
 * 0, and AddScheduleLines adds the values to arrays with one entry per hour, optionally shifted
 * for daylight saving. The evaluation tests build numeric lines directly with Num and start from
 * the zeroed array of Year. The reader tests go through the shared reader state, which has to be
 * loaded before a read and released afterwards. The last test covers the range and order checks on
 * the bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/base/Schedule.h"
#include "core/base/ScheduleReader.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/tree/Reader.h"

namespace {

TScheduleNumLine Num(Real hf, Real ht, Real df, Real dt, Real wf, Real wt, Real v1, Real v2 = 0) {
    // Bounds as entered (1-based); the numeric line holds them less one.
    TScheduleNumLine n;
    n.HourFrom = hf - 1;
    n.HourTo = ht - 1;
    n.DayFrom = df - 1;
    n.DayTo = dt - 1;
    n.WeekFrom = wf - 1;
    n.WeekTo = wt - 1;
    n.Value1 = v1;
    n.Value2 = v2;
    return n;
}

// Evaluation adds to what the array holds, so expected values count from these zeros.
std::vector<Real> Year() { return std::vector<Real>(HoursPerYear, 0); }

// Independent reading of an hour index: 1-based week, day of the seven-day cycle and hour of day.
struct Calendar {
    int week, day, hour;
};
// Hour 368 gives 368 / 168 + 1 = week 3, 32 / 24 + 1 = day 2 and 8 + 1 = hour 9.
Calendar At(int h) { return {h / 168 + 1, (h % 168) / 24 + 1, h % 24 + 1}; }

} // namespace

TEST(ScheduleEvaluation, WholeYearLineCoversEveryHour) {
    auto year = Year();
    // The last week has to be 53, because 52 weeks cover only 8736 hours. The empty braces stand
    // for the unused second array, and the last argument switches the daylight-saving shift.
    kv::AddScheduleLines({Num(1, 24, 1, 7, 1, 53, 20)}, year, {}, false);
    for (int h = 0; h < HoursPerYear; ++h)
        ASSERT_EQ(year[h], 20) << h;
}

TEST(ScheduleEvaluation, LineOverWeeksDaysAndHoursCoversExactlyItsRange) {
    // Hours 9 to 17 of days 2 to 5 in weeks 3 to 10.
    auto year = Year();
    kv::AddScheduleLines({Num(9, 17, 2, 5, 3, 10, 1.5)}, year, {}, false);
    int covered = 0;
    for (int h = 0; h < HoursPerYear; ++h) {
        const Calendar c = At(h);
        const bool inside =
            c.week >= 3 && c.week <= 10 && c.day >= 2 && c.day <= 5 && c.hour >= 9 && c.hour <= 17;
        ASSERT_EQ(year[h], inside ? 1.5L : 0.0L) << h;
        covered += inside;
    }
    // Eight weeks, four days and nine hours make 288. The count checks the expectation itself, so
    // a mistake in Calendar's arithmetic cannot pass unnoticed on both sides.
    EXPECT_EQ(covered, 8 * 4 * 9);
    // First covered hour: week 3 starts at 336, day 2 at +24, hour 9 at +8.
    EXPECT_EQ(year[336 + 24 + 8], 1.5L);
    EXPECT_EQ(year[336 + 24 + 7], 0.0L);
}

TEST(ScheduleEvaluation, WeekFiftyThreeIsTheLastDayOfTheYear) {
    auto year = Year();
    // Week 53 starts at 52 * 168 = 8736 and has only 24 hours left in the year. Days 2 to 7 of the
    // line fall beyond the array and must be dropped.
    kv::AddScheduleLines({Num(1, 24, 1, 7, 53, 53, 7)}, year, {}, false);
    EXPECT_EQ(year[8735], 0);
    for (int h = 8736; h < 8760; ++h)
        EXPECT_EQ(year[h], 7) << h;
}

TEST(ScheduleEvaluation, OverlappingLinesAddUpAndTwoValuesGoToTwoArrays) {
    auto first = Year();
    auto second = Year();
    // Both lines cover hour 8 of day 1, giving 10 + 5 in the first array and 1 + 2 in the second.
    kv::AddScheduleLines({Num(1, 24, 1, 7, 1, 53, 10, 1), Num(8, 18, 1, 5, 1, 53, 5, 2)}, first,
                         second, false);
    EXPECT_EQ(first[7], 15); // hour 8 of day 1
    EXPECT_EQ(second[7], 3);
    EXPECT_EQ(first[6], 10);          // hour 7
    EXPECT_EQ(first[5 * 24 + 7], 10); // day 6 is outside the second line
    EXPECT_EQ(second[5 * 24 + 7], 1);
}

TEST(ScheduleEvaluation, NoLineLeavesTheArraysAsTheyWere) {
    auto year = Year();
    year[100] = 3;
    kv::AddScheduleLines({}, year, {}, true);
    EXPECT_EQ(year[100], 3);
    EXPECT_EQ(year[99], 0);
}

TEST(ScheduleEvaluation, DaylightSavingShiftsTheSummerHoursOneHourEarlier) {
    // Hours 9 to 17 of every day: outside hours 1993..7202 the hours of day 8..16 (from 0) carry
    // the value, inside that span the hours 7..15, and 7203 keeps its own.
    auto year = Year();
    // Within the span each hour takes the value of the hour after it. Done in place, that has to
    // run upwards, or one value would be carried down through the whole span.
    kv::AddScheduleLines({Num(9, 17, 1, 7, 1, 53, 1)}, year, {}, true);
    for (int h = 0; h < HoursPerYear; ++h) {
        const int hourOfDay = h % 24;
        bool expected;
        if (h >= 1993 && h <= 7202)
            expected = hourOfDay >= 7 && hourOfDay <= 15;
        else
            expected = hourOfDay >= 8 && hourOfDay <= 16;
        ASSERT_EQ(year[h], expected ? 1 : 0) << h;
    }
    // 7203 is hour 3 of its day and keeps its own (zero); 7202 took 7203's.
    EXPECT_EQ(year[7203], 0);
}

TEST(ScheduleEvaluation, DaylightSavingMovesAChangeAtHourTwoThousandToNineteenNinetyNine) {
    // Hour 2000 is hour 9 of day 7 of week 12 (counted from 1); a line from that hour on.
    ASSERT_EQ(2000 % 24, 8);
    auto year = Year();
    // The line covers hours 2000 to 2015. After the shift 1999 holds the value of 2000, while 1998
    // holds the zero that stood at 1999.
    kv::AddScheduleLines({Num(9, 24, 7, 7, 12, 12, 4)}, year, {}, true);
    EXPECT_EQ(year[1998], 0);
    EXPECT_EQ(year[1999], 4);
    EXPECT_EQ(year[2000], 4);
}

TEST(ScheduleEvaluation, ShortArraysAreNeverOverrun) {
    std::vector<Real> shortYear(100, 0);
    kv::AddScheduleLines({Num(1, 24, 1, 7, 1, 53, 1)}, shortYear, {}, true);
    EXPECT_EQ(shortYear[99], 1);
    // The array ends inside the shifted span, so its last hour, 2999, has no following hour to
    // take a value from.
    std::vector<Real> partYear(3000, 0);
    kv::ShiftForDaylightSaving(partYear); // stops at the array's end
    SUCCEED();
}

TEST(ScheduleEvaluation, HourIndexesStayInTheYear) {
    // Indexes outside the year move to its nearest end instead of being rejected.
    EXPECT_EQ(kv::ClampHourIndex(-1), 0);
    EXPECT_EQ(kv::ClampHourIndex(0), 0);
    EXPECT_EQ(kv::ClampHourIndex(8759), 8759);
    EXPECT_EQ(kv::ClampHourIndex(8760), 8759);
}

TEST(ScheduleLineText, NumericLineHasTheBoundsLessOne) {
    const TScheduleLine line{"1", "24", "1", "7", "1", "53", "20.0", "", ""};
    const auto n = kv::ToScheduleNumLine(line, ScheduleOneValue);
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, Num(1, 24, 1, 7, 1, 53, 20));
    EXPECT_EQ(n->HourTo, 23);
    EXPECT_EQ(n->WeekTo, 52);
    // One unreadable bound yields no numeric line at all, rather than one filled in part.
    EXPECT_FALSE(
        kv::ToScheduleNumLine({"x", "24", "1", "7", "1", "53", "1", "", ""}, ScheduleOneValue));
}

TEST(ScheduleLineText, SplitsAndJoinsEveryShape) {
    struct Case {
        const char *value;
        TScheduleShape shape;
        kv::ScheduleSplit::Status status;
        // Number of the offending field, counted from 1. It is 0 when the split succeeds or when
        // the field count is wrong, since no single field is then to blame.
        int position;
    };
    using S = kv::ScheduleSplit::Status;
    // Six bounds are followed by one or two values and, in the remark shapes, a remark. The remark
    // may be empty but a value may not: a trailing comma gives NotANumber at 7 with one value, yet
    // is fine before a remark. A remark with its own comma is refused.
    const Case cases[] = {
        {"1,   24,   1,   7,   1,   53,   20.0", ScheduleOneValue, S::Ok, 0},
        {"1,24,1,7,1,53,-5.5", ScheduleOneValue, S::Ok, 0},
        {"1,   24,   1,   7,   1,   53", ScheduleOneValue, S::WrongFieldCount, 0},
        {"1,   24,   1,   7,   1,   53,   20,   3", ScheduleOneValue, S::WrongFieldCount, 0},
        {"1,   24,   1,   7,   x,   53,   20", ScheduleOneValue, S::NotANumber, 5},
        {"a,   24,   1,   7,   1,   53,   20", ScheduleOneValue, S::NotANumber, 1},
        {"1,   24,   1,   7,   1,   53,   ", ScheduleOneValue, S::NotANumber, 7},
        {"1,   24,   1,   7,   1,   53,   0.5,   0.2", ScheduleTwoValues, S::Ok, 0},
        {"1,   24,   1,   7,   1,   53,   0.0,   0.0, ", ScheduleTwoValuesRemark, S::Ok, 0},
        {"1,   24,   1,   7,   1,   53,   0.0,   0.0,   office; day", ScheduleTwoValuesRemark,
         S::Ok, 0},
        {"1,   24,   1,   7,   1,   53,   0.0,   0.0,   a, b", ScheduleTwoValuesRemark,
         S::NotANumber, 8},
        {"1,   24,   1,   7,   1,   53,   2,   night", ScheduleOneValueRemark, S::Ok, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        TScheduleLine line;
        const auto split = kv::SplitScheduleValue(c.value, c.shape, line);
        EXPECT_EQ(split.Result, c.status);
        EXPECT_EQ(split.Position, c.position);
        if (c.status == S::Ok) {
            // Written back it reads as it was.
            TScheduleLine again;
            ASSERT_EQ(kv::SplitScheduleValue(kv::JoinScheduleFields(line, c.shape), c.shape, again)
                          .Result,
                      S::Ok);
            // Fields are compared rather than texts, because joining writes a comma and three
            // blanks whatever the spacing was before.
            EXPECT_EQ(again, line);
        }
    }
    TScheduleLine line;
    kv::SplitScheduleValue("1,   24,   1,   7,   1,   53,   0.0,   0.1,   office",
                           ScheduleTwoValuesRemark, line);
    EXPECT_EQ(line, (TScheduleLine{"1", "24", "1", "7", "1", "53", "0.0", "0.1", "office"}));
    EXPECT_EQ(kv::JoinScheduleFields(line, ScheduleTwoValuesRemark),
              "1,   24,   1,   7,   1,   53,   0.0,   0.1,   office");
}

// Runs ReadScheduleLine on lines held in memory. The reader's state is global, so TearDown
// releases it even when a test has failed.
class ScheduleReaderTest : public ::testing::Test {
protected:
    void Load(std::vector<std::string> lines) {
        ReaderStart(lines);
        // The reader's error messages quote this name, so the expected texts depend on it.
        ReaderFileName = "test.kvd";
    }
    void TearDown() override { ReaderRelease(); }
};

TEST_F(ScheduleReaderTest, ReadsALineAfterCommentLines) {
    Load({"  // Par:", "", "  TTh = 8,   18,   1,   5,   1,   53,   21.5", "  END"});
    const TScheduleLine line = kv::ReadScheduleLine("TTh", ScheduleOneValue);
    EXPECT_EQ(line, (TScheduleLine{"8", "18", "1", "5", "1", "53", "21.5", "", ""}));
    // Comment and blank lines are passed over. The value stood at index 2, so the next line to
    // read is "END" at index 3.
    EXPECT_EQ(ReaderNextLine, 3);
}

// Too few fields, too many and none at all share one message, while an unreadable field is named
// by its position. The texts are compared character by character, including their mixed line ends.
TEST_F(ScheduleReaderTest, ThrowsTheReadersMessages) {
    struct Case {
        const char *line;
        const char *message;
    };
    const Case cases[] = {
        {"TTh = 1,   24,   1,   7,   1,   53",
         "In file  \r\n\ntest.kvd\r\n\nat line: 1\r\n\nfor TTh text with 6 Float-Value and Name "
         "expected !"},
        {"TTh = 1,   24,   1,   7,   1,   53,   2,   3",
         "In file  \r\n\ntest.kvd\r\n\nat line: 1\r\n\nfor TTh text with 6 Float-Value and Name "
         "expected !"},
        {"TTh = ",
         "In file  \r\n\ntest.kvd\r\n\nat line: 1\r\n\nfor TTh text with 6 Float-Value and Name "
         "expected !"},
        {"TTh = 1,   24,   1,   7,   z,   53,   20",
         "Invalid format in file  \r\n\ntest.kvd\r\n\nat line: 1\r\n\nfor TTh the value in Pos. 5"},
        {"TTh = -,   24,   1,   7,   1,   53,   20",
         "Invalid format in file  \r\n\ntest.kvd\r\n\nat line: 1\r\n\nfor TTh the value in Pos. 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        Load({c.line, "END"});
        try {
            kv::ReadScheduleLine("TTh", ScheduleOneValue);
            // Without this a read that throws nothing would pass the case.
            ADD_FAILURE() << "no error";
        } catch (const ReaderError &e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// Hours, days and weeks are judged separately, so one line can give three messages, in that order.
// The caller's order text appears when a pair of proper numbers runs backwards, as 9 to 8 does;
// equal bounds such as 5 to 5 are accepted.
TEST(ScheduleBounds, ChecksRangesAndOrderWithTheKindsTexts) {
    kv::ScriptedUiPort ui;
    const kv::ScheduleOrderTexts order{"H", "D", "W"};
    struct Case {
        TScheduleLine line;
        std::vector<std::string> messages;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {{"1", "24", "1", "7", "1", "53", "0", "", ""}, {}, {}},
        {{"5", "5", "3", "3", "9", "9", "0", "", ""}, {}, {}},
        {{"9", "8", "1", "7", "1", "53", "0", "", ""}, {"*  L : Hour  :  \r\nH"}, {}},
        {{"1", "24", "1", "8", "1", "53", "0", "", ""},
         {"*  L : Day  :  \r\nInvalid Input! (Maximum = 7)\r\n"},
         {}},
        {{"1", "24", "1", "7", "0", "53", "0", "", ""},
         {"*  L : Week  :  \r\nInvalid Input! (Minimum = 1)\r\n"},
         {}},
        {{"", "24", "3", "2", "1", "2.5", "0", "", ""},
         {"*  L : Hour  :  \r\nInvalid input (Integer value expected)\r\n", "*  L : Day  :  \r\nD",
          "*  L : Week  :  \r\nInvalid input (Integer value expected)\r\n"},
         {}},
    };
    for (const Case &c : cases) {
        // The port is shared by the cases, so texts left from the previous one have to go first.
        ui.Clear();
        bool valid = true;
        kv::STRVECTOR_T messages;
        kv::CheckScheduleBounds(c.line, "L", valid, messages, order);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(ui.Texts(), c.boxes);
        EXPECT_EQ(valid, c.messages.empty() && c.boxes.empty());
    }
}
