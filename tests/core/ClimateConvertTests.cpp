/*
 * Turns generated hourly CSV years into climate files and sky temperature files and checks the
 * text that comes out as well as the values read back from it. The generated years follow simple
 * formulas of the hour, so an expected value can be recomputed for each hour. The converters
 * return either the finished lines or an error naming the CSV line. Converted years also pass
 * through the climate load, which shows that writer and reader agree on the layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ClimateTestFiles.h"
#include "core/engine/ClimateConvert.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/ExtDataHeader.h"

using namespace climatetest;

namespace {

struct CsvHour {
    double te, rh, wind, beam, diffuse;
};

// The values repeat with periods of 97, 81, 53, 611 and 37 hours, so a shifted hour or a swapped
// column shows. Temperatures run from -15.04 to 20.48 and humidity from 20 to 99.2. The beam is
// zero outside hours 8 to 15.
CsvHour CsvValues(int h) {
    return {-0.04 + (h % 97) * 0.37 - 15, 20 + (h % 81) * 0.99, (h % 53) * 0.26,
            (h % 24 >= 8 && h % 24 < 16) ? (h % 611) * 1.05 : 0.0,
            (h % 24 >= 7) ? (h % 37) * 7.45 : 0.0};
}

std::vector<std::string> Csv(int hours = 8760) {
    std::vector<std::string> lines = {"# Test year", "#   second comment line",
                                      "hour_index,temp_C,rel_humidity_pct,wind_speed_ms,"
                                      "beam_horizontal_W_m2,diffuse_horizontal_W_m2"};
    for (int h = 0; h < hours; ++h) {
        const CsvHour v = CsvValues(h);
        lines.push_back(std::to_string(h) + "," + kv::FormatFixed(v.te, 2) + "," +
                        kv::FormatFixed(v.rh, 2) + "," + kv::FormatFixed(v.wind, 2) + "," +
                        kv::FormatFixed(v.beam, 1) + "," + kv::FormatFixed(v.diffuse, 1));
    }
    return lines;
}

kv::ClimateConvertOptions Options() {
    kv::ClimateConvertOptions o;
    o.Location = "Test place";
    // More decimals than the file keeps: the header shows 48.64 and 9.96.
    o.Latitude = 48.642;
    o.Longitude = 9.958;
    o.Remarks = {"PVGIS (c) European Union, 2001-2023"};
    return o;
}

} // namespace

TEST(ClimateConvert, WritesHeaderCommentsTitlesAndTheWritersNumberFormats) {
    auto r = kv::ConvertHourlyCsv(Csv(), Options());
    ASSERT_TRUE(r.Ok()) << r.Error;
    const auto &L = r.Lines;
    EXPECT_EQ(L[0], "REFORT: Test place");
    EXPECT_EQ(L[1], "LATITUDE: 48.64");
    EXPECT_EQ(L[2], "LONGITUDE: 9.96");
    EXPECT_EQ(L[3], "REFMERIDIAN: 15.0");
    EXPECT_EQ(L[4], "#");
    EXPECT_EQ(L[5], "# Remarks:");
    EXPECT_EQ(L[6], "# Kalvendor-MORAVEL Climate Data File");
    EXPECT_EQ(L[7], "# PVGIS (c) European Union, 2001-2023");
    EXPECT_NE(std::find(L.begin(), L.end(), "# Test year"), L.end());
    EXPECT_NE(std::find(L.begin(), L.end(), "#   second comment line"), L.end());

    // The two title rows stand directly before the data, so they are found from here whatever the
    // number of comment lines.
    const std::size_t first = kv::ClimateFirstDataLine(L);
    EXPECT_EQ(L[first - 2], "TIME\tMON\tDAY\tHOUR\tTEMP\tIDIRH\tIDIFH\tHUMID\tVWIND");
    EXPECT_EQ(L[first - 1], "[TT]\t[MM]\t[DD]\t[HH]\t[C]\t[W/m2]\t[W/m2]\t[%]\t[m/s]");
    ASSERT_EQ(L.size(), first + 8760);
    EXPECT_TRUE(kv::HasClimateLineCount(L));
    // Hour 0: -15.04 degC, 20.00 %, 0.00 m/s, night.
    EXPECT_EQ(L[first], "0\t1\t1\t1\t-15.0\t0\t0\t20\t0.0");
    struct Case {
        int hour;
        const char *date; // MON DAY HOUR
    };
    // TIME counts from 0 but HOUR from 1 to 24, so TIME 23 is still the first day. Hour 59 * 24 =
    // 1416 opens March because the year has 365 days.
    const Case cases[] = {{23, "1\t1\t24"},
                          {24, "1\t2\t1"},
                          {31 * 24, "2\t1\t1"},
                          {59 * 24, "3\t1\t1"},
                          {8759, "12\t31\t24"}};
    for (const auto &c : cases) {
        const auto f = kv::SplitAt(L[first + c.hour], '\t');
        ASSERT_EQ(f.size(), 9u);
        EXPECT_EQ(f[0], std::to_string(c.hour));
        EXPECT_EQ(f[1] + "\t" + f[2] + "\t" + f[3], c.date) << c.hour;
    }
    // Hour 8 of day 0: beam 8 * 1.05 = 8.4 -> 8, diffuse 8 * 7.45 = 59.6 -> 60 (rounded).
    const auto f8 = kv::SplitAt(L[first + 8], '\t');
    EXPECT_EQ(f8[5], "8");
    EXPECT_EQ(f8[6], "60");
}

TEST(ClimateConvert, ConvertedYearLoadsWithTheSourceValues) {
    ScratchDir dir;
    auto r = kv::ConvertHourlyCsv(Csv(), Options());
    ASSERT_TRUE(r.Ok()) << r.Error;
    ClimateYear year;
    ClimateLocationTexts texts;
    bool missing = false;
    auto load = LoadClimateForSimulation(Write(dir / "c.try", r.Lines), {}, year, texts, missing);
    ASSERT_TRUE(load.Ok()) << load.Message;
    EXPECT_FALSE(missing);
    EXPECT_NEAR(static_cast<double>(year.Latitude), 48.64, 1e-12);
    // Tolerances: the converter's rounding plus the CSV text's own (two or one decimals).
    for (int h = 0; h < 8760; h += 7) {
        const CsvHour v = CsvValues(h);
        const ClimateHour &c = year.Climate[h];
        // One decimal in the climate file allows 0.05, two decimals in the CSV another 0.005. The
        // radiation is written as whole numbers and so gets 0.5 plus 0.05.
        ASSERT_NEAR(static_cast<double>(c.Te), v.te, 0.05 + 0.005) << h;
        ASSERT_NEAR(static_cast<double>(c.IdirH), v.beam, 0.5 + 0.05) << h;
        ASSERT_NEAR(static_cast<double>(c.IdifH), v.diffuse, 0.5 + 0.05) << h;
        ASSERT_NEAR(static_cast<double>(c.RH), v.rh, 0.5 + 0.005) << h;
        ASSERT_NEAR(static_cast<double>(c.Wind), v.wind, 0.05 + 0.005) << h;
    }
}

TEST(ClimateConvert, RefusesMalformedSource) {
    struct Case {
        const char *what;
        std::vector<std::string> csv;
        const char *error;
    };
    auto missingColumn = Csv();
    missingColumn[2] = "hour_index,temp_C,rel_humidity_pct,wind_speed_ms,beam_horizontal_W_m2";
    auto badNumber = Csv();
    badNumber[3 + 100] = "100,warm,50,1,0,0";
    auto outOfOrder = Csv();
    std::swap(outOfOrder[3 + 10], outOfOrder[3 + 11]);
    auto tooMany = Csv();
    tooMany.push_back("8760,1,1,1,1,1");
    const Case cases[] = {
        {"no header", {"# only comments"}, "Line 2: no header line"},
        {"missing column", missingColumn, "Line 3: column \"diffuse_horizontal_W_m2\" missing"},
        {"no number", badNumber, "Line 104: \"temp_C\" is no number"},
        {"hours out of order", outOfOrder, "Line 14: hour_index 11 where 10 was expected"},
        {"leap year", tooMany, "Line 8764: more than 8760 hours"},
        {"short year", Csv(8759), "Line 8763: 8759 hours instead of 8760"},
    };
    // Where something is lacking at the end, the error names the line after the last: 2 for a
    // single comment line, 8763 for 3 + 8759 lines.
    for (const auto &c : cases) {
        auto r = kv::ConvertHourlyCsv(c.csv, Options());
        EXPECT_EQ(r.Error, c.error) << c.what;
        EXPECT_TRUE(r.Lines.empty()) << c.what;
    }
}

TEST(ClimateConvert, StationYearGivesTheBeamAsGlobalLessDiffuse) {
    // The airport stations' years name their columns otherwise and give the global, not the
    // beam, on the horizontal; rounding may leave the global a little below the diffuse.
    std::vector<std::string> csv = {
        "# station year",
        "hour_index,dry_bulb_C,rel_humidity_pct,wind_speed_ms,global_horizontal_Wh_m2,"
        "direct_normal_Wh_m2,diffuse_horizontal_Wh_m2,month"};
    for (int h = 0; h < 8760; ++h) {
        // Hour 7 has a global of 9 below a diffuse of 10. The difference of -1 has to become 0,
        // not a negative beam.
        const int global = h % 24 >= 8 && h % 24 < 16 ? 400 + h % 7 : (h % 24 == 7 ? 9 : 0);
        const int diffuse = h % 24 >= 8 && h % 24 < 16 ? 100 : (h % 24 == 7 ? 10 : 0);
        // The direct normal column holds 999 throughout, so a beam taken from there instead of
        // from the difference would be noticed.
        csv.push_back(std::to_string(h) + ",-3.2,85,2.5," + std::to_string(global) + ",999," +
                      std::to_string(diffuse) + ",1");
    }
    auto r = kv::ConvertHourlyCsv(csv, Options());
    ASSERT_TRUE(r.Ok()) << r.Error;
    ScratchDir dir;
    ClimateYear year;
    ClimateLocationTexts texts;
    bool missing = false;
    ASSERT_TRUE(LoadClimateForSimulation(Write(dir / "s.try", r.Lines), {}, year, texts, missing)
                    .Ok());
    struct Case {
        // Hour 10: 400 + 3 - 100 = 303.
        int hour;
        double beam, diffuse;
    } cases[] = {{10, 400 + 10 % 7 - 100, 100}, {7, 0, 10}, {0, 0, 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(static_cast<double>(year.Climate[c.hour].IdirH), c.beam) << c.hour;
        EXPECT_EQ(static_cast<double>(year.Climate[c.hour].IdifH), c.diffuse) << c.hour;
        EXPECT_NEAR(static_cast<double>(year.Climate[c.hour].Te), -3.2, 1e-9) << c.hour;
    }
}

TEST(ClimateConvert, SkyTemperatureFileFromTheMeasuredLongWaveIrradiance) {
    // A black body at T emits sigma T^4: 315.64 W/m2 at 0 degC, 232.6 at -20, 402.4 at +18.
    const double sigma = 5.670374419e-8;
    // Computes the irradiance from a known temperature, so the converter has to undo it and give
    // back 0, -20 and 18.
    auto ir = [&](double c) { return sigma * std::pow(c + 273.15, 4); };
    std::vector<std::string> csv = {"# station year", "hour_index,dry_bulb_C,horizontal_IR_Wh_m2"};
    const double temps[] = {0, -20, 18};
    for (int h = 0; h < 8760; ++h)
        csv.push_back(std::to_string(h) + ",1," + kv::FormatFixed(ir(temps[h % 3]), 6));
    auto r = kv::ConvertSkyTemperatureCsv(csv);
    ASSERT_TRUE(r.Ok()) << r.Error;
    // The header judgement takes the whole file as one text, so the lines are joined with their
    // line ends first.
    std::string text;
    for (const std::string &line : r.Lines)
        text += line + "\r\n";
    const kv::ExtFileLayout header = kv::JudgeExtFile(text, "sky.ext");
    EXPECT_EQ(header.Fault, "");
    ASSERT_EQ(header.Columns, 1);
    EXPECT_EQ(header.Titles[0], "TSKY");
    ASSERT_EQ(r.Lines.size(), static_cast<std::size_t>(header.FirstDataLine + 8760));
    // A data line ends with a tab even with a single column.
    const char *expected[] = {"0.00\t", "-20.00\t", "18.00\t"};
    for (int h = 0; h < 3; ++h)
        EXPECT_EQ(r.Lines[static_cast<std::size_t>(header.FirstDataLine + h)], expected[h]);

    auto noIr = csv;
    noIr[2 + 5] = "5,1,0";
    EXPECT_EQ(kv::ConvertSkyTemperatureCsv(noIr).Error,
              "Line 8: \"horizontal_IR_Wh_m2\" is no positive number");
}
