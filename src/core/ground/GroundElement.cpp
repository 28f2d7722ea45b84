// The ground element's and its folder's tree protocol, factories and the engine's entry points.
#include "core/ground/GroundElement.h"
#include "core/tree/FolderHead.h"

#include "core/base/SeriesCopy.h"
#include "core/base/Text.h"
#include "core/opaque/SectionSeries.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/EditorSlot.h"
#include "core/tree/KeywordTableDeps.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/PastedElement.h"
#include "core/tree/Reader.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"

// Connects boundary elements to the project tree, their editors and the simulation. Elements come
// from a file, from pasted text or as defaults, then pass through material replacement, input
// conversion and calculation. A link between two siblings is read as a position among the unlocked
// ones but held as an identity, so it survives reordering; positions are worked out again for
// saving and for each collection. CollectBoundaryElements hands the live data to the engine, and
// CheckBoundaryLinks then tests the links against that same list. The two counters are shared by
// all elements.
std::int32_t ErdBTCopyCounter = 1;
std::uint16_t ErdBTFormCount = 0;

namespace {
constexpr const char *GroundModule = "SrcSim\\UForm_ErdBT";

// A null node, a missing parent and a parent of another type all end in the same assertion.
void CheckErdBTParentFolder(kv::TreeNode *node) {
    kv::TreeNode *parent = node ? node->Parent() : nullptr;
    if (!parent || !dynamic_cast<TVarFolder_ErdBT *>(NodeElement(parent)))
        kv::FatalAssert("pFolderNode", GroundModule, 0);
}

// Returns the first boundary folder among the zone's direct children; a zone without one is a
// fatal error, not an empty result.
kv::TreeNode *BoundaryFolderOf(kv::TreeNode *zoneNode) {
    if (!zoneNode)
        kv::FatalAssert("pNodeZone", GroundModule, 0);
    for (std::size_t i = 0; i < zoneNode->Count(); ++i)
        if (dynamic_cast<TVarFolder_ErdBT *>(NodeElement(zoneNode->Item(i))))
            return zoneNode->Item(i);
    kv::FatalAssert("pFolderNode", GroundModule, 0);
    return nullptr;
}

// For nodes that must hold a ground element: a node with any other element, or none, is a fatal
// error.
TData_ErdBT &ErdAt(kv::TreeNode *node) {
    auto *element = dynamic_cast<TData_ErdBT *>(NodeElement(node));
    if (!element)
        kv::FatalAssert("ErdBT_BT", GroundModule, 0);
    return *element;
}

// The unlocked ground elements of the folder in tree order.
std::vector<kv::TreeNode *> UnlockedSiblings(kv::TreeNode *folder) {
    std::vector<kv::TreeNode *> nodes;
    if (!folder)
        return nodes;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        auto *e = dynamic_cast<TData_ErdBT *>(NodeElement(folder->Item(i)));
        // Locked elements take no position: with A, B locked and C, C has position 1. TC_BOUND and
        // LinkedIndex both count this way, so the filter must stay the same for both.
        if (e && !e->IsAnyLock())
            nodes.push_back(folder->Item(i));
    }
    return nodes;
}

} // namespace

void ResetErdBTCopyCounter() { ErdBTCopyCounter = 1; }

// Starts with one section, as the default block does.
TData_ErdBT::TData_ErdBT() : Walls(1) {}

// Null when no editor is open or the open one is not of this kind, so callers test the result.
IErdBTEditor *TData_ErdBT::OpenEditor() const { return dynamic_cast<IErdBTEditor *>(Editor); }

// Finds the node of the linked sibling, or null. The first call after a load turns the stored
// position into an identity; later calls search by that identity, so moving or inserting siblings
// does not redirect the link.
kv::TreeNode *TData_ErdBT::Linked() {
    // Without a parent there are no siblings to count. Returning before the pending mark is
    // cleared lets a later call resolve the link.
    kv::TreeNode *folder = OwnNode ? OwnNode->Parent() : nullptr;
    if (!folder)
        return nullptr;
    if (LinkPending) {
        LinkPending = false;
        LinkedId = 0;
        const std::vector<kv::TreeNode *> list = UnlockedSiblings(folder);
        // A position outside the list, such as -1 or 3 among 3 elements, leaves the identity at 0,
        // which means no link.
        if (TC_BOUND >= 0 && static_cast<std::size_t>(TC_BOUND) < list.size())
            LinkedId = ErdAt(list[static_cast<std::size_t>(TC_BOUND)]).Identity.Value();
    }
    if (LinkedId == 0)
        return nullptr;
    // Searches locked siblings too, unlike the resolving step: an element locked after it was
    // linked is still found.
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        auto *e = dynamic_cast<TData_ErdBT *>(NodeElement(folder->Item(i)));
        if (e && e->Identity.Value() == LinkedId)
            return folder->Item(i);
    }
    return nullptr;
}

