/*
 * Drives the tree commands by selecting a node, giving a command and then checking the tree, the
 * clipboard, the Modified flag and the message boxes. Commands act on the selected node, so the
 * order of selection and click matters. Boxes collect in the scripted port until it is cleared,
 * which is why steps within a test are separated by ui.Clear(). A running pass or a project read
 * is played by an object that lives as long as the work does, and editor windows by a class that
 * counts the calls made to it.
 */
#include "ShellTreeFixture.h"

#include <optional>

#include "core/platform/FatalAssert.h"
#include "core/platform/RunState.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ProjectCommands.h"
#include "core/shell/ShellTexts.h"

using namespace kv;
using shelltest::ShellTree;

namespace {

// Every call overwrites and returns the same static record, so a result is good only until the
// next call and two of them cannot be compared.
const TNodeDescr &Record(std::int16_t type, std::int16_t childType = 0) {
    static TNodeDescr d;
    d.NodeType = type;
    d.TypeDescr.ChildType = childType;
    return d;
}

// An editor window without a window: it counts what is done to it, and a test decides through the
// public fields whether it has changes and whether taking them over succeeds.
class CountingEditor : public IEditorWindow {
public:
    explicit CountingEditor(std::string cls = "TFormTest", bool modified = false)
        : Modified(modified), cls_(std::move(cls)) {}
    std::string ClassName() const override { return cls_; }
    std::string Caption() const override { return cls_; }
    bool IsModified() const override { return Modified; }
    void BringToFront() override { ++Fronted; }
    void Close() override { ++Closed; }
    void RefreshData() override {}
    bool TakeOver() override {
        ++TakenOver;
        // A take-over that succeeds leaves nothing modified; one that fails keeps the editor
        // modified, so the typed change is not taken for stored.
        Modified = !TakeOverSucceeds;
        return TakeOverSucceeds;
    }
    bool Modified;
    bool TakeOverSucceeds = true;
    int Fronted = 0, Closed = 0, TakenOver = 0;

private:
    std::string cls_;
};

} // namespace

// ---- pairs and images ----

TEST(ShellPaste, CanPasteIntoAcceptsTheParentChildPairs) {
    // Each pair is the target first and the clipboard's type second, so {6, 7} means that a node
    // of type 6 takes one of type 7. CanPasteInto wants them the other way round.
    const std::pair<int, int> pairs[] = {{6, 7},     {7, 50},    {100, 200}, {200, 201},
                                         {106, 204}, {600, 601}, {601, 602}};
    for (auto [target, clip] : pairs)
        EXPECT_TRUE(CanPasteInto(static_cast<std::int16_t>(clip),
                                 Record(static_cast<std::int16_t>(target))))
            << target << "/" << clip;
}

TEST(ShellPaste, CanPasteIntoRefusesOtherPairsUnlessTheChildType) {
    EXPECT_FALSE(CanPasteInto(200, Record(7)));
    // The reverse of the accepted pair {7, 50}: the direction counts.
    EXPECT_FALSE(CanPasteInto(7, Record(50)));
    EXPECT_FALSE(CanPasteInto(50, Record(100)));
    // The pair refused in the first line of this test is accepted once the target's descriptor
    // names 200 as its child type.
    EXPECT_TRUE(CanPasteInto(200, Record(7, 200)));
    EXPECT_TRUE(CanPasteInto(205, Record(107, 205)));
}

