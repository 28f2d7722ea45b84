#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/MessageList.h"
#include "core/platform/TreeNode.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/TreeElement.h"

class TFElementeTree;

namespace kv {

// The node clipboard of the tree window: the blocks of the last Copy or Cut, as the project file
// writes them, and the node type of the copied node.
struct NodeClipboard {
    TTextList Lines;
    std::int16_t NodeType = 0;
    bool Empty() const { return Lines.empty(); }
};

// True when a node of `clipboardType` may be pasted below a node with this record: the pairs
// project/variant, variant/zone, opaque folder/opaque element, opaque element/window, boundary
// folder/boundary element, folder between zones/element between zones and element between
// zones/its window, or any type the record names as its child type.
bool CanPasteInto(std::int16_t clipboardType, const TNodeDescr &target);

// The tree image of a node type; `kind` distinguishes thermal-bridge nodes (0 gives 10) and
// opaque elements (2 gives 4). An unlisted type is an internal failure.
int NodeImageIndex(std::int16_t nodeType, int kind);

// True when Cut and Delete may act on the node: it has no record, or its record marks an
// element.
bool CanRemoveNode(const TreeNode *node);

// The project tree window without its widgets: the tree, the node clipboard, the message list,
// the selection and every node command with its refusals. Boxes go through the UI port. While it
// lives its tree is the current project tree and its message list the program's.
class TreeCommands : public TreeObserver {
public:
    TreeCommands();
    ~TreeCommands() override;
    TreeCommands(const TreeCommands &) = delete;
    TreeCommands &operator=(const TreeCommands &) = delete;

    ProjectTree &Tree() { return tree_; }
    // Makes this tree the current project tree and its list the program's message list again
    // (after another tree was read in and dropped).
    void MakeCurrent();
    MessageList &Messages() { return messages_; }
    NodeClipboard &Clipboard() { return clipboard_; }
    const NodeClipboard &Clipboard() const { return clipboard_; }

    // The window that owns the editors this tree opens (none headless).
    TFElementeTree *Owner = nullptr;
    // Set while a project text is read into the tree; while set the overlay paints nothing.
    bool ProjectLoading = false;
    // Set while a paste runs.
    bool Pasting = false;
    // The window caption: the project file's name with its extension, without its folder.
    std::string Caption = "Project.kvd";

    TreeNode *Selected() const { return selected_; }
    // The selection change: while no pass runs the message list is cleared and the node's
    // variant shows its state (or gets an update pass).
    void SelectNode(TreeNode *node);

    bool Modified() const { return tree_.Modified(); }
    void SetModified(bool modified) { tree_.SetModified(modified); }

    // ---- editors ----
    void OpenNodeDialog(TreeNode *node);
    // An editor's take-over of its data into the element, within the editor's OK (or the command
    // that takes over for it), which passed the gate at its entry.
    bool AcceptDialog(TreeNode *node, IEditorWindow *window);
    void CloseNodeDialog(TreeNode *node);
    void NotifyChildrenChanged(TreeNode *node);
    // Double-click: nothing without an editor, the lock refusal for a locked node, else open.
    void TVDblClick(TreeNode *node);
    // Return on a node: what a double-click does, the lock refusal included (a locked element
    // never gets an editor, whichever way it was asked for).
    void TVEnter(TreeNode *node);

    // ---- node commands on the selected node ----
    // Each first refuses while a pass runs (" Option not possible during simulation run !").
    // True when the tree changed.
    bool NodeCopyClick();
    bool NodeCutClick();
    bool NodeInsertClick();
    bool NodeDuplicateClick();
    bool NodeNewClick();
    bool NodeDeleteClick();
    bool NodeLockClick();
    bool NodeUnlockClick();
    bool NodeMarkClick();

