#pragma once
// A small project tree of generic elements, laid out as the loader lays out a real one: project,
// variant with two zones (each with its folder of external opaque elements) and the variant's
// folder of elements between zones. Folders carry their descriptors and prototypes, so the node
// commands paste through the same base paste as the program.
#include <gtest/gtest.h>

#include "core/platform/Globals.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/run/ElementKinds.h"
#include "core/shell/ShellProject.h"
#include "core/shell/TreeCommands.h"
#include "core/tree/GenericElement.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/tree/Reader.h"

namespace shelltest {

// A generic element that also writes the default block of a new element of its kind.
class ProtoElement : public TGenericElement {
public:
    ProtoElement(std::int16_t type, std::string defaultName)
        : TGenericElement(type, false), DefaultName(std::move(defaultName)) {}
    using TGenericElement::WriteToList;
    void WriteToList(TTextList &list, int depth) override {
        const std::string keyword = KeywordOfNodeType(NodeType);
        list.push_back(kv::BeginLine(depth, keyword));
        list.push_back(kv::KeyLine(depth, "NAME", DefaultName));
        list.push_back(kv::KeyLine(depth, "EXPND", "0"));
        list.push_back(kv::KeyLine(depth, "FLAGS", "0"));
        list.push_back(kv::EndLine(depth, keyword));
    }
    std::string DefaultName;
};

struct ShellTree : ::testing::Test {
    kv::ScriptedUiPort ui;
    kv::TreeCommands cmd;
    kv::TreeNode *project = nullptr, *variant = nullptr, *zone1 = nullptr, *zone2 = nullptr,
                 *opak1 = nullptr, *wall = nullptr, *adj = nullptr;
    std::vector<kv::TreeNode *> runs;

    void SetUp() override {
        UnregisterAllElementKinds();
        for (int t : {7, 201, 600, 601, 602})
            UnregisterElementKind(static_cast<std::int16_t>(t));
        kv::SetRunEntryHook([this](kv::TreeNode *node, bool run) {
            if (run)
                runs.push_back(node);
        });
        kv::ProjectTree &tree = cmd.Tree();
        ASSERT_TRUE(NewProjectTree(tree, &cmd.ProjectLoading));
        // The default project: a variant with one zone and the folder between zones. Each zone
        // gets a folder of external opaque elements here, and the first one an element.
        project = tree.GetFirstNode();
        variant = project->Item(0);
        zone1 = variant->Item(0);
        adj = variant->Item(1);
        opak1 = Node(zone1, "External", NT_OpakFolder, 0, OpakFolderNodeType,
                     std::make_unique<ProtoElement>(NT_OpakElement, "New wall"));
        wall = Node(opak1, "North", NT_OpakElement, 1, PlaceholderNodeType, nullptr);
        zone2 = Node(variant, "Zone 2", NT_Zone, 1, PlaceholderNodeType, nullptr, adj);
        Node(zone2, "External", NT_OpakFolder, 0, OpakFolderNodeType,
             std::make_unique<ProtoElement>(NT_OpakElement, "New wall"));
        tree.SetModified(false);
        ui.Clear();
    }
    void TearDown() override { kv::SetRunEntryHook({}); }

    kv::TreeNode *Node(kv::TreeNode *parent, const std::string &name, std::int16_t type,
                       int elementMark, const TNodeTypeDescr &descr,
                       std::unique_ptr<TTreeElement> prototype, kv::TreeNode *before = nullptr) {
        kv::TreeNode *node =
            before ? cmd.Tree().Insert(before, name) : cmd.Tree().AddChild(parent, name);
        const bool folder = type == NT_OpakFolder || type == NT_AdjFolder;
        auto element = std::make_unique<TGenericElement>(type, folder);
        element->Name = name;
        element->OwnNode = node;
        if (folder)
            element->HasEditor = 0;
        auto record = std::make_unique<TNodeDescr>();
        record->NodeType = type;
        record->ElementMark = static_cast<std::uint8_t>(elementMark);
        record->TypeDescr = descr;
        record->Element = std::move(element);
        record->Prototype = std::move(prototype);
        node->SetData(std::move(record));
        return node;
    }
    TTreeElement *El(kv::TreeNode *node) { return NodeElement(node); }
};

} // namespace shelltest
