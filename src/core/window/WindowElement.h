#pragma once
// The window: the transparent element that sits under an external opaque element. Inputs are
// kept as typed; the record is rebuilt from them by UpdateNumericData and CalculateBTWindow.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/base/Schedule.h"
#include "core/platform/EditorWindow.h"
#include "core/tree/TreeElement.h"
#include "core/window/WindowRecord.h"

class TBTWindow;

// What a pane can be: its thickness [mm] and its thermal conductance 1/R [W/m²K] (a glass pane of
// 1 mm has about 1000).
inline constexpr Real MaxPaneThickness = 100;
inline constexpr Real MaxPaneConductance = 100000;

// One line of the external-shading schedule: hours, days, weeks, Fe (Value1) and Re (Value2).
using TDataTTwin = TScheduleLine;

// What the core needs of the window's editor; the GUI implements it.
class IWindowEditor : public kv::IEditorWindow {
public:
    virtual void StoreToElement(TBTWindow &element) = 0;
    virtual void LoadFromElement(TBTWindow &element) = 0;
    // The schedule grid's rows as schedule lines.
    virtual std::vector<TDataTTwin> GridToScheduleLines() = 0;
    virtual void UpdateForm() = 0;
    virtual void ShowResults() = 0;
    // Shows the wall's orientation or slope unless the window keeps its own; answers whether the
    // window keeps its own (chkOrientDiff ticked).
    virtual bool SetOrientation(int index, const std::string &degrees) = 0;
    virtual bool SetSlope(int index, const std::string &degrees) = 0;
};

inline constexpr const char *WindowEditorClass = "TFormVarBTtrans";
inline constexpr const char *WindowModule = "UVarBTtrans";

// Rows of the optical table.
enum WindowOpticalRow : int {
    OptTRN = 0,
    OptREF_F,
    OptREF_B,
    OptABS1,
    OptABS2,
    OptABS3,
    OptTRNvis,
    OptREF_Fvis,
    OptREF_Bvis,
    OptRowCount
};
using WindowOpticalTexts = std::array<std::array<std::string, 11>, OptRowCount>;
// The project file's key of each row of the optical table.
inline constexpr const char *WindowOpticalKeys[OptRowCount] = {
    "TRN", "REF_F", "REF_B", "ABS1", "ABS2", "ABS3", "TRNvis", "REF_Fvis", "REF_Bvis"};

class TBTWindow : public TTreeElement {
public:
    std::string NAME, COMM, AREA, FSI, UGLAS, GGLAS, UFRM, FFRM, HSI, HSE;
    std::uint8_t EXT_HSE = 0;
    std::int32_t CHOICE = 0;
    std::uint8_t ORDIFF = 0;
    std::int32_t ORIENT = 0;
    std::int32_t SLOPE = 0;
    std::string DEG_ORIENT, DEG_SLOPE, FSKY;
    std::uint8_t FIX_AI = 0;
    std::string DEG_AI, G_NAME, WIN_ID;
    std::int32_t NPANE = 0;
    std::array<std::string, 3> D, RINV, EF, EB; // D1..D3, 1/R1..1/R3, eF1..eF3, eB1..eB3
    std::array<std::string, 2> D_GAP, GAS_GAP, COND_GAP;
    std::uint8_t USER_OP = 0;
    std::uint8_t FIX_U = 0;
    WindowOpticalTexts OPT;
    std::uint8_t CHK_RADDIN = 0;
    std::string COMM_FC;
    std::int32_t CHO_FS = 0;
    std::int32_t COLFILE = 0;
    std::int32_t COLFILE_RE = 0;
    std::string FS_EXT, RE_EXT, FSIMAX, RSIMAX, IMAX, IMIN, TMAX, L, H;
    std::uint8_t HORIZ = 0, HDIR = 0;
    std::string FS_DH;
    std::array<std::string, 16> FS_Hor; // FS_Dh1, FS_Hh1, ..., FS_Dh8, FS_Hh8
    std::uint8_t OVERH = 0;
    std::string FS_OP, FS_Oa, FS_Ob1, FS_Ob2;
    std::uint8_t SIDEW = 0;
    std::string FS_SP1, FS_Sa1, FS_Sa11, FS_Sb1, FS_SP2, FS_Sa2, FS_Sa22, FS_Sb2;
    std::vector<TDataTTwin> TT;
    kv::TreeNode *OwnNode = nullptr;
    S_Var_BT_trans Data;

    TBTWindow() { HasEditor = 1; }
    explicit TBTWindow(S_Var_BT_trans::WithoutSeries tag) : Data(tag) { HasEditor = 1; }
    TBTWindow(const TBTWindow &) = default;
    TBTWindow &operator=(const TBTWindow &) = default;
    ~TBTWindow() override = default;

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

    // The kind code of the window's place (0: under an external opaque element); stops the
    // program when the node is elsewhere.
    int FindParentNode(kv::TreeNode *node);
    void InheritOrientation(int index, const std::string &degrees);
    void InheritSlope(int index, const std::string &degrees);
    // The evaluated AREA; 0 after the box "Invalid Window Area !".
    Real WindowArea();
    // Converts the texts into the record. All or nothing: throws WindowConversionError at the
    // first text that is not a number (or not a whole number) and leaves the record unchanged.
    void UpdateNumericData();
    // The checks of CheckData. With `boxes` (the editor's OK) a schedule shading without a line
    // is told in its own box; without (a recalculation) it is one more finding.
    void CheckInputs(bool &valid, TTextList &messages, bool boxes);
    void CheckSchedule(bool &valid, TTextList &messages, bool boxes = true);
    // Negative overhang and fin distances beyond the window's size, as the editor limits them.
    void CheckProjectionDistances(bool &valid, TTextList &messages) const;
    void AdjustShadingInput(kv::TreeNode *node);
    void ReadScheduleLines();
    IWindowEditor *OpenEditor() const;

    // The orientation and slope the window runs with. One that follows its wall (ORDIFF 0)
    // takes the wall's whatever its own lines hold: the editors copy the wall's into them, a
    // file need not have them.
    struct Direction {
        std::int32_t Orient = 0, Slope = 0;
        std::string DegOrient, DegSlope;
    };
    Direction RunDirection() const;
};

// The window with its inputs, without the series its preparation and run gathered (an editor's
// working copy); the window keeps its own.
TBTWindow InputsOf(TBTWindow &window);

struct WindowConversionError {
    std::string Text;
};

extern std::int32_t WindowCopyCounter;
extern std::uint16_t OpenWindowEditorCount;
void ResetWindowCopyCounter();

std::unique_ptr<TTreeElement> NewWindowElement();
// Reads the body of a TRANS_ELEMENT block at the reader's position (after NAME and EXPND).
std::unique_ptr<TTreeElement> CreateWindowElement(kv::TreeNode *node);
// Registers the kind, the window area for the opaque element and the glazing check group.
void RegisterWindowKind();
void UnregisterWindowKind();
struct PlausibilityCall;
class CheckReport;
void CheckGlazingElementGroup(const PlausibilityCall &call, CheckReport &report);

// The text of the failed-recalculation warning.
std::string WindowNotRecalculatedText(const std::string &name);
// The finding of a schedule shading without a readable line, as a recalculation lists it.
inline constexpr const char *WindowScheduleWithoutLinesText =
    "*  External Shading: Schedule:  No Line(s) defined!";
// Table D: the thresholds of the sunscreen control for a zone type (1, 2) and azimuth; empty for
// type 0.
std::string SunscreenThreshold(int zoneType, int azimuth);
