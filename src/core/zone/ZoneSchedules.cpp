/*
 * Takes a zone's heating or cooling set temperature schedule from text lines to hourly values.
 * Both sides run through the same functions, and the kind selects the key and the message texts.
 * Lines are read as text, checked as text, converted to numbers and then spread over the hours of
 * the year.
 */
#include "core/zone/ZoneSchedules.h"

#include "core/base/ScheduleReader.h"
#include "core/platform/InputChecks.h"
#include "core/platform/UiPort.h"
#include "core/tree/Reader.h"

const char *ZoneScheduleKey(ZoneScheduleKind kind) {
    return kind == ZoneScheduleKind::Heating ? "TTh" : "TTc";
}

bool ReadZoneScheduleLine(ZoneScheduleKind kind, std::vector<TScheduleLine> &lines,
                          const std::string &zoneName) {
    try {
        // The line is read before push_back runs, so a read that throws leaves `lines` as it was.
        lines.push_back(kv::ReadScheduleLine(ZoneScheduleKey(kind), ZoneScheduleShape));
        return true;
    } catch (const ReaderError &e) {
        // This kind of error is not treated as a bad line: it goes on to the caller, and
        // ReadZoneScheduleLines stops with it.
        if (e.ErrorKind == ReaderError::Kind::ListIndex)
            throw;
        // A placeholder line of lower bounds would put -10000 degrees into the first hour and
        // pass every check; the line is dropped and named instead.
        kv::ReportDroppedScheduleLine(e.Message(), "Zone", zoneName, kv::CurrentReaderLineText());
        return false;
    }
}

void ReadZoneScheduleLines(ZoneScheduleKind kind, std::vector<TScheduleLine> &lines,
                           const std::string &zoneName) {
    lines.clear();
    // The result of each read is ignored, so a dropped line does not end the block. The loop
    // relies on a failed read having consumed its line too; otherwise the same key would match
    // again.
    while (NextLineHasKey(ZoneScheduleKey(kind)))
        ReadZoneScheduleLine(kind, lines, zoneName);
}

void ReadHeatingLine(std::vector<TDataTTh> &lines, const std::string &zoneName) {
    ReadZoneScheduleLine(ZoneScheduleKind::Heating, lines, zoneName);
}

void ReadCoolingLine(std::vector<TDataTTc> &lines, const std::string &zoneName) {
    ReadZoneScheduleLine(ZoneScheduleKind::Cooling, lines, zoneName);
}

void CheckZoneSchedule(ZoneScheduleKind kind, bool fixedTemperature, bool fromFile,
                       const std::vector<TScheduleLine> &lines, bool &valid,
                       kv::STRVECTOR_T &messages) {
    const bool heating = kind == ZoneScheduleKind::Heating;
    // Starts from the caller's verdict, so an earlier refusal is carried along.
    bool ok = valid;
    // An empty schedule is an error only when neither a fixed temperature nor a file supplies the
    // values. Lines that exist are checked below in either case.
    if (!fixedTemperature && !fromFile && lines.empty()) {
        messages.push_back(heating ? "Schedule Heating:  No Line(s) defined!"
                                   : "Schedule Cooling:  No Line(s) defined!");
        ok = false;
    }
    const kv::ScheduleOrderTexts order =
        heating
            ? kv::ScheduleOrderTexts{"Schedule Heating: <HOUR>: \n\rSecond value must be greater "
                                     "than first value!",
                                     "Schedule Heating:  <DAY>: \n\rSecond value must be greater "
                                     "than first value!",
                                     "Schedule Heating: <WEEK>: \n\rSecond value must be greater "
                                     "than first value!"}
            : kv::ScheduleOrderTexts{
                  "Schedule Cooling: <HOUR>: \n\rSecond value must be greater than first value!",
                  "Schedule Cooling: <DAY>: \n\rSecond value must be greater than first value!",
                  "Schedule Cooling: <WEEK>: \n\rSecond value must be greater than first value!"};
    const std::string prefix = heating ? "Schedule Heating: Line " : "Schedule Cooling: Line ";
    const char *tempSuffix = heating ? " : Th-zone" : " : Tc-zone";
    int n = 0;
    for (const TScheduleLine &line : lines) {
        const std::string label = prefix + std::to_string(++n);
        kv::CheckScheduleBounds(line, label, ok, messages, order);
        CheckFloatRange(ok, line.Value1, messages, label + tempSuffix, ZoneScheduleTempMax,
                        ZoneScheduleTempMin);
    }
    valid = ok;
}

std::vector<TScheduleNumLine> ConvertZoneSchedule(const std::vector<TScheduleLine> &lines) {
    std::vector<TScheduleNumLine> result;
    result.reserve(lines.size());
    // A line that gives no numbers is skipped, so the result can be shorter and its indices need
    // not match those of `lines`.
    for (const TScheduleLine &line : lines)
        if (auto n = kv::ToScheduleNumLine(line, ZoneScheduleShape))
            result.push_back(*n);
    return result;
}

std::vector<Real> ZoneScheduleHours(const std::vector<TScheduleNumLine> &lines,
                                    bool daylightSaving) {
    // An hour that no line sets stays 0, which cannot be told from a set temperature of 0 degrees.
    std::vector<Real> hours(HoursPerYear, 0);
    kv::AddScheduleLines(lines, hours, {}, daylightSaving);
    return hours;
}
