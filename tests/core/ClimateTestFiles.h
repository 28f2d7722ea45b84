#pragma once
// Builds climate files for the tests in a scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/base/Numbers.h"
#include "core/base/Text.h"

namespace climatetest {

namespace fs = std::filesystem;

// A scratch folder removed at the end of the test.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() /
                ("kv_climate_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path &path() const { return path_; }
    fs::path operator/(const std::string &name) const { return path_ / name; }

private:
    fs::path path_;
};

struct HourValues {
    double te, idir, idif, rh, wind;
};

// Hour h of the synthetic year: every value differs from hour to hour, so a shifted line shows.
inline HourValues SyntheticHour(int h) {
    return {-10.0 + (h % 400) * 0.1, static_cast<double>(h % 900), static_cast<double>(h % 300),
            static_cast<double>(30 + h % 70), (h % 150) * 0.1};
}

inline std::string DataLine(int h, const HourValues &v) {
    return std::to_string(h) + "\t1\t1\t1\t" + kv::FormatFixed(v.te, 1) + "\t" +
           kv::FormatGeneral(v.idir) + "\t" + kv::FormatGeneral(v.idif) + "\t" +
           kv::FormatGeneral(v.rh) + "\t" + kv::FormatFixed(v.wind, 1);
}

// A climate file's lines with `comments` comment lines and `dataLines` hours.
inline std::vector<std::string> ClimateLines(int comments = 3, int dataLines = 8760,
                                             const std::string &lat = "LATITUDE: 48.64",
                                             const std::string &lon = "LONGITUDE: 9.96",
                                             const std::string &ref = "REFMERIDIAN: 15.0") {
    std::vector<std::string> lines = {"REFORT: Test place", lat, lon, ref};
    for (int c = 0; c < comments; ++c)
        lines.push_back(c == 0 ? "#" : "# Remark " + std::to_string(c));
    lines.push_back("TIME\tMON\tDAY\tHOUR\tTEMP\tIDIRH\tIDIFH\tHUMID\tVWIND");
    lines.push_back("[TT]\t[MM]\t[DD]\t[HH]\t[C]\t[W/m2]\t[W/m2]\t[%]\t[m/s]");
    for (int h = 0; h < dataLines; ++h)
        lines.push_back(DataLine(h, SyntheticHour(h)));
    return lines;
}

inline fs::path Write(const fs::path &file, const std::vector<std::string> &lines) {
    std::string error;
    EXPECT_TRUE(kv::WriteTextLinesAtomic(file, lines, &error)) << error;
    return file;
}

} // namespace climatetest
