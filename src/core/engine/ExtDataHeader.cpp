#include "core/engine/ExtDataHeader.h"

#include "core/base/Calendar.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateFile.h"

namespace kv {

bool ReadExtDataText(const std::filesystem::path &file, std::string &text, TextFileRefusal *why,
                     FileIdentity *identity) {
    if (!ReadDataFileText(file, text, why, identity))
        return false;
    text.resize(ExtContentEnd(text));
    return true;
}

namespace {
thread_local ExtFileRunReading *innermostRunReading = nullptr;
} // namespace

ExtFileRunReading::ExtFileRunReading(const std::filesystem::path &file)
    : file_(file), outer_(innermostRunReading) {
    read_ = !file_.empty() && ReadExtDataText(file_, text_, &why_);
    innermostRunReading = this;
}

ExtFileRunReading::~ExtFileRunReading() {
    // Readings end with their passes, which do not nest; one that ends out of turn still leaves
    // the others held.
    for (ExtFileRunReading **r = &innermostRunReading; *r; r = &(*r)->outer_)
        if (*r == this) {
            *r = outer_;
            break;
        }
}

std::size_t ExtContentEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos)
        return 0;
    return std::min(text.find_first_of("\r\n", last), text.size());
}

std::vector<std::string_view> SplitExtTitles(std::string_view titleLine,
                                             std::optional<std::string_view> firstData) {
    std::vector<std::string_view> titles;
    ForEachExtField(titleLine, [&titles](std::string_view f) {
        titles.push_back(f);
        return true;
    });
    const char *p = titleLine.data();
    const char *const end = p + titleLine.size();
    if (!firstData || HoldsExtTab(titleLine))
        return titles;
    const int values = CountExtFields(*firstData);
    if (static_cast<int>(titles.size()) == values)
        return titles;
    // Columns set apart by two blanks or more, a single blank kept inside a title.
    std::vector<std::string_view> wide;
    for (;;) {
        while (p != end && IsExtBlank(*p))
            ++p;
        if (p == end)
            break;
        const char *const b = p;
        while (p != end && !(IsExtBlank(*p) && (p + 1 == end || IsExtBlank(p[1]))))
            ++p;
        wide.emplace_back(b, static_cast<std::size_t>(p - b));
    }
    return static_cast<int>(wide.size()) == values ? wide : titles;
}

void SplitExtFields(STRVECTOR_T &fields, std::string_view line) {
    ForEachExtField(line, [&fields](std::string_view f) {
        fields.emplace_back(f);
        return true;
    });
}

STRVECTOR_T SplitExtFields(std::string_view line) {
    STRVECTOR_T fields;
    SplitExtFields(fields, line);
    return fields;
}

std::optional<std::string_view> ExtFieldAt(std::string_view line, int column) {
    if (column < 0)
        return std::nullopt;
    std::optional<std::string_view> found;
    int at = 0;
    ForEachExtField(line, [&](std::string_view f) {
        if (at++ < column)
            return true;
        found = f;
        return false;
    });
    return found;
}

