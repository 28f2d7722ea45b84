/*
 * Checks a zone's keyword table from four sides: the table's own shape, reading and writing a zone
 * as a text block, the messages of CheckData, and ConvertToNumeric. The table rows do not point
 * into a given zone but into the one shared staging zone, so the helpers Value and SetByKey first
 * copy a zone there and then go through a row. SetByKey also copies the result back. Most expected
 * texts are compared character by character, including padding and line ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "ZoneTestSupport.h"
#include "core/base/Numbers.h"
#include "core/zone/ZoneKeywordRows.h"

using zonetest::Project;

namespace {

using zonetest::ZoneBlock;

// The value of one keyed member of a zone, as the engine writes it.
std::string Value(TData_Zone &zone, const std::string &key) {
    // The row's targets refer to the staging zone, so without this copy ValueToText would give the
    // values of whichever zone was staged last.
    ZoneStaging() = zone;
    for (TKeywordDescr &row : ZoneKeywordTable())
        if (row.key == key)
            return ZoneDataIO().ValueToText(row);
    // A text that matches no test value, so a key without a row shows up as a failed comparison.
    return "<no row>";
}

// A value of the row's type that differs from its default and lies within its limits.
std::string TestValue(const ZoneKeywordRowText &row) {
    switch (row.Type) {
    case KW_BOOL:
        return std::string(row.Default) == "1" ? "0" : "1";
    case KW_LISTINDEX:
    case KW_OPTIONINDEX:
    case KW_SELECTINDEX:
        // The maximum, unless that is already the default; then the minimum. A pasted value equal
        // to the default could not show that the line was read at all.
        return std::string(row.Default) == row.Maximum ? row.Minimum : row.Maximum;
    case KW_REAL:
        // Parsed and formatted again so that the text has the form the writer gives a number,
        // because the round trip compares strings.
        return kv::FormatGeneral(*kv::ParseReal(row.Maximum));
    default:
        return std::string("text of ") + row.Key;
    }
}

} // namespace

TEST(ZoneKeywordTable, HasTheSeventyFourRowsInBlockOrderAndAnEndRow) {
    const auto &table = ZoneKeywordTable();
    ASSERT_EQ(table.size(), 75u);
    EXPECT_EQ(table.front().key, "NAME");
    EXPECT_EQ(table[1].key, "SELECT");
    EXPECT_EQ(table[73].key, "ZONE_PLAN");
    EXPECT_TRUE(table.back().key.empty());
    // The end row is the 75th entry; its empty key and index -1 set it apart from the 74 real
    // rows.
    EXPECT_EQ(table.back().index, -1);
    std::map<int, int> perType;
    int expressions = 0;
    for (std::size_t i = 0; i < 74; ++i) {
        EXPECT_EQ(table[i].index, static_cast<int>(i));
        EXPECT_EQ(table[i].count, 1);
        ++perType[table[i].type];
        expressions += table[i].expression;
        // Every row but the four texts converts into the numeric record.
        EXPECT_EQ(std::holds_alternative<std::monostate>(table[i].numTarget),
                  table[i].type == KW_TEXT)
            << table[i].key;
        EXPECT_FALSE(std::holds_alternative<std::monostate>(table[i].textTarget)) << table[i].key;
    }
    // The six expected counts add up to 74 (42 + 13 + 1 + 1 + 13 + 4), so a row of any further
    // type would make one of them fail.
    EXPECT_EQ(perType[KW_REAL], 42);
    EXPECT_EQ(perType[KW_LISTINDEX], 13);
    EXPECT_EQ(perType[KW_OPTIONINDEX], 1);
    EXPECT_EQ(perType[KW_SELECTINDEX], 1);
    EXPECT_EQ(perType[KW_BOOL], 13);
    EXPECT_EQ(perType[KW_TEXT], 4);
    EXPECT_EQ(expressions, 2);
    EXPECT_EQ(FindZoneKeywordRow("T<TZ")->Label,
              std::string("Comfort - Set temperature for heating period"));
    EXPECT_EQ(FindZoneKeywordRow("A-VALUE")->Default, std::string("0.5"));
}

TEST(ZoneKeywordTable, EveryRowIsReadAndWrittenBackThroughTheBlock) {
    Project p;
    ASSERT_TRUE(p.created);
    for (const ZoneKeywordRowText &row : ZoneKeywordRows) {
        if (std::string(row.Key) == "NAME")
            continue; // read by the node reader
        SCOPED_TRACE(row.Key);
        const std::string value = TestValue(row);
        auto block = ZoneBlock(p.ZoneNodes()[0]);
        // The search text includes the " = ", so a key that merely begins with the wanted one does
        // not match. Finding it at position 0 of the trimmed line makes the depth of indentation
        // irrelevant.
        auto line = std::find_if(block.begin(), block.end(), [&](const std::string &l) {
            return kv::Trim(l).rfind(std::string(row.Key) + " = ", 0) == 0;
        });
        ASSERT_NE(line, block.end());
        *line = std::string("  ") + row.Key + " = " + value;
        p.Variant()->Data()->Prototype->PasteFromList("", p.Variant(), block);
        // The pasted zone is expected as the last zone node, so its index comes from the node
        // count after the paste.
        TData_Zone *pasted = p.Zone(p.ZoneNodes().size() - 1);
        // The streamed text is evaluated only when the assertion fails, so Texts()[0] is not
        // touched while there are no boxes.
        ASSERT_EQ(p.ui.Boxes.size(), 0u) << p.ui.Texts()[0];
        EXPECT_EQ(Value(*pasted, row.Key), value);
        // ZONE_ID is compared in the pasted zone only, not in the block written from it.
        if (std::string(row.Key) != "ZONE_ID") {
            const auto written = ZoneBlock(pasted->ZoneNode);
            EXPECT_NE(std::find(written.begin(), written.end(),
                                std::string("  ") + row.Key + " = " + value),
                      written.end());
        }
        // Removes the pasted zone so that the next row starts again from the project's original
        // zones.
        pasted->ZoneNode->Delete();
    }
}

TEST(ZoneKeywordTable, DefaultBlockWritesEveryRowsDefault) {
    TData_Zone zone;
    std::vector<std::string> lines;
    zone.WriteToList(lines, 1);
    EXPECT_EQ(lines[0], "  ");
    EXPECT_EQ(lines[1], "  BEGIN NODE_ZONE");
    EXPECT_EQ(lines[2], "    EXPND = 0");
    EXPECT_EQ(lines[3], "    FLAGS = 0");
    for (std::size_t i = 0; i < ZoneKeywordRowCount; ++i) {
        const ZoneKeywordRowText &row = ZoneKeywordRows[i];
        const std::string line = lines[4 + i];
        if (std::string(row.Key) == "ZONE_ID") {
            // Only the length is compared: 16 characters after the key.
            EXPECT_EQ(line.size(), std::string("    ZONE_ID = ").size() + 16);
            continue;
        }
        EXPECT_EQ(line, std::string("    ") + row.Key + " = " + row.Default);
    }
    EXPECT_EQ(lines[78], "      // Par:    ");
    EXPECT_EQ(lines[79], "      TTh = 1,   24,   1,   7,   1,   53,   0.0");
    EXPECT_EQ(lines[80], "      TTc = 1,   24,   1,   7,   1,   53,   0.0");
    // The template: 13 literal lines of 44 characters at the zone's own depth.
    EXPECT_EQ(lines[81], "  " + std::string(44, ' '));
    EXPECT_EQ(lines[82], "    BEGIN OPAK_FOLDER                         ");
    // Two blanks of depth plus the 44 characters of the template line.
    EXPECT_EQ(lines[82].size(), 46u);
    EXPECT_EQ(lines[88], "    BEGIN BOUNDARY_FOLDER                     ");
    EXPECT_EQ(lines[lines.size() - 2], "  END NODE_ZONE");
}

// ---- Validation ----

namespace {

struct CheckCase {
    const char *key;
    const char *value;
    // Expected messages in their order; an empty list also means that the valid flag must stay
    // true.
    std::vector<std::string> messages;
};

// Puts a raw text into the member behind a key, as input that has not been checked yet. Rows with
// an integer or byte target need a whole number here, since the parse result is dereferenced
// without a test. An unknown key leaves the zone as it was.
void SetByKey(TData_Zone &zone, const std::string &key, const std::string &value) {
    ZoneStaging() = zone;
    for (TKeywordDescr &row : ZoneKeywordTable())
        if (row.key == key) {
            std::visit(
                [&](auto p) {
                    using P = decltype(p);
                    // Chosen at compile time for each pointer type, as the assignments would not
                    // compile for the others. A row without a text target matches no branch and is
                    // left alone.
                    if constexpr (std::is_same_v<P, std::string *>)
                        *p = value;
                    else if constexpr (std::is_same_v<P, int *>)
                        *p = static_cast<int>(*kv::ParseInt(value));
                    else if constexpr (std::is_same_v<P, unsigned char *>)
                        *p = static_cast<unsigned char>(*kv::ParseInt(value));
                },
                row.textTarget);
        }
    zone = ZoneStaging();
}

} // namespace

TEST(ZoneValidation, EachRowTypeGivesItsMessageAndClearsTheFlag) {
    Project p;
    const std::string vz = "*  General Settings - Zone volume <Vz>  :  \r\n";
    const std::string ti = "*  General Settings - Inital zone temperature <T-init>  :  \r\n";
    // Limits are inclusive: T_INIT accepts -100 and 200 but not 200.5. An expression is judged by
    // its result, so 10*5*2.5 passes as 125. Empty texts pass, and so does 5 in the switch CHK_TC.
    // Real rows say "Invalid input!", index rows "Invalid Input!".
    const CheckCase cases[] = {
        {"VZ", "0", {vz + "Invalid input! (Minimum = 0.01)\r\n"}},
        {"VZ", "10*5*2.5", {}},
        {"T_INIT", "-150", {ti + "Invalid input! (Minimum = -100)\r\n"}},
        {"T_INIT", "200", {}},
        {"T_INIT", "-100", {}},
        {"T_INIT", "200.5", {ti + "Invalid input! (Maximum = 200)\r\n"}},
        {"TZH",
         "abc",
         {"*  Heating - Set-temp. heating <Th,zone>  :  \r\n\r\nUnacceptable input: TZH = abc is "
          "no number"}},
        {"COLFILE_H", "-1", {}},
        {"CLIMATE_REG", "-1", {"*  NOT USED  :  \r\nInvalid Input! (Minimum = 0)\r\n"}},
        {"SELECT", "13", {"*  Select  :  \r\nInvalid Input! (Maximum = 12)\r\n"}},
        {"ZONE_TYPE", "3", {"*  Zone type  :  \r\nInvalid Input! (Maximum = 2)\r\n"}},
        {"NAME", "", {}},
        {"COMM", "", {}},
        {"ZONE_ID", "", {}},
        {"CHK_TC", "5", {}},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // A new copy for each case, so a bad value from one case cannot add its message to the
        // next.
        TData_Zone zone = *p.Zone();
        SetByKey(zone, c.key, c.value);
        // Starts as true because CheckData is expected to clear it on an error.
        bool valid = true;
        TTextList messages;
        zone.CheckData(valid, messages);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(valid, c.messages.empty());
    }
}

TEST(ZoneValidation, FailedExpressionGivesTheEvaluatorsMessageUnderItsField) {
    Project p;
    TData_Zone zone = *p.Zone();
    zone.VZ = "10*";
    bool valid = true;
    TTextList messages;
    zone.CheckData(valid, messages);
    EXPECT_FALSE(valid);
    ASSERT_EQ(messages.size(), 1u);
    // Only the beginning is compared; what follows the heading is the evaluator's own wording.
    EXPECT_EQ(messages[0].rfind(
                  "*  General Settings - Zone volume <Vz>  :  \r\nINPUT-ERROR in equation:  \n", 0),
              0u)
        << messages[0];
}

TEST(ZoneValidation, ReportsRowsInTableOrderThenTheSchedulesAndChangesNothing) {
    Project p;
    TData_Zone zone = *p.Zone();
    // Row 27 is set before row 4, yet T_INIT must be reported first: the order comes from the
    // table.
    zone.TZC = "150";     // row 27
    zone.T_INIT = "-150"; // row 4
    // The fourth entry is the last day, and 8 exceeds the maximum of 7.
    zone.TThLines = {{"1", "24", "1", "8", "1", "53", "20", "", ""}};
    const TData_Zone before = zone;
    bool valid = true;
    TTextList messages;
    zone.CheckData(valid, messages);
    EXPECT_FALSE(valid);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find("Inital zone temperature"), std::string::npos);
    EXPECT_NE(messages[1].find("Set-temp. cooling"), std::string::npos);
    EXPECT_EQ(messages[2],
              "*  Schedule Heating: Line 1 : Day  :  \r\nInvalid Input! (Maximum = 7)\r\n");
    EXPECT_EQ(zone.T_INIT, before.T_INIT);
    EXPECT_EQ(zone.TThLines, before.TThLines);
}

// ---- Conversion ----

TEST(ZoneConversion, TurnsTheInputsIntoTheNumericRecord) {
    Project p;
    TData_Zone zone = *p.Zone();
    zone.TZH = "21.5";
    zone.CHK_TTH = 1;
    zone.VZ = "2*3*2.5";
    zone.TThLines = {{"1", "24", "1", "7", "1", "53", "20.0", "", ""}};
    zone.TTcLines.clear();
    // Results and set points already in the numeric record are given marks here, 7 and 3, to show
    // below that converting the inputs does not wipe them.
    zone.ZoneData.RunResults.ConvergenceProblems = 7;
    zone.ZoneData.HeatSetPoint.assign(HoursPerYear, 0);
    zone.ZoneData.HeatSetPoint[5] = 3;
    zone.ConvertToNumeric();
    // A reference to the live record, so it also shows the second conversion; the state to compare
    // with has to be the copy taken below.
    const S_Data_Zone &n = zone.ZoneData;
    EXPECT_EQ(n.TZH, 21.5L);
    EXPECT_EQ(n.CHK_TTH, 1);
    EXPECT_EQ(n.VZ, 15);
    EXPECT_EQ(n.Tlow_HP_CatI, 21);
    EXPECT_EQ(n.Tup_HP_CatI, 25);
    EXPECT_EQ(n.T_LT_TZ, 20);
    EXPECT_EQ(n.A_VALUE, 0.5L);
    EXPECT_EQ(n.COLFILE_H, 0);
    // Months count from 0, so 4 is May.
    EXPECT_EQ(n.StartMM_CP, 4);
    ASSERT_EQ(n.TThNumLines.size(), 1u);
    const S_TTh_NumData &line = n.TThNumLines[0];
    // The schedule's hours, days and weeks count from 1 as entered and from 0 in the record: 1 to
    // 24 becomes 0 to 23, day 7 becomes 6 and week 53 becomes 52.
    EXPECT_EQ(line.HourFrom, 0);
    EXPECT_EQ(line.HourTo, 23);
    EXPECT_EQ(line.DayTo, 6);
    EXPECT_EQ(line.WeekTo, 52);
    EXPECT_EQ(line.Value1, 20);
    EXPECT_TRUE(n.TTcNumLines.empty());
    EXPECT_EQ(n.RunResults.ConvergenceProblems, 7);
    EXPECT_EQ(n.HeatSetPoint[5], 3);
    const S_Data_Zone once = n;
    // Converting again must replace the schedule lines, not append to them; otherwise there would
    // be two here.
    zone.ConvertToNumeric();
    EXPECT_EQ(zone.ZoneData.TThNumLines, once.TThNumLines);
    EXPECT_EQ(zone.ZoneData.VZ, once.VZ);
}
