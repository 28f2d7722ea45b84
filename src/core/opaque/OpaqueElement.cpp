// The opaque element's tree protocol, factories and small operations.
#include "core/opaque/OpaqueElement.h"

#include "core/base/Expression.h"
#include "core/base/Text.h"
#include "core/opaque/OpaqueFolder.h"
#include "core/opaque/OpaqueHourlySeries.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/UiPort.h"
#include "core/tree/EditorSlot.h"
#include "core/tree/GenericElement.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/PastedElement.h"
#include "core/tree/Reader.h"

// Connects an opaque element to the project tree and its editor: creating, pasting, serving
// requests and adding up window areas. Editor input reaches the element's texts in GetData and
// goes on into the simulation record only when CheckData passes and every text converts. An
// element needs its OwnNode, standing directly under an opaque folder, before Service can run.
// Window areas come through one replaceable function shared by all elements.
std::int32_t OpakCopyCounter = 1;
std::uint16_t OpakFormCount = 0;

namespace {

constexpr const char *OpaqueModule = "SrcApp\\UVarBTopak";

// A window's area from its block text: the AREA key line of the block's own level.
std::optional<Real> GenericWindowArea(TTreeElement &element) {
    // No value means "not a window", while 0 means a window without a usable area. WindowAreaSum
    // depends on the difference: it asserts on the first and adds the second.
    auto *generic = dynamic_cast<TGenericElement *>(&element);
    if (!generic || generic->NodeType != NT_Window)
        return std::nullopt;
    // Depth 0 is the window's own level, so Body has to come without the window's own BEGIN line.
    // An AREA line inside a nested block is met at depth 1 and skipped.
    int depth = 0;
    for (const std::string &line : generic->Body) {
        const std::string t = kv::Trim(line);
        if (t.rfind("BEGIN ", 0) == 0)
            ++depth;
        else if (t.rfind("END ", 0) == 0)
            --depth;
        if (depth != 0)
            continue;
        // Only the first equals sign splits the line: "AREA = 2*1.5" gives the key AREA and the
        // expression "2*1.5". The first matching line decides the result.
        const std::size_t eq = t.find('=');
        if (eq == std::string::npos || kv::Trim(t.substr(0, eq)) != "AREA")
            continue;
        try {
            return EvalExpression(kv::Trim(t.substr(eq + 1)));
        } catch (const kv::EvalError &) {
            kv::ShowMessage("Invalid Window Area !");
            // A bad expression counts as zero area, so the sum over the other windows still
            // completes.
            return Real(0);
        }
    }
    return Real(0);
}

OpakWindowAreaProvider &WindowAreaProvider() {
    // Built on first use, so a provider may be installed even during static initialization.
    static OpakWindowAreaProvider provider = GenericWindowArea;
    return provider;
}

} // namespace

void ResetOpakCopyCounter() { OpakCopyCounter = 1; }

void SetOpakWindowAreaProvider(OpakWindowAreaProvider provider) {
    // An empty provider restores the default, since calling an empty std::function would throw.
    WindowAreaProvider() =
        provider ? std::move(provider) : OpakWindowAreaProvider(GenericWindowArea);
}

std::string OpakNotRecalculatedText(const std::string &name) {
    return "WARNING !\tExternal Element: " + name + " not recalculated (invalid input)";
}

TBTopak::TBTopak() : Walls(1) {}

IOpakEditor *TBTopak::OpenEditor() const { return dynamic_cast<IOpakEditor *>(Editor); }

kv::TreeNode *TBTopak::FindParentNode(kv::TreeNode *node, int &kind) {
    // The folder must be the direct parent; a null node, a root or any other parent ends in the
    // assertion.
    kv::TreeNode *parent = node ? node->Parent() : nullptr;
    if (!parent || !dynamic_cast<TVarFolder_opak *>(NodeElement(parent)))
        kv::FatalAssert("0", OpaqueModule, 0);
    kind = OpakParentKind;
    return parent;
}