namespace {

// A title as the messages name it: its number and, when the title line holds it, its text.
std::string ColumnName(const std::vector<std::string_view> &titles, int column) {
    std::string name = "column " + std::to_string(column + 1);
    if (column < static_cast<int>(titles.size()) &&
        !titles[static_cast<std::size_t>(column)].empty())
        name += " (" + std::string(titles[static_cast<std::size_t>(column)]) + ")";
    return name;
}

std::string Count(int n, const char *one, const char *many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The cells of a line with tabs as a spreadsheet holds them: the text between two tabs, an
// empty one too (not after the last tab). Only a refusal looks at them, to name a cell left empty.
std::vector<std::string_view> ExtCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t p = 0;
    for (;;) {
        const std::size_t tab = std::min(line.find('\t', p), line.size());
        std::string_view cell = line.substr(p, tab - p);
        while (!cell.empty() && IsExtBlank(cell.front()))
            cell.remove_prefix(1);
        while (!cell.empty() && IsExtBlank(cell.back()))
            cell.remove_suffix(1);
        if (tab == line.size()) {
            if (!cell.empty())
                cells.push_back(cell);
            return cells;
        }
        cells.push_back(cell);
        p = tab + 1;
    }
}

// The fault over the lines that `next` gives one after another (false after the last).
template <class Next> std::string TableFault(Next next, std::string_view fileName) {
    std::string_view line;
    std::size_t c = 0;
    bool more = next(line);
    while (more && !line.empty() && line[0] == '#') {
        ++c;
        more = next(line);
    }
    if (!more)
        return {};
    const std::string_view titleLine = line;
    next(line); // the units
    const bool data = next(line);
    const std::vector<std::string_view> titles =
        SplitExtTitles(titleLine, data ? std::optional<std::string_view>(line) : std::nullopt);
    const int titleCount = static_cast<int>(titles.size());
    // The first data line that does not fit the titles, and whether all data lines hold the same
    // number of values (then the title line is what does not fit).
    int firstCount = -1;
    bool allAlike = true, dataTabs = false;
    std::size_t badLine = 0;
    std::string_view bad;
    int badCount = 0;
    for (std::size_t i = c + 2; data && (i == c + 2 || next(line)); ++i) {
        const int n = CountExtFields(line);
        if (firstCount < 0) {
            firstCount = n;
            dataTabs = HoldsExtTab(line);
        }
        if (n != firstCount)
            allAlike = false;
        if (badLine == 0 && n != titleCount) {
            badLine = i + 1;
            bad = line;
            badCount = n;
        }
        if (badLine != 0 && !allAlike)
            break;
    }
    if (badLine == 0)
        return {};
    const std::string file = "File <" + std::string(fileName) + ">, line ";
    const std::string check = ". Check external data file.";
    if (allAlike && firstCount > 0) {
        std::string held;
        for (int k = 0; k < titleCount && k < 10; ++k)
            held += (k ? ", " : " (") + std::string(titles[static_cast<std::size_t>(k)]);
        if (titleCount > 10)
            held += ", ...";
        if (titleCount > 0)
            held += ")";
        // Titles typed with blanks over values set apart by tabs: the tabs are what is missing.
        const std::string change = dataTabs && !HoldsExtTab(titleLine) && titleCount > 1
                                       ? "; set the titles apart by tabs, as the values are"
                                       : "";
        return "Titles and data do not match ! " + file + std::to_string(c + 1) + " holds " +
               (titleCount == 0 ? std::string("no title") : Count(titleCount, "title", "titles")) +
               held + ", the data lines " + Count(firstCount, "value", "values") + " each" +
               change + check;
    }
    const std::string where = file + std::to_string(badLine);
    if (badCount == 0)
        return "Invalid data-line ! " + where + " holds no value: every line from the first hour " +
               "to the last holds one value for each of the " +
               Count(titleCount, "title", "titles") + check;
    if (badCount < titleCount && HoldsExtTab(bad)) {
        const std::vector<std::string_view> cells = ExtCells(bad);
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (cells[k].empty())
                return "Invalid data-line ! " + where + ", " +
                       ColumnName(titles, static_cast<int>(k)) +
                       " is empty: two tabs in a row (or a tab at the line's start) leave a " +
                       "cell without value; type the hour's value into it" + check;
    }
    const std::string holds = " holds " + Count(badCount, "value", "values") + " for " +
                              Count(titleCount, "title", "titles") + ": ";
    if (badCount < titleCount)
        return "Invalid data-line ! " + where + holds + ColumnName(titles, badCount) +
               " is missing" + check;
    return "Invalid data-line ! " + where + holds + "column " + std::to_string(titleCount + 1) +
           " has no title" + check;
}

// The first fault of the shape of the table over the file's whole text, in the words of its
// refusal (naming `fileName`, the line counted from 1 and the column); empty when every data line
// holds one field, not empty, for each title. A file whose data lines agree among themselves but
// not with the title line is named with what both hold.
std::string ExtTextFault(std::string_view text, std::string_view fileName) {
    return TableFault(
        [&text](std::string_view &line) {
            if (text.empty())
                return false;
            line = TakeLine(text);
            return true;
        },
        fileName);
}

// The judgement in one walk of the text, each field read once; a text it takes leaves the values
// of its data lines in `values` (row by row, `layout.Columns` to a row) when asked for. The walk
// only notes a line whose count of values does not match the titles: the shape's fault is named
// by the table check, over the text again, for a file that is refused anyway.
void JudgeExtText(std::string_view text, std::string_view fileName, ExtFileLayout &layout,
                  std::vector<Real> *values) {
    layout = {};
    if (values)
        values->clear();
    if (text.find('\0') != std::string_view::npos) {
        layout.Fault = MsgExtEncoding(fileName);
        return;
    }
    std::size_t comments = 0, rows = 0; // the lines below the comment lines
    std::string_view rest = text, titleLine;
    std::vector<std::string_view> titles;
    int titleCount = 0;
    bool shapeFault = false;
    std::string numberFault;
    while (!rest.empty()) {
        const std::string_view line = TakeLine(rest);
        if (rows == 0 && !line.empty() && line[0] == '#') {
            ++comments;
            continue;
        }
        ++rows;
        if (rows == 1)
            titleLine = line;
        // Past the year's lines only the count matters: the file is refused for it.
        if (rows < 3 || rows > ExtMaxRows)
            continue;
        if (rows == 3) {
            titles = SplitExtTitles(titleLine, line);
            titleCount = static_cast<int>(titles.size());
            if (values)
                values->reserve(static_cast<std::size_t>(HoursPerYear) *
                                static_cast<std::size_t>(titleCount));
        }
        int column = 0;
        ForEachExtField(line, [&](std::string_view field) {
            const char *const end = field.data() + field.size();
            Real v = 0;
            if (ReadDecimalField(field.data(), end, v) != end) {
                if (const std::optional<Real> x = ParseReal(field)) {
                    v = *x;
                } else if (numberFault.empty()) {
                    const std::string_view title = column < titleCount
                                                       ? titles[static_cast<std::size_t>(column)]
                                                       : std::string_view("value");
                    numberFault = MsgDataValueNoNumber(true, fileName, comments + rows, column + 1,
                                                       title, field);
                }
            }
            if (values && column < titleCount)
                values->push_back(v);
            ++column;
            return true;
        });
        if (column != titleCount)
            shapeFault = true;
    }
    // A text without a data line has its titles all the same.
    if (rows > 0 && rows < 3) {
        titles = SplitExtTitles(titleLine, std::nullopt);
        titleCount = static_cast<int>(titles.size());
    }
    if (rows != ExtMaxRows)
        layout.Fault = MsgExtLineCount(fileName);
    else if (shapeFault)
        layout.Fault = ExtTextFault(text, fileName);
    else
        layout.Fault = std::move(numberFault);
    if (values && !layout.Fault.empty())
        std::vector<Real>().swap(*values);
    layout.CommentLines = static_cast<int>(comments);
    layout.FirstDataLine = layout.CommentLines + 2;
    layout.Columns = titleCount;
    const std::size_t shown = std::min(titles.size(), static_cast<std::size_t>(ExtMaxColumns));
    layout.Titles.assign(titles.begin(), titles.begin() + static_cast<std::ptrdiff_t>(shown));
}

// The judgement of the text judged last, on each thread: the variant's Load, the check and the
// readers of a recalculation outside a run judge the same text one after another.
struct KeptExtJudgement {
    std::string text, fileName;
    std::shared_ptr<const ExtJudgement> judged;
    // JudgeExtFile's answer, which its callers hold while they read other files.
    ExtFileLayout layout;
};

const KeptExtJudgement &KeptJudgement(const std::string &text, std::string_view fileName) {
    thread_local KeptExtJudgement kept;
    if (!kept.judged || text != kept.text || fileName != kept.fileName) {
        auto judged = std::make_shared<ExtJudgement>();
        JudgeExtText(text, fileName, judged->Layout, &judged->Values);
        kept.layout = judged->Layout;
        kept.judged = std::move(judged);
        kept.text = text;
        kept.fileName = fileName;
    }
    return kept;
}

} // namespace

