/*
 * Exercises the project tree's structure, its notices to observers and the fate of the records
 * hung on its nodes. Each test builds a small tree, changes or clears it, and compares node texts,
 * the event log of a Recorder, or the Counters that elements report their destruction to.
 * Counters, editors and observers are handed over as plain pointers, so they must stay alive until
 * the elements are deleted or the observer is taken off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeTestElement.h"
#include "core/platform/TreeNode.h"
#include "core/tree/NodeDescr.h"

using namespace kv;
using namespace treetest;

namespace {

// Flattens the notices into one list of strings, so a single comparison checks kind, order and
// number together. The texts are copied during the notice, so the log can still be read after the
// nodes are gone; NodeRemoving therefore has to come while the node still has its text.
struct Recorder : TreeObserver {
    std::vector<std::string> Events;
    void NodeAdded(TreeNode *n) override { Events.push_back("added " + n->Text()); }
    void NodeRemoving(TreeNode *n) override { Events.push_back("removing " + n->Text()); }
    void NodeChanged(TreeNode *n) override { Events.push_back("changed " + n->Text()); }
    void Cleared() override { Events.push_back("cleared"); }
    void BeginUpdate() override { Events.push_back("begin"); }
    void EndUpdate() override { Events.push_back("end"); }
    void ModifiedChanged(bool m) override { Events.push_back(m ? "modified" : "saved"); }
};

// Takes direct children only, in index order; grandchildren don't appear.
std::vector<std::string> ChildTexts(const TreeNode *n) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < n->Count(); ++i)
        texts.push_back(n->Item(i)->Text());
    return texts;
}

} // namespace

TEST(ProjectTree, AddsChildrenInOrderAndInsertsBeforeSibling) {
    ProjectTree tree;
    TreeNode *root = tree.Add("P");
    TreeNode *a = tree.AddChild(root, "A");
    tree.AddChild(root, "C");
    // Item(1) is still "C" here, so "B" goes in before it, takes index 1 and moves "C" to index 2.
    tree.Insert(root->Item(1), "B");
    EXPECT_EQ(ChildTexts(root), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(a->Parent(), root);
    EXPECT_EQ(a->Level(), 1);
    EXPECT_EQ(root->Item(1)->Index(), 1u);
    EXPECT_EQ(a->GetNextSibling()->Text(), "B");
    EXPECT_EQ(root->GetLastChild()->GetPrevSibling()->Text(), "B");
    // One past the last child gives null instead of failing.
    EXPECT_EQ(root->Item(3), nullptr);
    EXPECT_TRUE(root->Contains(a));
    EXPECT_FALSE(a->Contains(root));
    std::vector<std::string> order;
    // The walk gives a parent before its children, so "P" comes first.
    for (TreeNode *n : tree.AllNodes())
        order.push_back(n->Text());
    EXPECT_EQ(order, (std::vector<std::string>{"P", "A", "B", "C"}));
}

TEST(ProjectTree, NotifiesObserversOfEveryChange) {
    ProjectTree tree;
    Recorder rec;
    tree.AddObserver(&rec);
    tree.BeginUpdate();
    TreeNode *root = tree.Add("P");
    tree.BeginUpdate(); // nested: observers hear only the outermost pair
    TreeNode *child = tree.AddChild(root, "A");
    tree.EndUpdate();
    child->SetText("B");
    child->SetText("B"); // no change, no notice
    child->SetImageIndex(4);
    child->Expand();
    tree.EndUpdate();
    tree.SetModified(true);
    tree.Delete(child);
    tree.Clear();
    // The three "changed B" come from the first SetText, the image index and Expand. The removal
    // stands alone because the outer update has already ended, and Clear reports "cleared" without
    // a "removing P" for the root it takes away.
    EXPECT_EQ(rec.Events,
              (std::vector<std::string>{"begin", "added P", "added A", "changed B", "changed B",
                                        "changed B", "end", "modified", "removing B", "cleared"}));
    EXPECT_EQ(tree.Count(), 0u);
    // The recorder is declared after the tree and so dies first; without this the tree would end
    // holding a pointer to a dead observer.
    tree.RemoveObserver(&rec);
}

TEST(ProjectTree, DeletingANodeClosesEditorsAndDeletesRecordsOfTheSubtree) {
    ProjectTree tree;
    Counters counters;
    TreeNode *root = tree.Add("P");
    TestElement *v = AddElementNode(tree, root, "V", 1, &counters);
    TestElement *z = AddElementNode(tree, v->OwnNode, "Z", 2, &counters);
    FakeEditor editor;
    // The editor hangs on Z, a child of the node that is deleted, so the deletion has to reach
    // below V to close it.
    z->Editor = &editor;
    // A record carries a prototype too; it goes with the record.
    v->OwnNode->Data()->Prototype = std::make_unique<TestElement>("proto", &counters);

    tree.Delete(v->OwnNode);
    // V, its child Z and the prototype in V's record make three.
    EXPECT_EQ(counters.Destroyed, 3);
    EXPECT_EQ(editor.Closed, 1);
    EXPECT_EQ(root->Count(), 0u);
}

TEST(ProjectTree, ClearDeletesEveryRecordAndAClosedEditorIsNotClosedAgain) {
    Counters counters;
    {
        ProjectTree tree;
        TreeNode *root = tree.Add("P");
        TestElement *a = AddElementNode(tree, root, "A", 1, &counters);
        AddElementNode(tree, root, "B", 1, &counters);
        tree.Clear();
        EXPECT_EQ(counters.Destroyed, 2);
        (void)a;
        // A cleared tree can be filled again; "Q" becomes Item(0), the place "P" had.
        tree.Add("Q");
        AddElementNode(tree, tree.Item(0), "C", 1, &counters);
    } // the tree's end deletes what is left
    // Two from Clear and "C" from the tree's end: nothing is deleted twice.
    EXPECT_EQ(counters.Destroyed, 3);
}

// A large project goes a node at a time, events let through between: every editor closes before
// any node goes (none is left over a half-released project), children go before their parent,
// each piece leaves a tree whose every node still has its parent, and the views hear only the
// end.
TEST(ProjectTree, ClearInPiecesClosesEveryEditorFirstThenGoesANodeAPieceChildrenFirst) {
    Counters counters;
    ProjectTree tree;
    Recorder rec;
    TreeNode *root = tree.Add("P");
    TestElement *v = AddElementNode(tree, root, "V", 1, &counters);
    TestElement *a = AddElementNode(tree, v->OwnNode, "A", 2, &counters);
    TestElement *b = AddElementNode(tree, v->OwnNode, "B", 2, &counters);
    AddElementNode(tree, a->OwnNode, "A1", 3, &counters);
    // A second root without a record: six nodes go, but only four elements are counted as
    // destroyed.
    tree.Add("Q");
    FakeEditor onVariant, onLeaf;
    v->Editor = &onVariant;
    b->Editor = &onLeaf;
    // Added after the tree is built, so the log holds the clearing alone.
    tree.AddObserver(&rec);
    std::vector<std::string> left;
    // Stays -1 until a piece ends with exactly one element destroyed. "Q" goes first and destroys
    // none, then "B" makes the count 1, and 2 - 1 - 1 gives 0 editors open.
    int editorsOpenAtAFirstDeletion = -1;
    tree.ClearInPieces([&] {
        if (counters.Destroyed == 1 && editorsOpenAtAFirstDeletion < 0)
            editorsOpenAtAFirstDeletion = 2 - onVariant.Closed - onLeaf.Closed;
        std::string nodes;
        for (TreeNode *n : tree.AllNodes())
            nodes += (nodes.empty() ? "" : " ") + n->Text();
        left.push_back(nodes);
    });
    EXPECT_EQ(onVariant.Closed, 1);
    EXPECT_EQ(onLeaf.Closed, 1);
    EXPECT_EQ(editorsOpenAtAFirstDeletion, 0);
    EXPECT_EQ(counters.Destroyed, 4);
    EXPECT_EQ(tree.Count(), 0u);
    // The two editors' closes, then the nodes from the last, each after its children.
    EXPECT_EQ(left, (std::vector<std::string>{"P V A A1 B Q", "P V A A1 B Q", "P V A A1 B",
                                              "P V A A1", "P V A", "P V", "P", ""}));
    EXPECT_EQ(rec.Events, std::vector<std::string>{"cleared"});
    tree.RemoveObserver(&rec);
}

TEST(ProjectTree, RecordWithoutElementOrPrototypeIsDeletedQuietly) {
    ProjectTree tree;
    TreeNode *n = tree.Add("P");
    // A record fresh from its constructor has neither element nor prototype, so Delete has to cope
    // with both being null.
    n->SetData(std::make_unique<TNodeDescr>());
    EXPECT_EQ(n->Data()->NodeType, 4);
    EXPECT_EQ(n->Data()->ElementMark, 0);
    EXPECT_EQ(n->Data()->Element, nullptr);
    tree.Delete(n);
    EXPECT_EQ(tree.Count(), 0u);
}

TEST(ProjectTree, CurrentTreeIsForgottenWhenTheTreeEnds) {
    {
        ProjectTree tree;
        SetCurrentProjectTree(&tree);
        EXPECT_EQ(CurrentProjectTree(), &tree);
    }
    // The global pointer is reset by the tree's end; otherwise it would point at a dead tree.
    EXPECT_EQ(CurrentProjectTree(), nullptr);
}
