// The element between zones and its folder: tree protocol, zone identities, factories and the
// engine's entry points.
#include "core/adjacent/AdjacentElement.h"
#include "core/adjacent/AdjWindow.h"
#include "core/tree/FolderHead.h"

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
#include "core/zone/ZoneElement.h"

// Shared by all pasted elements: PasteFromList hands its address to the paste, and
// ResetBTadjCopyCounter puts it back to 1.
std::int32_t BTadjCopyCounter = 1;
// Handed to MakeEditorWithinLimit, which limits the open editors of this kind across all elements.
std::uint16_t BTadjFormCount = 0;

namespace {
constexpr const char *AdjWallModule = "SrcSim\\UForm_AdjWall";

// Finds the first child of the variant that holds a TFolder_adj. Callers use the result without
// testing it, so a missing folder is treated as a program error and not as an empty answer.
kv::TreeNode *AdjFolderOf(kv::TreeNode *variantNode) {
    if (variantNode)
        for (std::size_t i = 0; i < variantNode->Count(); ++i)
            if (dynamic_cast<TFolder_adj *>(NodeElement(variantNode->Item(i))))
                return variantNode->Item(i);
    kv::FatalAssert("pADJfolder", AdjWallModule, 0);
    return nullptr;
}

TBTadj &AdjAt(kv::TreeNode *node) {
    auto *e = dynamic_cast<TBTadj *>(NodeElement(node));
    if (!e)
        kv::FatalAssert("adjBT", AdjWallModule, 0);
    return *e;
}

// Every zone of the variant (locked ones included) and the active ones, in tree order.
struct ZoneLists {
    std::vector<TData_Zone *> All;
    std::vector<TData_Zone *> Active;
};

// A null variant gives two empty lists, with which every lookup by identifier or index finds
// nothing.
ZoneLists ZonesOf(kv::TreeNode *variantNode) {
    ZoneLists z;
    if (!variantNode)
        return z;
    for (std::size_t i = 0; i < variantNode->Count(); ++i)
        if (auto *zone = dynamic_cast<TData_Zone *>(NodeElement(variantNode->Item(i))))
            z.All.push_back(zone);
    CollectUnlockedZones(z.Active, variantNode);
    return z;
}

// The position counts active zones only, the same numbering ZONE1, ZONE2 and the record's zone
// numbers use. With zones A, B, C and B locked, C is at 1 and B gives -1.
int ActivePosition(const ZoneLists &z, const std::string &id) {
    for (std::size_t i = 0; i < z.Active.size(); ++i)
        if (z.Active[i]->ZONE_ID == id)
            return static_cast<int>(i);
    return -1;
}

// Searches the locked zones too, so that locking a zone does not make a wall lose its identifier
// and adopt another neighbour.
bool NamesAZone(const ZoneLists &z, const std::string &id) {
    for (const TData_Zone *zone : z.All)
        if (zone->ZONE_ID == id)
            return true;
    return false;
}

// One side: the identifier wins when it names a zone; one naming none adopts the zone at the
// index. False when neither gives a zone.
bool ResolveSide(const ZoneLists &z, std::string &id, std::int32_t &index) {
    if (id != "NONE" && NamesAZone(z, id)) {
        const int position = ActivePosition(z, id);
        // A locked zone is named but has no active position. The index then keeps its old value
        // and the side still counts as resolved.
        if (position >= 0)
            index = position;
        return true;
    }
    // The identifier is overwritten here, so from now on the side follows this zone even if the
    // order of the zones changes.
    if (index >= 0 && static_cast<std::size_t>(index) < z.Active.size()) {
        id = z.Active[static_cast<std::size_t>(index)]->ZONE_ID;
        return true;
    }
    return false;
}

} // namespace

void ResetBTadjCopyCounter() { BTadjCopyCounter = 1; }

// An element starts with one section, as the file format requires at least one.
TBTadj::TBTadj() : Walls(1) {}

IBTadjEditor *TBTadj::OpenEditor() const { return dynamic_cast<IBTadjEditor *>(Editor); }

// Brings identifiers and indexes of both sides into line with the variant's present zones. Outside
// a variant nothing is changed and the answer is false.
bool TBTadj::ResolveByIdentity() {
    kv::TreeNode *variantNode = OwnNode ? FindVariantNode(OwnNode) : nullptr;
    if (!variantNode)
        return false;
    const ZoneLists z = ZonesOf(variantNode);
    // Both sides are resolved before the results are combined; a call inside the && would leave
    // the second side untouched whenever the first fails.
    const bool first = ResolveSide(z, IDZ_1, ZONE1);
    const bool second = ResolveSide(z, IDZ_2, ZONE2);
    return first && second;
}

