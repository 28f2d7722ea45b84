#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "core/tree/TreeElement.h"

class TData_Zone;

// What a caller hands to ReadZoneNode: a copy number n > 0 makes the zone's name end in
// "(" + n + ")"; 0 means no numbering.
struct NodeReadContext {
    std::int32_t CopyNumber = 0;
};

// Reads one NODE_ZONE block at the reader's position and builds the zone node with its element
// and its seven children. Not pasted: the node becomes the last child of the node on top of the
// reader's stack. Pasted: it is inserted before the folder of the elements between zones of the
// variant that contains that node. `created`, when given, receives the new node as soon as it
// exists (so a failed paste can remove it). Missing own lines fall back to their defaults.
kv::TreeNode *ReadZoneNode(const NodeReadContext &context, bool pasted,
                           kv::TreeNode **created = nullptr);
// The zone's own lines after its NAME line: a new zone named `name` whose ZoneNode is `node`.
std::unique_ptr<TData_Zone> ReadZoneData(const std::string &name, kv::TreeNode *node);
// The seven child blocks below the node on top of the reader's stack, in their fixed order.
void ReadZoneChildren();
// The default children of a new zone at `depth`.
void WriteZoneTemplate(TTextList &list, int depth);

// The readers of the five element children of a zone (folder of inner elements, thermal bridges,
// infiltration and ventilation, internal gains, humidity sources). Until a kind installs its own
// reader, its block is kept as text by a generic element and written back as it was read.
using ZoneChildReader = void (*)();
void SetZoneChildReader(std::int16_t nodeType, ZoneChildReader reader);
// Reads one child block of the type generically below the node on top of the reader's stack.
void ReadGenericZoneChild(std::int16_t nodeType);
