#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/EditorWindow.h"
#include "core/platform/TreeNode.h"

class TFElementeTree;
class TVariantData;
class TData_Zone;

// A request that travels down the project tree: a refresh (kinds 0 and 2) or a lock-state change
// (kind 3 with codes 5 to 9). A plain value owned by its sender; receivers may change it.
struct TServiceRequest {
    std::int32_t Kind = 0; // 0 refresh, 2 refresh of a zone's folder of inner elements, 3 lock
    std::int32_t Code = 0; // kind 3: 5 refresh images, 6 lock, 7 unlock, 8/9 (un)lock by parent
    kv::TreeNode *TargetNode = nullptr;
    kv::TreeNode *OriginNode = nullptr;
    TVariantData *Variant = nullptr;
    TData_Zone *Zone = nullptr;
    kv::TreeNode *ZoneTreeNode = nullptr;
    kv::TreeNode *StartNode = nullptr;
};

// Bits of TTreeElement::Flags.
constexpr std::uint32_t FlagLockedByUser = 1u;    // bit 0
constexpr std::uint32_t FlagLockedByParent = 2u;  // bit 1
constexpr std::uint32_t FlagLockedByProgram = 4u; // bit 2
constexpr std::uint32_t FlagMarked = 256u;        // bit 8
constexpr std::uint32_t FlagAnyLock = 7u;

// Tree images a locked node shows instead of its own.
constexpr int ImageLockedByProgram = 17;
constexpr int ImageLockedByUser = 15;
constexpr int ImageLockedByParent = 16;

// A list of text lines (blocks written and pasted, validation messages).
using TTextList = std::vector<std::string>;

// The abstract base of every element of the project tree. The element belongs to the node record
// of its node; the editor window belongs to the tree window.
class TTreeElement {
public:
    std::uint32_t Flags = 0;
    kv::IEditorWindow *Editor = nullptr;
    std::uint8_t HasEditor = 1;
    std::int32_t ImageIndex = 0;
    std::int32_t SelectedIndex = 0;

    TTreeElement() = default;
    TTreeElement(const TTreeElement &) = default;
    TTreeElement &operator=(const TTreeElement &) = default;

    // Slot 0: every kind implements it as an empty operation.
    virtual void ClassHook(void *argument) = 0;
    // Slot 1.
    virtual void Service(TServiceRequest &request);
    // Slot 2: whether the window is an editor of this element's kind.
    virtual bool DialogGood(kv::IEditorWindow *window);
    // Slot 3: the element's editor window for the node, or none.
    virtual kv::IEditorWindow *MakeDialog(TFElementeTree *owner, kv::TreeNode *node);
    // Slots 4 and 5.
    virtual void GetData(kv::IEditorWindow *window);
    virtual void PutData(kv::IEditorWindow *window);
    // Slot 6: the node text.
    virtual std::string GetName();
    // Slot 7: the element's block for the node with its children's blocks one level deeper.
    virtual void WriteToList(kv::TreeNode *node, TTextList &list, int depth);
    // Slot 8: the default block of a new element of the kind.
    virtual void WriteToList(TTextList &list, int depth);
    // Slot 9.
    virtual bool DialogValidData(TTextList &messages, kv::IEditorWindow *window);
    // Slot 10: appends one message per violation and clears `valid`.
    virtual void CheckData(bool &valid, TTextList &messages);
    // Slot 11: reads the element's key lines at the reader's position.
    virtual void ReadFromList(const std::string &name);
    // Slot 12: closes the editor without asking; nothing when none is open.
    virtual void CloseForm();
    // Slot 13.
    virtual void ChildrenChanged();
    // Slot 14.
    virtual void Calculate(kv::TreeNode *node);
    // Slot 15: called on the prototype of the target node's record; parses one block of the
    // target's child type from the list and hangs the new element below the target.
    virtual void PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                               const TTextList &list);
    // Slot 16.
    virtual ~TTreeElement();

    void CalculateChildren(kv::TreeNode *node);
    void WriteChildren(kv::TreeNode *node, TTextList &list, int depth);
    void ServiceChildren(kv::TreeNode *node, TServiceRequest &request);
    void NotifyParent(kv::TreeNode *node);
    void UpdateStateImage(kv::TreeNode *node);
    void HandleService(kv::TreeNode *node, TServiceRequest &request);

    bool IsLocked() const { return Flags & FlagLockedByUser; }
    bool IsLockedByParent() const { return Flags & FlagLockedByParent; }
    bool IsLockedByProgram() const { return Flags & FlagLockedByProgram; }
    bool IsAnyLock() const { return Flags & FlagAnyLock; }
    bool IsMarked() const { return Flags & FlagMarked; }

    void Lock() { Flags |= FlagLockedByUser; }
    void Unlock() { Flags &= ~FlagLockedByUser; }
    void LockByParent() { Flags |= FlagLockedByParent; }
    void UnlockByParent() { Flags &= ~FlagLockedByParent; }
    void ClearProgramLock() { Flags &= ~FlagLockedByProgram; }
    void SetMark() { Flags |= FlagMarked; }
    void ClearMark() { Flags &= ~FlagMarked; }
    void SetFlags(std::uint32_t value) { Flags = value; }

    // The image the node shows for the current lock bits (17, 15, 16 by precedence), or
    // ImageIndex / SelectedIndex when unlocked.
    int StateImage() const;
    int StateSelectedImage() const;
};

// The element of a node's record, or nullptr.
TTreeElement *NodeElement(const kv::TreeNode *node);

// Counts the names made by the base paste: "(" + value + ")" after the NAME line. Starts at 1 and
// is never reset.
extern std::int32_t BaseCopyCounter;
