#pragma once
// The header of an external data file: comment lines beginning with "#", then a title line (one
// title per column), a unit line, then the data lines.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Text.h"

namespace kv {

inline constexpr int ExtMaxColumns = 50;

// The most lines below the comment lines of an external data file: its title line, its unit line
// and one line for each of the 8760 hours of a year.
inline constexpr std::size_t ExtMaxRows = 8762;

enum class ExtLinesRead {
    Read,
    NotRead,     // the file is not read (`why` says why)
    TooManyRows, // more than ExtMaxRows lines below the comment lines
};

// Reads the lines of an external data file within the bound of every data file and with at most
// ExtMaxRows lines below its comment lines: a longer file (16 MB of empty lines are millions of
// lines) is refused before a string is made for each of its lines, and `lines` is left empty.
// `identity` gets what the file held.
ExtLinesRead ReadExtDataLines(const std::filesystem::path &file, std::vector<std::string> &lines,
                              TextFileRefusal *why = nullptr, FileIdentity *identity = nullptr);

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
