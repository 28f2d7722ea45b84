#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/platform/ScriptedUiPort.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneCalculate.h"
#include "core/zone/ZoneSchedules.h"

namespace {

// Positions in the zone record's comfort block (the order of the standard's program).
constexpr int ComfortPmvIndex = 21;
constexpr int ComfortPpdIndex = 22;

S_Data_Zone Zone() {
    S_Data_Zone z;
    z.a_TRM = 0.8L;
    return z;
}

// A week of outdoor temperatures repeated over the year: 10 degrees, with 36 at noon and 32 at
// 13:00 on the third day of every week, and exactly the limit 30 at 14:00.
void WeekClimate(TVariantData &variant) {
    for (std::size_t h = 0; h < variant.VarData.Climate.size(); ++h) {
        const int inWeek = static_cast<int>(h % 168);
        Real te = 10;
        if (inWeek == 2 * 24 + 11)
            te = 36;
        if (inWeek == 2 * 24 + 12)
            te = 32;
        if (inWeek == 2 * 24 + 13)
            te = 30;
        variant.VarData.Climate.Mutable()[h].Te = te;
    }
}

} // namespace

TEST(ZonePrepZone, SetPointsOverAWeekFromSchedulesFixedValuesAndTheOutdoorRule) {
    TVariantData variant;
    WeekClimate(variant);
    S_Data_Zone z = Zone();
    // Heating from two schedule lines: 20 all the time plus 1 from 7 to 22 o'clock on days 1 to 5.
    z.TThNumLines = ConvertZoneSchedule({{"1", "24", "1", "7", "1", "53", "20", "", ""},
                                         {"7", "22", "1", "5", "1", "53", "1", "", ""}});
    z.CHK_TTC = 1;
    z.TZC = 26;
    z.CHK_TCTE = 1;
    z.TEMAX = 30;
    z.DT = 8;
    CalculateZone(0, z, &variant);
    for (int week : {0, 30}) {
        for (int hour = 0; hour < 168; ++hour) {
            const int h = week * 168 + hour;
            const bool workday = hour / 24 < 5;
            const int clock = hour % 24;
            ASSERT_EQ(z.HeatSetPoint[h], workday && clock >= 6 && clock <= 21 ? 21 : 20) << h;
            const int third = 2 * 24;
            const Real cooling = hour == third + 11 ? 28 : 26; // 36 - 8; 32 and 30 keep 26
            ASSERT_EQ(z.CoolSetPoint[h], cooling) << h;
        }
    }
}

TEST(ZonePrepZone, ExternalColumnsGiveEveryHourAndAFileTheLoadRefusesNone) {
    const std::filesystem::path year =
        std::filesystem::path(KV_TEST_DATA) / "check" / "setpoints.ext";
    TVariantData variant;
    variant.EXT_FILE = year.string();
    variant.VarData.ExtFileInUse = 1;
    variant.VarData.ExtHeaderLines = 3;
    variant.VarData.ExtColumnCount = 3;
    S_Data_Zone z = Zone();
    z.CHK_TTH = 1;
    z.TZH = 20;
    z.CHK_EXT_H = 1;
    z.COLFILE_H = 1;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.ExtFileValuesValid, 1);
    EXPECT_EQ(z.HeatSetPoint[0], 21.5L);
    EXPECT_EQ(z.HeatSetPoint[12], 18);
    EXPECT_EQ(z.HeatSetPoint[200], 21.5L);
    EXPECT_EQ(z.HeatSetPoint[8759], 18);
    z.CHK_EXT_HP = 1;
    z.COLFILE_HP = 2;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.AddHeatPower[3], 103);

    // The power column holds "12,5" in hour 4: the Load refuses the file, and no hour of any
    // column is taken from it (the check of the variant names the file).
    std::ifstream in(year, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    text.replace(text.find("\t103\r\n"), 5, "\t12,5");
    const auto broken = std::filesystem::temp_directory_path() / "kv_zoneprep_broken.ext";
    std::ofstream(broken, std::ios::binary | std::ios::trunc) << text;
    variant.EXT_FILE = broken.string();
    CalculateZone(0, z, &variant);
    std::filesystem::remove(broken);
    EXPECT_EQ(z.HeatSetPoint[0], 20);
    EXPECT_TRUE(z.AddHeatPower.empty()); // no power in any hour
    EXPECT_EQ(z.ExtFileValuesValid, 1);

    // A column beyond the file's titles is never read: the fixed value stays.
    variant.EXT_FILE = year.string();
    z.CHK_EXT_HP = 0;
    z.COLFILE_H = 3;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.HeatSetPoint[0], 20);
    EXPECT_EQ(z.ExtFileValuesValid, 1);
}

TEST(ZonePrepZone, ComfortOfTheStandardsExampleAndTheFailureMarker) {
    TVariantData variant;
    S_Data_Zone z = Zone();
    z.CHK_TC = 1;
    z.ZT = z.TR = 22;
    z.RH = 60;
    z.VEL = 0.1L;
    z.MET = 1.2L;
    z.WME = 0;
    z.CLO = 0.5L;
    z.CLO_HP = 1.0L;
    z.CLO_CP = 0.3L;
    z.T_LT_TZ = 20;
    z.T_GT_TZ = 26;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.DesignClo, 0.5L);
    EXPECT_NEAR(static_cast<double>(z.ComfortConstants[ComfortPmvIndex]), -0.75, 0.01);
    EXPECT_EQ(std::lround(static_cast<double>(z.ComfortConstants[ComfortPpdIndex])), 17);

    // Below "T<TZ" the design point wears the heating-period clothing; the entered standard
    // clothing stays, for the run's steps to choose from.
    z.ZT = 19;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.DesignClo, 1.0L);
    EXPECT_EQ(z.CLO, 0.5L);

    // Very heavy clothing in still air: the iteration does not settle.
    z.CLO = z.CLO_HP = 40;
    z.VEL = 0;
    z.ZT = z.TR = 22;
    z.RH = 50;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.ComfortConstants[ComfortPmvIndex], 9.9L);
    EXPECT_EQ(z.ComfortConstants[ComfortPpdIndex], 999.9L);
}

TEST(ZonePrepZone, DinValuesFollowZoneTypeAndRegion) {
    TVariantData variant;
    variant.VarData.ClimateRegion = 2;
    S_Data_Zone z = Zone();
    z.ZONE_TYPE = 1;
    z.CLIMATE_T = 30;
    z.MAX_OTH = 10;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.CLIMATE_T, 27);
    EXPECT_EQ(z.MAX_OTH, 1200);
    z.ZONE_TYPE = 0;
    z.MAX_OTH = 10;
    CalculateZone(0, z, &variant);
    EXPECT_EQ(z.MAX_OTH, 10);
}
