// The schedule grids' operations on lines, apart from any window.
#include <gtest/gtest.h>

#include "core/zoneloads/ScheduleEditing.h"

// A copy is all or nothing. Sixty lines are stored as fifty with ten reported as left out, while a
// single unreadable cell refuses the whole table and leaves the earlier copy and its kind in
// place.
TEST(ScheduleEditing, CopyKeepsFiftyLinesAndABadCellLeavesTheBuffer) {
    TScheduleCopyBuffer buffer;
    std::vector<TScheduleLine> lines(60, kv::BlankScheduleLine(ScheduleTwoValuesRemark));
    lines[0].Remark = "a,b";
    kv::ScheduleCopyResult r =
        kv::CopyScheduleToBuffer(buffer, "IGAIN", lines, ScheduleTwoValuesRemark);
    EXPECT_TRUE(r.Stored);
    EXPECT_EQ(r.LeftOut, 10);
    EXPECT_EQ(buffer.Count, 51);
    EXPECT_EQ(buffer.Line(0)->remark, "a;b");
    lines.resize(3);
    // The bad cell sits in the last of three lines, so the two good lines before it must not reach
    // the buffer either.
    lines[2].DayTo = "1.";
    r = kv::CopyScheduleToBuffer(buffer, "AIR", lines, ScheduleTwoValuesRemark);
    EXPECT_FALSE(r.Stored);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(buffer.Count, 51);
    EXPECT_EQ(buffer.Kind, "IGAIN");
    EXPECT_FALSE(kv::ScheduleLinesFromBuffer(TScheduleCopyBuffer{}, "AIR", ScheduleOneValueRemark));
}

// The selection is passed by reference and is -1 after every insertion. With no selection the new
// line goes to the end, with index 0 it follows the first line, and with 7, beyond the two lines,
// it goes to the front.
TEST(ScheduleEditing, InsertionAfterTheSelectedLine) {
    const TScheduleLine a{"1", "24", "1", "7", "1", "53", "1", "", "a"};
    const TScheduleLine b{"1", "24", "1", "7", "1", "53", "2", "", "b"};
    const TScheduleLine n = kv::BlankScheduleLine(ScheduleOneValueRemark);
    struct Case {
        std::vector<TScheduleLine> Before;
        int Selected;
        std::vector<TScheduleLine> After;
    } cases[] = {
        {{}, -1, {n}}, {{a, b}, -1, {a, b, n}}, {{a, b}, 0, {a, n, b}}, {{a, b}, 7, {n, a, b}}};
    for (Case &c : cases) {
        int sel = c.Selected;
        kv::InsertScheduleLine(c.Before, sel, 1, n);
        EXPECT_EQ(c.Before, c.After);
        EXPECT_EQ(sel, -1);
    }
}

// Marking puts "* " in front unless it is already there. Unmarking takes off the star and at most
// one blank, so "*  two" keeps its second blank.
TEST(ScheduleEditing, OperatingHourMark) {
    struct Case {
        const char *Remark;
        bool Mark;
        const char *Result;
    } cases[] = {{"office", true, "* office"}, {"* office", false, "office"},
                 {"*office", false, "office"}, {"*  two", false, " two"},
                 {"* x", true, "* x"},         {"plain", false, "plain"}};
    for (const Case &c : cases)
        EXPECT_EQ(kv::MarkOperatingRemark(c.Remark, c.Mark), c.Result) << c.Remark;
}

// Values are taken over only when the copied and the target kind agree; otherwise they become
// "0.0". The target's shape decides how many are filled: with one value, Value2 stays empty
// although the buffer holds -2.
TEST(ScheduleEditing, LinesFromTheCopyBufferByKind) {
    struct Case {
        const char *Copied;
        const char *Target;
        TScheduleShape Shape;
        const char *Value1;
        const char *Value2;
    } cases[] = {
        {"AIR", "AIR", ScheduleOneValueRemark, "1.5", ""},
        {"VENT", "AIR", ScheduleOneValueRemark, "0.0", ""},
        {"TSET", "AIR", ScheduleOneValueRemark, "0.0", ""},
        {"VENT", "VENT", ScheduleTwoValuesRemark, "1.5", "-2"},
        {"AIR", "VENT", ScheduleTwoValuesRemark, "0.0", "0.0"},
    };
    for (const Case &c : cases) {
        TScheduleCopyBuffer buffer;
        buffer.StoreTable(c.Copied, {ScheduleCopyLine{{2, 6, 1, 5, 10, 20}, {1.5, -2}, "night"}});
        const TScheduleLine l = kv::LineFromCopyBuffer(buffer, 0, c.Target, c.Shape);
        EXPECT_EQ(l.HourFrom, "2") << c.Copied << " " << c.Target;
        EXPECT_EQ(l.WeekTo, "20");
        EXPECT_EQ(l.Remark, "night");
        EXPECT_EQ(l.Value1, c.Value1) << c.Copied << " " << c.Target;
        EXPECT_EQ(l.Value2, c.Value2) << c.Copied << " " << c.Target;
    }
}
