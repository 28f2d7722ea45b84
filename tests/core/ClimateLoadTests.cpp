#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include <sys/stat.h>

#include "ClimateTestFiles.h"
#include "core/engine/ClimateLoad.h"

using namespace climatetest;

namespace {

// A load into a variant whose previous climate is recognisable.
struct Target {
    ClimateYear year;
    // The loader delivers the location twice, as numbers in year and as texts here, so the texts
    // need markers of their own to show which of the two was written.
    ClimateLocationTexts texts{"1.0", "2.0", "3.0"};
    // Handed to the loader by reference. A refused load is expected to set it, while a successful
    // one leaves it as it was.
    bool missing = false;

    Target() {
        year.Latitude = 1;
        year.Longitude = 2;
        year.RefMeridian = 3;
        // The table has its full 8760 hours, so that a load which empties or resizes it before
        // refusing the file is noticed by ClimateUnchanged.
        year.Climate = ClimateTable(8760, ClimateHour{99, 99, 99, 99, 99});
    }
    // Loads straight into the members, so a second call on the same Target starts from what the
    // first one left. A test that relies on the markers therefore needs a new Target for each
    // load.
    ClimateLoadResult Load(const fs::path &file, const ClimateVariantSettings &s = {}) {
        return LoadClimateForSimulation(file, s, year, texts, missing);
    }
    // Samples the size, the first hour's temperature and the last hour's wind, which catches a
    // table that was filled from the front or replaced before the load failed. Hours in between
    // are not compared.
    bool ClimateUnchanged() const {
        return year.Climate.size() == 8760 && year.Climate[0].Te == 99 &&
               year.Climate[8759].Wind == 99;
    }
};

// Compares as double within 1e-9, because a decimal such as 0.1 has different binary values in
// double and in the wider Real. Comparison to the last bit is left to SameBits further down.
void ExpectHour(const ClimateHour &h, int hour) {
    const HourValues v = SyntheticHour(hour);
    EXPECT_NEAR(static_cast<double>(h.Te), v.te, 1e-9) << hour;
    EXPECT_NEAR(static_cast<double>(h.IdirH), v.idir, 1e-9) << hour;
    EXPECT_NEAR(static_cast<double>(h.IdifH), v.idif, 1e-9) << hour;
    EXPECT_NEAR(static_cast<double>(h.RH), v.rh, 1e-9) << hour;
    EXPECT_NEAR(static_cast<double>(h.Wind), v.wind, 1e-9) << hour;
}

} // namespace

TEST(ClimateFile, LoadsLocationAndEveryHourUnchangedWithNeutralSettings) {
    ScratchDir dir;
    // The number of comment lines shifts the data: hour 0 stands at index 6, 7 and 13 for these
    // three files, so the start of the data cannot be a constant in the loader.
    for (int comments : {0, 1, 7}) {
        Target t;
        auto r = t.Load(Write(dir / "a.try", ClimateLines(comments)));
        ASSERT_TRUE(r.Ok()) << r.Message;
        EXPECT_TRUE(r.Message.empty());
        EXPECT_TRUE(r.SolarRecalcAll);
        EXPECT_FALSE(t.missing);
        // The stored value is narrowed to double first, since the extended-precision value of
        // 48.64 is not equal to the double literal.
        EXPECT_EQ(static_cast<double>(t.year.Latitude), 48.64);
        EXPECT_EQ(static_cast<double>(t.year.Longitude), 9.96);
        EXPECT_EQ(static_cast<double>(t.year.RefMeridian), 15.0);
        EXPECT_EQ(t.texts.LAT, "48.64");
        EXPECT_EQ(t.texts.LONG, "9.96");
        EXPECT_EQ(t.texts.L0, "15.0");
        ASSERT_EQ(t.year.Climate.size(), 8760u);
        for (int h : {0, 1, 23, 4000, 8759})
            ExpectHour(t.year.Climate[h], h);
    }
}

TEST(ClimateFile, AFileChangedSinceTheLastLoadIsReadAgainEvenAtTheSameSize) {
    ScratchDir dir;
    std::vector<std::string> lines = ClimateLines();
    const fs::path file = Write(dir / "a.try", lines);
    // Counted back from the end, which holds for whatever number of comment lines ClimateLines
    // writes by default.
    const size_t hour5 = lines.size() - 8760 + 5;
    // Writes one changed hour and then moves the file's time on explicitly. Two quick writes can
    // fall within one tick of the file system's clock, and the time would then not tell them
    // apart. The time is taken before writing, so the shifts add up: 2, 6 and 12 seconds after the
    // first version.
    auto rewrite = [&](const std::string &line, int secondsLater) {
        const auto before = fs::last_write_time(file);
        lines[hour5] = line;
        Write(file, lines);
        fs::last_write_time(file, before + std::chrono::seconds(secondsLater));
    };
    Target first;
    ASSERT_TRUE(first.Load(file).Ok());
    ExpectHour(first.year.Climate[5], 5);
    // Each line has the length of the one it replaces, so only the time of change tells.
    const std::string line = lines[hour5];
    std::string warmer = line;
    // Relies on hour 5 having the temperature -9.5. Offset 1 is the minus sign and offset 2 the
    // digit 9, so this gives -8.5 at the same length.
    warmer[warmer.find("\t-9.5\t") + 2] = '8';
    ASSERT_EQ(warmer.size(), line.size());
    rewrite(warmer, 2);
    Target second;
    ASSERT_TRUE(second.Load(file).Ok());
    EXPECT_EQ(static_cast<double>(second.year.Climate[5].Te), -8.5);
    std::string damaged = line;
    // Overwrites the minus sign, which turns the field into x9.5, again without changing the
    // length.
    damaged[damaged.find("\t-9.5\t") + 1] = 'x';
    rewrite(damaged, 4);
    Target third;
    EXPECT_EQ(third.Load(file).Status, ClimateLoadStatus::BadDataValue);
    // Goes back to the first text after a refused load, which shows that neither the refusal nor
    // the warmer hours of an earlier version are kept for this path.
    rewrite(line, 6);
    Target fourth;
    ASSERT_TRUE(fourth.Load(file).Ok());
    ExpectHour(fourth.year.Climate[5], 5);
}

