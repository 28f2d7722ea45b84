/*
 * Takes schedule lines from file text to fields to numbers and sums them into hourly arrays, and
 * makes file text from them again. For reading, SplitScheduleValue cuts the text and hands the
 * fields to ScheduleLineFromFields; ToScheduleNumLine then makes the zero-based line whose Covers
 * tells AddScheduleLines which hours to add to. For writing, JoinScheduleFields joins what
 * ScheduleFields lists. The same TScheduleShape has to be passed at every step, as it decides
 * which fields exist.
 */
#include "core/base/Schedule.h"

#include <algorithm>

#include "core/base/FieldText.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"

bool TScheduleNumLine::Covers(int hour) const {
    const Real h = hour;
    const Real inWeek = hour % ScheduleHoursPerWeek;
    const Real inDay = hour % ScheduleHoursPerDay;
    // Both ends are included, hence the - 1 on each upper limit. With hours 7..9, days 0..4 and
    // week 0, hour 31 is covered (31 <= 119, hour of day 7), hour 127 is not (127 > 119). A range
    // whose start lies above its end covers nothing; it does not wrap past midnight.
    return WeekFrom * ScheduleHoursPerWeek <= h && h <= (WeekTo + 1) * ScheduleHoursPerWeek - 1 &&
           DayFrom * ScheduleHoursPerDay <= inWeek &&
           inWeek <= (DayTo + 1) * ScheduleHoursPerDay - 1 && HourFrom <= inDay && inDay <= HourTo;
}

namespace kv {

int ScheduleFieldCount(TScheduleShape shape) {
    return 6 + shape.ValueCount + (shape.HasRemark ? 1 : 0);
}

// The order here must stay that of ScheduleLineFromFields, and the length that of
// ScheduleFieldCount.
std::vector<std::string> ScheduleFields(const TScheduleLine &line, TScheduleShape shape) {
    std::vector<std::string> f{line.HourFrom, line.HourTo, line.DayFrom, line.DayTo,
                               line.WeekFrom, line.WeekTo, line.Value1};
    if (shape.ValueCount > 1)
        f.push_back(line.Value2);
    if (shape.HasRemark)
        f.push_back(line.Remark);
    return f;
}

TScheduleLine ScheduleLineFromFields(const std::vector<std::string> &fields, TScheduleShape shape) {
    TScheduleLine l;
    // A short list gives empty texts for the fields it lacks.
    auto at = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
    l.HourFrom = at(0);
    l.HourTo = at(1);
    l.DayFrom = at(2);
    l.DayTo = at(3);
    l.WeekFrom = at(4);
    l.WeekTo = at(5);
    l.Value1 = at(6);
    // The remark sits at index 7 with one value, at 8 with two.
    std::size_t next = 7;
    if (shape.ValueCount > 1)
        l.Value2 = at(next++);
    if (shape.HasRemark)
        l.Remark = at(next);
    return l;
}

std::string JoinScheduleFields(const TScheduleLine &line, TScheduleShape shape) {
    std::vector<std::string> fields = ScheduleFields(line, shape);
    // The remark is the line's last field: a comma in it, however it came in, would split the
    // line when it is read back.
    if (shape.HasRemark)
        fields.back() = FieldText(fields.back());
    std::string text;
    bool first = true;
    for (const std::string &f : fields) {
        if (!first)
            text += ",   ";
        text += f;
        first = false;
    }
    return text;
}

ScheduleSplit SplitScheduleValue(const std::string &value, TScheduleShape shape,
                                 TScheduleLine &line) {
    const int count = ScheduleFieldCount(shape);
    std::vector<std::string> fields(static_cast<std::size_t>(count));
    std::string rest = value;
    int taken = 0;
    // A line ending in a comma has an empty last field (an empty remark).
    while (taken < count && !rest.empty()) {
        std::string field;
        const std::size_t comma = rest.rfind(',');
        if (comma == std::string::npos) {
            field = Trim(rest);
            rest.clear();
        } else {
            field = Trim(std::string_view(rest).substr(comma + 1));
            rest = rest.substr(0, comma);
        }
        ++taken;
        // The fields come last to first: with 8 fields, the first one cut is position 8, stored at
        // index 7. Of several bad fields the rightmost is thus reported, and ahead of a wrong
        // count.
        const int position = count - taken + 1;
        const bool isRemark = shape.HasRemark && taken == 1;
        if (!isRemark && !IsReal(field))
            return {ScheduleSplit::Status::NotANumber, position};
        fields[static_cast<std::size_t>(count - taken)] = field;
    }
    if (taken != count || !rest.empty())
        return {ScheduleSplit::Status::WrongFieldCount, 0};
    // The caller's line is written only here, so a failed split leaves it as it was.
    line = ScheduleLineFromFields(fields, shape);
    return {};
}

std::optional<TScheduleNumLine> ToScheduleNumLine(const TScheduleLine &line, TScheduleShape shape) {
    const std::string *bounds[6] = {&line.HourFrom, &line.HourTo,   &line.DayFrom,
                                    &line.DayTo,    &line.WeekFrom, &line.WeekTo};
    Real values[6];
    for (int i = 0; i < 6; ++i) {
        const auto v = ParseReal(*bounds[i]);
        if (!v)
            return std::nullopt;
        // Only the bounds become zero-based (hour 8 becomes 7); the values below stay as entered.
        values[i] = *v - 1;
    }
    TScheduleNumLine n;
    n.HourFrom = values[0];
    n.HourTo = values[1];
    n.DayFrom = values[2];
    n.DayTo = values[3];
    n.WeekFrom = values[4];
    n.WeekTo = values[5];
    const auto v1 = ParseReal(line.Value1);
    if (!v1)
        return std::nullopt;
    n.Value1 = *v1;
    if (shape.ValueCount > 1) {
        const auto v2 = ParseReal(line.Value2);
        if (!v2)
            return std::nullopt;
        n.Value2 = *v2;
    }
    if (shape.HasRemark)
        n.Remark = line.Remark;
    return n;
}

void AddScheduleLines(const std::vector<TScheduleNumLine> &lines, std::span<Real> first,
                      std::span<Real> second, bool daylightSaving) {
    const int hoursFirst =
        static_cast<int>(std::min<std::size_t>(first.size(), HoursPerYear));
    const int hoursSecond =
        static_cast<int>(std::min<std::size_t>(second.size(), HoursPerYear));
    const int hours = std::max(hoursFirst, hoursSecond);
    for (const TScheduleNumLine &line : lines) {
        for (int h = 0; h < hours; ++h) {
            if (!line.Covers(h))
                continue;
            if (h < hoursFirst)
                first[static_cast<std::size_t>(h)] += line.Value1;
            if (h < hoursSecond)
                second[static_cast<std::size_t>(h)] += line.Value2;
        }
    }
    // Shifted once, after the whole sum: a shift inside the loop would move the earlier lines
    // again. Values already in the arrays before the call move too.
    if (daylightSaving && !lines.empty()) {
        ShiftForDaylightSaving(first);
        ShiftForDaylightSaving(second);
    }
}

void ShiftForDaylightSaving(std::span<Real> hourly) {
    // The size is made signed before the subtraction, so an empty array gives -1 and the loop does
    // not run.
    const int last = std::min<int>(DaylightShiftLastHour, static_cast<int>(hourly.size()) - 1);
    // Going upward, each hour is read before it is overwritten; downward, the value of the last
    // hour would spread over the whole range.
    for (int h = DaylightShiftFirstHour; h <= last; ++h)
        hourly[static_cast<std::size_t>(h - 1)] = hourly[static_cast<std::size_t>(h)];
}


} // namespace kv
