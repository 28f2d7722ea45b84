/*
 * Evaluates one column of a text grid by a word such as "MEAN" or "MAX" and returns the message to
 * show. Cells are read through a callback; the overload for rows of strings wraps its rows in such
 * a reader and hands over to the first. A single pass gathers what the mode needs, and the mode
 * then picks the wording. An unknown word gives no value at all, while a column without usable
 * data gives a note saying so.
 */
#include "core/platform/GridStats.h"

#include "core/base/Numbers.h"

namespace {

const char *const NoDataText = "No data found !";

kv::ColumnEvaluation Note(std::string text, const char *title = "NOTE") {
    return {title, std::move(text)};
}

std::string CountLine(long long n) {
    return "\r\n\r\n(numbers of data: " + std::to_string(n) + ")";
}

} // namespace

std::optional<kv::ColumnEvaluation> EvaluateGridColumn(const kv::GridCellReader &cell, int rowCount,
                                                       int column, std::string_view word,
                                                       int firstRow, bool countFlags) {
    enum class Mode { Mean, MeanPositive, MeanNegative, SumPositive, SumNegative, Max, Min };
    Mode mode;
    if (word == "MEAN")
        mode = Mode::Mean;
    else if (word == "MEAN+")
        mode = Mode::MeanPositive;
    else if (word == "MEAN-")
        mode = Mode::MeanNegative;
    else if (word == "SUM+")
        mode = Mode::SumPositive;
    else if (word == "SUM-")
        mode = Mode::SumNegative;
    else if (word == "MAX")
        mode = Mode::Max;
    else if (word == "MIN")
        mode = Mode::Min;
    else
        return std::nullopt; // "COMP" and unknown words have no evaluation

    // No selected column (or one outside the table) holds no data; it is never read.
    if (column < 0 || rowCount <= 0 || !cell)
        return Note(NoDataText);

    // Row 0 supplies the title and row 1 the unit, whatever firstRow is. A firstRow below 2 lets
    // these rows into the evaluation as well.
    const std::string title = rowCount > 0 ? cell(0, column) : std::string();
    const std::string unit = rowCount > 1 ? cell(1, column) : std::string();
    if (firstRow < 0)
        firstRow = 0;

    Real total = 0;
    long long n = 0;
    long long flags = 0;
    Real extreme = 0;
    // -1 means no value found yet. It lets the first number win even when it lies below the
    // starting 0 in a search for the maximum.
    int extremeRow = -1;
    for (int row = firstRow; row < rowCount; ++row) {
        const std::string text = cell(row, column);
        // Flags are counted ahead of the number test, because a cell that does not parse is
        // skipped there.
        if (countFlags) {
            const std::string trimmed = kv::Trim(text);
            if ((mode == Mode::SumPositive && trimmed == "H") ||
                (mode == Mode::SumNegative && trimmed == "C"))
                ++flags;
        }
        // A cell that gives no number adds to neither total nor count, so it does not pull a mean
        // towards zero.
        const std::optional<Real> value = kv::ParseReal(text);
        if (!value)
            continue;
        const Real v = *value;
        switch (mode) {
        case Mode::Mean:
            total += v;
            ++n;
            break;
        // The signed modes leave zero out of both total and count. For the values 4, 0, -2 and 6,
        // "MEAN" gives 8 / 4 = 2.00, "MEAN+" gives 10 / 2 = 5.00 and "SUM-" gives -2.00 with a
        // count of 1.
        case Mode::MeanPositive:
        case Mode::SumPositive:
            if (v > 0) {
                total += v;
                ++n;
            }
            break;
        case Mode::MeanNegative:
        case Mode::SumNegative:
            if (v < 0) {
                total += v;
                ++n;
            }
            break;
        case Mode::Max:
        case Mode::Min:
            // The first of equal extremes stays. The search starts at the first value rather
            // than at a large sentinel, so values beyond any sentinel are found too.
            if (extremeRow < 0 || (mode == Mode::Max ? v > extreme : v < extreme)) {
                extreme = v;
                extremeRow = row;
            }
            ++n;
            break;
        }
    }

    // A single flag takes precedence over the sum, even if the column also holds numbers. This has
    // to come before the test for n == 0, since a column of flags alone may hold no number.
    if (mode == Mode::SumPositive && flags > 0)
        return Note("Sum of all heating flags (H):  " + kv::FormatFixed(flags, 2));
    if (mode == Mode::SumNegative && flags > 0)
        return Note("Sum of all cooling flags (C):  " + kv::FormatFixed(flags, 2));
    // Past this point n is at least 1, which the divisions below rely on, and for the extremes
    // extremeRow is a real row.
    if (n == 0)
        return Note(NoDataText);

    const std::string head = ">: \r\n\r\n";
    switch (mode) {
    case Mode::Mean:
        return Note("Mean value <" + title + head + kv::FormatFixed(total / n, 2) + " " + unit +
                    CountLine(n));
    case Mode::MeanPositive:
        return Note("Mean value of all positive data <" + title + head +
                    kv::FormatFixed(total / n, 2) + " " + unit + CountLine(n));
    case Mode::MeanNegative:
        return Note("Mean value of all negative data <" + title + head +
                    kv::FormatFixed(total / n, 2) + " " + unit + CountLine(n));
    case Mode::SumPositive:
        return Note("Sum of all positive data <" + title + head + kv::FormatFixed(total, 2) + " " +
                    unit + CountLine(n));
    case Mode::SumNegative:
        return Note("Sum of all negative data <" + title + head + kv::FormatFixed(total, 2) + " " +
                        unit + CountLine(n),
                    "INFORMATION");
    case Mode::Max:
    case Mode::Min: {
        // The hour column holds a number; should it hold anything else, it is shown as it is.
        const std::string hourText = cell(extremeRow, 0);
        const std::optional<Real> hour = kv::ParseReal(hourText);
        return Note(std::string(mode == Mode::Max ? "Max value <" : "Min value <") + title + head +
                    kv::FormatFixed(extreme, 2) + " " + unit +
                    " at hour: " + (hour ? kv::FormatFixed(*hour, 2) : hourText) + CountLine(n));
    }
    }
    return std::nullopt;
}

std::optional<kv::ColumnEvaluation> EvaluateGridColumn(const std::vector<kv::STRVECTOR_T> &rows,
                                                       int column, std::string_view word,
                                                       int firstRow) {
    // Cells outside the rows, or past the end of a short row, read as empty text, so rows of
    // uneven length are accepted. The rows are captured by reference, which is enough because the
    // reader is used only during this call.
    const kv::GridCellReader reader = [&rows](int row, int col) -> std::string {
        if (row < 0 || col < 0 || row >= static_cast<int>(rows.size()))
            return {};
        const kv::STRVECTOR_T &cells = rows[static_cast<size_t>(row)];
        return col < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(col)]
                                                    : std::string();
    };
    // Here only column 2 has its "H" and "C" cells counted as flags; callers of the reader
    // overload choose this themselves.
    return EvaluateGridColumn(reader, static_cast<int>(rows.size()), column, word, firstRow,
                              column == 2);
}
