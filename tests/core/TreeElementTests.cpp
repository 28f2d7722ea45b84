/*
 * Checks how locks, marks and images spread through a small project tree, and what the base
 * element answers where a kind has no code of its own. A test pushes a numbered service request
 * into one element, and the base class's handler walks down the nodes from there. Results are read
 * back as flag bits on the elements, image numbers on the nodes and texts collected by the
 * scripted port. The user lock is bit 1, the parent lock bit 2, the program lock bit 4 and the
 * mark bit 256.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../WorkClocks.h"
#include "TreeTestElement.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/RunState.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/tree/GenericElement.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"

using namespace kv;
using namespace treetest;

namespace {

// Project P, variant V with zones Z1 (elements E1, E2) and Z2.
// Notes at each let-through whether the program's work was held.
struct BusyNotingPort : ScriptedUiPort {
    std::vector<bool> busy;
    void processEvents() override {
        // Noted before the base call, so the entry tells the state on entering the let-through.
        busy.push_back(WorkBusy());
        ScriptedUiPort::processEvents();
    }
};

// The element pointers are borrowed: the node records own the elements, so they hold as long as
// the tree keeps its nodes.
struct LockTree : ::testing::Test {
    ProjectTree tree;
    BusyNotingPort ui;
    TestElement *P, *V, *Z1, *Z2, *E1, *E2;
    void SetUp() override {
        TreeNode *root = tree.Add("root");
        // The last argument is the base image; the selected image is that number plus 100.
        P = AddElementNode(tree, root, "P", 0);
        V = AddElementNode(tree, P->OwnNode, "V", 1);
        Z1 = AddElementNode(tree, V->OwnNode, "Z1", 2);
        Z2 = AddElementNode(tree, V->OwnNode, "Z2", 2);
        E1 = AddElementNode(tree, Z1->OwnNode, "E1", 4);
        E2 = AddElementNode(tree, Z1->OwnNode, "E2", 4);
    }
    // Kind 3 is the one TestElement::Service hands on. In these tests code 5 refreshes the images,
    // 6 locks, 7 unlocks and 4 runs into the assertion.
    void Send(TestElement *e, int code) {
        TServiceRequest r;
        r.Kind = 3;
        r.Code = code;
        r.TargetNode = r.OriginNode = e->OwnNode;
        e->Service(r);
    }
    // Reads the node and not the element's ImageIndex field, which holds the image to return to
    // after unlocking.
    static int Image(TestElement *e) { return e->OwnNode->ImageIndex(); }
};

TEST_F(LockTree, LockingAVariantLocksItsSubtreeByParentAndClosesEditors) {
    FakeEditor editor;
    E1->Editor = &editor;
    // Every look at the clock ends a piece of the walk.
    const worktime::ClockInstalled clock(WorkPieceTime);
    Send(V, 6);
    EXPECT_EQ(V->Flags, FlagLockedByUser);
    for (TestElement *e : {Z1, Z2, E1, E2}) {
        EXPECT_EQ(e->Flags, FlagLockedByParent) << e->Name;
        EXPECT_EQ(Image(e), 16) << e->Name;
        EXPECT_EQ(e->OwnNode->SelectedIndex(), 16);
    }
    EXPECT_EQ(Image(V), 15);
    // The lock reaches E1 over two levels, V to Z1 to E1, and its window is closed on the way.
    EXPECT_EQ(editor.Closed, 1);
    EXPECT_EQ(E1->Editor, nullptr);
    EXPECT_EQ(P->ChildrenChangedCalls, 1);
    // The pace lets the events through once per element whose image changed, and the walk
    // holds the program's work at each: nothing let through finds the program idle.
    EXPECT_GE(ui.ProcessEventsCalls, 5);
    // Compares with a list of the same length holding true; the count above keeps an empty list
    // from passing.
    EXPECT_EQ(ui.busy, std::vector<bool>(ui.busy.size(), true));
    EXPECT_FALSE(WorkBusy());
    EXPECT_EQ(P->Flags, 0u);
}

TEST_F(LockTree, UnlockRestoresImagesButKeepsAUserLockBelow) {
    // Z1 has to be locked before V, so that unlocking V meets a user lock further down and leaves
    // Z1's elements under it.
    Send(Z1, 6);
    Send(V, 6);
    Send(V, 7);
    EXPECT_EQ(V->Flags, 0u);
    EXPECT_EQ(Image(V), 1);
    EXPECT_EQ(V->OwnNode->SelectedIndex(), 101);
    EXPECT_EQ(Z2->Flags, 0u);
    EXPECT_EQ(Image(Z2), 2);
    EXPECT_EQ(Z1->Flags, FlagLockedByUser);
    EXPECT_EQ(Image(Z1), 15);
    EXPECT_EQ(E1->Flags, FlagLockedByParent);
    EXPECT_EQ(Image(E1), 16);
    // A change is reported to the parent of the element addressed: V's lock and unlock give P two
    // calls, Z1's lock gives V one.
    EXPECT_EQ(P->ChildrenChangedCalls, 2);
    EXPECT_EQ(V->ChildrenChangedCalls, 1);
}

TEST_F(LockTree, ImagesFollowPrecedenceProgramThenUserThenParent) {
    struct Case {
        std::uint32_t flags;
        int image;
    };
    // Bit 4 wins with 17, then bit 1 with 15, then bit 2 with 16; otherwise the base image 2
    // stays. So 3 (1 + 2) gives 15, 6 (2 + 4) gives 17, and 257 (256 + 1) gives 15 because the
    // mark has no image.
    const Case cases[] = {{0, 2},  {1, 15}, {2, 16}, {4, 17},  {3, 15},
                          {5, 17}, {6, 17}, {7, 17}, {256, 2}, {257, 15}};
    for (const Case &c : cases) {
        Z2->SetFlags(c.flags);
        Z2->UpdateStateImage(Z2->OwnNode);
        EXPECT_EQ(Image(Z2), c.image) << c.flags;
        EXPECT_EQ(Z2->StateImage(), c.image);
    }
}

TEST_F(LockTree, ImageRefreshRebuildsParentLocksButNotUnderAProgramLock) {
    Z1->SetFlags(5); // FLAGS 5: locked by the user and by the program
    TServiceRequest r;
    r.Kind = 3;
    r.Code = 5;
    r.TargetNode = r.OriginNode = P->OwnNode;
    P->Service(r);
    EXPECT_EQ(Image(Z1), 17);
    // While the program lock stands on Z1, the walk puts no parent lock on its elements, although
    // Z1 is locked by the user too.
    EXPECT_EQ(E1->Flags, 0u);
    EXPECT_EQ(Image(E1), 4);
    EXPECT_EQ(Z1->CloseFormCalls, 1);

    Z1->ClearProgramLock(); // what the next refresh request of the kind does
    // Flags 5 have become 1, so the same request now passes the lock on to the children.
    P->Service(r);
    EXPECT_EQ(Image(Z1), 15);
    EXPECT_EQ(E1->Flags, FlagLockedByParent);
    EXPECT_EQ(Image(E1), 16);
}

TEST_F(LockTree, MarkSurvivesLockAndUnlock) {
    V->SetMark();
    Send(V, 6);
    Send(V, 7);
    EXPECT_TRUE(V->IsMarked());
    // The whole word is compared, so a lock bit left behind by code 7 would show as well.
    EXPECT_EQ(V->Flags, FlagMarked);
}

TEST_F(LockTree, UnknownLockCodeStopsWithTheAssertion) {
    // Turns the fatal stop into an exception for this scope; FAIL() is reached if the call returns
    // normally.
    ThrowingFatalAssert throwing;
    try {
        Send(V, 4);
        FAIL();
    } catch (const FatalAssertError &e) {
        EXPECT_STREQ(e.what(), "Assertion failed: 0, file SrcApp\\UData, line 838");
    }
}

TEST_F(LockTree, ChildWithoutElementIsSkippedWithMessageOrStopsCalculation) {
    // This node has no record. The service walk and the writing walk show a message and pass over
    // it, whereas the calculation stops the program.
    tree.AddChild(Z2->OwnNode, "bare");
    TServiceRequest r;
    r.Kind = 3;
    r.Code = 5;
    Z2->ServiceChildren(Z2->OwnNode, r);
    TTextList list;
    Z2->WriteChildren(Z2->OwnNode, list, 0);
    EXPECT_EQ(ui.Texts(),
              (std::vector<std::string>{"Child has no Service", "Child has no Dataobject"}));
    EXPECT_TRUE(list.empty());

    Z1->CalculateChildren(Z1->OwnNode); // Z1 and its elements are fine
    EXPECT_EQ(E2->CalculateCalls, 1);
    ThrowingFatalAssert throwing;
    EXPECT_THROW(Z2->CalculateChildren(Z2->OwnNode), FatalAssertError);
    EXPECT_EQ(ui.Boxes.back().Text, "Abnormal program termination");
}

TEST_F(LockTree, WriteChildrenWritesEachChildOneLevelDeeperInOrder) {
    TTextList list;
    // WriteToList hands its own depth to WriteChildren, which adds one: V stands at 0, Z1 at 1 and
    // E1 at 2.
    V->WriteToList(V->OwnNode, list, 0);
    EXPECT_EQ(list, (TTextList{"V", ">Z1", ">>E1", ">>E2", ">Z2"}));
}

TEST(TreeElementStubs, BaseOperationsShowNotImplementedAndAnswerTheBaseResult) {
    ScriptedUiPort ui;
    TGenericElement e(NT_OpakFolder, true);
    TTreeElement &base = e;
    // The qualified name switches off virtual dispatch, so the base body runs although the object
    // is a TGenericElement.
    base.TTreeElement::GetData(nullptr);
    base.TTreeElement::PutData(nullptr);
    EXPECT_EQ(base.TTreeElement::GetName(), "???");
    TTextList list;
    base.TTreeElement::WriteToList(list, 0);
    base.TTreeElement::WriteToList(nullptr, list, 0);
    EXPECT_TRUE(base.TTreeElement::DialogValidData(list, nullptr));
    bool valid = true;
    base.TTreeElement::CheckData(valid, list);
    EXPECT_FALSE(base.TTreeElement::DialogGood(nullptr));
    EXPECT_EQ(base.TTreeElement::MakeDialog(nullptr, nullptr), nullptr);
    TServiceRequest r;
    base.TTreeElement::Service(r);
    base.TTreeElement::ReadFromList("x");
    base.TTreeElement::CloseForm();
    base.TTreeElement::ChildrenChanged();
    base.TTreeElement::Calculate(nullptr);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{
                              "'GetData' not implemented", "'PutData' not implemented",
                              "'GetName' not implemented", "'WriteToList' not implemented",
                              "'WriteToList' not implemented", "'DialogValidData' not implemented",
                              "'CheckData' not implemented", "'DialogGood' not implemented",
                              "'MakeDialog' not implemented", "'Service' not implemented",
                              "'ReadFromList' not implemented", "'CloseForm' not implemented",
                              "'ChildrenChanged' not implemented", "'Calculate' not implemented"}));
    // CheckData leaves the flag it was given as it was.
    EXPECT_TRUE(valid);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(e.Flags, 0u);
    for (const auto &box : ui.Boxes)
        EXPECT_EQ(box.Title, "");
}

TEST(TreeElementBits, SettersChangeOnlyTheirOwnBit) {
    TGenericElement e(NT_OpakElement, false);
    EXPECT_EQ(e.Flags, 0u);
    EXPECT_EQ(e.Editor, nullptr);
    EXPECT_EQ(e.HasEditor, 1);
    e.SetFlags(0xFFFFFFFFu);
    e.Unlock();
    e.UnlockByParent();
    e.ClearProgramLock();
    e.ClearMark();
    // The four clears take away 1 + 2 + 4 + 256 = 263. The other bits stay set, and IsAnyLock must
    // not count them.
    EXPECT_EQ(e.Flags, 0xFFFFFFFFu & ~(1u | 2u | 4u | 256u));
    EXPECT_FALSE(e.IsAnyLock());
    e.SetFlags(0);
    e.LockByParent();
    EXPECT_TRUE(e.IsAnyLock());
    EXPECT_TRUE(e.IsLockedByParent());
    // IsLocked looks at the user bit alone; a parent lock counts for IsAnyLock.
    EXPECT_FALSE(e.IsLocked());
    e.Lock();
    e.SetMark();
    EXPECT_EQ(e.Flags, 1u | 2u | 256u);
    TGenericElement folder(NT_OpakFolder, true);
    EXPECT_EQ(folder.HasEditor, 0);
}

} // namespace
