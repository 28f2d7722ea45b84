/*
 * Exercises a buffer that holds one copied schedule table, from storing its lines to handing them
 * back as texts for insertion. MakeLine supplies the sample lines. The tests read back the count,
 * the kind and single lines, and ask for insertion texts under the same or another kind. Except
 * for the program-wide ScheduleCopyBuffer, which is cleared after use, each buffer is local to its
 * test. The last test covers kv::ScheduleHourSelected, which tells whether an hour of the year
 * falls inside a selection.
 */
#include <gtest/gtest.h>

#include "core/platform/ScheduleCopyBuffer.h"

// Hours and days are fixed at 1 to 24 and 1 to 7; n goes into both week bounds, so a test can
// recognise a line by bounds[4].
static ScheduleCopyLine MakeLine(int n, Real v1, Real v2, std::string remark) {
    ScheduleCopyLine l;
    l.bounds = {1, 24, 1, 7, n, n};
    l.values = {v1, v2};
    l.remark = std::move(remark);
    return l;
}

TEST(ScheduleCopyBuffer, StartsEmpty) {
    TScheduleCopyBuffer b;
    EXPECT_EQ(b.Count, 0);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.LineCount(), 0);
    EXPECT_FALSE(b.Line(0).has_value());
    EXPECT_FALSE(b.InsertTexts(0, "WIN").has_value());
}

TEST(ScheduleCopyBuffer, CountIsLinesPlusTitleRow) {
    TScheduleCopyBuffer b;
    // StoreTable returns the number of lines left out, so 0 means the whole table fitted. The two
    // lines and the title row make Count 3.
    EXPECT_EQ(b.StoreTable("WIN", {MakeLine(1, 1, 0, ""), MakeLine(2, 0.5L, 0.1L, "")}), 0);
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(b.Kind, "WIN");
    EXPECT_EQ(b.Line(1)->bounds[4], 2);
}

TEST(ScheduleCopyBuffer, FiftyFirstLineIsRefused) {
    TScheduleCopyBuffer b;
    b.BeginTable("IGAIN");
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(b.AppendLine(MakeLine(i + 1, i, 0, "")));
    // The refused line changes nothing: 50 lines and the title row stay at Count 51, and index 49
    // is still the last one filled.
    EXPECT_FALSE(b.AppendLine(MakeLine(51, 51, 0, "late")));
    EXPECT_EQ(b.Count, 51);
    EXPECT_EQ(b.LineCount(), 50);
    EXPECT_FALSE(b.Line(50).has_value());
    EXPECT_EQ(b.Line(49)->bounds[4], 50);
}

TEST(ScheduleCopyBuffer, LongerTableKeepsFirstFiftyAndSaysHowManyWereLeftOut) {
    std::vector<ScheduleCopyLine> table;
    for (int i = 0; i < 60; ++i)
        table.push_back(MakeLine(i + 1, i, 0, "r" + std::to_string(i)));
    TScheduleCopyBuffer b;
    // 60 lines less the 50 kept leaves 10.
    EXPECT_EQ(b.StoreTable("TSET", table), 10);
    EXPECT_EQ(b.Count, 51);
    EXPECT_EQ(b.Line(0)->remark, "r0");
    EXPECT_EQ(b.Line(49)->remark, "r49");
    EXPECT_NE(TScheduleCopyBuffer::TruncationNote(60).find("60"), std::string::npos);
    EXPECT_NE(TScheduleCopyBuffer::TruncationNote(60).find("50"), std::string::npos);
}

