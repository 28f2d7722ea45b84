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

} // namespace kv
