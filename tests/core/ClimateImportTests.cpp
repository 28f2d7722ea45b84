// The import of the weather service's test reference years from small fixtures.
#include <gtest/gtest.h>

#include <deque>

#include "ClimateTestFiles.h"
#include "core/base/Text.h"
#include "core/engine/ClimateLoad.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/variant/ClimateImport.h"

using namespace climatetest;

namespace {

// The fixtures are only read from here; each test writes its sources and results to scratch
// folders.
const fs::path Data = fs::path(KV_TEST_DATA) / "climate";

// Answers the input boxes in order and records their captions and defaults.
struct Inputs {
    // An entry without a value stands for Cancel.
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> defaults;
    kv::InputAsker Asker() {
        // The function keeps a pointer to this object, so the object must outlive it and must not
        // be moved meanwhile.
        return [this](const std::string &, const std::string &, const std::string &def) {
            defaults.push_back(def);
            // Once the prepared answers are used up, each further question is answered like a
            // Cancel, so an unexpected question cannot stop the test.
            auto a = answers.empty() ? std::optional<std::string>() : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return a;
        };
    }
};

std::vector<std::string> Lines(const fs::path &p) {
    std::vector<std::string> l;
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value, which a
    // function with a result does not allow.
    EXPECT_TRUE(kv::ReadTextLines(p, l));
    return l;
}

// A source of `hours` data lines in `folder`: the fixture's header up to its "***" line, then its
// data lines over and over.
fs::path SourceOfHours(const fs::path &fixture, int hours, const fs::path &folder) {
    const std::vector<std::string> l = Lines(fixture);
    // Becomes the index of the marker line; the data begin right after it.
    std::size_t first = 0;
    while (first < l.size() && l[first].rfind("***", 0) != 0)
        ++first;
    // The + 1 takes the marker line itself along.
    std::vector<std::string> out(l.begin(), l.begin() + static_cast<std::ptrdiff_t>(first + 1));
    // At least one data line must follow the marker as soon as hours is above 0, because the loop
    // takes the remainder by this number.
    const std::size_t data = l.size() - first - 1;
    for (int h = 0; h < hours; ++h)
        out.push_back(l[first + 1 + static_cast<std::size_t>(h) % data]);
    // Keeps the fixture's name, since the import forms the climate file's name from it and quotes
    // it in its messages.
    const fs::path file = folder / fixture.filename();
    EXPECT_TRUE(kv::WriteTextLinesAtomic(file, out));
    return file;
}

} // namespace

// A year of the source becomes a climate file that the load takes.
TEST(ClimateImport, TryLayoutWithAdjustedLongitude) {
    // Source and result lie in separate folders, so the result folder holds nothing but what the
    // import wrote.
    ScratchDir dir, sources;
    const fs::path source = SourceOfHours(Data / "small-try.dat", 8760, sources.path());
    kv::ScriptedUiPort ui;
    // Yes asks for the longitude to be adjusted, after which the input box proposes the value.
    ui.Script({kv::MsgAnswer::Yes});
    Inputs in;
    in.answers = {std::nullopt}; // Cancel takes the proposal
    const std::string name = kv::ImportDwdClimate(source, dir.path(), in.Asker());
    ASSERT_EQ(name, "small-try.try");
    ASSERT_EQ(in.defaults, std::vector<std::string>{"15.0"}); // region 4: fixed to 15
    const auto l = Lines(dir / name);
    // Four place lines, nine comment lines and two title rows come first, so the data begin at
    // index 15.
    ASSERT_EQ(l.size(), 4u + 9u + 2u + 8760u);
    EXPECT_EQ(l[0], "REFORT: TRY04 Mannheim test station");
    EXPECT_EQ(l[1], "LATITUDE: 49.51");
    EXPECT_EQ(l[2], "LONGITUDE: 15.0");
    EXPECT_EQ(l[3], "REFMERIDIAN: 15.0");
    EXPECT_EQ(l[4], "#");
    EXPECT_EQ(l[7], "# Reference year of a test station");
    EXPECT_EQ(l[13], "TIME\tMON\tDAY\tHOUR\tTEMP\tIDIRH\tIDIFH\tHUMID\tVWIND");
    EXPECT_EQ(l[15], "0\t1\t1\t1\t-2.3\t0\t0\t87\t3.5");
    EXPECT_EQ(l[16], "1\t1\t1\t2\t-2.8\t12\t35\t88\t4.0");

    ClimateYear year;
    ClimateLocationTexts texts;
    bool missing = false;
    // Reading the file back shows that the load accepts what the import wrote; hour 1 has the -2.8
    // of the line at index 16.
    const ClimateLoadResult load =
        LoadClimateFromFolder(dir.path(), name, {}, year, texts, missing);
    ASSERT_TRUE(load.Ok()) << load.Message;
    EXPECT_EQ(year.Climate.size(), 8760u);
    EXPECT_EQ(year.Climate[1].Te, -2.8L);
}