TEST(ClimateFile, RejectsWrongLineCount) {
    ScratchDir dir;
    struct Case {
        const char *what;
        std::vector<std::string> lines;
    };
    std::vector<Case> cases;
    cases.push_back({"8759 data lines", ClimateLines(2, 8759)});
    cases.push_back({"8761 data lines", ClimateLines(2, 8761)});
    auto trailingEmpty = ClimateLines(2);
    trailingEmpty.push_back("");
    cases.push_back({"empty line after the last hour", trailingEmpty});
    // Inserting one line and dropping the last hour leaves the total number of lines as it was.
    // The file is to be refused all the same, so a test of the total alone would not do.
    auto gapInComments = ClimateLines(3);
    gapInComments.insert(gapInComments.begin() + 5, "");
    gapInComments.erase(gapInComments.end() - 1);
    cases.push_back({"empty line between comment lines", gapInComments});
    for (const auto &c : cases) {
        Target t;
        auto r = t.Load(Write(dir / "x.try", c.lines));
        EXPECT_EQ(r.Status, ClimateLoadStatus::BadLineCount) << c.what;
        EXPECT_EQ(r.Message, " More or less than 8760 data-lines in climate file: <x.try> \r\n\n"
                             " Climate file not accepted!")
            << c.what;
        EXPECT_TRUE(t.missing) << c.what;
        // The stored location differs from the old one even though the hours were refused, so the
        // solar values have to be calculated anew. The header failures in the next test expect
        // false instead.
        EXPECT_TRUE(r.SolarRecalcAll) << c.what;
        // The location is stored before the count is tested; the hours stay the old ones.
        EXPECT_EQ(static_cast<double>(t.year.Latitude), 48.64) << c.what;
        EXPECT_EQ(t.texts.L0, "15.0") << c.what;
        EXPECT_TRUE(t.ClimateUnchanged()) << c.what;
    }
}

TEST(ClimateFile, RefusesDamagedHeaderAndKeepsWhatCameBefore) {
    ScratchDir dir;
    struct Case {
        std::vector<std::string> lines;
        const char *message;
        // The three location lines are taken in order and each is stored before the next is read.
        // With a damaged longitude the new latitude 48.64 is already in place while the longitude
        // is still the marker 2.
        double lat, lon; // expected afterwards
    };
    std::vector<std::string> noLatitude = ClimateLines(2);
    noLatitude.erase(noLatitude.begin() + 1);
    std::vector<std::string> swapped = ClimateLines(2);
    std::swap(swapped[1], swapped[2]);
    const Case cases[] = {
        {ClimateLines(2, 8760, "LATITUDE: abc"),
         "Invalid input for <Latitude> ! Line 2 of the climate data file reads \"LATITUDE: "
         "abc\". Check climate data file.",
         1, 2},
        {ClimateLines(2, 8760, "LATITUDE: 48.64", "LONGITUDE: "),
         "Invalid input for <Longitude> ! Line 3 of the climate data file reads \"LONGITUDE:\". "
         "Check climate data file.",
         48.64, 2},
        {ClimateLines(2, 8760, "LATITUDE: 48.64", "LONGITUDE: 9.96", "REFMERIDIAN: 15,0"),
         "Invalid input for <Reference-Meridian> ! Line 4 of the climate data file reads "
         "\"REFMERIDIAN: 15,0\". Check climate data file.",
         48.64, 9.96},
        // A missing line moves the next one up: the file is not read as if it were the line
        // that is missing.
        {noLatitude,
         "Invalid input for <Latitude> ! Line 2 of the climate data file is its LONGITUDE line: "
         "the LATITUDE line is missing or out of place. Check climate data file.",
         1, 2},
        {swapped,
         "Invalid input for <Latitude> ! Line 2 of the climate data file is its LONGITUDE line: "
         "the LATITUDE line is missing or out of place. Check climate data file.",
         1, 2},
        {{"REFORT: truncated"},
         "Invalid input for <Latitude> ! The climate data file ends before line 2. Check climate "
         "data file.",
         1,
         2},
        {{},
         "Invalid input for <Latitude> ! The climate data file ends before line 2. Check climate "
         "data file.",
         1,
         2},
    };
    for (const auto &c : cases) {
        Target t;
        auto r = t.Load(Write(dir / "h.try", c.lines));
        EXPECT_EQ(r.Status, ClimateLoadStatus::BadLocation) << c.message;
        EXPECT_EQ(r.Message, c.message);
        EXPECT_TRUE(t.missing);
        EXPECT_FALSE(r.SolarRecalcAll) << c.message;
        EXPECT_EQ(static_cast<double>(t.year.Latitude), c.lat) << c.message;
        EXPECT_EQ(static_cast<double>(t.year.Longitude), c.lon) << c.message;
        // The meridian comes last and no case gets past it, so it keeps the marker 3 throughout.
        EXPECT_EQ(static_cast<double>(t.year.RefMeridian), 3) << c.message;
        EXPECT_TRUE(t.ClimateUnchanged()) << c.message;
    }
}

