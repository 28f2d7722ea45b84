#pragma once
// The folder of a zone's external opaque elements: no inputs and no editor; it carries the lock
// state of its node, writes its block with its elements, passes refresh requests down and
// recalculates its elements when one of them reports a change.
#include <memory>

#include "core/tree/TreeElement.h"

class TVarFolder_opak : public TTreeElement {
public:
    kv::TreeNode *OwnNode = nullptr;

    TVarFolder_opak() { HasEditor = 0; }

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *) override { return false; }
    kv::IEditorWindow *MakeDialog(TFElementeTree *, kv::TreeNode *) override { return nullptr; }
    std::string GetName() override { return "External Element"; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    using TTreeElement::WriteToList;
    void CloseForm() override {}
    void ChildrenChanged() override;
    void Calculate(kv::TreeNode *node) override;
};

// The create function of the OPAK_FOLDER node type: reads the folder's FLAGS line.
std::unique_ptr<TTreeElement> CreateOpakFolder(kv::TreeNode *node);
void ClearOpakFolderProgramLock(TVarFolder_opak &folder);
// Refreshes the lock images of the node and everything below it.
void RefreshNodeStates(kv::TreeNode *node);

// Registers the folder (100) and the element (200) with the node-type registry.
void RegisterOpakKinds();