// The kind changes the image for some types only: 200 gives 4 for kind 2 and 0 for kind 0, while
// 201 gives 5 for both 0 and 3.
TEST(ShellImages, NodeImageIndexTable) {
    struct Case {
        int type, kind, image;
    } cases[] = {{200, 2, 4},  {200, 0, 0},  {201, 0, 5}, {201, 3, 5}, {602, 0, 5}, {204, 0, 7},
                 {601, 0, 14}, {105, 0, 10}, {105, 1, 0}, {6, 0, 0},   {7, 0, 0},   {100, 0, 0},
                 {106, 0, 0},  {107, 0, 0},  {205, 0, 0}, {600, 0, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(NodeImageIndex(static_cast<std::int16_t>(c.type), c.kind), c.image)
            << c.type << "/" << c.kind;
}

TEST(ShellImages, NodeImageIndexOfAnUnlistedTypeIsAnInternalFailure) {
    ScriptedUiPort ui;
    // With this guard alive the internal failure arrives as an exception the test can catch.
    ThrowingFatalAssert guard;
    EXPECT_THROW(NodeImageIndex(50, 0), FatalAssertError);
}

// ---- copy, insert, duplicate, new ----

TEST_F(ShellTree, CopyPutsTheBlockAndTypeIntoTheClipboardAndTellsTheWindow) {
    TTextList announced;
    cmd.OnClipboardFilled = [&](const TTextList &l) { announced = l; };
    cmd.SelectNode(wall);
    cmd.NodeCopyClick();
    EXPECT_EQ(cmd.Clipboard().NodeType, NT_OpakElement);
    // Ends the test before the lines below index into a list that is too short.
    ASSERT_GE(cmd.Clipboard().Lines.size(), 4u);
    EXPECT_EQ(cmd.Clipboard().Lines.front(), "BEGIN OPAK_ELEMENT");
    EXPECT_EQ(cmd.Clipboard().Lines[1], "  NAME = North");
    EXPECT_EQ(cmd.Clipboard().Lines.back(), "END OPAK_ELEMENT");
    EXPECT_EQ(announced, cmd.Clipboard().Lines);
    // Copying only reads the tree, so there is nothing new to save.
    EXPECT_FALSE(cmd.Modified());
}

TEST_F(ShellTree, InsertCopyPastesBelowAFolderThatAcceptsTheKind) {
    cmd.SelectNode(wall);
    cmd.NodeCopyClick();
    // The fixture leaves this folder empty, so the pasted element must become its first child.
    TreeNode *otherFolder = zone2->Item(0);
    cmd.SelectNode(otherFolder);
    EXPECT_TRUE(cmd.NodeInsertClick());
    ASSERT_EQ(otherFolder->Count(), 1u);
    // The pasted node's text goes on after the name with a bracket; only the start is compared.
    EXPECT_EQ(otherFolder->Item(0)->Text().rfind("North(", 0), 0u);
    EXPECT_EQ(otherFolder->Item(0)->Data()->NodeType, NT_OpakElement);
    EXPECT_TRUE(cmd.Modified());
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ShellTree, InsertCopyWhereTheKindDoesNotBelongIsRefused) {
    cmd.SelectNode(wall);
    cmd.NodeCopyClick();
    cmd.SelectNode(adj);
    EXPECT_FALSE(cmd.NodeInsertClick());
    EXPECT_EQ(adj->Count(), 0u);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextCannotInsertHere});
    EXPECT_FALSE(cmd.Modified());
}

TEST_F(ShellTree, InsertWithAnEmptyClipboardIsRefused) {
    // This folder would take a wall, so the refusal comes from the empty clipboard and not from
    // the target.
    cmd.SelectNode(opak1);
    EXPECT_FALSE(cmd.NodeInsertClick());
    EXPECT_EQ(opak1->Count(), 1u);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextCannotInsertHere});
}

TEST_F(ShellTree, DuplicateAddsACopyBesideTheNode) {
    cmd.SelectNode(wall);
    EXPECT_TRUE(cmd.NodeDuplicateClick());
    ASSERT_EQ(opak1->Count(), 2u);
    EXPECT_EQ(opak1->Item(1)->Text().rfind("North(", 0), 0u);
    EXPECT_TRUE(cmd.Modified());
}

TEST_F(ShellTree, DuplicateWhereTheParentTakesNoSuchChildIsRefused) {
    cmd.SelectNode(opak1); // a folder: its zone takes no pasted folders
    EXPECT_FALSE(cmd.NodeDuplicateClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextNoCopyPossible});
    EXPECT_EQ(zone1->Count(), 1u);
}

