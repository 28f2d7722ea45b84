#include "core/base/FreeMemory.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "core/base/Text.h"

namespace kv {

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t MaxFigure = std::numeric_limits<std::uint64_t>::max();

fs::path &Root() {
    static fs::path root = "/";
    return root;
}

// `path` (absolute on the system) below the root folder.
fs::path Below(const fs::path &path) { return Root() / fs::path(path).relative_path(); }

// The text of a file of the system, read as it is: these files are small, generated on reading,
// and read a few times a run. A file that cannot be opened or read (none there, no right, a link
// that loops) gives none; a file longer than any of them is read no further.
std::optional<std::string> ReadSystemFile(const fs::path &file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    constexpr std::size_t MaxBytes = std::size_t{1} << 20;
    std::string text;
    char chunk[4096];
    bool failed = false;
    while (text.size() < MaxBytes) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return text;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words of `line` between blanks.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Calls `fn` with each line of `text`, without its end, until it returns true.
template <class Fn> void ForEachLine(std::string_view text, Fn fn) {
    while (!text.empty())
        if (fn(TakeLine(text)))
            return;
}

// A count in decimal digits; "max" or "unlimited" say there is no limit and give none. A figure
// beyond what the count can hold is the most it can hold: no limit in practice.
std::optional<std::uint64_t> ParseNumber(std::string_view word) {
    if (word.empty())
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (n > (MaxFigure - digit) / 10)
            return MaxFigure;
        n = n * 10 + digit;
    }
    return n;
}

std::uint64_t Times(std::uint64_t n, std::uint64_t unit) {
    return unit != 0 && n > MaxFigure / unit ? MaxFigure : n * unit;
}

// The first word of the file as a count.
std::optional<std::uint64_t> ReadNumber(const fs::path &file) {
    const std::optional<std::string> text = ReadSystemFile(file);
    if (!text)
        return std::nullopt;
    const std::vector<std::string_view> words = Words(*text);
    return words.empty() ? std::nullopt : ParseNumber(words.front());
}

// The number after `key` on the first line that starts with it ("MemAvailable:", "VmSize:",
// "inactive_file "), times `unit`.
std::optional<std::uint64_t> KeyedIn(std::string_view text, std::string_view key,
                                     std::uint64_t unit = 1) {
    std::optional<std::uint64_t> n;
    ForEachLine(text, [&](std::string_view line) {
        if (line.substr(0, key.size()) != key)
            return false;
        const std::vector<std::string_view> words = Words(line.substr(key.size()));
        if (!words.empty())
            if (const std::optional<std::uint64_t> v = ParseNumber(words.front()))
                n = Times(*v, unit);
        return true;
    });
    return n;
}

std::optional<std::uint64_t> ReadKeyed(const fs::path &file, std::string_view key,
                                       std::uint64_t unit = 1) {
    const std::optional<std::string> text = ReadSystemFile(file);
    return text ? KeyedIn(*text, key, unit) : std::nullopt;
}

bool ListHolds(std::string_view commaList, std::string_view name) {
    while (true) {
        const std::size_t comma = commaList.find(',');
        if (commaList.substr(0, comma) == name)
            return true;
        if (comma == std::string_view::npos)
            return false;
        commaList.remove_prefix(comma + 1);
    }
}

// A path of mountinfo, which writes a blank, a tab, a line end and a backslash in it as a
// backslash and three octal digits ("\040").
std::string Unescaped(std::string_view field) {
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(field[i + 1]) &&
            octal(field[i + 2]) && octal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

bool Exists(const fs::path &path) {
    // A link that loops or a folder that cannot be searched is as good as none.
    std::error_code error;
    return fs::exists(path, error) && !error;
}

// A memory controller's hierarchy: where it is mounted, which of its groups the mount shows at
// its top, and the process's own group in it.
struct Hierarchy {
    bool Unified = false;
    fs::path MountPoint, MountRoot, Group;
};

// From /proc/self/mountinfo; where it says nothing, the usual places.
void FindMounts(Hierarchy &unified, Hierarchy &legacy) {
    bool seenUnified = false, seenLegacy = false;
    const std::string text = ReadSystemFile(Below("/proc/self/mountinfo")).value_or(std::string());
    ForEachLine(text, [&](std::string_view line) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string_view::npos)
            return false;
        const std::vector<std::string_view> head = Words(line.substr(0, dash));
        const std::vector<std::string_view> tail = Words(line.substr(dash + 3));
        if (head.size() < 5 || tail.empty())
            return false;
        if (tail[0] == "cgroup2" && !seenUnified) {
            unified.MountRoot = Unescaped(head[3]);
            unified.MountPoint = Below(Unescaped(head[4]));
            seenUnified = true;
        } else if (tail[0] == "cgroup" && tail.size() >= 3 && ListHolds(tail[2], "memory") &&
                   !seenLegacy) {
            legacy.MountRoot = Unescaped(head[3]);
            legacy.MountPoint = Below(Unescaped(head[4]));
            seenLegacy = true;
        }
        return seenUnified && seenLegacy;
    });
    if (!seenUnified) {
        unified.MountRoot = "/";
        unified.MountPoint = Exists(Below("/sys/fs/cgroup/cgroup.controllers"))
                                 ? Below("/sys/fs/cgroup")
                                 : Below("/sys/fs/cgroup/unified");
    }
    if (!seenLegacy) {
        legacy.MountRoot = "/";
        legacy.MountPoint = Below("/sys/fs/cgroup/memory");
    }
}