// Rebuilds the text from nothing for the sides flagged as missing. With NAMEZ1 "Hall", NAMEZ2
// "NONE" and IDZ_2 "Z7", both flags give "Hall, Z7"; with neither flag the text ends empty.
void TBTadj::NoteMissingZones(bool first, bool second) {
    // By the name the user knows the zone by; an element written without one, by its identifier.
    const auto shown = [](const std::string &name, const std::string &id) {
        return name.empty() || name == "NONE" ? id : name;
    };
    MissingZones.clear();
    if (first)
        MissingZones = shown(NAMEZ1, IDZ_1);
    if (second)
        MissingZones += (MissingZones.empty() ? "" : ", ") + shown(NAMEZ2, IDZ_2);
}

// Gives the identifier of the active zone at the index, or "NONE" when the index is out of range
// or the element stands in no variant.
std::string ZoneIdOfIndex(const TBTadj &element, int index) {
    kv::TreeNode *variantNode = element.OwnNode ? FindVariantNode(element.OwnNode) : nullptr;
    const ZoneLists z = ZonesOf(variantNode);
    if (index < 0 || static_cast<std::size_t>(index) >= z.Active.size())
        return "NONE";
    return z.Active[static_cast<std::size_t>(index)]->ZONE_ID;
}

bool ZoneIdNamesAZone(const TBTadj &element, const std::string &id) {
    kv::TreeNode *variantNode = element.OwnNode ? FindVariantNode(element.OwnNode) : nullptr;
    return id != "NONE" && NamesAZone(ZonesOf(variantNode), id);
}

// Kinds 0 and 1 renew the layer materials from the request's variant, and do so before the editor
// is refreshed so that it shows the new values; the children follow. Kind 3 is left to
// HandleService, and other kinds do nothing.
void TBTadj::Service(TServiceRequest &request) {
    if (!OwnNode)
        kv::FatalAssert("pTreeNode", AdjWallModule, 0);
    if (request.Kind == 0 || request.Kind == 1) {
        ReplaceLayerMaterial(request.Variant);
        if (IBTadjEditor *editor = OpenEditor())
            editor->UpdateForm();
        ServiceChildren(request.TargetNode ? request.TargetNode : OwnNode, request);
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

bool TBTadj::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == BTadjEditorClass;
}

kv::IEditorWindow *TBTadj::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    return MakeEditorWithinLimit(BTadjFormCount, BTadjEditorClass, owner, *this, node);
}

// Takes over the window's texts, then derives the numbers from them, so BTadjToNumeric has to stay
// last. It can throw BTadjConversionError, and by then the texts are already stored.
void TBTadj::GetData(kv::IEditorWindow *window) {
    EditorBehind<IBTadjEditor>(window, AdjWallModule).StoreToElement(*this);
    // The zones the window shows are the user's now.
    MissingZones.clear();
    CopyFirstSectionThicknesses(*this);
    BTadjToNumeric(*this);
}

void TBTadj::PutData(kv::IEditorWindow *window) {
    PutElementToEditor<IBTadjEditor>(window, *this, AdjWallModule);
}

// Tries an OK on a copy without the hourly series, so neither the element nor its results change
// whatever the outcome.
bool TBTadj::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    if (!dynamic_cast<IBTadjEditor *>(window))
        kv::FatalAssert("pDialog", AdjWallModule, 0);
    // What an OK would store: a control the user left as shown stores the element's own value.
    TBTadj temporary = InputsOf(*this);
    // The copy must not pass for the owner of the open window while GetData and the checks work on
    // it.
    temporary.Editor = nullptr;
    try {
        temporary.GetData(window);
    } catch (const BTadjConversionError &) {
        // The checks report the text.
    }
    bool valid = true;
    temporary.CheckData(valid, messages);
    // Every coupling line must convert, whatever the mode: a line that does not would stop the
    // next recalculation.
    if (valid)
        for (const TDataTTcoup &line : temporary.Lines)
            if (!kv::ToScheduleNumLine(line, CouplingShape)) {
                messages.push_back("*  Interzonal Air Coupling: Schedule-Line  :  \r\n\r\n"
                                   "Unacceptable input");
                valid = false;
                // One message is enough; further bad lines would repeat the same text.
                break;
            }
    return valid;
}

void TBTadj::CloseForm() { CloseEditorIn(Editor); }

// The editor collects its window nodes again before the parent is told, so its list is current
// when the parent reacts.
void TBTadj::ChildrenChanged() {
    if (IBTadjEditor *editor = OpenEditor())
        editor->CollectWindowNodes();
    NotifyParent(OwnNode);
}

