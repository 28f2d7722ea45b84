#include "core/opaque/OpaqueFolder.h"
#include "core/tree/FolderHead.h"

#include "core/base/Text.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/RunState.h"
#include "core/tree/KeywordTableDeps.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"

#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"

void TVarFolder_opak::Service(TServiceRequest &request) {
    if (request.Kind == 0) {
        ClearOpakFolderProgramLock(*this);
        ServiceChildren(request.TargetNode ? request.TargetNode : OwnNode, request);
    } else if (request.Kind == 3) {
        HandleService(OwnNode, request);
    }
}

void TVarFolder_opak::WriteToList(kv::TreeNode *node, TTextList &list, int depth) {
    WriteFolderBlock(*this, node, list, depth, "OPAK_FOLDER");
}

void TVarFolder_opak::Calculate(kv::TreeNode *node) {
    if (IsAnyLock())
        return;
    CalculateChildren(node);
}

void TVarFolder_opak::ChildrenChanged() {
    // The states refreshed, the walls computed and the variant's update pass are one walk over
    // the tree: it holds the program's work, the events let through between its pieces find the
    // program busy.
    const kv::EventsBetweenPieces walk;
    RefreshNodeStates(OwnNode);
    if (kv::KeepResults(OwnNode))
        return;
    Calculate(OwnNode);
    if (kv::TreeNode *variantNode = FindVariantNode(OwnNode))
        CallRunVariantSimulation(variantNode, false);
}

std::unique_ptr<TTreeElement> CreateOpakFolder(kv::TreeNode *node) {
    return ReadFolderHead<TVarFolder_opak>(node);
}

void ClearOpakFolderProgramLock(TVarFolder_opak &folder) { folder.ClearProgramLock(); }

void RefreshNodeStates(kv::TreeNode *node) {
    TTreeElement *element = NodeElement(node);
    if (!element)
        kv::FatalAssert("pElement", "SrcApp\\UVarBTopak", 0);
    TServiceRequest request;
    request.Kind = 3;
    request.Code = 5;
    request.OriginNode = node;
    element->Service(request);
    kv::PieceOfWorkDone();
}

void RegisterOpakKinds() {
    RegisterElementKind(
        NT_OpakFolder,
        []() -> std::unique_ptr<TTreeElement> { return std::make_unique<TVarFolder_opak>(); },
        [](kv::TreeNode *node) { return CreateOpakFolder(node); });
    RegisterElementKind(
        NT_OpakElement, [] { return NewOpakElement(); },
        [](kv::TreeNode *node) { return CreateOpakElement(node); });
    // The paste name counter starts again with every project, like the other kinds' counters.
    kwdeps::RegisterCopyCounterReset(&ResetOpakCopyCounter);
}