std::string ExtFileFault(std::string_view text, std::string_view fileName) {
    ExtFileLayout layout;
    JudgeExtText(text, fileName, layout, nullptr);
    return std::move(layout.Fault);
}

const ExtFileLayout &JudgeExtFile(const std::string &text, std::string_view fileName) {
    return KeptJudgement(text, fileName).layout;
}

std::string MsgExtWideFile(std::string_view fileName, int columns) {
    return "External data file <" + std::string(fileName) + "> holds " + std::to_string(columns) +
           " columns: only the first " + std::to_string(ExtMaxColumns) +
           " columns are shown and used. A save keeps columns " +
           std::to_string(ExtMaxColumns + 1) + " to " + std::to_string(columns) +
           " of every line as they were read.";
}

bool ExtTable::Column(int column, std::span<Real> out) const {
    if (column < 0 || column >= Columns())
        return false;
    const std::size_t n = std::min(out.size(), Hours());
    for (std::size_t h = 0; h < n; ++h)
        out[h] = Row(h)[static_cast<std::size_t>(column)];
    return true;
}

namespace {

ExtTable TableOf(std::shared_ptr<const ExtJudgement> judged) {
    ExtTable table;
    table.Read = true;
    table.Fault = judged->Layout.Fault;
    table.Judged = std::move(judged);
    return table;
}

} // namespace

ExtTable ReadExtTable(const std::filesystem::path &file) {
    ExtTable table;
    if (file.empty()) {
        table.Fault = MsgExtFileNotRead(file.string(), TextFileRefusal::Missing);
        return table;
    }
    const std::string name = file.filename().string();
    for (ExtFileRunReading *r = innermostRunReading; r; r = r->outer_)
        if (r->file_ == file) {
            if (!r->read_) {
                table.Fault = MsgExtFileNotRead(file.string(), r->why_);
                return table;
            }
            if (!r->judged_) {
                r->judged_ = KeptJudgement(r->text_, name).judged;
                std::string().swap(r->text_);
            }
            return TableOf(r->judged_);
        }
    std::string text;
    TextFileRefusal why = TextFileRefusal::Missing;
    if (!ReadExtDataText(file, text, &why)) {
        table.Fault = MsgExtFileNotRead(file.string(), why);
        return table;
    }
    return TableOf(KeptJudgement(text, name).judged);
}

} // namespace kv
