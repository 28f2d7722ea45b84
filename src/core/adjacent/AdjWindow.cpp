// The window between zones: tree protocol, checks, numeric record and the hooks of its wall.
#include "core/adjacent/AdjWindow.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "core/adjacent/AdjWindowViews.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/EditorSlot.h"
#include "core/tree/KeywordTableDeps.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/PastedElement.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"

// PasteFromList hands this counter on by address, and the reset registered in
// RegisterADJWindowKind sets it back to 1.
std::int32_t ADJWindowCopyCounter = 1;
std::uint16_t ADJWindowFormCount = 0;

namespace {
constexpr const char *AdjWindowModule = "SrcSim\\UForm_AdjWin";
constexpr int WindowImage = 5;

// The grandparent of a window's node must carry the folder of elements between zones.
void CheckADJWindowParent(kv::TreeNode *node) {
    // A null node, a node without a parent and a parent without a parent all end in the same
    // assertion, so callers need no null test of their own.
    kv::TreeNode *parent = node ? node->Parent() : nullptr;
    kv::TreeNode *grandparent = parent ? parent->Parent() : nullptr;
    if (!grandparent || !dynamic_cast<TFolder_adj *>(NodeElement(grandparent)))
        kv::FatalAssert("0", AdjWindowModule, 0);
}

// Throws with the refused text instead of returning a default; ADJWindowToNumeric relies on this
// to give up before it stores anything.
Real AdjWindowNumber(const std::string &text) {
    const std::optional<Real> v = kv::ParseReal(text);
    if (!v)
        throw ADJWindowConversionError{text};
    return *v;
}

// An expression that cannot be evaluated is caught here and becomes a message quoting it, so the
// checks that follow still run and one pass gathers their findings too.
void CheckArea(const TADJWindow &e, bool &valid, TTextList &messages) {
    try {
        const Real area = EvalExpression(e.AREA);
        // The upper limit stands before the lower one in this call, as it does in CheckRanges.
        CheckFloatRange(valid, kv::FormatGeneral(area), messages, "Window-Area", 1000000, 0);
    } catch (const kv::EvalError &error) {
        messages.push_back(std::string("*  Area-Calculation: ") + error.what() +
                           " (AREA = " + e.AREA + ")");
        valid = false;
    }
}

// The orientation and slope list indexes the window stands for: a window that follows its wall
// (ORDIFF 0) has the wall's, whatever its own lines hold.
std::pair<std::int32_t, std::int32_t> DirectionOf(const TADJWindow &e) {
    // A window with ORDIFF 0 whose parent is no wall falls back to its own ORIENT and SLOPE
    // without complaint. Calculate asserts the wall separately for that reason.
    kv::TreeNode *parent = e.OwnNode ? e.OwnNode->Parent() : nullptr;
    if (const auto *wall =
            e.ORDIFF == 0 ? dynamic_cast<const TBTadj *>(NodeElement(parent)) : nullptr)
        return {wall->ORIENT, wall->SLOPE};
    return {e.ORIENT, e.SLOPE};
}

void CheckChoices(const TADJWindow &e, bool &valid, TTextList &messages) {
    auto fail = [&](const char *text) {
        messages.push_back(text);
        valid = false;
    };
    // The effective direction is judged, not the typed one: with ORDIFF 0 and a wall ORIENT of -1
    // the window is refused even if its own line holds 3.
    const auto [orient, slope] = DirectionOf(e);
    if (orient == -1)
        fail("*  Orientation:   Invalid Choice");
    if (slope == -1)
        fail("*  Slope:   Invalid Choice");
    if (e.CHOICE == -1)
        fail("*  Choice:   Invalid Choice");
    // Zero passes: NPANE starts at 0, and ADJGlazingRecord counts anything outside 1 to 3 as two
    // panes.
    if (e.NPANE < 0)
        fail("*  No. of Panes less than 1:   Invalid Choice");
}

struct RangeRule {
    const char *Label;
    // A pointer to member keeps the tables constant and free of any window; CheckRanges applies it
    // to the window it is given.
    std::string TADJWindow::*Field;
    Real Minimum, Maximum;
    const char *Key = nullptr; // the key line of a stored value, named when it is no number
};

// The stored values first; the three shading inputs live in the editor only.
constexpr RangeRule StoredRanges[] = {
    {"U-Value Glazing", &TADJWindow::UGLAS, 0, 1000, "UGLAS"},
    {"g-Value Glazing", &TADJWindow::GGLAS, 0, 1, "GGLAS"},
    {"U-Value Frame", &TADJWindow::UFRM, 0, 1000, "UFRM"},
    {"Frame Portion", &TADJWindow::FFRM, 0, 100, "FFRM"},
    {"Geo-Surf-Factor", &TADJWindow::FSI, 0, 1, "FSI"},
};
constexpr RangeRule ShadingRanges[] = {
    {"External Shading Factor", &TADJWindow::FS_EXT, 0, 1},
    {"External Shading Factor", &TADJWindow::FS_MAX, 0, 1},
    {"max. Irradiation", &TADJWindow::IMAX, 0, 1300},
};

// Works on the half-open range from begin to end, so a caller can pass a whole table or, as
// CheckData does with &r and &r + 1, a single rule.
void CheckRanges(TADJWindow &e, const RangeRule *begin, const RangeRule *end, bool &valid,
                 TTextList &messages) {
    for (const RangeRule *r = begin; r != end; ++r)
        if (r->Key)
            CheckFloatKey(valid, e.*(r->Field), messages, r->Label, r->Key, r->Maximum, r->Minimum);
        else
            CheckFloatRange(valid, e.*(r->Field), messages, r->Label, r->Maximum, r->Minimum);
}

} // namespace

