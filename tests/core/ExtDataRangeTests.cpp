// Every value a run takes from the external data file is held to the range of what it stands
// for: a column that points at the wrong data (the file's hour count, a value in other units)
// is named with its file, line, column and value in the check, and the run is refused. Each
// case sets one use of the file in everykind.kvd (every element kind in two zones) to a column
// out of range, then opens, recalculates and runs it as kv_run does.
#include "ProjectTestSupport.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iterator>

#include "core/base/Numbers.h"
#include "core/engine/ClimateFile.h"
#include "core/engine/ExtDataHeader.h"
#include "core/run/RunVariant.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/Loading.h"
#include "core/variant/ExternalData.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"

namespace {

namespace fs = std::filesystem;
using projtest::WriteLines;
using projtest::ZoneLoads;

struct RangeKeyEdit {
    const char *block; // the block the key stands in ("BEGIN <block>", its first one)
    const char *key;   // a key line, or "LAYER" for the block's first layer line
    std::string value;
    int occurrence = 0; // of the key within the block (the gains' three COLFILE lines)
};

// Columns of the file: 0 the hour of the year (1 to 8760), 1 a temperature of 20, 2 a factor
// of 0.5, 3 a value of -5, 4 a value of 1e10.
std::vector<std::string> HourColumnsFile() {
    std::vector<std::string> lines = {"# hours and values", "Hour\tT\tF\tMinus\tHuge",
                                      "[h]\t[C]\t[-]\t[-]\t[-]"};
    for (int h = 1; h <= 8760; ++h)
        lines.push_back(std::to_string(h) + "\t20\t0.5\t-5\t10000000000");
    return lines;
}
constexpr int HourColumnsHeader = 3;

// A layer line of the fixture with its type, heating column and heating gain set.
std::string RangeLayerLine(int type, int column, const char *gain = "0") {
    return "Layer 1,   0.1,   1000,   1.0,   1000,   0.1,   1.0,   16777215,   7,   3,   " +
           std::to_string(type) + ",   " + std::to_string(column) + ",   0,   20,   26,   " + gain +
           ",   0,   100.0,   4.0,   20.0";
}

void ApplyKeyEdit(std::vector<std::string> &lines, const RangeKeyEdit &edit) {
    std::size_t i = 0;
    while (i < lines.size() && kv::Trim(lines[i]) != std::string("BEGIN ") + edit.block)
        ++i;
    ASSERT_LT(i, lines.size()) << edit.block;
    int seen = 0;
    for (; i < lines.size(); ++i) {
        const std::string t = kv::Trim(lines[i]);
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos || kv::Trim(t.substr(0, eq)) != edit.key)
            continue;
        if (seen++ < edit.occurrence)
            continue;
        lines[i] = lines[i].substr(0, lines[i].find('=') + 1) + " " + edit.value;
        return;
    }
    ADD_FAILURE() << edit.block << " " << edit.key;
}

