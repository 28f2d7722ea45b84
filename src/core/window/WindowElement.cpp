// The window's tree protocol, factories and services to its opaque element.
#include "core/window/WindowElement.h"

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/SeriesCopy.h"
#include "core/base/Text.h"
#include "core/check/PlausibilityCheck.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueFolder.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/EditorSlot.h"
#include "core/tree/KeywordTableDeps.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/PastedElement.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowHourlySeries.h"
#include "core/window/WindowPreparation.h"

// PasteFromList hands out the address of this counter, and the reset registered in
// RegisterWindowKind sets it back to 1.
std::int32_t WindowCopyCounter = 1;
std::uint16_t OpenWindowEditorCount = 0;

void ResetWindowCopyCounter() { WindowCopyCounter = 1; }

std::string WindowNotRecalculatedText(const std::string &name) {
    return "WARNING !\tWindow: " + name + " not recalculated (invalid input)";
}

// Null means either that no editor is open or that the open one is not a window editor, so callers
// have to test the result.
IWindowEditor *TBTWindow::OpenEditor() const { return dynamic_cast<IWindowEditor *>(Editor); }

// The direct parent is the opaque element, so the folder that proves the place is one level
// further up. A null node or a missing ancestor ends in the same assertion. The 0 returned is the
// kind that Calculate passes on to CalculateBTWindow.
int TBTWindow::FindParentNode(kv::TreeNode *node) {
    kv::TreeNode *parent = node ? node->Parent() : nullptr;
    kv::TreeNode *grand = parent ? parent->Parent() : nullptr;
    if (!grand || !dynamic_cast<TVarFolder_opak *>(NodeElement(grand)))
        kv::FatalAssert("0", WindowModule, 0);
    return 0;
}

void TBTWindow::Service(TServiceRequest &request) {
    if (!OwnNode)
        kv::FatalAssert("pThisNode", WindowModule, 0);
    FindParentNode(OwnNode);
    // The inputs are adjusted before the form is refreshed, so that an open editor shows the
    // adjusted state. Kinds other than 0, 1 and 3 do nothing beyond the check of the place.
    if (request.Kind == 0 || request.Kind == 1) {
        AdjustShadingInput(OwnNode);
        if (IWindowEditor *editor = OpenEditor())
            editor->UpdateForm();
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

bool TBTWindow::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == WindowEditorClass;
}

kv::IEditorWindow *TBTWindow::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    return MakeEditorWithinLimit(OpenWindowEditorCount, WindowEditorClass, owner, *this, node);
}

void TBTWindow::GetData(kv::IEditorWindow *window) {
    IWindowEditor &editor = EditorBehind<IWindowEditor>(window, WindowModule);
    editor.StoreToElement(*this);
    // The schedule lines come from the grid separately and have to be in TT before the conversion
    // below reads them.
    TT = editor.GridToScheduleLines();
    try {
        UpdateNumericData();
    } catch (const WindowConversionError &) {
        // The check reports the text; the recalculation refuses to run on it.
    }
}

void TBTWindow::PutData(kv::IEditorWindow *window) {
    PutElementToEditor<IWindowEditor>(window, *this, WindowModule);
}

void TBTWindow::CloseForm() {
    if (!Editor || !DialogGood(Editor))
        return;
    kv::IEditorWindow *editor = Editor;
    // The pointer is cleared before the window closes, so that a call coming back into this
    // element during Close finds no editor and does not close it twice.
    Editor = nullptr;
    editor->Close();
}

namespace {

// The wall's orientation or slope into the window unless the window keeps its own: an open
// editor tells from its tick box (confirmed or not), else ORDIFF does.
void TakeFromWall(TBTWindow &window, bool (IWindowEditor::*showInEditor)(int, const std::string &),
                  std::int32_t &index, std::string &degreesText, int wallIndex,
                  const std::string &degrees) {
    // With an editor open its answer decides, not ORDIFF. The call also makes the editor show the
    // wall's value, so it is more than a query. The member pointer lets orientation and slope
    // share this one path.
    IWindowEditor *editor = window.OpenEditor();
    const bool keepsOwn = editor ? (editor->*showInEditor)(wallIndex, degrees) : window.ORDIFF != 0;
    if (!keepsOwn) {
        index = wallIndex;
        degreesText = degrees;
    }
}

} // namespace

void TBTWindow::InheritOrientation(int index, const std::string &degrees) {
    TakeFromWall(*this, &IWindowEditor::SetOrientation, ORIENT, DEG_ORIENT, index, degrees);
}

void TBTWindow::InheritSlope(int index, const std::string &degrees) {
    const auto slope = kv::ParseInt(degrees);
    // A slope text that does not parse counts as not vertical.
    if ((!slope || *slope != 90) && ORDIFF == 0 && (HORIZ || OVERH || SIDEW)) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "Horizontal-, overhang-, and sidewing shading will be ignored "
                                   "\r\nwhen using non-perpendicular orientations!  \r\n \r\n"
                                   "Check element: " +
                                       NAME,
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        // The inputs themselves are cleared, not just the record: a wall tilted from 90 to 60 and
        // back to 90 leaves the three shadings off until they are switched on again.
        HORIZ = OVERH = SIDEW = 0;
    }
    TakeFromWall(*this, &IWindowEditor::SetSlope, SLOPE, DEG_SLOPE, index, degrees);
}

// A window that follows its wall but has no opaque element above it, or no node at all, falls back
// to its own lines.
TBTWindow::Direction TBTWindow::RunDirection() const {
    kv::TreeNode *parent = OwnNode ? OwnNode->Parent() : nullptr;
    const auto *wall = ORDIFF == 0 ? dynamic_cast<const TBTopak *>(NodeElement(parent)) : nullptr;
    if (wall)
        return {wall->ORIENT, wall->SLOPE, wall->DEG_ORIENT, wall->DEG_SLOPE};
    return {ORIENT, SLOPE, DEG_ORIENT, DEG_SLOPE};
}