TEST_F(ShellTree, NewPastesTheDefaultBlockAndLeavesTheClipboardAlone) {
    cmd.SelectNode(adj);
    // A folder of this kind does not belong below opak1, so a New that pasted the clipboard's
    // content would fail here, and one that left its own block there would show in the comparison
    // below.
    cmd.NodeCopyClick(); // the clipboard holds a folder between zones
    const TTextList before = cmd.Clipboard().Lines;
    const std::int16_t typeBefore = cmd.Clipboard().NodeType;
    cmd.SelectNode(opak1);
    EXPECT_TRUE(cmd.NodeNewClick());
    ASSERT_EQ(opak1->Count(), 2u);
    // The name comes from the default block that the folder's prototype writes.
    EXPECT_EQ(opak1->Item(1)->Text().rfind("New wall(", 0), 0u);
    EXPECT_EQ(cmd.Clipboard().Lines, before);
    EXPECT_EQ(cmd.Clipboard().NodeType, typeBefore);
    EXPECT_TRUE(opak1->Expanded());
}

TEST_F(ShellTree, NewOnANodeWithoutPrototypeDoesNothing) {
    // The fixture gives this element no prototype, so there is no default block to paste.
    cmd.SelectNode(wall);
    EXPECT_FALSE(cmd.NodeNewClick());
    EXPECT_EQ(wall->Count(), 0u);
    EXPECT_TRUE(ui.Boxes.empty());
}

// ---- cut and delete ----

TEST_F(ShellTree, DeleteRemovesAnElementAndRefreshesTheVariant) {
    cmd.SelectNode(wall);
    EXPECT_TRUE(cmd.NodeDeleteClick());
    EXPECT_EQ(opak1->Count(), 0u);
    // The selection must not go on pointing to the node just removed, or the next command would
    // work on it.
    EXPECT_EQ(cmd.Selected(), nullptr);
    EXPECT_TRUE(cmd.Modified());
}

TEST_F(ShellTree, CutCopiesFirstThenDeletes) {
    cmd.SelectNode(wall);
    EXPECT_TRUE(cmd.NodeCutClick());
    EXPECT_EQ(opak1->Count(), 0u);
    EXPECT_EQ(cmd.Clipboard().NodeType, NT_OpakElement);
    // The cut took the selected node away, so the target has to be selected anew. The paste works
    // although the original is gone, because the clipboard holds its text block.
    cmd.SelectNode(opak1);
    EXPECT_TRUE(cmd.NodeInsertClick());
    EXPECT_EQ(opak1->Count(), 1u);
}

TEST_F(ShellTree, FoldersAreNeverCutOrDeleted) {
    cmd.SelectNode(opak1);
    EXPECT_FALSE(cmd.NodeDeleteClick());
    EXPECT_FALSE(cmd.NodeCutClick());
    EXPECT_EQ(zone1->Count(), 1u);
}

TEST_F(ShellTree, TheLastUnlockedZoneIsNotCut) {
    // With this zone locked, zone1 is the only unlocked one left.
    El(zone2)->Lock();
    cmd.SelectNode(zone1);
    EXPECT_FALSE(cmd.NodeCutClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextLastZone});
    // The three children are the two zones and the folder between zones; the deletion further down
    // leaves two.
    EXPECT_EQ(variant->Count(), 3u);

    El(zone2)->Unlock();
    ui.Clear();
    EXPECT_TRUE(cmd.NodeDeleteClick());
    EXPECT_EQ(variant->Count(), 2u);
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ShellTree, AZoneAnElementBetweenZonesRefersToIsNotDeleted) {
    TreeNode *a = Node(adj, "Wall A", NT_AdjElement, 1, PlaceholderNodeType, nullptr);
    auto *g = static_cast<TGenericElement *>(El(a));
    // Zones are counted from 0 in the order of the tree: ZONE2 = 1 refers to zone2. Once both
    // entries are 0, nothing refers to it and it can go.
    g->Body = {"  ZONE1 = 0", "  ZONE2 = 1"};
    cmd.SelectNode(zone2);
    EXPECT_FALSE(cmd.NodeDeleteClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextZoneUsedByAdj});
    g->Body = {"  ZONE1 = 0", "  ZONE2 = 0"};
    ui.Clear();
    EXPECT_TRUE(cmd.NodeDeleteClick());
    EXPECT_EQ(variant->Count(), 2u);
}

