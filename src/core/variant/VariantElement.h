#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Text.h"
#include "core/platform/MessageList.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantRecord.h"

// The element of one building variant: general data, simulation and climate settings as typed,
// the file marks, the check counters and the numeric record rebuilt by Calculate.
class TVariantData : public TTreeElement {
public:
    std::string NAME;
    std::string COMM;
    std::string OBJECT, STREET, NO, ZIP, LOCATION;
    std::string DATE;
    int STARTD = 0, STOPD = 0;
    int STARTM = 0, STOPM = 0;
    int TSTEP = 0;
    int ITER = 0;
    unsigned char CHKITER = 0;
    std::string NITER;
    unsigned char CHKSZ = 0;
    unsigned char CHKLW = 0;
    unsigned char CHKDINVDI = 0;
    unsigned char CHKTSKY = 0;
    int CALCTSKY = 0;
    int CALCTAMB = 0;
    std::string E_LW, E_SKY;
    std::string HRE, HRI;
    unsigned char USER_LOC = 0;
    std::string TRYORT;
    std::string LONG, LAT, L0;
    int REGION = 0;
    std::string TEMULT, TEADD;
    std::string IDIRMULT, IDIFMULT, IDIRADD, IDIFADD;
    std::string GROUNDREF;
    unsigned char FIX_RH = 0;
    std::string HUMIDITY;
    unsigned char FIX_SPEED = 0;
    std::string WINDSPEED;
    std::string EXT_FILE;
    int ExtColumnCount = 0;
    int ExtHeaderLines = 0;
    std::array<std::string, MaxExtColumns> ExtColumnTitles{};
    unsigned char CHK_TE = 0;
    unsigned char CHK_RAD = 0;
    int TSKY_FILE = 0, TAMB_FILE = 0, TE_FILE = 0, IDIR_FILE = 0, IDIF_FILE = 0;
    unsigned char ClimateMissing = 0;
    // Why the climate is missing, as the load said it (file not found with its path, or the
    // reader's own message); empty while the climate is there.
    std::string ClimateProblem;
    unsigned char NoExtFile = 0;
    unsigned char ExtFileChanged = 0;
    int ErrorCount = 0, WarningCount = 0, NoteCount = 0;
    // The message list as the variant's last run or update pass left it (check and report).
    kv::MessageSnapshot PassMessages;
    // The inputs the valid results come from (kv::NoteResultInputs); empty: none.
    std::string ResultInputs;
    // The commit in which the results were last found to come from the inputs as they stand
    // (kv::InputCommit); 0: none.
    std::uint64_t InputsFoundIn = 0;
    S_Variant_Data VarData;
    kv::STRVECTOR_T Remarks;
    kv::TreeNode *VariantNode = nullptr;

    TVariantData();
    // The copy with node: every member of the source, then the node; no editor.
    TVariantData(const TVariantData &source, kv::TreeNode *node);
    TVariantData(const TVariantData &) = default;
    TVariantData &operator=(const TVariantData &) = default;
    ~TVariantData() override = default;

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
    // The range checks of the settings a run reads, with the window's labels; the location rows
    // only with `location`. A text that is no number is named by its key.
    void CheckSettingRanges(bool &valid, TTextList &messages, bool location) const;
    void CloseForm() override;
    void ChildrenChanged() override;
    void Calculate(kv::TreeNode *node) override;
    void PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                       const TTextList &list) override;
};

// The readers' template: every VARIANT block is read into it and every new variant is a copy.
extern TVariantData VariantTemplate;
// Copy number of the next pasted variant.
extern int VariantCopyCounter;
// Number of open variant windows.
extern std::uint16_t OpenVariantWindows;

TVariantData *AsVariantData(TTreeElement *element);
TVariantData *FindVariantData(kv::TreeNode *node);
kv::TreeNode *FindVariantNode(kv::TreeNode *node);
std::string GetVariantName(kv::TreeNode *node);
void RefreshVariantNode(kv::TreeNode *node);
void ResetCopyCounters();
// The ChildCreate of the project node type: reads the rest of a pasted VARIANT block.
TTreeElement *NewVariantFromTemplate(kv::TreeNode *node);

// The update pass of a variant. The engine installs the real run entry; until then the update
// pass converts the variant's settings (what exists of a pass so far).
using RunVariantSimulationHook = void (*)(kv::TreeNode *variantNode, bool run);
void SetRunVariantSimulationHook(RunVariantSimulationHook hook);
void CallRunVariantSimulation(kv::TreeNode *variantNode, bool run);

// Converts the variant's text settings into its numeric record (see the record's rules).
void TransferSimSettings(TVariantData &variant, S_Variant_Data &record);

// The outdoor temperature of every hour of the variant's climate year; 0 where there is none
// (no variant, or no climate accepted yet).
std::vector<Real> VariantOutdoorTemperatures(const TVariantData *variant);