struct ExtRanges : projtest::RunEnv {
    std::unique_ptr<kv::ProjectTree> tree;
    fs::path extFile;
    void SetUp() override {
        RunEnv::SetUp();
        extFile = scratch / "hours.ext";
        WriteLines(extFile, HourColumnsFile());
    }
    void TearDown() override {
        tree.reset();
        RunEnv::TearDown();
    }
    // The fixture with the edits and the external file, written to the scratch folder.
    fs::path WriteProject(const std::vector<RangeKeyEdit> &edits) {
        std::vector<std::string> lines;
        EXPECT_TRUE(kv::ReadTextLines(fs::path(KV_TEST_DATA) / "variant" / "everykind.kvd", lines));
        ApplyKeyEdit(lines, {"VARIANT", "EXT_FILE", extFile.string()});
        for (const RangeKeyEdit &e : edits)
            ApplyKeyEdit(lines, e);
        const fs::path file = scratch / "ext-ranges.kvd";
        WriteLines(file, lines);
        return file;
    }
    // Opens the fixture with the edits and the external file, recalculates every element and
    // runs the variant.
    kv::RunReport Run(const std::vector<RangeKeyEdit> &edits) {
        const fs::path file = WriteProject(edits);
        tree.reset();
        tree = OpenProject(file);
        EXPECT_TRUE(tree);
        if (!tree)
            return {};
        RefreshElementStates();
        TVariantData &variant = *FindVariantData(tree->GetFirstNode()->Item(0));
        EXPECT_EQ(variant.VarData.ExtFileInUse, 1);
        kv::VariantRunTarget target(variant);
        return kv::RunVariantSimulation(target, true);
    }
    bool Listed(const std::string &text) const {
        for (const std::string &line : messages.Texts())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    // The run refused before its first hour: a box says `refusal` where the climate's load
    // refuses the file, the check lists `listed` otherwise.
    void ExpectRefused(const kv::RunReport &report, kv::RunOutcome refused,
                       const std::string &refusal, const std::string &listed) {
        EXPECT_EQ(report.Outcome, refused);
        EXPECT_EQ(report.Driver.HoursDone, 0);
        const std::vector<std::string> boxes = ui.Texts();
        if (refused == kv::RunOutcome::ClimateLoadFailed)
            EXPECT_NE(std::find(boxes.begin(), boxes.end(), refusal), boxes.end())
                << ::testing::PrintToString(boxes);
        else
            EXPECT_TRUE(Listed(" ERROR !\tExternal data file: " + listed))
                << ::testing::PrintToString(messages.Texts());
    }
};

TEST_F(ExtRanges, AValueOutsideWhatItsColumnStandsForIsNamedAndTheRunRefused) {
    struct Expected {
        const char *quantity;
        Real low, high;
        int column; // 0-based column of the file the use points at
    };
    struct Case {
        Expected expected;
        std::vector<RangeKeyEdit> edits;
    };
    const Case cases[] = {
        {{"sky temperature [C]", -100, 70, 0},
         {{"VARIANT", "CALCTSKY", "2"}, {"VARIANT", "TSKY_FILE", "0"}}},
        {{"environment temperature [C]", -100, 70, 0},
         {{"VARIANT", "CALCTAMB", "1"}, {"VARIANT", "TAMB_FILE", "0"}}},
        {{"heating set temperature [C]", -100, 100, 0},
         {{"NODE_ZONE", "CHK_EXT_H", "1"}, {"NODE_ZONE", "COLFILE_H", "0"}}},
        {{"additional heating power [W]", 0, 1e9L, 3},
         {{"NODE_ZONE", "CHK_EXT_HP", "1"}, {"NODE_ZONE", "COLFILE_HP", "3"}}},
        {{"cooling set temperature [C]", -100, 100, 0},
         {{"NODE_ZONE", "CHK_CL", "1"},
          {"NODE_ZONE", "CHK_EXT_C", "1"},
          {"NODE_ZONE", "COLFILE_C", "0"}}},
        {{"shading factor Fe [-]", 0, 1, 0},
         {{"TRANS_ELEMENT", "CHO_FS", "3"},
          {"TRANS_ELEMENT", "COLFILE", "0"},
          {"TRANS_ELEMENT", "COLFILE_RE", "1"}}},
        {{"additional thermal resistance Re [m2K/W]", 0, 1000, 0},
         {{"TRANS_ELEMENT", "CHO_FS", "3"},
          {"TRANS_ELEMENT", "COLFILE", "2"},
          {"TRANS_ELEMENT", "COLFILE_RE", "0"}}},
        // Layer columns count from 1 where they name a gain.
        {{"layer gain factor [-]", 0, 1, 0},
         {{"OPAK_ELEMENT", "LAYER", RangeLayerLine(1, 1, "100")}}},
        {{"boundary temperature [C]", -100, 100, 0},
         {{"BOUNDARY_ELEMENT", "BOUND", "6"}, {"BOUNDARY_ELEMENT", "COLFILE", "0"}}},
        // The forced temperature of an inner element's layer, from the hour column.
        {{"layer temperature [C]", -100, 100, 0},
         {{"Internal_ELEMENT", "LAYER", RangeLayerLine(4, 0)}}},
        {{"air mass flow [kg/h]", 0, 1e6L, 4},
         {{"ADJOPAK_ELEMENT", "CHOICE", "3"},
          {"ADJOPAK_ELEMENT", "CFILE12", "4"},
          {"ADJOPAK_ELEMENT", "CFILE21", "2"}}},
        {{"air change rate [1/h]", 0, 1000, 0},
         {{"NODE_INFILTRATION", "CHOICE", "3"}, {"NODE_INFILTRATION", "COLFILE", "0"}}},
        {{"wind speed [m/s]", 0, 100, 0},
         {{"NODE_INFILTRATION", "CHOICE", "4"},
          {"NODE_INFILTRATION", "CHK_WIND", "1"},
          {"NODE_INFILTRATION", "COLFILE_WIND", "0"}}},
        {{"opening width [m]", 0, 100, 0},
         {{"NODE_INFILTRATION", "CHOICE", "4"},
          {"NODE_INFILTRATION", "CHK_EXT_W1A", "1"},
          {"NODE_INFILTRATION", "COLFILE_W1", "0"}}},
        {{"ventilation rate [1/h]", 0, 1000, 0},
         {{"NODE_INFILTRATION", "CHOICE_VENT", "3"},
          {"NODE_INFILTRATION", "COLFILE_VENT", "0"},
          {"NODE_INFILTRATION", "COLFILE_TIN", "1"}}},
        {{"inlet temperature [C]", -100, 100, 0},
         {{"NODE_INFILTRATION", "CHOICE_VENT", "3"},
          {"NODE_INFILTRATION", "COLFILE_VENT", "2"},
          {"NODE_INFILTRATION", "COLFILE_TIN", "0"}}},
        {{"convective gains [W]", -1e9L, 1e9L, 4},
         {{"NODE_IGain", "CHOICE", "2"},
          {"NODE_IGain", "COLFILE", "4", 0},
          {"NODE_IGain", "COLFILE", "1", 1},
          {"NODE_IGain", "COLFILE", "2", 2}}},
        {{"operating hours [h]", 0, 1, 0},
         {{"NODE_IGain", "CHOICE", "2"},
          {"NODE_IGain", "COLFILE", "1", 0},
          {"NODE_IGain", "COLFILE", "1", 1},
          {"NODE_IGain", "COLFILE", "0", 2}}},
        {{"moisture gains [kg/h]", 0, 100000, 4},
         {{"NODE_Humid", "CHOICE", "3"}, {"NODE_Humid", "COLFILE", "4"}}},
    };
    const std::string name = extFile.filename().string();
    for (const Case &cs : cases) {
        const Expected &c = cs.expected;
        SCOPED_TRACE(c.quantity);
        messages.ClearMessages();
        ui.Boxes.clear();
        const kv::RunReport report = Run(cs.edits);
        EXPECT_EQ(report.Outcome, kv::RunOutcome::ErrorsExist);
        EXPECT_EQ(report.Driver.HoursDone, 0);
        // The first data line whose value lies outside the range: the hour column passes its
        // upper bound at the hour after it, the other columns are out from the first line.
        const int line = c.column == 0 ? static_cast<int>(std::floor(c.high)) : 0;
        const std::string value = c.column == 0   ? std::to_string(line + 1)
                                  : c.column == 3 ? "-5"
                                                  : "10000000000";
        const std::string expected = "Value out of range ! File <" + name + ">, line " +
                                     std::to_string(HourColumnsHeader + line + 1) + ", column " +
                                     std::to_string(c.column + 1) + ": " + c.quantity + " = " +
                                     value + " (range " + kv::FormatGeneral(c.low) + " to " +
                                     kv::FormatGeneral(c.high) + "). Check external data file.";
        EXPECT_TRUE(Listed(expected)) << expected;
    }
}

// A finding goes with the choice that gave it: the window's shading set back to a constant, the
// recalculation and the check that follow clear it and the run goes ahead.
TEST_F(ExtRanges, AFindingGoesWithTheChoiceThatGaveIt) {
    const kv::RunReport refused = Run({{"TRANS_ELEMENT", "CHO_FS", "3"},
                                       {"TRANS_ELEMENT", "COLFILE", "0"},
                                       {"TRANS_ELEMENT", "COLFILE_RE", "1"}});
    ASSERT_EQ(refused.Outcome, kv::RunOutcome::ErrorsExist);
    kv::TreeNode *node = tree->GetFirstNode()->Item(0)->Item(0)->Item(0)->Item(0)->Item(0);
    auto *window = dynamic_cast<TBTWindow *>(NodeElement(node));
    ASSERT_NE(window, nullptr);
    window->CHO_FS = 0;
    window->Calculate(node);
    TVariantData &variant = *FindVariantData(tree->GetFirstNode()->Item(0));
    kv::VariantRunTarget target(variant);
    kv::RunVariantSimulation(target, false);
    messages.ClearMessages();
    const kv::RunReport report = kv::RunVariantSimulation(target, true);
    for (const auto &line : messages.Texts())
        EXPECT_EQ(line.find("out of range"), std::string::npos) << line;
    EXPECT_EQ(report.Outcome, kv::RunOutcome::Completed);
}

// Columns whose values lie in their ranges run as before.
TEST_F(ExtRanges, ValuesInTheirRangesRun) {
    const kv::RunReport report = Run({
        {"NODE_ZONE", "CHK_EXT_H", "1"},
        {"NODE_ZONE", "COLFILE_H", "1"},
        {"TRANS_ELEMENT", "CHO_FS", "3"},
        {"TRANS_ELEMENT", "COLFILE", "2"},
        {"TRANS_ELEMENT", "COLFILE_RE", "2"},
        {"Internal_ELEMENT", "LAYER", RangeLayerLine(4, 1)},
        {"NODE_IGain", "CHOICE", "2"},
        {"NODE_IGain", "COLFILE", "1", 0},
        {"NODE_IGain", "COLFILE", "1", 1},
        {"NODE_IGain", "COLFILE", "2", 2},
    });
    for (const auto &line : messages.Texts())
        EXPECT_EQ(line.find("out of range"), std::string::npos) << line;
    EXPECT_EQ(report.Outcome, kv::RunOutcome::Completed);
    EXPECT_EQ(report.Driver.HoursDone, 8760);
}

// A data line as a spreadsheet writes it, with tabs: a cell left empty is no value of the next
// column. A line whose values do not match the titles refuses the run with its file, line and
// column, where it would give another column's value to the hour, whether the file's first
// column is the outdoor temperature (read with the climate), a zone's set point or no column at
// all; the refusal says what to change. Empty lines after the last hour, titles typed with
// blanks over tab-separated or aligned values, and columns aligned with blanks or with two tabs
// run, with the figures of the plain file.
// The uses a run makes of the external file, each of its first column. The climate's load
// refuses a bad file in a box; the check of a run lists it.
struct ExtFileUse {
    const char *what;
    std::vector<RangeKeyEdit> edits;
    kv::RunOutcome refused;
};
const ExtFileUse ExtFileUses[] = {
    {"outdoor temperature",
     {{"VARIANT", "CHK_TE", "1"}, {"VARIANT", "TE_FILE", "0"}},
     kv::RunOutcome::ClimateLoadFailed},
    {"zone set point",
     {{"NODE_ZONE", "CHK_EXT_H", "1"}, {"NODE_ZONE", "COLFILE_H", "0"}},
     kv::RunOutcome::ErrorsExist},
    {"boundary temperature",
     {{"BOUNDARY_ELEMENT", "BOUND", "6"}, {"BOUNDARY_ELEMENT", "COLFILE", "0"}},
     kv::RunOutcome::ErrorsExist},
    {"air change",
     {{"NODE_INFILTRATION", "CHOICE", "3"}, {"NODE_INFILTRATION", "COLFILE", "0"}},
     kv::RunOutcome::ErrorsExist},
    {"gains",
     {{"NODE_IGain", "CHOICE", "2"},
      {"NODE_IGain", "COLFILE", "0", 0},
      {"NODE_IGain", "COLFILE", "0", 1},
      {"NODE_IGain", "COLFILE", "0", 2}},
     kv::RunOutcome::ErrorsExist},
    {"no column", {}, kv::RunOutcome::ErrorsExist},
};

// January's first week: a file is checked whole before any hour is run.
std::vector<RangeKeyEdit> InFirstWeek(std::vector<RangeKeyEdit> edits) {
    edits.push_back({"VARIANT", "STOPD", "6"});
    edits.push_back({"VARIANT", "STOPM", "0"});
    return edits;
}
constexpr int FirstWeekHours = 7 * 24;

TEST_F(ExtRanges, ADataLineThatDoesNotMatchTheTitlesRefusesTheRun) {
    struct Case {
        const char *what;
        std::string titles;
        int columns;
        std::string separator, hour4000;
        std::string refusal;               // empty: the run goes ahead
        std::vector<std::string> end = {}; // lines after the last hour
    };
    const std::string head = "Invalid data-line ! File <hours.ext>, line 4004";
    const std::string tail = ". Check external data file.";
    const std::string emptyCell = " is empty: two tabs in a row (or a tab at the line's start) "
                                  "leave a cell without value; type the hour's value into it";
    const Case cases[] = {
        {"plain tabs", "Te\tHot", 2, "\t", "", ""},
        {"an empty cell", "Te\tHot", 2, "\t", "\t65.0",
         head + ", column 1 (Te)" + emptyCell + tail},
        {"an empty cell between two tabs", "Te\tHot\tCold", 3, "\t", "5.0\t\t65.0\t",
         head + ", column 2 (Hot)" + emptyCell + tail},
        {"fewer values", "Te\tHot", 2, "\t", "5.0",
         head + " holds 1 value for 2 titles: column 2 (Hot) is missing" + tail},
        {"more values", "Te\tHot", 2, "\t", "5.0\t65.0\t7",
         head + " holds 3 values for 2 titles: column 3 has no title" + tail},
        {"an empty line among the hours", "Te\tHot", 2, "\t", " ",
         head + " holds no value: every line from the first hour to the last holds one value " +
             "for each of the 2 titles" + tail},
        {"titles with a blank between tabs", "Outdoor temp\tHot", 2, "\t", "", ""},
        {"columns aligned with blanks", "   Te       Hot", 2, "      ", "", ""},
        {"an empty line after the last hour", "Te\tHot", 2, "\t", "", "", {""}},
        {"blank and empty lines after the last hour",
         "Te\tHot",
         2,
         "\t",
         "",
         "",
         {"   ", "", "\t"}},
        {"titles typed with blanks over tabs", "Outdoor temp    Set point", 2, "\t", "", ""},
        {"titles typed with blanks over aligned values", "Outdoor temp    Set point", 2, "     ",
         "", ""},
        {"columns aligned with two tabs", "Te\t\tHot", 2, "\t\t", "", ""},
        {"titles with one blank over tabs", "Outdoor temp Set point", 2, "\t", "",
         "Titles and data do not match ! File <hours.ext>, line 2 holds 4 titles (Outdoor, temp, "
         "Set, point), the data lines 2 values each; set the titles apart by tabs, as the values "
         "are" +
             tail},
    };
    const auto &uses = ExtFileUses;
    std::vector<Real> plain[std::size(uses)];
    for (const Case &c : cases)
        for (std::size_t u = 0; u < std::size(uses); ++u) {
            const auto &[use, edits, refused] = uses[u];
            SCOPED_TRACE(std::string(c.what) + ", " + use);
            std::vector<std::string> lines = {"# a year", c.titles, c.titles};
            // An operating share as the gains' first column reads it, and a temperature.
            std::string row = "   0.5";
            for (int k = 1; k < c.columns; ++k)
                row += c.separator + "65.0";
            for (int h = 0; h < 8760; ++h)
                lines.push_back(h == 4000 && !c.hour4000.empty() ? c.hour4000 : row);
            lines.insert(lines.end(), c.end.begin(), c.end.end());
            WriteLines(extFile, lines);
            messages.ClearMessages();
            ui.Boxes.clear();
            // Each file holds the same value every hour, so January's first week compares the
            // readings as a year would.
            const kv::RunReport report = Run(InFirstWeek(edits));
            if (c.refusal.empty()) {
                EXPECT_EQ(report.Outcome, kv::RunOutcome::Completed)
                    << ::testing::PrintToString(ui.Texts())
                    << ::testing::PrintToString(messages.Texts());
                if (plain[u].empty())
                    plain[u] = ZoneLoads(*tree);
                else
                    EXPECT_TRUE(ZoneLoads(*tree) == plain[u]);
                continue;
            }
            ExpectRefused(report, refused, c.refusal, c.refusal);
        }
}

// One judgement of the file for the variant's Load, the window's table, the tree's check and the
// run, in every use: a file whose lines do not give each hour of the year its own line (a short
// file, a year without its unit row or with a second title row, a year with a line after it, a
// leap year) or that is no text of the expected encoding (UTF-16 with its mark, either byte
// order, as a spreadsheet saves "Unicode text") is refused by each in the Load's words, and its
// run stops before its first hour, whether a column of it replaces the outdoor temperature (the
// climate's load refuses it in a box), is read by a zone, an element, the air exchange or the
// gains, or is not used at all (the check lists it). A year runs in every use.
TEST_F(ExtRanges, TheRunTakesWhatTheLoadTakes) {
    const std::vector<std::string> head = {"Te\tHot", "[C]\t[C]"};
    const auto fileOf = [](const std::vector<std::string> &rows, int hours,
                           const std::string &after = "") {
        std::string text = "# hours\r\n";
        for (const std::string &row : rows)
            text += row + "\r\n";
        for (int h = 0; h < hours; ++h)
            text += "0.5\t65.0\r\n";
        return text + after;
    };
    const auto utf16 = [](const std::string &ascii, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char c : ascii)
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return bytes;
    };
    const std::string name = extFile.filename().string();
    const std::string count = kv::MsgExtLineCount(name);
    const struct {
        const char *what;
        std::string bytes;
        std::string refusal; // empty: taken
    } cases[] = {
        {"200 hours", fileOf(head, 200), count},
        {"8000 hours", fileOf(head, 8000), count},
        {"8759 hours", fileOf(head, 8759), count},
        {"a year without its unit row", fileOf({head[0]}, 8760), count},
        {"a year with two title rows", fileOf({head[0], head[0], head[1]}, 8760), count},
        {"a year followed by \"end\"", fileOf(head, 8760, "end\r\n"), count},
        {"a year and an hour", fileOf(head, 8761), count},
        {"a leap year", fileOf(head, 8784), count},
        {"9000 hours", fileOf(head, 9000), count},
        {"UTF-16, little-endian", utf16(fileOf(head, 8760), false), kv::MsgExtEncoding(name)},
        {"UTF-16, big-endian", utf16(fileOf(head, 8760), true), kv::MsgExtEncoding(name)},
        {"a year", fileOf(head, 8760), ""},
    };
    for (const auto &c : cases) {
        std::ofstream(extFile, std::ios::binary | std::ios::trunc) << c.bytes;
        {
            SCOPED_TRACE(std::string(c.what) + ", Load and table");
            TVariantData v;
            const kv::ExtReadResult load = kv::ReadExtFile(v, extFile);
            EXPECT_EQ(load.Message, c.refusal);
            EXPECT_EQ(load.Accepted, c.refusal.empty());
            kv::ExtDataTable table;
            std::string why;
            table.Read(extFile, &why);
            EXPECT_EQ(why, c.refusal);
        }
        const std::string listed =
            " ERROR !\tExternal data file: " + kv::Trim(kv::OneLine(c.refusal));
        for (const auto &[use, edits, refused] : ExtFileUses) {
            SCOPED_TRACE(std::string(c.what) + ", " + use);
            ui.Boxes.clear();
            // The tree's check of a click on the variant, then the run of the same tree.
            kv::TreeCommands cmd;
            ASSERT_TRUE(OpenProjectFile(cmd.Tree(), WriteProject(InFirstWeek(edits))));
            RefreshElementStates();
            kv::TreeNode *node = cmd.Tree().GetFirstNode()->Item(0);
            TVariantData &variant = *FindVariantData(node);
            ASSERT_EQ(variant.VarData.ExtFileInUse, 1);
            cmd.SelectNode(node);
            EXPECT_EQ(projtest::LinesWith(cmd.Messages(), " ERROR !\tExternal data file: "),
                      c.refusal.empty() ? 0 : 1)
                << ::testing::PrintToString(cmd.Messages().Texts());
            if (!c.refusal.empty()) {
                EXPECT_EQ(projtest::LinesWith(cmd.Messages(), listed), 1);
            }
            kv::VariantRunTarget target(variant);
            const kv::RunReport report = kv::RunVariantSimulation(target, true);
            const std::vector<std::string> boxes = ui.Texts();
            if (c.refusal.empty()) {
                EXPECT_EQ(report.Outcome, kv::RunOutcome::Completed)
                    << ::testing::PrintToString(boxes)
                    << ::testing::PrintToString(cmd.Messages().Texts());
                EXPECT_EQ(report.Driver.HoursDone, FirstWeekHours);
                continue;
            }
            EXPECT_EQ(report.Outcome, refused);
            EXPECT_EQ(report.Driver.HoursDone, 0);
            if (refused == kv::RunOutcome::ClimateLoadFailed)
                EXPECT_NE(std::find(boxes.begin(), boxes.end(), c.refusal), boxes.end())
                    << ::testing::PrintToString(boxes);
            else
                EXPECT_EQ(projtest::LinesWith(cmd.Messages(), listed), 1)
                    << ::testing::PrintToString(cmd.Messages().Texts());
        }
    }
}

