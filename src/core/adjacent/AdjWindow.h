#pragma once
// The window set into an element between two zones: inputs as typed, the numeric record rebuilt
// from them, the block, the checks and the hooks through which its wall and its editor reach it.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/base/Schedule.h"
#include "core/platform/EditorWindow.h"
#include "core/tree/TreeElement.h"

class TADJWindow;
class TVariantData;

// What the core needs of the editor of a window between zones; the GUI implements it.
class IADJWindowEditor : public kv::IEditorWindow {
public:
    virtual void StoreToElement(TADJWindow &element) = 0;
    virtual void LoadFromElement(TADJWindow &element) = 0;
    virtual void UpdateForm() = 0;
    virtual void ShowResults() = 0;
    // Shows the wall's orientation or slope unless the window keeps its own; answers whether the
    // window keeps its own (the editor's check box is ticked).
    virtual bool SetOrientation(int index) = 0;
    virtual bool SetSlope(int index) = 0;
};

inline constexpr const char *ADJWindowEditorClass = "TFormWinAdj";

// The largest glazing U-value the model of a window between zones takes: a larger one runs as
// this (beyond 1 / (Rsi + Rse) = 5.88 the glazing has no resistance of its own left anyway).
inline constexpr Real AdjGlazingUMax = 6.0L;
inline constexpr const char *AdjGlazingUMaxText = "6.0";

// Rows of the optical table: total transmission, reflection front and back, absorption of the
// three panes; columns 0, 10, ... 90 degrees and the hemispherical value.
inline constexpr std::size_t ADJOpticalRows = 6;
inline constexpr std::size_t ADJOpticalColumns = 11;
using ADJOpticalTexts = std::array<std::array<std::string, ADJOpticalColumns>, ADJOpticalRows>;

struct S_ADJtrans {
    std::string Name;
    Real Area = 0;
    Real Fsi = 0;
    Real UGlas = 0;
    Real GGlas = 0;
    Real UFrame = 0;
    Real FrameShare = 0; // %
    std::int32_t Choice = 0;
    std::int32_t Orient = 0;
    std::int32_t Slope = 0;
    std::int32_t Panes = 0;
    // The findings of the window's check when its last recalculation was refused; the numbers
    // are then those of the last accepted inputs.
    std::vector<std::string> InvalidInput;
    // One value per time step of the last run: the glazing's surface temperatures towards zone 1
    // and zone 2, the heat passing from zone 1 to zone 2 through glazing and frame (W, what the
    // window hands zone 2), and the zones' sun falling on the glazing (W, both faces).
    std::vector<Real> Ts1, Ts2, Q12, Qsol;
};

class TADJWindow : public TTreeElement {
public:
    std::string NAME, COMM, AREA, FSI, UGLAS, GGLAS, UFRM, FFRM;
    std::int32_t CHOICE = 0;
    std::uint8_t ORDIFF = 0;
    std::int32_t ORIENT = 0;
    std::int32_t SLOPE = 0;
    // In memory only: the editor's shading inputs and the chosen library glazing.
    std::int32_t SHADING = 0;
    std::string FS_EXT, FS_MAX, IMAX;
    std::vector<TScheduleLine> TT; // the shading timetable: bounds and the shading factor
    std::string G_NAME, WIN_ID;
    std::int32_t NPANE = 0;
    ADJOpticalTexts OPT;
    S_ADJtrans Data;
    kv::TreeNode *OwnNode = nullptr;

    TADJWindow();
    TADJWindow(const TADJWindow &) = default;
    TADJWindow &operator=(const TADJWindow &) = default;
    ~TADJWindow() override = default;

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

    IADJWindowEditor *OpenEditor() const;
};

struct ADJWindowConversionError {
    std::string Text;
};

extern std::int32_t ADJWindowCopyCounter;
extern std::uint16_t ADJWindowFormCount;
void ResetADJWindowCopyCounter();

// Rebuilds the record from the inputs, all or nothing: a text that is not a number throws
// ADJWindowConversionError and leaves the record as it was. An area expression that cannot be
// evaluated keeps the previous area (the checks report it).
void ADJWindowToNumeric(TADJWindow &window);
// The checks a recalculation needs: the stored inputs only (the editor's shading and optical
// inputs are not part of the block).
void CheckADJWindowForRecalculation(TADJWindow &window, bool &valid, TTextList &messages);
// The wall's orientation or slope list index handed to the window (unless it keeps its own).
void SetWindowOrientation(TADJWindow &window, int index);
void SetWindowSlope(TADJWindow &window, int index);
// The wall's orientation and slope handed to every window below its node (its editor's accept).
void PropagateToWindows(kv::TreeNode *wallNode);
// The window area the wall gives up to its unlocked windows (their current area texts).
Real ADJWindowAreaOf(kv::TreeNode *wallNode);

// Drops the series of the last run (a recalculation, and a new run before it stores its own).
void ClearADJWindowResults(S_ADJtrans &record);

// Hooks of the run preparation.
void ClearADJWindowProgramLock(TTreeElement &element);
void RefreshADJWindowForm(IADJWindowEditor *editor);
void ShowADJWindowResults(IADJWindowEditor *editor, kv::TreeNode *node);

std::unique_ptr<TTreeElement> NewADJWindowData();
std::unique_ptr<TTreeElement> CreateADJWindowElement(kv::TreeNode *node);

void RegisterADJWindowKind();
void UnregisterADJWindowKind();