void ResetADJWindowCopyCounter() { ADJWindowCopyCounter = 1; }

TADJWindow::TADJWindow() { HasEditor = 1; }

// Gives null when no editor is open and also when Editor holds a window of another class. The
// setters below take null as the sign to go by ORDIFF.
IADJWindowEditor *TADJWindow::OpenEditor() const {
    return dynamic_cast<IADJWindowEditor *>(Editor);
}

// The position in the tree is asserted for every request. Kinds 0 and 1 then lift the program lock
// and refresh an open form, kind 3 goes on to HandleService, and other kinds end here without
// effect.
void TADJWindow::Service(TServiceRequest &request) {
    if (!OwnNode)
        kv::FatalAssert("pThisNode", AdjWindowModule, 0);
    CheckADJWindowParent(OwnNode);
    if (request.Kind == 0 || request.Kind == 1) {
        ClearADJWindowProgramLock(*this);
        if (IADJWindowEditor *editor = OpenEditor())
            RefreshADJWindowForm(editor);
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

bool TADJWindow::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == ADJWindowEditorClass;
}

kv::IEditorWindow *TADJWindow::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    return MakeEditorWithinLimit(ADJWindowFormCount, ADJWindowEditorClass, owner, *this, node);
}

// The numbers are rebuilt as soon as the editor has stored its texts. If one of them is no number,
// ADJWindowConversionError leaves from here with the new texts already in the element and Data
// still as before.
void TADJWindow::GetData(kv::IEditorWindow *window) {
    EditorBehind<IADJWindowEditor>(window, AdjWindowModule).StoreToElement(*this);
    ADJWindowToNumeric(*this);
}

void TADJWindow::PutData(kv::IEditorWindow *window) {
    IADJWindowEditor &editor = EditorBehind<IADJWindowEditor>(window, AdjWindowModule);
    editor.LoadFromElement(*this);
    RefreshADJWindowForm(&editor);
    editor.ShowResults();
}

bool TADJWindow::DialogValidData(TTextList &messages, kv::IEditorWindow *window) {
    return EditorInputsValid<IADJWindowEditor, TADJWindow, ADJWindowConversionError>(
        window, messages, AdjWindowModule);
}

