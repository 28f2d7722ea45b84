/*
 * Keeps an external data file as editable cells alongside the lines it was read from, so that a
 * save can reproduce untouched lines and reformat just the edited ones. Read splits the text into
 * comments, rows and a blank tail; the editing commands change cells and mark their rows as
 * edited; Save checks the cells, forms the output lines and picks the read or the new form of each
 * line. Cells and read lines are matched by index, so any command that changes a row must also
 * mark it. The free functions at the end take a file into a variant, drop it, and explain an empty
 * chart.
 */
#include "core/variant/ExternalData.h"

#include <algorithm>

#include <limits>
#include <optional>

#include "core/base/Calendar.h"
#include "core/base/FileEncoding.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateFile.h"
#include "core/engine/ExtDataHeader.h"
#include "core/engine/Weekdays.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantWindowState.h"

namespace kv {

std::string ExtRowLabel(int k, const std::vector<std::string> &weekdays) {
    // Row k stands for the hour that ends at k + 1, so k = 0 is labelled with hour 1.
    const std::string date = DateLabel(k + 1);
    if (k >= HoursPerYear - 1)
        return date;
    return WeekdayTextAt(weekdays, k + 1) + " " + date;
}

std::string ExtDataTable::Cell(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns())
        return "";
    if (column == 0)
        return row == 0 ? "Simul.Hour" : row == 1 ? "[h]" : std::to_string(row - 1);
    if (column == 1) {
        // Built on the first call and shared by every table, since this runs for each visible
        // label.
        static const std::vector<std::string> weekdays = MakeWeekdayLines();
        return row == 0 ? "Time" : row == 1 ? "[DD.MM/hh:mm]" : ExtRowLabel(row - 2, weekdays);
    }
    const auto &r = rows_[static_cast<size_t>(row)];
    const size_t c = static_cast<size_t>(column - 2);
    // Rows may hold fewer cells than the table has columns; a cell that is not there reads as
    // empty, and CheckCells refuses it on a save.
    return c < r.size() ? r[c].Text : "";
}

Real ExtDataTable::Value(int dataRow, int column) const {
    if (column < 2)
        return std::numeric_limits<Real>::quiet_NaN();
    // An empty or unreadable cell counts as 0 here, although a save refuses the same cell.
    return ParseReal(Cell(dataRow + 2, column)).value_or(0);
}

bool ExtDataTable::SetCell(int row, int column, const std::string &text) {
    if (row < 0 || row >= Rows() || column < 2 || column >= Columns())
        return false;
    auto &r = rows_[static_cast<size_t>(row)];
    // Short rows are filled up first, so that the index below exists.
    if (r.size() < static_cast<size_t>(dataColumns_))
        r.resize(static_cast<size_t>(dataColumns_));
    StoredCell &cell = r[static_cast<size_t>(column - 2)];
    if (cell.Text != text) {
        // Dropping AsRead makes a save write the number in the general format instead of the text
        // as typed.
        cell = {text, false};
        Edited(row);
    }
    return true;
}

void ExtDataTable::Edited(int row) {
    // Rows past readRows_, such as those of a new table or added by EnsureRows, have no read line
    // and need no mark.
    if (row >= 0 && row < static_cast<int>(readRows_.size()))
        readRows_[static_cast<size_t>(row)].Edited = true;
}

void ExtDataTable::AllEdited() {
    // Needed when the set of columns changes, because then no line as read matches its row any
    // more.
    for (ReadRow &r : readRows_)
        r.Edited = true;
}

void ExtDataTable::Clear() {
    Comments.clear();
    Known = {};
    rows_.clear();
    dataColumns_ = 0;
    readComments_.clear();
    readRows_.clear();
    readTail_.clear();
    encoding_ = TextEncoding::Cp1252;
}

bool ExtDataTable::AsRead(int row, int column) const {
    // No bounds are checked: the caller must pass an existing row and a column of at least 2.
    const auto &r = rows_[static_cast<size_t>(row)];
    const size_t c = static_cast<size_t>(column - 2);
    return c < r.size() && r[c].AsRead;
}

void ExtDataTable::EnsureRows(int rows) {
    if (Rows() < rows)
        rows_.resize(static_cast<size_t>(rows));
}