TEST(ClimateFile, ReadsLocationByCharacterWindowOnly) {
    ScratchDir dir;
    // Keywords do not matter; the latitude keeps only characters 11 to 20 (ten characters), the
    // longitude and the meridian see nine characters behind the blank of their window.
    Target t;
    // In the first text the number starts at character 11, and ten characters give 48.1234567. In
    // the second it starts at character 12, and nine give 7.1234567 with the final 8 cut off. The
    // meridian has two blanks before -15, and neither is to reach the stored text.
    auto r =
        t.Load(Write(dir / "w.try", ClimateLines(1, 8760, "BREITE:   48.1234567891",
                                                 "XXXXXXXXX  7.12345678", "REFMERIDIAN:  -15")));
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(t.texts.LAT, "48.1234567");
    EXPECT_EQ(t.texts.LONG, "7.1234567");
    EXPECT_EQ(t.texts.L0, "-15");
    EXPECT_NEAR(static_cast<double>(t.year.Latitude), 48.1234567, 1e-12);
    EXPECT_NEAR(static_cast<double>(t.year.Longitude), 7.1234567, 1e-12);
    EXPECT_EQ(static_cast<double>(t.year.RefMeridian), -15);
}

TEST(ClimateFile, UserLocationSkipsTheLocationLines) {
    ScratchDir dir;
    Target t;
    ClimateVariantSettings s;
    s.USER_LOC = true;
    // None of the three location texts is a number, so the load can succeed only if these lines
    // are not evaluated. They still take up their places in the file, and the hours behind them
    // are found as usual.
    auto r = t.Load(Write(dir / "u.try", ClimateLines(2, 8760, "LATITUDE: north", "x", "y")), s);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(static_cast<double>(t.year.Latitude), 1);
    EXPECT_EQ(t.texts.LAT, "1.0");
    EXPECT_EQ(t.texts.L0, "3.0");
    ExpectHour(t.year.Climate[100], 100);
}

TEST(ClimateFile, MissingFileLeavesEverythingButTheMark) {
    ScratchDir dir;
    Target t;
    auto r = t.Load(dir / "none.try");
    EXPECT_EQ(r.Status, ClimateLoadStatus::FileMissing);
    EXPECT_EQ(r.Message, "No climate data file available !");
    EXPECT_TRUE(t.missing);
    // Nothing was stored, so there is no reason to calculate the solar values anew.
    EXPECT_FALSE(r.SolarRecalcAll);
    EXPECT_EQ(t.texts.LAT, "1.0");
    EXPECT_TRUE(t.ClimateUnchanged());
}

TEST(ClimateFile, NeverClearsTheMissingMark) {
    ScratchDir dir;
    Target t;
    // Set before a load that succeeds. A caller who wants to know about one particular load has to
    // ask Ok() or clear the mark beforehand.
    t.missing = true;
    ASSERT_TRUE(t.Load(Write(dir / "a.try", ClimateLines())).Ok());
    EXPECT_TRUE(t.missing);
}

TEST(ClimateFile, AppliesFactorsAddendsAndFixedValues) {
    ScratchDir dir;
    // Every hour of this file holds Te 10, Idir 100, Idif 50, RH 60, wind 3.
    auto lines = ClimateLines(1, 0);
    // The header comes without data lines and the hours are added here. The first four fields are
    // not tested in this case, so three of them can stay 1 throughout.
    for (int h = 0; h < 8760; ++h)
        lines.push_back(std::to_string(h) + "\t1\t1\t1\t10.0\t100\t50\t60\t3.0");
    const auto file = Write(dir / "m.try", lines);
    struct Case {
        const char *what;
        // Changes neutral settings in place, so a case names just the fields it is about. The
        // settings are created anew for each case and nothing carries over to the next.
        std::function<void(ClimateVariantSettings &)> set;
        ClimateHour expected;
    };
    const Case cases[] = {
        {"neutral", [](auto &) {}, {10, 100, 50, 60, 3}},
        {"Te x2 - 5",
         [](auto &s) {
             // The factor comes before the addend: 10 * 2 - 5 = 15, whereas adding first would
             // give (10 - 5) * 2 = 10.
             s.TEMULT = "2";
             s.TEADD = "-5";
         },
         {15, 100, 50, 60, 3}},
        {"Idir x1.5 + 20",
         [](auto &s) {
             s.IDIRMULT = "1.5";
             s.IDIRADD = "20";
         },
         {10, 170, 50, 60, 3}},
        {"Idif x0 + 7",
         [](auto &s) {
             // A factor of 0 removes the file's value altogether and leaves the addend: 50 * 0 + 7
             // = 7.
             s.IDIFMULT = "0";
             s.IDIFADD = "7";
         },
         {10, 100, 7, 60, 3}},
        {"fixed humidity",
         [](auto &s) {
             s.FIX_RH = true;
             s.HUMIDITY = "45.5";
         },
         {10, 100, 50, 45.5L, 3}},
        {"fixed wind",
         [](auto &s) {
             s.FIX_SPEED = true;
             s.WINDSPEED = "0.0";
         },
         {10, 100, 50, 60, 0}},
        // Texts that are not used need not be numbers.
        {"unused fixed values",
         [](auto &s) {
             s.HUMIDITY = "x";
             s.WINDSPEED = "";
         },
         {10, 100, 50, 60, 3}},
        // Without an external file in use the switches fall back on the factors.
        {"CHK_TE without external file",
         [](auto &s) {
             s.CHK_TE = true;
             s.TE_FILE = 0;
             s.TEADD = "1";
         },
         {11, 100, 50, 60, 3}},
    };
    for (const auto &c : cases) {
        ClimateVariantSettings s;
        c.set(s);
        Target t;
        auto r = t.Load(file, s);
        ASSERT_TRUE(r.Ok()) << c.what << ": " << r.Message;
        for (int h : {0, 8759}) {
            const auto &x = t.year.Climate[h];
            // Exact comparison works because the inputs, factors and results, 45.5 included, can
            // all be represented in binary without rounding.
            EXPECT_EQ(x.Te, c.expected.Te) << c.what;
            EXPECT_EQ(x.IdirH, c.expected.IdirH) << c.what;
            EXPECT_EQ(x.IdifH, c.expected.IdifH) << c.what;
            EXPECT_EQ(x.RH, c.expected.RH) << c.what;
            EXPECT_EQ(x.Wind, c.expected.Wind) << c.what;
        }
    }
    // The year without modifications is the file's own hours: a change through one load's year
    // stays its own, and the next load gives the file's values again.
    Target changed;
    ASSERT_TRUE(changed.Load(file).Ok());
    // The write has to come between the two loads. If it reached hours that are shared with later
    // loads, the next load would show -40 instead of 10.
    changed.year.Climate.Mutable()[0].Te = -40;
    Target next;
    ASSERT_TRUE(next.Load(file).Ok());
    EXPECT_EQ(next.year.Climate[0].Te, 10);
    EXPECT_EQ(changed.year.Climate[0].Te, -40);
}

