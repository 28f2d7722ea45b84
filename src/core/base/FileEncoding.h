#pragma once
// The one rule by which every save of a text file that holds what the user typed (the project,
// the libraries, the external data) picks its encoding.
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/Text.h"

namespace kv {

// The encoding the file was read in, turned to UTF-8 with its mark as soon as one character of
// the lines has no place in Windows-1252, so that nothing typed comes back as "?". The readers
// recognise the mark.
inline TextEncoding SaveEncoding(const std::vector<std::string> &lines,
                                 TextEncoding read = TextEncoding::Cp1252) {
    if (read == TextEncoding::Cp1252 &&
        !std::all_of(lines.begin(), lines.end(),
                     [](const std::string &l) { return FitsCp1252(l); }))
        return TextEncoding::Utf8Bom;
    return read;
}

} // namespace kv
