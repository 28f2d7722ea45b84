#pragma once
// The external opaque element: a wall or roof between a zone and the outside air, made of wall
// sections of ordered layers, with its windows as child nodes. Inputs are kept as typed; the
// simulation record is rebuilt from them by UpdateNumericData and CalculateBTopak.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/opaque/OpaqueRecord.h"
#include "core/platform/EditorWindow.h"
#include "core/tree/TreeElement.h"
#include "core/tree/Walls.h"

class TBTopak;

// What the core needs of the opaque element's editor beyond every editor's protocol. The GUI's
// editor implements it; the core only calls it.
class IOpakEditor : public kv::IEditorWindow {
public:
    // Takes the controls into the element's texts and sections.
    virtual void StoreToElement(TBTopak &element) = 0;
    // Shows the element's texts and sections in the controls.
    virtual void LoadFromElement(TBTopak &element) = 0;
    // The refresh of every control that depends on another input.
    virtual void UpdateForm() = 0;
    // Redraws the result pages from the element's record.
    virtual void ShowResults() = 0;
    // Refills the list of the element's windows.
    virtual void FillWindowGrid() = 0;
};

// The editor class name of the opaque element.
inline constexpr const char *OpakEditorClass = "TFormVarBTopak";
// The parent kind code of an element in a folder of external opaque elements.
inline constexpr int OpakParentKind = 2;

class TBTopak : public TTreeElement {
public:
    std::string NAME;
    std::string COMM;
    std::int32_t ORIENT = 0;
    std::int32_t SLOPE = 0;
    std::string DEG_ORIENT;
    std::string DEG_SLOPE;
    std::string FSKY;
    std::string HSI;
    std::string HSE;
    std::string AI;
    std::string AE;
    std::string EPSI;
    std::string EPSE;
    std::uint8_t EXT_HSE = 0;
    std::int32_t COLFILE = 0;
    std::int32_t ROTLAY = 0;
    std::string L;
    std::string H;
    std::uint8_t HORIZ = 0;
    std::uint8_t HDIR = 0;
    std::string FS_DH;
    // Distance and height of the horizon obstruction of sector k = 1 to 8: FS_Dh[k-1], FS_Hh[k-1].
    std::array<std::string, 8> FS_Dh;
    std::array<std::string, 8> FS_Hh;
    std::uint8_t OVERH = 0;
    std::string FS_OP, FS_Oa, FS_Ob1, FS_Ob2;
    std::uint8_t SIDEW = 0;
    std::string FS_SP1, FS_Sa1, FS_Sa11, FS_Sb1;
    std::string FS_SP2, FS_Sa2, FS_Sa22, FS_Sb2;
    std::int32_t GL_NORM = 0;
    std::int32_t GL_RG = 0;
    std::string GL_HSI, GL_HSE;
    std::string GL_T_Ti, GL_T_Ta, GL_T_Phii, GL_T_Phia;
    std::string GL_Tt, GL_Vt;
    std::string GL_V_Phi, GL_V_To, GL_V_T;
    std::int32_t iBereich = 0; // RANGE: the wall section selected in the editor
    std::uint8_t SaveSchichtTemp = 0;
    std::vector<TWand> Walls;
    S_Var_BT_opak Data;
    kv::TreeNode *OwnNode = nullptr;

    // Empty texts and one wall section without layers.
    TBTopak();
    TBTopak(const TBTopak &) = default;
    TBTopak &operator=(const TBTopak &) = default;
    ~TBTopak() override = default;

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

    int AnzahlBereiche() const { return static_cast<int>(Walls.size()); }

    // Converts the texts and sections into the record's inputs, all or nothing: throws
    // OpakConversionError at the first text that is not a number and leaves the record as it was.
    void UpdateNumericData();
    // The total area of the unlocked windows below the node.
    Real WindowAreaSum(kv::TreeNode *node);
    // Gives every further section the thickness texts of the first section.
    void CopyLayerThicknesses();
    // The folder node the element stands in; kind := 2.
    kv::TreeNode *FindParentNode(kv::TreeNode *node, int &kind);
    // Applies a pending replacement of a layer material, clears the program lock and passes the
    // layer-temperature option to the record.
    void ReplaceLayerMaterial(TVariantData *variant, int kind);
    // The element's open editor as the opaque editor, or none.
    IOpakEditor *OpenEditor() const;
};

// A number text of the element that does not convert.
struct OpakConversionError {
    std::string Text;
};

// Names of pasted elements: "(" + counter + ")" after the block's NAME. Starts at 1 and is set
// back to 1 whenever a project tree window is created (ResetOpakCopyCounter).
extern std::int32_t OpakCopyCounter;
void ResetOpakCopyCounter();
// Open opaque editors; a fifth is refused.
extern std::uint16_t OpakFormCount;

// The child factory of the folder for nodes of type 200: reads the block at the reader's position
// under the reader's current name.
std::unique_ptr<TTreeElement> CreateOpakElement(kv::TreeNode *node);
// A new element in its constructed state: the prototype of a folder's new children.
std::unique_ptr<TTreeElement> NewOpakElement();

// The area of one window element, or none when the element is not a window. The window kind
// installs its own; until then the area expression of a window's block text is evaluated.
using OpakWindowAreaProvider = std::function<std::optional<Real>(TTreeElement &window)>;
void SetOpakWindowAreaProvider(OpakWindowAreaProvider provider);

// The text of the failed-recalculation warning of an element.
std::string OpakNotRecalculatedText(const std::string &name);
