#pragma once
// Shared by the fuzz targets: a scratch file per process and a hard stop on a broken property.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fuzz {

namespace fs = std::filesystem;

// A folder of this process's own, in memory where the system has it.
inline const fs::path &ScratchFolder() {
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path p = base / ("kv_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

inline void WriteFile(const fs::path &p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text's lines (its last line break taken off) with the data lines from `first` on repeated
// up to a whole year, so that the fuzzer reaches the values of the hours and not only the count
// of the lines. The text as it is when there are no data lines.
inline std::string RepeatToYear(const std::string &text, const std::vector<std::string> &lines,
                                std::size_t first) {
    if (lines.size() <= first)
        return text;
    std::string out;
    for (std::size_t i = 0; i < first; ++i)
        out += lines[i] + '\n';
    const std::size_t body = lines.size() - first;
    for (std::size_t h = 0; h < 8760; ++h)
        out += lines[first + h % body] + '\n';
    return out;
}

// A property that must hold for every input failed: report and stop, so the fuzzer keeps the
// input as a finding.
[[noreturn]] inline void Broken(const char *what, const std::string &detail = {}) {
    std::fprintf(stderr, "fuzz property broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace fuzz
