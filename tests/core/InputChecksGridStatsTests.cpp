/*
 * Tests the statistics of one grid column, which EvaluateGridColumn returns as a message title and
 * text. The tables are rows of text with titles in row 0, units in row 1 and data from the given
 * first row on; column 0 supplies the hour quoted with an extreme. Cells that are no number are
 * skipped and not counted. An optional without a value means that the word asks for no statistic,
 * whereas a known word without usable data still gives a text. The last test feeds the same
 * evaluation through a cell reader instead of a table.
 */
#include <gtest/gtest.h>

#include "core/platform/GridStats.h"

using kv::STRVECTOR_T;

namespace {

// Column 0 the hour, column 1 the zone temperature: title, unit, then 1, -2, "", "x", 3.
std::vector<STRVECTOR_T> TemperatureTable() {
    // Two of the five data cells are no numbers, so the statistics see only 1, -2 and 3.
    return {
        {"Hour", "Tz"}, {"h", "°C"}, {"1", "1"}, {"2", "-2"}, {"3", ""}, {"4", "x"}, {"5", "3"},
    };
}

} // namespace

TEST(EvaluateGridColumn, ComposesEveryStatisticOfAColumn) {
    struct Case {
        const char *word;
        const char *title;
        const char *text;
    };
    // The count in brackets covers only the values that took part: MEAN is (1 - 2 + 3) / 3 = 0.67
    // over three, MEAN+ is (1 + 3) / 2 = 2.00 over two. SUM- is the one case here titled
    // INFORMATION.
    const Case cases[] = {
        {"MEAN", "NOTE", "Mean value <Tz>: \r\n\r\n0.67 °C\r\n\r\n(numbers of data: 3)"},
        {"MEAN+", "NOTE",
         "Mean value of all positive data <Tz>: \r\n\r\n2.00 °C\r\n\r\n(numbers of data: 2)"},
        {"MEAN-", "NOTE",
         "Mean value of all negative data <Tz>: \r\n\r\n-2.00 °C\r\n\r\n(numbers of data: 1)"},
        {"SUM+", "NOTE",
         "Sum of all positive data <Tz>: \r\n\r\n4.00 °C\r\n\r\n(numbers of data: 2)"},
        {"SUM-", "INFORMATION",
         "Sum of all negative data <Tz>: \r\n\r\n-2.00 °C\r\n\r\n(numbers of data: 1)"},
        {"MAX", "NOTE",
         "Max value <Tz>: \r\n\r\n3.00 °C at hour: 5.00\r\n\r\n(numbers of data: 3)"},
        {"MIN", "NOTE",
         "Min value <Tz>: \r\n\r\n-2.00 °C at hour: 2.00\r\n\r\n(numbers of data: 3)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        // Column 1 is evaluated with row 2 as the first data row, just below title and unit.
        const auto result = EvaluateGridColumn(TemperatureTable(), 1, c.word, 2);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->title, c.title);
        EXPECT_EQ(result->text, c.text);
    }
}

TEST(EvaluateGridColumn, StartsAtTheFirstRowAndKeepsTheFirstOfEqualExtremes) {
    // The 7 stands at hours 2 and 3; the earlier hour must be reported. The 9 at hour 0 counts
    // only if the start row includes it.
    const std::vector<STRVECTOR_T> rows = {
        {"Hour", "Q"}, {"h", "W"}, {"0", "9"}, {"1", "4"}, {"2", "7"}, {"3", "7"}, {"4", "-1"},
    };
    // From row 3 the 9 of the first data row takes no part.
    EXPECT_EQ(EvaluateGridColumn(rows, 1, "MAX", 3)->text,
              "Max value <Q>: \r\n\r\n7.00 W at hour: 2.00\r\n\r\n(numbers of data: 4)");
    EXPECT_EQ(EvaluateGridColumn(rows, 1, "MAX", 2)->text,
              "Max value <Q>: \r\n\r\n9.00 W at hour: 0.00\r\n\r\n(numbers of data: 5)");
    // Values beyond +-999999999999 are found too.
    const std::vector<STRVECTOR_T> huge = {
        {"Hour", "E"}, {"h", "J"}, {"1", "-5e12"}, {"2", "-4e12"}};
    // Both values are negative, so a search starting from zero or a fixed bound would report a
    // maximum that is not in the column. -4e12 is the larger one and is printed in full.
    EXPECT_EQ(EvaluateGridColumn(huge, 1, "MAX", 2)->text,
              "Max value <E>: \r\n\r\n-4000000000000.00 J at hour: 2.00\r\n\r\n(numbers of data: "
              "2)");
}

