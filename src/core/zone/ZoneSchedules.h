#pragma once
#include <string>
#include <vector>

#include "core/base/Schedule.h"
#include "core/base/Text.h"
#include "core/zone/ZoneRecord.h"

// The heating and cooling set-temperature schedules of a zone: lines of six bounds and the set
// temperature (in Value1), no remark. Written as "TTh = " and "TTc = " lines of the zone block.
using TDataTTh = TScheduleLine;
using TDataTTc = TScheduleLine;

inline constexpr TScheduleShape ZoneScheduleShape = ScheduleOneValue;

// Limits of the set temperature of a schedule line.
inline constexpr Real ZoneScheduleTempMin = -10000;
inline constexpr Real ZoneScheduleTempMax = 10000;

enum class ZoneScheduleKind { Heating, Cooling };

// "TTh" or "TTc".
const char *ZoneScheduleKey(ZoneScheduleKind kind);

// Reads one schedule line of the kind at the reader's position and appends it. A line that
// cannot be read is dropped: its message is shown, one warning naming the zone and the line goes
// to the message list, and reading goes on with the next line. Answers whether it was appended.
bool ReadZoneScheduleLine(ZoneScheduleKind kind, std::vector<TScheduleLine> &lines,
                          const std::string &zoneName);
// Empties `lines` and reads every following line of the kind's key (blank and comment lines
// skipped).
void ReadZoneScheduleLines(ZoneScheduleKind kind, std::vector<TScheduleLine> &lines,
                           const std::string &zoneName);

void ReadHeatingLine(std::vector<TDataTTh> &lines, const std::string &zoneName);
void ReadCoolingLine(std::vector<TDataTTc> &lines, const std::string &zoneName);

// The schedule check of a zone. With neither the fixed set temperature nor the one from file and
// no line, the finding "Schedule Heating:  No Line(s) defined!" (cooling: "Schedule Cooling:
// ...") clears the flag; then every line's bounds and set temperature are checked under the label
// "Schedule Heating: Line " + n. Clears `valid` on any finding, never sets it.
void CheckZoneSchedule(ZoneScheduleKind kind, bool fixedTemperature, bool fromFile,
                       const std::vector<TScheduleLine> &lines, bool &valid,
                       kv::STRVECTOR_T &messages);

// The numeric lines of checked text lines, in order. A line that is no longer readable (only
// possible when the check was skipped) is left out.
std::vector<TScheduleNumLine> ConvertZoneSchedule(const std::vector<TScheduleLine> &lines);

// The set temperature of each hour of the year that schedule lines give (0 where no line
// reaches), shifted for daylight saving time where the variant keeps it: what a run reads.
std::vector<Real> ZoneScheduleHours(const std::vector<TScheduleNumLine> &lines,
                                    bool daylightSaving);

// The line a new zone starts with: all hours, all days, weeks 1 to 53, 0.0.
inline const char *const ZoneDefaultScheduleValue = "1,   24,   1,   7,   1,   53,   0.0";
