#pragma once
// Shared set-up of the zone tests: a headless port, a message list and a project tree.
#include <memory>
#include <string>
#include <vector>

#include "core/platform/MessageList.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/TreeNode.h"
#include "core/run/ElementKinds.h"
#include "core/tree/Loading.h"
#include "core/tree/NodeDescr.h"
#include "core/zone/ZoneElement.h"

namespace zonetest {

// A new default project (project, one variant with one zone and the folder of the elements
// between zones), read through the real readers.
struct Project {
    kv::ScriptedUiPort ui;
    kv::MessageList messages;
    kv::ProjectTree tree;

    Project() {
        RegisterAllElementKinds();
        kv::SetTreeMessageList(&messages);
        created = NewProjectTree(tree);
        // What the load showed (a climate file that is not there) is not the zone's business.
        loadBoxes = ui.Texts();
        ui.Clear();
    }
    ~Project() {
        kv::SetCurrentProjectTree(nullptr);
        kv::SetTreeMessageList(nullptr);
    }

    kv::TreeNode *Variant() const { return tree.GetFirstNode()->GetFirstChild(); }
    std::vector<kv::TreeNode *> ZoneNodes() const {
        std::vector<kv::TreeNode *> nodes;
        kv::TreeNode *v = Variant();
        for (std::size_t i = 0; i < v->Count(); ++i)
            if (IsZoneNode(v->Item(i)))
                nodes.push_back(v->Item(i));
        return nodes;
    }
    TData_Zone *Zone(std::size_t i = 0) const { return AsZone(NodeElement(ZoneNodes().at(i))); }

    bool created = false;
    std::vector<std::string> loadBoxes;
};

// The zone block of a zone node at depth 0 (what Copy puts on the node clipboard).
inline std::vector<std::string> ZoneBlock(kv::TreeNode *zoneNode) {
    std::vector<std::string> lines;
    NodeElement(zoneNode)->WriteToList(zoneNode, lines, 0);
    return lines;
}

} // namespace zonetest
