/*
 * Keeps the project tree in memory and tells registered observers about its changes. Ownership
 * runs downward through unique_ptr, from the tree to its top-level nodes and from each node to its
 * children and record, while the parent and tree pointers only refer back. New nodes enter through
 * Attach, and the setters report through NotifyChanged. Removal closes a node's editor, deletes
 * its record and only then frees the node itself. Code elsewhere reaches the open project through
 * one shared pointer, which the tree's destructor resets if it still points at that tree.
 */
#include "core/platform/TreeNode.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/tree/NodeDescr.h"

namespace kv {

TreeNode::TreeNode(ProjectTree *tree, TreeNode *parent, std::string text)
    : tree_(tree), parent_(parent), text_(std::move(text)) {}

TreeNode::~TreeNode() = default;

void TreeNode::SetText(const std::string &text) {
    // An unchanged text is not reported, so a view that writes back the text it was just given
    // does not start an endless round of notifications.
    if (text_ == text)
        return;
    text_ = text;
    tree_->NotifyChanged(this);
}

void TreeNode::SetImageIndex(int index) {
    if (imageIndex_ == index)
        return;
    imageIndex_ = index;
    tree_->NotifyChanged(this);
}

void TreeNode::SetSelectedIndex(int index) {
    if (selectedIndex_ == index)
        return;
    selectedIndex_ = index;
    tree_->NotifyChanged(this);
}

void TreeNode::SetData(std::unique_ptr<TNodeDescr> data) {
    // The move assignment deletes the previous record before the observers are told, so they
    // already find the new one, and pointers to the old record are no longer valid.
    data_ = std::move(data);
    tree_->NotifyChanged(this);
}

// Hands ownership to the caller and leaves the node without a record. Unlike SetData it does not
// notify the observers.
std::unique_ptr<TNodeDescr> TreeNode::TakeData() { return std::move(data_); }

TreeNode *TreeNode::Item(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

TreeNode *TreeNode::GetLastChild() const {
    return children_.empty() ? nullptr : children_.back().get();
}

// The place is searched for on each call, not stored, so inserting or deleting siblings needs no
// renumbering. The cost grows with the number of siblings.
std::size_t TreeNode::Index() const {
    const auto &siblings = parent_ ? parent_->children_ : tree_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return i;
    return 0;
}

TreeNode *TreeNode::GetNextSibling() const {
    const auto &siblings = parent_ ? parent_->children_ : tree_->roots_;
    const std::size_t i = Index() + 1;
    return i < siblings.size() ? siblings[i].get() : nullptr;
}

TreeNode *TreeNode::GetPrevSibling() const {
    const auto &siblings = parent_ ? parent_->children_ : tree_->roots_;
    const std::size_t i = Index();
    return i > 0 ? siblings[i - 1].get() : nullptr;
}

int TreeNode::Level() const {
    int level = 0;
    for (const TreeNode *p = parent_; p; p = p->parent_)
        ++level;
    return level;
}

// Climbs from the given node towards its root instead of searching the subtree, so the cost is the
// node's depth. A null node gives false.
bool TreeNode::Contains(const TreeNode *node) const {
    for (; node; node = node->parent_)
        if (node == this)
            return true;
    return false;
}

void TreeNode::SetExpanded(bool expanded) {
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    tree_->NotifyChanged(this);
}

void TreeNode::Delete() { tree_->Delete(this); }

// ---- ProjectTree ----

namespace {
ProjectTree *currentTree = nullptr;
}

ProjectTree *CurrentProjectTree() { return currentTree; }
void SetCurrentProjectTree(ProjectTree *tree) { currentTree = tree; }

ProjectTree::ProjectTree() = default;

ProjectTree::~ProjectTree() {
    // With the observers dropped first, Clear notifies nobody while the tree is being destroyed.
    observers_.clear();
    Clear();
    if (currentTree == this)
        currentTree = nullptr;
}

TreeNode *ProjectTree::Item(std::size_t index) const {
    return index < roots_.size() ? roots_[index].get() : nullptr;
}

std::vector<std::unique_ptr<TreeNode>> &ProjectTree::SiblingsOf(TreeNode *node) {
    return node->parent_ ? node->parent_->children_ : roots_;
}

// Shared by all ways of adding a node. A place past the end is clamped to the end, and the
// observers are called only once the node is linked in, so they can ask for its parent, index and
// siblings.
TreeNode *ProjectTree::Attach(TreeNode *parent, std::size_t place, const std::string &text) {
    auto &siblings = parent ? parent->children_ : roots_;
    std::unique_ptr<TreeNode> node(new TreeNode(this, parent, text));
    TreeNode *added = node.get();
    siblings.insert(siblings.begin() +
                        static_cast<std::ptrdiff_t>(std::min(place, siblings.size())),
                    std::move(node));
    for (auto *o : observers_)
        o->NodeAdded(added);
    return added;
}

TreeNode *ProjectTree::Add(const std::string &text) { return Attach(nullptr, roots_.size(), text); }

TreeNode *ProjectTree::AddChild(TreeNode *parent, const std::string &text) {
    return Attach(parent, parent ? parent->children_.size() : roots_.size(), text);
}

TreeNode *ProjectTree::Insert(TreeNode *sibling, const std::string &text) {
    if (!sibling)
        return Add(text);
    return Attach(sibling->parent_, sibling->Index(), text);
}

// The deletion event: the open editor of the node's element is closed first, then the record is
// deleted, which deletes the element and the prototype. Children go before their parent.
void ProjectTree::DestroySubtree(TreeNode *node) {
    for (auto &child : node->children_)
        DestroySubtree(child.get());
    if (TNodeDescr *d = node->data_.get()) {
        if (d->Element && d->Element->Editor)
            d->Element->CloseForm();
        node->data_.reset();
    }
}

void ProjectTree::Delete(TreeNode *node) {
    // A null node or one belonging to another tree is ignored.
    if (!node || node->tree_ != this)
        return;
    // Observers hear of the top node only, while its subtree and records are still whole; they
    // must drop what they hold for its descendants themselves.
    for (auto *o : observers_)
        o->NodeRemoving(node);
    DestroySubtree(node);
    auto &siblings = SiblingsOf(node);
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [node](const auto &p) { return p.get() == node; });
    if (it != siblings.end())
        siblings.erase(it);
}

void ProjectTree::Clear() {
    for (auto &root : roots_)
        DestroySubtree(root.get());
    roots_.clear();
    for (auto *o : observers_)
        o->Cleared();
}

namespace {
// The C library keeps small freed blocks aside and merges all of them at once when a large block
// is next asked for: asked for after each node, the merge takes that node's blocks, not those of
// the whole project in whatever piece asks next.
void MergeFreedBlocks() {
    // The volatile pointer keeps the compiler from dropping the allocation and its free as a pair
    // without effect.
    void *volatile block = std::malloc(4096);
    std::free(block);
}
} // namespace

void ProjectTree::ClearInPieces(const std::function<void()> &pieceDone) {
    // The editors go first: none is left open on a node whose parent went.
    for (TreeNode *node : AllNodes())
        if (TNodeDescr *d = node->data_.get(); d && d->Element && d->Element->Editor) {
            d->Element->CloseForm();
            if (pieceDone)
                pieceDone();
        }
    // Depth first from the last node: each node goes once its children went, its record deleted
    // as DestroySubtree deletes it.
    while (!roots_.empty()) {
        // The descent starts again from the last root for each piece. A root A with children B and
        // C goes in the order C, B, A.
        TreeNode *node = roots_.back().get();
        while (!node->children_.empty())
            node = node->children_.back().get();
        if (TNodeDescr *d = node->data_.get()) {
            if (d->Element && d->Element->Editor)
                d->Element->CloseForm();
            node->data_.reset();
        }
        // The node was reached by taking the last child at each level, so it is the last of its
        // siblings and pop_back removes exactly it.
        SiblingsOf(node).pop_back();
        MergeFreedBlocks();
        if (pieceDone)
            pieceDone();
    }
    for (auto *o : observers_)
        o->Cleared();
}

// Uses its own stack instead of recursion. Children are pushed in reverse so that the first is
// popped first: roots A and D, with B and C under A, give A, B, C, D.
std::vector<TreeNode *> ProjectTree::AllNodes() const {
    std::vector<TreeNode *> nodes;
    std::vector<TreeNode *> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        TreeNode *n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nodes;
}

void ProjectTree::BeginUpdate() {
    if (updateDepth_++ == 0)
        for (auto *o : observers_)
            o->BeginUpdate();
}

void ProjectTree::EndUpdate() {
    // An end without a matching begin is ignored, which keeps the depth from going negative and a
    // later begin from being missed.
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0)
        for (auto *o : observers_)
            o->EndUpdate();
}

// Observers are told on every call, even when the flag keeps its value.
void ProjectTree::SetModified(bool modified) {
    modified_ = modified;
    for (auto *o : observers_)
        o->ModifiedChanged(modified);
}

void ProjectTree::NotifyChanged(TreeNode *node) {
    for (auto *o : observers_)
        o->NodeChanged(node);
}

void ProjectTree::AddObserver(TreeObserver *observer) {
    // Refusing null and duplicates lets the notification loops call each entry unchecked and reach
    // each observer once. Those loops walk this list directly, so an observer must not be added or
    // removed from within a notification.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void ProjectTree::RemoveObserver(TreeObserver *observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

} // namespace kv
