/*
 * Pins down how a variant element turns its settings, many of them held as text, into the numeric
 * record a simulation uses, and how it checks them, finds itself in the project tree, calculates
 * and opens its window. Most tests start from one set of valid settings, change a few fields and
 * run the conversion, which fills the element's own VarData. External data files are written to a
 * scratch folder and converted again after each edit, so values from an earlier conversion are
 * still in the record when a later one is refused. The weekday table is found through the global
 * StartFolder, and the copy counters and the window count are globals too, so tests set these
 * directly.
 */
#include "ProjectTestSupport.h"

#include <cstring>

#include "TreeTestElement.h"
#include "core/engine/Weekdays.h"
#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantEditor.h"

using namespace projtest;

namespace {

// Adds nothing to ProjectEnv; it only gives these tests a suite name of their own.
struct VariantElement : ProjectEnv {};

// A variant window whose OK button shows changes not taken over.
class ModifiedVariantWindow : public IVariantEditor {
public:
    std::string ClassName() const override { return "TFormVariant"; }
    std::string Caption() const override { return "Variant: House"; }
    bool IsModified() const override { return true; }
    void BringToFront() override {}
    void Close() override {}
    void RefreshData() override {}
    bool TakeOver() override { return true; }
    // Writes NITER alone and leaves every other field of the variant it is handed as it was, so a
    // check through this window sees the caller's settings with just the tolerance count replaced.
    void StoreData(TVariantData &v) override { v.NITER = StoredNiter; }
    void ShowData(const TVariantData &) override {}
    void ShowZoneResults() override {}
    void FillElementTable() override {}
    void WriteSummaryReport() override {}
    std::string StoredNiter = "4";
};

TVariantData DefaultSettings() {
    TVariantData v;
    v.NITER = "4";
    v.HRE = v.HRI = "5.5";
    v.TEMULT = "1";
    v.TEADD = "0";
    v.HUMIDITY = "0.0";
    v.IDIRMULT = v.IDIFMULT = "1";
    v.IDIRADD = v.IDIFADD = "0";
    v.GROUNDREF = "0.2";
    v.LAT = "48.8";
    v.LONG = "9.0";
    v.L0 = "15.0";
    // Days and months count from 0 in the element, so 30 and 11 mean 31 December.
    v.STOPD = 30;
    v.STOPM = 11;
    // Switches the external data file off; column choices made on top of these settings have no
    // effect until a test sets this to 0.
    v.NoExtFile = 1;
    return v;
}

// The settings reading the sky temperature from a two-column external file behind three header
// lines.
TVariantData SettingsReadingColumns(const fs::path &ext) {
    // TSKY_FILE, the column to read, is left to the caller, because the tests read the sky
    // temperature from different columns.
    TVariantData v = DefaultSettings();
    v.NoExtFile = 0;
    v.EXT_FILE = ext.string();
    v.ExtHeaderLines = 3;
    v.ExtColumnCount = 2;
    v.CALCTSKY = 2;
    return v;
}

// The period is given as zero-based day and month, and comes out as a half-open range of days and
// hours: the start is the days before the first day, the end also counts the last day. Choice
// lists are mapped by their index.
TEST_F(VariantElement, PeriodTimeStepAndIterationRules) {
    struct Case {
        int startD, startM, stopD, stopM, dayStart, dayEnd, hourStart, hourEnd;
    };
    // Second row: 15 March has 31 + 28 + 14 = 73 days before it, and 14 April is day 90 + 14 = 104
    // counted inclusively. Times 24 that gives hours 1752 to 2496. February has 28 days, so the
    // third row ends at 31 + 28 = 59.
    const Case cases[] = {{0, 0, 30, 11, 0, 365, 0, 8760},
                          {14, 2, 13, 3, 73, 104, 1752, 2496},
                          {0, 1, 27, 1, 31, 59, 744, 1416}};
    for (const Case &c : cases) {
        TVariantData v = DefaultSettings();
        v.STARTD = c.startD;
        v.STARTM = c.startM;
        v.STOPD = c.stopD;
        v.STOPM = c.stopM;
        TransferSimSettings(v, v.VarData);
        EXPECT_EQ(v.VarData.StartDayOfYear, c.dayStart);
        EXPECT_EQ(v.VarData.EndDayOfYear, c.dayEnd);
        EXPECT_EQ(v.VarData.StartHour, c.hourStart);
        EXPECT_EQ(v.VarData.EndHour, c.hourEnd);
    }
    // Both results describe the same step, so their product has to stay 3600 for each choice, for
    // example 300 s times 12 steps.
    const int seconds[] = {3600, 1800, 900, 300, 60}, steps[] = {1, 2, 4, 12, 60};
    for (int t = 0; t < 5; ++t) {
        S_Variant_Data r;
        r.TimeStepChoice = t;
        ApplyTimeStepRules(r);
        EXPECT_EQ(r.StepSeconds, seconds[t]);
        EXPECT_EQ(r.StepsPerHour, steps[t]);
    }
    // The codes are not consecutive: from index 6 on they jump, so the index of the choice cannot
    // stand in for the code.
    const int codes[] = {1, 2, 3, 4, 5, 6, 11, 21, 25, 31, 36, 41};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(IterationCodeForChoice(i), codes[i]);
}

TEST_F(VariantElement, TransferConvertsTheSettings) {
    TVariantData v = DefaultSettings();
    v.TSTEP = 3;
    // Index 8 in the list of iteration choices, which converts to code 25.
    v.ITER = 8;
    v.NITER = "7";
    v.CHKSZ = 1;
    v.HRE = "4.25";
    v.TEMULT = "1.5";
    v.FIX_RH = 1;
    v.HUMIDITY = "55";
    v.REGION = 2;
    v.CHK_TE = 1; // ignored without an external data file
    v.ExtHeaderLines = 9;
    TransferSimSettings(v, v.VarData);
    const S_Variant_Data &r = v.VarData;
    EXPECT_EQ(r.StepSeconds, 300);
    EXPECT_EQ(r.StepsPerHour, 12);
    EXPECT_EQ(r.IterationCode, 25);
    EXPECT_EQ(r.ToleranceRepeats, 7);
    EXPECT_EQ(r.DaylightSaving, 1);
    EXPECT_EQ(r.Hre, 4.25L);
    EXPECT_EQ(r.TeFactor, 1.5L);
    EXPECT_EQ(r.FixHumidity, 1);
    EXPECT_EQ(r.Humidity, 55);
    // Compared with a long double literal and without a tolerance: 48.8 has no exact binary form,
    // so a text converted by way of a double would miss this value.
    EXPECT_EQ(r.Latitude, 48.8L);
    EXPECT_EQ(r.ClimateRegion, 2);
    EXPECT_EQ(r.ExtFileInUse, 0);
    EXPECT_EQ(r.ExtTemperature, 0);
    EXPECT_EQ(r.ExtHeaderLines, 0);
    // Without an external file the header count is cleared in the element as well as in the
    // record, so the 9 set above does not survive the conversion.
    EXPECT_EQ(v.ExtHeaderLines, 0);
    // The shipped weekday table below the start folder.
    EXPECT_EQ(r.WeekdayTexts[0], kv::WeekdayNames[0]);
    // The texts are hourly: index 24 is the first hour of the second day and therefore carries the
    // next weekday's name.
    EXPECT_EQ(r.WeekdayTexts[24], kv::WeekdayNames[1]);
}

TEST_F(VariantElement, AWeekdayTableThatCannotBeReadLeavesTheTextsEmpty) {
    StartFolder = scratch;
    TVariantData v = DefaultSettings();
    TransferSimSettings(v, v.VarData);
    // A missing table still gives one text per hour, so code that indexes by hour stays within
    // range; only the contents are empty.
    ASSERT_EQ(v.VarData.WeekdayTexts.size(), 8760u);
    for (const std::string &t : v.VarData.WeekdayTexts)
        ASSERT_TRUE(t.empty());
}

// The texts are read when first asked for, from the table of the start folder the conversion
// named: a copy of the record made before and a later change of the start folder read the same.
TEST_F(VariantElement, TheWeekdayTextsAreThoseOfTheStartFolderTheConversionNamed) {
    TVariantData v = DefaultSettings();
    TransferSimSettings(v, v.VarData);
    // Taken before any text has been asked for, so the copy has to carry the folder with it and
    // cannot rely on texts already read.
    const S_Variant_Data copy = v.VarData;
    StartFolder = scratch; // no table here
    EXPECT_EQ(v.VarData.WeekdayTexts[24], kv::WeekdayNames[1]);
    EXPECT_EQ(copy.WeekdayTexts[24], kv::WeekdayNames[1]);
    // The next conversion names the new folder's (missing) table.
    TransferSimSettings(v, v.VarData);
    ASSERT_EQ(v.VarData.WeekdayTexts.size(), 8760u);
    EXPECT_TRUE(v.VarData.WeekdayTexts[24].empty());
    // The second conversion of the original does not reach the copy, which keeps the texts of the
    // folder it was made with.
    EXPECT_EQ(copy.WeekdayTexts[24], kv::WeekdayNames[1]);
}

// The record's old number acts as the fallback. NITER must be a whole number, so "4.5" is not
// rounded or cut to 4 but leaves the 3 in place, just as "abc" leaves Hre at 2.
TEST_F(VariantElement, ASettingThatDoesNotConvertKeepsThePreviousNumber) {
    TVariantData v = DefaultSettings();
    v.VarData.ToleranceRepeats = 3;
    v.VarData.Hre = 2;
    v.NITER = "4.5";
    v.HRE = "abc";
    TransferSimSettings(v, v.VarData);
    EXPECT_EQ(v.VarData.ToleranceRepeats, 3);
    EXPECT_EQ(v.VarData.Hre, 2);
}

TEST_F(VariantElement, TheExternalColumnsFillTheHourlyArrays) {
    const fs::path ext = scratch / "columns.ext";
    std::vector<std::string> lines = {"# comment", "Tsky Tamb", "[C] [C]"};
    // The remainder takes the sign of the dividend, so the second column runs from 0 down to -6:
    // hour 5 gives -5 and hour 8759 gives -2. The two columns differ in sign, which exposes a
    // mix-up between them.
    for (int k = 0; k < 8760; ++k)
        lines.push_back(std::to_string(k % 10) + " " + std::to_string(-k % 7));
    WriteLines(ext, lines);
    TVariantData v = SettingsReadingColumns(ext);
    // Column choices count from 0: the sky temperature takes the first column, the surrounding
    // temperature below takes the second.
    v.TSKY_FILE = 0;
    v.CALCTAMB = 1;
    v.TAMB_FILE = 1;
    v.CHK_RAD = 1;
    TransferSimSettings(v, v.VarData);
    // A reference, not a copy, so the checks further down see the result of each later conversion.
    const S_Variant_Data &r = v.VarData;
    EXPECT_EQ(r.ExtFileInUse, 1);
    EXPECT_EQ(r.ExtRadiation, 1);
    EXPECT_EQ(r.ExtHeaderLines, 3);
    EXPECT_EQ(r.ExtTableFinding, "");
    EXPECT_EQ(r.ExtRangeFinding, "");
    EXPECT_EQ(r.SkyTempHourly[3], 3);
    EXPECT_EQ(r.SkyTempHourly[5], 5);
    EXPECT_EQ(r.EnvTempHourly[5], -5);
    EXPECT_EQ(r.EnvTempHourly[8759], -(8759 % 7));

    // A field that is no number: the Load refuses the file, the check names it in the Load's
    // words, and no column takes an hour from it.
    lines[3 + 5] = "x 7";
    WriteLines(ext, lines);
    TransferSimSettings(v, v.VarData);
    EXPECT_EQ(r.ExtTableFinding, "Invalid value ! File <columns.ext>, line 9, column 1: Tsky = x "
                                 "is no number. Check external data file.");
    EXPECT_EQ(r.SkyTempHourly[5], 5);
    EXPECT_EQ(r.EnvTempHourly[5], -5);
    // A line that does not match the titles is named before it, as the Load names it, though it
    // lies further down.
    lines[3 + 100] = "1 2 3";
    WriteLines(ext, lines);
    TransferSimSettings(v, v.VarData);
    EXPECT_EQ(r.ExtTableFinding, "Invalid data-line ! File <columns.ext>, line 104 holds 3 values "
                                 "for 2 titles: column 3 has no title. Check external data file.");
}

// The second column of lines separated in every way a data file may be: each field is the number
// it reads as alone. A line without a second number (a field missing, no number, a third field)
// is a file the Load refuses, and the check says so.
TEST_F(VariantElement, AnExternalColumnsFieldsReadAsTheNumbersTheyAreAlone) {
    const fs::path ext = scratch / "fields.ext";
    // Leading and trailing blanks do not create fields, and a run of tabs and spaces separates
    // just once. The numbers cover an exponent, a negative zero, a bare trailing point and a
    // missing leading digit.
    const std::vector<std::pair<std::string, Real>> rows = {
        {"  1.5\t2e1\t", 20}, {"-0.25 \t 3", 3}, {"7\t-0", -0.0L},       {"8  12.", 12},
        {"9 0.1", 0.1L},      {"12 -9.7  ", -9.7L}, {"13 33.3", 33.3L}, {"14 +.5", 0.5L},
    };
    std::vector<std::string> lines = {"# comment", "A B", "[C] [C]"};
    // Hours past the table are filled with valid pairs, since the file needs a line for each of
    // the 8760 hours.
    for (int k = 0; k < 8760; ++k)
        lines.push_back(static_cast<std::size_t>(k) < rows.size() ? rows[k].first : "0 0");
    WriteLines(ext, lines);
    TVariantData v = SettingsReadingColumns(ext);
    // Selects the second column, the one the expected values belong to.
    v.TSKY_FILE = 1;
    TransferSimSettings(v, v.VarData);
    EXPECT_EQ(v.VarData.ExtTableFinding, "");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Real got = v.VarData.SkyTempHourly[k], expected = rows[k].second;
        // Compares the ten value bytes of an extended-precision number and leaves out the padding
        // behind them, which has no defined content. Unlike ==, this tells -0 from 0 and catches a
        // difference in the last bit.
        EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << rows[k].first;
    }
    for (const char *refused : {"4", "5 abc", "6 +.5 7", "10 1.2.3", "11 1,5", "", " \t "}) {
        SCOPED_TRACE(refused);
        // Starts from the good lines in each round, so the refused line is the only fault in the
        // file.
        std::vector<std::string> bad = lines;
        bad[3 + 2] = refused;
        WriteLines(ext, bad);
        TransferSimSettings(v, v.VarData);
        EXPECT_NE(v.VarData.ExtTableFinding, "");
    }
}