TEST(ClimateFile, RefusesModificationTextThatIsNoNumber) {
    ScratchDir dir;
    const auto file = Write(dir / "m.try", ClimateLines());
    struct Case {
        std::function<void(ClimateVariantSettings &)> set;
        const char *label;
    };
    const Case cases[] = {
        {[](auto &s) { s.TEMULT = "two"; },
         "Climate Data - Temperature modification: Multiplication factor Te"},
        {[](auto &s) { s.IDIFADD = "1,5"; },
         "Climate Data - Radiation modification: Addition factor Idif"},
        {[](auto &s) {
             s.FIX_RH = true;
             // An empty text is refused here because FIX_RH puts it to use. With the switch off
             // the same field may hold anything, as the case with unused values above shows.
             s.HUMIDITY = "";
         },
         "Climate Data - Humidity modification: Constant humidity"},
    };
    for (const auto &c : cases) {
        ClimateVariantSettings s;
        c.set(s);
        Target t;
        auto r = t.Load(file, s);
        EXPECT_EQ(r.Status, ClimateLoadStatus::BadModification);
        EXPECT_EQ(r.Message, std::string("*  ") + c.label + "  :  \r\n\r\nUnacceptable input");
        EXPECT_TRUE(t.missing);
        // The file itself is sound, so the old hours must survive a refusal that comes from the
        // settings alone.
        EXPECT_TRUE(t.ClimateUnchanged());
    }
}

TEST(ClimateFile, RefusesDamagedDataLineWithoutCrashing) {
    ScratchDir dir;
    struct Case {
        const char *what;
        std::string line;
        const char *message; // after "Invalid value ! File <d.try>, line 14"
    };
    const Case cases[] = {
        {"text in TEMP", "5\t1\t1\t6\tabc\t0\t0\t50\t1.0",
         ", column 5: air temperature [C] = abc is no number"},
        {"decimal comma", "5\t1\t1\t6\t20\t0\t0\t50,5\t1.0",
         ", column 8: relative humidity [%] = 50,5 is no number"},
        {"nan", "5\t1\t1\t6\t20\t0\tnan\t50\t1.0",
         ", column 7: diffuse radiation [W/m2] = nan is no number"},
        {"eight fields", "5\t1\t1\t6\t1.5\t0\t0\t50",
         " holds 8 values: column 9 (wind speed [m/s]) is missing"},
        {"empty line", "", " holds 0 values: column 1 (TIME) is missing"},
    };
    for (const auto &c : cases) {
        auto lines = ClimateLines(2);
        lines[4 + 2 + 2 + 5] = c.line;
        Target t;
        auto r = t.Load(Write(dir / "d.try", lines));
        EXPECT_EQ(r.Status, ClimateLoadStatus::BadDataValue) << c.what;
        EXPECT_EQ(r.Message, std::string("Invalid value ! File <d.try>, line 14") + c.message +
                                 ". Check climate data file.")
            << c.what;
        EXPECT_TRUE(t.missing);
        EXPECT_TRUE(t.ClimateUnchanged()) << c.what;
    }
}

