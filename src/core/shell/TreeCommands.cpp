#include "core/shell/TreeCommands.h"

#include <algorithm>
#include <new>

#include <sys/stat.h>

#include "core/base/HeapGiveBack.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/run/Run.h"
#include "core/shell/CommandGate.h"
#include "core/shell/LoadWarnings.h"
#include "core/shell/ShellProject.h"
#include "core/shell/ShellTexts.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {
constexpr const char *TreeModule = "SrcApp\\UElementeTree";

void ErrorBox(const char *text) {
    CurrentUi().MessageBox(TitleError, text, MsgIcon::Error, MsgButtons::Ok);
}

struct PastingScope {
    explicit PastingScope(bool &flag) : flag_(flag) { flag_ = true; }
    ~PastingScope() { flag_ = false; }
    bool &flag_;
};
} // namespace

bool CanPasteInto(std::int16_t clipboardType, const TNodeDescr &target) {
    static constexpr std::pair<std::int16_t, std::int16_t> Pairs[] = {
        {NT_Project, NT_Variant},
        {NT_Variant, NT_Zone},
        {NT_OpakFolder, NT_OpakElement},
        {NT_OpakElement, NT_Window},
        {NT_BoundaryFolder, NT_BoundaryElement},
        {NT_AdjFolder, NT_AdjElement},
        {NT_AdjElement, NT_AdjWindow}};
    for (const auto &[parent, child] : Pairs)
        if (target.NodeType == parent && clipboardType == child)
            return true;
    return clipboardType == target.TypeDescr.ChildType;
}

int NodeImageIndex(std::int16_t nodeType, int kind) {
    switch (nodeType) {
    case NT_Project:
    case NT_Variant:
    case NT_OpakFolder:
    case NT_BoundaryFolder:
    case NT_SpBTFolder:
    case NT_InnerElement:
    case NT_AdjFolder:
        return 0;
    case NT_ThermalBridges:
        return kind == 0 ? 10 : 0;
    case NT_OpakElement:
        return kind == 2 ? 4 : 0;
    case NT_Window:
    case NT_AdjWindow:
        return 5;
    case NT_BoundaryElement:
        return 7;
    case NT_AdjElement:
        return 14;
    default:
        FatalAssert("0", TreeModule, 0);
    }
}

bool CanRemoveNode(const TreeNode *node) {
    return node && (!node->Data() || node->Data()->ElementMark == 1);
}

// ---- TreeCommands ----

TreeCommands::TreeCommands() {
    tree_.AddObserver(this);
    SetCurrentProjectTree(&tree_);
    SetTreeMessageList(&messages_);
    ShellResetCopyCounters();
}

TreeCommands::~TreeCommands() {
    tree_.RemoveObserver(this);
    // The nodes go first, while the editors they close can still reach this tree.
    tree_.Clear();
    // With the tree window gone there is no project and no message list.
    if (CurrentProjectTree() == &tree_)
        SetCurrentProjectTree(nullptr);
    if (TreeMessageList() == &messages_)
        SetTreeMessageList(nullptr);
    // The project's results (a large run's, gigabytes) went with its nodes into the free room of
    // the heap, where the allocator keeps them until a run gives them back: they go back to the
    // system with the project, whatever replaces it, between the events where a window shows it.
    GiveBackFreeHeapSoon();
}

void TreeCommands::MakeCurrent() {
    SetCurrentProjectTree(&tree_);
    SetTreeMessageList(&messages_);
}

void TreeCommands::NodeAdded(TreeNode *) { ++treeChanges_; }

void TreeCommands::NodeRemoving(TreeNode *node) {
    ++treeChanges_;
    if (node && selected_ && node->Contains(selected_))
        selected_ = nullptr;
}

void TreeCommands::Cleared() {
    ++treeChanges_;
    selected_ = nullptr;
}

void TreeCommands::ModifiedChanged(bool) { ++treeChanges_; }