TEST(ClimateImport, TryLayoutKeepsOrStops) {
    ScratchDir dir, sources;
    const fs::path source = SourceOfHours(Data / "small-try.dat", 8760, sources.path());
    {
        kv::ScriptedUiPort ui;
        // No keeps the longitude of the source, 8.55, and no input box is needed.
        ui.Script({kv::MsgAnswer::No});
        Inputs in;
        ASSERT_EQ(kv::ImportDwdClimate(source, dir.path(), in.Asker()), "small-try.try");
        EXPECT_EQ(Lines(dir / "small-try.try")[2], "LONGITUDE: 8.55");
    }
    {
        // Cancel on the question: nothing written, nothing said.
        kv::ScriptedUiPort ui;
        ui.Script({kv::MsgAnswer::Cancel});
        Inputs in;
        // The one box counted below is the question itself, so a Cancel brings no further message.
        EXPECT_EQ(kv::ImportDwdClimate(source, dir / "none", in.Asker()), "");
        EXPECT_EQ(ui.Boxes.size(), 1u);
    }
    {
        kv::ScriptedUiPort ui;
        ui.Script({kv::MsgAnswer::Yes});
        Inputs in;
        // A decimal comma is refused here, and the import ends without a name.
        in.answers = {std::string("8,5")};
        EXPECT_EQ(kv::ImportDwdClimate(source, dir.path(), in.Asker()), "");
        EXPECT_EQ(
            ui.Boxes.back().Text,
            "Invalid input for <Longitude> !\r\n\r\nPossible error: Use decimal point, no comma.");
    }
}

// The window's path: the typed values come from the UI port's input boxes.
TEST(ClimateImport, KooLayoutTakesTheTypedPlaceAsAPlainName) {
    ScratchDir dir, sources;
    const fs::path source = SourceOfHours(Data / "small-koo.dat", 8760, sources.path());
    kv::ScriptedUiPort ui;
    // In this layout the place is typed by hand. The comma in 48,4 is taken as a decimal point,
    // and a sum is worked out: 9.9 + 0.1 gives 10.00.
    ui.ScriptInputs({std::string("Ulm/Test.place"), std::string("48,4"), std::string("9.9 + 0.1")});
    const std::string name = kv::ImportDwdClimate(source, dir.path());
    // The slash and the point are left out of the file name, so it cannot point into another
    // folder or gain a second extension. The header keeps the place as typed.
    ASSERT_EQ(name, "UlmTest.try");
    ASSERT_EQ(ui.InputBoxes.size(), 3u);
    EXPECT_EQ(ui.InputBoxes[0].Caption, "Location");
    EXPECT_EQ(ui.InputBoxes[1].Caption, "Latitude");
    EXPECT_EQ(ui.InputBoxes[2].Caption, "Longitude");
    Inputs in;
    const auto l = Lines(dir / name);
    EXPECT_EQ(l[0], "REFORT: Ulm/Test.place");
    EXPECT_EQ(l[1], "LATITUDE: 48.40");
    EXPECT_EQ(l[2], "LONGITUDE: 10.00");
    EXPECT_EQ(l[4], "# Remarks:");
    EXPECT_EQ(l[6], "# Koo header 7");
    // TIME runs on to 8759, while month, day and hour are those of the repeated source line.
    EXPECT_EQ(l.back(), "8759\t1\t1\t2\t5.1\t101\t44\t82\t2.3");
    EXPECT_TRUE(ui.Boxes.empty());

    // The same name again: replaced only after a Yes.
    in.answers = {std::string("Ulm/Test.place"), std::string("50"), std::string("10")};
    ui.Script({kv::MsgAnswer::No});
    EXPECT_EQ(kv::ImportDwdClimate(source, dir.path(), in.Asker()), "");
    EXPECT_EQ(ui.Boxes.back().Text, "Climate file <UlmTest.try> exists.\r\n\r\nReplace it?");
    // Still the 48.40 of the first import, not the 50 typed now.
    EXPECT_EQ(Lines(dir / name)[1], "LATITUDE: 48.40");
}

