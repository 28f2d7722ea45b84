/*
 * Checks how the program asks the user, stops on a fatal error and finds its editor windows, all
 * without a real window. Questions go through a current UiPort that tests exchange for a headless,
 * console or scripted one, and the answers, recorded boxes and message list are then compared. The
 * port, message list, assert hook and editor factories are shared by the whole process, so a test
 * that installs one has to take it out again before its local objects go.
 */
#include <gtest/gtest.h>

#include "../WorkClocks.h"
#include "TreeTestElement.h"
#include "core/platform/EditorWindow.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/UiPort.h"

#include <filesystem>

#include "core/base/FileEncoding.h"
#include "core/base/Text.h"
#include "core/platform/ConsoleUi.h"
#include "core/platform/MessageList.h"
#include "core/platform/SaveOverChange.h"

using namespace kv;

TEST(UiPort, HeadlessDefaultAnswersWithinTheOfferedButtons) {
    HeadlessUiPort port(MsgAnswer::Yes);
    EXPECT_EQ(port.MessageBox("T", "x", MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::Yes);
    // Yes is not among the buttons of an Ok box, so the default is fitted to Ok.
    EXPECT_EQ(port.MessageBox("T", "x", MsgIcon::Error, MsgButtons::Ok), MsgAnswer::Ok);
    port.DefaultAnswer = MsgAnswer::Cancel;
    EXPECT_EQ(port.MessageBox("T", "x", MsgIcon::Question, MsgButtons::YesNoCancel),
              MsgAnswer::Cancel);
    // Without a Cancel button the default Cancel turns into No, the declining answer that is
    // offered.
    EXPECT_EQ(port.MessageBox("T", "x", MsgIcon::Question, MsgButtons::YesNo), MsgAnswer::No);
    FileChoice choice;
    // With nobody to pick a file, the choice counts as declined.
    EXPECT_FALSE(port.ChooseFile(choice));
}

// Every answer a script or a headless port wants becomes one the box offers: going on (Yes, OK,
// Overwrite) stays going on, declining (No, another name) declines, and only an answer that says
// so replaces another writer's file.
TEST(UiPort, FitAnswerKeepsEveryAnswerWithinTheButtons) {
    using A = MsgAnswer;
    // The order here is the column order of the table below: fitted[i] is what wanted[i] becomes.
    // SaveAs, the last one, turns into Cancel in an OkCancel box and stays SaveAs only where that
    // button exists. A new answer needs a column in each row and a larger loop bound.
    const A wanted[] = {A::Ok, A::Cancel, A::Yes, A::No, A::YesToAll, A::Overwrite, A::SaveAs};
    const struct {
        MsgButtons buttons;
        A fitted[7];
    } rows[] = {
        {MsgButtons::Ok, {A::Ok, A::Ok, A::Ok, A::Ok, A::Ok, A::Ok, A::Ok}},
        {MsgButtons::OkCancel, {A::Ok, A::Cancel, A::Ok, A::Cancel, A::Ok, A::Ok, A::Cancel}},
        {MsgButtons::YesNo, {A::Yes, A::No, A::Yes, A::No, A::Yes, A::Yes, A::No}},
        {MsgButtons::YesNoCancel, {A::Yes, A::Cancel, A::Yes, A::No, A::Yes, A::Yes, A::No}},
        {MsgButtons::YesAllCancel,
         {A::Yes, A::Cancel, A::Yes, A::Cancel, A::YesToAll, A::Yes, A::Cancel}},
        {MsgButtons::OverwriteSaveAsCancel,
         {A::Overwrite, A::Cancel, A::Overwrite, A::Cancel, A::Overwrite, A::Overwrite, A::SaveAs}},
    };
    for (const auto &row : rows)
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(FitAnswer(wanted[i], row.buttons), row.fitted[i])
                << "buttons " << static_cast<int>(row.buttons) << ", wanted " << i;
}

// A save over a file another program changed, asked where no window can answer (the headless
// port of a run without windows, whose default answer is Yes, and the console of kv_run): the
// save is cancelled, the file keeps the other program's text, and the message list says so.
TEST(UiPort, WithoutAWindowASaveOverAChangedFileIsCancelledAndSaid) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kv_windowless_save.txt";
    ConsoleUi console;
    // Null selects the default headless port, the second pass the console. The casts give both
    // entries one type, which the braced list needs for its element type to be deduced.
    for (UiPort *port : {static_cast<UiPort *>(nullptr), static_cast<UiPort *>(&console)}) {
        SetUiPort(port);
        MessageList messages;
        // Registered by pointer while the list lives only for one pass, so it is taken out again
        // at the end of the pass.
        SetTreeMessageList(&messages);
        FileIdentity known;
        // Fills `known` with the identity of the file holding "mine". The next write passes no
        // identity, so `known` falls behind the disk just as it would if another program had
        // written.
        ASSERT_TRUE(WriteTextLinesAtomic(file, {"mine"}, nullptr, TextEncoding::Cp1252, &known));
        ASSERT_TRUE(WriteTextLinesAtomic(file, {"theirs", "and more"}));
        std::string error;
        // No value means the save was cancelled; the file is read back below to show it still
        // holds the other text.
        EXPECT_EQ(SaveLinesOverKnown(file, {"mine again"}, &known, "test file", {}, error),
                  std::nullopt);
        std::vector<std::string> lines;
        ASSERT_TRUE(ReadTextLines(file, lines));
        EXPECT_EQ(lines, (std::vector<std::string>{"theirs", "and more"}));
        // Question and outcome arrive as one message, so both searches look into the same text.
        ASSERT_EQ(messages.Texts().size(), 1u);
        EXPECT_NE(messages.Texts()[0].find("No window to answer: The test file has been changed by "
                                           "another program"),
                  std::string::npos)
            << messages.Texts()[0];
        EXPECT_NE(messages.Texts()[0].find("Cancelled: nothing was written."), std::string::npos);
        SetTreeMessageList(nullptr);
    }
    // The console is a local object; the default port has to be back before it goes.
    SetUiPort(nullptr);
    std::filesystem::remove(file);
}

