/*
 * Holds the shipped climate data against the hourly CSV it is made from. One test loads the
 * climate folder through the engine and compares annual sums and means with those taken straight
 * from the CSV, within limits that follow from rounding. The other runs the CSV through the
 * converter again and wants the same data lines, text for text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/engine/ClimateConvert.h"
#include "core/engine/ClimateLoad.h"

namespace fs = std::filesystem;

namespace {

struct Sums {
    double beamWh = 0, diffuseWh = 0, tempSum = 0;
    int hours = 0;
};

// The source year, summed straight from its CSV rows.
Sums SumCsv(const fs::path &csv) {
    Sums s;
    std::vector<std::string> lines;
    EXPECT_TRUE(kv::ReadTextLines(csv, lines));
    bool header = false;
    for (const auto &l : lines) {
        if (l.empty() || l[0] == '#')
            continue;
        // The first line that is neither blank nor a remark holds the column names and must not
        // reach the number parser.
        if (!header) {
            header = true;
            continue;
        }
        const auto f = kv::SplitAt(l, ',');
        s.tempSum += static_cast<double>(*kv::ParseReal(f[1]));
        // A mean power over one hour in W/m2 equals that hour's energy in Wh/m2, so plain addition
        // gives the annual total.
        s.beamWh += static_cast<double>(*kv::ParseReal(f[4]));
        s.diffuseWh += static_cast<double>(*kv::ParseReal(f[5]));
        ++s.hours;
    }
    return s;
}

} // namespace

TEST(ShippedClimate, DefaultClimateLoadsWithTheSourceYear) {
    const fs::path folder = kv::ClimateDataFolder(KV_SOURCE_DIR);
    ClimateYear year;
    ClimateLocationTexts texts;
    bool missing = false;
    auto r = LoadClimateFromFolder(folder, "TRY Deutschland.try", {}, year, texts, missing);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_FALSE(missing);
    ASSERT_EQ(year.Climate.size(), 8760u);
    // The PVGIS grid point on the eastern Swabian Jura, time base UTC+1.
    EXPECT_EQ(texts.LAT, "48.64");
    EXPECT_EQ(texts.LONG, "9.96");
    EXPECT_EQ(texts.L0, "15.0");

    double beam = 0, diffuse = 0, temp = 0;
    for (const auto &h : year.Climate) {
        beam += static_cast<double>(h.IdirH);
        diffuse += static_cast<double>(h.IdifH);
        temp += static_cast<double>(h.Te);
        ASSERT_GE(h.IdirH, 0);
        ASSERT_GE(h.IdifH, 0);
        ASSERT_GE(h.RH, 0);
        ASSERT_LE(h.RH, 100);
    }
    const Sums csv = SumCsv(KV_TEST_DATA "/climate/germany-swabian-jura-pvgis-tmy.csv");
    ASSERT_EQ(csv.hours, 8760);
    // Each hour is rounded to a whole W/m2 (at most 0.5 Wh/m2 per hour) and to 0.1 K.
    const double bound = 8760 * 0.5;
    // Worst case, with every hour rounded the same way: 8760 * 0.5 = 4380 Wh/m2 for either
    // radiation sum.
    EXPECT_NEAR(beam, csv.beamWh, bound);
    EXPECT_NEAR(diffuse, csv.diffuseWh, bound);
    EXPECT_NEAR(temp, csv.tempSum, 8760 * 0.05);
    // The annual figures the source's header states: global 1084.6 kWh/m2 (beam 518.0, diffuse
    // 566.6), mean temperature 7.93 degC.
    EXPECT_NEAR(csv.beamWh / 1000, 518.0, 0.05);
    EXPECT_NEAR(csv.diffuseWh / 1000, 566.6, 0.05);
    // 0.05 covers the one printed decimal and 2 * 4380 / 1000 = 8.76 the rounding of both sums,
    // 8.81 kWh/m2 together.
    EXPECT_NEAR((beam + diffuse) / 1000, 1084.6, 0.05 + 2 * bound / 1000);
    // A mean is off by no more than its hours are, hence 0.05 K without the factor 8760; 0.005
    // covers the two printed decimals.
    EXPECT_NEAR(temp / 8760, 7.93, 0.005 + 0.05);
}

TEST(ShippedClimate, DataLinesAreTheConverterOutputOfTheSourceCsv) {
    std::vector<std::string> csv, shipped;
    ASSERT_TRUE(kv::ReadTextLines(KV_TEST_DATA "/climate/germany-swabian-jura-pvgis-tmy.csv", csv));
    ASSERT_TRUE(
        kv::ReadTextLines(kv::ClimateDataFolder(KV_SOURCE_DIR) / "TRY Deutschland.try", shipped));
    kv::ClimateConvertOptions o;
    o.Location = "x";
    auto r = kv::ConvertHourlyCsv(csv, o);
    ASSERT_TRUE(r.Ok()) << r.Error;
    const auto a = kv::ClimateFirstDataLine(r.Lines), b = kv::ClimateFirstDataLine(shipped);
    // The headers may differ in length, so each side has its own start index and only the lines
    // from there on are compared.
    ASSERT_EQ(shipped.size() - b, 8760u);
    EXPECT_TRUE(std::equal(r.Lines.begin() + a, r.Lines.end(), shipped.begin() + b));
    // The licence's attribution travels with the file.
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), "# PVGIS (c) European Union, 2001-2023"),
              shipped.end());
}
