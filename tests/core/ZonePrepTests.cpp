#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/check/ZonePreparation.h"

namespace {
const std::filesystem::path SetpointFile =
    std::filesystem::path(KV_TEST_DATA) / "check" / "setpoints200.ext";
// The file's first data line: one comment line, the title and the unit line.
constexpr int FirstDataLine = 3;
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

TEST(ZonePrepExtColumn, FileValuesReplaceTheFirstHoursOnly) {
    std::vector<Real> hourly(8760, 20);
    bool ok = true;
    std::string finding;
    EXPECT_EQ(ReadExtDataColumn(SetpointFile, FirstDataLine, 1, 3, hourly, ok,
                                kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::Read);
    EXPECT_TRUE(ok);
    EXPECT_EQ(hourly[0], 21.5L);
    EXPECT_EQ(hourly[12], 18);
    EXPECT_EQ(hourly[199], 21.5L); // hour 7 of day 9
    EXPECT_EQ(hourly[200], 20);
    EXPECT_EQ(hourly[8759], 20);
}

TEST(ZonePrepExtColumn, AFieldThatIsNoNumberGivesZeroAndClearsTheMark) {
    std::vector<Real> hourly(8760, 0);
    bool ok = true;
    std::string finding;
    ReadExtDataColumn(SetpointFile, FirstDataLine, 2, 3, hourly, ok,
                      kv::ExtRange::HeatingSetTemperature, finding);
    EXPECT_FALSE(ok);
    EXPECT_EQ(hourly[2], 102);
    EXPECT_EQ(hourly[3], 0); // "12,5"
    EXPECT_EQ(hourly[4], 104);
}

TEST(ZonePrepExtColumn, InvalidColumnsMissingFilesAndOversizedFilesChangeNothing) {
    std::vector<Real> hourly(8760, 20);
    bool ok = true;
    std::string finding;
    EXPECT_EQ(ReadExtDataColumn(SetpointFile, FirstDataLine, 3, 3, hourly, ok,
                                kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::InvalidColumn);
    EXPECT_EQ(ReadExtDataColumn(SetpointFile, FirstDataLine, -1, 3, hourly, ok,
                                kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::InvalidColumn);
    EXPECT_EQ(ReadExtDataColumn(SetpointFile.parent_path() / "none.ext", FirstDataLine, 0, 3,
                                hourly, ok, kv::ExtRange::HeatingSetTemperature, finding),
              ExtColumnRead::NoFile);

    const auto tooLong = std::filesystem::temp_directory_path() / "kv_zoneprep_toolong.ext";
    {
        std::ofstream out(tooLong, std::ios::binary);
        out << "T\r\n[C]\r\n";
        for (int k = 0; k < 8761; ++k)
            out << "5\r\n";
    }
    EXPECT_EQ(ReadExtDataColumn(tooLong, 2, 0, 1, hourly, ok, kv::ExtRange::HeatingSetTemperature,
                                finding),
              ExtColumnRead::TooManyLines);
    std::filesystem::remove(tooLong);
    EXPECT_TRUE(ok);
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
