#include "core/base/FreeMemory.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace kv {

namespace {

std::function<std::optional<std::uint64_t>()> &Probe() {
    static std::function<std::optional<std::uint64_t>()> probe;
    return probe;
}

std::optional<std::uint64_t> ReadNumber(const char *path) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word) || word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt; // "max" (no limit), or no such file
    try {
        return std::stoull(word);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::uint64_t> MachineAvailable() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) != 0)
            continue;
        std::istringstream fields(line.substr(13));
        std::uint64_t kib = 0;
        if (fields >> kib)
            return kib * 1024;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> GroupLeft() {
    // The unified hierarchy first, then the memory controller of the older one.
    for (const auto &[limitPath, usagePath] :
         {std::pair{"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory.current"},
          std::pair{"/sys/fs/cgroup/memory/memory.limit_in_bytes",
                    "/sys/fs/cgroup/memory/memory.usage_in_bytes"}}) {
        const std::optional<std::uint64_t> limit = ReadNumber(limitPath);
        const std::optional<std::uint64_t> usage = ReadNumber(usagePath);
        if (limit && usage)
            return *limit > *usage ? *limit - *usage : 0;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint64_t> FreeMemoryBytes() {
    if (Probe())
        return Probe()();
    const std::optional<std::uint64_t> machine = MachineAvailable();
    const std::optional<std::uint64_t> group = GroupLeft();
    if (machine && group)
        return std::min(*machine, *group);
    return machine ? machine : group;
}

void SetFreeMemoryProbe(std::function<std::optional<std::uint64_t>()> probe) {
    Probe() = std::move(probe);
}

} // namespace kv