TEST(ClimateFile, RefusesValuesOutsideAnyPhysicalRangeNamingFileLineAndColumn) {
    ScratchDir dir;
    struct Case {
        // Column 5 is the temperature, behind the four fields of time. The index into the split
        // fields is therefore column - 1.
        int column; // 5 to 9, from 1
        const char *value;
        const char *quantity;
        const char *range;
    };
    const Case refused[] = {
        {5, "1e300", "air temperature [C]", "-100 to 70"},
        {5, "-300", "air temperature [C]", "-100 to 70"},
        {6, "5000", "direct radiation [W/m2]", "-10 to 1500"},
        {7, "-400", "diffuse radiation [W/m2]", "-10 to 1500"},
        {8, "1e4000", "relative humidity [%]", "0 to 105"},
        {8, "-5", "relative humidity [%]", "0 to 105"},
        {9, "1e4000", "wind speed [m/s]", "0 to 100"},
    };
    for (const Case &c : refused) {
        // The message contains the quantity and the value, but a failed check on the status or the
        // hours would not name the case without this.
        SCOPED_TRACE(std::string(c.quantity) + " " + c.value);
        auto lines = ClimateLines(2);
        auto fields = kv::SplitFields(lines[8 + 5]);
        fields[static_cast<size_t>(c.column - 1)] = c.value;
        std::string line;
        // The rebuilt line ends in a tab, which must not count as a further field. The value
        // 1e4000 is too large for double but not for an x86 extended Real, so it is read as a
        // number and then refused by the range, not as a text that is no number.
        for (const auto &f : fields)
            line += f + "\t";
        lines[8 + 5] = line;
        Target t;
        auto r = t.Load(Write(dir / "range.try", lines));
        EXPECT_EQ(r.Status, ClimateLoadStatus::BadDataValue);
        EXPECT_EQ(r.Message, "Value out of range ! File <range.try>, line 14, column " +
                                 std::to_string(c.column) + ": " + c.quantity + " = " + c.value +
                                 " (range " + c.range + "). Check climate data file.");
        EXPECT_TRUE(t.missing);
        EXPECT_TRUE(t.ClimateUnchanged());
    }
    // Cold, hot, calm and stormy hours that weather does bring stay accepted.
    auto lines = ClimateLines(2);
    // Humidity 100 and wind 0 stand here beside a temperature far below freezing. The next line
    // has heat, strong radiation and very dry air, so both sides of the ranges are tried from
    // within.
    lines[8 + 1] = "1\t1\t1\t2\t-62.5\t0\t0\t100\t0";
    lines[8 + 2] = "2\t1\t1\t3\t54.0\t1050\t600\t3\t45.0";
    Target t;
    auto r = t.Load(Write(dir / "edge.try", lines));
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(t.year.Climate[1].Te, -62.5L);

    // An external column that replaces a climate value is held to the same range.
    std::vector<std::string> ext = {"# c", "Te\t", "[C]\t"};
    for (int h = 0; h < 8760; ++h)
        ext.push_back(h == 40 ? "999\t" : "12.5\t");
    ClimateVariantSettings s;
    s.NoExtFile = false;
    s.EXT_FILE = Write(dir / "hot.ext", ext).string();
    s.CHK_TE = true;
    s.TE_FILE = 0;
    Target te;
    r = te.Load(Write(dir / "c.try", ClimateLines()), s);
    EXPECT_EQ(r.Status, ClimateLoadStatus::BadExternalData);
    EXPECT_EQ(r.Message, "Value out of range ! File <hot.ext>, line 44, column 1: "
                         "air temperature [C] = 999 (range -100 to 70). Check external data file.");
    EXPECT_TRUE(te.ClimateUnchanged());
}

namespace {

// The ten significant bytes of an extended-precision value.
bool SameBits(Real a, Real b) { return std::memcmp(&a, &b, 10) == 0; }

} // namespace

// The data lines are read on a quick path for the usual fields; whatever a field looks like, each
// hour holds the very value the general number reader gives for the field alone.
TEST(ClimateFile, ReadsEveryFieldToTheBitAsTheNumberReaderDoes) {
    ScratchDir dir;
    const char *const fields[] = {
        "0",
        "-0",
        "-0.0",
        "+0",
        "+5",
        "5.",
        ".5",
        "-.5",
        "+.25",
        "0.1",
        "-9.7",
        "33.3",
        "0.3",
        "1500",
        "0000000000000000001",
        "99.99999999999999999",
        "1.234567890123456789",
        "-0.000000000000000001",
        "0.0000000000000000001",
        "12.34567890123456789",
        // beyond the quick path: more than 19 digits, leading zeros, exponents
        "12.345678901234567890",
        "0.00000000000000000000123",
        "000000000000000000001.5",
        "1e1",
        "2.5E-1",
        "-1e-5",
        "1.",
    };
    auto lines = ClimateLines(2);
    const std::size_t first = 4 + 2 + 2;
    const std::size_t n = std::size(fields);
    // Takes the limits from the loader's own table, where index 0 is the temperature, file column
    // 5. The parsed value is used without a test, so each text added to the list above must be one
    // that ParseReal accepts.
    auto fits = [](const char *field, int column) {
        const Real v = *kv::ParseReal(field);
        return v >= kv::ClimateValueRanges[column].Low && v <= kv::ClimateValueRanges[column].High;
    };
    // Each text in each of the five columns whose range it fits, with tabs or runs of blanks
    // between the fields.
    for (std::size_t i = 0; i < n; ++i)
        for (int column = 0; column < 5; ++column) {
            // For example 1500 fits the two radiation columns but neither temperature, humidity
            // nor wind. Hours left out here keep the line that ClimateLines wrote.
            if (!fits(fields[i], column))
                continue;
            std::string f[5] = {"1", "2", "3", "4", "5"};
            f[column] = fields[i];
            // Gives each pair of text and column an hour of its own. The text 1500 has index 13,
            // so in column 1 it goes to hour 66. That number is even and divisible by 3, which
            // gives blanks as separators and a blank and a tab at the end of the line.
            const std::size_t hour = i * 5 + static_cast<std::size_t>(column);
            const char *sep = hour % 2 ? "\t" : "   ";
            std::string line = std::to_string(hour) + sep + "1" + sep + "1" + sep + "1";
            for (const auto &x : f)
                line += sep + x;
            lines[first + hour] = line + (hour % 3 ? "" : " \t");
        }
    Target t;
    auto r = t.Load(Write(dir / "bits.try", lines));
    ASSERT_TRUE(r.Ok()) << r.Message;
    for (std::size_t i = 0; i < n; ++i)
        for (int column = 0; column < 5; ++column) {
            if (!fits(fields[i], column))
                continue;
            const ClimateHour &h = t.year.Climate[i * 5 + static_cast<std::size_t>(column)];
            const Real got[5] = {h.Te, h.IdirH, h.IdifH, h.RH, h.Wind};
            const std::optional<Real> v = kv::ParseReal(fields[i]);
            ASSERT_TRUE(v.has_value()) << fields[i];
            // The neutral modifications of temperature and radiation: x * 1 + 0 (which makes
            // a -0 a 0).
            volatile Real one = 1, zero = 0;
            // Only the first three columns have a factor and an addend. The text -0 therefore
            // comes back as 0 for the temperature but keeps its sign bit for humidity and wind.
            const Real expected = column < 3 ? *v * one + zero : *v;
            EXPECT_TRUE(SameBits(got[column], expected))
                << fields[i] << " in column " << column + 5;
        }

    // Texts that only look like numbers go to the general reader, which refuses them.
    for (const char *bad : {"1.2.3", "--5", "+-5", "5-", "-", "+", ".", "-.", "1,5", "0x10", "inf",
                            "nan", "5a", "12345678901234567890123456789012.5e"}) {
        auto damaged = ClimateLines(2);
        damaged[first + 7] = std::string("7\t1\t1\t8\t1.5\t0\t0\t") + bad + "\t1.0";
        Target d;
        r = d.Load(Write(dir / "bad.try", damaged));
        EXPECT_EQ(r.Status, ClimateLoadStatus::BadDataValue) << bad;
        EXPECT_EQ(r.Message, "Invalid value ! File <bad.try>, line 16, column 8: relative "
                             "humidity [%] = " +
                                 std::string(bad) + " is no number. Check climate data file.")
            << bad;
        EXPECT_TRUE(d.ClimateUnchanged()) << bad;
    }
}

