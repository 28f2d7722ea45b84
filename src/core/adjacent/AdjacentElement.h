#pragma once
// The opaque element between two zones of a variant and the variant's folder of them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/adjacent/AdjacentRecord.h"
#include "core/opaque/LayeredPreparation.h"
#include "core/platform/EditorWindow.h"
#include "core/project/ProjectElement.h"
#include "core/tree/TreeElement.h"
#include "core/tree/Walls.h"

class TBTadj;
class TVariantData;

using TDataTTcoup = TScheduleLine;
inline constexpr TScheduleShape CouplingShape = ScheduleTwoValuesRemark;

class IBTadjEditor : public kv::IEditorWindow {
public:
    virtual void StoreToElement(TBTadj &element) = 0;
    virtual void LoadFromElement(TBTadj &element) = 0;
    virtual void UpdateForm() = 0;
    virtual void ShowResults() = 0;
    virtual void CollectWindowNodes() = 0;
};

inline constexpr const char *BTadjEditorClass = "TFormBTAdj";

class TBTadj : public TTreeElement, public IAdjZoneRefs {
public:
    std::string NAME, COMM;
    std::string HSI, HSE, AI, AE, EPS1, EPS2;
    std::int32_t ZONE1 = 0, ZONE2 = 0;
    std::string IDZ_1 = "NONE", IDZ_2 = "NONE";
    std::string NAMEZ1 = "NONE", NAMEZ2 = "NONE";
    // The zones the element named that the variant does not hold, as the element last knew
    // them, until the user's OK gives it zones again; never stored.
    std::string MissingZones;
    std::int32_t ORIENT = 0, SLOPE = 0;
    std::int32_t iBereich = 0;
    std::int32_t CHOICE = 0;
    std::string MFLOW12, MFLOW21;
    std::int32_t CFILE12 = 0, CFILE21 = 0;
    std::uint8_t SaveSchichtTemp = 0;
    std::int32_t ROTLAY = 0;
    std::vector<TDataTTcoup> Lines;
    std::vector<TWand> Walls;
    S_ADJ_BT_opak Data;
    kv::TreeNode *OwnNode = nullptr;

    TBTadj();
    TBTadj(const TBTadj &) = default;
    TBTadj &operator=(const TBTadj &) = default;
    ~TBTadj() override = default;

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
    void ChildrenChanged() override;
    void Calculate(kv::TreeNode *node) override;
    void PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                       const TTextList &list) override;
    virtual void ReadWalls();

    // The zone references: the stored identifiers name the zones; the indexes follow them.
    std::string AdjName() const override { return NAME; }
    int Zone1() const override { return ZONE1; }
    int Zone2() const override { return ZONE2; }
    std::string IdZone1() const override { return IDZ_1; }
    std::string IdZone2() const override { return IDZ_2; }
    void SetZones(int zone1, int zone2) override { ZONE1 = zone1, ZONE2 = zone2; }
    void SetZoneIds(const std::string &id1, const std::string &id2) override {
        IDZ_1 = id1, IDZ_2 = id2;
    }
    bool ResolveByIdentity() override;
    void NoteMissingZones(bool first, bool second) override;

    int AnzahlBereiche() const { return static_cast<int>(Walls.size()); }
    void ReplaceLayerMaterial(TVariantData *variant);
    IBTadjEditor *OpenEditor() const;
};

struct BTadjConversionError {
    std::string Text;
};

class TFolder_adj : public TTreeElement {
public:
    kv::TreeNode *OwnNode = nullptr;

    TFolder_adj() { HasEditor = 0; }
    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *) override { return false; }
    kv::IEditorWindow *MakeDialog(TFElementeTree *, kv::TreeNode *) override { return nullptr; }
    std::string GetName() override { return "Adjacent Element"; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    using TTreeElement::WriteToList;
    void CloseForm() override {}
    void ChildrenChanged() override;
    void Calculate(kv::TreeNode *node) override;
};

extern std::int32_t BTadjCopyCounter;
extern std::uint16_t BTadjFormCount;
void ResetBTadjCopyCounter();

void CheckCouplingSchedule(TBTadj &element, bool &valid, TTextList &messages);
// The checks a recalculation needs, without the editor's boxes: every input in range and every
// coupling line a line of numbers (a reversed range covers no hour and harms no number).
void CheckBTadjForRecalculation(TBTadj &element, bool &valid, TTextList &messages);
void BTadjToNumeric(TBTadj &element);
void CopyFirstSectionThicknesses(TBTadj &element);
// The element with its inputs, without the series its preparation and run gathered (an editor's
// working copy); the element keeps its own.
TBTadj InputsOf(TBTadj &element);

// What the preparation reads of the variant.
struct AdjContext {
    LayeredContext Layered;
    bool DaylightSaving = false;
};
AdjContext AdjContextOf(TVariantData &variant, kv::TreeNode *node);
// Prepares the record: sections, both faces' capacity and the hourly coupling flows. A problem
// with the external file leaves zeros there, clears ValuesValid and writes one message line.
void CalculateBTadj(S_ADJ_BT_opak &record, const AdjContext &context);
void CalculateBTadj(S_ADJ_BT_opak &record, TVariantData &variant, TBTadj *element,
                    kv::TreeNode *node);
// A run's reading of the external data file at its START: the tempered layers' gains and the
// coupling flows again, where the element takes them, with the findings of that reading (the
// run's check names them; no box, no message line).
void ReadExtColumnsBTadj(S_ADJ_BT_opak &record, const AdjContext &context);

// The identifier of the active zone at the index in the element's variant; "NONE" for none.
std::string ZoneIdOfIndex(const TBTadj &element, int index);
// Whether the identifier names a zone of the element's variant, locked ones included.
bool ZoneIdNamesAZone(const TBTadj &element, const std::string &id);

// The unlocked elements between zones of the variant in tree order, their zone positions re-read
// from the identities of the zones they join.
std::vector<TBTadj *> CollectAdjacentElements(kv::TreeNode *variantNode);
// A zone's share of them: their records, and copies for the zone's check and totals that leave
// out the hourly series (coupling flows, results, layer temperatures).
void CollectZoneAdjacentElements(const std::vector<TBTadj *> &elements,
                                 std::vector<S_ADJ_BT_opak> &copies,
                                 std::vector<S_ADJ_BT_opak *> &pointers);
// After a run: the open editors of the variant's walls between zones and of their windows show
// its results.
void ShowAdjacentResultsInEditors(kv::TreeNode *variantNode, TVariantData *variant);

std::unique_ptr<TTreeElement> CreateBTadjElement(kv::TreeNode *node);
std::unique_ptr<TTreeElement> NewBTadjData();
std::unique_ptr<TTreeElement> CreateAdjFolder(kv::TreeNode *node);

void RegisterBTadjKinds();
void UnregisterBTadjKinds();