// ---- lock, unlock, mark ----

TEST_F(ShellTree, LockPropagatesToTheSubtreeAndSetsTheLockImages) {
    cmd.SelectNode(zone1);
    EXPECT_TRUE(cmd.NodeLockClick());
    // The node itself and the nodes below it carry different locks, which is what lets an unlock
    // tell where the lock was set. The other zone stays untouched.
    EXPECT_TRUE(El(zone1)->IsLocked());
    EXPECT_TRUE(El(opak1)->IsLockedByParent());
    EXPECT_TRUE(El(wall)->IsLockedByParent());
    EXPECT_FALSE(El(zone2)->IsAnyLock());
    EXPECT_EQ(zone1->ImageIndex(), ImageLockedByUser);
    EXPECT_EQ(wall->ImageIndex(), ImageLockedByParent);
    EXPECT_TRUE(cmd.Modified());

    cmd.SelectNode(wall);
    // An inherited lock can be lifted only at the node that carries it, so this is refused and the
    // zone has to be selected.
    EXPECT_FALSE(cmd.NodeUnlockClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextNodeLockedByParent});
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");

    // Reset first, so that the 1 found below can only come from the unlock.
    SolarRecalcAll = 0;
    cmd.SelectNode(zone1);
    EXPECT_TRUE(cmd.NodeUnlockClick());
    EXPECT_FALSE(El(wall)->IsAnyLock());
    EXPECT_EQ(wall->ImageIndex(), El(wall)->ImageIndex);
    EXPECT_EQ(SolarRecalcAll, 1);
}

TEST_F(ShellTree, LockOfAProgramLockedNodeIsRefused) {
    // The flag is set directly, because the lock command sets the user's lock and not this one.
    El(wall)->Flags |= FlagLockedByProgram;
    cmd.SelectNode(wall);
    EXPECT_FALSE(cmd.NodeLockClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextNodeLockedByProgram});
    EXPECT_FALSE(El(wall)->IsLocked());
}

TEST_F(ShellTree, MarkSetsOnlyTheMarkBit) {
    cmd.SelectNode(wall);
    EXPECT_TRUE(cmd.NodeMarkClick());
    // Comparing the whole flag word also shows that no other bit was set.
    EXPECT_EQ(El(wall)->Flags, FlagMarked);
}

// ---- refusals during a pass ----

TEST_F(ShellTree, EveryNodeCommandIsRefusedWhileAPassRuns) {
    // Held in an optional so that the pass can be ended in the middle of the test, before CanClose
    // is asked again.
    std::optional<RunOwnership> busy(std::in_place);
    cmd.SelectNode(wall);
    using Command = bool (TreeCommands::*)();
    const Command commands[] = {&TreeCommands::NodeCopyClick,   &TreeCommands::NodeCutClick,
                                &TreeCommands::NodeInsertClick, &TreeCommands::NodeDuplicateClick,
                                &TreeCommands::NodeNewClick,    &TreeCommands::NodeDeleteClick,
                                &TreeCommands::NodeLockClick,   &TreeCommands::NodeUnlockClick,
                                &TreeCommands::NodeMarkClick};
    for (Command c : commands)
        EXPECT_FALSE((cmd.*c)());
    // One box for each command: none is refused silently and none asks twice.
    EXPECT_EQ(ui.Boxes.size(), std::size(commands));
    for (const auto &box : ui.Boxes) {
        EXPECT_EQ(box.Text, TextOptionDuringRun);
        EXPECT_EQ(box.Title, "ERROR");
    }
    EXPECT_EQ(opak1->Count(), 1u);
    EXPECT_TRUE(cmd.Clipboard().Empty());
    EXPECT_FALSE(cmd.CanClose());
    // Closing is refused with a text of its own, in a box added after those of the commands.
    EXPECT_EQ(ui.Boxes.back().Text, TextNotDuringRun);
    busy.reset();
    EXPECT_TRUE(cmd.CanClose());
}