// The limits are inclusive: NITER from 1 to 99, latitude from 20 to 65, longitude from -20 to 20.
// A violation does not end the check, so the last row collects three messages, in the order NITER,
// LAT, LONG. Each message is one entry made of its heading and its reason.
TEST_F(VariantElement, CheckDataReportsEveryViolationInTableOrder) {
    struct Case {
        const char *niter;
        const char *lat;
        const char *lon;
        std::vector<std::string> msgs;
    };
    const std::string niter = "*  General/Simulation - No. tolerance criterion  :  \r\n";
    const std::string lat = "*  Climate Data - Latitude  :  \r\n";
    const Case cases[] = {
        {"4", "48.8", "9.0", {}},
        {"99", "20", "-20", {}},
        {"1", "65", "20", {}},
        {"0", "48.8", "9", {niter + "Invalid Input! (Minimum = 1)\r\n"}},
        {"100", "48.8", "9", {niter + "Invalid Input! (Maximum = 99)\r\n"}},
        {"abc", "48.8", "9", {niter + "Invalid input (Integer value expected): NITER = abc\r\n"}},
        // The count is converted as a whole number, so it is checked as one.
        {"4.5", "48.8", "9", {niter + "Invalid input (Integer value expected): NITER = 4.5\r\n"}},
        {"4", "19.99", "9", {lat + "Invalid input! (Minimum = 20)\r\n"}},
        {"0",
         "x",
         "21",
         {niter + "Invalid Input! (Minimum = 1)\r\n",
          lat + "\r\nUnacceptable input: LAT = x is no number",
          "*  Climate Data - Longitude  :  \r\nInvalid input! (Maximum = 20)\r\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.niter) + " " + c.lat + " " + c.lon);
        TVariantData v = DefaultSettings();
        v.NITER = c.niter;
        v.LAT = c.lat;
        v.LONG = c.lon;
        bool valid = true;
        // Hides the message recorder of the same name that the calculation test reads; CheckData
        // fills only this list.
        TTextList messages;
        v.CheckData(valid, messages);
        EXPECT_EQ(messages, c.msgs);
        EXPECT_EQ(valid, c.msgs.empty());
    }
}

// The window stores NITER "0", which fails the minimum of 1, while the variant itself holds a
// valid "4". The refusal can therefore only come from the window's data, and the unchanged "4"
// shows that checking does not take that data over.
TEST_F(VariantElement, DialogValidDataChecksTheWindowAndLeavesTheVariant) {
    ModifiedVariantWindow w;
    w.StoredNiter = "0";
    TVariantData v = DefaultSettings();
    TTextList messages;
    EXPECT_FALSE(v.DialogValidData(messages, &w));
    EXPECT_EQ(v.NITER, "4");
    EXPECT_FALSE(messages.empty());
}

TEST_F(VariantElement, LookupsFindTheVariantOfEveryNodeBelowIt) {
    auto tree = CreateNewProject();
    ASSERT_TRUE(tree);
    kv::TreeNode *root = tree->GetFirstNode();
    kv::TreeNode *variant = root->Item(0);
    kv::TreeNode *zone = variant->Item(0);
    kv::TreeNode *deep = tree->AddChild(zone, "deep");
    // This record has no element set, so a lookup starting here has to climb past both this node
    // and the zone to reach the variant.
    deep->SetData(std::make_unique<TNodeDescr>());
    TVariantData *v = AsVariantData(NodeElement(variant));
    ASSERT_TRUE(v);
    // The root lies above the variant. Lookups go upwards only, so the variant below it is not
    // found and the result is null, as it is for a null node.
    EXPECT_EQ(FindVariantData(root), nullptr);
    EXPECT_EQ(FindVariantData(nullptr), nullptr);
    EXPECT_EQ(FindVariantNode(root), nullptr);
    for (kv::TreeNode *n : {variant, zone, deep}) {
        EXPECT_EQ(FindVariantData(n), v);
        EXPECT_EQ(FindVariantNode(n), variant);
    }
    EXPECT_EQ(GetVariantName(deep), "Building / Variant");
    EXPECT_EQ(AsVariantData(nullptr), nullptr);
}

// Calculate is run twice on one variant with one child: first unlocked with a modified window
// attached, then locked without a window. The counters are not reset in between, so an unchanged
// count in the second half means that nothing was added.
TEST_F(VariantElement, CalculateWarnsOfAWindowWithChangesAndSkipsChildrenWhenLocked) {
    kv::ProjectTree tree;
    kv::SetCurrentProjectTree(&tree);
    kv::TreeNode *vn = tree.Add("Variant");
    auto record = std::make_unique<TNodeDescr>();
    record->NodeType = 7;
    auto owned = std::make_unique<TVariantData>(DefaultSettings());
    // The raw pointer stays valid after the moves below, because they hand over ownership without
    // moving the element; from then on the node's record owns it. The child's element is handled
    // the same way.
    TVariantData *v = owned.get();
    v->VariantNode = vn;
    record->Element = std::move(owned);
    vn->SetData(std::move(record));
    kv::TreeNode *child = tree.AddChild(vn, "child");
    auto childRecord = std::make_unique<TNodeDescr>();
    auto element = std::make_unique<treetest::TestElement>("child");
    treetest::TestElement *e = element.get();
    e->OwnNode = child;
    childRecord->Element = std::move(element);
    child->SetData(std::move(childRecord));

    ModifiedVariantWindow w;
    v->Editor = &w;
    v->Calculate(vn);
    // The warning does not stop the calculation: the child is still calculated, from the settings
    // the variant already holds.
    EXPECT_EQ(e->CalculateCalls, 1);
    ASSERT_EQ(messages.Lines().size(), 1u);
    EXPECT_EQ(messages.Lines()[0].text,
              "WARNING !\tVariant: Data from form not accepted: \r\nVariant: House\r\n");
    EXPECT_EQ(messages.Lines()[0].kind, 2);

    v->Editor = nullptr;
    v->Lock();
    // Changed after the first run so that the conversion in the locked run shows: the zero-based 2
    // becomes StartMonth 3 in the record.
    v->STARTM = 2;
    v->Calculate(vn);
    EXPECT_EQ(e->CalculateCalls, 1);     // no child calculated
    EXPECT_EQ(v->VarData.StartMonth, 3); // but the settings converted
    EXPECT_EQ(vn->ImageIndex(), 15);     // and the images refreshed
    EXPECT_EQ(messages.Lines().size(), 1u);
}

TEST_F(VariantElement, ResetCopyCountersRestartsTheNumbersAndTheMissingLineQuestion) {
    // All three globals are first set to the opposite of what the reset gives, so a value left
    // alone would show.
    VariantCopyCounter = 9;
    CreateAllMissing = true;
    AskAllPending = false;
    ResetCopyCounters();
    EXPECT_EQ(VariantCopyCounter, 1);
    EXPECT_FALSE(CreateAllMissing);
    EXPECT_TRUE(AskAllPending);
}

TEST_F(VariantElement, AFifthVariantWindowIsRefused) {
    // Sets the shared counter to the limit directly, with no window opened. The refusal must give
    // a null result and exactly one message box.
    OpenVariantWindows = 4;
    TVariantData v;
    EXPECT_EQ(v.MakeDialog(nullptr, nullptr), nullptr);
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Can not open Variant-Form !\n\rOpen Variant-Forms exceeds the "
                                "limit. \n\nClose a Variant-Form.");
    // The counter outlives this test, and a later one that opens a variant window would be refused
    // if it stayed at 4.
    OpenVariantWindows = 0;
}

} // namespace
