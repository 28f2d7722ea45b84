// What the editor of a window between zones draws: optical curves, the shading timetable's
// hours and its check, and the monthly sums of a run's rows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/adjacent/AdjWindowViews.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/results/ResultTable.h"

namespace {

// Rows whose step end (hours from 1 January 00:00) and values the test sets.
class Steps : public kv::ResultTable {
public:
    struct Row {
        Real EndHour, Sun, Flow, Load;
    };
    explicit Steps(std::vector<Row> rows) : rows_(std::move(rows)) {}
    int Rows() const override { return TitleRows() + static_cast<int>(rows_.size()); }
    int Columns() const override { return 5; }
    std::string Cell(int, int) const override { return {}; }
    Real Value(int r, int c) const override {
        const Row &row = rows_[static_cast<std::size_t>(r)];
        return c == 2 ? row.Sun : c == 3 ? row.Flow : row.Load;
    }
    Real X(int r) const override { return 2 + rows_[static_cast<std::size_t>(r)].EndHour / 24; }

private:
    std::vector<Row> rows_;
};

} // namespace

TEST(AdjWindowViews, MonthlySumsFollowEachStepsMonthAndZoneTwosHeating) {
    // 15-minute steps around the end of January (hour 744): the step ending at 744 is
    // January's, the next February's. Glazing 2 m2.
    const Steps rows({{743.75L, 400, 100, 50}, // January, zone 2 heats: a gain
                      {744.00L, 200, -60, 10}, // January, heating: a loss
                      {744.25L, 800, 40, -30}, // February, cooling: counts in the flow only
                      {744.50L, 0, -20, 0}});  // February, neither
    const ADJWindowMonthly m = ADJWindowMonthlyValues(rows, 2, 3, 4, 2, 4);
    const ADJWindowMonth &jan = m.Months[0], &feb = m.Months[1];
    EXPECT_EQ(jan.Steps, 2);
    EXPECT_NEAR(double(jan.Irradiance), (400 + 200) / 2.0 / 2, 1e-12);
    EXPECT_NEAR(double(jan.SolarIn), (400 + 200) * 0.25 / 1000, 1e-15);
    EXPECT_NEAR(double(jan.Flow), (100 - 60) * 0.25 / 1000, 1e-15);
    EXPECT_NEAR(double(jan.Gain), 100 * 0.25 / 1000, 1e-15);
    EXPECT_NEAR(double(jan.Loss), -60 * 0.25 / 1000, 1e-15);
    EXPECT_EQ(feb.Steps, 2);
    EXPECT_NEAR(double(feb.Irradiance), 800 / 2.0 / 2, 1e-12);
    EXPECT_NEAR(double(feb.Flow), (40 - 20) * 0.25 / 1000, 1e-15);
    EXPECT_EQ(feb.Gain, 0);
    EXPECT_EQ(feb.Loss, 0);
    EXPECT_EQ(m.Months[2].Steps, 0);
    EXPECT_NEAR(double(m.Year.Irradiance), 1400 / 4.0 / 2, 1e-12);
    EXPECT_NEAR(double(m.Year.Flow), 60 * 0.25 / 1000, 1e-15);
    // Without zone 2's load nothing counts as gain or loss; without glazing no irradiance.
    const ADJWindowMonthly bare = ADJWindowMonthlyValues(rows, 2, 3, -1, 0, 4);
    EXPECT_EQ(bare.Year.Gain, 0);
    EXPECT_EQ(bare.Year.Loss, 0);
    EXPECT_EQ(bare.Year.Irradiance, 0);
    EXPECT_NEAR(double(bare.Year.SolarIn), 1400 * 0.25 / 1000, 1e-15);
    // The year's last step (ending at 8760) is December's.
    EXPECT_EQ(ADJWindowMonthlyValues(Steps({{8760, 1, 1, 1}}), 2, 3, 4, 1, 1).Months[11].Steps, 1);
}