TreeCommands::FileStamp TreeCommands::ExtFileStamp(TreeNode *variant) {
    FileStamp stamp;
    const TVariantData *v = FindVariantData(variant);
    if (!v || v->EXT_FILE.empty())
        return stamp;
    stamp.path = v->EXT_FILE;
    // A copy that keeps the times, or a file renamed over it, keeps size and time of change; the
    // inode and the status-change time tell it.
    struct stat st {};
    if (::stat(v->EXT_FILE.c_str(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::uintmax_t>(st.st_size);
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.changed = {static_cast<std::int64_t>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
    stamp.statusChanged = {static_cast<std::int64_t>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec};
    return stamp;
}

bool TreeCommands::ShowsCheckAgain(TreeNode *variant) {
    return shown_.variant == variant && shown_.treeChanges == treeChanges_ &&
           shown_.listRevision == messages_.Revision() && TreeMessageList() == &messages_ &&
           shown_.extFile == ExtFileStamp(variant);
}

void TreeCommands::SelectNode(TreeNode *node) {
    selected_ = node;
    if (RunBusy())
        return;
    TreeNode *variant = VariantNodeOf(node);
    // A check of a variant whose inputs did not change finds what it found before; a large
    // variant's check costs a click far more than showing its lines.
    if (variant && ShowsCheckAgain(variant))
        return;
    shown_ = {};
    if (variant) {
        const std::uint64_t before = treeChanges_;
        // Taken before the check reads the file: a change while it reads is seen by the next.
        FileStamp extFile = ExtFileStamp(variant);
        {
            // The check of a large variant is a pass over every zone: the windows repaint between
            // its zones as in an open, and a click meanwhile waits for its end.
            const EventsBetweenPieces pieces;
            ShellShowVariantState(variant);
        }
        // A pass that changed the tree leaves the next selection to check again.
        if (treeChanges_ == before)
            shown_ = {variant, treeChanges_, messages_.Revision(), std::move(extFile)};
    } else if (MessageList *list = TreeMessageList(); !list || !list->LoadMessagesHeld()) {
        ClearMessages();
    }
}

TTreeElement *TreeCommands::SelectedElement() const { return NodeElement(selected_); }

void TreeCommands::StructureChanged() {
    InputsTakenOver();
    SetModified(true);
    ShellRefreshStates();
    // The passes of every variant wrote one after the other; the list shows the selected one's.
    if (TreeNode *variant = VariantNodeOf(selected_))
        ShellShowVariantMessages(variant);
}

// ---- editors ----

void TreeCommands::OpenNodeDialog(TreeNode *node) {
    // A window may be opened beside a run, to look at what it shows; other work makes the opening
    // wait, and it opens then when its node is still there.
    const CommandGate gate(
        [this, alive = std::weak_ptr<const bool>(alive_), node] {
            if (alive.expired())
                return;
            const std::vector<TreeNode *> nodes = tree_.AllNodes();
            if (std::find(nodes.begin(), nodes.end(), node) != nodes.end())
                OpenNodeDialog(node);
        },
        TextOptionDuringRun, DuringARun::Goes);
    if (gate.Closed())
        return;
    TTreeElement *element = NodeElement(node);
    if (!element)
        return;
    if (element->Editor) {
        element->Editor->BringToFront();
        return;
    }
    // A large window is built and filled in pieces, the other windows repainting between them;
    // every window is built and filled unseen and shown once, whole. Nothing the events let
    // through meanwhile frees the element or its project.
    const EventsBetweenPieces building;
    {
        IEditorWindow *editor = element->MakeDialog(Owner, node);
        element->Editor = editor;
        // The window may close while the events go through: it is then no longer the element's.
        const auto stillOpen = [&](void (*letThrough)() = &PieceOfWorkDone) {
            letThrough();
            return element->Editor == editor;
        };
        if (!editor || !stillOpen())
            return;
        {
            // A window of a run's results leaves the long parts of its filling (a year of steps
            // walked, a table measured) for pieces, as it does over a run: the program repaints
            // between them instead of falling silent until the whole window is filled.
            const PiecedRefresh pieces;
            element->PutData(editor);
        }
        // A window just shown lays out and paints all it holds in the next let-through, the
        // longest of its opening: the piece before it ends here and the one after it waits for
        // it, so that no piece of work adds to that paint.
        if (!stillOpen(&PieceOfWorkEndsNow))
            return;
        editor->BringToFront();
        if (!stillOpen(&PieceOfWorkEndsNow))
            return;
    }
    IEditorWindow *editor = element->Editor;
    // The events go through at the pace between the pieces left; the window may close
    // meanwhile: it is then no longer the element's editor.
    while (element->Editor == editor && editor->NextRefreshPiece())
        PieceOfWorkDone();
}

bool TreeCommands::AcceptDialog(TreeNode *node, IEditorWindow *window) {
    TTreeElement *element = NodeElement(node);
    if (!element)
        FatalAssert("pElement", TreeModule, 0);
    element->GetData(window);
    InputsTakenOver();
    if (window)
        window->DataTakenOver();
    node->SetText(element->GetName());
    SetModified(true);
    return true;
}

void TreeCommands::CloseNodeDialog(TreeNode *node) {
    TTreeElement *element = NodeElement(node);
    if (element && element->Editor)
        element->CloseForm();
}

void TreeCommands::NotifyChildrenChanged(TreeNode *node) {
    // The element, its folders and the variant each ask whether the results stay: one comparison
    // answers them all.
    const InputCommit commit;
    // The comparison and what follows it (the variant's update pass, the variant window's tables
    // made anew) go over every zone: the windows repaint between their pieces, as in an open, and
    // a click meanwhile waits for their end.
    const EventsBetweenPieces pieces;
    if (TTreeElement *element = NodeElement(node))
        element->ChildrenChanged();
}

void TreeCommands::TVDblClick(TreeNode *node) {
    TTreeElement *element = NodeElement(node);
    if (!element || !element->HasEditor)
        return;
    if (element->IsAnyLock()) {
        ErrorBox(TextNodeLocked);
        return;
    }
    OpenNodeDialog(node);
}

void TreeCommands::TVEnter(TreeNode *node) { TVDblClick(node); }

// ---- node commands ----

std::function<void()> TreeCommands::AgainOnSelected(std::function<void()> command) {
    return [this, alive = std::weak_ptr<const bool>(alive_), node = selected_,
            command = std::move(command)] {
        if (alive.expired())
            return;
        const std::vector<TreeNode *> nodes = tree_.AllNodes();
        if (node && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            return;
        // The window shows the node the command acts on.
        if (node != selected_ && OnSelectRequest)
            OnSelectRequest(node);
        selected_ = node;
        command();
    };
}

bool TreeCommands::NodeCopyClick() {
    const CommandGate gate(AgainOnSelected([this] { NodeCopyClick(); }), TextOptionDuringRun);
    if (gate.Closed())
        return false;
    TTreeElement *element = SelectedElement();
    if (!element)
        return false;
    clipboard_.Lines.clear();
    clipboard_.NodeType = selected_->Data()->NodeType;
    element->WriteToList(selected_, clipboard_.Lines, 0);
    if (OnClipboardFilled)
        OnClipboardFilled(clipboard_.Lines);
    return false;
}

namespace {

std::vector<TreeNode *> ChildrenOf(TreeNode *node) {
    std::vector<TreeNode *> children;
    for (std::size_t i = 0; i < node->Count(); ++i)
        children.push_back(node->Item(i));
    return children;
}

// The NAME of the outermost block of a copied text.
std::string FirstBlockName(const TTextList &lines) {
    for (const std::string &line : lines) {
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos && Trim(line.substr(0, eq)) == "NAME")
            return Trim(line.substr(eq + 1));
    }
    return {};
}

} // namespace

void TreeCommands::WarnOfPastedValues(TreeNode *parent, const std::vector<TreeNode *> &before,
                                      const TTextList &lines) {
    TreeNode *pasted = nullptr;
    for (std::size_t i = 0; i < parent->Count() && !pasted; ++i)
        if (std::find(before.begin(), before.end(), parent->Item(i)) == before.end())
            pasted = parent->Item(i);
    const std::string copied = "<" + FirstBlockName(lines) + ">";
    const std::vector<std::string> said = messages_.Texts();
    bool added = false;
    for (std::string w : NonNumericValueWarnings(tree_, lines)) {
        if (const std::size_t at = w.find(copied); pasted && at != std::string::npos)
            w.replace(at, copied.size(), "<" + pasted->Text() + ">");
        if (std::find(said.begin(), said.end(), w) != said.end())
            continue;
        messages_.AddMessage(MessageKindWarning, w);
        added = true;
    }
    if (added)
        messages_.AddMessage(MessageKindPlain, " ");
}

bool TreeCommands::NodeInsertClick() {
    const CommandGate gate(AgainOnSelected([this] { NodeInsertClick(); }), TextOptionDuringRun);
    if (gate.Closed())
        return false;
    if (!selected_ || !selected_->Data())
        return false;
    TNodeDescr *record = selected_->Data();
    if (clipboard_.Empty() || !record->Prototype || !CanPasteInto(clipboard_.NodeType, *record)) {
        ShowMessage(TextCannotInsertHere);
        return false;
    }
    TreeNode *target = selected_;
    const std::size_t before = target->Count();
    const std::vector<TreeNode *> children = ChildrenOf(target);
    {
        PastingScope scope(Pasting);
        record->Prototype->PasteFromList(CopyNameWord, target, clipboard_.Lines);
    }
    if (target->Count() == before)
        return false;
    target->Expand();
    StructureChanged();
    WarnOfPastedValues(target, children, clipboard_.Lines);
    return true;
}

bool TreeCommands::NodeDuplicateClick() {
    const CommandGate gate(AgainOnSelected([this] { NodeDuplicateClick(); }), TextOptionDuringRun);
    if (gate.Closed())
        return false;
    TTreeElement *element = SelectedElement();
    if (!element)
        return false;
    TreeNode *parent = selected_->Parent();
    TNodeDescr *parentRecord = parent ? parent->Data() : nullptr;
    const std::int16_t type = selected_->Data()->NodeType;
    if (!parentRecord || !parentRecord->Prototype || !CanPasteInto(type, *parentRecord)) {
        ShowMessage(TextNoCopyPossible);
        return false;
    }
    NodeCopyClick();
    const std::size_t before = parent->Count();
    const std::vector<TreeNode *> children = ChildrenOf(parent);
    {
        PastingScope scope(Pasting);
        parentRecord->Prototype->PasteFromList(CopyNameWord, parent, clipboard_.Lines);
    }
    if (parent->Count() == before)
        return false;
    StructureChanged();
    WarnOfPastedValues(parent, children, clipboard_.Lines);
    return true;
}

bool TreeCommands::NodeNewClick() {
    const CommandGate gate(AgainOnSelected([this] { NodeNewClick(); }), TextOptionDuringRun);
    if (gate.Closed())
        return false;
    if (!selected_ || !selected_->Data() || !selected_->Data()->Prototype)
        return false;
    TNodeDescr *record = selected_->Data();
    TreeNode *target = selected_;
    // The default block goes through a list of its own: the node clipboard keeps what the user
    // copied, and its node type keeps matching its lines.
    TTextList block;
    record->Prototype->WriteToList(block, 0);
    const std::size_t before = target->Count();
    {
        PastingScope scope(Pasting);
        record->Prototype->PasteFromList("", target, block);
    }
    if (target->Count() == before)
        return false;
    if (TTreeElement *element = NodeElement(target))
        element->ChildrenChanged();
    target->Expand();
    StructureChanged();
    return true;
}

bool TreeCommands::RemoveSelected(bool copyFirst) {
    const CommandGate gate(AgainOnSelected([this, copyFirst] { RemoveSelected(copyFirst); }),
                           TextOptionDuringRun);
    if (gate.Closed())
        return false;
    TreeNode *node = selected_;
    if (!node || !node->Parent() || !CanRemoveNode(node))
        return false;
    const bool isZone = node->Data() && node->Data()->NodeType == NT_Zone;
    if (isZone) {
        TreeNode *variant = node->Parent();
        int unlocked = 0;
        for (std::size_t i = 0; i < variant->Count(); ++i) {
            TreeNode *child = variant->Item(i);
            TTreeElement *zone = NodeElement(child);
            if (child->Data() && child->Data()->NodeType == NT_Zone && zone && !zone->IsAnyLock())
                ++unlocked;
        }
        if (unlocked < 2) {
            ShowMessage(TextLastZone);
            return false;
        }
        if (ShellZoneUsedByAdjacent(node)) {
            ShowMessage(TextZoneUsedByAdj);
            return false;
        }
    }
    if (copyFirst)
        NodeCopyClick();
    TreeNode *variant = VariantNodeOf(node);
    if (variant == node)
        variant = nullptr;
    TreeNode *parent = node->Parent();
    tree_.Delete(node);
    if (isZone)
        ShellCheckAdjZoneRefs();
    if (variant)
        ShellUpdatePass(variant);
    StructureChanged();
    if (OnSelectRequest)
        OnSelectRequest(parent);
    return true;
}

bool TreeCommands::NodeCutClick() { return RemoveSelected(true); }
bool TreeCommands::NodeDeleteClick() { return RemoveSelected(false); }

bool TreeCommands::SendLock(bool lock) {
    const CommandGate gate(AgainOnSelected([this, lock] { SendLock(lock); }), TextOptionDuringRun);
    if (gate.Closed())
        return false;
    TTreeElement *element = SelectedElement();
    if (!element)
        return false;
    if (element->IsLockedByProgram()) {
        ErrorBox(TextNodeLockedByProgram);
        return false;
    }
    if (element->IsLockedByParent()) {
        ErrorBox(TextNodeLockedByParent);
        return false;
    }
    TreeNode *const node = selected_;
    if (lock && !element->IsLocked()) {
        // The lock closes the editors of the element and of every element below it: one that
        // holds typed changes asks first, as its close would, and a Cancel leaves the lock undone.
        // An editor brought to the front for its question selects its own node.
        if (!OpenEditorsMayGo(node))
            return false;
        const std::vector<TreeNode *> nodes = tree_.AllNodes();
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            return false;
        if (selected_ != node) {
            if (OnSelectRequest)
                OnSelectRequest(node);
            selected_ = node;
        }
    }
    // The lock spreads over the element's subtree and the project is computed anew: the walk
    // holds the program's work from here to the last state shown, so that a quit, a New or a
    // delete let through between its pieces waits or is refused instead of freeing the tree.
    const EventsBetweenPieces walk;
    if (!lock || !element->IsLocked()) {
        TServiceRequest request;
        request.Kind = 3;
        request.Code = lock ? 6 : 7;
        request.TargetNode = node;
        request.OriginNode = node;
        element->Service(request);
    }
    if (!lock)
        SolarRecalcAll = 1;
    StructureChanged();
    return true;
}

bool TreeCommands::OpenEditorsMayGo(TreeNode *node) {
    std::vector<TreeNode *> below = {node};
    for (std::size_t i = 0; i < below.size(); ++i)
        for (std::size_t k = 0; k < below[i]->Count(); ++k)
            below.push_back(below[i]->Item(k));
    for (TreeNode *n : below) {
        // A take-over answered Yes may have closed or replaced other windows: each is asked for
        // as it stands when its turn comes.
        TTreeElement *e = NodeElement(n);
        if (e && e->Editor && e->Editor->IsModified() && !e->Editor->MayLetGo())
            return false;
    }
    return true;
}

bool TreeCommands::NodeLockClick() { return SendLock(true); }
bool TreeCommands::NodeUnlockClick() { return SendLock(false); }

bool TreeCommands::NodeMarkClick() {
    const CommandGate gate(AgainOnSelected([this] { NodeMarkClick(); }), TextOptionDuringRun);
    if (gate.Closed())
        return false;
    TTreeElement *element = SelectedElement();
    if (!element)
        return false;
    // The mark reaches the tree's observers (an editor's transfer button) as a batch of one.
    ProjectTree &tree = *selected_->Tree();
    tree.BeginUpdate();
    element->SetMark();
    tree.EndUpdate();
    return true;
}

TreeCommands::MenuState TreeCommands::PreparePopupMenu(TreeNode *node) const {
    MenuState m;
    const TNodeDescr *record = node ? node->Data() : nullptr;
    if (!record)
        return m;
    const bool isElement = record->ElementMark == 1;
    const bool hasPrototype = record->Prototype != nullptr;
    m.Copy = record->Element != nullptr;
    m.Cut = isElement && node->Parent();
    m.Delete = isElement && node->Parent();
    m.Duplicate = record->Element != nullptr && node->Parent();
    m.New = hasPrototype;
    m.Insert = hasPrototype;
    m.Lock = record->Element != nullptr;
    m.Unlock = record->Element != nullptr;
    if (record->NodeType == NT_AdjElement) {
        m.TypeItem = "ADJACENT ELEMENT";
        m.NewCaption = "New window";
        m.InsertCaption = "Insert copy of window";
        m.New = false;
        m.Insert = false;
        m.Mark = true;
    } else if (record->NodeType == NT_AdjWindow) {
        m.TypeItem = "WINDOW";
        m.Mark = true;
    } else {
        m.Mark = isElement;
    }
    return m;
}

bool TreeCommands::AddButtonApplies(const TreeNode *node) {
    const TNodeDescr *record = node ? node->Data() : nullptr;
    if (!record)
        return false;
    switch (record->NodeType) {
    case NT_Project:
    case NT_Variant:
    case NT_OpakFolder:
    case NT_OpakElement:
    case NT_BoundaryFolder:
    case NT_SpBTFolder:
        return true;
    default:
        return false;
    }
}

// ---- RUN and STOP ----

bool TreeCommands::BtnRunClick() {
    // RUN given here alone cannot wait; the windows' START and RUN pass the gate at their own
    // entries, giving themselves again when they wait.
    if (const CommandGate gate({}, TextOptionDuringRun); gate.Closed())
        return false;
    return RunSelected();
}

bool TreeCommands::RunNode(TreeNode *node) {
    SelectNode(node);
    return RunSelected();
}

bool TreeCommands::RunSelected() {
    if (!selected_ || !selected_->Parent() || !NodeElement(selected_)) {
        ShowMessage(TextNoValidRunNode);
        return false;
    }
    // The node chosen now: a click meanwhile selects another, the run stays this one's.
    TreeNode *node = selected_;
    TreeNode *variant = VariantNodeOf(node);
    {
        // Busy from the moment the variant is chosen: showing the run's buttons lets the events
        // through, and nothing may take the variant away before its pass has returned.
        const RunOwnership busy;
        // A START never ends the program: the run entry ends a failed allocation of its pass in
        // the memory refusal, and the refresh before it likewise. Its memory is looked at before
        // its buttons let the first events through.
        try {
            if (StartRefusedForMemory())
                return true;
            if (OnRunStateChanged)
                OnRunStateChanged(true);
            ShellRefreshSubtree(node);
            CallRunEntry(variant, true);
        } catch (const std::bad_alloc &) {
            RefuseStartForMemory();
        }
    }
    if (OnRunStateChanged)
        OnRunStateChanged(false);
    return true;
}

void TreeCommands::BtnStopClick() { RequestRunStop(); }

bool TreeCommands::CanClose(std::function<void()> again) {
    const CommandGate gate(std::move(again));
    return !gate.Closed();
}

TTextList TreeCommands::ProjectLines() {
    TTextList lines;
    TreeNode *root = tree_.GetFirstNode();
    if (TTreeElement *project = NodeElement(root)) {
        ProjectSaveInProgress = true;
        project->WriteToList(root, lines, 0);
        ProjectSaveInProgress = false;
    }
    return lines;
}

} // namespace kv
