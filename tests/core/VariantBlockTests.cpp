/*
 * Takes a variant's text block through its life: written with default values, opened from a
 * project file, checked and repaired on reading, saved, opened again and pasted as a copy. Many
 * tests change a line or two of the default project, open the result and compare the element's
 * fields, the message boxes and the modified state of the tree. Keys are read in a fixed order, so
 * one wrong line can affect the keys after it. The header of an external file is read into the
 * shared VariantTemplate, so the tests on it look there.
 */
#include "ProjectTestSupport.h"

#include "core/engine/ClimateLoad.h"
#include "core/project/ProjectElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Saving.h"
#include "core/variant/VariantBlock.h"
#include "core/variant/VariantZones.h"

#include <functional>

using namespace projtest;

namespace {

struct VariantBlock : ProjectEnv {
    // Overwrites the same file on each call, so a loop of cases does not pile up files.
    fs::path Write(const std::vector<std::string> &lines) {
        fs::path p = scratch / "v.kvd";
        WriteLines(p, lines);
        return p;
    }
    // Opens the default project changed by `change`; the first variant element, or nullptr.
    std::unique_ptr<kv::ProjectTree> tree;
    // The element belongs to the tree member: the next call, or another assignment to that member,
    // frees it, and pointers obtained before must not be used any more. If the project does not
    // open, the old tree is gone as well.
    TVariantData *OpenChanged(const std::function<void(std::vector<std::string> &)> &change) {
        std::vector<std::string> lines = DefaultProjectLines();
        change(lines);
        tree = OpenProject(Write(lines));
        if (!tree)
            return nullptr;
        return AsVariantData(NodeElement(tree->GetFirstNode()->Item(0)));
    }
    // Saves and reads back on each call. EXPECT stands here because ASSERT works only in functions
    // that return nothing.
    std::vector<std::string> SavedLines() {
        const fs::path p = scratch / "saved.kvd";
        EXPECT_TRUE(SaveProject(*tree, p, scratch / "Templates"));
        std::vector<std::string> lines;
        kv::ReadTextLines(p, lines);
        return lines;
    }
};

// The 56 lines in the order they are written, at depth 0, two to a source row. Keys are padded to
// ten characters, so the equals signs stand in one column.
const char *const DefaultVariantLines[] = {
    "BEGIN VARIANT",      "  NAME      = Building / Variant",
    "  EXPND     = 1",    "  FLAGS     = 0",
    "  COMM      = ",     "  OBJECT    = ",
    "  STREET    = ",     "  NO        = ",
    "  ZIP       = ",     "  LOCATION  = ",
    "  DATE      = ",     "  STARTD    = 0",
    "  STOPD     = 30",   "  STARTM    = 0",
    "  STOPM     = 11",   "  TSTEP     = 0",
    "  ITER      = 10",   "  NITER     = 4",
    "  CHKITER   = 0",    "  CHKSZ     = 0",
    "  CHKLW     = 1",    "  CHKDINVDI = 1",
    "  CHKTSKY   = 1",    "  CALCTSKY  = 0",
    "  CALCTAMB  = 0",    "  E_LW      = 0.93",
    "  E_SKY     = 0.93", "  HRE       = 5.5",
    "  HRI       = 5.5",  "  TRYORT    = TRY Deutschland.try",
    "  USER_LOC  = 0",    "  LAT       = 48.8",
    "  LONG      = 9.0",  "  L0        = 15.0",
    "  REGION    = -1",   "  GROUNDREF = 0.2",
    "  TEMULT    = 1",    "  TEADD     = 0",
    "  IDIRMULT  = 1",    "  IDIRADD   = 0",
    "  IDIFMULT  = 1",    "  IDIFADD   = 0",
    "  INC_ANGLE = 0",    "  FIX_INC   = 0",
    "  HUMIDITY  = 0.0",  "  FIX_RH    = 0",
    "  WINDSPEED = 0.0",  "  FIX_SPEED = 0",
    "  EXT_FILE  = ",     "  CHK_TE    = 0",
    "  CHK_RAD   = 0",    "  TSKY_FILE = -1",
    "  TAMB_FILE = -1",   "  TE_FILE   = -1",
    "  IDIR_FILE = -1",   "  IDIF_FILE = -1"};

TEST_F(VariantBlock, TheDefaultBlockLineForLine) {
    for (int depth : {0, 1}) {
        SCOPED_TRACE(depth);
        // Two blanks for each level of depth.
        const std::string I(static_cast<size_t>(depth) * 2, ' ');
        TVariantData v;
        TTextList list;
        v.WriteToList(list, depth);
        // The 56 fixed lines and the nine closing lines looked at from the end; a shorter list
        // stops here before an index could run past it.
        ASSERT_GE(list.size(), 56u + 9u);
        for (size_t i = 0; i < 56; ++i)
            EXPECT_EQ(list[i], I + DefaultVariantLines[i]);
        // The zone's default block at the variant's own depth, then the folder lines padded to
        // 44 characters, a line of 11 blanks and the END line.
        EXPECT_EQ(list[56], I);
        EXPECT_EQ(list[57], I + "BEGIN NODE_ZONE");
        // The closing lines are counted from the end, so the length of the zone's block in between
        // does not matter.
        const size_t n = list.size();
        EXPECT_EQ(list[n - 9], I + std::string(44, ' '));
        // 22 characters of text and 22 blanks make 44. The indent comes on top, so at depth 1 the
        // line is 46 long.
        EXPECT_EQ(list[n - 8], I + "  BEGIN ADJOPAK_FOLDER" + std::string(22, ' '));
        EXPECT_EQ(list[n - 7], I + "    NAME    = ADJACENT" + std::string(22, ' '));
        EXPECT_EQ(list[n - 6], I + "    EXPND   = 0" + std::string(29, ' '));
        EXPECT_EQ(list[n - 5], I + "    FLAGS   = 0" + std::string(29, ' '));
        EXPECT_EQ(list[n - 4], I + "  END ADJOPAK_FOLDER" + std::string(24, ' '));
        EXPECT_EQ(list[n - 3], I + std::string(44, ' '));
        EXPECT_EQ(list[n - 2], I + std::string(11, ' '));
        EXPECT_EQ(list[n - 1], I + "END VARIANT");
    }
}

TEST_F(VariantBlock, TheDefaultProjectBlockLineForLine) {
    TProjectData p;
    TTextList list;
    p.WriteToList(list, 0);
    // The fourteenth entry is the variant's first line. In the default block it stands at the
    // project's own depth, unlike in a saved file, where it is indented.
    const char *const head[] = {
        "BEGIN PROJECT", "  VERSION  = 40904", "  NAME     = Project", "  EXPND    = 1",
        "  COMM     = ", "  AUTHOR   = ",      "  DATE     = ",        "  ORDER    = ",
        "  COMPANY  = ", "  STREET   = ",      "  ZIP      = ",        "  LOCATION = ",
        "  REMARK   = ", "BEGIN VARIANT"};
    ASSERT_GT(list.size(), 20u);
    for (size_t i = 0; i < 14; ++i)
        EXPECT_EQ(list[i], head[i]);
    EXPECT_EQ(list[list.size() - 3], "END VARIANT");
    EXPECT_EQ(list[list.size() - 2], "END PROJECT");
    EXPECT_EQ(list[list.size() - 1], "");
}

TEST_F(VariantBlock, ASavedVariantStandsAtDepthOneWithItsMarkedFlagsAndFixedLines) {
    TVariantData *v = OpenChanged([](auto &) {});
    ASSERT_TRUE(v);
    // Adds bit 256 to flags 0, which gives the number expected on the FLAGS line further down.
    v->SetMark();
    // Both fields are set to the opposite of what the file will hold: these two lines are written
    // with fixed numbers, whatever the fields say.
    v->CHKDINVDI = 0;
    v->CHKITER = 1;
    // The outer blanks are written out after the equals sign but trimmed on reading, so the remark
    // comes back shorter than it went in.
    v->Remarks = {"  padded remark  "};
    std::vector<std::string> lines = SavedLines();
    const size_t b = FindLine(lines, "BEGIN VARIANT");
    EXPECT_EQ(lines[b - 1], "  ");
    EXPECT_EQ(lines[b], "  BEGIN VARIANT");
    EXPECT_EQ(lines[b + 1], "    NAME      = Building / Variant");
    EXPECT_EQ(lines[FindLine(lines, "FLAGS     =")], "    FLAGS     = 256");
    EXPECT_EQ(lines[FindLine(lines, "CHKDINVDI")], "    CHKDINVDI = 1");
    EXPECT_EQ(lines[FindLine(lines, "CHKITER")], "    CHKITER   = 0");
    EXPECT_EQ(lines[FindLine(lines, "ANM")], "    ANM       =   padded remark  ");
    const size_t e = FindLine(lines, "END VARIANT");
    EXPECT_EQ(lines[e], "  END VARIANT");
    EXPECT_EQ(lines[e + 1], "  ");
    // Two levels of indent: the variant stands at depth 1 and its zone at depth 2.
    EXPECT_EQ(lines[FindLine(lines, "BEGIN NODE_ZONE")], "    BEGIN NODE_ZONE");

    // Frees the tree that v points into; from here on the element read back is the one to use.
    tree = OpenProject(scratch / "saved.kvd");
    ASSERT_TRUE(tree);
    auto *back = AsVariantData(NodeElement(tree->GetFirstNode()->Item(0)));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->IsMarked());
    EXPECT_EQ(back->CHKDINVDI, 1);
    EXPECT_EQ(back->CHKITER, 0);
    EXPECT_EQ(back->Remarks, (kv::STRVECTOR_T{"padded remark"}));
}