// Checks, converts and calculates the element, then its children. When the inputs are refused, the
// function returns before CalculateChildren, so the windows in this wall are not calculated
// either.
void TBTadj::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    TVariantData *variant = FindVariantData(node);
    if (!variant)
        kv::FatalAssert("TheVariant", AdjWallModule, 0);
    // The check runs on the texts first, so a value that is no number is named by its key.
    if (!ConvertCheckedInputs<BTadjConversionError>(
            Data, NAME, "Adjacent Element",
            [this](bool &valid, TTextList &findings) {
                CheckBTadjForRecalculation(*this, valid, findings);
            },
            [this] { BTadjToNumeric(*this); }))
        return;
    CalculateBTadj(Data, *variant, this, node);
    CalculateChildren(node);
}

// Describes this kind of element to the general paste routine, which does the work. The block type
// and the node type are the same here.
void TBTadj::PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                           const TTextList &list) {
    PastedElementKind kind;
    kind.BlockType = kind.NodeType = NT_AdjElement;
    kind.BlockKeyword = "ADJOPAK_ELEMENT";
    kind.Image = 14;
    kind.CopyCounter = &BTadjCopyCounter;
    kind.Create = [](kv::TreeNode *node) { return CreateBTadjElement(node); };
    kind.CompleteRecord = [](TNodeDescr &record) {
        record.Prototype = CreateElementForFolderType(NT_AdjElement);
    };
    // The target may be another variant. Identifiers unknown there adopt the zones at the stored
    // indexes, and the layers take their materials from that variant.
    kind.Finish = [](kv::TreeNode *node, TTreeElement &created) {
        auto &adj = static_cast<TBTadj &>(created);
        adj.ResolveByIdentity();
        adj.ReplaceLayerMaterial(FindVariantData(node));
    };
    PasteElementFromList(nameWord, target, list, kind);
}

// Kind 0 lifts the folder's program lock before the request goes down to the elements. Kind 1 has
// no branch here, unlike in the element's own Service.
void TFolder_adj::Service(TServiceRequest &request) {
    if (request.Kind == 0) {
        ClearProgramLock();
        ServiceChildren(request.TargetNode ? request.TargetNode : OwnNode, request);
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

void TFolder_adj::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    CalculateChildren(node);
}

void TFolder_adj::ChildrenChanged() {
    // The states refreshed, the elements computed and the variant's update pass are one walk over
    // the tree: it holds the program's work, the events let through between its pieces find the
    // program busy.
    const kv::EventsBetweenPieces walk;
    TServiceRequest images;
    images.Kind = 3;
    images.Code = 5;
    images.OriginNode = OwnNode;
    Service(images);
    kv::PieceOfWorkDone();
    // With results to be kept, only the states are refreshed; neither the elements nor the variant
    // are computed.
    if (kv::KeepResults(OwnNode))
        return;
    // The elements come before the variant's run, which works on the records they prepare.
    Calculate(OwnNode);
    if (kv::TreeNode *variantNode = FindVariantNode(OwnNode))
        CallRunVariantSimulation(variantNode, false);
}

// Returns the unlocked elements in folder order with their records' zone numbers set for this run.
// The pointers refer to elements owned by the tree and hold only while those nodes exist.
std::vector<TBTadj *> CollectAdjacentElements(kv::TreeNode *variantNode) {
    std::vector<TBTadj *> elements;
    kv::TreeNode *folder = AdjFolderOf(variantNode);
    const ZoneLists z = ZonesOf(variantNode);
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        TBTadj &e = AdjAt(folder->Item(i));
        if (e.IsAnyLock())
            continue;
        // Resolving comes first because it may replace an identifier, and the positions below are
        // looked up by identifier. A side at a locked zone gets -1 in the record, although ZONE1
        // or ZONE2 keeps its old index.
        e.ResolveByIdentity();
        e.Data.Zone1 = ActivePosition(z, e.IDZ_1);
        e.Data.Zone2 = ActivePosition(z, e.IDZ_2);
        elements.push_back(&e);
    }
    return elements;
}

namespace {

// Lends a record's hourly series (flows, results, layer temperatures) to a holder while it lives,
// so that a copy of the record made meanwhile leaves them out.
class SeriesSetAside {
public:
    // Swapping exchanges buffers without copying a value. The pointers reach into the record's
    // sections and sublayers, so neither vector may be resized while this object lives, or the
    // destructor would write through dangling pointers.
    explicit SeriesSetAside(S_ADJ_BT_opak &r) {
        for (std::vector<Real> *s : {&r.Flow12, &r.Flow21, &r.Qabs1, &r.Qabs2, &r.Ts1, &r.Ts2,
                                     &r.Qc12, &r.Qc21, &r.QLayer, &r.Qsol, &r.Qto2})
            series.push_back(s);
        for (S_ADJ_WandBereich &section : r.Sections)
            for (S_Var_BereichSubSchicht &sub : section.SubLayers)
                series.push_back(&sub.TStore);
        held.resize(series.size());
        for (std::size_t i = 0; i < series.size(); ++i)
            held[i].swap(*series[i]);
    }
    // Also runs when the copying throws, so the record gets its series back in either case.
    ~SeriesSetAside() {
        for (std::size_t i = 0; i < series.size(); ++i)
            held[i].swap(*series[i]);
    }
    // A copy would swap the same series a second time on destruction and undo the return.
    SeriesSetAside(const SeriesSetAside &) = delete;
    SeriesSetAside &operator=(const SeriesSetAside &) = delete;

private:
    std::vector<std::vector<Real> *> series;
    std::vector<std::vector<Real>> held;
};

} // namespace