// Work that is no run (a project read and computed, an update pass) makes a node command wait
// without a word: nothing is done meanwhile, and at the work's end the command acts once, on the
// node it was given for even when another is selected by then. STOP meanwhile stops nothing: an
// update pass is no run, and one cut short would leave its results half made.
TEST_F(ShellTree, ANodeCommandGivenDuringOtherWorkWaitsAndActsOnItsNodeAtTheEnd) {
    for (const bool updatePass : {false, true}) {
        SCOPED_TRACE(updatePass ? "an update pass" : "a project read");
        // Added behind the wall, so the wall stays the first child. Each round starts with one
        // wall and deletes the node it added, so the count goes from 2 back to 1 both times.
        TreeNode *doomed = Node(opak1, "Doomed", NT_OpakElement, 1, PlaceholderNodeType, nullptr);
        const std::size_t walls = opak1->Count();
        {
            // Declared outside the branch so that the chosen work lasts until the end of the
            // block; its destruction there is what lets the waiting command act.
            std::optional<ProjectWork> read;
            std::optional<RunOwnership> pass;
            if (updatePass)
                pass.emplace(PassKind::Update);
            else
                read.emplace();
            cmd.SelectNode(doomed);
            // False here means not done yet, not refused, and so no box may appear.
            EXPECT_FALSE(cmd.NodeDeleteClick());
            cmd.SelectNode(wall);
            cmd.BtnStopClick();
            EXPECT_FALSE(RunStopRequested());
            EXPECT_EQ(opak1->Count(), walls);
            EXPECT_EQ(CommandsWaiting(), 1u);
        }
        EXPECT_EQ(CommandsWaiting(), 0u);
        EXPECT_EQ(opak1->Count(), walls - 1);
        // The wall was selected when the work ended; that it is still there shows the deletion did
        // not follow the selection.
        EXPECT_EQ(opak1->Item(0), wall);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(ui.Boxes.empty()) << ui.Texts().front();
    }
}

// ---- editors ----

TEST_F(ShellTree, DoubleClickOnALockedNodeAnswersTheLockBox) {
    El(wall)->Lock();
    cmd.TVDblClick(wall);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextNodeLocked});
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR");
}

TEST_F(ShellTree, DoubleClickOnAFolderWithoutEditorDoesNothing) {
    // The lock is there on purpose: if it were looked at before the missing editor, the lock box
    // would appear.
    El(opak1)->Lock();
    cmd.TVDblClick(opak1);
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(ShellTree, AcceptDialogRenamesTheNodeAndMarksTheProject) {
    // Changes the element as an editor would; the node keeps its old text until AcceptDialog
    // brings it over.
    static_cast<TGenericElement *>(El(wall))->Name = "South";
    CountingEditor editor;
    EXPECT_TRUE(cmd.AcceptDialog(wall, &editor));
    EXPECT_EQ(wall->Text(), "South");
    EXPECT_TRUE(cmd.Modified());
}

// ---- RUN and STOP ----

TEST_F(ShellTree, RunNeedsANodeBelowTheProject) {
    // The project node lies above the variants, so no variant can be found from it.
    cmd.SelectNode(project);
    EXPECT_FALSE(cmd.BtnRunClick());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{TextNoValidRunNode});
    EXPECT_TRUE(runs.empty());
}