// An identity other than 0 fixes the link at once; 0 drops it and has the next Linked() derive it
// again from TC_BOUND.
void TData_ErdBT::LinkTo(std::uint64_t identity) {
    LinkedId = identity;
    LinkPending = identity == 0;
}

// Gives the position to save. Without a parent the stored one stands, since nothing can be
// counted. The -1 for a lost link is out of range for Linked(), so it stays without a target after
// loading.
std::int32_t TData_ErdBT::LinkedPosition() {
    if (!OwnNode || !OwnNode->Parent())
        return TC_BOUND;
    kv::TreeNode *linked = Linked();
    const std::vector<kv::TreeNode *> list = UnlockedSiblings(OwnNode->Parent());
    for (std::size_t i = 0; i < list.size(); ++i)
        if (linked && list[i] == linked)
            return static_cast<std::int32_t>(i);
    // A position that names another element would link to it at the next read.
    return !linked && BOUND == BoundLinked ? -1 : TC_BOUND;
}

// Kinds 0 and 1 replace the layers' materials from the request's variant, and an open editor is
// then refreshed to show them. Kind 3 is passed on; other kinds do nothing.
void TData_ErdBT::Service(TServiceRequest &request) {
    if (!OwnNode)
        kv::FatalAssert("pTreeNode", GroundModule, 0);
    CheckErdBTParentFolder(OwnNode);
    if (request.Kind == 0 || request.Kind == 1) {
        ReplaceLayerMaterialErdBT(*this, request.Variant);
        if (IErdBTEditor *editor = OpenEditor())
            editor->UpdateInfo();
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

bool TData_ErdBT::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == ErdBTEditorClass;
}

kv::IEditorWindow *TData_ErdBT::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    return MakeEditorWithinLimit(ErdBTFormCount, ErdBTEditorClass, owner, *this, node);
}

// The order matters: the thicknesses must be spread over the sections before the conversion, or
// the numeric data would be formed from the old ones.
void TData_ErdBT::GetData(kv::IEditorWindow *window) {
    EditorBehind<IErdBTEditor>(window, GroundModule).StoreToElement(*this);
    CopyFirstSectionThicknessesBP();
    ErdBTToNumeric(*this);
}

// The editor must hold the element's inputs before its information and results are brought up to
// date.
void TData_ErdBT::PutData(kv::IEditorWindow *window) {
    IErdBTEditor &editor = EditorBehind<IErdBTEditor>(window, GroundModule);
    editor.LoadFromElement(*this);
    editor.UpdateInfo();
    editor.ShowResults();
}

// Hands over a copy of the element without its result series, so the check does not duplicate
// them.
bool TData_ErdBT::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    return EditorInputsValid<IErdBTEditor, TData_ErdBT, ErdBTConversionError>(
        window, messages, GroundModule, InputsOf(*this));
}

void TData_ErdBT::CloseForm() { CloseEditorIn(Editor); }

void TData_ErdBT::CopyFirstSectionThicknessesBP() {
    if (Walls.empty())
        return;
    const std::vector<TSchicht> &first = Walls[0].Layers;
    for (std::size_t s = 1; s < Walls.size(); ++s)
        for (std::size_t j = 0; j < first.size() && j < Walls[s].Layers.size(); ++j)
            Walls[s].Layers[j].d = first[j].d;
}

