#pragma once
// The head of an element folder's block as the loader reads it: the folder takes its tree node
// and the state word of its FLAGS line; the folder's children follow as nodes of their own.
#include <cstdint>
#include <memory>

#include "core/tree/Reader.h"
#include "core/tree/TreeElement.h"

template <class Folder> std::unique_ptr<TTreeElement> ReadFolderHead(kv::TreeNode *node) {
    auto folder = std::make_unique<Folder>();
    folder->OwnNode = node;
    folder->SetFlags(static_cast<std::uint32_t>(ReadIntValue("FLAGS")));
    return folder;
}
