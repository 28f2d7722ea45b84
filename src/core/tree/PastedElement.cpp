/*
 * Turns the text lines of one copied block into a new child node, driving the shared reader from
 * start to release. The kind supplies what differs between elements: types, images, the element
 * reader and callbacks that run at fixed points between BEGIN and END. A ReaderError at any point
 * removes the half-built node.
 */
#include "core/tree/PastedElement.h"

#include "core/platform/UiPort.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/NodeTypes.h"
#include "core/tree/Reader.h"
#include "core/tree/ReaderError.h"

void PasteElementFromList(const std::string &nameWord, kv::TreeNode *target,
                          const std::vector<std::string> &list, const PastedElementKind &kind) {
    if (!target)
        return;
    kv::ProjectTree *tree = target->Tree();
    // Without this, a kind with TellsReader off would leave the node of an earlier paste visible
    // to the readers.
    ReaderPastedNode = nullptr;
    ReaderStart(list);
    kv::TreeNode *node = nullptr;
    try {
        ExpectBegin(kind.BlockType, kind.BlockKeyword);
        std::string name = ReadNodeName();
        // The counter is required unless the name is kept; at 3 it gives "(3)" and moves on to 4.
        if (nameWord != "no_name_merge")
            name += "(" + std::to_string((*kind.CopyCounter)++) + ")";
        const bool expanded = ReadBoolValue("EXPND");
        node = tree->AddChild(target, name);
        ReaderPushNode(node);
        if (kind.TellsReader) {
            ReaderPastedNode = node;
            ReaderPastedExpanded = expanded;
        }
        ReaderElementName = name;
        std::unique_ptr<TTreeElement> element = kind.Create(node);
        ReaderPopNode();
        auto record = std::make_unique<TNodeDescr>();
        record->NodeType = kind.NodeType;
        record->Element = std::move(element);
        record->Expanded = expanded;
        record->ElementMark = 1;
        record->Popup = tree->PopupMenu;
        // Must come before CompleteRecord, which may then replace the defaults.
        GetNodeTypeDefaults(kind.NodeType, record->TypeDescr);
        if (kind.CompleteRecord)
            kind.CompleteRecord(*record);
        // The element stays at its heap address when the record is moved into the node.
        TTreeElement *created = record->Element.get();
        node->SetData(std::move(record));
        node->SetText(name);
        if (kind.Named)
            kind.Named(node, *created);
        const std::int32_t selected = kind.SelectedImage < 0 ? kind.Image : kind.SelectedImage;
        node->SetImageIndex(kind.Image);
        node->SetSelectedIndex(selected);
        created->ImageIndex = kind.Image;
        created->SelectedIndex = selected;
        ExpectEnd(kind.BlockType, kind.BlockKeyword);
        if (kind.Finish)
            kind.Finish(node, *created);
    } catch (const ReaderError &e) {
        if (node)
            tree->Delete(node);
        // The stack may still hold the node just deleted.
        ReaderNodeStack.clear();
        kv::ShowMessage("Error #010: " + e.Message());
    }
    ReaderRelease();
}
