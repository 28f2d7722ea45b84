// The carpet's cells against the hourly table of the same run: a cell is the table's row at the
// end of its hour, for each quantity the table also shows.
#include <gtest/gtest.h>

#include <vector>

#include "core/zone/ZoneCarpet.h"
#include "core/zone/ZoneHourlyTable.h"

TEST(ZoneCarpetAgainstTable, CellsAreTheTablesValuesAtTheEndOfTheirHour) {
    // A day from hour 48 at 4 steps per hour, comfort on with A = 0.3 so that Top is no plain
    // mean of Tz and Tr.
    const int n = 4, hours = 24;
    const std::size_t steps = static_cast<std::size_t>(n * hours);
    std::vector<Real> tz(steps + 1), tr(steps + 1), q(steps), pmv(steps), te(8760);
    for (std::size_t k = 0; k <= steps; ++k) {
        tz[k] = 18 + 0.1L * static_cast<Real>(k);
        tr[k] = 30 - 0.05L * static_cast<Real>(k);
    }
    for (std::size_t k = 0; k < steps; ++k) {
        q[k] = static_cast<Real>(k % 7) * 100 - 300;
        pmv[k] = static_cast<Real>(k % 5) * 0.3L - 0.6L;
    }
    for (std::size_t h = 0; h < te.size(); ++h)
        te[h] = static_cast<Real>(h % 13) - 4;
    std::vector<std::int32_t> wt(steps, 1);

    ZoneHourlyInput t;
    t.TeHourly = te;
    t.Walk.StepsPerHour = n;
    t.Walk.HourCount = hours + 1;
    t.Walk.StartHour = 48;
    t.Walk.resTz = &tz;
    t.Walk.resTr = &tr;
    t.Walk.resQhc = &q;
    t.Walk.resWT = &wt;
    t.Walk.ComfortOn = true;
    t.Walk.AValue = 0.3L;
    t.resPMV = &pmv;
    t.HeatingOn = t.CoolingOn = true;
    const ZoneHourlyTable table(std::move(t));

    CarpetInput c;
    c.StepsPerHour = n;
    c.StartHour = 48;
    c.EndHour = 72;
    c.HourCount = hours + 1;
    c.TeHourly = &te;
    c.resTz = &tz;
    c.resTr = &tr;
    c.resQhc = &q;
    c.resPMV = &pmv;
    c.ComfortOn = true;
    c.AValue = 0.3L;
    // Carpet quantity, the table's column of the same value and its sign there: the carpet
    // shows the cooling power as a size, the table as a flow out of the zone.
    const struct {
        int Quantity, Column;
        Real Sign;
    } quantities[] = {{CarpetTz, 3, 1},  {CarpetTe, 2, 1}, {CarpetTop, 4, 1}, {CarpetPmv, 5, 1},
                      {CarpetPpd, 6, 1}, {CarpetQh, 7, 1}, {CarpetQc, 8, -1}};
    for (const auto &k : quantities) {
        c.Quantity = k.Quantity;
        const Carpet carpet = BuildCarpet(c, CarpetLimitsOf("-100", "100"), CarpetColours{});
        for (int h = 0; h < hours; ++h) {
            const CarpetCell &cell = carpet.Cells[2][static_cast<std::size_t>(h)];
            ASSERT_TRUE(cell.HasValue) << k.Quantity << " " << h;
            EXPECT_NEAR(static_cast<double>(cell.Value),
                        static_cast<double>(k.Sign * table.Value(n * (h + 1), k.Column)), 1e-9)
                << k.Quantity << " hour " << h;
        }
    }
}
