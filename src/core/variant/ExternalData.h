#pragma once
// The variant's external data file as the External Data page keeps it: the comment lines, then a
// table of title row, unit row and one row per hour of the year, every data column one series.
// Reading, writing, the column commands of the table and the variant's side of Load, Save, New
// and Remove.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "core/base/Real.h"
#include "core/base/Text.h"
#include "core/engine/ExtDataHeader.h"
#include "core/results/ResultTable.h"

class TVariantData;

namespace kv {

// The table behind grid_User: columns 0 (hour) and 1 (date label) are labels, data column j is
// table column j + 2; row 0 titles, row 1 units, data row k is table row k + 2.
class ExtDataTable : public ResultTable {
public:
    static constexpr int MaxColumns = 50;

    int Rows() const override { return static_cast<int>(rows_.size()); }
    int Columns() const override { return dataColumns_ + 2; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override { return 2 + static_cast<Real>(dataRow + 1) / 24; }

    int DataColumns() const { return dataColumns_; }
    // Sets a data cell (column >= 2); label columns are not editable. Text equal to what the
    // cell holds leaves it as it was (an editor closed without a change edits nothing).
    bool SetCell(int row, int column, const std::string &text);
    // Empties everything: no comment lines, no rows, no file known.
    void Clear();

    // The comment section (each line as it stands in the file, "#" included).
    std::vector<std::string> Comments;
    // What the file held when the table was read from it or saved to it last.
    FileIdentity Known;

    // A new table: the five note lines, one column "Col-Title" / "[Unit]" with 0.0 in every hour.
    static ExtDataTable New();
    // Reads a file (Clear first, so nothing of an earlier file stays); false when it is not read,
    // and `message` says why in the words of the variant's Load: the bounds of every reader of an
    // external data file hold, its bytes and the rows a year can hold. A file that is read is
    // shown as it stands, and `message` gets what the variant's Load says of it (ExtFileFault):
    // empty when the Load and the run take it. Of a line with more fields than 50 the first 50
    // are shown; the others are kept as read (a save writes them).
    bool Read(const std::filesystem::path &path, std::string *message = nullptr);
    // Why a save would have to write what neither the file held nor the user typed: a title or a
    // unit left empty, a data cell empty or no number (the first one found); empty when none.
    std::string SaveFault() const;
    // Writes the comments (a line without "#" gets "# "), titles, units and the data. A line
    // that was read and not edited since is written as the file held it: its fields and
    // separators, its line end, and after the last line what followed it; the file keeps the
    // encoding it was read in (a UTF-8 mark stays), unless a text typed has no place in
    // Windows-1252. An edited line is written in the program's form: each field followed by a
    // tab, a value as it was read from the file, to its last digit, unless it was edited itself;
    // an edited value (typed, pasted, filled, new) as a number in the general format, then the
    // fields past the 50 shown as they were read; CR LF. A file read is written with every
    // column it held, however it was edited. Refused with SaveFault in `error` when there is
    // one, and nothing written; a file that cannot be written is named with the reason. On
    // success Known describes the file written.
    bool Save(const std::filesystem::path &path, std::string *error = nullptr);

    // Column commands. Insert refuses beyond 50 data columns (false).
    bool InsertColumn(int atDataColumn);
    bool DeleteColumn(int dataColumn);
    // Pastes lines of text into a data column from a row on; a paste that starts on a title row
    // starts at the first data row. With `repeat` the block is written again and again down to
    // the last row. Returns the rows written.
    int PasteColumn(int dataColumn, int fromRow, const std::vector<std::string> &lines,
                    bool repeat = false);
    // Whether a paste of `lines` lines from `fromRow` may repeat (the table holds it at least
    // twice below that row), so the user is asked.
    bool PasteCanRepeat(int fromRow, int lines) const;
    // Rotates a column's data rows by one hour: +1 moves every value one row down and the last
    // to the first data row, -1 the other way, each as it stands (a value read stays as read).
    // Titles and units stay.
    void ShiftColumn(int dataColumn, int by);
    // Empties every cell of the data columns, titles and units included; the columns stay.
    void EmptyCells();
    // The double-click fill below data row `row` (a table row after the first data row): every
    // later row takes the text of the row above it, or with `periodic` the rows from the first
    // data row to the one above `row` repeat down to the last row. Returns the rows written.
    int FillDown(int dataColumn, int row, bool periodic);
    // Fills data rows [fromRow, toRow] of a column with a value.
    void FillColumn(int dataColumn, int fromRow, int toRow, const std::string &value);

private:
    // SaveFault's walk; with `lines` it also forms the lines a save writes, so a save reads every
    // cell once.
    std::string CheckCells(std::vector<std::string> *lines) const;
    void EnsureRows(int rows);
    // Whether the cell (a table row and column within the table) holds its text as read.
    bool AsRead(int row, int column) const;
    struct StoredCell {
        std::string Text;
        // The text is the field of the file the table was read from: a save writes it unchanged.
        bool AsRead = false;
    };
    std::vector<std::vector<StoredCell>> rows_; // data cells only (columns from 2)
    int dataColumns_ = 0;
    // A line of the file as it was read: its text (without its end) and its end (CR LF, LF, CR,
    // or none at the end of the file).
    struct ReadLine {
        std::string Text, End;
    };
    std::vector<ReadLine> readComments_;
    // The lines of the rows as read, while the row is not edited (`Edited`), and the fields of
    // a row past the columns shown, which every save writes after them as they were read.
    struct ReadRow : ReadLine {
        bool Edited = false;
        std::vector<std::string> Beyond;
    };
    std::vector<ReadRow> readRows_;
    std::string readTail_; // the blank lines after the last line that holds something
    TextEncoding encoding_ = TextEncoding::Cp1252;
    // The row's line is no longer the one read.
    void Edited(int row);
    void AllEdited();
    // The bytes of a save, from the lines of CheckCells.
    std::string SaveBytes(const std::vector<std::string> &lines) const;
};

// The hour label of data row k: weekday, day, month, hour and minute of the end of hour k; the
// last row (k = 8759) without weekday.
std::string ExtRowLabel(int dataRow, const std::vector<std::string> &weekdays);

// The variant's side of reading a file: titles, count and first data line into the variant and
// its record; a file that cannot be read, or that the run would refuse with any other count of
// data rows than 8760 (ExtFileFault), is not taken (the variant is left without external data
// file, EXT_FILE emptied) and the message says why. A file of more columns than are shown and
// used is taken with a note that says so (MsgExtWideFile).
struct ExtReadResult {
    bool Accepted = false;
    std::string Message; // why the file is not taken
    std::string Note;    // what the user is told of a file taken
};
ExtReadResult ReadExtFile(TVariantData &variant, const std::filesystem::path &path);

// Remove: no external file in use and no path left behind.
void RemoveExtFile(TVariantData &variant);

// What an element's window says beside its chart of the variant's external data file over
// `columns` (the columns the window shows chosen, -1 for none) when the chart has nothing to
// draw: no file in use, the file as it is on disk refused by every reader of its columns (why,
// in the Load's words), or a column not chosen. Empty when every column has its hours.
std::string ExtColumnsNote(const TVariantData *variant, std::initializer_list<int> columns);

// While it lives, every reader of the variant's external data file takes one reading of it, as a
// run's readers do: a window that says why its chart is empty, or draws it, reads the file once
// however many of its charts and columns ask.
class OneExtFileReading {
public:
    explicit OneExtFileReading(const TVariantData *variant);

private:
    std::optional<ExtFileRunReading> reading_;
};

} // namespace kv