// What the click's check and START made of a project: the check's lines about the external data
// file, how the run ended, the boxes it showed and the zones' loads.
struct ExtRunSeen {
    int checkErrors = 0;
    kv::RunOutcome outcome = kv::RunOutcome::Completed;
    int hours = 0;
    std::vector<std::string> boxes;
    std::vector<Real> loads;
};

// The use of the file's first column that a run reads through the settings of the variant: the
// sky temperature of the outside surfaces' long-wave exchange.
const ExtFileUse SkyTemperatureUse = {
    "sky temperature",
    {{"VARIANT", "CHKTSKY", "1"}, {"VARIANT", "CALCTSKY", "2"}, {"VARIANT", "TSKY_FILE", "0"}},
    kv::RunOutcome::ErrorsExist};

// A year whose first column is a share that differs from hour to hour (an hour read from
// another line changes the figures), behind the comment lines `comments`, with `columns`
// columns in all.
std::vector<std::string> ShareYear(const std::vector<std::string> &comments, int columns = 2) {
    std::vector<std::string> lines = comments;
    std::string titles = "Te", units = "[C]", rest;
    for (int c = 1; c < columns; ++c) {
        titles += "\tC" + std::to_string(c + 1);
        units += "\t[C]";
        rest += "\t65.0";
    }
    lines.insert(lines.end(), {titles, units});
    for (int h = 0; h < 8760; ++h)
        lines.push_back(kv::FormatGeneral((h % 24) / Real(24)) + rest);
    return lines;
}

