#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/check/ZonePreparation.h"

namespace {
// A year: the set point 21.5 for twelve hours and 18 for twelve, the power 99 + the hour.
const std::filesystem::path SetpointFile =
    std::filesystem::path(KV_TEST_DATA) / "check" / "setpoints.ext";

// The set-point file with its lines from hour `from` on replaced by `lines` (and no line after).
std::filesystem::path SetpointFileWith(const std::string &name, int from,
                                       const std::vector<std::string> &lines) {
    std::ifstream in(SetpointFile, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    std::size_t at = 0;
    for (int k = 0; k < 3 + from - 1; ++k)
        at = text.find('\n', at) + 1;
    text.resize(at);
    for (const std::string &line : lines)
        text += line + "\r\n";
    const auto file = std::filesystem::temp_directory_path() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return file;
}
} // namespace

TEST(ZonePrepCooling, FollowsTheOutdoorTemperatureWithoutFallingAtTheLimit) {
    struct Case {
        Real fixed, te, teMax, dt, expected;
    };
    const Case cases[] = {
        {26, 30, 30, 8, 26}, // at the limit: the fixed set point
        {26, 32, 30, 8, 26}, // Te - dT = 24 would cool the hotter hour harder
        {26, 36, 30, 8, 28}, // Te - dT above the fixed set point
        {26, 33, 32, 6, 27}, // limit = fixed + dT: the plain rule Te - dT
        {26, 32.5L, 32, 6, 26.5L},
        {26, 41, 40, 2, 27}, // limit far above fixed + dT: rises from the fixed set point
        {26, 10, 30, 8, 26},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<double>(c.te));
        EXPECT_DOUBLE_EQ(CoolingSetpointForOutdoor(c.fixed, c.te, c.teMax, c.dt), c.expected);
    }
    // Continuous at the limit: a hair above it gives a hair above the fixed value at most.
    EXPECT_NEAR(static_cast<double>(CoolingSetpointForOutdoor(26, 30.000001L, 30, 8)), 26, 1e-5);
    EXPECT_NEAR(static_cast<double>(CoolingSetpointForOutdoor(26, 40.000001L, 40, 2)), 26, 1e-5);
}

TEST(ZonePrepExtColumn, FileValuesGiveEveryHour) {
    std::vector<Real> hourly(8760, 20);
    bool ok = true;
    std::string finding;
    EXPECT_EQ(ReadExtDataColumn(SetpointFile, 1, 3, hourly, ok,
                                kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::Read);
    EXPECT_TRUE(ok);
    EXPECT_EQ(hourly[0], 21.5L);
    EXPECT_EQ(hourly[12], 18);
    EXPECT_EQ(hourly[199], 21.5L); // hour 7 of day 9
    EXPECT_EQ(hourly[8759], 18);
    EXPECT_EQ(ReadExtDataColumn(SetpointFile, 2, 3, hourly, ok, kv::ExtRange::HeatingPower,
                                finding),
              ExtColumnRead::Read);
    EXPECT_EQ(hourly[3], 103);
    EXPECT_EQ(hourly[8759], 8859);
    EXPECT_EQ(finding, "");
}

// A file the variant's Load refuses gives no hour a value: a field that is no number, a file
// shorter or longer than a year. An invalid column or a missing file neither.
TEST(ZonePrepExtColumn, InvalidColumnsMissingFilesAndRefusedFilesChangeNothing) {
    std::vector<Real> hourly(8760, 20);
    bool ok = true;
    std::string finding;
    EXPECT_EQ(ReadExtDataColumn(SetpointFile, 3, 3, hourly, ok,
                                kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::InvalidColumn);
    EXPECT_EQ(ReadExtDataColumn(SetpointFile, -1, 3, hourly, ok,
                                kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::InvalidColumn);
    EXPECT_EQ(ReadExtDataColumn(SetpointFile.parent_path() / "none.ext", 0, 3, hourly, ok,
                                kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::NoFile);

    std::vector<std::string> noNumber;
    for (int h = 4; h <= 8760; ++h)
        noNumber.push_back(std::to_string(h) + "\t21.5\t" + (h == 4 ? "12,5" : "100"));
    std::vector<std::string> tooLong = noNumber;
    tooLong[0] = "4\t21.5\t103";
    tooLong.push_back("8761\t21.5\t100");
    const std::filesystem::path refused[] = {
        SetpointFileWith("kv_zoneprep_nonumber.ext", 4, noNumber),
        SetpointFileWith("kv_zoneprep_short.ext", 201, {}),
        SetpointFileWith("kv_zoneprep_toolong.ext", 4, tooLong),
    };
    for (const std::filesystem::path &file : refused) {
        SCOPED_TRACE(file.string());
        for (int column : {1, 2})
            EXPECT_EQ(ReadExtDataColumn(file, column, 3, hourly, ok,
                                        kv::ExtRange::HeatingSetTemperature, finding),
                      ExtColumnRead::Refused);
        std::filesystem::remove(file);
    }
    EXPECT_TRUE(ok);
    EXPECT_EQ(finding, "");
    for (Real v : hourly)
        ASSERT_EQ(v, 20);
}

TEST(ZonePrepOrder, FirstHourWithHeatingAboveCoolingIsReported) {
    std::vector<Real> heat(8760, 20), cool(8760, 26);
    EXPECT_FALSE(FirstSetpointConflict(heat, cool));
    cool[100] = 19;
    cool[200] = 19;
    EXPECT_EQ(FirstSetpointConflict(heat, cool), 100);
    EXPECT_EQ(SetpointConflictText(100),
              "Time: 100[h] : Set-temperature cooling lower than set-temperature heating");
    std::fill(cool.begin(), cool.end(), 20);
    EXPECT_FALSE(FirstSetpointConflict(heat, cool)); // equal set points pass
}