ExtDataTable ExtDataTable::New() {
    ExtDataTable t;
    t.Comments = {"# NOTES:", "# " + std::string(98, '*'),
                  "# - Write optional description in this comment section",
                  "# - Number of columns is limited to 50",
                  "# - Use right-mouse-click in table for further options"};
    // Two rows beyond the year's hours hold titles and units, and are overwritten just below. The
    // cells are not marked as read and readRows_ stays empty, so a save forms every line anew.
    t.rows_.assign(HoursPerYear + 2, {StoredCell{"0.0"}});
    t.rows_[0] = {StoredCell{"Col-Title"}};
    t.rows_[1] = {StoredCell{"[Unit]"}};
    t.dataColumns_ = 1;
    return t;
}

bool ExtDataTable::Read(const std::filesystem::path &path, std::string *message) {
    Clear();
    const std::string name = path.filename().string();
    std::string text;
    TextFileRefusal why = TextFileRefusal::None;
    FileIdentity identity;
    TextEncoding encoding = TextEncoding::Cp1252;
    // In the words of the variant's Load.
    auto refuse = [message](std::string words) {
        if (message)
            *message = std::move(words);
        return false;
    };
    if (!ReadDecodedText(path, text, DataFileMaxBytes, &why, &encoding, &identity))
        return refuse(MsgExtFileNotRead(path.string(), why));
    if (text.find('\0') != std::string::npos)
        return refuse(MsgExtEncoding(name));
    // The lines up to the last one that holds something are the file's (ReadExtDataText); the
    // blank lines after it are kept for a save only.
    const size_t contentEnd = ExtContentEnd(text);
    const std::string_view content(text.data(), contentEnd);
    // The lines are counted before any is kept: 16 MB of empty lines are millions of lines.
    size_t rows = 0;
    bool head = true;
    for (std::string_view rest = content; !rest.empty();) {
        const std::string_view line = TakeLine(rest);
        // Once a line without # has come, head stays false: a later line starting with # counts as
        // a row, while the leading comments do not count towards the limit.
        head = head && !line.empty() && line[0] == '#';
        if (!head && ++rows > ExtMaxRows)
            return refuse(MsgExtLineCount(name));
    }
    std::vector<ReadLine> lines;
    size_t p = 0;
    while (p < contentEnd) {
        const size_t i = NextLineBreak(text.data(), p, text.size());
        size_t e = i;
        // i is where the text ends and e where its line end is over: in "a\r\nb" i is 1 and e is
        // 3. A lone CR or LF takes one character, and a line without a break gets an empty End.
        if (i < text.size())
            e = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? i + 2 : i + 1;
        lines.push_back({text.substr(p, i - p), text.substr(i, e - i)});
        p = e;
    }
    readTail_ = text.substr(std::min(p, text.size()));
    encoding_ = encoding;
    size_t i = 0;
    while (i < lines.size() && !lines[i].Text.empty() && lines[i].Text[0] == '#') {
        // The text is copied before the line is moved: Comments may be edited by its users, and
        // readComments_ stays as the state to compare with.
        Comments.push_back(lines[i].Text);
        readComments_.push_back(std::move(lines[i++]));
    }
    // The titles and the units are split as the run splits the titles.
    const std::optional<std::string_view> firstData =
        i + 2 < lines.size() ? std::optional<std::string_view>(lines[i + 2].Text) : std::nullopt;
    for (const size_t titles = i; i < lines.size(); ++i) {
        STRVECTOR_T fields;
        if (i < titles + 2)
            for (std::string_view f : SplitExtTitles(lines[i].Text, firstData))
                fields.emplace_back(f);
        else
            SplitExtFields(fields, lines[i].Text);
        // The fields past the columns shown stay as they were read, for every save of the row.
        ReadRow read;
        static_cast<ReadLine &>(read) = std::move(lines[i]);
        // With 53 fields the first 50 become cells and the last 3 go to Beyond, outside the reach
        // of the column commands.
        if (fields.size() > static_cast<size_t>(MaxColumns)) {
            read.Beyond.assign(std::make_move_iterator(fields.begin() + MaxColumns),
                               std::make_move_iterator(fields.end()));
            fields.resize(MaxColumns);
        }
        // The widest row sets the column count; shorter rows stay short.
        dataColumns_ = std::max(dataColumns_, static_cast<int>(fields.size()));
        std::vector<StoredCell> &row = rows_.emplace_back();
        row.reserve(fields.size());
        for (std::string &f : fields)
            row.push_back({std::move(f), true});
        readRows_.push_back(std::move(read));
    }
    Known = identity;
    // A fault found here does not make Read fail: the table is filled and true is returned, so
    // callers must look at the message as well.
    if (message)
        *message = JudgeExtFile(std::string(content), name).Fault;
    return true;
}