TEST_F(VariantBlock, AMissingGuardedLineTakesItsFallbackAfterTheQuestions) {
    // One answer for the first missing line and one for the question that covers the rest.
    ui.Answers = {kv::MsgAnswer::Yes, kv::MsgAnswer::Yes};
    TVariantData *v = OpenChanged([](auto &l) {
        // The second position is looked up after the first erase, because erasing moves the later
        // lines up by one.
        l.erase(l.begin() + static_cast<long>(FindLine(l, "DATE      =")));
        l.erase(l.begin() + static_cast<long>(FindLine(l, "HRE")));
    });
    ASSERT_TRUE(v);
    EXPECT_EQ(v->DATE, VariantDateText());
    EXPECT_EQ(v->HRE, "5.5");
    EXPECT_TRUE(tree->Modified());
    // The line question, then the question for all lines; the second missing line is silent.
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "Refresh Project-Data");
    EXPECT_NE(
        ui.Boxes[0].Text.find("the definition of DATE will be expected !\n\n Create new line ?"),
        std::string::npos);
    EXPECT_EQ(ui.Boxes[1].Text, "Create all new lines ?\r\n");
    // The second Yes is kept in this global, which is why the missing HRE raised no box.
    EXPECT_TRUE(CreateAllMissing);
}

TEST_F(VariantBlock, AWrongValueOfAGuardedKeyFallsBackAndTheNextUnguardedKeyFails) {
    // Answers any number of questions with Yes, as the test does not depend on how many come.
    ui.DefaultAnswer = kv::MsgAnswer::Yes;
    // CALCTSKY holds no integer: it and every guarded key after it take their fallback from the
    // line given back, until TRYORT (no fallback) fails the load on that line.
    tree = nullptr;
    std::vector<std::string> lines = DefaultProjectLines();
    // In block order CALCTAMB, E_LW, E_SKY, HRE and HRI stand between this line and TRYORT.
    lines[FindLine(lines, "CALCTSKY")] = "  CALCTSKY  = x";
    EXPECT_EQ(OpenProject(Write(lines)), nullptr);
    EXPECT_NE(ui.Boxes.back().Text.find("the definition of TRYORT will be expected !"),
              std::string::npos);
}