// The folders of the process's group and of every group above it that the mount shows.
std::vector<fs::path> GroupFolders(const Hierarchy &h) {
    fs::path relative;
    // A group outside the mount's top (a container that sees only its own, which the system
    // writes with ".." from the container's top) is read at the top: no folder is looked for
    // above the mount.
    bool climbs = false;
    for (const fs::path &part : h.Group)
        climbs = climbs || part == "..";
    const std::string group = h.Group.generic_string(), root = h.MountRoot.generic_string();
    if (!climbs && (root == "/" || group == root || group.rfind(root + "/", 0) == 0))
        relative = fs::path(group.substr(root == "/" ? 0 : root.size())).relative_path();
    std::vector<fs::path> folders;
    for (fs::path p = relative;; p = p.parent_path()) {
        folders.push_back(p.empty() ? h.MountPoint : h.MountPoint / p);
        if (p.empty())
            break;
    }
    return folders;
}

// What a group's limit leaves: the limit less what the group holds that the system cannot drop
// before it reaches the limit (its usage less its inactive file cache).
std::optional<std::uint64_t> LeftBelow(std::optional<std::uint64_t> limit,
                                       std::optional<std::uint64_t> usage,
                                       std::optional<std::uint64_t> inactiveFile) {
    if (!limit || !usage)
        return std::nullopt;
    const std::uint64_t held = *usage - std::min(*usage, inactiveFile.value_or(0));
    return *limit > held ? *limit - held : 0;
}

void TakeLeast(std::optional<FreeMemory> &least, std::optional<std::uint64_t> bytes,
               MemoryLimit limit) {
    if (bytes && (!least || *bytes < least->Bytes))
        least = FreeMemory{*bytes, limit};
}

