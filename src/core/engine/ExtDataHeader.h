#pragma once
// The header of an external data file: comment lines beginning with "#", then a title line (one
// title per column), a unit line, then the data lines.
#include <string>
#include <vector>

namespace kv {

inline constexpr int ExtMaxColumns = 50;

struct ExtFileHeader {
    int ExtColumnCount = 0;                   // titles kept (at most 50)
    int ExtHeaderLines = 0;                   // index of the first data line: comment lines + 2
    std::vector<std::string> ExtColumnTitles; // ExtColumnCount titles, in column order
    int CommentLines = 0;
    bool TooManyColumns = false; // the title line held more than 50 titles; the rest are dropped
};

// Reads the header from the lines of the file. The first line that does not begin with "#" is
// the title line, an empty line too; it is split at runs of tabs and blanks. A file of comment
// lines only has no titles.
ExtFileHeader ReadExtFileHeader(const std::vector<std::string> &lines);

} // namespace kv
