#pragma once
// What the element kinds whose copies are pasted from the copy buffer do alike: read the copy's
// block into a new node below the target, and take the node out again when the block cannot be
// read.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/tree/TreeElement.h"

struct TNodeDescr;

struct PastedElementKind {
    // The block's begin and end lines.
    std::int16_t BlockType = 0;
    std::string BlockKeyword;
    // The node's record.
    std::int16_t NodeType = 0;
    std::int32_t Image = 0;
    // -1: the same as Image.
    std::int32_t SelectedImage = -1;
    // A pasted copy's name gets "(n)" from this counter unless the name word asks to keep it.
    std::int32_t *CopyCounter = nullptr;
    // Whether the reader is told which node was pasted and whether it is expanded.
    bool TellsReader = true;
    // Reads the element from the block (its lines are the reader's).
    std::function<std::unique_ptr<TTreeElement>(kv::TreeNode *)> Create;
    // Further fields of the record, before the node takes it.
    std::function<void(TNodeDescr &)> CompleteRecord;
    // After the node has its name, before its images.
    std::function<void(kv::TreeNode *, TTreeElement &)> Named;
    // After the end line: what the kind does with its new element.
    std::function<void(kv::TreeNode *, TTreeElement &)> Finish;
};

// Pastes the copy in `list` as a new child of `target`. A block that cannot be read leaves no node
// behind and is reported as "Error #010: " with the reader's finding.
void PasteElementFromList(const std::string &nameWord, kv::TreeNode *target,
                          const std::vector<std::string> &list, const PastedElementKind &kind);
