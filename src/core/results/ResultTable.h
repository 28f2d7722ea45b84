#pragma once
// A result table as the result pages show it: a few title rows, then one data row per time step
// (or per hour), every cell formatted only when a view asks for it, so a year at one-minute steps
// costs no texts until it is looked at.
#include <string>
#include <vector>

#include "core/base/Real.h"

namespace kv {

class ResultTable {
public:
    virtual ~ResultTable() = default;
    // Rows in all, the title rows included.
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    // The title rows lead (titles, units); data row r is table row TitleRows() + r.
    virtual int TitleRows() const { return 2; }
    // Leading columns of row labels (hour, time) that are no series.
    virtual int LabelColumns() const { return 2; }
    // The text of a cell of the whole table (title rows included).
    virtual std::string Cell(int row, int column) const = 0;
    // The value of a data cell (data row index, column); NaN where the cell holds no number.
    virtual Real Value(int dataRow, int column) const = 0;
    // The x value of a data row on the charts' date scale (days; 2.0 is 1 January 00:00).
    virtual Real X(int dataRow) const = 0;
    int DataRows() const { return Rows() > TitleRows() ? Rows() - TitleRows() : 0; }
};

// The hourly means of a column: the data rows after the start state (data row 0) in groups of
// `stepsPerHour`, one mean per complete group; nothing when a cell of a group is no number.
std::vector<Real> HourlyMeans(const ResultTable &table, int column, int stepsPerHour);

// Fixed notation with `decimals` decimals; the general format when the integer part alone
// would need more than `precision` digits.
std::string FixedText(Real value, int precision, int decimals);

// "DD.MM/hh:mm" of an hour of the simulation year (hours from 1 January 00:00; 365 days, so the
// end of the year shows as 01.01/00:00), the clock taken to the nearest minute.
std::string DateLabel(Real hourOfYear);

// Day (1..31) and month (1..12) of a day of the year from 0, in a year of 365 days.
void DayMonthOf(int dayOfYear, int &day, int &month);

} // namespace kv
