// The inner element's and its folder's tree protocol, factories and the engine's entry points.
#include "core/inner/InnerElement.h"

#include "core/base/SeriesCopy.h"
#include "core/opaque/SectionSeries.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/tree/EditorSlot.h"
#include "core/tree/KeywordTableDeps.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/PastedElement.h"
#include "core/tree/Reader.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneBlock.h"

std::int32_t InnenBTCopyCounter = 1;
std::uint16_t InnenBTFormCount = 0;

namespace {
constexpr const char *InnerModule = "SrcSim\\UForm_InnenBT";

// Returns the first direct child of the zone whose element is the folder of inner elements. A
// missing zone node and a zone without such a folder both end in the assertion, reported with the
// caller's text.
kv::TreeNode *InnerFolderOf(kv::TreeNode *zoneNode, const char *assertion) {
    if (zoneNode)
        for (std::size_t i = 0; i < zoneNode->Count(); ++i)
            if (dynamic_cast<TData_SpBT *>(NodeElement(zoneNode->Item(i))))
                return zoneNode->Item(i);
    kv::FatalAssert(assertion, InnerModule, 0);
    return nullptr;
}

// For nodes below the folder, where an element of another type breaks the tree's structure and is
// reported by the assertion.
TData_InnenBT &InnerAt(kv::TreeNode *node) {
    auto *element = dynamic_cast<TData_InnenBT *>(NodeElement(node));
    if (!element)
        kv::FatalAssert("InnenBT_BT", InnerModule, 0);
    return *element;
}

} // namespace

void ResetInnenBTCopyCounter() { InnenBTCopyCounter = 1; }

// Starts with one empty wall, as the element's block holds exactly one.
TData_InnenBT::TData_InnenBT() : Walls(1) {}

// Null when no editor is open or the open one is of another class, so callers test the result.
IInnenBTEditor *TData_InnenBT::OpenEditor() const { return dynamic_cast<IInnenBTEditor *>(Editor); }

// Kinds 0 and 2 bring the layers' materials up to date from the request's variant and then refresh
// an open editor, in that order, so that it shows the replaced materials. Kind 3 goes to the
// common handler; other kinds are ignored.
void TData_InnenBT::Service(TServiceRequest &request) {
    if (request.Kind == 0 || request.Kind == 2) {
        ReplaceLayerMaterialInnenBT(*this, request.Variant);
        if (IInnenBTEditor *editor = OpenEditor())
            editor->UpdateInfo();
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

bool TData_InnenBT::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == InnenBTEditorClass;
}

kv::IEditorWindow *TData_InnenBT::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    // Opens a window while the count is 0 to 3; from 4 on the caller gets null instead of a
    // window.
    if (InnenBTFormCount > 3)
        return nullptr;
    return kv::MakeEditorWindow(InnenBTEditorClass, owner, *this, node);
}

// The conversion follows the store at once, so that the record matches the texts just taken over.
// A text that is no number makes it throw InnenBTConversionError.
void TData_InnenBT::GetData(kv::IEditorWindow *window) {
    EditorBehind<IInnenBTEditor>(window, InnerModule).StoreToElement(*this);
    ConvertInnenBTWall(*this);
}

void TData_InnenBT::PutData(kv::IEditorWindow *window) {
    IInnenBTEditor &editor = EditorBehind<IInnenBTEditor>(window, InnerModule);
    editor.LoadFromElement(*this);
    editor.UpdateInfo();
    editor.ShowResults();
}

// The check is handed a copy of the inputs without the series, so the editor's unconfirmed values
// are not tried out on the element itself.
bool TData_InnenBT::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    return EditorInputsValid<IInnenBTEditor, TData_InnenBT, InnenBTConversionError>(
        window, messages, InnerModule, InputsOf(*this));
}

void TData_InnenBT::CloseForm() { CloseEditorIn(Editor); }