// The hour's values are found wherever its first four fields end: after leading blanks, wide
// fields and runs of separators, within the line's first 16 characters or beyond them.
TEST(ClimateFile, FindsTheHoursValuesWhereverTheFirstFourFieldsEnd) {
    ScratchDir dir;
    auto lines = ClimateLines(2);
    const std::size_t first = 4 + 2 + 2;
    // 4 widths of leading blanks, 7 widths of zeros and 3 separators make 84 combinations, and
    // each occurs once.
    constexpr int Hours = 84;
    for (int h = 0; h < Hours; ++h) {
        // For h = 0 the line starts with 0 and three times a tab and a 1, so the temperature
        // begins at character 9. For h = 83 there are 3 blanks, 6 zeros and three-character
        // separators, and it begins at character 27. The temperatures therefore start on both
        // sides of the 16-character mark.
        const std::string lead(static_cast<std::size_t>(h % 4), ' ');
        const std::string wide(static_cast<std::size_t>(h / 4 % 7), '0');
        const std::string sep = h / 28 == 0 ? "\t" : h / 28 == 1 ? " " : " \t ";
        lines[first + static_cast<std::size_t>(h)] =
            lead + std::to_string(h) + sep + wide + "1" + sep + "1" + sep + "1" + sep +
            std::to_string(h % 60) + ".5" + sep + "300" + sep + "120" + sep + "81" + sep + "4.0";
    }
    Target t;
    auto r = t.Load(Write(dir / "starts.try", lines));
    ASSERT_TRUE(r.Ok()) << r.Message;
    for (int h = 0; h < Hours; ++h) {
        const ClimateHour &c = t.year.Climate[static_cast<std::size_t>(h)];
        // The remainder by 60 keeps the temperature at 59.5 or less, within the accepted range,
        // and the half is exact in binary. Hour 83 holds 23.5.
        EXPECT_EQ(c.Te, h % 60 + 0.5L) << lines[first + static_cast<std::size_t>(h)];
        EXPECT_EQ(c.IdirH, 300) << h;
        EXPECT_EQ(c.IdifH, 120) << h;
        EXPECT_EQ(c.RH, 81) << h;
        EXPECT_EQ(c.Wind, 4) << h;
    }
    // The first hour after the rewritten ones shows that reading goes on correctly from the end of
    // the last unusual line.
    ExpectHour(t.year.Climate[Hours], Hours);
}

TEST(ClimateFile, ReadsBlankSeparatedLinesWithExtraFieldsAndLfEnds) {
    ScratchDir dir;
    auto lines = ClimateLines(2);
    // Has eleven fields where nine are needed. The two at the end must be ignored, the word among
    // them included, as must the blanks on both sides.
    lines[8] = "  0  1  1  1   -2.5   300  120  81  4.0  extra  99  ";
    std::string text;
    for (const auto &l : lines)
        text += l + "\n";
    // Binary mode keeps the line ends as the single \n written above. The stream is a temporary,
    // so the file is flushed and closed at the end of this statement, before it is loaded.
    std::ofstream(dir / "lf.try", std::ios::binary) << text;
    Target t;
    auto r = t.Load(dir / "lf.try");
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(t.year.Climate[0].Te, -2.5L);
    EXPECT_EQ(t.year.Climate[0].IdirH, 300);
    EXPECT_EQ(t.year.Climate[0].Wind, 4);
    ExpectHour(t.year.Climate[1], 1);
}

namespace {

// An external data file with two comment lines: column 0 a temperature, 1 = h mod 1000, 2 a
// radiation; within the climate's ranges and different from hour to hour.
double ExtTe(int h) { return -20 + (h % 900) / 10.0; }
// Even numbers from 0 to 1398, below the radiation limit of 1500. Hour 8759 gives 17518 mod 1400 =
// 718.
int ExtIdir(int h) { return (2 * h) % 1400; }

// Two comment lines, the names and the units precede the data, so hour h stands at index 4 + h.
// The tab at the end of a row does not make a fourth value. A count other than 8760 produces a
// file that is to be refused.
fs::path WriteExtFile(const fs::path &file, int dataLines = 8760) {
    std::vector<std::string> lines = {"# comment", "# another", "Te\tIdir\tIdif\t",
                                      "[C]\t[W]\t[W]\t"};
    for (int h = 0; h < dataLines; ++h)
        lines.push_back(kv::FormatGeneral(ExtTe(h)) + "\t" + std::to_string(h % 1000) + "\t" +
                        std::to_string(ExtIdir(h)) + "\t");
    return Write(file, lines);
}

// Names the file but selects no column. As long as neither CHK_TE nor CHK_RAD is set by the
// caller, nothing is taken from it.
ClimateVariantSettings ExtSettings(const fs::path &ext) {
    ClimateVariantSettings s;
    s.NoExtFile = false;
    s.EXT_FILE = ext.string();
    return s;
}

} // namespace