void TADJWindow::CheckData(bool &valid, TTextList &messages) {
    CheckArea(*this, valid, messages);
    CheckChoices(*this, valid, messages);
    CheckRanges(*this, std::begin(StoredRanges), std::end(StoredRanges), valid, messages);
    // The shading values and the optical table are this editor's alone: the block keeps none of
    // them and no run reads them, so a window read from a file has them empty. Each is judged
    // once it is given, the table as a whole once any of its cells holds a value; until then an
    // edit of what the file does keep is taken.
    for (const RangeRule &r : ShadingRanges)
        if (!kv::Trim(this->*(r.Field)).empty())
            CheckRanges(*this, &r, &r + 1, valid, messages);
    CheckADJShadingTimetable(*this, valid, messages);
    const bool opticsGiven = std::any_of(OPT.begin(), OPT.end(), [](const auto &row) {
        return std::any_of(row.begin(), row.end(),
                           [](const std::string &cell) { return !kv::Trim(cell).empty(); });
    });
    // One filled cell sends all 6 x 11 cells to the check, blank ones included, column by column
    // and so angle by angle.
    if (opticsGiven)
        for (std::size_t column = 0; column < ADJOpticalColumns; ++column)
            for (std::size_t row = 0; row < ADJOpticalRows; ++row)
                CheckFloatRange(valid, OPT[row][column], messages, "Glazing-Data", 1, 0);
}

// CheckData opens with the same three steps. A new check on a stored input belongs in both, or an
// edit and a recalculation would judge the same window differently.
void CheckADJWindowForRecalculation(TADJWindow &e, bool &valid, TTextList &messages) {
    CheckArea(e, valid, messages);
    CheckChoices(e, valid, messages);
    CheckRanges(e, std::begin(StoredRanges), std::end(StoredRanges), valid, messages);
}

void TADJWindow::CloseForm() { CloseEditorIn(Editor); }

void TADJWindow::Calculate(kv::TreeNode *node) {
    // A locked window leaves before anything is touched, so its numbers, its series and the
    // variant's ResultsValid stay as they are.
    if (IsAnyLock())
        return;
    TVariantData *variant = FindVariantData(node);
    if (!variant)
        kv::FatalAssert("TheVariant", AdjWindowModule, 0);
    // A window that follows its wall must have one; otherwise DirectionOf would quietly put the
    // window's own indexes into the record.
    if (ORDIFF == 0 && !dynamic_cast<TBTadj *>(NodeElement(node ? node->Parent() : nullptr)))
        kv::FatalAssert("0", AdjWindowModule, 0);
    CheckADJWindowParent(node);
    WarnOfUnconfirmedEditor(Editor);
    // The check runs on the texts first, so a value that is no number is named by its key; the
    // conversion is all or nothing, and a refused window keeps its last accepted numbers.
    if (!ConvertCheckedInputs<ADJWindowConversionError>(
            Data, NAME, "Adjacent Window",
            [this](bool &valid, TTextList &findings) {
                CheckADJWindowForRecalculation(*this, valid, findings);
            },
            [this] { ADJWindowToNumeric(*this); }, false))
        return;
    // Results some of whose series are gone are no results.
    variant->VarData.ResultsValid = 0;
    // Reached with accepted inputs only: a refused window has returned above, before this step and
    // the variant's mark.
    ClearADJWindowResults(Data);
    CalculateChildren(node);
}

// None of this element's own fields is read. It only carries the virtual call, and the new window
// is built by CreateADJWindowElement from the pasted block.
void TADJWindow::PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                               const TTextList &list) {
    PastedElementKind kind;
    kind.BlockType = kind.NodeType = NT_AdjWindow;
    kind.BlockKeyword = "ADJTRANS_ELEMENT";
    kind.Image = WindowImage;
    kind.CopyCounter = &ADJWindowCopyCounter;
    kind.Create = [](kv::TreeNode *node) { return CreateADJWindowElement(node); };
    kind.Named = [](kv::TreeNode *node, TTreeElement &) { CheckADJWindowParent(node); };
    kind.Finish = [](kv::TreeNode *node, TTreeElement &created) {
        CheckADJWindowParent(node);
        ClearADJWindowProgramLock(created);
    };
    PasteElementFromList(nameWord, target, list, kind);
}

void ADJWindowToNumeric(TADJWindow &e) {
    // Starting from a copy rather than a blank record carries along what the inputs do not set:
    // the previous area, InvalidInput and the series of the last run. A throw further down loses
    // only the copy.
    S_ADJtrans r = e.Data;
    try {
        r.Area = EvalExpression(e.AREA);
    } catch (const kv::EvalError &) {
        // The previous area stays; the checks name the expression.
    }
    r.Name = e.NAME;
    // The cap acts on the number alone: a typed 7.5 runs as 6.0 while UGLAS keeps its text, and
    // the range check, which allows up to 1000, has nothing to report.
    r.UGlas = std::min(AdjWindowNumber(e.UGLAS), AdjGlazingUMax);
    r.GGlas = AdjWindowNumber(e.GGLAS);
    r.UFrame = AdjWindowNumber(e.UFRM);
    r.FrameShare = AdjWindowNumber(e.FFRM);
    r.Fsi = AdjWindowNumber(e.FSI);
    r.Choice = e.CHOICE;
    // With ORDIFF 0 a wall ORIENT of 2 is stored here even if the window's own line says 0. It is
    // a copied value, so a later turn of the wall needs this conversion again to reach the record.
    std::tie(r.Orient, r.Slope) = DirectionOf(e);
    r.Panes = e.NPANE;
    e.Data = std::move(r);
}

