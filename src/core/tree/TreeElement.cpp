/*
 * Gives project tree elements their shared behaviour: fallback bodies for the virtual methods,
 * walks over a node's children, pasting a text block as a new child, and the spreading of locks. A
 * walk reaches each child's element through the node's record and calls its virtual method; a tree
 * deeper than one level is covered only when that method starts the walk again for its own
 * children. Lock requests follow this path downwards, with the code rewritten on the way to suit
 * each node's own lock bits. Pasting relies on the reader's global state, which has to be started
 * before the first read and released at the end.
 */
#include "core/tree/TreeElement.h"

#include "core/platform/FatalAssert.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/tree/GenericElement.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"

std::int32_t BaseCopyCounter = 1;

namespace {
void NotImplemented(const char *operation) {
    kv::ShowMessage(std::string("'") + operation + "' not implemented");
}

// Calls `act` with each child of `node` and its element, in order; a child that carries no
// element gets `missing` instead.
template <class Missing, class Act>
void ForEachChildElement(kv::TreeNode *node, Missing missing, Act act) {
    // A null node counts as having no children. Count() is asked again at each step, so the index
    // is checked against the current number of children even after `act` has let events through.
    if (!node)
        return;
    for (std::size_t i = 0; i < node->Count(); ++i) {
        kv::TreeNode *child = node->Item(i);
        if (TTreeElement *element = NodeElement(child))
            act(child, element);
        else
            missing();
    }
}
} // namespace

// Null covers three cases: no node, a node without a record, and a record without an element. The
// record keeps ownership, so the pointer is good only as long as the record holds that element.
TTreeElement *NodeElement(const kv::TreeNode *node) {
    return node && node->Data() ? node->Data()->Element.get() : nullptr;
}

TTreeElement::~TTreeElement() = default;

void TTreeElement::Service(TServiceRequest &) { NotImplemented("Service"); }

bool TTreeElement::DialogGood(kv::IEditorWindow *) {
    NotImplemented("DialogGood");
    return false;
}

kv::IEditorWindow *TTreeElement::MakeDialog(TFElementeTree *, kv::TreeNode *) {
    NotImplemented("MakeDialog");
    return nullptr;
}

void TTreeElement::GetData(kv::IEditorWindow *) { NotImplemented("GetData"); }
void TTreeElement::PutData(kv::IEditorWindow *) { NotImplemented("PutData"); }

std::string TTreeElement::GetName() {
    NotImplemented("GetName");
    return "???";
}

void TTreeElement::WriteToList(kv::TreeNode *, TTextList &, int) { NotImplemented("WriteToList"); }
void TTreeElement::WriteToList(TTextList &, int) { NotImplemented("WriteToList"); }

// The fallback accepts the input after its message, whereas DialogGood above rejects the window.
bool TTreeElement::DialogValidData(TTextList &, kv::IEditorWindow *) {
    NotImplemented("DialogValidData");
    return true;
}

// Leaves `valid` as it came, so a kind without its own check adds no violation.
void TTreeElement::CheckData(bool &, TTextList &) { NotImplemented("CheckData"); }
void TTreeElement::ReadFromList(const std::string &) { NotImplemented("ReadFromList"); }
// HandleService calls this on each node it finds or makes locked, so a kind that takes part in
// locking needs its own version, even an empty one, or the message appears for each such node.
void TTreeElement::CloseForm() { NotImplemented("CloseForm"); }
void TTreeElement::ChildrenChanged() { NotImplemented("ChildrenChanged"); }
void TTreeElement::Calculate(kv::TreeNode *) { NotImplemented("Calculate"); }

