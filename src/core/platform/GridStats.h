#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Text.h"

// Column statistics of the result tables ("MEAN", "MEAN+", "MEAN-", "SUM+", "SUM-", "MAX",
// "MIN"), composed as the note the window shows. Row 0 of a table is the column title, row 1
// its unit; empty cells and cells that are no number are skipped; the table is not changed.

namespace kv {

// What the note shows; it always carries the information icon.
struct ColumnEvaluation {
    std::string title; // "NOTE" or "INFORMATION"
    std::string text;
};

// Reads one cell of the table (row, column) as its text. Hourly tables have up to 525,600
// rows, so the table is read where it lies instead of being copied.
using GridCellReader = std::function<std::string(int row, int column)>;

} // namespace kv

// Evaluates `column` over the rows from `firstRow` to the last (`rowCount` - 1). "SUM+" and
// "SUM-" count the heating and cooling flags "H" and "C" instead when `countFlags` is set and the
// column holds any. No answer for "COMP" and for unknown words, which have no evaluation.
std::optional<kv::ColumnEvaluation> EvaluateGridColumn(const kv::GridCellReader &cell, int rowCount,
                                                       int column, std::string_view word,
                                                       int firstRow, bool countFlags);

// The same over a table held as rows of cell texts (a missing cell reads as empty); column 2
// holds the flags.
std::optional<kv::ColumnEvaluation> EvaluateGridColumn(const std::vector<kv::STRVECTOR_T> &rows,
                                                       int column, std::string_view word,
                                                       int firstRow);