// Rebuilds the record from the input texts, prepares it with the variant and then calculates the
// children. A locked element keeps its previous numbers, and refused inputs end the call before
// the preparation and before the children.
void TData_InnenBT::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    TVariantData *variant = FindVariantData(node);
    if (!variant)
        kv::FatalAssert("TheVariant", InnerModule, 0);
    // A run never uses numbers that do not follow from the inputs.
    if (!ConvertCheckedInputs<InnenBTConversionError>(
            SimData, Name, "Internal Element",
            [this](bool &valid, TTextList &findings) { CheckData(valid, findings); },
            [this] { ConvertInnenBTWall(*this); }))
        return;
    // The calculation uses the inputs stored in the element, so changes still waiting in an open
    // editor are not part of it.
    WarnOfUnconfirmedEditor(OpenEditor(), "WARNING:");
    CalculateInnenBT(SimData, node, *variant);
    CalculateChildren(node);
}

void TData_InnenBT::PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                                  const TTextList &list) {
    PastedElementKind kind;
    kind.BlockType = kind.NodeType = NT_InnerElement;
    kind.BlockKeyword = "Internal_ELEMENT";
    kind.Image = 9;
    kind.CopyCounter = &InnenBTCopyCounter;
    // The reader is not told of the pasted node: the inner element has no children to expand.
    kind.TellsReader = false;
    kind.Create = [](kv::TreeNode *node) { return CreateInnenBTElement(node); };
    // The layers' materials are looked up only now, since the variant is found from the pasted
    // node. The cast holds because Create above makes nothing but inner elements.
    kind.Finish = [](kv::TreeNode *node, TTreeElement &created) {
        ReplaceLayerMaterialInnenBT(static_cast<TData_InnenBT &>(created), FindVariantData(node));
    };
    PasteElementFromList(nameWord, target, list, kind);
}

void TData_SpBT::Service(TServiceRequest &request) {
    if (request.Kind == 0 || request.Kind == 2) {
        // The folder's own program lock is cleared before the request goes down to the inner
        // elements.
        ClearProgramLock();
        ServiceChildren(OwnNode, request);
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

// Accepts 0 to 12, both included. It only ever sets valid to false, so the caller has to start
// with true.
void TData_SpBT::CheckData(bool &valid, TTextList &messages) {
    if (SELECT < 0 || SELECT > 12) {
        valid = false;
        messages.push_back("*  Sel.  :  \r\nInvalid Input! (Minimum = 0 / Maximum = 12)\r\n");
    }
}

// The folder has no numbers of its own to compute: it checks its selection and passes the
// calculation to its children. With SELECT at 13, for instance, none of them is recalculated and a
// warning names the folder.
void TData_SpBT::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    bool valid = true;
    TTextList findings;
    CheckData(valid, findings);
    if (!valid) {
        AddMessage(kv::MessageKindWarning,
                   "WARNING !\tINTERNAL: " + NAME + " not recalculated (invalid input)");
        return;
    }
    if (!FindVariantData(node))
        kv::FatalAssert("vd", "SrcSim\\UForm_SpBT", 0);
    CalculateChildren(node);
}

void TData_SpBT::ChildrenChanged() {
    // The states refreshed, the inner elements computed and the variant's update pass are one walk
    // over the tree: it holds the program's work, the events let through between its pieces find
    // the program busy.
    const kv::EventsBetweenPieces walk;
    RefreshSpBTStates(OwnNode);
    // With the results to be kept, only the states are refreshed; neither the inner elements nor
    // the variant are calculated.
    if (kv::KeepResults(OwnNode))
        return;
    Calculate(OwnNode);
    if (kv::TreeNode *variantNode = FindVariantNode(OwnNode))
        CallRunVariantSimulation(variantNode, false);
}

// Sends the folder two requests in turn: kind 2 with the variant, which reaches the inner elements
// and renews their materials, then kind 3 with code 5, which the common handler takes.
void RefreshSpBTStates(kv::TreeNode *node) {
    auto *folder = dynamic_cast<TData_SpBT *>(NodeElement(node));
    if (!folder)
        kv::FatalAssert("pSpBT", "SrcSim\\UForm_SpBT", 0);
    TServiceRequest refresh;
    refresh.Kind = 2;
    refresh.Variant = FindVariantData(node);
    refresh.TargetNode = node;
    folder->Service(refresh);
    TServiceRequest images;
    images.Kind = 3;
    images.Code = 5;
    images.OriginNode = node;
    folder->Service(images);
    kv::PieceOfWorkDone();
}

// Appends a copy and a pointer for each unlocked element in the same step, so equal positions mean
// the same element if both lists start at equal length. Of three elements with the second locked,
// two entries are added to each. The pointers lead into the tree's elements and hold only as long
// as those exist.
void CollectInnenBTElements(std::vector<S_Var_BT_InnenBT> &copies,
                            std::vector<S_Var_BT_InnenBT *> &references, kv::TreeNode *zoneNode) {
    kv::TreeNode *folder = InnerFolderOf(zoneNode, "pFolderNode");
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        TData_InnenBT &e = InnerAt(folder->Item(i));
        if (e.IsAnyLock())
            continue;
        references.push_back(&e.SimData);
        // The check and the totals read the element's inputs: the last run's results in every
        // copy would hold them twice while the next run reserves its own.
        copies.push_back(kv::CopyWithoutSeries(e.SimData, [](S_Var_BT_InnenBT &r, auto fn) {
            // The series to leave out: five of the record, and the stored temperatures of each
            // sublayer. A series added to the record has to be named here and in InputsOf, or its
            // values are copied along.
            for (std::vector<Real> *series : {&r.Qabs1, &r.Qabs2, &r.Tsi1, &r.Tsi2, &r.Qlayer})
                fn(*series);
            for (S_Var_WandBereich &section : r.Sections)
                for (S_Var_BereichSubSchicht &sub : section.SubLayers)
                    fn(sub.TStore);
        }));
    }
}

