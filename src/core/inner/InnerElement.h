#pragma once
// The inner element (a wall, floor or ceiling wholly inside one zone) and the zone's folder of
// inner elements.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/inner/InnerRecord.h"
#include "core/opaque/LayeredPreparation.h"
#include "core/platform/EditorWindow.h"
#include "core/tree/TreeElement.h"
#include "core/tree/Walls.h"

class TData_InnenBT;
class TData_SpBT;
class TVariantData;

class IInnenBTEditor : public kv::IEditorWindow {
public:
    virtual void StoreToElement(TData_InnenBT &element) = 0;
    virtual void LoadFromElement(TData_InnenBT &element) = 0;
    virtual void UpdateInfo() = 0;
    virtual void ShowResults() = 0;
};

inline constexpr const char *InnenBTEditorClass = "TForm_InnenBT";

class TData_InnenBT : public TTreeElement {
public:
    std::string Name;
    std::string Comment;
    std::string Hsi1, Hsi2, Fs1, Fs2, Eps1, Eps2;
    std::int32_t Range = 0;
    std::uint8_t SaveLayerTemps = 0;
    std::int32_t RotLay = 0;
    std::vector<TWand> Walls;
    S_Var_BT_InnenBT SimData;
    kv::TreeNode *OwnNode = nullptr;

    TData_InnenBT();
    TData_InnenBT(const TData_InnenBT &) = default;
    TData_InnenBT &operator=(const TData_InnenBT &) = default;
    ~TData_InnenBT() override = default;

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *window) override;
    kv::IEditorWindow *MakeDialog(TFElementeTree *owner, kv::TreeNode *node) override;
    void GetData(kv::IEditorWindow *window) override;
    void PutData(kv::IEditorWindow *window) override;
    std::string GetName() override { return Name; }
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

    IInnenBTEditor *OpenEditor() const;
};

struct InnenBTConversionError {
    std::string Text;
};

class TData_SpBT : public TTreeElement {
public:
    std::string NAME;
    std::int32_t SELECT = 0;
    kv::TreeNode *OwnNode = nullptr;

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *) override { return false; }
    kv::IEditorWindow *MakeDialog(TFElementeTree *, kv::TreeNode *) override { return nullptr; }
    std::string GetName() override { return NAME; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    void WriteToList(TTextList &list, int depth) override;
    void CheckData(bool &valid, TTextList &messages) override;
    void CloseForm() override {}
    void ChildrenChanged() override;
    void Calculate(kv::TreeNode *node) override;
    void PasteFromList(const std::string &, kv::TreeNode *, const TTextList &) override {}
};

extern std::int32_t InnenBTCopyCounter;
extern std::uint16_t InnenBTFormCount;
void ResetInnenBTCopyCounter();

// Rebuilds the record's inputs; throws InnenBTConversionError at a text that is no number.
void ConvertInnenBTWall(TData_InnenBT &element);
// The element with its inputs, without the series its preparation and run gathered (an editor's
// working copy); the element keeps its own.
TData_InnenBT InputsOf(TData_InnenBT &element);
// Prepares the record: resistance, both faces' effective capacity, sublayers and their series.
void CalculateInnenBT(S_Var_BT_InnenBT &record, const LayeredContext &context);
void CalculateInnenBT(S_Var_BT_InnenBT &record, kv::TreeNode *node, TVariantData &variant);
// What the preparation of the element at `node` reads of the variant and its zone.
LayeredContext InnenBTContextOf(TVariantData &variant, kv::TreeNode *node);
// A run's reading of the external data file at its START: the tempered and forced layers' values
// again, where the element takes them, with the findings of that reading.
void ReadExtColumnsInnenBT(S_Var_BT_InnenBT &record, const LayeredContext &context);
void ReplaceLayerMaterialInnenBT(TData_InnenBT &element, TVariantData *variant);

void CollectInnenBTElements(std::vector<S_Var_BT_InnenBT> &copies,
                            std::vector<S_Var_BT_InnenBT *> &references, kv::TreeNode *zoneNode);
// A pass's results in the zone's open internal-element editors that hold changes not taken over
// (those that hold none were refreshed whole).
void UpdateInnenBTResults(kv::TreeNode *zoneNode, TVariantData *variant);

// Reads one NODE_SpBT block below the node on top of the reader's stack.
void ReadSpBTNode();
void RefreshSpBTStates(kv::TreeNode *node);
std::unique_ptr<TTreeElement> CreateInnenBTElement(kv::TreeNode *node);
std::unique_ptr<TTreeElement> NewInnenBTData();

// Registers the inner element (205) and the zone's reader of its folder.
void RegisterInnenBTKinds();
void UnregisterInnenBTKinds();
