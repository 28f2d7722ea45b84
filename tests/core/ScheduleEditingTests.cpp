// The schedule grids' operations on lines, apart from any window.
#include <gtest/gtest.h>

#include "core/zoneloads/ScheduleEditing.h"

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
    lines[2].DayTo = "1.";
    r = kv::CopyScheduleToBuffer(buffer, "AIR", lines, ScheduleTwoValuesRemark);
    EXPECT_FALSE(r.Stored);
    EXPECT_FALSE(r.Error.empty());
    EXPECT_EQ(buffer.Count, 51);
    EXPECT_EQ(buffer.Kind, "IGAIN");
    EXPECT_FALSE(kv::ScheduleLinesFromBuffer(TScheduleCopyBuffer{}, "AIR", ScheduleOneValueRemark));
}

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
