#pragma once
// The ground element: a layered element of a zone whose outer face sees the ground or another
// boundary, and its folder (one per zone). Inputs are kept as typed; the record is rebuilt from
// them by ErdBTToNumeric and CalculateErdBT.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ground/GroundRecord.h"
#include "core/opaque/LayeredPreparation.h"
#include "core/platform/EditorWindow.h"
#include "core/tree/ElementIdentity.h"
#include "core/tree/TreeElement.h"
#include "core/tree/Walls.h"

class TData_ErdBT;
class TVariantData;

// What the core needs of the ground element's editor beyond every editor's protocol.
class IErdBTEditor : public kv::IEditorWindow {
public:
    virtual void StoreToElement(TData_ErdBT &element) = 0;
    virtual void LoadFromElement(TData_ErdBT &element) = 0;
    virtual void UpdateInfo() = 0;
    virtual void ShowResults() = 0;
};

inline constexpr const char *ErdBTEditorClass = "TForm_ErdBT";

class TData_ErdBT : public TTreeElement {
public:
    std::string NAME;
    std::string BTNAME;
    std::string COMM;
    std::int32_t BOUND = 0;
    std::int32_t TC_BOUND = 0;
    std::string HSI, HSE, AI, AE, EPSI;
    std::int32_t TSEL = 0;
    std::string TESET, M1, M2, B1, B2, FX;
    std::string TBOUND, TAMPL, TPHASE, DGROUND, KGROUND, RGROUND, CGROUND;
    std::int32_t COLFILE = 0;
    std::string TZMEAN, WWALL, P_PERI, K_PERI, D_PERI, H_PERI;
    std::int32_t iActBereich = 0; // RANGE
    std::uint8_t SaveSchichtTemp = 0;
    std::int32_t ROTLAY = 0;
    std::vector<TWand> Walls;
    S_Var_BT_ErdBT Data;
    kv::TreeNode *OwnNode = nullptr;
    // Kind 12: the linked element is held by its identity, so locking a sibling re-points nothing
    // and a linked element deleted or cut since is no longer found; TC_BOUND is its position
    // among the unlocked siblings when written. Resolved from TC_BOUND the first time it is
    // needed after a read.
    ElementIdentity Identity;
    std::uint64_t LinkedId = 0;
    bool LinkPending = true;

    TData_ErdBT();
    TData_ErdBT(const TData_ErdBT &) = default;
    TData_ErdBT &operator=(const TData_ErdBT &) = default;
    ~TData_ErdBT() override = default;

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *window) override;
    kv::IEditorWindow *MakeDialog(TFElementeTree *owner, kv::TreeNode *node) override;
    void GetData(kv::IEditorWindow *window) override;
    void PutData(kv::IEditorWindow *window) override;
    std::string GetName() override { return NAME; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    void WriteToList(TTextList &list, int depth) override;
    bool DialogValidData(TTextList &messages, kv::IEditorWindow *window) override;
    void CheckData(bool &valid, TTextList &messages) override;
    void ReadFromList(const std::string &name) override;
    void CloseForm() override;
    void Calculate(kv::TreeNode *node) override;
    void PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                       const TTextList &list) override;
    virtual void ReadWalls();

    int AnzahlBereicheBP() const { return static_cast<int>(Walls.size()); }
    void CopyFirstSectionThicknessesBP();
    IErdBTEditor *OpenEditor() const;
    // The linked element's node (kind 12), resolving TC_BOUND after a read; nullptr for none,
    // also when the linked element is no longer in the folder.
    kv::TreeNode *Linked();
    // Links to the sibling of the given identity; 0 links anew from TC_BOUND when next needed.
    void LinkTo(std::uint64_t identity);
    // TC_BOUND as written: the linked node's position among the unlocked elements of the folder;
    // -1 for a kind-12 element whose linked element is gone.
    std::int32_t LinkedPosition();
};

// A number text of the element that does not convert.
struct ErdBTConversionError {
    std::string Text;
};

class TVarFolder_ErdBT : public TTreeElement {
public:
    kv::TreeNode *OwnNode = nullptr;

    TVarFolder_ErdBT() { HasEditor = 0; }
    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *) override { return false; }
    kv::IEditorWindow *MakeDialog(TFElementeTree *, kv::TreeNode *) override { return nullptr; }
    std::string GetName() override { return "BOUNDARY-Element"; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    using TTreeElement::WriteToList;
    void CloseForm() override {}
    void ChildrenChanged() override;
    void Calculate(kv::TreeNode *node) override;
};

extern std::int32_t ErdBTCopyCounter;
extern std::uint16_t ErdBTFormCount;
void ResetErdBTCopyCounter();

// Rebuilds the record's inputs from the texts; throws ErdBTConversionError at the first text
// that is not a number.
void ErdBTToNumeric(TData_ErdBT &element);
// The element with its inputs, without the series its preparation and run gathered (an editor's
// working copy); the element keeps its own.
TData_ErdBT InputsOf(TData_ErdBT &element);

// What the preparation reads of the variant and zone.
struct ErdBTContext {
    LayeredContext Layered;
};
ErdBTContext ErdBTContextOf(TVariantData &variant, kv::TreeNode *node);

// Prepares the record for a run (resistances, effective capacity, sublayers, hourly boundary
// temperatures). Messages about the external file go to the message list.
void CalculateErdBT(S_Var_BT_ErdBT &record, const ErdBTContext &context);
void CalculateErdBT(S_Var_BT_ErdBT &record, TVariantData &variant, kv::TreeNode *node);
// A run's reading of the external data file at its START: the tempered layers' gains and the
// boundary temperature again, where the element takes them, with the findings of that reading
// (the run's check names them; no message line).
void ReadExtColumnsErdBT(S_Var_BT_ErdBT &record, const ErdBTContext &context);

void ReplaceLayerMaterialErdBT(TData_ErdBT &element, TVariantData *variant);

// The unlocked ground elements of the zone in tree order (the list TC_BOUND indexes).
void CollectBoundaryElements(std::vector<S_Var_BT_ErdBT> &copies,
                             std::vector<S_Var_BT_ErdBT *> &pointers, kv::TreeNode *zoneNode);
// Checks every kind-12 link of the collected list: an index outside it or the element itself
// clears LinkValid. Answers the names of the broken ones.
std::vector<std::string> CheckBoundaryLinks(std::vector<S_Var_BT_ErdBT *> &pointers);
// A pass's results in the zone's open boundary editors that hold changes not taken over (those
// that hold none were refreshed whole).
void ShowBoundaryResultsInEditors(kv::TreeNode *zoneNode, TVariantData *variant);

std::unique_ptr<TTreeElement> NewErdBTFromFile(kv::TreeNode *node);
std::unique_ptr<TTreeElement> NewErdBTData();
std::unique_ptr<TTreeElement> NewErdBTFolderFromFile(kv::TreeNode *node);

// Registers the folder (106) and the element (204).
void RegisterErdBTKinds();