TEST(ClimateFile, ExternalColumnsReplaceValuesWithoutFactors) {
    ScratchDir dir;
    const auto file = Write(dir / "c.try", ClimateLines());
    const auto ext = WriteExtFile(dir / "e.ext");

    ClimateVariantSettings s = ExtSettings(ext);
    s.CHK_TE = true;
    s.TE_FILE = 0;
    // Not a number on purpose: the replaced temperature has no factor applied, so this text must
    // not be read at all.
    s.TEMULT = "not used";
    s.CHK_RAD = true;
    // Selects the third column, counted from 0, which is headed Idif in the file. The index
    // decides, not the heading. IDIF_FILE with -1 stays with the climate file.
    s.IDIR_FILE = 2;
    s.IDIF_FILE = -1;
    s.IDIFMULT = "2";
    Target t;
    auto r = t.Load(file, s);
    ASSERT_TRUE(r.Ok()) << r.Message;
    for (int h : {0, 77, 8759}) {
        const auto &x = t.year.Climate[h];
        EXPECT_NEAR(static_cast<double>(x.Te), ExtTe(h), 1e-9);
        EXPECT_EQ(x.IdirH, ExtIdir(h));
        EXPECT_EQ(x.IdifH, 2 * SyntheticHour(h).idif); // from the climate file, with its factor
        EXPECT_NEAR(static_cast<double>(x.RH), SyntheticHour(h).rh, 1e-9);
    }

    // TE_FILE -1: the climate file's temperature with the factors.
    s.TE_FILE = -1;
    // Has to become a number before the second load, because with TE_FILE at -1 the factor is in
    // use again.
    s.TEMULT = "1";
    s.TEADD = "0.5";
    ASSERT_TRUE(t.Load(file, s).Ok());
    EXPECT_NEAR(static_cast<double>(t.year.Climate[77].Te), SyntheticHour(77).te + 0.5, 1e-9);
}

TEST(ClimateFile, ReportsExternalFileFaultsInsteadOfFailingSilently) {
    ScratchDir dir;
    const auto file = Write(dir / "c.try", ClimateLines());
    auto badColumn = WriteExtFile(dir / "bad.ext");
    {
        std::vector<std::string> lines;
        kv::ReadTextLines(badColumn, lines);
        lines[4 + 300] = "n/a\t1\t2";
        Write(badColumn, lines);
    }
    struct Case {
        const char *what;
        fs::path ext;
        // Counted from 0 as in TE_FILE, whereas the messages count from 1. For 2147483647 the
        // message shows 2147483648, which does not fit a 32-bit int, so the sum has to be formed
        // in a wider type.
        int column;
        ClimateLoadStatus status;
        std::string message;
    };
    // Opening a pipe for reading normally blocks until someone writes to it. The kind of file must
    // therefore be found out without waiting on such an open, or this test would hang.
    ASSERT_EQ(::mkfifo((dir / "fifo.ext").c_str(), 0600), 0);
    { // sparse: the size alone is over the bound
        std::ofstream(dir / "huge.ext").close();
        fs::resize_file(dir / "huge.ext", kv::DataFileMaxBytes + 1);
    }
    const Case cases[] = {
        {"unreadable", dir / "gone.ext", 0, ClimateLoadStatus::ExtFileMissing,
         " External Data File <" + (dir / "gone.ext").string() + "> not found \r\n\n"},
        {"a device", "/dev/zero", 0, ClimateLoadStatus::ExtFileMissing,
         " External Data File </dev/zero> is no regular file (device, pipe or folder): not read "
         "! \r\n\n"},
        {"a pipe without writer", dir / "fifo.ext", 0, ClimateLoadStatus::ExtFileMissing,
         " External Data File <" + (dir / "fifo.ext").string() +
             "> is no regular file (device, pipe or folder): not read ! \r\n\n"},
        {"over the bound", dir / "huge.ext", 0, ClimateLoadStatus::ExtFileMissing,
         " External Data File <" + (dir / "huge.ext").string() +
             "> is larger than 16 MB: not read ! \r\n\n"},
        {"too short", WriteExtFile(dir / "short.ext", 8000), 0, ClimateLoadStatus::BadExternalData,
         " More or less than 8760 data-lines in external data file: <short.ext> \r\n\n"
         " External data file not accepted!"},
        {"no number", badColumn, 0, ClimateLoadStatus::BadExternalData,
         "Invalid value ! File <bad.ext>, line 305, column 1: Te = n/a is no number. Check "
         "external data file."},
        {"column beyond the line", WriteExtFile(dir / "narrow.ext"), 7,
         ClimateLoadStatus::BadExternalData,
         "Invalid value ! File <narrow.ext>, line 5 holds 3 values: column 8 (air temperature "
         "[C]) is missing. Check external data file."},
        // Columns no file can have (a damaged project): neither gigabytes asked for nor an
        // overflow of the column count.
        {"column 500000000", WriteExtFile(dir / "narrow.ext"), 500000000,
         ClimateLoadStatus::BadExternalData,
         "Invalid column ! File <narrow.ext>: column 500000001 (air temperature [C]) is beyond "
         "the 50 columns an external data file may have. Check external data file."},
        {"column INT_MAX", WriteExtFile(dir / "narrow.ext"), 2147483647,
         ClimateLoadStatus::BadExternalData,
         "Invalid column ! File <narrow.ext>: column 2147483648 (air temperature [C]) is beyond "
         "the 50 columns an external data file may have. Check external data file."},
    };
    // Files that exist but may not be read share the status ExtFileMissing with the absent one, so
    // the message alone tells them apart. Faults in the content have BadExternalData instead.
    for (const auto &c : cases) {
        ClimateVariantSettings s = ExtSettings(c.ext);
        s.CHK_TE = true;
        s.TE_FILE = c.column;
        Target t;
        auto r = t.Load(file, s);
        EXPECT_EQ(r.Status, c.status) << c.what;
        EXPECT_EQ(r.Message, c.message) << c.what;
        EXPECT_TRUE(t.missing) << c.what;
        EXPECT_TRUE(t.ClimateUnchanged()) << c.what;
    }
    // An external file that supplies no column is not needed, so its absence does not matter.
    ClimateVariantSettings s = ExtSettings(dir / "gone.ext");
    Target t;
    EXPECT_TRUE(t.Load(file, s).Ok());
}

