#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"

// Schedule lines, shared by every kind that has them (zone set temperatures, window shading, air
// change and ventilation, internal gains, humidity, coupling between zones).
//
// A line covers a range of hours of the day (1..24), days of the seven-day cycle that starts on
// 1 January (1..7) and weeks counted from 1 January in steps of seven days (1..53), and carries
// one or two values and, in some kinds, a remark. Overlapping lines add up. Week 53 holds only
// the last day of the year (hours 8736..8759).

inline constexpr int ScheduleHoursPerDay = 24;
inline constexpr int ScheduleHoursPerWeek = 168;

// Daylight-saving time: hours 1994 (25 March 02:00) to 7203 (28 October 03:00) each copy their
// values one hour earlier, so the schedule reads as clock hours of summer time.
inline constexpr int DaylightShiftFirstHour = 1994;
inline constexpr int DaylightShiftLastHour = 7203;

// What one kind's line holds beyond the six bounds.
struct TScheduleShape {
    int ValueCount = 1;     // 1 or 2
    bool HasRemark = false; // the remark is the last field of the line
};

inline constexpr TScheduleShape ScheduleOneValue{1, false};       // set temperatures
inline constexpr TScheduleShape ScheduleTwoValues{2, false};      // window shading
inline constexpr TScheduleShape ScheduleOneValueRemark{1, true};  // air change, humidity
inline constexpr TScheduleShape ScheduleTwoValuesRemark{2, true}; // gains, ventilation, coupling

// One schedule line as entered: texts exactly as typed or read. A new line holds empty texts.
struct TScheduleLine {
    std::string HourFrom, HourTo, DayFrom, DayTo, WeekFrom, WeekTo;
    std::string Value1, Value2;
    std::string Remark;

    friend bool operator==(const TScheduleLine &, const TScheduleLine &) = default;
};

// One schedule line as the preparation uses it: the six bounds each less one (hour 1, day 1 and
// week 1 become 0) and the values unchanged.
struct TScheduleNumLine {
    Real HourFrom = 0, HourTo = 0, DayFrom = 0, DayTo = 0, WeekFrom = 0, WeekTo = 0;
    Real Value1 = 0, Value2 = 0;
    std::string Remark;

    friend bool operator==(const TScheduleNumLine &, const TScheduleNumLine &) = default;

    // Whether the line covers hour `hour` of the year (0..8759).
    bool Covers(int hour) const;
};

namespace kv {

// Number of fields of a line in the file: six bounds, the values and the remark.
int ScheduleFieldCount(TScheduleShape shape);

// The fields of a line in file order (bounds, values, remark), and back.
std::vector<std::string> ScheduleFields(const TScheduleLine &line, TScheduleShape shape);
TScheduleLine ScheduleLineFromFields(const std::vector<std::string> &fields, TScheduleShape shape);

// The value part of a file line: the fields joined by ",   " (a comma and three blanks).
std::string JoinScheduleFields(const TScheduleLine &line, TScheduleShape shape);

// The outcome of splitting the value part of a line.
struct ScheduleSplit {
    enum class Status { Ok, NotANumber, WrongFieldCount } Result = Status::Ok;
    int Position = 0; // 1-based field position (from the left) of the field that is no number
};

// Splits the value behind "=" into the line's fields. Fields are cut from the right at each ",",
// trimmed; every bound and value field (the first included) must be a number with '.'; the remark
// is free text and may be empty. The line must hold exactly ScheduleFieldCount fields.
ScheduleSplit SplitScheduleValue(const std::string &value, TScheduleShape shape,
                                 TScheduleLine &line);

// The numeric line of a text line; nothing when a bound or value is no number.
std::optional<TScheduleNumLine> ToScheduleNumLine(const TScheduleLine &line, TScheduleShape shape);

// Adds the values of every line to the hours it covers: Value1 into `first`, Value2 into
// `second` (either may be empty). Only indexes 0..8759 that the arrays hold are touched. With
// `daylightSaving`, after the last line the daylight-saving shift is applied to both arrays.
void AddScheduleLines(const std::vector<TScheduleNumLine> &lines, std::span<Real> first,
                      std::span<Real> second, bool daylightSaving);

// Hours 1994..7203 in increasing order each copy their value to the hour before: hours
// 1993..7202 take the value one hour later, hour 7203 keeps its own.
void ShiftForDaylightSaving(std::span<Real> hourly);

// An hour index kept within the year: below 0 gives 0, above 8759 gives 8759.
constexpr int ClampHourIndex(long long hour) {
    return hour < 0 ? 0 : (hour >= HoursPerYear ? HoursPerYear - 1 : static_cast<int>(hour));
}

// A value of an hourly array at a clamped index; `fallback` when the array is empty.
inline Real HourlyValue(std::span<const Real> hourly, int hour, Real fallback = 0) {
    if (hourly.empty())
        return fallback;
    const int h = ClampHourIndex(hour);
    return static_cast<std::size_t>(h) < hourly.size() ? hourly[h] : hourly.back();
}

// An array of zeros kept as none: it reads as 0 every hour through HourlyValue either way, and
// most elements have no shading device, blind or additional heating.
inline void DropZeroSeries(std::vector<Real> &hourly) {
    for (Real v : hourly)
        if (v != 0)
            return;
    std::vector<Real>().swap(hourly);
}

} // namespace kv
