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
        SplitFields(titles, lines[i]);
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

} // namespace kv