void UpdateInnenBTResults(kv::TreeNode *zoneNode, TVariantData *) {
    kv::TreeNode *folder = InnerFolderOf(zoneNode, "pFolderSPMassen");
    // An editor that holds no changes was shown its element whole, results and all, by the
    // refresh of the zone's open editors: a second walk of its hours would show the same.
    for (std::size_t i = 0; i < folder->Count(); ++i)
        if (IInnenBTEditor *editor = InnerAt(folder->Item(i)).OpenEditor();
            editor && editor->IsModified())
            editor->ShowResults();
}

std::unique_ptr<TTreeElement> CreateInnenBTElement(kv::TreeNode *node) {
    // Read into a local first: an exception from the reader leaves before the element is created.
    // The node is not part of the block and is set afterwards.
    TData_InnenBT temporary;
    temporary.ReadFromList(ReaderElementName);
    auto element = std::make_unique<TData_InnenBT>(temporary);
    element->OwnNode = node;
    return element;
}

std::unique_ptr<TTreeElement> NewInnenBTData() { return std::make_unique<TData_InnenBT>(); }

// The inner element is registered with two factories, an empty one and one that reads from the
// current block. The folder is reached through the zone's child reader instead.
void RegisterInnenBTKinds() {
    RegisterElementKind(
        NT_InnerElement, [] { return NewInnenBTData(); },
        [](kv::TreeNode *node) { return CreateInnenBTElement(node); });
    SetZoneChildReader(NT_SpBTFolder, &ReadSpBTNode);
    kwdeps::RegisterCopyCounterReset(&ResetInnenBTCopyCounter);
}

void UnregisterInnenBTKinds() {
    UnregisterElementKind(NT_InnerElement);
    // Null takes the folder's reader out again.
    SetZoneChildReader(NT_SpBTFolder, nullptr);
}

TData_InnenBT InputsOf(TData_InnenBT &element) {
    return kv::CopyWithoutSeries(element, [](TData_InnenBT &e, auto fn) {
        S_Var_BT_InnenBT &r = e.SimData;
        for (std::vector<Real> *s : {&r.Qabs1, &r.Qabs2, &r.Tsi1, &r.Tsi2, &r.Qlayer})
            fn(*s);
        // Covers the series inside the sections; those of the record itself are named above.
        ForEachSectionSeries(r.Sections, fn);
    });
}