// A locked element is skipped together with its children. The same holds when the inputs are
// refused: the method returns before the calculation, and Data gets no new results.
void TData_ErdBT::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    TVariantData *variant = FindVariantData(node);
    if (!variant)
        kv::FatalAssert("TheVariant", GroundModule, 0);
    CheckErdBTParentFolder(node);
    if (!ConvertCheckedInputs<ErdBTConversionError>(
            Data, NAME, "Boundary Element",
            [this](bool &valid, TTextList &findings) { CheckData(valid, findings); },
            [this] { ErdBTToNumeric(*this); }))
        return;
    // The calculation uses the element's stored inputs, so changes still waiting in an open editor
    // are not part of it.
    WarnOfUnconfirmedEditor(OpenEditor(), "WARNING:");
    CalculateErdBT(Data, *variant, node);
    CalculateChildren(node);
}

void TData_ErdBT::PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                                const TTextList &list) {
    if (!target)
        return;
    // A target without an element is treated as a boundary folder, so the expected block type is
    // still known.
    const TNodeTypeDescr d = target->Data() ? target->Data()->TypeDescr : BoundaryFolderNodeType;
    PastedElementKind kind;
    kind.BlockType = d.ChildType;
    kind.BlockKeyword = d.ChildKeyword;
    kind.NodeType = NT_BoundaryElement;
    kind.Image = 7;
    kind.CopyCounter = &ErdBTCopyCounter;
    kind.Create = [](kv::TreeNode *node) { return NewErdBTFromFile(node); };
    // The cast relies on Create above, which makes nothing but TData_ErdBT. The pasted layers then
    // get their materials from the variant around the new node, which may differ from the one
    // copied from.
    kind.Finish = [](kv::TreeNode *node, TTreeElement &created) {
        CheckErdBTParentFolder(node);
        ReplaceLayerMaterialErdBT(static_cast<TData_ErdBT &>(created), FindVariantData(node));
    };
    PasteElementFromList(nameWord, target, list, kind);
}

// Kind 0 clears the folder's program lock before the children are served; without a target node
// the folder's own children are meant. Kind 1, which an element handles, has no effect here.
void TVarFolder_ErdBT::Service(TServiceRequest &request) {
    if (request.Kind == 0) {
        ClearProgramLock();
        ServiceChildren(request.TargetNode ? request.TargetNode : OwnNode, request);
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

// A locked folder keeps all its children from being calculated, whatever their own locks.
void TVarFolder_ErdBT::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    CalculateChildren(node);
}

// Recalculates the elements first and only then calls the variant's run. Nothing happens while
// results are to be kept, and a folder outside a variant skips the run.
void TVarFolder_ErdBT::ChildrenChanged() {
    if (kv::KeepResults(OwnNode))
        return;
    Calculate(OwnNode);
    if (kv::TreeNode *variantNode = FindVariantNode(OwnNode))
        CallRunVariantSimulation(variantNode, false);
}

// Appends one entry per unlocked element to both lists, in the same order. The pointers lead to
// the elements' own data, so they hold only while those elements exist; the copies are
// independent. Both lists should come in empty, because LinkedIndex counts from the first element
// of this folder.
void CollectBoundaryElements(std::vector<S_Var_BT_ErdBT> &copies,
                             std::vector<S_Var_BT_ErdBT *> &pointers, kv::TreeNode *zoneNode) {
    kv::TreeNode *folder = BoundaryFolderOf(zoneNode);
    const std::vector<kv::TreeNode *> unlocked = UnlockedSiblings(folder);
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        TData_ErdBT &e = ErdAt(folder->Item(i));
        if (e.IsAnyLock())
            continue;
        // The link is re-read from the element each pass: its position in this very list.
        e.Data.LinkValid = 1;
        if (e.Data.BoundKind == BoundLinked) {
            kv::TreeNode *linked = e.Linked();
            // Cleared first so that an index from an earlier pass cannot survive. With A, B locked
            // and C linked to A, C gets 0; linked to B or to itself it stays at -1 and the link is
            // invalid.
            e.Data.LinkedIndex = -1;
            for (std::size_t k = 0; k < unlocked.size(); ++k)
                if (unlocked[k] == linked && linked != folder->Item(i))
                    e.Data.LinkedIndex = static_cast<std::int32_t>(k);
            e.Data.LinkValid = e.Data.LinkedIndex >= 0 ? 1 : 0;
        }
        pointers.push_back(&e.Data);
        // The check and the totals read the element's inputs: the last run's results in every
        // copy would hold them twice while the next run reserves its own, and the boundary's
        // hourly temperatures, which neither reads, would cost a pass over many rooms more than
        // the rest of its preparation.
        copies.push_back(kv::CopyWithoutSeries(e.Data, [](S_Var_BT_ErdBT &r, auto fn) {
            // Names each series to be left out. A series added to the data must be added here and
            // in InputsOf, or the copies will carry it.
            for (std::vector<Real> *series : {&r.TbFile, &r.TbHourly, &r.QsiSeries, &r.TsiSeries,
                                              &r.TsbSeries, &r.QLayerSeries})
                fn(*series);
            for (S_Var_WandBereich &section : r.Sections)
                for (S_Var_BereichSubSchicht &sub : section.SubLayers)
                    fn(sub.TStore);
        }));
    }
}