TEST_F(ShellTree, RunCallsTheRunEntryForTheVariantAndSwapsTheButtons) {
    std::vector<bool> states;
    cmd.OnRunStateChanged = [&](bool running) { states.push_back(running); };
    cmd.SelectNode(wall);
    EXPECT_TRUE(cmd.BtnRunClick());
    // The wall is selected but the run entry gets the variant it belongs to, and gets it once.
    EXPECT_EQ(runs, std::vector<TreeNode *>{variant});
    // One notice at the start and one at the end, in that order. The extra brackets keep the comma
    // from splitting the macro's arguments.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(ShellTree, StopAsksAPassToEndAndTheProgramStaysBusyUntilItHasReturned) {
    // STOP while nothing runs must not leave a request behind.
    cmd.BtnStopClick();
    EXPECT_EQ(CurrentRunState(), RunState::Idle);
    {
        // The pass ends with this block, which also takes the state from StopRequested back to
        // Idle.
        const RunOwnership pass;
        cmd.BtnStopClick();
        EXPECT_EQ(CurrentRunState(), RunState::StopRequested);
        // After STOP and before the pass has returned, the tree still refuses to change.
        EXPECT_FALSE(cmd.NodeDeleteClick());
        EXPECT_FALSE(cmd.CanClose());
    }
    EXPECT_EQ(CurrentRunState(), RunState::Idle);
    EXPECT_TRUE(cmd.CanClose());
}

TEST_F(ShellTree, PopupOfAnElementBetweenZonesHidesNewAndInsert) {
    TreeNode *a = Node(adj, "Wall A", NT_AdjElement, 1, PlaceholderNodeType, nullptr);
    auto m = cmd.PreparePopupMenu(a);
    EXPECT_EQ(m.TypeItem, "ADJACENT ELEMENT");
    EXPECT_FALSE(m.New);
    EXPECT_FALSE(m.Insert);
    EXPECT_TRUE(m.Mark);
    // The add button follows the same rule as the menu's New: not for the element, but for the
    // folder.
    EXPECT_FALSE(TreeCommands::AddButtonApplies(a));
    EXPECT_TRUE(TreeCommands::AddButtonApplies(opak1));
}

TEST_F(ShellTree, TheCommandsOwnTheCurrentTreeAndMessageList) {
    EXPECT_EQ(CurrentProjectTree(), &cmd.Tree());
    EXPECT_EQ(TreeMessageList(), &cmd.Messages());
    // The message is added without naming a list, and still arrives in the one these commands own.
    AddMessage(1, " ERROR !\tx");
    EXPECT_EQ(cmd.Messages().Lines().size(), 1u);
    cmd.SelectNode(wall); // a selection while idle clears the list
    EXPECT_TRUE(cmd.Messages().Lines().empty());
}

// ---- commit of open editors and the save question ----

TEST(ShellCommit, AsksEveryModifiedEditorAndTakesOverOnYes) {
    ScriptedUiPort ui;
    CountingEditor a("TFormVariant", true), b("TForm_Zone", false), c("TFormVarBTopak", true);
    // Two answers for three editors: the unmodified one in the middle must not use one up.
    ui.Script({MsgAnswer::Yes, MsgAnswer::Yes});
    EXPECT_TRUE(CommitOpenForms({&a, &b, &c}));
    EXPECT_EQ(a.TakenOver, 1);
    EXPECT_EQ(b.TakenOver, 0);
    EXPECT_EQ(c.TakenOver, 1);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "WARNING");
    EXPECT_EQ(ui.Boxes[0].Text,
              "Data has been changed.\r\n\nAccept changed data into Project ?\r\n\n");
    EXPECT_EQ(ui.Boxes[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(a.Fronted, 1);
}

TEST(ShellCommit, NoCancelOrAFailedTakeOverStopTheSave) {
    ScriptedUiPort ui;
    CountingEditor a("TFormVariant", true);
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        ui.Script({answer});
        EXPECT_FALSE(CommitOpenForms({&a}));
        // Neither answer loses the typed change: the save stops and the editor stays modified.
        EXPECT_TRUE(a.Modified);
    }
    a.TakeOverSucceeds = false;
    ui.Script({MsgAnswer::Yes});
    EXPECT_FALSE(CommitOpenForms({&a}));
}

