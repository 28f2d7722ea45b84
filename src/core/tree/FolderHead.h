#pragma once
// The head of an element folder's block as the loader reads it: the folder takes its tree node
// and the state word of its FLAGS line; the folder's children follow as nodes of their own.
#include <cstdint>
#include <memory>
#include <string>

#include "core/base/Text.h"
#include "core/platform/TreeNode.h"
#include "core/tree/Reader.h"
#include "core/tree/TreeElement.h"

template <class Folder> std::unique_ptr<TTreeElement> ReadFolderHead(kv::TreeNode *node) {
    auto folder = std::make_unique<Folder>();
    folder->OwnNode = node;
    folder->SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    return folder;
}

// An element folder's block as the project file holds it: its node's name, whether the node is
// expanded, the user's lock and the children's blocks between "BEGIN " and "END " + `keyword`.
inline void WriteFolderBlock(TTreeElement &folder, kv::TreeNode *node, TTextList &list, int depth,
                             const std::string &keyword) {
    const std::string ind = kv::Indent(depth);
    list.push_back(ind);
    list.push_back(ind + "BEGIN " + keyword);
    list.push_back(kv::KeyValueLine(ind + "  NAME    = ", node ? node->Text() : std::string()));
    list.push_back(ind + "  EXPND   = " + (node && node->Expanded() ? "1" : "0"));
    list.push_back(ind + "  FLAGS   = " + (folder.IsLocked() ? "1" : "0"));
    folder.WriteChildren(node, list, depth);
    list.push_back(ind + "END " + keyword);
    list.push_back(ind);
}
