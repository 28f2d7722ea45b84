#pragma once
// Projects of many zones or many variants made from one project file, for the benchmarks of the
// program's time and memory against the size of a project (scale_project and the windows'
// benchmarks make them the same way).
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Text.h"

namespace kv::scale {

inline std::string Trimmed(const std::string &line) {
    const std::size_t b = line.find_first_not_of(" \t");
    return b == std::string::npos ? std::string() : line.substr(b);
}

// Lines [first, last] of the block that the line `BEGIN keyword` at or after `from` opens, the
// END at the same indentation closing it.
inline std::optional<std::pair<std::size_t, std::size_t>>
FindBlock(const std::vector<std::string> &lines, const std::string &keyword, std::size_t from) {
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (Trimmed(lines[i]) != "BEGIN " + keyword)
            continue;
        const std::string indent = lines[i].substr(0, lines[i].find('B'));
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            if (lines[j] == indent + "END " + keyword)
                return std::make_pair(i, j);
        return std::nullopt;
    }
    return std::nullopt;
}

// The block's lines with " k" appended to the block's own name (its first NAME line).
inline std::vector<std::string> Numbered(const std::vector<std::string> &lines, std::size_t first,
                                         std::size_t last, int k) {
    std::vector<std::string> out(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                 lines.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    for (std::string &line : out)
        if (Trimmed(line).rfind("NAME", 0) == 0) {
            line += " " + std::to_string(k);
            break;
        }
    return out;
}

// mode "--zones": the first variant of `base` with its first zone n times (names numbered), as
// one variant; "--variants": the first variant n times. 0 when written, otherwise 1 (said on
// standard error).
inline int Make(const std::string &mode, int n, const std::filesystem::path &base,
                const std::filesystem::path &target) {
    std::vector<std::string> lines;
    if (!kv::ReadTextLines(base, lines)) {
        std::cerr << "scale_project: " << base << " can not be read\n";
        return 1;
    }
    const auto variant = FindBlock(lines, "VARIANT", 0);
    const auto zone = variant ? FindBlock(lines, "NODE_ZONE", variant->first) : std::nullopt;
    if (!variant || !zone || zone->second > variant->second) {
        std::cerr << "scale_project: no variant with a zone in " << base << "\n";
        return 1;
    }
    std::vector<std::string> out(lines.begin(),
                                 lines.begin() + static_cast<std::ptrdiff_t>(variant->first));
    if (mode == "--variants") {
        for (int k = 1; k <= n; ++k) {
            const auto block = Numbered(lines, variant->first, variant->second, k);
            out.insert(out.end(), block.begin(), block.end());
        }
    } else {
        out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(variant->first),
                   lines.begin() + static_cast<std::ptrdiff_t>(zone->first));
        for (int k = 1; k <= n; ++k) {
            const auto block = Numbered(lines, zone->first, zone->second, k);
            out.insert(out.end(), block.begin(), block.end());
        }
        out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(zone->second) + 1,
                   lines.begin() + static_cast<std::ptrdiff_t>(variant->second) + 1);
    }
    out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(variant->second) + 1,
               lines.end());
    std::string error;
    if (!kv::WriteTextLinesAtomic(target, out, &error)) {
        std::cerr << "scale_project: " << target << " can not be written: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace kv::scale
