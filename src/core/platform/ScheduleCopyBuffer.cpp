/*
 * Keeps one copied schedule table in a fixed array and hands its lines back as cell texts for
 * another grid. StoreTable is BeginTable followed by AppendLine for each line until one is
 * refused, and Line does the range check that InsertTexts relies on. ScheduleHourSelected is
 * independent of the buffer.
 */
#include "core/platform/ScheduleCopyBuffer.h"

#include "core/base/FieldText.h"
#include "core/base/Numbers.h"

TScheduleCopyBuffer ScheduleCopyBuffer;

void TScheduleCopyBuffer::Clear() {
    Kind.clear();
    Count = 0;
    lines.fill(ScheduleCopyLine{});
}

int TScheduleCopyBuffer::StoreTable(std::string_view kind,
                                    const std::vector<ScheduleCopyLine> &table) {
    BeginTable(kind);
    int stored = 0;
    for (const auto &line : table) {
        if (!AppendLine(line))
            break;
        ++stored;
    }
    return static_cast<int>(table.size()) - stored;
}

void TScheduleCopyBuffer::BeginTable(std::string_view kind) {
    Kind = std::string(kind);
    Count = 1; // the title row alone: no line yet
}

bool TScheduleCopyBuffer::AppendLine(const ScheduleCopyLine &line) {
    if (Count < 1)
        Count = 1;
    // Count includes the title row, so Count 1 puts the first line into slot 0, and at Count 51
    // slot 50 is past the end.
    int index = Count - 1;
    if (index >= Capacity)
        return false;
    lines[index] = line;
    lines[index].remark = kv::FieldText(line.remark);
    ++Count;
    return true;
}

std::optional<ScheduleCopyLine> TScheduleCopyBuffer::Line(int index) const {
    if (index < 0 || index >= LineCount() || index >= Capacity)
        return std::nullopt;
    return lines[index];
}

std::optional<ScheduleInsertTexts>
TScheduleCopyBuffer::InsertTexts(int index, std::string_view targetKind) const {
    auto line = Line(index);
    if (!line)
        return std::nullopt;
    ScheduleInsertTexts t;
    for (int k = 0; k < 6; ++k)
        t.bounds[k] = std::to_string(line->bounds[k]);
    // Values of another kind of schedule are not carried over; only the bounds and remark are.
    bool sameKind = Kind == targetKind;
    for (int k = 0; k < 2; ++k)
        t.values[k] = sameKind ? kv::FormatGeneral(line->values[k], 15) : "0.0";
    t.remark = line->remark;
    return t;
}

std::string TScheduleCopyBuffer::TruncationNote(int tableLines) {
    return " Schedule table has " + std::to_string(tableLines) + " lines!\r\n\n Only the first " +
           std::to_string(Capacity) + " lines were copied.";
}

namespace kv {

// Hour 200 is hour 8 of day 1 in week 1, so a typed hour of 9 selects it. The last hour, 8759,
// falls on day 0 of week 52.
bool ScheduleHourSelected(int hourOfYear, int hourFrom, int hourTo, int dayFrom, int dayTo,
                          int weekFrom, int weekTo) {
    int hourOfDay = hourOfYear % 24;
    int dayOfWeek = hourOfYear % 168 / 24;
    int week = hourOfYear / 168;
    return week >= weekFrom && week <= weekTo && dayOfWeek >= dayFrom && dayOfWeek <= dayTo &&
           hourOfDay + 1 >= hourFrom && hourOfDay + 1 <= hourTo;
}

} // namespace kv