std::string ExtDataTable::SaveFault() const { return CheckCells(nullptr); }

std::string ExtDataTable::CheckCells(std::vector<std::string> *lines) const {
    const std::string notSaved = " The external data file is not saved.";
    for (int c = 2; c < Columns(); ++c) {
        // Table column 2 is the first data column, so it is named "Column 1".
        const std::string column = "Column " + std::to_string(c - 1);
        if (Cell(0, c).empty())
            return column + " has no title: type one, or delete the column." + notSaved;
        if (Cell(1, c).empty())
            return column + " (" + Cell(0, c) + ") has no unit: type one ([-] for none)." +
                   notSaved;
    }
    // Comments come first and the rows follow in order; SaveBytes relies on this to find the row
    // of a line from its index. After a fault the list is incomplete and must not be written.
    if (lines)
        for (const std::string &c : Comments)
            lines->push_back(!c.empty() && c[0] == '#' ? c : "# " + c);
    for (int r = 0; r < Rows(); ++r) {
        std::string line;
        for (int c = 2; c < Columns(); ++c) {
            const std::string cell = Cell(r, c);
            if (r < 2) {
                if (lines)
                    line += cell + "\t";
                continue;
            }
            if (const std::optional<Real> value = cell.empty() ? std::nullopt : ParseReal(cell)) {
                // A value read is written as the file held it: formatted anew, the digits of a
                // file written with more than the general format's would change.
                if (lines)
                    line += (AsRead(r, c) ? cell : FormatGeneral(*value)) + "\t";
                continue;
            }
            // Table row 2 is the first data row and is named "Hour 1".
            const std::string where = "Hour " + std::to_string(r - 1) + ", column " +
                                      std::to_string(c - 1) + " (" + Cell(0, c) + ")";
            return where +
                   (cell.empty() ? " holds no value: type the hour's value, or delete the column."
                                 : " holds \"" + cell + "\", which is no number: type the hour's " +
                                       "value.") +
                   notSaved;
        }
        if (lines) {
            // Titles and units have fields past the shown columns too, so this runs for every row
            // read and keeps them aligned with the data.
            if (r < static_cast<int>(readRows_.size()))
                for (const std::string &field : readRows_[static_cast<size_t>(r)].Beyond)
                    line += field + "\t";
            lines->push_back(std::move(line));
        }
    }
    return {};
}

std::string ExtDataTable::SaveBytes(const std::vector<std::string> &lines) const {
    // Chosen from all lines before any byte is formed, as the mark at the start and the conversion
    // of each line depend on it.
    const TextEncoding encoding = SaveEncoding(lines, encoding_);
    std::string bytes;
    if (encoding == TextEncoding::Utf8Bom)
        bytes = "\xEF\xBB\xBF";
    // The last line as read may end without a line end: a line written after it needs one.
    auto put = [&](const std::string &line, const std::string &end, bool lastLine) {
        bytes += encoding == TextEncoding::Utf8Bom ? line : Utf8ToCp1252(line);
        bytes += end.empty() && !lastLine ? "\r\n" : end;
    };
    const size_t n = lines.size();
    for (size_t k = 0; k < Comments.size() && k < n; ++k) {
        // Comments are compared by position. A line inserted at the top can make the later ones
        // differ from their old places, and they are then written with CR LF.
        const bool kept = k < readComments_.size() && Comments[k] == readComments_[k].Text;
        put(kept ? readComments_[k].Text : lines[k], kept ? readComments_[k].End : "\r\n",
            k + 1 == n);
    }
    for (size_t k = Comments.size(); k < n; ++k) {
        const size_t r = k - Comments.size();
        const bool kept = r < readRows_.size() && !readRows_[r].Edited;
        put(kept ? readRows_[r].Text : lines[k], kept ? readRows_[r].End : "\r\n", k + 1 == n);
    }
    // What followed the last line, while the rows are the ones read.
    if (readRows_.size() == static_cast<size_t>(Rows()))
        bytes += encoding == TextEncoding::Utf8Bom ? readTail_ : Utf8ToCp1252(readTail_);
    return bytes;
}