TEST_F(VariantBlock, IndexKeysOutsideTheirBoundsTakeTheirStandardValueWithAWarning) {
    struct Case {
        const char *key;
        const char *value;
        // A pointer to the member that takes the key's value, so one loop can check different
        // fields.
        int TVariantData::*field;
        int expected;
    };
    // Days and months are stored as list indexes, so STOPD ends at 30 and STOPM at 11; the file
    // columns end at 49, with -1 as their standard value. The largest and smallest int are in the
    // table because they can still be read as numbers but could overflow in later arithmetic.
    const Case cases[] = {
        {"STARTD", "2147483647", &TVariantData::STARTD, 0},
        {"STOPD", "31", &TVariantData::STOPD, 30},
        {"STARTM", "-1", &TVariantData::STARTM, 0},
        {"STOPM", "2147483647", &TVariantData::STOPM, 11},
        {"TE_FILE", "500000000", &TVariantData::TE_FILE, -1},
        {"IDIR_FILE", "50", &TVariantData::IDIR_FILE, -1},
        {"IDIF_FILE", "-2147483648", &TVariantData::IDIF_FILE, -1},
        {"TSKY_FILE", "-2", &TVariantData::TSKY_FILE, -1},
        {"TAMB_FILE", "2147483647", &TVariantData::TAMB_FILE, -1},
        // A choice the window's list does not have would run as another without a word.
        {"TSTEP", "7", &TVariantData::TSTEP, 0},
        {"ITER", "50", &TVariantData::ITER, 10},
        {"CALCTSKY", "3", &TVariantData::CALCTSKY, 0},
        {"CALCTAMB", "-1", &TVariantData::CALCTAMB, 0},
        {"REGION", "3", &TVariantData::REGION, -1},
        // The bounds themselves are kept.
        {"STOPD", "0", &TVariantData::STOPD, 0},
        {"TE_FILE", "49", &TVariantData::TE_FILE, 49},
        {"ITER", "11", &TVariantData::ITER, 11},
        {"REGION", "-1", &TVariantData::REGION, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // Otherwise a warning from the case before would count for this one.
        messages.ClearMessages();
        TVariantData *v = OpenChanged([&](auto &l) {
            const size_t i = FindLine(l, std::string(c.key) + " ");
            // Keeps the text up to the blank after the equals sign and puts the new value behind
            // it, so STOPD = 30 becomes STOPD = 31 with its padding unchanged.
            l[i] = l[i].substr(0, l[i].find('=') + 2) + c.value;
        });
        ASSERT_TRUE(v);
        EXPECT_EQ(v->*(c.field), c.expected);
        // True when the expected number differs from the text stored, as with 30 and 31, and false
        // for a bound that is kept, as with 49. The same flag decides about the modified state and
        // the warning, because the two must go together.
        const bool replaced = std::to_string(c.expected) != c.value;
        EXPECT_EQ(tree->Modified(), replaced);
        std::string warnings;
        for (const std::string &line : messages.Texts())
            warnings += line + "\n";
        EXPECT_EQ(warnings.find(std::string("): ") + c.key + " = " + c.value + " outside ") !=
                      std::string::npos,
                  replaced)
            << warnings;
        // The run's period arithmetic works on the sound value.
        TransferSimSettings(*v, v->VarData);
        // 8760 is 365 days of 24 hours. The hours are derived from the day and month indexes, so
        // an index outside its bounds would show here.
        EXPECT_GE(v->VarData.EndHour, 0);
        EXPECT_LE(v->VarData.EndHour, 8760);
        // The saved file holds the sound value and opens again without a warning.
        const std::vector<std::string> saved = SavedLines();
        // Builds the line with the key padded to ten characters: STOPD has 5, so 5 blanks follow.
        // A key longer than ten would make the unsigned subtraction wrap around.
        EXPECT_EQ(kv::Trim(saved[FindLine(saved, std::string(c.key) + " ")]),
                  kv::Trim(std::string(c.key) + std::string(10 - std::string(c.key).size(), ' ') +
                           "= " + std::to_string(c.expected)));
    }
}

// A stored day its month does not have is taken to the month's last day, with a note; the run's
// period, the save and the next open follow the day taken.
TEST_F(VariantBlock, ADayItsMonthDoesNotHaveOpensAsTheMonthsLastDay) {
    struct Case {
        int startD, startM, stopD, stopM; // list indexes as stored: day - 1, month - 1
        // The day indexes expected after opening. There is no such pair for the months, which must
        // stay as stored.
        int xStartD, xStopD;
        const char *note; // nullptr: none
    };
    // An index is one less than the date: stop day 30 and month 1 mean 31.02., which becomes day
    // index 27, the 28th. In the fourth case start and stop both lie in November and both move
    // from 30 to 29.
    const Case cases[] = {
        {0, 0, 30, 1, 0, 27, "Stop of the simulation period 31.02. does not exist; set to 28.02."},
        {29, 1, 30, 11, 27, 30,
         "Start of the simulation period 30.02. does not exist; set to 28.02."},
        {0, 2, 30, 3, 0, 29, "Stop of the simulation period 31.04. does not exist; set to 30.04."},
        {30, 10, 30, 10, 29, 29, "Start of the simulation period 31.11. does not exist"},
        // Days the months have stay as they are.
        {27, 1, 30, 11, 27, 30, nullptr},
        {29, 3, 30, 4, 29, 30, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.startD + 1 << "." << c.startM + 1 << " .. "
                                        << c.stopD + 1 << "." << c.stopM + 1);
        messages.ClearMessages();
        TVariantData *v = OpenChanged([&](auto &l) {
            // All four lines are replaced in every case, because each open starts from the default
            // project again.
            l[FindLine(l, "STARTD ")] = "  STARTD    = " + std::to_string(c.startD);
            l[FindLine(l, "STARTM ")] = "  STARTM    = " + std::to_string(c.startM);
            l[FindLine(l, "STOPD ")] = "  STOPD     = " + std::to_string(c.stopD);
            l[FindLine(l, "STOPM ")] = "  STOPM     = " + std::to_string(c.stopM);
        });
        ASSERT_TRUE(v);
        EXPECT_EQ(v->STARTD, c.xStartD);
        EXPECT_EQ(v->STOPD, c.xStopD);
        EXPECT_EQ(v->STARTM, c.startM);
        EXPECT_EQ(v->STOPM, c.stopM);
        std::string notes;
        for (const std::string &line : messages.Texts())
            notes += line + "\n";
        if (c.note) {
            EXPECT_NE(notes.find(c.note), std::string::npos) << notes;
        } else {
            EXPECT_EQ(notes.find("does not exist"), std::string::npos) << notes;
        }
        // A day that was moved counts as a change to be saved; a project whose days were kept
        // opens unmodified.
        EXPECT_EQ(tree->Modified(), c.note != nullptr);
        TransferSimSettings(*v, v->VarData);
        EXPECT_EQ(v->VarData.StartHour, (DaysBeforeMonth(c.startM + 1) + c.xStartD) * 24);
        // The period runs to the end of its last day, hence the additional 1. With 31 days before
        // February, a stop on 28.02. gives (31 + 27 + 1) * 24 = 1416.
        EXPECT_EQ(v->VarData.EndHour, (DaysBeforeMonth(c.stopM + 1) + c.xStopD + 1) * 24);
        const std::vector<std::string> saved = SavedLines();
        EXPECT_EQ(kv::Trim(saved[FindLine(saved, "STOPD ")]),
                  "STOPD     = " + std::to_string(c.xStopD));
    }
}

TEST_F(VariantBlock, ExternalDataFileChecks) {
    // Empty: no question, no file in use.
    TVariantData *v = OpenChanged([](auto &) {});
    ASSERT_TRUE(v);
    // 1 stands for no external file in use, 0 for one whose header has been read.
    EXPECT_EQ(v->NoExtFile, 1);
    EXPECT_TRUE(ui.Boxes.empty());

    // Missing with CHK_TE set, answered No: the note, then no file.
    ui.Clear();
    ui.Answers = {kv::MsgAnswer::No};
    const std::string missing = (scratch / "gone.ext").string();
    v = OpenChanged([&](auto &l) {
        l[FindLine(l, "EXT_FILE")] = "  EXT_FILE  = " + missing;
        l[FindLine(l, "CHK_TE")] = "  CHK_TE    = 1";
    });
    ASSERT_TRUE(v);
    // The question comes first, the note about the standard climate second.
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_EQ(ui.Boxes[0].Buttons, kv::MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.Boxes[0].Text, "Building/Variant: <Building / Variant>\r\n\nExternal data file <" +
                                    missing +
                                    "> not found!   \r\n\nSearch external data file?\r\n\n");
    EXPECT_EQ(ui.Boxes[1].Text,
              "Missing external climate data are replaced by standard climate data!");
    EXPECT_EQ(v->EXT_FILE, "");
    EXPECT_EQ(v->NoExtFile, 1);
    // Saves twice: the index found in one result is used in the other, which works because nothing
    // changes in between.
    EXPECT_EQ(SavedLines()[FindLine(SavedLines(), "EXT_FILE")], "    EXT_FILE  = ");

    // Missing, answered Yes with a file chosen: its header is read and the project is modified.
    const fs::path ext = scratch / "data.ext";
    // Two comment lines, the titles and the units make the 4 header lines; the row of numbers does
    // not count. Three titles give three columns, the last at index 2.
    WriteLines(ext, {"# first", "# second", "Te    Idir    Idif", "[C] [W] [W]", "1 2 3"});
    ui.Clear();
    ui.Answers = {kv::MsgAnswer::Yes};
    // The path that the scripted file dialog hands back.
    ui.ScriptFiles({ext.string()});
    v = OpenChanged([&](auto &l) { l[FindLine(l, "EXT_FILE")] = "  EXT_FILE  = " + missing; });
    ASSERT_TRUE(v);
    EXPECT_EQ(v->EXT_FILE, ext.string());
    EXPECT_EQ(v->NoExtFile, 0);
    EXPECT_EQ(v->ExtColumnCount, 3);
    EXPECT_EQ(v->ExtHeaderLines, 4);
    EXPECT_EQ(v->ExtColumnTitles[2], "Idif");
    // The variant now names another file than the project on disk does.
    EXPECT_TRUE(tree->Modified());
    ASSERT_EQ(ui.FileChoices.size(), 1u);
    EXPECT_EQ(ui.FileChoices[0].Title, "Open External Data File");

    // Cancel ends the variant; the loader then fails on the variant's remaining lines.
    ui.Clear();
    // Unlike No, Cancel makes the whole open fail, so there is no tree and no variant to look at
    // afterwards.
    ui.Answers = {kv::MsgAnswer::Cancel};
    EXPECT_EQ(
        OpenChanged([&](auto &l) { l[FindLine(l, "EXT_FILE")] = "  EXT_FILE  = " + missing; }),
        nullptr);
    EXPECT_NE(ui.Boxes.back().Text.find("END PROJECT expected !"), std::string::npos);
}

TEST_F(VariantBlock, TheClimateFileIsLoadedFromTheClimateFolderOnly) {
    TVariantData *v = OpenChanged([](auto &) {});
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ClimateMissing, 0);
    // Entry 4000 is the probe in these tests: nonzero once a climate has been read, 0 when there
    // is none.
    EXPECT_NE(v->VarData.Climate[4000].Te, 0);

    // One name that is not in the folder, and three that put a path in front of the standard
    // file's name. A name with a path in it counts as not found, even if it would lead back to the
    // same file.
    for (const char *name : {"missing.try", "../TRY Deutschland.try",
                             "ClimateData/TRY Deutschland.try", "sub\\TRY Deutschland.try"}) {
        SCOPED_TRACE(name);
        ui.Clear();
        v = OpenChanged(
            [&](auto &l) { l[FindLine(l, "TRYORT")] = std::string("  TRYORT    = ") + name; });
        // A missing climate file does not make the open fail: the variant is there, marked by
        // ClimateMissing and with an empty climate.
        ASSERT_TRUE(v);
        EXPECT_EQ(v->ClimateMissing, 1);
        ASSERT_EQ(ui.Boxes.size(), 1u);
        EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
        // The path the program looked at, as this system writes it.
        EXPECT_EQ(ui.Boxes[0].Text,
                  "Project: <Building / Variant>\r\n\nClimate file not found! Check path and "
                  "filename.\r\n\n" +
                      (kv::ClimateDataFolder(StartFolder) / name).string() + "\r\n\n");
        // It never runs on the climate of the variant read before it.
        EXPECT_EQ(v->VarData.Climate[4000].Te, 0);
    }
}