// Appends, for each element, a pointer to the live record and a copy of it without series, in the
// same order. Neither list is cleared first.
void CollectZoneAdjacentElements(const std::vector<TBTadj *> &elements,
                                 std::vector<S_ADJ_BT_opak> &copies,
                                 std::vector<S_ADJ_BT_opak *> &pointers) {
    for (TBTadj *e : elements) {
        pointers.push_back(&e->Data);
        {
            // The check and the totals read the element's inputs; a year of flows and results in
            // every copy would make the pass's memory grow with the elements of each zone.
            const SeriesSetAside aside(e->Data);
            // The inner scope ends right after the copy, which returns the series to the element
            // before anything else uses it.
            copies.push_back(e->Data);
        }
        kv::TreeNode *wallNode = e->OwnNode;
        for (std::size_t j = 0; wallNode && j < wallNode->Count(); ++j) {
            auto *window = dynamic_cast<TADJWindow *>(NodeElement(wallNode->Item(j)));
            // Unlocked windows with refused input are noted on the copy just made, not on the live
            // record, so the notes do not pile up in the element from pass to pass.
            if (window && !window->IsAnyLock() && !window->Data.InvalidInput.empty())
                copies.back().RefusedWindows.push_back({window->NAME, window->Data.InvalidInput});
        }
    }
}

// Goes through all elements and windows, locked ones too, and refreshes those with an open editor.
void ShowAdjacentResultsInEditors(kv::TreeNode *variantNode, TVariantData *) {
    kv::TreeNode *folder = AdjFolderOf(variantNode);
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        kv::TreeNode *wallNode = folder->Item(i);
        if (IBTadjEditor *editor = AdjAt(wallNode).OpenEditor())
            editor->ShowResults();
        for (std::size_t j = 0; j < wallNode->Count(); ++j)
            if (auto *window = dynamic_cast<TADJWindow *>(NodeElement(wallNode->Item(j))))
                if (IADJWindowEditor *editor = window->OpenEditor())
                    editor->ShowResults();
    }
}

// Reads into a local first, so an error thrown while reading passes to the caller and no
// half-filled element is returned. The name comes from ReaderElementName, which the reader must
// have set before the call.
std::unique_ptr<TTreeElement> CreateBTadjElement(kv::TreeNode *node) {
    TBTadj temporary;
    temporary.OwnNode = node;
    temporary.ReadFromList(ReaderElementName);
    auto element = std::make_unique<TBTadj>(temporary);
    element->OwnNode = node;
    return element;
}

std::unique_ptr<TTreeElement> NewBTadjData() { return std::make_unique<TBTadj>(); }

std::unique_ptr<TTreeElement> CreateAdjFolder(kv::TreeNode *node) {
    return ReadFolderHead<TFolder_adj>(node);
}

// Each kind gets two factories: one for an empty element and one that reads it from the list being
// loaded. The element types must be registered before a project with such nodes is read.
void RegisterBTadjKinds() {
    RegisterElementKind(
        NT_AdjFolder,
        []() -> std::unique_ptr<TTreeElement> { return std::make_unique<TFolder_adj>(); },
        [](kv::TreeNode *node) { return CreateAdjFolder(node); });
    RegisterElementKind(
        NT_AdjElement, [] { return NewBTadjData(); },
        [](kv::TreeNode *node) { return CreateBTadjElement(node); });
    kwdeps::RegisterCopyCounterReset(&ResetBTadjCopyCounter);
}

void UnregisterBTadjKinds() {
    UnregisterElementKind(NT_AdjFolder);
    UnregisterElementKind(NT_AdjElement);
}

// Names the same series as SeriesSetAside. An hourly series added to the record has to be entered
// in both places, or a year of values travels with each copy of the inputs.
TBTadj InputsOf(TBTadj &element) {
    return kv::CopyWithoutSeries(element, [](TBTadj &e, auto fn) {
        S_ADJ_BT_opak &r = e.Data;
        for (std::vector<Real> *s : {&r.Flow12, &r.Flow21, &r.Qabs1, &r.Qabs2, &r.Ts1, &r.Ts2,
                                     &r.Qc12, &r.Qc21, &r.QLayer, &r.Qsol, &r.Qto2})
            fn(*s);
        ForEachSectionSeries(r.Sections, fn);
    });
}