TEST(UiPort, ScriptedPortRecordsBoxesAndAnswersInOrder) {
    {
        // Constructing the port makes it the current one, and the end of this block removes it
        // again.
        ScriptedUiPort ui;
        EXPECT_EQ(&CurrentUi(), &ui);
        ui.Script({MsgAnswer::No, MsgAnswer::Yes});
        EXPECT_EQ(CurrentUi().MessageBox("WARNING", "a", MsgIcon::Warning, MsgButtons::YesNo),
                  MsgAnswer::No);
        EXPECT_EQ(CurrentUi().MessageBox("WARNING", "b", MsgIcon::Warning, MsgButtons::YesNo),
                  MsgAnswer::Yes);
        // Both scripted answers are used up by now; this box comes with an empty title and a lone
        // Ok button.
        ShowMessage("plain");
        ASSERT_EQ(ui.Boxes.size(), 3u);
        EXPECT_EQ(ui.Boxes[0].Title, "WARNING");
        EXPECT_EQ(ui.Boxes[0].Icon, MsgIcon::Warning);
        EXPECT_EQ(ui.Boxes[2].Title, "");
        EXPECT_EQ(ui.Boxes[2].Buttons, MsgButtons::Ok);
        EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"a", "b", "plain"}));

        // Each ChooseFile takes the next name; the empty one stands for a declined dialog, so the
        // second call returns false.
        ui.ScriptFiles({"/tmp/x.ext", ""});
        FileChoice c;
        c.Title = "External data";
        EXPECT_TRUE(CurrentUi().ChooseFile(c));
        EXPECT_EQ(c.FileName, "/tmp/x.ext");
        EXPECT_FALSE(CurrentUi().ChooseFile(c));
        EXPECT_EQ(ui.FileChoices.at(0).Title, "External data");
        {
            // The let-through of a piece of work long enough for the pace.
            const worktime::ClockInstalled clock(WorkPieceTime);
            const EventsBetweenPieces work;
            PieceOfWorkDone();
        }
        EXPECT_EQ(ui.ProcessEventsCalls, 1);
    }
    // The scripted port puts back the port that was current before it.
    EXPECT_EQ(CurrentUi().MessageBox("", "", MsgIcon::None, MsgButtons::Ok), MsgAnswer::Ok);
}

TEST(FatalAssert, ShowsTheRuntimeBoxesAndStopsThroughTheHook) {
    ScriptedUiPort ui;
    // While this lives, the hook throws FatalAssertError instead of letting the process end, so
    // the test can look at what was shown.
    ThrowingFatalAssert throwing;
    try {
        FatalAssert("pElement", "SrcApp\\UElementeTree", 412);
        FAIL() << "FatalAssert returned";
    } catch (const FatalAssertError &e) {
        EXPECT_STREQ(e.what(), "Assertion failed: pElement, file SrcApp\\UElementeTree, line 412");
    }
    // Both boxes come before the throw, the assertion first and the termination notice after it.
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Text, "Assertion failed: pElement, file SrcApp\\UElementeTree, line 412");
    EXPECT_EQ(ui.Boxes[1].Text, "Abnormal program termination");
}

TEST(FatalAssertDeathTest, AbortsWithoutAHook) {
    // The call runs in a child process, so the abort doesn't end the test run. The empty pattern
    // matches whatever the child prints; only its death is checked.
    EXPECT_DEATH(FatalAssert("0", "SrcApp\\UData", 838), "");
}

TEST(EditorFactory, MakesAWindowOnlyForARegisteredEditorClass) {
    treetest::TestElement element;
    treetest::FakeEditor editor;
    EXPECT_EQ(MakeEditorWindow("TFormTest", nullptr, element, nullptr), nullptr);
    // The lambda holds references to the local element and editor, so it must not stay registered
    // beyond this test.
    RegisterEditorFactory("TFormTest", [&](TFElementeTree *, TTreeElement &e, TreeNode *) {
        EXPECT_EQ(&e, &element);
        return &editor;
    });
    EXPECT_TRUE(HasEditorFactory("TFormTest"));
    EXPECT_EQ(MakeEditorWindow("TFormTest", nullptr, element, nullptr), &editor);
    EXPECT_EQ(MakeEditorWindow("TFormOther", nullptr, element, nullptr), nullptr);
    // An empty function removes the entry, after which the class counts as unknown again.
    RegisterEditorFactory("TFormTest", {});
    EXPECT_FALSE(HasEditorFactory("TFormTest"));
}

namespace {
// The globals as the process starts, taken before any test runs (a run clears SolarRecalcAll).
struct StartValues {
    bool SaveInProgress = ProjectSaveInProgress;
    bool ReplaceMode = LayerReplaceMode;
    kv::RunState Run = kv::CurrentRunState();
    int RecalcAll = SolarRecalcAll;
};
// Built during static initialisation, before main starts the tests. The language fixes no order
// between source files at that stage, so the copies hold only for globals whose start values are
// constants; one computed by code might be copied too early.
const StartValues AtStart;
} // namespace

TEST(Globals, StartWithTheProgramStartValues) {
    // Compares the copies, not the live globals, which earlier tests in the same process may have
    // changed.
    EXPECT_FALSE(AtStart.SaveInProgress);
    EXPECT_FALSE(AtStart.ReplaceMode);
    EXPECT_EQ(AtStart.Run, kv::RunState::Idle);
    EXPECT_EQ(AtStart.RecalcAll, 1);
}
