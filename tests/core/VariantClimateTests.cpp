// The variant window's climate load and the climate page's evaluation, on synthetic files.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "ClimateTestFiles.h"
#include "core/base/DegreeTrig.h"
#include "core/platform/Globals.h"
#include "core/run/RunVariant.h"
#include "core/variant/ClimateEvaluation.h"
#include "core/variant/ClimateImport.h"
#include "core/variant/RegionMap.h"
#include "core/variant/VariantClimate.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantWindowState.h"

using namespace climatetest;

namespace {

TVariantData VariantAt(Real lat) {
    TVariantData v;
    v.LAT = "50.0";
    v.LONG = "8.0";
    v.L0 = "15.0";
    v.TEMULT = "1";
    v.TEADD = "0";
    v.IDIRMULT = v.IDIFMULT = "1";
    v.IDIRADD = v.IDIFADD = "0";
    v.NoExtFile = 1;
    v.VarData.Latitude = lat;
    v.VarData.Longitude = 8;
    v.VarData.RefMeridian = 15;
    for (ClimateHour &h : v.VarData.Climate.Mutable())
        h.Te = 99;
    return v;
}

} // namespace

TEST(VariantClimate, LoadsCompleteFilesAndLeavesTheVariantOnEveryRejection) {
    climatetest::ScratchDir dir;
    struct Case {
        const char *what;
        std::vector<std::string> lines;
        bool accepted;
        const char *message; // part of the box text
    } cases[] = {
        {"no comments", ClimateLines(0), true, ""},
        {"three comments", ClimateLines(3), true, ""},
        {"8759 data lines", ClimateLines(0, 8759), false, "More or less than 8760 data-lines"},
        {"8761 data lines", ClimateLines(0, 8761), false, "More or less than 8760 data-lines"},
        {"bad latitude", ClimateLines(0, 8760, "LATITUDE: north"), false, "<Latitude>"},
        {"bad reference meridian",
         ClimateLines(0, 8760, "LATITUDE: 48.64", "LONGITUDE: 9.96", "REFMERIDIAN: x"), false,
         "<Reference-Meridian>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = Write(dir / "test.try", c.lines);
        TVariantData v = VariantAt(50);
        ClimateReloadPending = true;
        const kv::VariantClimateLoad r = kv::LoadVariantClimate(v, file, false);
        EXPECT_TRUE(r.Attempted);
        EXPECT_EQ(r.Result.Ok(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(v.ClimateMissing, 0);
            EXPECT_FALSE(ClimateReloadPending);
            EXPECT_NEAR(static_cast<double>(v.VarData.Latitude), 48.64, 1e-12);
            EXPECT_EQ(v.LAT, "48.64");
            EXPECT_EQ(v.LONG, "9.96");
            EXPECT_EQ(v.L0, "15.0");
            EXPECT_EQ(r.FileName, "test.try");
            EXPECT_NEAR(static_cast<double>(v.VarData.Climate[5].Te), SyntheticHour(5).te, 1e-12);
        } else {
            EXPECT_NE(r.Result.Message.find(c.message), std::string::npos) << r.Result.Message;
            EXPECT_EQ(v.ClimateMissing, 1);
            EXPECT_TRUE(ClimateReloadPending);
            // Location and climate as before.
            EXPECT_EQ(static_cast<double>(v.VarData.Latitude), 50.0);
            EXPECT_EQ(v.LAT, "50.0");
            EXPECT_EQ(v.VarData.Climate[5].Te, 99);
        }
    }
    // A missing file and an empty path.
    TVariantData v = VariantAt(50);
    const kv::VariantClimateLoad missing = kv::LoadVariantClimate(v, dir / "none.try", false);
    EXPECT_FALSE(missing.Result.Ok());
    EXPECT_EQ(v.ClimateMissing, 1);
    EXPECT_EQ(v.LAT, "50.0");
    v.ClimateMissing = 0;
    EXPECT_FALSE(kv::LoadVariantClimate(v, "", false).Attempted);
    EXPECT_EQ(v.ClimateMissing, 1);
}

TEST(VariantClimate, UserLocationKeepsTheElementsTexts) {
    climatetest::ScratchDir dir;
    const fs::path file = Write(dir / "test.try", ClimateLines(0));
    TVariantData v = VariantAt(50);
    // The box is on but not yet taken over: the file's numbers, the element's texts.
    const kv::VariantClimateLoad r = kv::LoadVariantClimate(v, file, true);
    ASSERT_TRUE(r.Result.Ok());
    EXPECT_FALSE(r.LocationRead);
    EXPECT_NEAR(static_cast<double>(v.VarData.Latitude), 48.64, 1e-12);
    EXPECT_EQ(v.LAT, "50.0");
    // Taken over: the location lines are not read at all.
    v.VarData.UserLocation = 1;
    v.VarData.Latitude = 50;
    ASSERT_TRUE(kv::LoadVariantClimate(
                    v, Write(dir / "bad.try", ClimateLines(0, 8760, "LATITUDE: ?")), true)
                    .Result.Ok());
    EXPECT_EQ(static_cast<double>(v.VarData.Latitude), 50.0);
}

TEST(VariantClimate, ExternalColumnReplacesTeUnchanged) {
    climatetest::ScratchDir dir;
    const fs::path file = Write(dir / "test.try", ClimateLines(0));
    std::vector<std::string> ext = {"T_ext\tother", "[C]\t[-]"};
    for (int h = 0; h < 8760; ++h)
        ext.push_back(std::to_string(h % 17) + "\t1");
    const fs::path extFile = Write(dir / "ext.txt", ext);
    TVariantData v = VariantAt(50);
    v.NoExtFile = 0;
    v.EXT_FILE = extFile.string();
    v.ExtHeaderLines = 2;
    v.CHK_TE = 1;
    v.TE_FILE = 0;
    v.TEMULT = "2"; // applies to the climate file's values only
    v.IDIRMULT = "2";
    ASSERT_TRUE(kv::LoadVariantClimate(v, file, false).Result.Ok());
    EXPECT_EQ(static_cast<double>(v.VarData.Climate[20].Te), 20 % 17);
    EXPECT_NEAR(static_cast<double>(v.VarData.Climate[20].IdirH), 2 * SyntheticHour(20).idir, 1e-9);
}

namespace {
// The synthetic year at the program's default place, evaluated for the horizontal plane.
kv::ClimateEvaluationInput SyntheticEvaluation(ClimateTable &climate) {
    climate.assign(HoursPerYear, {});
    for (int h = 0; h < HoursPerYear; ++h) {
        const HourValues s = SyntheticHour(h);
        climate[static_cast<size_t>(h)] = {static_cast<Real>(s.te), static_cast<Real>(s.idir),
                                           static_cast<Real>(s.idif), static_cast<Real>(s.rh),
                                           static_cast<Real>(s.wind)};
    }
    kv::ClimateEvaluationInput in;
    in.Climate = &climate;
    in.Latitude = 48.64L;
    in.Longitude = 9.96L;
    in.RefMeridian = 15;
    in.GroundReflectance = 0.2L;
    return in;
}
} // namespace

TEST(ClimateEvaluation, HorizontalPlaneAndYearlyMean) {
    ClimateTable climate;
    kv::ClimateEvaluationInput in = SyntheticEvaluation(climate);
    kv::ClimateYearTable t(in);
    EXPECT_EQ(t.Rows(), 8762);
    EXPECT_EQ(t.Cell(0, kv::CcIdir), "Idir H");
    EXPECT_EQ(t.Cell(2, kv::CcTime), "01.01/01:00 ");
    EXPECT_EQ(t.Cell(8761, kv::CcTime), "01.01/00:00 ");
    EXPECT_EQ(t.PlaneLabel(), "values for horizontal orientation");
    for (int g = 0; g < HoursPerYear; g += 7) {
        ASSERT_NEAR(static_cast<double>(t.Value(g, kv::CcIdif)),
                    static_cast<double>(climate[static_cast<size_t>(g)].IdifH), 1e-9)
            << g;
        ASSERT_EQ(static_cast<double>(t.Value(g, kv::CcIg)), 0.0) << g;
    }
    // The year's Te is the mean of the monthly means, not of the hours.
    Real monthly = 0;
    const int hours[12] = {744, 672, 744, 720, 744, 720, 744, 744, 720, 744, 720, 744};
    int h0 = 0;
    for (int m = 0; m < 12; ++m) {
        Real sum = 0;
        for (int h = h0; h < h0 + hours[m]; ++h)
            sum += climate[static_cast<size_t>(h)].Te;
        h0 += hours[m];
        EXPECT_NEAR(static_cast<double>(t.Sums().Te[static_cast<size_t>(m)]),
                    static_cast<double>(sum / hours[m]), 1e-9);
        monthly += sum / hours[m];
    }
    EXPECT_NEAR(static_cast<double>(t.Sums().YearTe), static_cast<double>(monthly / 12), 1e-9);
    EXPECT_EQ(t.AzimuthInvalidLoop(), 2); // the synthetic year has diffuse light at 01:00

    // South at 30 degrees: the titles carry plane and slope.
    in.Plane = {1, 0};
    kv::ClimateYearTable south(in);
    EXPECT_EQ(south.Cell(0, kv::CcItot), "Itot S30°");
    EXPECT_EQ(south.PlaneLabel(), "values for orientation: 30° South");
    EXPECT_EQ(south.PlaneTitle(), "South / 30°");

    // The angle columns belong to the sun the beam was formed with: on the tilted plane the
    // beam is the horizontal beam times cos(ai) / cos(zz) in every clearly sunlit hour.
    int checked = 0;
    for (int g = 0; g < HoursPerYear; ++g) {
        const Real horizontal = climate[static_cast<size_t>(g)].IdirH;
        const Real zz = south.Value(g, kv::CcZz), ai = south.Value(g, kv::CcAi);
        if (horizontal <= 0 || zz > 80 || ai <= 0 || ai > 85)
            continue;
        const Real expected =
            horizontal * std::cos(ai * kv::PiReal / 180) / std::cos(zz * kv::PiReal / 180);
        ASSERT_NEAR(static_cast<double>(south.Value(g, kv::CcIdir)), static_cast<double>(expected),
                    1e-6 * static_cast<double>(expected) + 1e-9)
            << g;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

// A window that fills in pieces evaluates the year a few hours a call: whatever the pieces, the
// table, its sums and its warning are the whole evaluation's, to the bit; the gauge hears each
// day once.
TEST(ClimateEvaluation, InPiecesTheYearIsTheWholeEvaluation) {
    ClimateTable climate;
    kv::ClimateEvaluationInput in = SyntheticEvaluation(climate);
    in.Plane = {3, 1}; // 60 degrees, south-east
    const kv::ClimateYearTable whole(in);
    for (const int piece : {1, 23, 730, 8759, 8760, 100000}) {
        std::vector<int> days;
        in.Progress = [&days](int hours) { days.push_back(hours); };
        kv::ClimateYearTable t(in, kv::ClimateYearTable::InPieces{});
        int calls = 1;
        while (t.EvaluateHours(piece))
            ++calls;
        EXPECT_EQ(calls, (HoursPerYear + piece - 1) / piece) << piece;
        EXPECT_FALSE(t.EvaluateHours(piece)) << piece;
        ASSERT_EQ(days.size(), 365u) << piece;
        EXPECT_EQ(days.back(), HoursPerYear) << piece;
        for (int g = 0; g < HoursPerYear; ++g)
            for (int c = 0; c < kv::ClimateColumnCount; ++c) {
                if (c != kv::CcTime) {
                    ASSERT_EQ(t.Value(g, c), whole.Value(g, c)) << piece << " " << g << " " << c;
                }
            }
        for (int m = 0; m < 12; ++m)
            for (int c = 1; c <= 4; ++c)
                EXPECT_EQ(t.MonthCell(m, c), whole.MonthCell(m, c)) << piece;
        EXPECT_EQ(t.Sums().YearItot, whole.Sums().YearItot) << piece;
        EXPECT_EQ(t.AzimuthInvalidLoop(), whole.AzimuthInvalidLoop()) << piece;
        EXPECT_EQ(t.Cell(0, kv::CcItot), whole.Cell(0, kv::CcItot)) << piece;
    }
}

TEST(ClimateEvaluation, RadiationWithoutSunIsReportedOnce) {
    ClimateTable climate(HoursPerYear);
    climate[0].IdifH = 50; // midnight hour of 1 January
    climate[1].IdifH = 50;
    kv::ClimateEvaluationInput in;
    in.Climate = &climate;
    in.Latitude = 48;
    in.Longitude = 9;
    in.RefMeridian = 15;
    kv::ClimateYearTable t(in);
    EXPECT_EQ(t.AzimuthInvalidLoop(), 1);
    EXPECT_EQ(t.AzimuthWarningText(), "Radiation data without valid azimuth angle at loop: 1. "
                                      "Check Longitude and/or ref. Meridian !");
}

// The run reads the climate itself: a file refused after its location lines leaves the
// location texts and numbers as they were, like the climate; an accepted one takes both.
TEST(VariantClimate, RunLoaderKeepsTheLocationOfARefusedFile) {
    climatetest::ScratchDir dir;
    const fs::path folder = dir.path() / "Lib" / "ClimateData";
    fs::create_directories(folder);
    Write(folder / "short.try", ClimateLines(0, 8759));
    Write(folder / "bad-value.try", [] {
        auto lines = ClimateLines(0);
        lines.back() = "8759\t1\t1\t1\tabc\t0\t0\t50\t1";
        return lines;
    }());
    Write(folder / "good.try", ClimateLines(0));
    const fs::path keep = StartFolder;
    StartFolder = dir.path();
    for (const char *file : {"short.try", "bad-value.try", "none.try"}) {
        SCOPED_TRACE(file);
        TVariantData v = VariantAt(50);
        v.TRYORT = file;
        kv::VariantRunTarget t(v);
        EXPECT_FALSE(t.LoadClimate().Ok());
        EXPECT_EQ(v.LAT, "50.0");
        EXPECT_EQ(v.LONG, "8.0");
        EXPECT_EQ(v.L0, "15.0");
        EXPECT_EQ(static_cast<double>(v.VarData.Latitude), 50.0);
        EXPECT_EQ(static_cast<double>(v.VarData.Longitude), 8.0);
        EXPECT_EQ(v.VarData.Climate[5].Te, 99);
        EXPECT_EQ(v.ClimateMissing, 1);
    }
    TVariantData v = VariantAt(50);
    v.TRYORT = "good.try";
    kv::VariantRunTarget t(v);
    EXPECT_TRUE(t.LoadClimate().Ok());
    EXPECT_EQ(v.LAT, "48.64");
    EXPECT_NEAR(static_cast<double>(v.VarData.Latitude), 48.64, 1e-12);
    EXPECT_NEAR(static_cast<double>(v.VarData.Climate[5].Te), SyntheticHour(5).te, 1e-12);
    StartFolder = keep;
}

// The region map: each region's place carries the colour that names its file, the whole
// country's key square names its file, and outside the country no colour names one.
TEST(VariantClimate, RegionMapPixelsNameTheirFiles) {
    struct Case {
        int x, y;
        const char *file; // nullptr: none
    } cases[] = {
        {20, 20, nullptr},                // the sea in the north-west corner
        {20, 310, "TRY Deutschland.try"}, // the key square
        {320, 320, nullptr},
    };
    for (const Case &c : cases) {
        const auto file = kv::RegionFileOfColour(kv::RegionMapPixel(c.x, c.y));
        EXPECT_EQ(file.has_value(), c.file != nullptr) << c.x << "," << c.y;
        if (file && c.file) {
            EXPECT_EQ(*file, c.file);
        }
    }
    // Every region of the table is drawn, and every drawn colour is a region, a border or white.
    std::set<std::string> files;
    for (int y = 0; y < kv::RegionMapSize; ++y)
        for (int x = 0; x < kv::RegionMapSize; ++x) {
            const unsigned c = kv::RegionMapPixel(x, y);
            if (auto f = kv::RegionFileOfColour(c))
                files.insert(*f);
            else
                EXPECT_TRUE(c == 0xFFFFFF || c == 0x404040 || c == 0x202020) << x << "," << y;
        }
    EXPECT_EQ(files.size(), 15u); // 14 regions (there is no region 11) and the whole country
    EXPECT_EQ(files.count("TRY_11.try"), 0u);
}

// The pictures the window shows are drawn in one sweep each: every pixel, the outline's and the
// borders' among them, is the colour the map gives that pixel on its own.
TEST(VariantClimate, WholeRegionPicturesArePixelForPixelTheMaps) {
    const std::vector<unsigned> regions = kv::RegionMapPixels();
    const std::vector<unsigned> summer = kv::ClimateRegionMapPixels(regions);
    const auto n = static_cast<std::size_t>(kv::RegionMapSize);
    ASSERT_EQ(regions.size(), n * n);
    ASSERT_EQ(summer.size(), n * n);
    int differ = 0;
    for (int y = 0; y < kv::RegionMapSize; ++y)
        for (int x = 0; x < kv::RegionMapSize; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x);
            if (regions[at] != kv::RegionMapPixel(x, y) ||
                summer[at] != kv::ClimateRegionMapPixel(x, y)) {
                ADD_FAILURE_AT(__FILE__, __LINE__) << x << "," << y;
                if (++differ > 10)
                    return;
            }
        }
}

// The summer climate regions of DIN 4108-2 drawn from the same map: the Baltic coast summer-cool,
// the upper Rhine valley summer-hot, Berlin moderate; nothing but the three colours, borders and
// white.
TEST(VariantClimate, SummerRegionMapColoursThePlacesByTheirRegion) {
    struct Case {
        int x, y;
        unsigned colour;
    } cases[] = {
        {211, 49, kv::ClimateRegionColourA},  // Rostock
        {107, 233, kv::ClimateRegionColourC}, // Mannheim
        {249, 113, kv::ClimateRegionColourB}, // Berlin
        {20, 20, 0xFFFFFF},                   // the sea
        {20, 310, 0xFFFFFF},                  // no key square on this map
    };
    for (const Case &c : cases)
        EXPECT_EQ(kv::ClimateRegionMapPixel(c.x, c.y), c.colour) << c.x << "," << c.y;
    std::set<unsigned> drawn;
    for (int y = 0; y < kv::RegionMapSize; ++y)
        for (int x = 0; x < kv::RegionMapSize; ++x)
            drawn.insert(kv::ClimateRegionMapPixel(x, y));
    EXPECT_EQ(drawn, (std::set<unsigned>{kv::ClimateRegionColourA, kv::ClimateRegionColourB,
                                         kv::ClimateRegionColourC, 0x404040, 0x202020, 0xFFFFFF}));
}