void TTreeElement::PasteFromList(const std::string &, kv::TreeNode *target, const TTextList &list) {
    if (!target)
        return;
    kv::ProjectTree *tree = target->Tree();
    ReaderStart(list);
    kv::TreeNode *node = nullptr;
    // A paste is a boundary: whatever the text holds, nothing is thrown past it and the tree
    // keeps what it had.
    auto fail = [&](const std::string &message) {
        // The node is null while the header lines are being read, so a failure there has nothing
        // to remove. The stack is cleared because a throw during element creation skips
        // ReaderPopNode.
        if (node)
            tree->Delete(node);
        node = nullptr;
        ReaderNodeStack.clear();
        kv::ShowMessage("Error #010: " + message);
    };
    try {
        // The target's record decides which block is accepted: its child type and keyword must
        // match the BEGIN line, whatever the text contains. A target without a record falls back
        // to the placeholder type.
        const TNodeTypeDescr d = target->Data() ? target->Data()->TypeDescr : PlaceholderNodeType;
        ExpectBegin(d.ChildType, d.ChildKeyword);
        std::string name = ReadNodeName();
        // With the counter at 1, a block named Room becomes Room(1) and the next paste gets (2).
        // The number is used up even if the paste fails later.
        name += "(" + std::to_string(BaseCopyCounter++) + ")";
        const bool expanded = ReadBoolValue("EXPND");
        node = tree->AddChild(target, name);
        ReaderPastedNode = node;
        ReaderPastedExpanded = expanded;
        // The node is on the reader's stack only while its element is being created, so the push
        // and pop must enclose that call.
        ReaderPushNode(node);
        ReaderElementName = name;
        std::unique_ptr<TTreeElement> element =
            d.ChildCreate ? d.ChildCreate(node) : CreateGenericElement(d.ChildType, node);
        ReaderPopNode();

        auto record = std::make_unique<TNodeDescr>();
        record->NodeType = d.ChildType;
        record->Expanded = expanded;
        record->ElementMark = 1;
        record->ZoneMark = 0;
        record->Popup = tree->PopupMenu;
        GetNodeTypeDefaults(d.ChildType, record->TypeDescr);
        // The plain pointer is taken before the move empties `element`; it is null if the creator
        // returned nothing, which the check further down allows for.
        TTreeElement *created = element.get();
        record->Element = std::move(element);
        const int image = record->TypeDescr.Image;
        const int selected = record->TypeDescr.SelectedImage;
        node->SetData(std::move(record));
        node->SetText(name);
        node->SetImageIndex(image);
        node->SetSelectedIndex(selected);
        if (created) {
            // These become the element's unlocked images, which StateImage returns once no lock
            // bit is left.
            created->ImageIndex = node->ImageIndex();
            created->SelectedIndex = node->SelectedIndex();
        }
        // The end line is checked last, so a block with a wrong end has already become a complete
        // node, and `fail` deletes it again.
        ExpectEnd(d.ChildType, d.ChildKeyword);
    } catch (const ReaderError &e) {
        fail(e.Message());
    } catch (const std::exception &e) {
        fail(e.what());
    }
    // Reached after success and after either catch, so the reader is released in both cases.
    ReaderRelease();
}

void TTreeElement::CalculateChildren(kv::TreeNode *node) {
    // A child without an element is a fatal assertion here, while writing and servicing show a
    // message and go on to the next child.
    ForEachChildElement(
        node, [] { kv::FatalAssert("Element", "SrcApp\\UData", 561); },
        [](kv::TreeNode *child, TTreeElement *element) {
            element->Calculate(child);
            kv::PieceOfWorkDone();
        });
}

void TTreeElement::WriteChildren(kv::TreeNode *node, TTextList &list, int depth) {
    ForEachChildElement(
        node, [] { kv::ShowMessage("Child has no Dataobject"); },
        [&](kv::TreeNode *child, TTreeElement *element) {
            element->WriteToList(child, list, depth + 1);
            // A variant of many rooms is written at the end of a run, for its inputs, and a
            // project of many rooms is saved in pieces.
            kv::WorkGoesOn();
            kv::PieceOfWorkDone();
        });
}

