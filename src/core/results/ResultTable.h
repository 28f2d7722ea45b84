#pragma once
// A result table as the result pages show it: a few title rows, then one data row per time step
// (or per hour), every cell formatted only when a view asks for it, so a year at one-minute steps
// costs no texts until it is looked at.
#include <string>
#include <vector>

#include "core/base/Real.h"

struct ClimateHour;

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

// Where a data row of a run's results stands. A run starts at the beginning of the year's hour
// index `startHour` and takes n steps per hour; data row r holds the state after r steps (row 0
// the start state) and the flows of the step that ends there. Hourly climate values stand at the
// end of their hour (index h at the clock time h + 1), as the weather file stamps them and as the
// engine steps them: hour index h drives the steps from clock time h to h + 1.
// The row's clock time in hours from 1 January 00:00.
inline Real RowTime(int startHour, int n, long long r) {
    return static_cast<Real>(startHour) + static_cast<Real>(r) / static_cast<Real>(n < 1 ? 1 : n);
}
// The hour index of the year whose values drove the step that ends at row r (row 0: the first).
inline int RowStepHour(int startHour, int n, long long r) {
    const long long m = n < 1 ? 1 : n;
    return startHour + static_cast<int>(r > 0 ? (r - 1) / m : 0);
}

// Row r's place among the steps of a run of n steps an hour, from one division (a walk over a
// year of one-minute steps asks it half a million times): the hour of the run and the step within
// it of the step that ends at the row (none for the start state), and the full hours and steps
// since the start.
struct RowPlace {
    long long StepHour = 0, StepWithin = 0; // (r - 1) / n and (r - 1) % n; 0 for row 0
    long long FullHours = 0, PastFull = 0;  // r / n and r % n
};
inline RowPlace RowPlaceOf(int n, long long r) {
    const long long m = n < 1 ? 1 : n;
    RowPlace p;
    if (r > 0) {
        p.StepHour = (r - 1) / m;
        p.StepWithin = (r - 1) % m;
        const bool onTheHour = p.StepWithin + 1 == m;
        p.FullHours = onTheHour ? p.StepHour + 1 : p.StepHour;
        p.PastFull = onTheHour ? 0 : p.StepWithin + 1;
    }
    return p;
}

// An hourly value at the row's time, joined linearly between the values standing at the full
// hours around it; `at(h)` gives hour index h's value, asked only for 0 <= h < hours (a row before
// the first or after the last value takes the nearest).
template <class At>
Real RowJoinedHourly(int startHour, int n, const RowPlace &place, int hours, At at) {
    if (hours < 1)
        return 0;
    const long long m = n < 1 ? 1 : n;
    const long long c = startHour + place.FullHours; // the full hour at or before the row
    const long long u = place.PastFull;
    auto value = [&](long long h) {
        return static_cast<Real>(at(static_cast<int>(h < 0 ? 0 : h >= hours ? hours - 1 : h)));
    };
    const Real a = value(c - 1);
    return u == 0 ? a : a + static_cast<Real>(u) / static_cast<Real>(m) * (value(c) - a);
}
template <class At> Real RowJoinedHourly(int startHour, int n, long long r, int hours, At at) {
    return RowJoinedHourly(startHour, n, RowPlaceOf(n, r), hours, at);
}

// A data cell's number as its text shows it (the views read the table's rounding back); false
// for an empty or non-numeric cell.
bool CellNumber(const ResultTable &table, int dataRow, int column, Real &out);

// The outdoor air Te of an hourly climate (within the year's hours) joined to the row's time;
// `missing` without a climate.
Real RowJoinedTe(const std::vector<ClimateHour> *climate, int startHour, int n, long long r,
                 Real missing);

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
