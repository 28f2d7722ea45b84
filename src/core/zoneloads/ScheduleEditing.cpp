/*
 * Turns schedule lines into and out of the forms an editing grid needs: cell texts, clipboard
 * text, copy-buffer rows and ready-made lines. The functions keep no changing state of their own;
 * the list, the selection and the copy buffer belong to the caller. A TScheduleShape tells whether
 * a second value and a remark exist, so a line must go to cells and back with the same shape.
 * Bounds and values stay unchecked text until a table goes into the copy buffer, where they must
 * convert to numbers.
 */
#include "core/zoneloads/ScheduleEditing.h"

#include <algorithm>

#include "core/base/FieldText.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace kv {

TScheduleLine BlankScheduleLine(const TScheduleShape &shape) {
    // A shape with one value leaves Value2 empty, not "0.0", so the unused field carries no text.
    TScheduleLine l{"1", "24", "1", "7", "1", "53", "0.0", shape.ValueCount > 1 ? "0.0" : "", ""};
    return l;
}

TScheduleLine InfiltrationExampleLine(int kind) {
    struct Example {
        int Kind;
        const char *H1, *H2, *D1, *D2, *Value, *Remark;
    };
    // Bounds run from low to high, so a night across midnight takes two entries: 12 covers hours
    // 1-6, 13 hours 7-23 and 14 hour 24, together each hour once.
    static const Example examples[] = {
        {1, "1", "24", "1", "7", "0.24", "minimum air change"},
        {2, "1", "7", "1", "5", "1.76", "*  occasional increased nightly air change"},
        {3, "8", "18", "1", "5", "1.76", "basic daytime air change"},
        {4, "8", "18", "1", "5", "1.76", "+  occasional increased daytime air change"},
        {5, "19", "24", "1", "5", "1.76", "*  occasional increased nightly air change"},
        {6, "1", "24", "6", "7", "1.76", "*  occasional increased weekend air change"},
        {11, "1", "24", "1", "7", "0.5", "basic air change"},
        {12, "1", "6", "1", "7", "1.5", "*  increased nightly air change"},
        {13, "7", "23", "1", "7", "2.5", "+  occasional increased daytime air change"},
        {14, "24", "24", "1", "7", "1.5", "*  increased nightly air change"},
    };
    for (const Example &e : examples)
        if (e.Kind == kind)
            return {e.H1, e.H2, e.D1, e.D2, "1", "53", e.Value, "", e.Remark};
    return BlankScheduleLine(ScheduleOneValueRemark);
}

TScheduleLine LineFromCopyBuffer(const TScheduleCopyBuffer &buffer, int row, std::string_view kind,
                                 const TScheduleShape &shape) {
    // Also the answer for a missing row, so the caller gets a usable line either way.
    TScheduleLine l = BlankScheduleLine(shape);
    const std::optional<ScheduleInsertTexts> t = buffer.InsertTexts(row, kind);
    if (!t)
        return l;
    l.HourFrom = t->bounds[0];
    l.HourTo = t->bounds[1];
    l.DayFrom = t->bounds[2];
    l.DayTo = t->bounds[3];
    l.WeekFrom = t->bounds[4];
    l.WeekTo = t->bounds[5];
    l.Value1 = t->values[0];
    if (shape.ValueCount > 1)
        l.Value2 = t->values[1];
    l.Remark = FieldText(t->remark);
    return l;
}

void InsertScheduleLine(std::vector<TScheduleLine> &lines, int &selected, int offset,
                        const TScheduleLine &line) {
    const int c = static_cast<int>(lines.size());
    if (selected == -1 && c > 0)
        selected = c - 1;
    // The insert position is capped at the list's end: with 3 lines, selection 1 and offset 1 give
    // position 2, selection 2 and offset 5 give 3, an append.
    if (selected >= 0 && selected < c)
        lines.insert(lines.begin() + std::min(selected + offset, c), line);
    else
        lines.insert(lines.begin(), line);
    selected = -1;
}

std::vector<std::string> ScheduleLineCells(const TScheduleLine &line, const TScheduleShape &shape) {
    std::vector<std::string> cells{line.HourFrom, line.HourTo, line.DayFrom, line.DayTo,
                                   line.WeekFrom, line.WeekTo, line.Value1};
    if (shape.ValueCount > 1)
        cells.push_back(line.Value2);
    if (shape.HasRemark)
        cells.push_back(line.Remark);
    return cells;
}