TEST(AdjWindowViews, OpticalCurvesTakeTheCellsThatAreNumbersAndThePanesAbsorptionRows) {
    ADJOpticalTexts optics;
    for (std::size_t r = 0; r < ADJOpticalRows; ++r)
        for (std::size_t c = 0; c < ADJOpticalColumns; ++c)
            optics[r][c] = std::to_string(r) + "." + std::to_string(c);
    optics[0][4] = "";
    const auto one = ADJOpticalCurves(optics, 1);
    ASSERT_EQ(one[0].size(), 10u); // the empty cell at 40 degrees left out
    EXPECT_EQ(one[0][4].first, 50);
    EXPECT_EQ(one[1].back().first, 100); // the hemispherical value
    EXPECT_NEAR(double(one[1].back().second), 1.10, 1e-15);
    EXPECT_EQ(one[3].size(), 11u);
    EXPECT_TRUE(one[4].empty());
    EXPECT_TRUE(one[5].empty());
    EXPECT_EQ(ADJOpticalCurves(optics, 2)[4].size(), 11u);
    EXPECT_TRUE(ADJOpticalCurves(optics, 2)[5].empty());
    // A glazing typed by its values (no pane count) shows every absorption row.
    EXPECT_EQ(ADJOpticalCurves(optics, 0)[5].size(), 11u);
}

TEST(AdjWindowViews, TheTimetableGivesEachHourItsFactorAndIsChecked) {
    // Working days 8 to 17 h at 0.7, and the whole of Monday (day 1) at 0.2 more.
    const std::vector<TScheduleLine> lines = {{"8", "17", "1", "5", "1", "53", "0.7", "", ""},
                                              {"1", "24", "1", "1", "1", "53", "0.2", "", ""},
                                              {"x", "24", "1", "7", "1", "53", "0.9", "", ""}};
    const std::vector<Real> h = ADJShadingHours(lines, false);
    ASSERT_EQ(h.size(), 8760u);
    EXPECT_NEAR(double(h[6]), 0.2, 1e-15);       // Monday 06:00-07:00
    EXPECT_NEAR(double(h[7]), 0.9, 1e-15);       // Monday 07:00-08:00: both lines
    EXPECT_NEAR(double(h[24 + 16]), 0.7, 1e-15); // Tuesday 16:00-17:00
    EXPECT_EQ(h[24 + 17], 0);                    // Tuesday 17:00-18:00
    EXPECT_EQ(h[5 * 24 + 10], 0);                // Saturday

    kv::ScriptedUiPort ui;
    struct Case {
        int Mode;
        std::vector<TScheduleLine> Lines;
        const char *Message; // the first collected line; "" when the timetable passes
        std::size_t Boxes;
    };
    const Case cases[] = {
        {2, {}, "*  External Shading: Schedule:  No Line(s) defined!", 0},
        {0, {}, "", 0},
        {2, {{"1", "24", "1", "7", "1", "53", "1", "", ""}}, "", 0},
        {2,
         {{"1", "24", "1", "7", "1", "53", "1.5", "", ""}},
         "*  External Shading: Schedule-Line 1 : Shading  :  \r\nInvalid input! (Maximum = 1)",
         0},
        {2,
         {{"9", "8", "1", "7", "1", "53", "0.5", "", ""}},
         "*  External Shading: Schedule-Line 1 : Hour  :  \r\nExternal Shading: Schedule <HOUR>",
         0},
    };
    for (const Case &c : cases) {
        TADJWindow w;
        w.SHADING = c.Mode;
        w.TT = c.Lines;
        bool valid = true;
        TTextList found;
        ui.Clear();
        CheckADJShadingTimetable(w, valid, found);
        EXPECT_EQ(valid, !*c.Message && c.Boxes == 0) << c.Mode << c.Lines.size();
        if (*c.Message) {
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].rfind(c.Message, 0), 0u) << found[0];
        } else {
            EXPECT_TRUE(found.empty());
        }
        EXPECT_EQ(ui.Boxes.size(), c.Boxes);
    }
}
