#include "core/base/ScheduleReader.h"

#include <cstdint>
#include <optional>

#include "core/base/Numbers.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/tree/Reader.h"

namespace kv {

TScheduleLine ReadScheduleLine(const std::string &key, TScheduleShape shape,
                               const char *badFormatHead) {
    SkipCommentLines();
    const std::string value = ReadKeyValueText(key);
    TScheduleLine line;
    const ScheduleSplit split = value.empty()
                                    ? ScheduleSplit{ScheduleSplit::Status::WrongFieldCount, 0}
                                    : SplitScheduleValue(value, shape, line);
    switch (split.Result) {
    case ScheduleSplit::Status::Ok:
        return line;
    case ScheduleSplit::Status::NotANumber:
        throw ReaderError(ReaderFrame(badFormatHead) + "for " + key + " the value in Pos. " +
                          std::to_string(split.Position));
    case ScheduleSplit::Status::WrongFieldCount:
        break;
    }
    throw ReaderError(ReaderFrame("In file  ") + "for " + key + " text with " +
                      std::to_string(ScheduleFieldCount(shape) - 1) +
                      " Float-Value and Name expected !");
}

std::string CurrentReaderLineText() {
    const int index = ReaderLineNumber - 1;
    if (index < 0 || index >= static_cast<int>(ReaderLines.size()))
        return {};
    return Trim(ReaderLines[static_cast<std::size_t>(index)]);
}

void ReportDroppedScheduleLine(const std::string &readerMessage, const std::string &elementKind,
                               const std::string &elementName, const std::string &lineText) {
    ShowMessage(readerMessage);
    ::AddMessage(MessageKindWarning, "WARNING !\t" + elementKind + ": " + elementName +
                                         ": unreadable schedule line dropped: " + lineText);
    // The line is gone from the project in memory only; marked changed, the project asks to be
    // saved before closing, so the file never loses the line without the user's word.
    if (ProjectTree *tree = CurrentProjectTree())
        tree->SetModified(true);
}

namespace {

// The integer a bound text holds after its range check; nothing when it is no whole number.
std::optional<long long> BoundValue(const std::string &text) {
    const auto v = ParseInt(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
        return std::nullopt;
    return v;
}

void CheckPair(const std::string &from, const std::string &to, long long maximum,
               const std::string &label, bool &valid, STRVECTOR_T &messages,
               const std::string &orderText) {
    CheckIntTextRange(valid, from, 1, label, messages, maximum);
    CheckIntTextRange(valid, to, 1, label, messages, maximum);
    const auto a = BoundValue(from);
    const auto b = BoundValue(to);
    if (a && b && *b < *a) {
        // Listed with the line's other findings: a box of its own would leave the check's box
        // empty and come back at every recalculation.
        messages.push_back("*  " + label + "  :  \r\n" + orderText);
        valid = false;
    }
}

} // namespace

void CheckScheduleBounds(const TScheduleLine &line, const std::string &label, bool &valid,
                         STRVECTOR_T &messages, const ScheduleOrderTexts &orderTexts) {
    CheckPair(line.HourFrom, line.HourTo, 24, label + " : Hour", valid, messages, orderTexts.Hour);
    CheckPair(line.DayFrom, line.DayTo, 7, label + " : Day", valid, messages, orderTexts.Day);
    CheckPair(line.WeekFrom, line.WeekTo, 53, label + " : Week", valid, messages, orderTexts.Week);
}

} // namespace kv
