// The import of the weather service's test reference years from small fixtures.
#include <gtest/gtest.h>

#include <deque>

#include "ClimateTestFiles.h"
#include "core/base/Text.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/variant/ClimateImport.h"

using namespace climatetest;

namespace {

const fs::path Data = fs::path(KV_TEST_DATA) / "climate";

// Answers the input boxes in order and records their captions and defaults.
struct Inputs {
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> defaults;
    kv::InputAsker Asker() {
        return [this](const std::string &, const std::string &, const std::string &def) {
            defaults.push_back(def);
            auto a = answers.empty() ? std::optional<std::string>() : answers.front();
            if (!answers.empty())
                answers.pop_front();
            return a;
        };
    }
};

std::vector<std::string> Lines(const fs::path &p) {
    std::vector<std::string> l;
    EXPECT_TRUE(kv::ReadTextLines(p, l));
    return l;
}

} // namespace

TEST(ClimateImport, TryLayoutWithAdjustedLongitude) {
    ScratchDir dir;
    kv::ScriptedUiPort ui;
    ui.Script({kv::MsgAnswer::Yes});
    Inputs in;
    in.answers = {std::nullopt}; // Cancel takes the proposal
    const std::string name = kv::ImportDwdClimate(Data / "small-try.dat", dir.path(), in.Asker());
    ASSERT_EQ(name, "small-try.try");
    ASSERT_EQ(in.defaults, std::vector<std::string>{"15.0"}); // region 4: fixed to 15
    const auto l = Lines(dir / name);
    ASSERT_EQ(l.size(), 4u + 9u + 2u + 3u);
    EXPECT_EQ(l[0], "REFORT: TRY04 Mannheim test station");
    EXPECT_EQ(l[1], "LATITUDE: 49.51");
    EXPECT_EQ(l[2], "LONGITUDE: 15.0");
    EXPECT_EQ(l[3], "REFMERIDIAN: 15.0");
    EXPECT_EQ(l[4], "#");
    EXPECT_EQ(l[7], "# Reference year of a test station");
    EXPECT_EQ(l[13], "TIME\tMON\tDAY\tHOUR\tTEMP\tIDIRH\tIDIFH\tHUMID\tVWIND");
    EXPECT_EQ(l[15], "0\t1\t1\t1\t-2.3\t0\t0\t87\t3.5");
    EXPECT_EQ(l[16], "1\t1\t1\t2\t-2.8\t12\t35\t88\t4.0");
}

TEST(ClimateImport, TryLayoutKeepsOrStops) {
    ScratchDir dir;
    {
        kv::ScriptedUiPort ui;
        ui.Script({kv::MsgAnswer::No});
        Inputs in;
        ASSERT_EQ(kv::ImportDwdClimate(Data / "small-try.dat", dir.path(), in.Asker()),
                  "small-try.try");
        EXPECT_EQ(Lines(dir / "small-try.try")[2], "LONGITUDE: 8.55");
    }
    {
        // Cancel on the question: nothing written, nothing said.
        kv::ScriptedUiPort ui;
        ui.Script({kv::MsgAnswer::Cancel});
        Inputs in;
        EXPECT_EQ(kv::ImportDwdClimate(Data / "small-try.dat", dir / "none", in.Asker()), "");
        EXPECT_EQ(ui.Boxes.size(), 1u);
    }
    {
        kv::ScriptedUiPort ui;
        ui.Script({kv::MsgAnswer::Yes});
        Inputs in;
        in.answers = {std::string("8,5")};
        EXPECT_EQ(kv::ImportDwdClimate(Data / "small-try.dat", dir.path(), in.Asker()), "");
        EXPECT_EQ(
            ui.Boxes.back().Text,
            "Invalid input for <Longitude> !\r\n\r\nPossible error: Use decimal point, no comma.");
    }
}

// The window's path: the typed values come from the UI port's input boxes.
TEST(ClimateImport, KooLayoutTakesTheTypedPlaceAsAPlainName) {
    ScratchDir dir;
    kv::ScriptedUiPort ui;
    ui.ScriptInputs({std::string("Ulm/Test.place"), std::string("48,4"), std::string("9.9 + 0.1")});
    const std::string name = kv::ImportDwdClimate(Data / "small-koo.dat", dir.path());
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
    EXPECT_EQ(l.back(), "1\t1\t1\t2\t5.1\t101\t44\t82\t2.3");
    EXPECT_TRUE(ui.Boxes.empty());

    // The same name again: replaced only after a Yes.
    in.answers = {std::string("Ulm/Test.place"), std::string("1"), std::string("1")};
    ui.Script({kv::MsgAnswer::No});
    EXPECT_EQ(kv::ImportDwdClimate(Data / "small-koo.dat", dir.path(), in.Asker()), "");
    EXPECT_EQ(Lines(dir / name)[1], "LATITUDE: 48.40");
}

TEST(ClimateImport, RefusesBadInput) {
    ScratchDir dir;
    struct Case {
        fs::path file;
        std::vector<std::optional<std::string>> answers;
        std::string lastMessage;
    } cases[] = {
        {dir / "none.dat", {}, "No valid DWD-Climate data file!"},
        {Data / "three-comments.ext", {}, "No valid DWD-Climate data file!"},
        {Data / "small-koo.dat",
         {std::string("X"), std::string("abc")},
         "Invalid input for <Latitude> !"},
        {Data / "small-koo.dat",
         {std::string("X"), std::string("-1")},
         "Invalid input for <Latitude> !\r\n\r\nUse positive values for latitude"},
        {Data / "small-koo.dat",
         {std::string("X"), std::string("1"), std::string("-3")},
         "Invalid input for <Longitude> !\r\n\r\nUse positive values for longitude east of "
         "Greenwich"},
        {Data / "small-koo-bad.dat",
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
        EXPECT_EQ(ui.Boxes.back().Text, c.lastMessage);
        EXPECT_EQ(ui.Boxes.back().Title, "ERROR");
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(ClimateImport, RegionPixelsNameTheirFiles) {
    EXPECT_EQ(kv::RegionFileOfColour(0x75C5F0), "TRY_01.try"); // 117, 197, 240
    EXPECT_EQ(kv::RegionFileOfColour(0x84C225), "TRY_12.try"); // 132, 194, 37
    EXPECT_EQ(kv::RegionFileOfColour(0x1F1A17), "TRY Deutschland.try");
    EXPECT_EQ(kv::RegionFileOfColour(0xFFFFFF), std::nullopt);
    EXPECT_EQ(kv::RegionFileOfColour(0x75C5F1), std::nullopt);
}