// While an editor is open its check box decides instead of ORDIFF, because the box may differ from
// the element until its inputs are stored. A true answer means the window keeps its own value, and
// ORIENT is left alone.
void SetWindowOrientation(TADJWindow &window, int index) {
    if (IADJWindowEditor *editor = window.OpenEditor()) {
        if (!editor->SetOrientation(index))
            window.ORIENT = index;
        return;
    }
    if (window.ORDIFF != 1)
        window.ORIENT = index;
}

// Follows the same rule as SetWindowOrientation, with the editor asked separately for the slope.
void SetWindowSlope(TADJWindow &window, int index) {
    if (IADJWindowEditor *editor = window.OpenEditor()) {
        if (!editor->SetSlope(index))
            window.SLOPE = index;
        return;
    }
    if (window.ORDIFF != 1)
        window.SLOPE = index;
}

void PropagateToWindows(kv::TreeNode *wallNode) {
    auto *wall = dynamic_cast<TBTadj *>(NodeElement(wallNode));
    if (!wall)
        return;
    // Only direct children that are windows are reached. Locked ones are updated too, unlike in
    // ADJWindowAreaOf, and Data is not rebuilt here.
    for (std::size_t i = 0; i < wallNode->Count(); ++i)
        if (auto *w = dynamic_cast<TADJWindow *>(NodeElement(wallNode->Item(i)))) {
            SetWindowOrientation(*w, wall->ORIENT);
            SetWindowSlope(*w, wall->SLOPE);
        }
}

// Reads the AREA texts and not Data.Area, so an edit counts before the next recalculation. Texts
// of 2.5 and -1 on unlocked windows and 3 on a locked one give 2.5.
Real ADJWindowAreaOf(kv::TreeNode *wallNode) {
    Real area = 0;
    if (!wallNode)
        return area;
    for (std::size_t i = 0; i < wallNode->Count(); ++i) {
        auto *w = dynamic_cast<TADJWindow *>(NodeElement(wallNode->Item(i)));
        if (!w || w->IsAnyLock())
            continue;
        try {
            const Real a = EvalExpression(w->AREA);
            // A negative area is left out, since adding it would cancel part of a sibling's area
            // and leave the wall too large.
            if (a > 0)
                area += a;
        } catch (const kv::EvalError &) {
            // The window's own check reports the expression; it takes no area meanwhile.
        }
    }
    return area;
}

// Only the series go. The input numbers and InvalidInput stay, so the record can still feed the
// next run.
void ClearADJWindowResults(S_ADJtrans &record) {
    record.Ts1.clear();
    record.Ts2.clear();
    record.Q12.clear();
    record.Qsol.clear();
}

void ClearADJWindowProgramLock(TTreeElement &element) { element.ClearProgramLock(); }

void RefreshADJWindowForm(IADJWindowEditor *editor) {
    if (editor)
        editor->UpdateForm();
}

void ShowADJWindowResults(IADJWindowEditor *editor, kv::TreeNode *) {
    if (editor)
        editor->ShowResults();
}

std::unique_ptr<TTreeElement> NewADJWindowData() { return std::make_unique<TADJWindow>(); }

// The first factory makes an empty window without a node; the second reads the window's block and
// ties the element to the node it is given.
void RegisterADJWindowKind() {
    RegisterElementKind(
        NT_AdjWindow, [] { return NewADJWindowData(); },
        [](kv::TreeNode *node) { return CreateADJWindowElement(node); });
    kwdeps::RegisterCopyCounterReset(&ResetADJWindowCopyCounter);
}

void UnregisterADJWindowKind() { UnregisterElementKind(NT_AdjWindow); }
