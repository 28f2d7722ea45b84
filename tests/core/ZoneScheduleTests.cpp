/*
 * Follows zone schedule lines from project text to numbers: reading fills lists of text fields,
 * checking reports unusable fields or an empty schedule, and conversion yields the numeric form.
 * Fields stay text until conversion, so the check can still see entries such as "x" or "7.5".
 * Findings go into a message list and clear a validity flag, while the scripted port records
 * message boxes, which these tests expect to stay empty. The reading test works on shared reader
 * state, so it starts the reader first, reads in file order and releases it at the end.
 */
#include <gtest/gtest.h>

#include "core/platform/ScriptedUiPort.h"
#include "core/tree/Reader.h"
#include "core/zone/ZoneSchedules.h"

namespace {
// Takes hours, days and weeks as from-to pairs, then the temperature, and leaves the last two
// fields empty.
TDataTTh Line(const char *hf, const char *ht, const char *df, const char *dt, const char *wf,
              const char *wt, const char *t) {
    return {hf, ht, df, dt, wf, wt, t, "", ""};
}
} // namespace

TEST(ZoneSchedule, CheckReportsRangesInTheListAndOrderInBoxes) {
    kv::ScriptedUiPort ui;
    struct Case {
        ZoneScheduleKind kind;
        TDataTTh line;
        std::vector<std::string> messages;
        std::vector<std::string> boxes;
    };
    // Equal ends such as 9 to 9 pass, since only a second value below the first is refused. One
    // line can yield several findings: days 5 to 4 with weeks 3 to 2 give two. The empty hour and
    // 7.5 give one message each, with no order message after them. Texts are compared character by
    // character, including the spaces, which differ between the heating and cooling day messages.
    const Case cases[] = {
        {ZoneScheduleKind::Heating, Line("1", "24", "1", "7", "1", "53", "20.0"), {}, {}},
        {ZoneScheduleKind::Heating, Line("9", "9", "1", "7", "1", "53", "20"), {}, {}},
        {ZoneScheduleKind::Heating,
         Line("9", "8", "1", "7", "1", "53", "20"),
         {"*  Schedule Heating: Line 1 : Hour  :  \r\nSchedule Heating: <HOUR>: \n\rSecond value "
          "must be greater than first value!"},
         {}},
        {ZoneScheduleKind::Cooling,
         Line("1", "24", "5", "4", "1", "53", "26"),
         {"*  Schedule Cooling: Line 1 : Day  :  \r\nSchedule Cooling: <DAY>: \n\rSecond value "
          "must be greater than first value!"},
         {}},
        {ZoneScheduleKind::Heating,
         Line("1", "24", "5", "4", "3", "2", "20"),
         {"*  Schedule Heating: Line 1 : Day  :  \r\nSchedule Heating:  <DAY>: \n\rSecond value "
          "must be greater than first value!",
          "*  Schedule Heating: Line 1 : Week  :  \r\nSchedule Heating: <WEEK>: \n\rSecond value "
          "must be greater than first value!"},
         {}},
        {ZoneScheduleKind::Heating,
         Line("1", "24", "1", "8", "1", "53", "20"),
         {"*  Schedule Heating: Line 1 : Day  :  \r\nInvalid Input! (Maximum = 7)\r\n"},
         {}},
        {ZoneScheduleKind::Cooling,
         Line("1", "24", "1", "7", "0", "53", "20"),
         {"*  Schedule Cooling: Line 1 : Week  :  \r\nInvalid Input! (Minimum = 1)\r\n"},
         {}},
        {ZoneScheduleKind::Heating,
         Line("1", "24", "1", "7", "1", "53", "10000.5"),
         {"*  Schedule Heating: Line 1 : Th-zone  :  \r\nInvalid input! (Maximum = 10000)\r\n"},
         {}},
        {ZoneScheduleKind::Cooling,
         Line("1", "24", "1", "7", "1", "53", "x"),
         {"*  Schedule Cooling: Line 1 : Tc-zone  :  \r\n\r\nUnacceptable input"},
         {}},
        {ZoneScheduleKind::Heating,
         Line("", "7.5", "1", "7", "1", "53", "20"),
         {"*  Schedule Heating: Line 1 : Hour  :  \r\nInvalid input (Integer value expected)\r\n",
          "*  Schedule Heating: Line 1 : Hour  :  \r\nInvalid input (Integer value expected)\r\n"},
         {}},
    };
    for (const Case &c : cases) {
        // The port is shared by all cases, so boxes from an earlier one must not carry over.
        ui.Clear();
        bool valid = true;
        kv::STRVECTOR_T messages;
        // Both flags are false, so neither a fixed value nor a file stands in for the schedule.
        CheckZoneSchedule(c.kind, false, false, {c.line}, valid, messages);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(ui.Texts(), c.boxes);
        EXPECT_EQ(valid, c.messages.empty() && c.boxes.empty());
    }
}