// Unlike UpdateNumericData, which silently keeps the former area, this tells the user and answers
// 0.
Real TBTWindow::WindowArea() {
    try {
        return EvalExpression(AREA);
    } catch (const kv::EvalError &) {
        kv::ShowMessage("Invalid Window Area !");
        return 0;
    }
}

void TBTWindow::Calculate(kv::TreeNode *node) {
    // While a lock is held nothing is touched, neither the record nor the validity of the
    // variant's results.
    if (IsAnyLock())
        return;
    TVariantData *variant = FindVariantData(node);
    if (!variant)
        kv::FatalAssert("TheVariant", WindowModule, 0);
    // The place is checked first: a window outside an external opaque element stops here, before
    // its record changes.
    const int kind = FindParentNode(node);
    // A run must never use numbers that do not follow from the inputs: the texts are checked
    // before anything is converted, and the conversion is all or nothing.
    bool valid = true;
    TTextList findings;
    // A recalculation runs at every load, edit and transfer: what it finds goes to the message
    // list, never into a box.
    CheckInputs(valid, findings, false);
    // The hourly series take no part in the conversion: the fallback goes without them.
    S_Var_BT_trans accepted = kv::CopyWithoutSeries(Data, WindowHourlySeries{});
    // Conversion is tried only on inputs that passed the checks. A text that passes them and still
    // fails to convert ends in the same failure branch, with a finding of its own.
    if (valid) {
        try {
            UpdateNumericData();
        } catch (const WindowConversionError &) {
            valid = false;
            findings.push_back("*  Conversion: a number text does not convert");
        }
    }
    if (!valid) {
        // The snapshot holds no series, so Data's are moved into it before it replaces Data; in
        // the other order they would be lost.
        kv::MoveSeries(Data, accepted, WindowHourlySeries{});
        Data = std::move(accepted);
        // The record keeps its last accepted numbers but takes the current name and the findings,
        // so that it can be told apart from one that was recalculated.
        Data.Name = NAME;
        Data.InvalidInput = findings;
        // The variant's results no longer follow from its inputs, so they are marked invalid even
        // though this window's earlier numbers stay.
        variant->VarData.ResultsValid = 0;
        AddMessage(kv::MessageKindWarning, WindowNotRecalculatedText(NAME));
        // The finding is recognised by its whole text, so the check has to add exactly this
        // constant for the extra error message to appear.
        for (const std::string &f : findings)
            if (f == WindowScheduleWithoutLinesText)
                AddMessage(kv::MessageKindError, "Error Schedule Shading:  No Line(s) defined!");
        return;
    }
    // Findings of an earlier failed recalculation would otherwise stay on a record that is valid
    // again.
    Data.InvalidInput.clear();
    WarnOfUnconfirmedEditor(OpenEditor());
    CalculateBTWindow(Data, *variant, kind, node, OpenEditor() != nullptr);
    // The children follow only after the window's own calculation; the failure branch returns
    // before both.
    CalculateChildren(node);
}

// The paste itself is generic; this describes to it what a window is. The casts in the callbacks
// are unchecked and rely on the created element being a TBTWindow, so Create must not deliver
// another type.
void TBTWindow::PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                              const TTextList &list) {
    PastedElementKind kind;
    kind.BlockType = kind.NodeType = NT_Window;
    kind.BlockKeyword = "TRANS_ELEMENT";
    kind.Image = 5;
    kind.CopyCounter = &WindowCopyCounter;
    kind.Create = [](kv::TreeNode *node) { return CreateWindowElement(node); };
    kind.Named = [](kv::TreeNode *node, TTreeElement &created) {
        static_cast<TBTWindow &>(created).FindParentNode(node);
    };
    kind.Finish = [](kv::TreeNode *node, TTreeElement &created) {
        static_cast<TBTWindow &>(created).AdjustShadingInput(node);
    };
    PasteElementFromList(nameWord, target, list, kind);
}

std::unique_ptr<TTreeElement> NewWindowElement() {
    // A default element stands for its kind (every wall node keeps one to paste and insert
    // with, a default block is written from one): it is never prepared nor run, and holds no
    // year of hourly values.
    return std::make_unique<TBTWindow>(S_Var_BT_trans::WithoutSeries{});
}

void RegisterWindowKind() {
    RegisterElementKind(
        NT_Window, [] { return NewWindowElement(); },
        [](kv::TreeNode *node) { return CreateWindowElement(node); });
    // No value means "not a window", which the caller can tell from a window whose area is 0.
    SetOpakWindowAreaProvider([](TTreeElement &element) -> std::optional<Real> {
        auto *window = dynamic_cast<TBTWindow *>(&element);
        if (!window)
            return std::nullopt;
        return window->WindowArea();
    });
    SetCheckGroup(CheckGroup::GlazingElements, &CheckGlazingElementGroup);
    kwdeps::RegisterCopyCounterReset(&ResetWindowCopyCounter);
}

// The area provider and the check group are taken back with null, so neither callback stays
// registered after the kind is gone.
void UnregisterWindowKind() {
    UnregisterElementKind(NT_Window);
    SetOpakWindowAreaProvider(nullptr);
    SetCheckGroup(CheckGroup::GlazingElements, nullptr);
}

// WindowHourlySeries works on a record, not on a window; the lambda applies it to the Data member
// so that the whole window can be copied by the same helper.
TBTWindow InputsOf(TBTWindow &window) {
    return kv::CopyWithoutSeries(window,
                                 [](TBTWindow &w, auto fn) { WindowHourlySeries{}(w.Data, fn); });
}
