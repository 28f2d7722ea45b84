#pragma once
// The one rule by which every save of a text file that holds what the user typed (the project,
// the libraries, the external data) picks its encoding.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/base/WorkClock.h"

namespace kv {

// The encoding the file was read in, turned to UTF-8 with its mark as soon as one character of
// the lines has no place in Windows-1252, so that nothing typed comes back as "?". The readers
// recognise the mark. `pieceDone` is called between pieces of WorkLinesPerPiece lines.
inline TextEncoding SaveEncoding(const std::vector<std::string> &lines,
                                 TextEncoding read = TextEncoding::Cp1252,
                                 const std::function<void()> &pieceDone = {}) {
    if (read != TextEncoding::Cp1252)
        return read;
    std::size_t n = 0;
    for (const std::string &l : lines) {
        if (!FitsCp1252(l))
            return TextEncoding::Utf8Bom;
        if (pieceDone && ++n % WorkLinesPerPiece == 0)
            pieceDone();
    }
    return read;
}

} // namespace kv
