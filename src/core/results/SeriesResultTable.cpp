/*
 * Shows several stored series side by side, one column each after the step and time columns. Value
 * reads the numbers, Cell turns them into text, and HourOf gives both the time column and the
 * chart's x. The table keeps pointers to the values, so these must outlive it.
 */
#include "core/results/SeriesResultTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv {

SeriesResultTable::SeriesResultTable(std::vector<Series> series, int stepsPerHour, int startHour)
    : series_(std::move(series)), stepsPerHour_(std::max(1, stepsPerHour)),
      startHour_(startHour) {
    // The longest series sets the row count; shorter ones show empty cells below their end.
    for (const Series &s : series_)
        rows_ = std::max(rows_, s.Values ? static_cast<int>(s.Values->size()) : 0);
}

Real SeriesResultTable::HourOf(int dataRow) const {
    // There is no start state row here, so data row 0 is the end of the first step: 0.25 h at 4
    // steps per hour from hour 0.
    return RowTime(startHour_, stepsPerHour_, static_cast<long long>(dataRow) + 1);
}

Real SeriesResultTable::X(int dataRow) const { return 2 + HourOf(dataRow) / 24; }

Real SeriesResultTable::Value(int dataRow, int column) const {
    const int s = column - FirstSeries;
    if (s < 0 || s >= static_cast<int>(series_.size()) || dataRow < 0)
        return std::numeric_limits<Real>::quiet_NaN();
    const std::vector<Real> *v = series_[static_cast<std::size_t>(s)].Values;
    return v && static_cast<std::size_t>(dataRow) < v->size()
               ? (*v)[static_cast<std::size_t>(dataRow)]
               : std::numeric_limits<Real>::quiet_NaN();
}

std::string SeriesResultTable::Cell(int row, int column) const {
    // Checked first because the title rows index series_ directly.
    if (column < 0 || column >= Columns())
        return {};
    if (row == 0 || row == 1) {
        if (column == ColStep)
            return row == 0 ? "Step" : "[-]";
        if (column == ColTime)
            return row == 0 ? "Time" : "[dd.mm/hh:mm]";
        const Series &s = series_[static_cast<std::size_t>(column - FirstSeries)];
        return row == 0 ? s.Title : s.Unit;
    }
    const int r = row - TitleRows();
    if (r < 0 || r >= rows_)
        return {};
    if (column == ColStep)
        return std::to_string(r + 1);
    if (column == ColTime)
        return DateLabel(HourOf(r));
    const Real v = Value(r, column);
    return std::isnan(static_cast<double>(v)) ? std::string() : FixedText(v, 10, 2);
}

} // namespace kv
