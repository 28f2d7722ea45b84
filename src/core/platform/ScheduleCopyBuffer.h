#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Real.h"

// One copied schedule line: hour from/to (1..24), day from/to (1..7), week from/to (1..53),
// up to two values and a remark.
struct ScheduleCopyLine {
    std::array<int, 6> bounds{};
    std::array<Real, 2> values{};
    std::string remark;
};

// A line as "Insert table" puts it into a schedule grid: texts ready for the cells.
struct ScheduleInsertTexts {
    std::array<std::string, 6> bounds;
    std::array<std::string, 2> values;
    std::string remark;
};

// The program-wide buffer of a copied schedule table ("Copy table" / "Insert table" of every
// schedule grid). It holds at most 50 lines; nothing is ever written beyond them.
class TScheduleCopyBuffer {
public:
    static constexpr int Capacity = 50;

    // Kind words of the schedule grids.
    static constexpr std::string_view KindWindow = "WIN";
    static constexpr std::string_view KindAdjacent = "ADJ";
    static constexpr std::string_view KindHumidity = "HUMID";
    static constexpr std::string_view KindGains = "IGAIN";
    static constexpr std::string_view KindInfiltration = "AIR";
    static constexpr std::string_view KindVentilation = "VENT";
    static constexpr std::string_view KindSetTemperature = "TSET";

    // The kind word of the grid copied last.
    std::string Kind;
    // The row count of the copied grid including its title row, so lines + 1; 0 or less means
    // nothing was copied. Never above Capacity + 1.
    int Count = 0;

    bool IsEmpty() const { return Count <= 1; }
    int LineCount() const { return Count > 1 ? Count - 1 : 0; }

    void Clear();

    // Replaces the buffer by a table of the given kind. Only the first 50 lines are kept; the
    // result is the number of lines left out (0 when the whole table fits). Commas in remarks
    // become semicolons, so a remark reads back as one field of a comma-separated line.
    int StoreTable(std::string_view kind, const std::vector<ScheduleCopyLine> &lines);

    // Starts an empty table of the given kind, to be filled line by line with AppendLine.
    void BeginTable(std::string_view kind);
    // Adds one line; false (and nothing stored) when the buffer already holds 50 lines.
    bool AppendLine(const ScheduleCopyLine &line);

    // Line `index` (0-based) as stored; none outside the stored lines.
    std::optional<ScheduleCopyLine> Line(int index) const;

    // Line `index` as "Insert table" of a grid of kind `targetKind` takes it: the bounds and the
    // remark always; the values in general number format only when the kind words match,
    // otherwise "0.0". None outside the stored lines.
    std::optional<ScheduleInsertTexts> InsertTexts(int index, std::string_view targetKind) const;

    // The note shown when a copy left lines out.
    static std::string TruncationNote(int tableLines);

private:
    std::array<ScheduleCopyLine, Capacity> lines{};
};

// The one buffer of the program; shared by every schedule grid of every editor.
extern TScheduleCopyBuffer ScheduleCopyBuffer;

namespace kv {

// Whether hour of year `hourOfYear` (0..8759, counted from 1 January 0:00) lies inside a
// schedule selection: hours of day as typed 1..24 (hour h of day is selected by h + 1), days
// 0..6 and weeks 0..52 as the dialog's day and week bars count them (days of the week and weeks
// counted from 1 January). Each selection includes both ends.
bool ScheduleHourSelected(int hourOfYear, int hourFrom, int hourTo, int dayFrom, int dayTo,
                          int weekFrom, int weekTo);

} // namespace kv