// The file as it is on disk when START reads it, not as it was when the project was read:
// comment lines added or removed while the project is open run with the figures of the project
// opened anew, in every use of the file, and the click's check and START refuse the file only
// where they refuse it in the project opened anew.
TEST_F(ExtRanges, AFileWhoseCommentLinesChangeWhileTheProjectIsOpenRunsAsOpenedAnew) {
    const std::vector<std::string> opened = {"# hours"};
    const struct {
        const char *what;
        std::vector<std::string> comments;
        bool refused;
    } cases[] = {
        {"a comment line added", {"# hours", "# added while open"}, false},
        {"three comment lines added", {"# a", "# b", "# hours", "# c"}, false},
        {"the comment line removed", {}, false},
        {"the comment line's mark removed: a second title row", {"hours"}, true},
    };
    std::vector<ExtFileUse> uses(std::begin(ExtFileUses), std::end(ExtFileUses));
    uses.push_back(SkyTemperatureUse);
    const auto startAndRun = [this](kv::TreeCommands &cmd) {
        ExtRunSeen seen;
        RefreshElementStates();
        kv::TreeNode *node = cmd.Tree().GetFirstNode()->Item(0);
        cmd.SelectNode(node);
        seen.checkErrors = projtest::LinesWith(cmd.Messages(), " ERROR !\tExternal data file: ");
        ui.Boxes.clear();
        kv::VariantRunTarget target(*FindVariantData(node));
        const kv::RunReport report = kv::RunVariantSimulation(target, true);
        // The climate's refusal of the file comes from START's own load, whatever the project's
        // open made of it.
        seen.outcome = report.Outcome;
        seen.hours = report.Driver.HoursDone;
        seen.boxes = ui.Texts();
        seen.loads = ZoneLoads(cmd.Tree());
        return seen;
    };
    for (const auto &c : cases)
        for (const ExtFileUse &use : uses) {
            SCOPED_TRACE(std::string(c.what) + ", " + use.what);
            const fs::path project = WriteProject(InFirstWeek(use.edits));
            WriteLines(extFile, ShareYear(opened));
            ExtRunSeen changed, anew;
            {
                kv::TreeCommands cmd;
                ASSERT_TRUE(OpenProjectFile(cmd.Tree(), project));
                WriteLines(extFile, ShareYear(c.comments));
                changed = startAndRun(cmd);
            }
            {
                kv::TreeCommands cmd;
                ASSERT_TRUE(OpenProjectFile(cmd.Tree(), project));
                anew = startAndRun(cmd);
            }
            EXPECT_EQ(anew.outcome, c.refused ? use.refused : kv::RunOutcome::Completed)
                << ::testing::PrintToString(anew.boxes);
            EXPECT_EQ(changed.outcome, anew.outcome) << ::testing::PrintToString(changed.boxes);
            EXPECT_EQ(changed.hours, anew.hours);
            EXPECT_EQ(changed.checkErrors, anew.checkErrors);
            EXPECT_EQ(changed.boxes, anew.boxes);
            EXPECT_TRUE(changed.loads == anew.loads);
        }
}