std::optional<std::uint64_t> GroupLeft() {
    Hierarchy unified, legacy;
    unified.Unified = true;
    FindMounts(unified, legacy);
    bool inUnified = false, inLegacy = false;
    const std::string groups = ReadSystemFile(Below("/proc/self/cgroup")).value_or(std::string());
    ForEachLine(groups, [&](std::string_view line) {
        const std::size_t first = line.find(':');
        const std::size_t second =
            first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            return false;
        const std::string_view id = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const fs::path group = std::string(line.substr(second + 1));
        if (id == "0" && controllers.empty()) {
            unified.Group = group;
            inUnified = true;
        } else if (ListHolds(controllers, "memory")) {
            legacy.Group = group;
            inLegacy = true;
        }
        return false;
    });
    std::optional<FreeMemory> least;
    for (const Hierarchy *h : {&unified, &legacy}) {
        if (!(h->Unified ? inUnified : inLegacy))
            continue;
        const std::vector<fs::path> folders = GroupFolders(*h);
        for (const fs::path &folder : folders) {
            const std::optional<std::string> stat = ReadSystemFile(folder / "memory.stat");
            const std::string_view statText = stat ? std::string_view(*stat) : std::string_view();
            if (h->Unified)
                TakeLeast(least,
                          LeftBelow(ReadNumber(folder / "memory.max"),
                                    ReadNumber(folder / "memory.current"),
                                    KeyedIn(statText, "inactive_file ")),
                          MemoryLimit::ControlGroup);
            else
                TakeLeast(least,
                          LeftBelow(ReadNumber(folder / "memory.limit_in_bytes"),
                                    ReadNumber(folder / "memory.usage_in_bytes"),
                                    KeyedIn(statText, "total_inactive_file ")),
                          MemoryLimit::ControlGroup);
            // The older hierarchy sums the limits above the group into one figure of its own.
            if (!h->Unified && folder == folders.front())
                TakeLeast(least,
                          LeftBelow(KeyedIn(statText, "hierarchical_memory_limit "),
                                    ReadNumber(folder / "memory.usage_in_bytes"),
                                    KeyedIn(statText, "total_inactive_file ")),
                          MemoryLimit::ControlGroup);
        }
    }
    return least ? std::optional<std::uint64_t>(least->Bytes) : std::nullopt;
}

std::optional<std::uint64_t> AddressSpaceLeft(std::uint64_t mappedForReuse) {
    std::optional<std::uint64_t> limit;
    const std::string limits = ReadSystemFile(Below("/proc/self/limits")).value_or(std::string());
    ForEachLine(limits, [&](std::string_view line) {
        constexpr std::string_view key = "Max address space";
        if (line.substr(0, key.size()) != key)
            return false;
        const std::vector<std::string_view> words = Words(line.substr(key.size()));
        if (!words.empty())
            limit = ParseNumber(words[0]); // the soft limit; "unlimited" gives none
        return true;
    });
    if (!limit)
        return std::nullopt;
    const std::optional<std::uint64_t> mapped =
        ReadKeyed(Below("/proc/self/status"), "VmSize:", 1024);
    if (!mapped)
        return std::nullopt;
    // What the process holds mapped for its own reuse counts as free within the limit.
    const std::uint64_t held = *mapped - std::min(*mapped, mappedForReuse);
    return *limit > held ? *limit - held : 0;
}

} // namespace

std::vector<FreeMemory> FreeMemoryByLimit(std::uint64_t mappedForReuse) {
    // A laid-out system stands for another process, whose mapping holds nothing of this one's.
    if (Root() != fs::path("/"))
        mappedForReuse = 0;
    std::vector<FreeMemory> left;
    const auto take = [&left](std::optional<std::uint64_t> bytes, MemoryLimit limit) {
        if (bytes)
            left.push_back(FreeMemory{*bytes, limit});
    };
    take(ReadKeyed(Below("/proc/meminfo"), "MemAvailable:", 1024), MemoryLimit::Machine);
    take(GroupLeft(), MemoryLimit::ControlGroup);
    take(AddressSpaceLeft(mappedForReuse), MemoryLimit::AddressSpace);
    return left;
}

std::optional<FreeMemory> FreeMemoryOfProcess(std::uint64_t mappedForReuse) {
    std::optional<FreeMemory> least;
    for (const FreeMemory &free : FreeMemoryByLimit(mappedForReuse))
        TakeLeast(least, free.Bytes, free.Limit);
    return least;
}

void SetSystemRoot(fs::path root) { Root() = root.empty() ? fs::path("/") : std::move(root); }

} // namespace kv
