/*
 * Takes wall library entries through their text form, to a file and back, and checks the message
 * boxes of failed loads and saves. Save and load both work on the global list WallLibraryEntries,
 * so the fixture empties it before and after each test, and a test that reads its own file back
 * clears it in between. Boxes are collected in the fixture's scripted port, where the tests
 * compare their texts. Each test writes into a temporary directory named after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/Text.h"
#include "core/libraries/WallLibrary.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/tree/Reader.h"

namespace fs = std::filesystem;

namespace {

// The reader wants a name and 19 numbers on a layer line, so each of them gets a value here.
// Conductivity 0.81 and pattern 14 are looked up again after the round trip.
TWand Section(const std::string &name, const std::string &layerName) {
    TWand w;
    w.NAME = name;
    w.AREA = "10";
    TSchicht l;
    l.Name = layerName;
    l.d = "0.24";
    l.Density = "1800";
    l.Conductivity = "0.81";
    l.Capacity = "1000";
    l.umin = "5";
    l.umax = "10";
    l.color = 255;
    l.pattern = 14;
    l.ndx = "4";
    l.TLay = "0";
    l.ColExtFile_H = "0";
    l.ColExtFile_C = "0";
    l.Tset_H = "20";
    l.Tset_C = "26";
    l.Gain_H = "0";
    l.Gain_C = "0";
    l.PCM_L = "0";
    l.PCM_dT = "0";
    l.PCM_Tm = "0";
    w.Layers.push_back(l);
    return w;
}

// Sections are called S0, S1 and so on, and the layer name carries the entry's name ("beta" gives
// "beta brick"), so a layer can be traced to its entry after sorting. The comment is filled so
// that its absence after a load shows.
TWandWDB Entry(const std::string &name, int sections = 1) {
    TWandWDB e;
    e.name = name;
    e.comment = "from an element";
    for (int i = 0; i < sections; ++i)
        e.sections.push_back(Section("S" + std::to_string(i), name + " brick"));
    return e;
}

struct WallLibrary : ::testing::Test {
    fs::path Dir;
    // The tests never hand this port to the library functions, yet the boxes arrive in it, so it
    // has to live through every load and save.
    kv::ScriptedUiPort Ui;
    void SetUp() override {
        Dir = fs::temp_directory_path() /
              ("kv_walllib_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(Dir);
        WallLibraryEntries.clear();
    }
    void TearDown() override {
        WallLibraryEntries.clear();
        fs::remove_all(Dir);
    }
    fs::path Write(const std::string &name, const std::vector<std::string> &lines) {
        const fs::path p = Dir / name;
        // EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(kv::WriteTextLinesAtomic(p, lines));
        return p;
    }
};

TEST_F(WallLibrary, TwoEntriesWrittenLineByLineAndReadBackSortedWithoutComments) {
    WallLibraryEntries = {Entry("beta"), Entry("Alpha", 2)};
    const auto lines = kv::WallLibraryLines(WallLibraryEntries);
    std::vector<std::string> sec0, sec1, sec2;
    // The section's own writer supplies the inner lines, so this test fixes only the frame around
    // them: changing the layout of a layer does not break it.
    WallLibraryEntries[0].sections[0].WriteToList(sec0, 1);
    // The line with a single blank stands only at the start and the end of the whole list; an
    // empty line precedes each BEGIN.
    std::vector<std::string> expected{" ", "", "BEGIN OBJ_WALL_CONSTRUCT", "  NAME  = beta"};
    expected.insert(expected.end(), sec0.begin(), sec0.end());
    expected.insert(expected.end(),
                    {"END OBJ_WALL_CONSTRUCT", "", "BEGIN OBJ_WALL_CONSTRUCT", "  NAME  = Alpha"});
    WallLibraryEntries[1].sections[0].WriteToList(sec1, 1);
    WallLibraryEntries[1].sections[1].WriteToList(sec2, 1);
    expected.insert(expected.end(), sec1.begin(), sec1.end());
    expected.insert(expected.end(), sec2.begin(), sec2.end());
    expected.insert(expected.end(), {"END OBJ_WALL_CONSTRUCT", " "});
    EXPECT_EQ(lines, expected);
    ASSERT_FALSE(sec0.empty());
    EXPECT_EQ(sec0[1], "  BEGIN OBJ_WALL");

    // The entries go in as beta, Alpha, alpha2 and must come back as Alpha, alpha2, beta.
    WallLibraryEntries.push_back(Entry("alpha2"));
    const fs::path file = Dir / "External.dat";
    ASSERT_TRUE(kv::SaveWallLibraryFile(file));
    // A successful save leaves no temporary file beside the library.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    WallLibraryEntries.clear();
    ASSERT_EQ(kv::LoadWallLibraryFile(file), kv::WallLibraryLoad::Loaded);
    EXPECT_TRUE(Ui.Boxes.empty());
    ASSERT_EQ(WallLibraryEntries.size(), 3u);
    EXPECT_EQ(WallLibraryEntries[0].name, "Alpha");
    EXPECT_EQ(WallLibraryEntries[1].name, "alpha2");
    EXPECT_EQ(WallLibraryEntries[2].name, "beta");
    ASSERT_EQ(WallLibraryEntries[0].sections.size(), 2u);
    EXPECT_EQ(WallLibraryEntries[0].sections[1].NAME, "S1");
    const TSchicht &l = WallLibraryEntries[2].sections[0].Layers.at(0);
    EXPECT_EQ(l.Name, "beta brick");
    EXPECT_EQ(l.Conductivity, "0.81");
    EXPECT_EQ(l.pattern, 14);
    // The written lines hold NAME and the sections but no comment, so there is nothing to read
    // back.
    for (const auto &e : WallLibraryEntries)
        EXPECT_EQ(e.comment, "");
    EXPECT_EQ(ReaderFileName, file.string());
}

// A wall named with characters outside Windows-1252 is saved and read back as typed.
TEST_F(WallLibrary, NamesOutsideWindows1252ComeBackAsTyped) {
    WallLibraryEntries = {Entry("Wall λ=0.035 ≥ U")};
    // An equals sign in a layer name would be written as a blank, so this name does without one,
    // while the entry's name keeps its own through the round trip.
    WallLibraryEntries[0].sections[0].Layers.at(0).Name = "Brick λ 0.8 ≥ 0.7";
    const fs::path file = Dir / "External.dat";
    ASSERT_TRUE(kv::SaveWallLibraryFile(file));
    WallLibraryEntries.clear();
    ASSERT_EQ(kv::LoadWallLibraryFile(file), kv::WallLibraryLoad::Loaded);
    ASSERT_EQ(WallLibraryEntries.size(), 1u);
    EXPECT_EQ(WallLibraryEntries[0].name, "Wall λ=0.035 ≥ U");
    EXPECT_EQ(WallLibraryEntries[0].sections[0].Layers.at(0).Name, "Brick λ 0.8 ≥ 0.7");
    EXPECT_TRUE(Ui.Boxes.empty());
}

TEST_F(WallLibrary, EmptyNameAndFileEndingAtTheLastEndLine) {
    WallLibraryEntries = {Entry("")};
    auto lines = kv::WallLibraryLines(WallLibraryEntries);
    EXPECT_EQ(lines[3], "  NAME  = ");
    lines.pop_back(); // the file ends with END OBJ_WALL_CONSTRUCT
    lines.push_back("// trailing comment");
    // A section end without its BEGIN, behind the last entry, does not fail the load; an unknown
    // BEGIN there does, as the failure cases show.
    lines.push_back("END OBJ_WALL");
    const fs::path file = Write("Misc.dat", lines);
    ASSERT_EQ(kv::LoadWallLibraryFile(file), kv::WallLibraryLoad::Loaded);
    ASSERT_EQ(WallLibraryEntries.size(), 1u);
    EXPECT_EQ(WallLibraryEntries[0].name, "");
    // Taking both added lines off again makes END OBJ_WALL_CONSTRUCT the very last line, so the
    // reader finds nothing behind the last entry.
    lines.resize(lines.size() - 2);
    ASSERT_EQ(kv::LoadWallLibraryFile(Write("Misc2.dat", lines)), kv::WallLibraryLoad::Loaded);
    EXPECT_TRUE(Ui.Boxes.empty());
}

TEST_F(WallLibrary, FailuresShowTheirTextsAndLeaveTheLibraryEmpty) {
    struct Case {
        const char *what;
        std::vector<std::string> lines;
        kv::WallLibraryLoad result;
        std::vector<std::string> boxStarts; // each box text begins (or ends, for '~') with this
    };
    // One complete entry without the closing blank line, so that the faulty lines follow directly
    // on its END.
    auto good = kv::WallLibraryLines({Entry("first")});
    good.pop_back();
    auto sectionless = good;
    sectionless.insert(sectionless.end(),
                       {"BEGIN OBJ_WALL_CONSTRUCT", "  NAME  = broken", "END OBJ_WALL_CONSTRUCT"});
    auto unknown = good;
    unknown.push_back("BEGIN OBJ_NONSENSE");
    const std::vector<Case> cases{
        {"only comments",
         {" ", "// a", "", "// b"},
         kv::WallLibraryLoad::NoEntries,
         {"No Wall-Constructions found in file!   "}},
        {"no line at all",
         {},
         kv::WallLibraryLoad::NoEntries,
         {"No Wall-Constructions found in file!   "}},
        {"entry without section",
         sectionless,
         kv::WallLibraryLoad::ReadFailed,
         {"~the definition of a section (BEGIN OBJ_WALL) will be expected !",
          "Can not read File!   "}},
        {"unknown block between entries",
         unknown,
         kv::WallLibraryLoad::ReadFailed,
         {"", "Can not read File!   "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Ui.Clear();
        WallLibraryEntries = {Entry("kept?")};
        const fs::path file = Write("Roof.dat", c.lines);
        EXPECT_EQ(kv::LoadWallLibraryFile(file), c.result);
        // Neither the entry held before the load nor the good one read ahead of the fault may
        // remain.
        EXPECT_TRUE(WallLibraryEntries.empty());
        // ASSERT, because the loop below indexes Boxes by the expected count.
        ASSERT_EQ(Ui.Boxes.size(), c.boxStarts.size());
        for (size_t i = 0; i < c.boxStarts.size(); ++i) {
            const std::string &want = c.boxStarts[i];
            const std::string &text = Ui.Boxes[i].Text;
            EXPECT_EQ(Ui.Boxes[i].Title, "ERROR: Wall Library");
            EXPECT_EQ(Ui.Boxes[i].Icon, kv::MsgIcon::Error);
            // A text with '~' is compared with the end of the box. Another text must equal the
            // whole box once the file's path is appended, and an empty one leaves the text open,
            // so only title and icon are checked.
            if (!want.empty() && want[0] == '~') {
                EXPECT_TRUE(text.ends_with(want.substr(1))) << text;
            } else if (!want.empty()) {
                EXPECT_EQ(text, want + file.string());
            }
        }
    }
    // The boxes of the last case are still there and would upset the count of one.
    Ui.Clear();
    EXPECT_EQ(kv::LoadWallLibraryFile(Dir / "missing.dat"), kv::WallLibraryLoad::OpenFailed);
    ASSERT_EQ(Ui.Texts().size(), 1u);
    EXPECT_EQ(Ui.Texts()[0],
              "Wrong library path or filename !\r\n\nSet library path or check library filename.   "
              "\r\n\n" +
                  (Dir / "missing.dat").string() + "\r\n\nThe file does not exist.");
}

TEST_F(WallLibrary, FailedSaveSaysSoAndKeepsTheOldFile) {
    const fs::path file = Write("Internal.dat", {"old"});
    // Only the file is read-only, its directory stays writable. On POSIX a rename onto a file asks
    // for the directory's permission alone, so a save that works by renaming has to look at the
    // file itself to fail here.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    WallLibraryEntries = {Entry("new")};
    EXPECT_FALSE(kv::SaveWallLibraryFile(file));
    ASSERT_EQ(Ui.Boxes.size(), 1u);
    EXPECT_EQ(Ui.Boxes[0].Title, "ERROR: Wall Library");
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(file, lines));
    EXPECT_EQ(lines, std::vector<std::string>{"old"});
    // Windows does not delete a read-only file, and the remove_all in TearDown throws on an error.
    fs::permissions(file, fs::perms::owner_all);
}

} // namespace
