#pragma once
// The transfer of one layered element's data into another of its kind (the marked elements of
// its folder): each section of the target takes the layers and the name of the source's section
// with the same index and keeps its area; the target keeps its identity (editor link, node, lock
// bits, transfer mark, pictures and the fields `keep` puts back); everything else comes from the
// source. Different section counts are refused with a box.
#include <string>
#include <vector>

#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/tree/Walls.h"

template <class Element, class Keep>
bool CopyLayeredKeepingIdentity(Element &target, const Element &source,
                                const std::string &sourceName, const std::string &targetName,
                                Keep keep) {
    if (source.Walls.size() != target.Walls.size()) {
        kv::CurrentUi().MessageBox("ERROR",
                                   "Number of segments differs between present Element-Form (" +
                                       sourceName + ")\r\nand selected element (" + targetName +
                                       ").\r\n\nData can not undertake!\r\n\n",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    std::vector<TWand> walls = target.Walls;
    for (std::size_t i = 0; i < walls.size(); ++i) {
        walls[i].Layers = source.Walls[i].Layers;
        walls[i].NAME = source.Walls[i].NAME;
    }
    const Element kept = target;
    target = source;
    target.Walls = std::move(walls);
    target.OwnNode = kept.OwnNode;
    target.Editor = kept.Editor;
    target.Flags = kept.Flags;
    target.ImageIndex = kept.ImageIndex;
    target.SelectedIndex = kept.SelectedIndex;
    keep(target, kept);
    return true;
}

// After an element was changed from outside its editor (a transfer, a library wall): the project
// is marked changed and the element recalculated, so its numbers and results follow.
template <class Element> void RecalculateChangedElement(Element &element, kv::TreeNode *node) {
    if (node && node->Tree())
        node->Tree()->SetModified(true);
    if (node)
        element.Calculate(node);
}
