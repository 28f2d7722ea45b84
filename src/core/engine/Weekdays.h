#pragma once
// The weekday table: the weekday text of every hour of the year, read from "Lib/weekdays.txt"
// below the start folder (one line per hour, hour 0 first). The schedules count days in cycles of
// seven from 1 January, which they call Monday, so the table does the same.
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/engine/SharedHours.h"

namespace kv {

// The names the shipped table holds, Monday first (day of the year 0 is a Monday).
extern const char *const WeekdayNames[7];

// The 8760 lines of the shipped "weekdays.txt": line k is the weekday of hour k.
std::vector<std::string> MakeWeekdayLines();

std::filesystem::path WeekdayFilePath(const std::filesystem::path &startFolder);

// Always 8760 entries: entry k is line k of the file; entries the file does not fill are empty,
// and all are empty when the file cannot be read. Lines beyond the 8760th are ignored.
std::vector<std::string> ReadWeekdayTable(const std::filesystem::path &file);

// The same table, shared with the last reader of the same unchanged file: every variant converts
// its settings with it, and a project of a thousand variants read the file a thousand times.
SharedHours<std::string> SharedWeekdayTable(const std::filesystem::path &file);

// The text of an hour, the hour kept inside the year: the hour after the last (8760, the end of
// a run over the whole year) gives the last hour's text, a negative hour the first. Empty for an
// empty table.
const std::string &WeekdayTextAt(const std::vector<std::string> &WeekdayTexts, long long hour);

} // namespace kv
