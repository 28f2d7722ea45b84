#include "core/opaque/OpaqueHooks.h"

#include "core/opaque/OpaqueElement.h"
#include "core/platform/FatalAssert.h"

namespace {
constexpr const char *Module = "SrcApp\\UVarBTopak";

TBTopak &OpakAt(kv::TreeNode *node) {
    auto *element = dynamic_cast<TBTopak *>(NodeElement(node));
    if (!element)
        kv::FatalAssert("opakBT", Module, 0);
    return *element;
}
} // namespace

void CollectOpakElements(std::vector<S_Var_BT_opak> &elementCopies,
                         std::vector<S_Var_BT_opak *> &elementPointers, kv::TreeNode *zoneNode,
                         std::vector<TTreeElement *> &windows) {
    kv::TreeNode *folder = zoneNode ? zoneNode->GetFirstChild() : nullptr;
    if (!folder)
        return;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        kv::TreeNode *node = folder->Item(i);
        TBTopak &element = OpakAt(node);
        if (element.IsAnyLock())
            continue;
        elementPointers.push_back(&element.Data);
        elementCopies.push_back(element.Data);
        for (std::size_t w = 0; w < node->Count(); ++w) {
            TTreeElement *window = NodeElement(node->Item(w));
            if (!window)
                kv::FatalAssert("transBT", Module, 0);
            if (!window->IsAnyLock())
                windows.push_back(window);
        }
    }
}

void RefreshOpakResultForms(kv::TreeNode *zoneNode, TVariantData *) {
    kv::TreeNode *folder = zoneNode ? zoneNode->GetFirstChild() : nullptr;
    if (!folder)
        return;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        kv::TreeNode *node = folder->Item(i);
        TBTopak &element = OpakAt(node);
        if (IOpakEditor *editor = element.OpenEditor())
            editor->ShowResults();
        for (std::size_t w = 0; w < node->Count(); ++w) {
            TTreeElement *window = NodeElement(node->Item(w));
            if (!window)
                kv::FatalAssert("transBT", Module, 0);
            if (window->Editor)
                window->Editor->RefreshData();
        }
    }
}