void TTreeElement::ServiceChildren(kv::TreeNode *node, TServiceRequest &request) {
    ForEachChildElement(
        node, [] { kv::ShowMessage("Child has no Service"); },
        [&](kv::TreeNode *child, TTreeElement *element) {
            // One request object serves all the siblings, and deeper walks given the same object
            // move TargetNode further, so it is set again before each call.
            request.TargetNode = child;
            element->Service(request);
        });
}

// Tells the direct parent only; passing the news further up is left to that parent's
// ChildrenChanged.
void TTreeElement::NotifyParent(kv::TreeNode *node) {
    if (!node || !node->Parent())
        return;
    if (TTreeElement *parent = NodeElement(node->Parent()))
        parent->ChildrenChanged();
}

// The order of the tests is the precedence: flags 3 (user and parent) give image 15, and flags 5
// (user and program) give 17.
int TTreeElement::StateImage() const {
    if (Flags & FlagLockedByProgram)
        return ImageLockedByProgram;
    if (Flags & FlagLockedByUser)
        return ImageLockedByUser;
    if (Flags & FlagLockedByParent)
        return ImageLockedByParent;
    return ImageIndex;
}

int TTreeElement::StateSelectedImage() const { return IsAnyLock() ? StateImage() : SelectedIndex; }

void TTreeElement::UpdateStateImage(kv::TreeNode *node) {
    if (!node)
        return;
    node->SetImageIndex(StateImage());
    node->SetSelectedIndex(StateSelectedImage());
}

void TTreeElement::HandleService(kv::TreeNode *node, TServiceRequest &request) {
    // A lock spreads over every element below, however many: the walk holds the program's work,
    // and the events the pace lets through between its elements find the program busy (a quit or
    // a New waits for the walk's end, a delete is refused) instead of freeing what it walks.
    const kv::EventsBetweenPieces walk;
    // Works on a copy because the caller's walk hands the same request to the next sibling; a code
    // changed in place would reach that sibling too.
    auto withCode = [&request](std::int32_t code) {
        TServiceRequest copy = request;
        copy.Code = code;
        return copy;
    };
    switch (request.Code) {
    case 5:
        UpdateStateImage(node);
        kv::PieceOfWorkDone();
        if (IsLockedByProgram()) {
            CloseForm();
            ServiceChildren(node, request);
        } else if (IsLocked() || IsLockedByParent()) {
            // A refresh that meets a locked node turns into code 8 below it, so descendants also
            // receive the parent bit instead of only new images.
            CloseForm();
            TServiceRequest copy = withCode(8);
            ServiceChildren(node, copy);
        } else {
            ServiceChildren(node, request);
        }
        break;
    case 6: {
        Lock();
        CloseForm();
        UpdateStateImage(node);
        kv::PieceOfWorkDone();
        TServiceRequest copy = withCode(8);
        ServiceChildren(node, copy);
        NotifyParent(node);
        break;
    }
    case 7: {
        // Clears the user bit alone: a node with flags 3 drops to 2 and shows image 16, not its
        // own.
        Unlock();
        UpdateStateImage(node);
        kv::PieceOfWorkDone();
        TServiceRequest copy = withCode(9);
        ServiceChildren(node, copy);
        NotifyParent(node);
        break;
    }
    case 8:
        LockByParent();
        CloseForm();
        UpdateStateImage(node);
        kv::PieceOfWorkDone();
        ServiceChildren(node, request);
        break;
    case 9:
        UnlockByParent();
        UpdateStateImage(node);
        kv::PieceOfWorkDone();
        // A node with a lock of its own keeps its subtree locked. If its flags go from 3 to 1, the
        // children get code 5 instead of 9 and so keep their parent bit; with flags going from 2
        // to 0, the unlock travels on.
        if (IsAnyLock()) {
            TServiceRequest copy = withCode(5);
            ServiceChildren(node, copy);
        } else {
            ServiceChildren(node, request);
        }
        break;
    default:
        kv::FatalAssert("0", "SrcApp\\UData", 838);
    }
}
