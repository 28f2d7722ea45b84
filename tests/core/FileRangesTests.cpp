// A value a file brings that the element's window would refuse never runs: the update pass after
// opening names it with the window's label as an error, and the run is refused. Values at the
// window's bounds still run.
#include "ProjectTestSupport.h"

#include "core/tree/Loading.h"

using namespace projtest;

namespace {

// The template is read and left as it is: the edits go into a copy in the scratch folder. The
// blocks, keys and element names used below must exist in it, so a change to the template can
// break these tests.
const fs::path Template1 = fs::path(KV_SOURCE_DIR) / "Templates" / "template1.kvd";

// One key line of a block, given a new value: the first line of the key after the block opens.
struct Edit {
    // Block is written without its "BEGIN ", Key as it stands left of the "=" once trimmed, and
    // Value goes into the file as raw text, so "nan" or "1e308" reaches the reader unconverted.
    const char *Block, *Key, *Value;
};

// The values are changed in the file's text, not in the opened elements, so they take the way of a
// real file: through the reader first, then through the checks.
struct FileRanges : RunEnv {
    // Template 1 with the edits, opened and recalculated as after Open; its variant's node.
    std::unique_ptr<kv::ProjectTree> Open(const std::vector<Edit> &edits) {
        std::vector<std::string> lines;
        EXPECT_TRUE(kv::ReadTextLines(Template1, lines));
        // The search starts afresh from the top for each edit, so edits to one block may come in
        // any order. Where a kind of block occurs several times, the first one is meant.
        for (const Edit &e : edits) {
            std::size_t i = FindLine(lines, std::string("BEGIN ") + e.Block);
            for (; i < lines.size(); ++i) {
                // Lines without "=", such as BEGIN and END, are passed over. Trimming lets the key
                // match whatever its indentation or the padding before the "=".
                const std::size_t eq = lines[i].find('=');
                if (eq != std::string::npos && kv::Trim(lines[i].substr(0, eq)) == e.Key)
                    break;
            }
            // A key that is not found would otherwise leave the file unedited and the test judging
            // the plain template. ASSERT_ macros cannot be used in a function that returns a
            // value, so the failure is recorded here and the null return stops the caller at its
            // own ASSERT_TRUE.
            if (i == lines.size()) {
                ADD_FAILURE() << e.Block << " " << e.Key;
                return nullptr;
            }
            // The text up to and including the "=" is kept, indentation too: for GROUNDREF and
            // "1.5" the line then ends in "= 1.5".
            lines[i] = lines[i].substr(0, lines[i].find('=') + 1) + " " + e.Value;
        }
        WriteLines(scratch / "edited.kvd", lines);
        auto tree = OpenProject(scratch / "edited.kvd");
        // If opening fails, the last message box gives the reason in the test's output. The test
        // for empty is needed because back() on an empty list is undefined.
        EXPECT_TRUE(tree) << (ui.Boxes.empty() ? "" : ui.Boxes.back().Text);
        if (tree)
            RefreshElementStates();
        return tree;
    }
};

TEST_F(FileRanges, AValueTheWindowRefusesIsNamedAndRefusesTheRun) {
    struct Case {
        const char *What;
        std::vector<Edit> Edits;
        std::string Finding; // the one error line, in part
    };
    // These prefixes hold the names from the template and the tabs of the message list, so each
    // finding also proves which element is blamed.
    const std::string variant = " ERROR !\tVariant:\t<Living room, south> : Input refused: ";
    const std::string window =
        " ERROR !\tGlazing element:\t<Window south> : Input refused, element not recalculated: ";
    const std::string wall = " ERROR !\tExternal element:\t<External wall south> : Input refused, "
                             "element not recalculated: ";
    // The bounds belong to the accepted range unless the message says otherwise: a ground
    // reflectance of 1.5 is refused here while 1 runs in the test below, but "Minimum > 0" refuses
    // a conductance of 0 itself.
    const Case cases[] = {
        {"ground reflectance above 1",
         {{"VARIANT", "GROUNDREF", "1.5"}},
         variant + "Climate Data - Ground Reflectance : Invalid input! (Maximum = 1)"},
        {"ground reflectance below 0",
         {{"VARIANT", "GROUNDREF", "-1"}},
         variant + "Climate Data - Ground Reflectance : Invalid input! (Minimum = 0)"},
        {"ground reflectance no number",
         {{"VARIANT", "GROUNDREF", "nan"}},
         variant + "Climate Data - Ground Reflectance : Unacceptable input: GROUNDREF = nan is no "
                   "number"},
        {"temperature addition",
         {{"VARIANT", "TEADD", "1000"}},
         variant + "Climate Data - Temperature modification: Addition factor Te : Invalid input! "
                   "(Maximum = 100)"},
        {"beam addition",
         {{"VARIANT", "IDIRADD", "-5000"}},
         variant + "Climate Data - Radiation modification: Addition factor Idir : Invalid input! "
                   "(Minimum = 0)"},
        {"tolerance count",
         {{"VARIANT", "NITER", "500"}},
         variant + "General/Simulation - No. tolerance criterion : Invalid Input! (Maximum = 99)"},
        {"a user's latitude that is no number",
         {{"VARIANT", "USER_LOC", "1"}, {"VARIANT", "LAT", "nan"}},
         variant + "Climate Data - Latitude : Unacceptable input: LAT = nan is no number"},
        {"a user's longitude that is no number",
         {{"VARIANT", "USER_LOC", "1"}, {"VARIANT", "LONG", "nan"}},
         variant + "Climate Data - Longitude : Unacceptable input: LONG = nan is no number"},
        // Refused once, by its range, not again as a latitude of the climate.
        {"a user's latitude of 95",
         {{"VARIANT", "USER_LOC", "1"}, {"VARIANT", "LAT", "95"}},
         variant + "Climate Data - Latitude : Invalid input! (Maximum = 65)"},
        {"a negative constant wind speed",
         {{"VARIANT", "FIX_SPEED", "1"}, {"VARIANT", "WINDSPEED", "-5"}},
         variant + "Climate Data - Wind speed modification: Constant wind speed : Invalid input! "
                   "(Minimum = 0)"},
        {"pane thickness",
         {{"TRANS_ELEMENT", "D2", "1e308"}},
         window + "General Settings / Optical Properties - Thickness pane 2 <d> : Invalid input! "
                  "(Maximum = 100)"},
        {"pane conductance",
         {{"TRANS_ELEMENT", "1/R1", "1e308"}},
         window + "General Settings / Optical Properties - Thermal conductance pane 1 <1/R> : "
                  "Invalid input! (Maximum = 100000)"},
        {"pane conductance of 0",
         {{"TRANS_ELEMENT", "1/R2", "0"}},
         window + "General Settings / Optical Properties - Thermal conductance pane 2 <1/R> : "
                  "Invalid input! (Minimum > 0)"},
        {"a shading choice the list does not have",
         {{"TRANS_ELEMENT", "CHO_FS", "9"}},
         window + "External shading - Shading control : Invalid choice"},
        {"an overhang beyond the window",
         {{"TRANS_ELEMENT", "OVERH", "1"}, {"TRANS_ELEMENT", "FS_Ob1", "-3"}},
         window + "Overhang shading - Left distance <b1> : Negative left overhang distance b1 "
                  "must be less than window width W !"},
        {"a fin beyond the wall",
         {{"OPAK_ELEMENT", "SIDEW", "1"}, {"OPAK_ELEMENT", "FS_Sa1", "-2"}},
         wall + "Sidewing shading - Distance <a1> : Negative sidewing distance a1 must be less "
                "than half window height H/2 !"},
        // A wall refused for its own value is named; its window, not recalculated with it, is
        // not judged on numbers it was never given.
        {"a wall's moisture-check temperature",
         {{"OPAK_ELEMENT", "GL_NORM", "0"}, {"OPAK_ELEMENT", "GL_T_Ta", "-29"}},
         wall + "Moisture Calculation - Outside, air temperature : Invalid input! (Minimum = -20)"},
    };
    // A new tree is opened for each case, so a refusal in one cannot colour the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        auto tree = Open(c.Edits);
        ASSERT_TRUE(tree);
        kv::TreeNode *node = tree->GetFirstNode()->Item(0);
        // Drops what opening and recalculating wrote, so that the counts below concern this pass
        // alone.
        messages.ClearMessages();
        RunVariantSimulation(node, false);
        // Taken before the second run, so a failure further down still shows the lines of the
        // first pass.
        const std::string all = ::testing::PrintToString(messages.Texts());
        // Exactly one line catches a missing finding as well as a doubled one. The error count
        // beside it catches a follow-up error under another text, which this search would miss.
        EXPECT_EQ(LinesWith(messages, c.Finding), 1) << all;
        EXPECT_EQ(FindVariantData(node)->ErrorCount, 1) << all;
        EXPECT_EQ(LinesWith(messages, "<>"), 0) << all;
        ui.Boxes.clear();
        RunVariantSimulation(node, true);
        EXPECT_EQ(ui.Boxes.size(), 1u) << all;
        // The size check above does not end the test, so the list may be empty here.
        EXPECT_EQ(ui.Boxes.empty() ? "" : ui.Boxes[0].Title, "ERROR");
        EXPECT_EQ(FindVariantData(node)->VarData.ResultsValid, 0);
    }
    // The same edits as in the last case, opened again because the table looks for one error line
    // per case, while this is the note about the window that depends on the refused wall.
    auto tree = Open({{"OPAK_ELEMENT", "GL_NORM", "0"}, {"OPAK_ELEMENT", "GL_T_Ta", "-29"}});
    ASSERT_TRUE(tree);
    messages.ClearMessages();
    RunVariantSimulation(tree->GetFirstNode()->Item(0), false);
    EXPECT_EQ(LinesWith(messages, " NOTE !\t\tGlazing element:\t<Window south> : Not checked, its "
                                  "wall <External wall south> was refused"),
              1)
        << ::testing::PrintToString(messages.Texts());
}

