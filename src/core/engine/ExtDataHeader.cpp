#include "core/engine/ExtDataHeader.h"

#include "core/base/Text.h"

namespace kv {

ExtFileHeader ReadExtFileHeader(const std::vector<std::string> &lines) {
    ExtFileHeader h;
    std::size_t i = 0;
    while (i < lines.size() && !lines[i].empty() && lines[i][0] == '#')
        ++i;
    h.CommentLines = static_cast<int>(i);
    h.ExtHeaderLines = h.CommentLines + 2;
    if (i < lines.size()) {
        STRVECTOR_T titles;
        SplitExtFields(titles, lines[i]);
        // The variant holds 50 titles; a longer title line must not write past them.
        if (titles.size() > static_cast<std::size_t>(ExtMaxColumns)) {
            titles.resize(ExtMaxColumns);
            h.TooManyColumns = true;
        }
        h.ExtColumnTitles = std::move(titles);
    }
    h.ExtColumnCount = static_cast<int>(h.ExtColumnTitles.size());
    return h;
}

ExtLinesRead ReadExtDataLines(const std::filesystem::path &file, std::vector<std::string> &lines,
                              TextFileRefusal *why, FileIdentity *identity) {
    lines.clear();
    std::string text;
    if (!ReadDataFileText(file, text, why, identity))
        return ExtLinesRead::NotRead;
    // The lines are counted before any is kept.
    std::size_t comments = 0, rows = 0;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::string_view line = TakeLine(rest);
        if (rows == 0 && !line.empty() && line[0] == '#')
            ++comments;
        else if (++rows > ExtMaxRows)
            return ExtLinesRead::TooManyRows;
    }
    lines.reserve(comments + rows);
    rest = text;
    while (!rest.empty())
        lines.emplace_back(TakeLine(rest));
    return ExtLinesRead::Read;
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
    std::vector<std::string_view> titles;
    ForEachExtField(line, [&titles](std::string_view f) {
        titles.push_back(f);
        return true;
    });
    const int titleCount = static_cast<int>(titles.size());
    // The first data line that does not fit the titles, and whether all data lines hold the same
    // number of fields, none of them empty (then the title line is what does not fit).
    int firstCount = -1;
    bool allAlike = true;
    std::size_t badLine = 0;
    int badCount = 0, badEmpty = -1;
    next(line); // the units
    for (std::size_t i = c + 2; next(line); ++i) {
        int n = 0, empty = -1;
        ForEachExtField(line, [&](std::string_view f) {
            if (f.empty() && empty < 0)
                empty = n;
            ++n;
            return true;
        });
        if (firstCount < 0)
            firstCount = n;
        if (n != firstCount || empty >= 0)
            allAlike = false;
        if (badLine == 0 && (n != titleCount || empty >= 0)) {
            badLine = i + 1;
            badCount = n;
            badEmpty = empty;
        }
        if (badLine != 0 && !allAlike)
            break;
    }
    if (badLine == 0)
        return {};
    const std::string file = "File <" + std::string(fileName) + ">, line ";
    const std::string check = ". Check external data file.";
    if (allAlike) {
        std::string held;
        for (int k = 0; k < titleCount && k < 10; ++k)
            held += (k ? ", " : " (") + std::string(titles[static_cast<std::size_t>(k)]);
        if (titleCount > 10)
            held += ", ...";
        if (titleCount > 0)
            held += ")";
        return "Titles and data do not match ! " + file + std::to_string(c + 1) + " holds " +
               (titleCount == 0 ? std::string("no title") : Count(titleCount, "title", "titles")) +
               held + ", the data lines " + Count(firstCount, "value", "values") + " each" + check;
    }
    const std::string where = file + std::to_string(badLine);
    if (badEmpty >= 0)
        return "Invalid data-line ! " + where + ", " + ColumnName(titles, badEmpty) + " is empty" +
               check;
    const std::string holds = " holds " + Count(badCount, "value", "values") + " for " +
                              Count(titleCount, "title", "titles") + ": ";
    if (badCount < titleCount)
        return "Invalid data-line ! " + where + holds + ColumnName(titles, badCount) +
               " is missing" + check;
    return "Invalid data-line ! " + where + holds + "column " + std::to_string(titleCount + 1) +
           " has no title" + check;
}

template <class Line>
std::string LinesFault(const std::vector<Line> &lines, std::string_view fileName) {
    std::size_t i = 0;
    return TableFault(
        [&](std::string_view &line) {
            if (i >= lines.size())
                return false;
            line = lines[i++];
            return true;
        },
        fileName);
}

} // namespace

std::string ExtTableFault(const std::vector<std::string_view> &lines, std::string_view fileName) {
    return LinesFault(lines, fileName);
}

std::string ExtTableFault(const std::vector<std::string> &lines, std::string_view fileName) {
    return LinesFault(lines, fileName);
}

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

} // namespace kv
