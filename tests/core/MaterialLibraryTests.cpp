/*
 * Checks how a material library file is read, saved and turned into layers. ReadMaterialFile gives
 * two views of the same lines, the split rows and the raw memo text, and SaveMaterialFile writes
 * the memo view, so the spacing a user typed survives. A split row then goes through
 * MaterialLayer, which fills a TSchicht or refuses the row. Messages land in a ScriptedUiPort that
 * is not passed to the calls, so each test creates its port before making them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/Text.h"
#include "core/libraries/MaterialLibrary.h"
#include "core/platform/ScriptedUiPort.h"

namespace fs = std::filesystem;
using kv::MaterialTarget;

namespace {

TEST(MaterialLibrary, FileReadSplitsAtTabsAndBlanksAndSaveWritesThreeHeaderLines) {
    kv::ScriptedUiPort ui;
    const fs::path file = fs::temp_directory_path() / "kv_matlib_test_Mat1.dat";
    ASSERT_TRUE(kv::WriteTextLinesAtomic(
        file, {"old header", "x", "y", "0.87\t1800\t1000\t15\t35\tLime plaster",
               "0.04  30 \t 1400 1 1   Mineral\t  wool   035", "0.1 2"}));
    std::vector<kv::MaterialRow> rows;
    std::vector<std::string> memo;
    ASSERT_TRUE(kv::ReadMaterialFile(file, rows, memo));
    ASSERT_EQ(rows.size(), 3u);
    // The first three lines count as header whatever they say, so the first entry is the fourth
    // line of the file, kept as raw text.
    EXPECT_EQ(memo[0], "0.87\t1800\t1000\t15\t35\tLime plaster");
    EXPECT_EQ(rows[0].Name, "Lime plaster");
    EXPECT_EQ(rows[0].UMax, "35");
    // Each run of tabs and blanks inside the name shrinks to one blank in the row, while the memo
    // keeps the run.
    EXPECT_EQ(rows[1].Name, "Mineral wool 035");
    EXPECT_EQ(rows[1].Cap, "1400");
    // A line that stops after two numbers still becomes a row; ValueCount tells how far it got.
    EXPECT_EQ(rows[2].ValueCount, 2);

    // The blank entry must not reach the file: three header lines and three materials give the six
    // lines expected below, and the second material stands at index 4.
    memo.insert(memo.begin() + 1, "");
    ASSERT_TRUE(kv::SaveMaterialFile(file, memo));
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::ReadTextLines(file, lines));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string(114, '*'));
    EXPECT_EQ(lines[1], "COND\tDENS\tCAP\tUMIN\tUMAX\tMATERIAL");
    EXPECT_EQ(lines[2], std::string(114, '*'));
    EXPECT_EQ(lines[4], "0.04  30 \t 1400 1 1   Mineral\t  wool   035");
    EXPECT_TRUE(ui.Boxes.empty());
    fs::remove(file);

    // The file is gone by now, so the read must return false and show exactly one box that names
    // the path.
    EXPECT_FALSE(kv::ReadMaterialFile(file, rows, memo));
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Material Library");
    EXPECT_TRUE(
        ui.Boxes[0].Text.ends_with("\r\n\n" + file.string() + "\r\n\nThe file does not exist."))
        << ui.Boxes[0].Text;
}

TEST(MaterialLibrary, AcceptedRowsBecomeLayersWithDefaultsAndWarnings) {
    const std::string invalid = "No valid data base line!  \r\n \r\n";
    const std::string condMsg =
        "No valid conductivity!  \r\n \r\nConductivity will be set to 1.0 [W/mK]!";
    // The trailing fields hold the layer texts expected of an accepted row. Refused rows leave
    // them at their defaults, as the loop moves on before comparing them.
    struct Case {
        const char *line;
        const char *file;
        MaterialTarget target;
        bool accepted;
        std::vector<std::string> boxes;
        const char *cond = "";
        const char *umin = "";
        const char *umax = "";
        int pattern = 0;
    };
    // Opaque keeps the row's 15 and 35 as resistances, whereas Inner gets 1.0 for both from the
    // same line. A conductivity of 0 is replaced by 1.0 with a warning if density and capacity are
    // there, but a row with all three at 0 is refused. The pattern follows the file name: 14 for
    // Mat1.dat, 18 for Mat4.dat.
    const std::vector<Case> cases{
        {"0.87\t1800\t1000\t15\t35\tLime plaster",
         "Mat1.dat",
         MaterialTarget::Opaque,
         true,
         {},
         "0.87",
         "15",
         "35",
         14},
        {"0.87\t1800\t1000\t15\t35\tLime plaster",
         "Mat1.dat",
         MaterialTarget::Inner,
         true,
         {},
         "0.87",
         "1.0",
         "1.0",
         14},
        {"0 0 0 5 10 Nothing", "Mat4.dat", MaterialTarget::Opaque, false, {invalid}},
        {"0 1800 1000 5 10 Brick",
         "Mat4.dat",
         MaterialTarget::Opaque,
         true,
         {condMsg},
         "1.0",
         "5",
         "10",
         18},
        {"0.5 x 1000 5 10 Typo", "Mat2.dat", MaterialTarget::Opaque, false, {invalid}},
        {"0.5 1000 1000 Short", "Mat2.dat", MaterialTarget::Opaque, false, {invalid}},
        {"", "Mat2.dat", MaterialTarget::Ground, false, {invalid}},
        {"0.04 30 1400 0 1 Wool",
         "Mat5.dat",
         MaterialTarget::Opaque,
         true,
         {"No valid diffusion-resistance (u-min)!  \r\n \r\nDiffusion-resistance will be set to "
          "1.0 [-]!"},
         "0.04",
         "1.0",
         "1",
         26},
        {"0.025 1.2 1008 1 1 Air",
         "Mat10.dat",
         MaterialTarget::Adjacent,
         true,
         {},
         "0.025",
         "1.0",
         "1.0",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // A new port for each case keeps the boxes of one line from being counted for the next.
        kv::ScriptedUiPort ui;
        TSchicht layer;
        // The marker shows that a refused row leaves the caller's layer as it was.
        layer.Name = "untouched";
        EXPECT_EQ(kv::MaterialLayer(kv::SplitMaterialLine(c.line), c.file, c.target, layer),
                  c.accepted);
        EXPECT_EQ(ui.Texts(), c.boxes);
        for (const auto &b : ui.Boxes)
            EXPECT_EQ(b.Title, "WARNING");
        if (!c.accepted) {
            EXPECT_EQ(layer.Name, "untouched");
            continue;
        }
        EXPECT_EQ(layer.Conductivity, c.cond);
        EXPECT_EQ(layer.umin, c.umin);
        EXPECT_EQ(layer.umax, c.umax);
        EXPECT_EQ(layer.pattern, c.pattern);
        EXPECT_EQ(layer.color, 16777215);
        // A library row has no column for these values, so every accepted row must start with the
        // same ones.
        EXPECT_EQ(layer.d, "0.0");
        EXPECT_EQ(layer.ndx, "3");
        EXPECT_EQ(layer.PCM_L, "100");
        EXPECT_EQ(layer.PCM_Tm, "20.0");
    }
    kv::ScriptedUiPort ui;
    TSchicht layer;
    const std::string longName(60, 'n');
    ASSERT_TRUE(kv::MaterialLayer(kv::SplitMaterialLine("1 2 3 4 5 " + longName), "Mat8.dat",
                                  MaterialTarget::Opaque, layer));
    EXPECT_EQ(layer.Name, longName.substr(0, 50));
    // Five different numbers in the line show that density is taken from the second column.
    EXPECT_EQ(layer.Density, "2");
}

} // namespace

// A material name with characters outside Windows-1252 is saved and read back as typed, and the
// name a layer takes is cut at 50 characters, never inside one; a comma in it would split the
// layer's line in the project.
TEST(MaterialLibrary, NamesOutsideWindows1252ComeBackAsTypedAndAreCutAtWholeCharacters) {
    kv::ScriptedUiPort ui;
    const fs::path file = fs::temp_directory_path() / "kv_matlib_test_utf8.dat";
    ASSERT_TRUE(kv::SaveMaterialFile(file, {"0.035\t20\t1500\t20\t100\tWall λ=0.035 ≥ U"}));
    std::vector<kv::MaterialRow> rows;
    std::vector<std::string> memo;
    ASSERT_TRUE(kv::ReadMaterialFile(file, rows, memo));
    fs::remove(file);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Name, "Wall λ=0.035 ≥ U");

    // In UTF-8 λ takes two bytes and ≥ three, so 49 letters plus one of them are 50 characters but
    // 51 or 52 bytes. A cut that counted bytes would split the last character.
    const std::string a49(49, 'a');
    const std::vector<std::pair<std::string, std::string>> names = {
        {a49 + "λλ", a49 + "λ"}, {a49 + "≥", a49 + "≥"}, {"Brick, solid", "Brick; solid"}};
    for (const auto &[name, layerName] : names) {
        kv::MaterialRow row = rows[0];
        row.Name = name;
        TSchicht layer;
        ASSERT_TRUE(kv::MaterialLayer(row, "Mat1.dat", MaterialTarget::Opaque, layer));
        EXPECT_EQ(layer.Name, layerName);
    }
    EXPECT_TRUE(ui.Boxes.empty());
}