TEST_F(VariantBlock, PastingTheDefaultBlockTwiceNumbersTheCopies) {
    tree = CreateNewProject();
    ASSERT_TRUE(tree);
    kv::TreeNode *root = tree->GetFirstNode();
    // Owned by the root's record. It both writes the block and reads it back as a paste.
    TTreeElement *proto = root->Data()->Prototype.get();
    ASSERT_TRUE(proto);
    for (int i = 0; i < 2; ++i) {
        TTextList list;
        proto->WriteToList(list, 0);
        proto->PasteFromList("", root, list);
    }
    // The new project's own variant and the two copies. The loop below starts at 1 to leave the
    // first one out.
    ASSERT_EQ(root->Count(), 3u);
    EXPECT_EQ(root->Item(1)->Text(), "Building / Variant(1)");
    EXPECT_EQ(root->Item(2)->Text(), "Building / Variant(2)");
    for (size_t i = 1; i < 3; ++i) {
        kv::TreeNode *n = root->Item(i);
        auto *v = AsVariantData(NodeElement(n));
        ASSERT_TRUE(v);
        // A copy must point to its own node, and carry the numbered name in its field as well as
        // on the node.
        EXPECT_EQ(v->VariantNode, n);
        EXPECT_EQ(v->NAME, n->Text());
        EXPECT_TRUE(n->Expanded());
        // Both children come from inside the pasted block: the zone, type 50, and the folder for
        // adjacent rooms.
        ASSERT_EQ(n->Count(), 2u);
        EXPECT_EQ(n->Item(0)->Data()->NodeType, 50);
        EXPECT_EQ(n->Item(1)->Text(), "ADJACENT");
        EXPECT_EQ(v->VarData.EndHour, 8760); // recalculated
        EXPECT_EQ(n->ImageIndex(), 1);
    }
    EXPECT_TRUE(ReaderLines.empty());
}