bool ExtDataTable::Save(const std::filesystem::path &path, std::string *error) {
    std::vector<std::string> lines;
    // Every cell is checked before the file is touched, so a fault leaves the file on disk as it
    // was.
    if (std::string fault = CheckCells(&lines); !fault.empty()) {
        if (error)
            *error = std::move(fault);
        return false;
    }
    FileIdentity written;
    std::string reason;
    if (!WriteBytesAtomic(path, SaveBytes(lines), &reason, &written)) {
        if (error)
            *error = "The external data file could not be saved:\r\n\n" + reason;
        return false;
    }
    // Set only after a successful write. The read lines and edit marks stay, so a second save
    // without changes forms the same bytes.
    Known = written;
    return true;
}

bool ExtDataTable::InsertColumn(int at) {
    if (dataColumns_ >= MaxColumns)
        return false;
    // A table with fewer rows is brought up to a full year first, so the new column has a value
    // for every hour. The older columns are empty in the added rows.
    EnsureRows(HoursPerYear + 2);
    AllEdited();
    // A position equal to the column count appends; anything outside is moved to the nearest end.
    at = std::clamp(at, 0, dataColumns_);
    for (int r = 0; r < Rows(); ++r) {
        auto &row = rows_[static_cast<size_t>(r)];
        // Short rows are padded, otherwise the insert position could lie past their end.
        row.resize(static_cast<size_t>(dataColumns_));
        row.insert(row.begin() + at, StoredCell{r == 0 ? "Col-Title" : r == 1 ? "[Unit]" : "0.0"});
    }
    ++dataColumns_;
    return true;
}

bool ExtDataTable::DeleteColumn(int column) {
    if (column < 0 || column >= dataColumns_)
        return false;
    AllEdited();
    for (auto &row : rows_)
        if (static_cast<size_t>(column) < row.size())
            row.erase(row.begin() + column);
    --dataColumns_;
    return true;
}

int ExtDataTable::PasteColumn(int column, int fromRow, const std::vector<std::string> &lines,
                              bool repeat) {
    if (column < 0 || column >= dataColumns_ || lines.empty())
        return 0;
    if (fromRow < 2)
        fromRow = 2;
    int written = 0;
    // With repeat the loop ends only through the return at the last row. That is certain because
    // lines is not empty and written grows with every line.
    do {
        for (const std::string &line : lines) {
            const int row = fromRow + written;
            if (row >= Rows())
                return written;
            const STRVECTOR_T fields = SplitFields(line);
            // Only the first field of a line is used; a line without fields empties the cell. Such
            // rows count as written, as do rows whose text was already the same.
            SetCell(row, column + 2, fields.empty() ? "" : fields[0]);
            ++written;
        }
    } while (repeat);
    return written;
}

bool ExtDataTable::PasteCanRepeat(int fromRow, int lines) const {
    fromRow = std::max(fromRow, 2);
    // In 8762 rows from row 2, 24 lines fit 8760 / 24 = 365 times, so repeating is offered; 5000
    // lines fit once, so it is not.
    return lines > 0 && (Rows() - fromRow) / lines > 1;
}

void ExtDataTable::ShiftColumn(int column, int by) {
    // Up to three rows means at most one data row, so there is nothing to rotate; the iterator
    // steps below also need at least one value.
    if (column < 0 || column >= dataColumns_ || Rows() <= 3)
        return;
    const size_t c = static_cast<size_t>(column);
    std::vector<StoredCell> values;
    for (int r = 2; r < Rows(); ++r) {
        auto &row = rows_[static_cast<size_t>(r)];
        values.push_back(c < row.size() ? std::move(row[c]) : StoredCell{});
    }
    // Only the sign counts: a positive value moves one row down, so 1, 2, 3 becomes 3, 1, 2;
    // anything else moves one row up and gives 2, 3, 1.
    if (by > 0)
        std::rotate(values.rbegin(), values.rbegin() + 1, values.rend());
    else
        std::rotate(values.begin(), values.begin() + 1, values.end());
    for (int r = 2; r < Rows(); ++r) {
        auto &row = rows_[static_cast<size_t>(r)];
        if (row.size() < static_cast<size_t>(dataColumns_))
            row.resize(static_cast<size_t>(dataColumns_));
        row[c] = std::move(values[static_cast<size_t>(r - 2)]);
        // The cells keep their AsRead marks, but the row's line no longer holds the same values
        // and must be formed anew.
        Edited(r);
    }
}

void ExtDataTable::EmptyCells() {
    // The cells stay in place, so the column count holds, but a save is refused until titles,
    // units and values are entered again.
    AllEdited();
    for (auto &row : rows_)
        for (StoredCell &cell : row)
            cell = {};
}