// A file of more than 50 columns runs on its first 50, in every use, with the figures of the
// same file without the columns past them: the Load takes it with its note, the table shows it
// without a word, and neither the click's check nor the run refuses it.
TEST_F(ExtRanges, AWideFileRunsOnItsFirstFiftyColumns) {
    std::vector<ExtFileUse> uses(std::begin(ExtFileUses), std::end(ExtFileUses));
    uses.push_back(SkyTemperatureUse);
    WriteLines(extFile, ShareYear({"# wide"}, 60));
    {
        TVariantData v;
        const kv::ExtReadResult load = kv::ReadExtFile(v, extFile);
        EXPECT_TRUE(load.Accepted) << load.Message;
        EXPECT_EQ(load.Note, kv::MsgExtWideFile("hours.ext", 60));
        EXPECT_EQ(v.ExtColumnCount, 50);
        kv::ExtDataTable table;
        std::string why;
        EXPECT_TRUE(table.Read(extFile, &why));
        EXPECT_EQ(why, "");
    }
    for (const ExtFileUse &use : uses) {
        SCOPED_TRACE(use.what);
        std::vector<Real> loads[2];
        for (int columns : {60, 50}) {
            WriteLines(extFile, ShareYear({"# wide"}, columns));
            kv::TreeCommands cmd;
            ASSERT_TRUE(OpenProjectFile(cmd.Tree(), WriteProject(InFirstWeek(use.edits))));
            RefreshElementStates();
            kv::TreeNode *node = cmd.Tree().GetFirstNode()->Item(0);
            cmd.SelectNode(node);
            EXPECT_EQ(projtest::LinesWith(cmd.Messages(), "External data file"), 0)
                << ::testing::PrintToString(cmd.Messages().Texts());
            ui.Boxes.clear();
            kv::VariantRunTarget target(*FindVariantData(node));
            const kv::RunReport report = kv::RunVariantSimulation(target, true);
            EXPECT_EQ(report.Outcome, kv::RunOutcome::Completed)
                << columns << " columns: " << ::testing::PrintToString(ui.Texts())
                << ::testing::PrintToString(cmd.Messages().Texts());
            EXPECT_EQ(report.Driver.HoursDone, FirstWeekHours);
            loads[columns == 50] = ZoneLoads(cmd.Tree());
        }
        EXPECT_TRUE(loads[0] == loads[1]);
    }
}