// A climate file that is a device, a pipe, a folder or too large ends the load with its reason,
// quickly; none of them is reported as not found.
TEST(ClimateFile, OnlyRegularFilesWithinTheBoundAreRead) {
    ScratchDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.try").c_str(), 0600), 0);
    std::ofstream(dir / "huge.try").close();
    fs::resize_file(dir / "huge.try", kv::DataFileMaxBytes + 1);
    fs::create_directories(dir / "folder.try");
    const std::pair<fs::path, const char *> cases[] = {{"/dev/zero", "is no regular file"},
                                                       {dir / "fifo.try", "is no regular file"},
                                                       {dir / "folder.try", "is no regular file"},
                                                       {dir / "huge.try", "is larger than 16 MB"}};
    for (const auto &[file, reason] : cases) {
        Target t;
        auto r = t.Load(file);
        EXPECT_EQ(r.Status, ClimateLoadStatus::FileMissing) << file;
        // Searching backwards from position 0 can match only at the very start, so this tests how
        // the message begins. What follows the reason is left open.
        EXPECT_EQ(r.Message.rfind(" Climate data file <" + file.string() + "> " + reason, 0), 0u)
            << r.Message;
        EXPECT_TRUE(t.missing);
        EXPECT_TRUE(t.ClimateUnchanged());
    }
    // A file just within the bound is read (and here refused for its content only).
    std::ofstream(dir / "edge.try").close();
    // Exactly the bound, so the limit itself is still allowed and one byte more is not. The reader
    // is called directly, because the load would refuse such content in any case.
    fs::resize_file(dir / "edge.try", kv::DataFileMaxBytes);
    std::vector<std::string> lines;
    EXPECT_TRUE(kv::ReadDataFileLines(dir / "edge.try", lines));
}

TEST(ClimateFile, ClimateNameNeverLeavesTheClimateFolder) {
    struct Case {
        const char *name;
        // Two dots in a row are refused wherever they stand, even in x..try, which is no way out
        // of the folder. Both kinds of slash and the colon count on each platform, and a name of
        // nothing but blanks is no name.
        bool plain;
    };
    const Case cases[] = {
        {"TRY Deutschland.try", true},
        {"TRY_01.try", true},
        {"../x.try", false},
        {"..", false},
        {"a/b.try", false},
        {"a\\b.try", false},
        {"/etc/passwd", false},
        {"C:x.try", false},
        {"", false},
        {"   ", false},
        {"x..try", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kv::IsPlainClimateFileName(c.name), c.plain) << c.name;

    ScratchDir dir;
    fs::create_directories(dir / "ClimateData");
    // A complete, loadable file lies where the name points. The refusal below can thus come from
    // the name alone and not from a file that happens to be absent.
    Write(dir / "outside.try", ClimateLines());
    Write(dir / "ClimateData" / "inside.try", ClimateLines());
    Target t;
    auto r = LoadClimateFromFolder(dir / "ClimateData", "../outside.try", {}, t.year, t.texts,
                                   t.missing);
    EXPECT_EQ(r.Status, ClimateLoadStatus::FileMissing);
    // The same words as for a file that does not exist, so the answer does not reveal whether
    // something lies outside the folder.
    EXPECT_EQ(r.Message, "No climate data file available !");
    EXPECT_TRUE(t.missing);
    EXPECT_TRUE(t.ClimateUnchanged());

    Target u;
    EXPECT_TRUE(
        LoadClimateFromFolder(dir / "ClimateData", "inside.try", {}, u.year, u.texts, u.missing)
            .Ok());
    EXPECT_EQ(kv::ClimateDataFolder("/opt/kv"), fs::path("/opt/kv/Lib/ClimateData"));
}

TEST(ClimateFile, TruncatedHeaderFixtureIsRefusedAtTheMissingLine) {
    Target t;
    // KV_TEST_DATA is a string literal supplied by the build and joined to the path by the
    // compiler. Unlike the other inputs, this file is read from the test data and not written by
    // the test.
    auto r = t.Load(KV_TEST_DATA "/climate/truncated-header.try");
    EXPECT_EQ(r.Status, ClimateLoadStatus::BadLocation);
    EXPECT_EQ(r.Message, "Invalid input for <Longitude> ! The climate data file ends before line "
                         "3. Check climate data file.");
    EXPECT_EQ(t.texts.LAT, "48.8");
    EXPECT_EQ(t.texts.LONG, "2.0");
    EXPECT_TRUE(t.missing);
    EXPECT_TRUE(t.ClimateUnchanged());
}
