#include "core/base/FreeMemory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kv {

namespace fs = std::filesystem;

namespace {

fs::path &Root() {
    static fs::path root = "/";
    return root;
}

// `path` (absolute on the system) below the root folder.
fs::path Below(const fs::path &path) { return Root() / fs::path(path).relative_path(); }

std::optional<std::uint64_t> ParseNumber(const std::string &word) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt; // "max" or "unlimited": no limit
    try {
        return std::stoull(word);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::uint64_t> ReadNumber(const fs::path &file) {
    std::ifstream in(file);
    std::string word;
    if (!(in >> word))
        return std::nullopt;
    return ParseNumber(word);
}

// The number after `key` on the first line that starts with it ("MemAvailable:", "VmSize:",
// "inactive_file "), times `unit`.
std::optional<std::uint64_t> ReadKeyed(const fs::path &file, const std::string &key,
                                       std::uint64_t unit = 1) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) != 0)
            continue;
        std::istringstream fields(line.substr(key.size()));
        std::string word;
        fields >> word;
        const std::optional<std::uint64_t> n = ParseNumber(word);
        return n ? std::optional<std::uint64_t>(*n * unit) : std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> Words(const std::string &line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool ListHolds(const std::string &commaList, const std::string &name) {
    std::istringstream in(commaList);
    for (std::string item; std::getline(in, item, ',');)
        if (item == name)
            return true;
    return false;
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
    std::ifstream in(Below("/proc/self/mountinfo"));
    for (std::string line; std::getline(in, line);) {
        const std::size_t dash = line.find(" - ");
        if (dash == std::string::npos)
            continue;
        const std::vector<std::string> head = Words(line.substr(0, dash));
        const std::vector<std::string> tail = Words(line.substr(dash + 3));
        if (head.size() < 5 || tail.empty())
            continue;
        if (tail[0] == "cgroup2" && !seenUnified) {
            unified.MountRoot = head[3];
            unified.MountPoint = Below(head[4]);
            seenUnified = true;
        } else if (tail[0] == "cgroup" && tail.size() >= 3 && ListHolds(tail[2], "memory") &&
                   !seenLegacy) {
            legacy.MountRoot = head[3];
            legacy.MountPoint = Below(head[4]);
            seenLegacy = true;
        }
    }
    if (!seenUnified) {
        unified.MountRoot = "/";
        unified.MountPoint = fs::exists(Below("/sys/fs/cgroup/cgroup.controllers"))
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
    // A group outside the mount's top (a container that sees only its own) is read at the top.
    const std::string group = h.Group.generic_string(), root = h.MountRoot.generic_string();
    if (root == "/" || group == root || group.rfind(root + "/", 0) == 0)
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
    std::ifstream in(Below("/proc/self/cgroup"));
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string id = line.substr(0, first);
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const fs::path group = line.substr(second + 1);
        if (id == "0" && controllers.empty()) {
            unified.Group = group;
            inUnified = true;
        } else if (ListHolds(controllers, "memory")) {
            legacy.Group = group;
            inLegacy = true;
        }
    }
    std::optional<FreeMemory> least;
    for (const Hierarchy *h : {&unified, &legacy}) {
        if (!(h->Unified ? inUnified : inLegacy))
            continue;
        const std::vector<fs::path> folders = GroupFolders(*h);
        for (const fs::path &folder : folders) {
            if (h->Unified)
                TakeLeast(least,
                          LeftBelow(ReadNumber(folder / "memory.max"),
                                    ReadNumber(folder / "memory.current"),
                                    ReadKeyed(folder / "memory.stat", "inactive_file ")),
                          MemoryLimit::ControlGroup);
            else
                TakeLeast(least,
                          LeftBelow(ReadNumber(folder / "memory.limit_in_bytes"),
                                    ReadNumber(folder / "memory.usage_in_bytes"),
                                    ReadKeyed(folder / "memory.stat", "total_inactive_file ")),
                          MemoryLimit::ControlGroup);
        }
        // The older hierarchy sums the limits above the group into one figure of its own.
        if (!h->Unified && !folders.empty())
            TakeLeast(
                least,
                LeftBelow(ReadKeyed(folders.front() / "memory.stat", "hierarchical_memory_limit "),
                          ReadNumber(folders.front() / "memory.usage_in_bytes"),
                          ReadKeyed(folders.front() / "memory.stat", "total_inactive_file ")),
                MemoryLimit::ControlGroup);
    }
    return least ? std::optional<std::uint64_t>(least->Bytes) : std::nullopt;
}

std::optional<std::uint64_t> AddressSpaceLeft() {
    std::ifstream in(Below("/proc/self/limits"));
    std::optional<std::uint64_t> limit;
    for (std::string line; std::getline(in, line);) {
        const std::string key = "Max address space";
        if (line.rfind(key, 0) == 0) {
            const std::vector<std::string> words = Words(line.substr(key.size()));
            if (!words.empty())
                limit = ParseNumber(words[0]); // the soft limit; "unlimited" gives none
        }
    }
    const std::optional<std::uint64_t> mapped =
        ReadKeyed(Below("/proc/self/status"), "VmSize:", 1024);
    if (!limit || !mapped)
        return std::nullopt;
    return *limit > *mapped ? *limit - *mapped : 0;
}

} // namespace

std::optional<FreeMemory> FreeMemoryOfProcess() {
    std::optional<FreeMemory> least;
    TakeLeast(least, ReadKeyed(Below("/proc/meminfo"), "MemAvailable:", 1024),
              MemoryLimit::Machine);
    TakeLeast(least, GroupLeft(), MemoryLimit::ControlGroup);
    TakeLeast(least, AddressSpaceLeft(), MemoryLimit::AddressSpace);
    return least;
}

void SetSystemRoot(fs::path root) { Root() = root.empty() ? fs::path("/") : std::move(root); }

} // namespace kv