TScheduleLine ScheduleLineFromCells(const std::vector<std::string> &cells,
                                    const TScheduleShape &shape) {
    auto at = [&](std::size_t i) { return i < cells.size() ? cells[i] : std::string(); };
    TScheduleLine l{at(0), at(1), at(2), at(3), at(4), at(5), at(6), "", ""};
    // The remark has no fixed column: it is cell 7 after one value and cell 8 after two. Cells
    // beyond the row's end read as empty.
    std::size_t next = 7;
    if (shape.ValueCount > 1)
        l.Value2 = at(next++);
    if (shape.HasRemark)
        l.Remark = FieldText(at(next));
    return l;
}

std::string ScheduleTableText(const std::vector<std::string> &headings,
                              const std::vector<TScheduleLine> &lines,
                              const TScheduleShape &shape) {
    std::string text;
    for (const std::string &h : headings)
        text += h + "\r\n";
    // Counting the cells of an empty line keeps the title row in step with the shape: one value
    // and a remark make 8 tabs.
    const std::size_t columns = ScheduleLineCells(TScheduleLine{}, shape).size();
    text += std::string(columns, '\t') + "\r\n";
    for (const TScheduleLine &l : lines) {
        for (const std::string &cell : ScheduleLineCells(l, shape))
            text += cell + "\t";
        text += "\r\n";
    }
    return text;
}

ScheduleCopyResult CopyScheduleToBuffer(TScheduleCopyBuffer &buffer, std::string_view kind,
                                        const std::vector<TScheduleLine> &lines,
                                        const TScheduleShape &shape) {
    ScheduleCopyResult result;
    std::vector<ScheduleCopyLine> copy;
    copy.reserve(lines.size());
    for (const TScheduleLine &l : lines) {
        ScheduleCopyLine c;
        const std::string bounds[6] = {l.HourFrom, l.HourTo,   l.DayFrom,
                                       l.DayTo,    l.WeekFrom, l.WeekTo};
        for (int i = 0; i < 6; ++i) {
            const std::string t = Trim(bounds[i]);
            // Tested before std::stoi, which throws on text without a number and would take
            // "12abc" as 12. The message quotes the cell as typed, not trimmed.
            if (!IsInt(t)) {
                result.Error = "'" + bounds[i] + "' is not a valid integer value.";
                return result;
            }
            c.bounds[static_cast<std::size_t>(i)] = std::stoi(t);
        }
        const std::string values[2] = {l.Value1, l.Value2};
        // Stops at the shape's value count, so the empty Value2 of a one-value line is not taken
        // for a bad number.
        for (int i = 0; i < shape.ValueCount; ++i) {
            const std::optional<Real> v = ParseReal(Trim(values[i]));
            if (!v) {
                result.Error = "'" + values[i] + "' is not a valid floating point value.";
                return result;
            }
            c.values[static_cast<std::size_t>(i)] = *v;
        }
        c.remark = l.Remark;
        copy.push_back(std::move(c));
    }
    // Lines left out do not make the copy fail: Stored is true and LeftOut carries their number.
    result.LeftOut = buffer.StoreTable(kind, copy);
    result.Stored = true;
    return result;
}

std::optional<std::vector<TScheduleLine>> ScheduleLinesFromBuffer(const TScheduleCopyBuffer &buffer,
                                                                  std::string_view kind,
                                                                  const TScheduleShape &shape) {
    // No result, as opposed to an empty list, lets the caller keep its table.
    if (buffer.Count <= 0)
        return std::nullopt;
    std::vector<TScheduleLine> lines;
    for (int r = 0; r < buffer.LineCount(); ++r)
        lines.push_back(LineFromCopyBuffer(buffer, r, kind, shape));
    return lines;
}

std::string MarkOperatingRemark(const std::string &remark, bool mark) {
    const bool marked = !remark.empty() && remark[0] == '*';
    if (mark)
        return marked ? remark : "* " + remark;
    if (!marked)
        return remark;
    // One blank goes at most: "* night" becomes "night", while "*  night" keeps one leading blank.
    std::string r = remark.substr(1);
    if (!r.empty() && r[0] == ' ')
        r.erase(0, 1);
    return r;
}

} // namespace kv
