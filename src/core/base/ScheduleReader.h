#pragma once
#include <string>

#include "core/base/Schedule.h"
#include "core/base/Text.h"

// Reading and checking schedule lines of the project file through the shared reader. Every kind
// with schedule lines uses these; only its key, shape and texts differ.

namespace kv {

// Reads the next line (blank and comment lines skipped), which must carry `key`, and splits its
// value into a line of the given shape. Throws a ReaderError with the reader's message:
//   head + "\r\n\n" + file + "\r\n\n" + "at line: " + n + "\r\n\n" + "for " + key +
//       " the value in Pos. " + position                          (a field that is no number)
//   "In file  \r\n\n" + file + ... + "for " + key + " text with " + (fields - 1) +
//       " Float-Value and Name expected !"                       (too few or too many fields)
// Every bound and value field, the first included, is checked as a number.
TScheduleLine ReadScheduleLine(const std::string &key, TScheduleShape shape,
                               const char *badFormatHead = "Invalid format in file  ");

// What a kind does with a line that cannot be read: the line is dropped (never replaced by a
// line of extreme values); the reader's message is shown in a plain box and one warning line
// naming the element and the line's text goes to the message list.
void ReportDroppedScheduleLine(const std::string &readerMessage, const std::string &elementKind,
                               const std::string &elementName, const std::string &lineText);

// The line the reader was just on, trimmed (for messages).
std::string CurrentReaderLineText();

// The texts of the order boxes of one kind's schedule check.
struct ScheduleOrderTexts {
    std::string
        Hour; // e.g. "Schedule Heating: <HOUR>: \n\rSecond value must be greater than first value!"
    std::string Day;
    std::string Week;
};

// Checks the six bounds of one line: hours 1..24 (label + " : Hour"), days 1..7 (" : Day"),
// weeks 1..53 (" : Week") with CheckIntTextRange; a "to" bound below its "from" bound adds the
// kind's order text under the pair's label and clears `valid`. A pair whose bound is no whole
// number is reported by the range check alone and not compared. Equal bounds pass.
void CheckScheduleBounds(const TScheduleLine &line, const std::string &label, bool &valid,
                         STRVECTOR_T &messages, const ScheduleOrderTexts &orderTexts);

} // namespace kv