// Needs the list as CollectBoundaryElements filled it, since LinkedIndex is a position in it. A
// link can only be made invalid here, not valid again: among 3 elements an index of 3 fails, and
// so does index 1 on element 1. The names of all broken links are returned.
std::vector<std::string> CheckBoundaryLinks(std::vector<S_Var_BT_ErdBT *> &pointers) {
    std::vector<std::string> broken;
    for (std::size_t i = 0; i < pointers.size(); ++i) {
        S_Var_BT_ErdBT &r = *pointers[i];
        if (r.BoundKind != BoundLinked)
            continue;
        if (r.LinkedIndex < 0 || static_cast<std::size_t>(r.LinkedIndex) >= pointers.size() ||
            static_cast<std::size_t>(r.LinkedIndex) == i)
            r.LinkValid = 0;
        if (!r.LinkValid)
            broken.push_back(r.Name);
    }
    return broken;
}

void ShowBoundaryResultsInEditors(kv::TreeNode *zoneNode, TVariantData *) {
    kv::TreeNode *folder = BoundaryFolderOf(zoneNode);
    // An editor that holds no changes was shown its element whole, results and all, by the
    // refresh of the zone's open editors: a second walk of its hours would show the same.
    for (std::size_t i = 0; i < folder->Count(); ++i)
        if (IErdBTEditor *editor = ErdAt(folder->Item(i)).OpenEditor();
            editor && editor->IsModified())
            editor->ShowResults();
}

// Reads into a temporary first, so a failed load throws before the element is allocated. The node
// is set after reading; until then the pending link has no siblings to look at.
std::unique_ptr<TTreeElement> NewErdBTFromFile(kv::TreeNode *node) {
    TData_ErdBT temporary;
    temporary.ReadFromList(ReaderElementName);
    auto element = std::make_unique<TData_ErdBT>(temporary);
    element->OwnNode = node;
    return element;
}

std::unique_ptr<TTreeElement> NewErdBTData() { return std::make_unique<TData_ErdBT>(); }

std::unique_ptr<TTreeElement> NewErdBTFolderFromFile(kv::TreeNode *node) {
    return ReadFolderHead<TVarFolder_ErdBT>(node);
}

// Gives each kind two factories, one for an empty element and one that reads from the file. It
// also registers the reset that sets the copy counter back to 1.
void RegisterErdBTKinds() {
    RegisterElementKind(
        NT_BoundaryFolder,
        []() -> std::unique_ptr<TTreeElement> { return std::make_unique<TVarFolder_ErdBT>(); },
        [](kv::TreeNode *node) { return NewErdBTFolderFromFile(node); });
    RegisterElementKind(
        NT_BoundaryElement, [] { return NewErdBTData(); },
        [](kv::TreeNode *node) { return NewErdBTFromFile(node); });
    kwdeps::RegisterCopyCounterReset(&ResetErdBTCopyCounter);
}

// Leaves out the same six series as CollectBoundaryElements and those of the sections, so the copy
// holds the inputs without the hourly data.
TData_ErdBT InputsOf(TData_ErdBT &element) {
    return kv::CopyWithoutSeries(element, [](TData_ErdBT &e, auto fn) {
        S_Var_BT_ErdBT &r = e.Data;
        for (std::vector<Real> *s :
             {&r.TbFile, &r.TbHourly, &r.QsiSeries, &r.TsiSeries, &r.TsbSeries, &r.QLayerSeries})
            fn(*s);
        ForEachSectionSeries(r.Sections, fn);
    });
}