TEST_F(VariantBlock, APastedVariantLoadsItsOwnClimateOrIsMarkedMissing) {
    tree = CreateNewProject();
    ASSERT_TRUE(tree);
    kv::TreeNode *root = tree->GetFirstNode();
    // Without a climate in the template the zero checked at the end would prove nothing, as there
    // would be none to take over by mistake.
    ASSERT_NE(VariantTemplate.VarData.Climate[4000].Te, 0); // the template holds a climate
    TTextList list;
    root->Data()->Prototype->WriteToList(list, 0);
    list[FindLine(list, "TRYORT")] = "  TRYORT    = elsewhere.try";
    ui.Clear();
    root->Data()->Prototype->PasteFromList("Copy of ", root, list);
    ASSERT_EQ(root->Count(), 2u);
    auto *v = AsVariantData(NodeElement(root->Item(1)));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ClimateMissing, 1);
    EXPECT_EQ(v->VarData.Climate[4000].Te, 0);
}

TEST_F(VariantBlock, ADamagedPasteAddsNothingAndShowsTheMessage) {
    tree = CreateNewProject();
    ASSERT_TRUE(tree);
    kv::TreeNode *root = tree->GetFirstNode();
    TTextList list;
    root->Data()->Prototype->WriteToList(list, 0);
    // STARTD has no fallback, so its absence ends the paste instead of raising a question.
    list.erase(list.begin() + static_cast<long>(FindLine(list, "STARTD")));
    // A failed paste still uses up a number: the counter goes up by one although no node is added,
    // so the numbers of later copies can have gaps.
    const int counter = VariantCopyCounter;
    ui.Clear();
    root->Data()->Prototype->PasteFromList("", root, list);
    EXPECT_EQ(root->Count(), 1u);
    EXPECT_EQ(VariantCopyCounter, counter + 1);
    ASSERT_FALSE(ui.Boxes.empty());
    EXPECT_EQ(ui.Boxes.back().Text.rfind("Error #010: ", 0), 0u);
    EXPECT_NE(ui.Boxes.back().Text.find("the definition of STARTD will be expected !"),
              std::string::npos);

    // A block of another kind.
    ui.Clear();
    root->Data()->Prototype->PasteFromList("", root, {"BEGIN NODE_ZONE", "END NODE_ZONE"});
    EXPECT_EQ(root->Count(), 1u);
    EXPECT_NE(ui.Boxes.back().Text.find("BEGIN VARIANT expected !"), std::string::npos);
}