TEST(ClimateImport, RefusesBadInput) {
    ScratchDir dir, sources;
    const fs::path koo = SourceOfHours(Data / "small-koo.dat", 8760, sources.path());
    // Full length as well, so the refusal comes from its contents and not from the number of
    // hours.
    const fs::path kooBad = SourceOfHours(Data / "small-koo-bad.dat", 8760, sources.path());
    struct Case {
        fs::path file;
        // Given in the order place, latitude, longitude. A case ends its list with the answer that
        // is refused.
        std::vector<std::optional<std::string>> answers;
        std::string lastMessage;
    } cases[] = {
        // The source is named, and why it was not read.
        {dir / "none.dat",
         {},
         "No valid DWD-Climate data file!\r\n\n" + (dir / "none.dat").string() +
             "\r\n\nThe file does not exist."},
        {Data / "three-comments.ext",
         {},
         "No valid DWD-Climate data file!\r\n\n" + (Data / "three-comments.ext").string()},
        {koo, {std::string("X"), std::string("abc")}, "Invalid input for <Latitude> !"},
        {koo,
         {std::string("X"), std::string("-1")},
         "Invalid input for <Latitude> !\r\n\r\nUse positive values for latitude"},
        {koo,
         {std::string("X"), std::string("48"), std::string("-3")},
         "Invalid input for <Longitude> !\r\n\r\nUse positive values for longitude east of "
         "Greenwich"},
        {kooBad,
         {std::string("X"), std::string("1"), std::string("1")},
         "Climate file not created!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastMessage);
        kv::ScriptedUiPort ui;
        Inputs in;
        in.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(kv::ImportDwdClimate(c.file, dir.path(), in.Asker()), "");
        ASSERT_FALSE(ui.Boxes.empty());
        // Only the last box is compared, since other messages may come before it.
        EXPECT_EQ(ui.Boxes.back().Text, c.lastMessage);
        EXPECT_EQ(ui.Boxes.back().Title, "ERROR");
    }
    // The folder is shared by all cases, so one check at the end covers them all.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// The load refuses a climate file of another length than 8760 hours: a source that does not hold
// them is refused before anything is asked, with what it holds, and no file is written.
TEST(ClimateImport, ASourceThatIsNotAYearIsRefusedAndNothingWritten) {
    ScratchDir dir;
    struct Case {
        const char *fixture;
        // 0 leaves the header and its marker line alone.
        int hours;
        const char *holds;
    } cases[] = {
        {"small-try.dat", 8784, "8784 data-lines (a leap year)"},
        {"small-try.dat", 8759, "8759 data-lines"},
        {"small-try.dat", 8761, "8761 data-lines"},
        {"small-koo.dat", 0, "0 data-lines"},
        {"small-koo.dat", 8784, "8784 data-lines (a leap year)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.hours));
        // A new folder for each case, because the source has the same file name in several of
        // them.
        ScratchDir sources;
        const fs::path source = SourceOfHours(Data / c.fixture, c.hours, sources.path());
        kv::ScriptedUiPort ui;
        Inputs in;
        EXPECT_EQ(kv::ImportDwdClimate(source, dir.path(), in.Asker()), "");
        // The defaults are recorded with each question, so an empty list means that no input box
        // came up.
        EXPECT_TRUE(in.defaults.empty()); // nothing asked
        // First the reason with the number of lines found, then the general message that no file
        // was created.
        ASSERT_EQ(ui.Boxes.size(), 2u);
        EXPECT_EQ(ui.Boxes[0].Text, std::string("The DWD-Climate data file holds ") + c.holds +
                                        ", a climate file needs 8760 (one for each hour of a "
                                        "year of 365 days) ! Check climate data file.");
        EXPECT_EQ(ui.Boxes[1].Text, "Climate file not created!");
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

// Characters a to b (from 1) of line n (from 1) of a file replaced by `text`, right-aligned.
void Patch(const fs::path &file, std::size_t n, std::size_t a, std::size_t b,
           const std::string &text) {
    // Line and character numbers count from 1, as in the import's messages, and are turned into
    // indexes here.
    std::vector<std::string> l = Lines(file);
    std::string &line = l[n - 1];
    // A line shorter than the last position is filled with blanks first, so the replacement always
    // lies within it.
    line.resize(std::max(line.size(), b), ' ');
    // The text must not be longer than the b - a + 1 characters it replaces, or the unsigned count
    // of blanks wraps around. Characters 79 to 82 with "1,5" become one blank and the three
    // characters.
    line.replace(a - 1, b - a + 1, std::string(b - a + 1 - text.size(), ' ') + text);
    ASSERT_TRUE(kv::WriteTextLinesAtomic(file, l));
}

// A source whose values the load or the run would refuse in the written file is refused before
// anything is asked or written, with the source line, the characters and the value; the same
// source without the fault is written and loaded.
TEST(ClimateImport, ValuesTheLoadWouldRefuseAreRefusedBeforeAnythingIsAskedOrWritten) {
    struct Case {
        const char *fixture;
        // The latitude and longitude cases replace only the characters before the decimal point,
        // which is why 95 is reported as 95.51.
        std::size_t line, first, last; // the characters replaced
        const char *text;
        std::string message; // empty: the file is written
    };
    // Hour 4000 is line 4011 of both fixtures' sources.
    const std::string tail = ". Check climate data file.";
    const std::string tryFile = "File <small-try.dat>, line ",
                      kooFile = "File <small-koo.dat>, line ";
    const Case cases[] = {
        {"small-try.dat", 4011, 64, 66, "150",
         "Value out of range ! " + tryFile +
             "4011, characters 64 to 66: relative humidity [%] = 150 (range 0 to 105)" + tail},
        {"small-try.dat", 4011, 39, 44, "999.9",
         "Value out of range ! " + tryFile +
             "4011, characters 39 to 44: air temperature [C] = 999.9 (range -100 to 70)" + tail},
        {"small-try.dat", 4011, 73, 76, "9999",
         "Value out of range ! " + tryFile +
             "4011, characters 73 to 76: direct radiation [W/m2] = 9999 (range -10 to 1500)" +
             tail},
        {"small-try.dat", 4011, 31, 36, "-5",
         "Value out of range ! " + tryFile +
             "4011, characters 31 to 36: wind speed [m/s] = -5 (range 0 to 100)" + tail},
        {"small-try.dat", 4011, 79, 82, "1,5",
         "Invalid value ! " + tryFile +
             "4011, characters 79 to 82: diffuse radiation [W/m2] = 1,5 is no number" + tail},
        {"small-koo.dat", 4011, 53, 55, "150",
         "Value out of range ! " + kooFile +
             "4011, characters 53 to 55: relative humidity [%] = 150 (range 0 to 105)" + tail},
        {"small-koo.dat", 4011, 25, 30, "nan",
         "Invalid value ! " + kooFile +
             "4011, characters 25 to 30: air temperature [C] = nan is no number" + tail},
        {"small-try.dat", 3, 6, 8, "95",
         "Invalid input for <Latitude> ! File <small-try.dat>, line 3: latitude = 95.51 (range 20 "
         "to 65)" +
             tail},
        {"small-try.dat", 3, 6, 8, "4@",
         "Invalid input for <Latitude> ! File <small-try.dat>, line 3: latitude = 4@.51 is no "
         "number" +
             tail},
        {"small-try.dat", 3, 20, 23, "4@",
         "Invalid input for <Longitude> ! File <small-try.dat>, line 3: longitude = 4@.55 is no "
         "number" +
             tail},
        {"small-try.dat", 4011, 64, 66, "105", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.text);
        ScratchDir dir, sources;
        const fs::path source = SourceOfHours(Data / c.fixture, 8760, sources.path());
        Patch(source, c.line, c.first, c.last, c.text);
        kv::ScriptedUiPort ui;
        // The answers are scripted for refused sources too; those cases must end without an input
        // box being opened.
        ui.Script({kv::MsgAnswer::No}); // the longitude as the station has it
        ui.ScriptInputs({std::string("Place"), std::string("48"), std::string("9")});
        const std::string name = kv::ImportDwdClimate(source, dir.path());
        // A humidity of exactly 105 is the upper limit and still allowed, so this source goes
        // through the import and the load.
        if (c.message.empty()) {
            ASSERT_EQ(name, "small-try.try");
            ClimateYear year;
            ClimateLocationTexts texts;
            bool missing = false;
            const ClimateLoadResult load =
                LoadClimateFromFolder(dir.path(), name, {}, year, texts, missing);
            ASSERT_TRUE(load.Ok()) << load.Message;
            // Index 4000 is the hour that was patched, so the limit value arrives unchanged.
            EXPECT_EQ(year.Climate[4000].RH, 105);
            continue;
        }
        EXPECT_EQ(name, "");
        EXPECT_TRUE(ui.InputBoxes.empty());
        std::vector<std::string> expected = {c.message};
        if (c.line > 3)
            expected.push_back("Climate file not created!");
        EXPECT_EQ(ui.Texts(), expected);
        EXPECT_TRUE(fs::is_empty(dir.path()));
    }
}

TEST(ClimateImport, RegionPixelsNameTheirFiles) {
    EXPECT_EQ(kv::RegionFileOfColour(0x75C5F0), "TRY_01.try"); // 117, 197, 240
    EXPECT_EQ(kv::RegionFileOfColour(0x84C225), "TRY_12.try"); // 132, 194, 37
    EXPECT_EQ(kv::RegionFileOfColour(0x1F1A17), "TRY Deutschland.try");
    EXPECT_EQ(kv::RegionFileOfColour(0xFFFFFF), std::nullopt);
    // One step off in the blue part already finds no region: colours must match exactly, and
    // neighbouring shades are not rounded to one.
    EXPECT_EQ(kv::RegionFileOfColour(0x75C5F1), std::nullopt);
}
