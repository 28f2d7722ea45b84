/*
 * Builds the weekday text of each hour of the year and looks it up by hour. A table read from disk
 * passes through ReadWeekdayTable, which forces it to full length, and SharedWeekdayTable keeps
 * the last one in a function static. That cache holds one file at a time, so switching between two
 * paths reads each of them anew. WeekdayTextAt works on whichever table it is handed and keeps no
 * state of its own.
 */
#include "core/engine/Weekdays.h"

#include <algorithm>

#include "core/base/Text.h"

namespace kv {

const char *const WeekdayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};

std::vector<std::string> MakeWeekdayLines() {
    std::vector<std::string> lines;
    lines.reserve(HoursPerYear);
    // Whole days by integer division: hour 167 gives day 6, Sunday, and hour 168 gives day 7,
    // which wraps to Monday.
    for (int h = 0; h < HoursPerYear; ++h)
        lines.emplace_back(WeekdayNames[(h / 24) % 7]);
    return lines;
}

std::filesystem::path WeekdayFilePath(const std::filesystem::path &startFolder) {
    return startFolder / "Lib" / "weekdays.txt";
}

std::vector<std::string> ReadWeekdayTable(const std::filesystem::path &file) {
    std::vector<std::string> table;
    table.reserve(HoursPerYear);
    std::string text;
    std::error_code ec;
    if (!std::filesystem::is_directory(file, ec) && ReadDecodedText(file, text)) {
        // The hours' texts made straight from the file's lines as they are taken, not made
        // empty and then assigned.
        std::string_view rest = text;
        while (!rest.empty() && table.size() < static_cast<std::size_t>(HoursPerYear))
            table.emplace_back(TakeLine(rest));
    }
    // Pads a short or unread file with empty texts, so that an hour of the year is a valid index.
    table.resize(HoursPerYear);
    return table;
}

SharedHours<std::string> SharedWeekdayTable(const std::filesystem::path &file) {
    struct Cache {
        std::filesystem::path path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed{};
        std::shared_ptr<std::vector<std::string>> table;
    };
    static Cache cache;
    std::error_code sizeError, timeError;
    // Size and time are taken before the text is read: a file changed in between is stored under
    // its old stamp, and the next call reads it again.
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const auto changed = std::filesystem::last_write_time(file, timeError);
    // A file that cannot be asked for its size or time is read every time (a missing one gives
    // the empty texts at once).
    if (sizeError || timeError)
        return SharedHours<std::string>(ReadWeekdayTable(file));
    // A fresh vector replaces the cached pointer; the old table itself is not altered.
    if (!cache.table || cache.path != file || cache.size != size || cache.changed != changed)
        cache = {file, size, changed,
                 std::make_shared<std::vector<std::string>>(ReadWeekdayTable(file))};
    return SharedHours<std::string>(cache.table);
}

const std::string &WeekdayTextAt(const std::vector<std::string> &WeekdayTexts, long long hour) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    if (WeekdayTexts.empty())
        return empty;
    // An empty table has to be gone by here: last would be -1, and the clamped hour would become a
    // huge index.
    const long long last = static_cast<long long>(WeekdayTexts.size()) - 1;
    if (hour < 0)
        hour = 0;
    if (hour > last)
        hour = last;
    return WeekdayTexts[static_cast<std::size_t>(hour)];
}

} // namespace kv
