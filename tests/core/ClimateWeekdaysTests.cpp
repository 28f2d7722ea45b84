/*
 * Checks the weekday table, which holds one text for each of the 8760 hours of a year. The
 * generator's output is pinned by calendar facts and then serves as the reference for the shipped
 * file, for index limits and for the table shared between conversions. Tests that need odd or
 * changing files write them to a scratch folder.
 */
#include <gtest/gtest.h>

#include "ClimateTestFiles.h"
#include "core/engine/Weekdays.h"

using namespace climatetest;

TEST(Weekdays, ShippedTableIsMadeByTheGenerator) {
    std::vector<std::string> shipped;
    ASSERT_TRUE(kv::ReadTextLines(kv::WeekdayFilePath(KV_SOURCE_DIR), shipped));
    EXPECT_EQ(shipped, kv::MakeWeekdayLines());
    // The comparison above covers the raw lines; this one shows that the reader hands them on
    // unchanged.
    EXPECT_EQ(kv::ReadWeekdayTable(kv::WeekdayFilePath(KV_SOURCE_DIR)), kv::MakeWeekdayLines());
}

TEST(Weekdays, FirstOfJanuaryIsAMondayAndDaysRunInSevens) {
    const auto t = kv::MakeWeekdayLines();
    ASSERT_EQ(t.size(), 8760u);
    struct Case {
        int hour;
        const char *day;
    };
    // 365 days = 52 weeks + 1 day, so 31 December is a Monday again.
    const Case cases[] = {{0, "Monday"},        {23, "Monday"},     {24, "Tuesday"},
                          {6 * 24, "Sunday"},   {7 * 24, "Monday"}, {8759, "Monday"},
                          {8759 - 24, "Sunday"}};
    // Hour / 24 gives the day and day % 7 the weekday, with 0 for Monday: 8759 / 24 = 364 and 364
    // % 7 = 0, while one day earlier 363 % 7 = 6 is a Sunday.
    for (const auto &c : cases)
        EXPECT_EQ(t[c.hour], c.day) << c.hour;
}

TEST(Weekdays, MissingOrShortFileLeavesEntriesEmpty) {
    ScratchDir dir;
    auto missing = kv::ReadWeekdayTable(dir / "none.txt");
    ASSERT_EQ(missing.size(), 8760u);
    for (const auto &s : missing)
        ASSERT_TRUE(s.empty());

    Write(dir / "short.txt", {"Mo", "Di"});
    auto shortTable = kv::ReadWeekdayTable(dir / "short.txt");
    ASSERT_EQ(shortTable.size(), 8760u);
    EXPECT_EQ(shortTable[1], "Di");
    EXPECT_EQ(shortTable[2], "");

    // Of 9000 lines the last 240 fall outside the year, so index 8759 must be the last one kept.
    std::vector<std::string> longer(9000, "X");
    longer[8759] = "last";
    Write(dir / "long.txt", longer);
    auto longTable = kv::ReadWeekdayTable(dir / "long.txt");
    ASSERT_EQ(longTable.size(), 8760u);
    EXPECT_EQ(longTable[8759], "last");
}

TEST(Weekdays, HourIndexStaysInsideTheYear) {
    const auto t = kv::MakeWeekdayLines();
    EXPECT_EQ(kv::WeekdayTextAt(t, 8760), t[8759]);
    EXPECT_EQ(kv::WeekdayTextAt(t, 100000), t[8759]);
    EXPECT_EQ(kv::WeekdayTextAt(t, -1), t[0]);
    EXPECT_EQ(kv::WeekdayTextAt(t, 24), "Tuesday");
    // An empty table has no first or last entry to fall back on, so the result is an empty text.
    EXPECT_EQ(kv::WeekdayTextAt({}, 5), "");
}

// Every variant converts its settings with the weekday table: the conversions share one table
// while the file stays the same, and a changed file is read again.
TEST(Weekdays, ConversionsShareTheTableUntilTheFileChanges) {
    const ScratchDir dir;
    const fs::path file = dir / "weekdays.txt";
    std::vector<std::string> lines = kv::MakeWeekdayLines();
    ASSERT_TRUE(kv::WriteTextLinesAtomic(file, lines));
    const SharedHours<std::string> first = kv::SharedWeekdayTable(file);
    const SharedHours<std::string> second = kv::SharedWeekdayTable(file);
    EXPECT_TRUE(first.SharesWith(second));
    EXPECT_EQ(first.Values(), lines);

    // "Holiday" is one letter longer than "Monday", so the file changes in length as well as in
    // content.
    lines[0] = "Holiday";
    ASSERT_TRUE(kv::WriteTextLinesAtomic(file, lines));
    const SharedHours<std::string> changed = kv::SharedWeekdayTable(file);
    EXPECT_FALSE(changed.SharesWith(first));
    EXPECT_EQ(changed[0], "Holiday");
    // A table already handed out keeps its old values; reading the file again must not alter it
    // under its holder.
    EXPECT_EQ(first[0], "Monday");
}
