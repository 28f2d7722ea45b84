#pragma once
// The layout of an external data file: comment lines beginning with "#", then a title line (one
// title per column), a unit line, then the data lines.
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"
#include "core/base/Text.h"

namespace kv {

inline constexpr int ExtMaxColumns = 50;

// The lines below the comment lines of an external data file: its title line, its unit line and
// one line for each of the 8760 hours of a year.
inline constexpr std::size_t ExtMaxRows = 8762;

inline bool IsExtBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The first tab of a line, or its end: lines are short, a call to search them costs more.
inline const char *FirstExtTab(const char *p, const char *end) {
    while (p != end && *p != '\t')
        ++p;
    return p;
}
// Whether ForEachExtField splits the line at tabs.
inline bool HoldsExtTab(std::string_view line) {
    return FirstExtTab(line.data(), line.data() + line.size()) != line.data() + line.size();
}

// The fields of a line of an external data file, each handed to `take` in order until it answers
// false; returns the number of fields handed over.
//
// A line that holds a tab is a row of cells as a spreadsheet writes it: each field is the text
// between tabs without the blanks around it, so a title may hold a blank ("Outdoor temp"). A run
// of tabs is one separator, as columns aligned with two tabs are written, and the tab at the end
// of a line (the program writes a tab after every field) ends its last field: a cell left empty
// therefore leaves its line one field short, which the table check names (ExtFileFault). A line
// without a tab is split at runs of blanks, as columns aligned with blanks are written.
template <class Take> int ForEachExtField(std::string_view line, Take &&take) {
    const char *p = line.data();
    const char *const end = p + line.size();
    int n = 0;
    const char *tab = FirstExtTab(p, end);
    if (tab == end) {
        for (;;) {
            while (p != end && IsExtBlank(*p))
                ++p;
            if (p == end)
                return n;
            const char *const b = p;
            while (p != end && !IsExtBlank(*p))
                ++p;
            ++n;
            if (!take(std::string_view(b, static_cast<std::size_t>(p - b))))
                return n;
        }
    }
    for (;;) {
        const char *b = p, *e = tab;
        while (b != e && IsExtBlank(*b))
            ++b;
        while (e != b && IsExtBlank(e[-1]))
            --e;
        if (b != e) {
            ++n;
            if (!take(std::string_view(b, static_cast<std::size_t>(e - b))))
                return n;
        }
        if (tab == end)
            return n;
        p = tab + 1;
        tab = FirstExtTab(p, end);
    }
}

// The number of fields ForEachExtField hands over from the line.
inline int CountExtFields(std::string_view line) {
    return ForEachExtField(line, [](std::string_view) { return true; });
}

// Reads the text of an external data file within the bound of every data file; the empty lines
// after its last line that holds something (an editor or a spreadsheet often leaves one) are
// not part of it: they hold no hour.
bool ReadExtDataText(const std::filesystem::path &file, std::string &text,
                     TextFileRefusal *why = nullptr, FileIdentity *identity = nullptr);
// Where the lines of an external data file's text end: after its last line that holds something.
std::size_t ExtContentEnd(std::string_view text);

// An external data file as its judgement finds it on disk: whether it is taken, and where its
// hours and columns are. Every reader takes the layout from the text it reads itself, never
// from a count kept since the file was read before: comment lines may be added or removed while
// a project is open.
struct ExtFileLayout {
    std::string Fault; // ExtFileFault: empty when the file is taken
    int CommentLines = 0;
    // The index (from 0) of the line of the first hour: the comment lines, the title row and
    // the unit row before it.
    int FirstDataLine = 2;
    // The titles of the title row, every one: each data line of a file taken holds as many values.
    int Columns = 0;
    // The titles of the columns that are shown and used: the first ExtMaxColumns (the variant
    // has room for no more). A file taken with more keeps them, untouched, through a save.
    std::vector<std::string> Titles;
    bool Wide() const { return Columns > ExtMaxColumns; }
};
struct ExtJudgement;
// The reading of the external data file that a run makes at its START: while it lives, every
// reader of the file's columns (ReadExtTable) takes the text read then, so the
// outdoor temperature, the set points and every element's columns of one run come from one
// reading of the file, whatever is written to it while the run lets the user's events through.
// The reading is judged once, for the first reader, and the values of all its columns are kept:
// every zone and element takes its columns from them. Windows that show the file read it as it is
// (ReadExtDataText). Readings of other files are not held.
class ExtFileRunReading {
public:
    explicit ExtFileRunReading(const std::filesystem::path &file);
    ~ExtFileRunReading();
    ExtFileRunReading(const ExtFileRunReading &) = delete;
    ExtFileRunReading &operator=(const ExtFileRunReading &) = delete;

private:
    friend struct ExtTable ReadExtTable(const std::filesystem::path &);
    std::filesystem::path file_;
    bool read_ = false;
    std::string text_; // until it is judged
    TextFileRefusal why_ = TextFileRefusal::None;
    std::shared_ptr<const ExtJudgement> judged_;
    ExtFileRunReading *outer_ = nullptr;
};

// The titles of an external data file: its title line split as a data line is. A title line
// without a tab whose titles, split at blanks, do not match the values of the first data line
// `firstData` (titles typed with a blank inside over tab-separated or aligned columns) is split
// at its runs of two or more blanks when that matches them.
std::vector<std::string_view> SplitExtTitles(std::string_view titleLine,
                                             std::optional<std::string_view> firstData);

// The fields of a line as texts (appended to `fields`).
void SplitExtFields(STRVECTOR_T &fields, std::string_view line);
STRVECTOR_T SplitExtFields(std::string_view line);
// Field `column` (from 0) of a line; nothing when the line has no such field.
std::optional<std::string_view> ExtFieldAt(std::string_view line, int column);

// Why the text of an external data file is not taken: the one judgement of the variant's Load, the
// window's table, the tree's check and every reader of its columns in a run, in the Load's words.
// No text in the expected encoding (MsgExtEncoding); below the comment lines other than a title
// row, a unit row and one data line for each hour of the year (MsgExtLineCount), so a year
// without its unit row or with a second title row, whose hours would each take another hour's
// line, is refused as a file an hour short is; a line whose values do not match the titles, named
// with the line and the column (or, when all data lines agree among themselves, with what the
// title line and they hold); a value that is no number (MsgDataValueNoNumber, named by its column's
// title). Empty when the file is taken.
std::string ExtFileFault(std::string_view text, std::string_view fileName);

// The judgement of a text, kept for the text judged last (a run reads one file for many columns).
// The title row is split as the data lines are (SplitExtTitles, which looks at the first data
// line); a text of comment lines only has no titles.
const ExtFileLayout &JudgeExtFile(const std::string &text, std::string_view fileName);

// What the Load tells of a file with more columns than are shown and used, once, when it takes it.
std::string MsgExtWideFile(std::string_view fileName, int columns);

// The judgement of a text (JudgeExtFile) with the values of its data lines, row by row, as many
// to a row as the file has titles: every field is read once, for the judgement, and the columns
// are taken from there. No values when the text is refused.
struct ExtJudgement {
    ExtFileLayout Layout;
    std::vector<Real> Values;
};

// The external data file as every reader of its columns takes it: in a run, the run's reading
// (ExtFileRunReading), judged once for all readers; otherwise the file as it is on disk, judged
// again only when its text changed since the judgement kept last.
struct ExtTable {
    bool Read = false;  // the file's text was read
    std::string Fault;  // why no hour is taken: the file is not read, or ExtFileFault
    std::shared_ptr<const ExtJudgement> Judged; // when read
    // Whether the file is taken: then each of its HoursPerYear data lines has a row.
    bool Taken() const { return Read && Fault.empty(); }
    std::size_t Hours() const { return Taken() ? static_cast<std::size_t>(HoursPerYear) : 0; }
    // The index of the line of the first hour in the file, as read now (0 when not read).
    int FirstDataLine() const { return Judged ? Judged->Layout.FirstDataLine : 0; }
    // The values of each data line: the file's columns, every one (0 when not taken).
    int Columns() const { return Taken() ? Judged->Layout.Columns : 0; }
    // The values of data line `hour` (from 0, below Hours()).
    std::span<const Real> Row(std::size_t hour) const {
        const auto columns = static_cast<std::size_t>(Judged->Layout.Columns);
        return {Judged->Values.data() + hour * columns, columns};
    }
    // Column `column` (from 0), hour k into out[k] for the hours `out` has room for; false (and
    // `out` untouched) when the file is not taken or lacks the column.
    bool Column(int column, std::span<Real> out) const;
};
ExtTable ReadExtTable(const std::filesystem::path &file);

} // namespace kv