void TBTopak::Service(TServiceRequest &request) {
    if (!OwnNode)
        kv::FatalAssert("pTreeNode", OpaqueModule, 0);
    int kind = 0;
    FindParentNode(OwnNode, kind);
    // The element's own layers are updated before the editor shows them, and the children follow
    // last. Kind 3 goes to HandleService, and other kinds do nothing beyond the parent check.
    if (request.Kind == 0 || request.Kind == 1) {
        ReplaceLayerMaterial(request.Variant, kind);
        if (IOpakEditor *editor = OpenEditor())
            editor->UpdateForm();
        ServiceChildren(request.TargetNode ? request.TargetNode : OwnNode, request);
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

bool TBTopak::DialogGood(kv::IEditorWindow *window) {
    return window && window->ClassName() == OpakEditorClass;
}

kv::IEditorWindow *TBTopak::MakeDialog(TFElementeTree *owner, kv::TreeNode *node) {
    return MakeEditorWithinLimit(OpakFormCount, OpakEditorClass, owner, *this, node);
}

void TBTopak::GetData(kv::IEditorWindow *window) {
    EditorBehind<IOpakEditor>(window, OpaqueModule).StoreToElement(*this);
    // Inputs the check refuses never reach the record; the recalculation reports them.
    bool valid = true;
    TTextList findings;
    CheckData(valid, findings);
    if (!valid)
        return;
    try {
        // The conversion is all or nothing, so after a failure the texts hold the new input while
        // the record keeps its previous values.
        UpdateNumericData();
    } catch (const OpakConversionError &) {
        // The checks report the text; the recalculation refuses to run on it.
    }
}

void TBTopak::PutData(kv::IEditorWindow *window) {
    PutElementToEditor<IOpakEditor>(window, *this, OpaqueModule);
}

void TBTopak::CloseForm() {
    if (!Editor)
        return;
    kv::IEditorWindow *editor = Editor;
    // Cleared before Close, so a call coming back here during closing finds no editor and returns
    // at once.
    Editor = nullptr;
    editor->Close();
}

void TBTopak::ChildrenChanged() {
    if (IOpakEditor *editor = OpenEditor())
        editor->FillWindowGrid();
    NotifyParent(OwnNode);
}

Real TBTopak::WindowAreaSum(kv::TreeNode *node) {
    Real sum = 0;
    if (!node)
        return 0;
    // Only direct children are counted, and each must be a window, even a locked one. Areas of 2,
    // 1.5 (locked by the user) and 3 give 5.
    for (std::size_t i = 0; i < node->Count(); ++i) {
        TTreeElement *window = NodeElement(node->Item(i));
        if (!window)
            kv::FatalAssert("transBT", OpaqueModule, 0);
        const std::optional<Real> area = WindowAreaProvider()(*window);
        if (!area)
            kv::FatalAssert("transBT", OpaqueModule, 0);
        // Only the user's own lock takes a window out; a lock through the parent does not.
        if (!window->IsLocked())
            sum += *area;
    }
    return sum;
}

void TBTopak::CopyLayerThicknesses() {
    if (Walls.empty())
        return;
    // Layers are matched by position and none are added or removed: with three layers in the first
    // section and two in another, the third thickness is not copied.
    const std::vector<TSchicht> &first = Walls[0].Layers;
    for (std::size_t s = 1; s < Walls.size(); ++s)
        for (std::size_t j = 0; j < first.size() && j < Walls[s].Layers.size(); ++j)
            Walls[s].Layers[j].d = first[j].d;
}

void TBTopak::PasteFromList(const std::string &nameWord, kv::TreeNode *target,
                            const TTextList &list) {
    if (!target)
        return;
    // A target without data is treated as an opaque folder.
    const TNodeTypeDescr d = target->Data() ? target->Data()->TypeDescr : OpakFolderNodeType;
    PastedElementKind paste;
    paste.BlockType = paste.NodeType = d.ChildType;
    paste.BlockKeyword = d.ChildKeyword;
    paste.Image = d.ChildImage;
    paste.SelectedImage = d.ChildSelectedImage;
    paste.CopyCounter = &OpakCopyCounter;
    // The callbacks refer to locals of this method, so they must not be kept beyond the
    // PasteElementFromList call.
    paste.Create = [&d](kv::TreeNode *node) {
        return d.ChildCreate ? d.ChildCreate(node) : CreateOpakElement(node);
    };
    paste.CompleteRecord = [&d](TNodeDescr &record) {
        record.Prototype = CreateElementForFolderType(d.ChildType);
    };
    // The wall's kind, found from its parent before the images, decides its layer materials.
    int kind = 0;
    TBTopak *opak = nullptr;
    // Named has to run before Finish, which does nothing while opak is null. For a created element
    // of another type, both leave it alone.
    paste.Named = [&kind, &opak](kv::TreeNode *node, TTreeElement &created) {
        opak = dynamic_cast<TBTopak *>(&created);
        if (opak)
            opak->FindParentNode(node, kind);
    };
    paste.Finish = [&kind, &opak](kv::TreeNode *, TTreeElement &) {
        if (opak)
            opak->ReplaceLayerMaterial(nullptr, kind);
    };
    PasteElementFromList(nameWord, target, list, paste);
}

std::unique_ptr<TTreeElement> CreateOpakElement(kv::TreeNode *node) {
    auto element = std::make_unique<TBTopak>();
    // OwnNode is still null during reading; a conversion at that point would take the window area
    // as 0.
    element->ReadFromList(ReaderElementName);
    element->OwnNode = node;
    return element;
}

std::unique_ptr<TTreeElement> NewOpakElement() {
    auto element = std::make_unique<TBTopak>();
    // A default element stands for its kind (the folder keeps one to paste and insert with, a
    // default block is written from one): it is never prepared nor run, and holds no year of
    // hourly values.
    OpakHourlySeries{}(element->Data, [](std::vector<Real> &v) { std::vector<Real>().swap(v); });
    return element;
}
