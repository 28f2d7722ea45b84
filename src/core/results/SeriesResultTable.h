#pragma once
// A result table over series of one value per time step (the layered elements between zones, on
// the ground and inside a zone). The rows follow the longest series actually stored, so a stopped
// run shows what it has; each row's time is taken from its index, so many steps per hour give no
// clock drift.
#include <string>
#include <vector>

#include "core/results/ResultTable.h"

namespace kv {

class SeriesResultTable : public ResultTable {
public:
    // A series read where it lies (a run's results): the table keeps no copy of its steps, and
    // it must outlive the table.
    struct Series {
        std::string Title, Unit;
        const std::vector<Real> *Values;
    };
    enum { ColStep = 0, ColTime = 1, FirstSeries = 2 };

    // Row r holds the state after step r of a run that began at hour index `startHour` of the year.
    SeriesResultTable(std::vector<Series> series, int stepsPerHour, int startHour = 0);
    int Rows() const override { return TitleRows() + rows_; }
    int Columns() const override { return FirstSeries + static_cast<int>(series_.size()); }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override;
    // The hour of the year at the end of data row r.
    Real HourOf(int dataRow) const;

private:
    std::vector<Series> series_;
    int rows_ = 0;
    int stepsPerHour_ = 1;
    int startHour_ = 0;
};

} // namespace kv