TEST(ZoneSchedule, EmptyScheduleFailsOnlyWhenItIsNeeded) {
    kv::ScriptedUiPort ui;
    for (bool fixed : {false, true})
        for (bool fromFile : {false, true}) {
            ui.Clear();
            bool valid = true;
            kv::STRVECTOR_T messages;
            CheckZoneSchedule(ZoneScheduleKind::Cooling, fixed, fromFile, {}, valid, messages);
            // Of the four combinations only false with false needs lines; either source alone
            // makes the empty schedule acceptable.
            const bool needed = !fixed && !fromFile;
            EXPECT_EQ(valid, !needed);
            // Listed with the findings, so the check's box names it; no box of its own.
            EXPECT_EQ(messages, needed ? std::vector<std::string>{"Schedule Cooling:  No Line(s) "
                                                                  "defined!"}
                                       : std::vector<std::string>{});
            EXPECT_TRUE(ui.Texts().empty());
        }
    // The flag is never set back.
    bool valid = false;
    kv::STRVECTOR_T messages;
    // The fixed value leaves this call nothing to report, so the false afterwards can only be the
    // one passed in.
    CheckZoneSchedule(ZoneScheduleKind::Heating, true, false, {}, valid, messages);
    EXPECT_FALSE(valid);
}

TEST(ZoneSchedule, ReadsLinesOfItsKeyAndStopsAtAnyOther) {
    kv::ScriptedUiPort ui;
    ReaderStart({"  TTh = 1,   24,   1,   7,   1,   53,   20.0", "  // comment", "",
                 "  TTh = 7,22,1,5,1,53,1", "  TTc = 1,   24,   1,   7,   1,   53,   26",
                 "  TTh = 1,   24,   1,   7,   1,   53,   5", "  END NODE_ZONE"});
    // The line of nines must be gone afterwards, which shows that reading replaces the list
    // instead of appending to it.
    std::vector<TDataTTh> heating{Line("9", "9", "9", "9", "9", "9", "9")};
    std::vector<TDataTTc> cooling;
    ReadZoneScheduleLines(ZoneScheduleKind::Heating, heating, "Zone");
    // Continues where the heating read stopped, at index 4, so the two calls cannot be swapped.
    ReadZoneScheduleLines(ZoneScheduleKind::Cooling, cooling, "Zone");
    // The comment and the blank line between the two heating lines are skipped without ending the
    // block. Spaces around the fields are dropped, but "20.0" keeps its spelling.
    EXPECT_EQ(heating, (std::vector<TDataTTh>{Line("1", "24", "1", "7", "1", "53", "20.0"),
                                              Line("7", "22", "1", "5", "1", "53", "1")}));
    EXPECT_EQ(cooling, (std::vector<TDataTTc>{Line("1", "24", "1", "7", "1", "53", "26")}));
    // The heating line after the cooling lines is not read as a schedule line.
    EXPECT_EQ(ReaderNextLine, 5);
    EXPECT_TRUE(ui.Texts().empty());
    ReaderRelease();
}

TEST(ZoneSchedule, ConvertsEveryLineToItsNumericForm) {
    const auto numeric = ConvertZoneSchedule({Line("8", "18", "2", "6", "10", "20", "-3.5")});
    ASSERT_EQ(numeric.size(), 1u);
    // Hours, days and weeks become zero-based: 8 to 18 turns into 7 to 17, day 2 into 1 and week
    // 20 into 19. The temperature is not shifted, and -3.5 has an exact binary form, so plain
    // equality works.
    const S_TTh_NumData expected{7, 17, 1, 5, 9, 19, -3.5L, 0, ""};
    EXPECT_EQ(numeric[0], expected);
    EXPECT_TRUE(ConvertZoneSchedule({}).empty());
}
