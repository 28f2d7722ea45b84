#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/tree/TreeElement.h"

// Stands in for an element kind that has no class of its own yet: it keeps the lines of its block
// exactly as read and writes them back, so a project round-trips through load and save. A folder
// keeps only its FLAGS line; its children are nodes of their own.
class TGenericElement : public TTreeElement {
public:
    TGenericElement(std::int16_t nodeType, bool folder);

    void ClassHook(void *) override {}
    void Service(TServiceRequest &request) override;
    bool DialogGood(kv::IEditorWindow *) override { return false; }
    kv::IEditorWindow *MakeDialog(TFElementeTree *, kv::TreeNode *) override { return nullptr; }
    std::string GetName() override { return Name; }
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    using TTreeElement::WriteToList;
    void CloseForm() override {}
    void ChildrenChanged() override {}
    void Calculate(kv::TreeNode *node) override;

    // Reads at the reader's position: a folder its FLAGS line; any other kind every line up to
    // (not including) the END line that closes its block, nested blocks included. The FLAGS line
    // among them sets Flags.
    void ReadBlock();

    std::int16_t NodeType;
    bool Folder;
    std::string Name;
    kv::TreeNode *OwnNode = nullptr;
    // The block's lines after NAME and EXPND, as read.
    std::vector<std::string> Body;

protected:
    // Writes a block whose Body holds every own line (NAME and EXPND included) and its child
    // blocks, framed by a line of indentation on each side. The own-level EXPND and FLAGS lines
    // take their values from the node and the lock; the NAME line takes `name` when given.
    void WriteWholeBody(kv::TreeNode *node, TTextList &list, int depth, const std::string &keyword,
                        const std::optional<std::string> &name) const;
};

// The reader callback used for a kind that is not registered: a TGenericElement named
// ReaderElementName that reads its block.
std::unique_ptr<TTreeElement> CreateGenericElement(std::int16_t nodeType, kv::TreeNode *node);
