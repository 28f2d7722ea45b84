#include "core/engine/Weekdays.h"

#include <algorithm>

#include "core/base/Text.h"

namespace kv {

const char *const WeekdayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                     "Friday", "Saturday", "Sunday"};

std::vector<std::string> MakeWeekdayLines() {
    std::vector<std::string> lines;
    lines.reserve(HoursPerYear);
    for (int h = 0; h < HoursPerYear; ++h)
        lines.emplace_back(WeekdayNames[(h / 24) % 7]);
    return lines;
}

std::filesystem::path WeekdayFilePath(const std::filesystem::path &startFolder) {
    return startFolder / "Lib" / "weekdays.txt";
}

std::vector<std::string> ReadWeekdayTable(const std::filesystem::path &file) {
    std::vector<std::string> table(HoursPerYear);
    std::vector<std::string> lines;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec) || !ReadTextLines(file, lines))
        return table;
    const std::size_t n = std::min<std::size_t>(lines.size(), HoursPerYear);
    for (std::size_t k = 0; k < n; ++k)
        table[k] = std::move(lines[k]);
    return table;
}

const std::string &WeekdayTextAt(const std::vector<std::string> &WeekdayTexts, long long hour) {
    static const std::string empty;
    if (WeekdayTexts.empty())
        return empty;
    const long long last = static_cast<long long>(WeekdayTexts.size()) - 1;
    if (hour < 0)
        hour = 0;
    if (hour > last)
        hour = last;
    return WeekdayTexts[static_cast<std::size_t>(hour)];
}

} // namespace kv
