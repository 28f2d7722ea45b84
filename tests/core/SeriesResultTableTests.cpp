// The result table of the layered elements: rows follow the stored series, times the row index.
#include <gtest/gtest.h>

#include <cmath>

#include "core/results/SeriesResultTable.h"

using kv::SeriesResultTable;

TEST(SeriesResultTable, RowTimesFollowTheRowIndexAtEveryStepCount) {
    struct Case {
        int steps;
        int row;
        const char *time;
    };
    const Case cases[] = {{1, 0, "01.01/01:00"},   {1, 23, "02.01/00:00"}, {4, 0, "01.01/00:15"},
                          {4, 3, "01.01/01:00"},   {60, 0, "01.01/00:01"}, {60, 59, "01.01/01:00"},
                          {60, 719, "01.01/12:00"}};
    const std::vector<Real> qsi(800, 1.5L);
    for (const Case &c : cases) {
        const SeriesResultTable t({{"Qsi", "[W]", &qsi}}, c.steps);
        EXPECT_EQ(t.Cell(t.TitleRows() + c.row, SeriesResultTable::ColTime), c.time)
            << c.steps << " steps, row " << c.row;
    }
}

TEST(SeriesResultTable, AStoppedRunShowsWhatItHas) {
    // The run stopped between the writes of the two series.
    const std::vector<Real> qsi{1, 2, 3}, tsi{20, 21};
    const SeriesResultTable t({{"Qsi", "[W]", &qsi}, {"Tsi", "[°C]", &tsi}}, 1);
    EXPECT_EQ(t.DataRows(), 3);
    EXPECT_EQ(t.Cell(2 + 2, 2), "3.00");
    EXPECT_EQ(t.Cell(2 + 2, 3), "");
    EXPECT_TRUE(std::isnan(static_cast<double>(t.Value(2, 3))));
    EXPECT_EQ(t.Cell(0, 2), "Qsi");
    EXPECT_EQ(t.Cell(1, 3), "[°C]");
    EXPECT_DOUBLE_EQ(static_cast<double>(t.X(0)), 2.0 + 1.0 / 24);
}
