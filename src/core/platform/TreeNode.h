#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/FileIdentity.h"
#include "core/base/Text.h"

struct TNodeDescr;

namespace kv {

class ProjectTree;

// One node of the project tree as the tree view shows it. The node owns its node record (and so
// its element and prototype) and its children; the tree owns its top-level nodes. Every change
// goes through the setters so that the tree's observers hear of it.
class TreeNode {
public:
    ~TreeNode();
    TreeNode(const TreeNode &) = delete;
    TreeNode &operator=(const TreeNode &) = delete;

    const std::string &Text() const { return text_; }
    void SetText(const std::string &text);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int index);

    // The node record; nullptr when none is attached.
    TNodeDescr *Data() const { return data_.get(); }
    // Attaches a record, deleting the one attached before.
    void SetData(std::unique_ptr<TNodeDescr> data);
    std::unique_ptr<TNodeDescr> TakeData();

    TreeNode *Parent() const { return parent_; }
    ProjectTree *Tree() const { return tree_; }
    std::size_t Count() const { return children_.size(); }
    bool HasChildren() const { return !children_.empty(); }
    TreeNode *Item(std::size_t index) const; // nullptr outside the children
    TreeNode *GetFirstChild() const { return Item(0); }
    TreeNode *GetLastChild() const;
    TreeNode *GetNextSibling() const;
    TreeNode *GetPrevSibling() const;
    // The place among its siblings (top-level nodes count among the tree's roots).
    std::size_t Index() const;
    // 0 for a top-level node.
    int Level() const;
    // True when `node` lies in this node's subtree (the node itself included).
    bool Contains(const TreeNode *node) const;

    bool Expanded() const { return expanded_; }
    void SetExpanded(bool expanded);
    void Expand() { SetExpanded(true); }
    void Collapse() { SetExpanded(false); }

    // Deletes the node with its subtree (same as Tree()->Delete(this)).
    void Delete();

private:
    friend class ProjectTree;
    TreeNode(ProjectTree *tree, TreeNode *parent, std::string text);

    ProjectTree *tree_;
    TreeNode *parent_;
    std::string text_;
    int imageIndex_ = 0;
    int selectedIndex_ = 0;
    bool expanded_ = false;
    std::unique_ptr<TNodeDescr> data_;
    std::vector<std::unique_ptr<TreeNode>> children_;
};

// What a view of the tree hears. NodeRemoving comes before the node (and its subtree) goes;
// Cleared after all nodes went. Between BeginUpdate and EndUpdate a view may defer repainting.
class TreeObserver {
public:
    virtual ~TreeObserver() = default;
    virtual void NodeAdded(TreeNode *node) { (void)node; }
    virtual void NodeRemoving(TreeNode *node) { (void)node; }
    virtual void NodeChanged(TreeNode *node) { (void)node; }
    virtual void Cleared() {}
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    virtual void ModifiedChanged(bool modified) { (void)modified; }
};

// The project tree: ordered top-level nodes with their subtrees, the project-modified flag and
// the change notifications. Deleting a node closes its element's editor and then deletes its
// record, which deletes the element and the prototype (children before their parent).
class ProjectTree {
public:
    ProjectTree();
    ~ProjectTree();
    ProjectTree(const ProjectTree &) = delete;
    ProjectTree &operator=(const ProjectTree &) = delete;

    // Adds a top-level node at the end.
    TreeNode *Add(const std::string &text);
    // Adds a node as the last child of `parent` (a top-level node when parent is nullptr).
    TreeNode *AddChild(TreeNode *parent, const std::string &text);
    // Adds a node immediately before `sibling`, with the same parent.
    TreeNode *Insert(TreeNode *sibling, const std::string &text);
    // Deletes a node with its subtree.
    void Delete(TreeNode *node);
    // Removes all nodes.
    void Clear();
    // Removes all nodes as Clear does (each element's editor closed, children before their
    // parent), one node at a time with `pieceDone` called after each: a large project (its run's
    // results among its nodes) goes in pieces, events let through between them. The observers
    // hear nothing until Cleared at the end; what is left between the pieces is no whole project
    // and is shown nowhere.
    void ClearInPieces(const std::function<void()> &pieceDone);

    std::size_t Count() const { return roots_.size(); }
    TreeNode *Item(std::size_t index) const;
    TreeNode *GetFirstNode() const { return Item(0); }
    // Every node in depth-first order (parent before children).
    std::vector<TreeNode *> AllNodes() const;

    // Nested batch updates: observers hear BeginUpdate on the outermost begin, EndUpdate on the
    // matching end.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }

    // The project-modified flag of the open project.
    bool Modified() const { return modified_; }
    void SetModified(bool modified);

    // The popup menu of the tree window that node records keep (opaque to the core).
    void *PopupMenu = nullptr;
    // The encoding of the project's file: as it was opened, or UTF-8 with its mark once a text
    // with a character outside Windows-1252 was saved. Every later save keeps it.
    TextEncoding FileEncoding = TextEncoding::Cp1252;
    // What the project's file held when it was opened or saved last: a save over a file that
    // another writer changed since asks first.
    FileIdentity FileOnDisk;

    void AddObserver(TreeObserver *observer);
    void RemoveObserver(TreeObserver *observer);

private:
    friend class TreeNode;
    TreeNode *Attach(TreeNode *parent, std::size_t place, const std::string &text);
    void DestroySubtree(TreeNode *node);
    void NotifyChanged(TreeNode *node);
    std::vector<std::unique_ptr<TreeNode>> &SiblingsOf(TreeNode *node);

    std::vector<std::unique_ptr<TreeNode>> roots_;
    std::vector<TreeObserver *> observers_;
    int updateDepth_ = 0;
    bool modified_ = false;
};

// The tree of the open project; nullptr while none is open. The tree window sets it; readers mark
// the project modified through it.
ProjectTree *CurrentProjectTree();
void SetCurrentProjectTree(ProjectTree *tree);

} // namespace kv
