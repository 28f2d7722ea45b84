#pragma once
// What the schedule grids of the zone-load and air-exchange editors do to a list of schedule
// lines: blank and example lines, insertion after the selected line, the clipboard text of
// "Copy table", the copy buffer filled from a table and lines taken from it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Schedule.h"
#include "core/platform/ScheduleCopyBuffer.h"

namespace kv {

// A new line over the whole year: hours 1-24, days 1-7, weeks 1-53, values "0.0", no remark.
TScheduleLine BlankScheduleLine(const TScheduleShape &shape);

// The infiltration example lines: 0 blank, 1 to 6 the office example, 11 to 14 the living
// example; any other kind gives the blank line.
TScheduleLine InfiltrationExampleLine(int kind);

// A line of row `row` of the copy buffer as a grid of kind `kind` takes it: bounds and remark
// always, the values only from a copy of the same kind ("0.0" otherwise). The blank line when the
// buffer has no such row.
TScheduleLine LineFromCopyBuffer(const TScheduleCopyBuffer &buffer, int row, std::string_view kind,
                                 const TScheduleShape &shape);

// Inserts `line` `offset` lines after the selected line (`selected` from 0; -1 for none, which
// with lines present selects the last), or at the front when the selection lies outside the
// list. The selection is -1 afterwards.
void InsertScheduleLine(std::vector<TScheduleLine> &lines, int &selected, int offset,
                        const TScheduleLine &line);

// The cells of a line in grid order (bounds, values of the shape, remark) and back.
std::vector<std::string> ScheduleLineCells(const TScheduleLine &line, const TScheduleShape &shape);
TScheduleLine ScheduleLineFromCells(const std::vector<std::string> &cells,
                                    const TScheduleShape &shape);

// The clipboard text of "Copy table": the heading lines, then one line per grid row (the empty
// title row first), every cell followed by a tab; lines end with CR LF.
std::string ScheduleTableText(const std::vector<std::string> &headings,
                              const std::vector<TScheduleLine> &lines, const TScheduleShape &shape);

// Fills the copy buffer from the lines, first into a copy, so that a cell that is no number
// leaves the buffer as it was. At most 50 lines are kept. The result: empty on success, the
// note on lines left out ("left" > 0), or the conversion error of the first bad cell.
struct ScheduleCopyResult {
    bool Stored = false;
    int LeftOut = 0;
    std::string Error;
};
ScheduleCopyResult CopyScheduleToBuffer(TScheduleCopyBuffer &buffer, std::string_view kind,
                                        const std::vector<TScheduleLine> &lines,
                                        const TScheduleShape &shape);

// The lines "Insert table" puts in place of a table; none when the buffer is empty.
std::optional<std::vector<TScheduleLine>> ScheduleLinesFromBuffer(const TScheduleCopyBuffer &buffer,
                                                                  std::string_view kind,
                                                                  const TScheduleShape &shape);

// Marks or unmarks an operating-hour line: "*" and a blank lead the remark; unmarking removes
// the "*" and one blank after it, nothing else.
std::string MarkOperatingRemark(const std::string &remark, bool mark);

} // namespace kv