    // The commands a popup offers for the node (the window hides the others).
    struct MenuState {
        bool Copy = false, Cut = false, Insert = false, Duplicate = false, New = false,
             Delete = false, Lock = false, Unlock = false, Mark = false;
        std::string TypeItem; // "ADJACENT ELEMENT", "WINDOW" or ""
        std::string NewCaption = "New";
        std::string InsertCaption = "Insert copy";
    };
    MenuState PreparePopupMenu(TreeNode *node) const;
    // Whether the window's " Add Node " button applies to the node.
    static bool AddButtonApplies(const TreeNode *node);

    // ---- RUN and STOP ----
    // RUN for the selected node, given here alone (it cannot wait): it passes the gate. False
    // when refused (no valid node, a pass running).
    bool BtnRunClick();
    // The run of `node` (selected now) for an entry of the windows' START or RUN, which passed
    // the gate itself. False when there is no valid node to run.
    bool RunNode(TreeNode *node);
    // STOP: asks the pass to end; the program stays busy until it has returned.
    void BtnStopClick();
    // Closing the window: refused while a run goes on; other work makes it wait, and `again`
    // gives it again once its turn has come.
    bool CanClose(std::function<void()> again = {});

    // ---- saving ----
    // The whole project as its file's lines.
    TTextList ProjectLines();

    // Hooks for the window. Each may be empty.
    std::function<void(bool running)> OnRunStateChanged;
    std::function<void(const TTextList &lines)> OnClipboardFilled;
    std::function<void(TreeNode *node)> OnSelectRequest;

    // TreeObserver. A node added or removed, the tree emptied and the project marked modified
    // (which every take-over of data into an element does) may each change a variant's inputs;
    // a node opened or closed does not.
    void NodeAdded(TreeNode *node) override;
    void NodeRemoving(TreeNode *node) override;
    void Cleared() override;
    void ModifiedChanged(bool modified) override;

private:
    // The selected element, or none; ok is false when no node with an element is selected.
    TTreeElement *SelectedElement() const;
    void StructureChanged();
    // After a paste into `parent`: each value of the pasted text that is no number where its
    // kind holds one gets the warning line a load gives, naming the pasted node.
    void WarnOfPastedValues(TreeNode *parent, const std::vector<TreeNode *> &before,
                            const TTextList &lines);
    bool RemoveSelected(bool copyFirst);
    bool SendLock(bool lock);
    // Asks each open editor of `node` and the nodes below it that holds typed changes whether to
    // take them over (IEditorWindow::MayLetGo); false as soon as one is to stay as it is.
    bool OpenEditorsMayGo(TreeNode *node);
    // A node command given again when its turn comes at the gate: on the node selected when it
    // was given, while these commands and that node are still there.
    std::function<void()> AgainOnSelected(std::function<void()> command);
    // RUN of the selected node, its command past the gate.
    bool RunSelected();
    // True when the list still shows what a selection showed of the variant last, and neither
    // the tree nor the variant's external data file has changed since: a check again would find
    // the same.
    bool ShowsCheckAgain(TreeNode *variant);

    // Lives as long as these commands: a command that waits for its turn finds them gone.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    ProjectTree tree_;
    MessageList messages_;
    NodeClipboard clipboard_;
    TreeNode *selected_ = nullptr;
    std::uint64_t treeChanges_ = 0;
    // The variant's external data file as the file system names it now: the check reads it, and
    // an edit outside the program changes its size, its time of change, its inode or its time of
    // status change.
    struct FileStamp {
        std::string path;
        bool exists = false;
        std::uintmax_t size = 0;
        std::uint64_t device = 0, inode = 0;
        std::pair<std::int64_t, long> changed{}, statusChanged{}; // seconds, nanoseconds
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp ExtFileStamp(TreeNode *variant);
    // What a selection showed of a variant last: at which count of the tree's changes, which
    // revision of the list it left and what its external data file was then.
    struct ShownVariant {
        const TreeNode *variant = nullptr;
        std::uint64_t treeChanges = 0;
        std::uint64_t listRevision = 0;
        FileStamp extFile;
    } shown_;
};

} // namespace kv