// Before a command that replaces the project, No drops an editor's change: no note, the command
// goes on, and the editor closes without it, but only once no later editor was cancelled (a
// Cancel keeps every change typed). A failed take-over stops the command without a note of an
// unsaved project.
TEST(ShellCommit, ACommandThatReplacesTheProjectMayDropAChange) {
    ScriptedUiPort ui;
    CountingEditor a("TFormVarBTopak", true), b("TForm_Zone", true);
    // The first answer is for a, the second for b. The dropped change of a has to wait for b's
    // answer, so closing a at once would break the checks below.
    ui.Script({MsgAnswer::No, MsgAnswer::Cancel});
    EXPECT_FALSE(CommitOpenForms({&a, &b}, TypedChanges::TakenOverOrDropped));
    EXPECT_EQ(ui.Boxes.size(), 2u);
    // The counts cannot be negative, so a sum of 0 means that neither was closed.
    EXPECT_EQ(a.Closed + b.Closed, 0);
    EXPECT_TRUE(a.Modified && b.Modified);
    ui.Clear();
    ui.Script({MsgAnswer::No, MsgAnswer::Yes});
    EXPECT_TRUE(CommitOpenForms({&a, &b}, TypedChanges::TakenOverOrDropped));
    EXPECT_EQ(ui.Boxes.size(), 2u);
    // The dropped editor closes without a take-over, while the other is taken over and stays open.
    EXPECT_EQ(a.Closed, 1);
    EXPECT_EQ(a.TakenOver, 0);
    EXPECT_EQ(b.Closed, 0);
    EXPECT_EQ(b.TakenOver, 1);
    ui.Clear();
    CountingEditor c("TFormVariant", true);
    c.TakeOverSucceeds = false;
    ui.Script({MsgAnswer::Yes});
    EXPECT_FALSE(CommitOpenForms({&c}, TypedChanges::TakenOverOrDropped));
    // The one box is the question itself; the failure adds none.
    EXPECT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(c.Closed, 0);
}

// The editors of elements and windows between zones hold changes like any other: a save asks
// about them too, or what was typed there would be saved without it.
TEST(ShellCommit, EditorsBetweenZonesAreAskedToo) {
    ScriptedUiPort ui;
    // Only the class names differ from the editors of the other tests, so this fails if the commit
    // passes over these two kinds.
    CountingEditor a("TFormBTAdj", true), b("TFormWinAdj", true);
    ui.Script({MsgAnswer::Yes, MsgAnswer::Yes});
    EXPECT_TRUE(CommitOpenForms({&a, &b}));
    EXPECT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(a.TakenOver, 1);
    EXPECT_EQ(b.TakenOver, 1);
}

TEST(ShellSaveQuestion, YesSavesNoDiscardsCancelKeeps) {
    ScriptedUiPort ui;
    int saves = 0;
    auto save = [&] {
        ++saves;
        return true;
    };
    // With nothing modified the command may go on at once, without a question and without a save.
    EXPECT_TRUE(QuerySaveProject(false, save));
    EXPECT_TRUE(ui.Boxes.empty());
    // One answer for each of the three calls below that have changes. True means that the caller
    // may go on, which holds after a save and after a discard but not after Cancel.
    ui.Script({MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel});
    EXPECT_TRUE(QuerySaveProject(true, save));
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(QuerySaveProject(true, save));
    EXPECT_FALSE(QuerySaveProject(true, save));
    // Still the one save from Yes: neither No nor Cancel has called it.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ui.Boxes[0].Text, "Save Project ?");
    ui.Script({MsgAnswer::Yes});
    EXPECT_FALSE(QuerySaveProject(true, [] { return false; })); // a failed save keeps it
}

TEST(ShellSaveQuestion, ProjectCommandsAreRefusedDuringAPass) {
    ScriptedUiPort ui;
    {
        // The refusal lasts exactly as long as this object; after the block the same call lets the
        // command through and adds no second box.
        const RunOwnership pass;
        EXPECT_TRUE(RefuseProjectCommandDuringRun());
    }
    EXPECT_FALSE(RefuseProjectCommandDuringRun());
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{" Not possible during simulation run !"});
}
