#pragma once
// Projects of many zones or many variants made from one project file, for the benchmarks of the
// program's time and memory against the size of a project (scale_project and the windows'
// benchmarks make them the same way).
#include <cstddef>
#include <cstdlib>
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

// The block's own line `key = value` (before its first nested block), or nullptr.
inline std::string *OwnValueLine(std::vector<std::string> &lines, const std::string &key) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string t = Trimmed(lines[i]);
        if (t.rfind("BEGIN ", 0) == 0)
            return nullptr;
        std::string own = t.substr(0, t.find('='));
        own.erase(own.find_last_not_of(" \t") + 1);
        if (own == key && t.find('=') != std::string::npos)
            return &lines[i];
    }
    return nullptr;
}

// Sets the block's own line `key = value` (kept as it is when the block has none).
inline void SetOwnValue(std::vector<std::string> &lines, const std::string &key,
                        const std::string &value) {
    if (std::string *line = OwnValueLine(lines, key))
        *line = line->substr(0, line->find('=') + 1) + " " + value;
}

inline std::string OwnValue(std::vector<std::string> &lines, const std::string &key) {
    const std::string *line = OwnValueLine(lines, key);
    return line ? Trimmed(line->substr(line->find('=') + 1)) : std::string();
}

// The identifier of the k-th copied zone: one the template's zones do not use.
inline std::string CopiedZoneId(int k) {
    static const char digits[] = "0123456789ABCDEF";
    std::string id = "5CA1E00000000000";
    for (std::size_t i = id.size(); k > 0 && i-- > 5; k /= 16)
        id[i] = digits[k % 16];
    return id;
}

// mode "--zones": the first variant of `base` with its first zone n times (names numbered), as
// one variant; "--adjacent": the same, each copied zone with an identifier of its own and the
// variant's first element between zones n times, the k-th joining copy k to copy k + 1 and the
// last joining copy n to the zone the template's element joins on its second face (a building of
// n rooms in a row with a partition between neighbours); "--variants": the first variant n times.
// 0 when written, otherwise 1 (said on standard error).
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
    const bool adjacent = mode == "--adjacent";
    std::size_t wallFirst = 0, wallLast = 0;
    if (adjacent) {
        const auto wall = FindBlock(lines, "ADJOPAK_ELEMENT", zone->second);
        if (!wall || wall->second > variant->second) {
            std::cerr << "scale_project: no element between zones after the first zone in "
                      << base << "\n";
            return 1;
        }
        wallFirst = wall->first;
        wallLast = wall->second;
    }
    std::vector<std::string> out(lines.begin(),
                                 lines.begin() + static_cast<std::ptrdiff_t>(variant->first));
    const auto copy = [&](std::size_t first, std::size_t last) {
        out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(first),
                   lines.begin() + static_cast<std::ptrdiff_t>(last));
    };
    if (mode == "--variants") {
        for (int k = 1; k <= n; ++k) {
            const auto block = Numbered(lines, variant->first, variant->second, k);
            out.insert(out.end(), block.begin(), block.end());
        }
    } else {
        copy(variant->first, zone->first);
        std::vector<std::string> zoneNames;
        for (int k = 1; k <= n; ++k) {
            auto block = Numbered(lines, zone->first, zone->second, k);
            if (adjacent) {
                SetOwnValue(block, "ZONE_ID", CopiedZoneId(k));
                zoneNames.push_back(OwnValue(block, "NAME"));
            }
            out.insert(out.end(), block.begin(), block.end());
        }
        if (!adjacent) {
            copy(zone->second + 1, variant->second + 1);
        } else {
            copy(zone->second + 1, wallFirst);
            for (int k = 1; k <= n; ++k) {
                auto block = Numbered(lines, wallFirst, wallLast, k);
                SetOwnValue(block, "ZONE1", std::to_string(k - 1));
                SetOwnValue(block, "IDZ_1", CopiedZoneId(k));
                SetOwnValue(block, "NAMEZ1", zoneNames[static_cast<std::size_t>(k - 1)]);
                if (k < n) {
                    SetOwnValue(block, "ZONE2", std::to_string(k));
                    SetOwnValue(block, "IDZ_2", CopiedZoneId(k + 1));
                    SetOwnValue(block, "NAMEZ2", zoneNames[static_cast<std::size_t>(k)]);
                } else {
                    // The zones after the first moved by the copies before them.
                    const std::string zone2 = OwnValue(block, "ZONE2");
                    if (!zone2.empty())
                        SetOwnValue(block, "ZONE2", std::to_string(std::atoi(zone2.c_str()) + n - 1));
                }
                out.insert(out.end(), block.begin(), block.end());
            }
            copy(wallLast + 1, variant->second + 1);
        }
    }
    out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(variant->second) + 1,
               lines.end());
    std::string error;
    if (!kv::WriteTextLinesAtomic(target, out, &error)) {
        std::cerr << "scale_project: can not be written: " << kv::OneLine(error) << "\n";
        return 1;
    }
    return 0;
}

} // namespace kv::scale
