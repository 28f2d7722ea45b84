#include "core/shell/ShellProject.h"

#include "core/tree/NodeDescr.h"
#include "core/tree/TreeElement.h"

namespace kv {

namespace {
RunEntryFunc &RunHook() {
    static RunEntryFunc hook;
    return hook;
}

TreeNode *RootNode() {
    ProjectTree *tree = CurrentProjectTree();
    return tree ? tree->GetFirstNode() : nullptr;
}
} // namespace

void ShellRefreshStates() {
    TreeNode *root = RootNode();
    TTreeElement *project = NodeElement(root);
    if (!project)
        return;
    TServiceRequest request;
    request.Kind = 3;
    request.Code = 5;
    request.TargetNode = root;
    request.OriginNode = root;
    project->Service(request);
    project->Calculate(root);
    for (std::size_t i = 0; i < root->Count(); ++i)
        ShellUpdatePass(root->Item(i));
}

void ShellUpdatePass(TreeNode *variantNode) {
    if (variantNode)
        CallRunEntry(variantNode, false);
}

void ShellRefreshSubtree(TreeNode *node) {
    TTreeElement *element = NodeElement(node);
    if (!element)
        return;
    TServiceRequest request;
    request.Kind = 0;
    request.TargetNode = node;
    request.OriginNode = node;
    element->Service(request);
}

void ShellCheckAdjZoneRefs() {}

void ShellResetCopyCounters() {}

bool ShellZoneUsedByAdjacent(TreeNode *) { return false; }

void SetRunEntryHook(RunEntryFunc hook) { RunHook() = std::move(hook); }

void CallRunEntry(TreeNode *variantNode, bool run) {
    if (variantNode && RunHook())
        RunHook()(variantNode, run);
}

TreeNode *VariantNodeOf(TreeNode *node) {
    if (!node || !node->Parent())
        return nullptr;
    while (node->Parent() && node->Parent()->Parent())
        node = node->Parent();
    return node;
}

} // namespace kv