TEST(EvaluateGridColumn, CountsHeatingAndCoolingFlagsInColumnTwo) {
    // The flag column mixes H, C, an empty cell and a plain 5; only the letters are counted, so
    // the 5 adds nothing to either sum.
    const std::vector<STRVECTOR_T> rows = {
        {"Hour", "Tz", "Flag"}, {"h", "°C", "-"}, {"1", "20", "H"}, {"2", "21", ""},
        {"3", "22", "H"},       {"4", "26", "C"}, {"5", "23", "5"},
    };
    auto plus = EvaluateGridColumn(rows, 2, "SUM+", 2);
    EXPECT_EQ(plus->title, "NOTE");
    EXPECT_EQ(plus->text, "Sum of all heating flags (H):  2.00");
    // The cooling flags are a count, hence positive, and the title is NOTE, unlike SUM- over
    // numbers.
    auto minus = EvaluateGridColumn(rows, 2, "SUM-", 2);
    EXPECT_EQ(minus->title, "NOTE");
    EXPECT_EQ(minus->text, "Sum of all cooling flags (C):  1.00");
    // Elsewhere an "H" is just a cell that is no number.
    const std::vector<STRVECTOR_T> other = {{"Hour", "X"}, {"h", "-"}, {"1", "H"}, {"2", "2"}};
    EXPECT_EQ(EvaluateGridColumn(other, 1, "SUM+", 2)->text,
              "Sum of all positive data <X>: \r\n\r\n2.00 -\r\n\r\n(numbers of data: 1)");
}

// An empty column is a regular answer for each of the seven words: the optional holds a value, so
// a caller can show its text directly.
TEST(EvaluateGridColumn, SaysNoDataFoundWhenNothingCounts) {
    const std::vector<STRVECTOR_T> empty = {{"Hour", "Tz"}, {"h", "°C"}, {"1", ""}, {"2", "x"}};
    for (const char *word : {"MEAN", "MEAN+", "MEAN-", "SUM+", "SUM-", "MAX", "MIN"}) {
        SCOPED_TRACE(word);
        const auto result = EvaluateGridColumn(empty, 1, word, 2);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->title, "NOTE");
        EXPECT_EQ(result->text, "No data found !");
    }
    // Only negative data: no positive mean.
    const std::vector<STRVECTOR_T> negative = {{"Hour", "Tz"}, {"h", "°C"}, {"1", "-1"}};
    EXPECT_EQ(EvaluateGridColumn(negative, 1, "MEAN+", 2)->text, "No data found !");
    // No selected column (the selection cleared to -1) or one beyond the table.
    EXPECT_EQ(EvaluateGridColumn(TemperatureTable(), -1, "MEAN", 2)->text, "No data found !");
    EXPECT_EQ(EvaluateGridColumn(TemperatureTable(), 9, "MEAN", 2)->text, "No data found !");
    // A table without even title and unit rows must not be indexed; it gives the same text.
    EXPECT_EQ(EvaluateGridColumn(std::vector<STRVECTOR_T>{}, 1, "MEAN", 2)->text,
              "No data found !");
}

// The words are case-sensitive: mean is as unknown as COMP, and both give an empty optional rather
// than the no-data text.
TEST(EvaluateGridColumn, HasNoAnswerForCompOrUnknownWords) {
    EXPECT_FALSE(EvaluateGridColumn(TemperatureTable(), 1, "COMP", 2).has_value());
    EXPECT_FALSE(EvaluateGridColumn(TemperatureTable(), 1, "mean", 2).has_value());
}

TEST(EvaluateGridColumn, ReadsCellsWhereTheyLie) {
    // A large hourly table read through the reader, never copied: hour h holds h % 10 - 4.
    const int rows = 2 + 8760;
    int reads = 0;
    // The reader computes each cell on demand and counts the calls, which shows how often the
    // evaluation touches the table.
    const kv::GridCellReader cell = [&reads](int row, int column) -> std::string {
        ++reads;
        if (row == 0)
            return column == 0 ? "Hour" : "T";
        if (row == 1)
            return column == 0 ? "h" : "K";
        const int hour = row - 2;
        return column == 0 ? std::to_string(hour) : std::to_string(hour % 10 - 4);
    };
    // Sum of the positive values: per 10 hours 1+2+3+4+5 = 15, 876 blocks.
    const auto sum = EvaluateGridColumn(cell, rows, 1, "SUM+", 2, false);
    // The values run from -4 to 5 in each block of ten. 876 * 15 = 13140 and 876 * 5 = 4380, so
    // the zero is not counted as positive.
    EXPECT_EQ(sum->text, "Sum of all positive data <T>: \r\n\r\n13140.00 K\r\n\r\n(numbers of "
                         "data: 4380)");
    // One read each for title and unit plus one per data cell. A sum does not read the hour
    // column, and no cell is read twice.
    EXPECT_EQ(reads, 2 + 8760);
}