// The bounds themselves are the window's: a file that holds them runs, and so does one with a
// moisture-check value the check's standard settings replace.
TEST_F(FileRanges, ValuesAtTheWindowsBoundsRun) {
    // All values go into one file, so a single bound that is too strict fails the test and the
    // printed messages name it. The overhang of -2.5 and the sidewing of -1.3 are accepted where
    // -3 and -2 are refused above. GL_NORM is left as the template has it, which is what lets the
    // -29 pass here.
    auto tree = Open({{"VARIANT", "STOPD", "0"},
                      {"VARIANT", "STOPM", "0"},
                      {"VARIANT", "GROUNDREF", "1"},
                      {"VARIANT", "TEADD", "-100"},
                      {"VARIANT", "USER_LOC", "1"},
                      {"VARIANT", "LAT", "20"},
                      {"VARIANT", "LONG", "20"},
                      {"VARIANT", "L0", "-15"},
                      {"VARIANT", "FIX_SPEED", "1"},
                      {"VARIANT", "WINDSPEED", "100"},
                      {"TRANS_ELEMENT", "D1", "100"},
                      {"TRANS_ELEMENT", "1/R1", "100000"},
                      {"TRANS_ELEMENT", "OVERH", "1"},
                      {"TRANS_ELEMENT", "FS_Ob1", "-2.5"},
                      {"OPAK_ELEMENT", "SIDEW", "1"},
                      {"OPAK_ELEMENT", "FS_Sa1", "-1.3"},
                      {"OPAK_ELEMENT", "GL_T_Ta", "-29"}});
    ASSERT_TRUE(tree);
    kv::TreeNode *node = tree->GetFirstNode()->Item(0);
    messages.ClearMessages();
    RunVariantSimulation(node, false);
    EXPECT_EQ(FindVariantData(node)->ErrorCount, 0) << ::testing::PrintToString(messages.Texts());
    ui.Boxes.clear();
    RunVariantSimulation(node, true);
    // The counterpart of the 0 expected after a refusal: no errors in the first pass is not
    // enough, the run itself must leave valid results.
    EXPECT_EQ(FindVariantData(node)->VarData.ResultsValid, 1)
        << ::testing::PrintToString(messages.Texts());
}

} // namespace