int ExtDataTable::FillDown(int column, int row, bool periodic) {
    // Row 2 is the first data row and has no data above it to copy.
    if (column < 0 || column >= dataColumns_ || row <= 2 || row >= Rows())
        return 0;
    const int c = column + 2;
    std::vector<std::string> pattern;
    // The pattern is copied out before anything is written. For row 26 it holds the 24 values of
    // rows 2 to 25, so rows 26 and 50 both take the value of row 2.
    if (periodic)
        for (int r = 2; r < row && pattern.size() < static_cast<size_t>(HoursPerYear); ++r)
            pattern.push_back(Cell(r, c));
    else
        pattern.push_back(Cell(row - 1, c));
    int written = 0;
    for (int r = row; r < Rows(); ++r, ++written)
        SetCell(r, c, pattern[static_cast<size_t>(written) % pattern.size()]);
    return written;
}

void ExtDataTable::FillColumn(int column, int fromRow, int toRow, const std::string &value) {
    // Title rows and rows past the end are left out of the range; an unknown column is turned down
    // by SetCell.
    for (int r = std::max(2, fromRow); r <= toRow && r < Rows(); ++r)
        SetCell(r, column + 2, value);
}

ExtReadResult ReadExtFile(TVariantData &v, const std::filesystem::path &path) {
    ExtReadResult out;
    std::string text;
    // An empty path skips the read, so this preset is the reason the message then gives.
    TextFileRefusal why = TextFileRefusal::Missing;
    if (path.empty() || !ReadExtDataText(path, text, &why)) {
        out.Message = MsgExtFileNotRead(path.string(), why);
        RemoveExtFile(v);
        return out;
    }
    const std::string name = path.filename().string();
    const ExtFileLayout &layout = JudgeExtFile(text, name);
    if (!layout.Fault.empty()) {
        out.Message = layout.Fault;
        // A refused file also removes the one used before, so the variant does not go on with the
        // old path after a failed load.
        RemoveExtFile(v);
        return out;
    }
    v.NoExtFile = 0;
    v.EXT_FILE = path.string();
    const int count = static_cast<int>(layout.Titles.size());
    v.ExtColumnCount = v.VarData.ExtColumnCount = count;
    v.ExtHeaderLines = v.VarData.ExtHeaderLines = layout.FirstDataLine;
    // Cleared first, so a file with fewer columns leaves no titles of an earlier one behind. At
    // most MaxExtColumns titles are copied, while the count stays that of the layout.
    v.ExtColumnTitles = {};
    for (int j = 0; j < count && j < MaxExtColumns; ++j)
        v.ExtColumnTitles[static_cast<size_t>(j)] = layout.Titles[static_cast<size_t>(j)];
    v.VarData.ExtColumnTitles = v.ExtColumnTitles;
    if (layout.Wide())
        out.Note = MsgExtWideFile(name, layout.Columns);
    out.Accepted = true;
    return out;
}

void RemoveExtFile(TVariantData &v) {
    v.NoExtFile = 1;
    v.EXT_FILE.clear();
    v.VarData.ExtColumnCount = 0;
    // ExtColumnsNote and OneExtFileReading test this flag together with EXT_FILE before they touch
    // a file.
    v.VarData.ExtFileInUse = 0;
}

OneExtFileReading::OneExtFileReading(const TVariantData *variant) {
    // Without a variant or a file in use reading_ stays empty, and the object does nothing.
    if (variant && variant->VarData.ExtFileInUse == 1 && !variant->EXT_FILE.empty())
        reading_.emplace(std::filesystem::path(variant->EXT_FILE));
}

std::string ExtColumnsNote(const TVariantData *variant, std::initializer_list<int> columns) {
    if (!variant || variant->VarData.ExtFileInUse != 1 || variant->EXT_FILE.empty())
        return "ERROR: No external file !!!";
    const ExtTable table = ReadExtTable(std::filesystem::path(variant->EXT_FILE));
    if (!table.Taken())
        return "ERROR: " + table.Fault;
    // The limit is the count stored in the variant when the file was loaded, not that of the table
    // just read. An unchosen column, -1, fails here too.
    for (int column : columns)
        if (column < 0 || column >= variant->VarData.ExtColumnCount)
            return "Choose a column of the external file for each value.";
    return "";
}

} // namespace kv