TEST_F(VariantBlock, ExternalHeaderWithMoreThanFiftyTitlesKeepsTheFirstFifty) {
    std::string title;
    // Titles c0 to c59. The list takes 50 of them, so c49 at index 49 is the last one kept, and
    // the count says 50 and not 60.
    for (int i = 0; i < 60; ++i)
        title += "c" + std::to_string(i) + " ";
    const fs::path ext = scratch / "wide.ext";
    WriteLines(ext, {"# one", title, "units"});
    ReadExtFileHeader(ext.string());
    EXPECT_EQ(VariantTemplate.ExtColumnCount, 50);
    EXPECT_EQ(VariantTemplate.ExtColumnTitles[49], "c49");
    // One comment line, the titles and the units; the limit on titles does not change the count of
    // lines.
    EXPECT_EQ(VariantTemplate.ExtHeaderLines, 3);
}

TEST_F(VariantBlock, ExternalHeaderTakesItsLinesAtEveryKindOfLineEnd) {
    // Comment lines ended by CR, LF and CR LF; the title line may be the file's last.
    const struct {
        // The header counts as the comment lines plus two, for titles and units, even where the
        // file ends sooner: #only is one comment, so 3 lines and no columns. In the last case the
        // empty first line is taken as the title line, which gives 0 columns and 2 lines, and T1
        // is not read as a title.
        std::string bytes;
        int columns, headerLines;
    } cases[] = {
        {"#a\r#b\nT1\tT2 \r\n[C]\r\n1 2\r\n", 2, 4},
        {"#a\r\n#b\r\n#c\nT1 T2 T3", 3, 5},
        {"#only\r\n", 0, 3},
        {"\r\nT1\r\n", 0, 2},
    };
    for (const auto &c : cases) {
        const fs::path ext = scratch / "ends.ext";
        {
            // Binary mode keeps the line ends as they are given on any system. The inner block
            // closes the stream, so the bytes are on disk before the header is read.
            std::ofstream o(ext, std::ios::binary);
            o << c.bytes;
        }
        // A value no header gives, so a count of 0 afterwards is known to have been written by the
        // call.
        VariantTemplate.ExtColumnCount = -1;
        EXPECT_EQ(ReadExtFileHeader(ext.string()), kv::TextFileRefusal::None);
        EXPECT_EQ(VariantTemplate.ExtColumnCount, c.columns) << c.bytes;
        EXPECT_EQ(VariantTemplate.ExtHeaderLines, c.headerLines) << c.bytes;
    }
    // Comes from the second case: the two cases after it have no titles and leave the list as it
    // was.
    EXPECT_EQ(VariantTemplate.ExtColumnTitles[2], "T3");
}

} // namespace