// A click on a variant's node checks it again when its external data file changed on disk since
// the last check, though nothing in the tree or the list did: an empty cell's error goes with the
// cell typed in, also when the file keeps its size, and comes back with a copy of the broken file
// put in its place that keeps its size and its time of change.
TEST_F(ExtRanges, AClickChecksAgainAFileChangedOnDisk) {
    const auto write = [this](const std::string &hour4000, const fs::path &file = {}) {
        std::vector<std::string> lines = {"# a year", "Te\tHot", "[C]\t[C]"};
        for (int h = 0; h < 8760; ++h)
            lines.push_back(h == 4000 ? hour4000 : "5\t65.0");
        WriteLines(file.empty() ? extFile : file, lines);
    };
    write("\t65.0\t");
    kv::TreeCommands cmd;
    ASSERT_TRUE(OpenProjectFile(cmd.Tree(), WriteProject({})));
    RefreshElementStates();
    kv::TreeNode *variant = cmd.Tree().GetFirstNode()->Item(0);
    ASSERT_EQ(FindVariantData(variant)->NoExtFile, 0);
    const std::string error = " ERROR !\tExternal data file: Invalid data-line ! File <hours.ext>, "
                              "line 4004, column 1 (Te) is empty";
    cmd.SelectNode(variant);
    EXPECT_EQ(projtest::LinesWith(cmd.Messages(), error), 1)
        << ::testing::PrintToString(cmd.Messages().Texts());
    // Typed in by another program, same size; its time of change is what tells.
    const fs::file_time_type before = fs::last_write_time(extFile);
    write("5\t65.0");
    fs::last_write_time(extFile, before + std::chrono::seconds(1));
    cmd.SelectNode(variant->Item(0));
    EXPECT_EQ(projtest::LinesWith(cmd.Messages(), error), 0)
        << ::testing::PrintToString(cmd.Messages().Texts());
    EXPECT_EQ(FindVariantData(variant)->ErrorCount, 0)
        << ::testing::PrintToString(cmd.Messages().Texts());
    // A copy that keeps the times, renamed over the file: its size and time of change are the
    // ones of the check just shown.
    const fs::path copy = scratch / "copy.ext";
    write("\t65.0\t", copy);
    ASSERT_EQ(fs::file_size(copy), fs::file_size(extFile));
    fs::last_write_time(copy, fs::last_write_time(extFile));
    fs::rename(copy, extFile);
    cmd.SelectNode(variant);
    EXPECT_EQ(projtest::LinesWith(cmd.Messages(), error), 1)
        << ::testing::PrintToString(cmd.Messages().Texts());
}

} // namespace