TEST(ScheduleCopyBuffer, InsertTakesValuesOnlyFromTheSameKind) {
    TScheduleCopyBuffer b;
    b.StoreTable("IGAIN", {MakeLine(3, 120.5L, 80, "office")});
    auto same = b.InsertTexts(0, "IGAIN");
    ASSERT_TRUE(same);
    EXPECT_EQ(same->bounds[0], "1");
    EXPECT_EQ(same->bounds[1], "24");
    EXPECT_EQ(same->bounds[3], "7");
    EXPECT_EQ(same->bounds[5], "3");
    EXPECT_EQ(same->values[0], "120.5");
    EXPECT_EQ(same->values[1], "80");
    EXPECT_EQ(same->remark, "office");
    // Under another kind the bounds and the remark still carry over, but both values come back as
    // "0.0" instead of 120.5 and 80.
    auto other = b.InsertTexts(0, "AIR");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->bounds[5], "3");
    EXPECT_EQ(other->values[0], "0.0");
    EXPECT_EQ(other->values[1], "0.0");
    EXPECT_EQ(other->remark, "office");
    EXPECT_FALSE(b.InsertTexts(1, "IGAIN").has_value());
    EXPECT_FALSE(b.InsertTexts(-1, "IGAIN").has_value());
}

TEST(ScheduleCopyBuffer, RemarkCommasBecomeSemicolons) {
    TScheduleCopyBuffer b;
    b.BeginTable("ADJ");
    // A comma separates the fields of a schedule's text, so a remark must not keep one. The
    // replacement is already visible in the stored line, not just in the insertion texts.
    b.AppendLine(MakeLine(1, 0, 0, "day, night,"));
    EXPECT_EQ(b.Line(0)->remark, "day; night;");
    EXPECT_EQ(b.InsertTexts(0, "ADJ")->remark, "day; night;");
}

TEST(ScheduleCopyBuffer, ValuesInGeneralFormat) {
    TScheduleCopyBuffer b;
    b.StoreTable("VENT", {MakeLine(1, 1.0L / 3.0L, -20, "")});
    EXPECT_EQ(b.InsertTexts(0, "VENT")->values[0], "0.333333333333333");
    EXPECT_EQ(b.InsertTexts(0, "VENT")->values[1], "-20");
}

TEST(ScheduleCopyBuffer, ProgramBufferIsSharedAndClearable) {
    ScheduleCopyBuffer.StoreTable("HUMID", {MakeLine(1, 0.2L, 0, "")});
    EXPECT_EQ(ScheduleCopyBuffer.Count, 2);
    ScheduleCopyBuffer.Clear();
    EXPECT_EQ(ScheduleCopyBuffer.Count, 0);
    EXPECT_TRUE(ScheduleCopyBuffer.Kind.empty());
}

TEST(ScheduleHours, OfficeHoursOnWeekdaysGiveFiftyHoursAWeek) {
    // Hours 8 to 17 as typed are the hours of day 7 to 16; days 0 to 4; the whole year.
    int selected = 0;
    int firstWeek = 0;
    for (int y = 0; y < 8760; ++y) {
        bool s = kv::ScheduleHourSelected(y, 8, 17, 0, 4, 0, 52);
        selected += s;
        if (y < 168)
            firstWeek += s;
    }
    EXPECT_EQ(firstWeek, 50);
    // 52 full weeks and the single day 364, which is day 0 of week 52 (10 hours).
    EXPECT_EQ(selected, 52 * 50 + 10);
    EXPECT_FALSE(kv::ScheduleHourSelected(6, 8, 17, 0, 4, 0, 52));
    EXPECT_TRUE(kv::ScheduleHourSelected(7, 8, 17, 0, 4, 0, 52));
    EXPECT_TRUE(kv::ScheduleHourSelected(16, 8, 17, 0, 4, 0, 52));
    EXPECT_FALSE(kv::ScheduleHourSelected(17, 8, 17, 0, 4, 0, 52));
    // Hour 130 has a matching hour of day but lies on day 5, past the last selected day 4.
    EXPECT_FALSE(kv::ScheduleHourSelected(5 * 24 + 10, 8, 17, 0, 4, 0, 52)); // day 5
    EXPECT_FALSE(kv::ScheduleHourSelected(168 + 10, 8, 17, 0, 4, 0, 0));     // week 1
    // 8759 is 52 * 168 + 23, the last hour of day 0 in week 52.
    EXPECT_TRUE(kv::ScheduleHourSelected(8759, 1, 24, 0, 6, 52, 52));
}
