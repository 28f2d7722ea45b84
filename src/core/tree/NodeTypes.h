#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/platform/TreeNode.h"

class TTreeElement;

// Creates the element of a node that a reader has just added, reading the element's own lines at
// the reader's position; the element keeps the node as its own.
using TElementCreateFunc = std::unique_ptr<TTreeElement> (*)(kv::TreeNode *node);

// The descriptor of a node type: its block keyword, images and the one child kind read below it.
struct TNodeTypeDescr {
    std::int16_t Type;
    const char *Keyword;
    TElementCreateFunc Create;
    std::uint8_t HasChildren;
    std::uint8_t ChildrenOptional;
    std::int32_t Image;
    std::int32_t SelectedImage;
    std::int16_t ChildType;
    const char *ChildKeyword;
    TElementCreateFunc ChildCreate;
    std::int32_t ChildImage;
    std::int32_t ChildSelectedImage;
};

// Node type codes.
enum : std::int16_t {
    NT_ProjectDescr = 1, // Type of ProjectNodeType only
    NT_NoBlockLine = 3,  // what the BEGIN/END readers return for a line that is neither
    NT_New = 4,          // NodeType of a record just constructed
    NT_Placeholder = 5,
    NT_Project = 6,
    NT_Variant = 7,
    NT_Zone = 50,
    NT_OpakFolder = 100,
    NT_Glazing = 101,
    NT_IGain = 102,
    NT_Humid = 103,
    NT_Infiltration = 104,
    NT_ThermalBridges = 105,
    NT_BoundaryFolder = 106,
    NT_SpBTFolder = 107,
    NT_ErgZone = 108,
    NT_OpakElement = 200,
    NT_Window = 201,
    NT_BoundaryElement = 204,
    NT_InnerElement = 205,
    NT_AdjFolder = 600,
    NT_AdjElement = 601,
    NT_AdjWindow = 602,
    NT_Wall = 700,
    NT_WandInnen = 701,
    NT_Wetterdaten = 702,
    NT_WallConstruct = 703,
};

extern const TNodeTypeDescr PlaceholderNodeType;
extern const TNodeTypeDescr ProjectNodeType;
extern const TNodeTypeDescr VariantNodeType;
extern const TNodeTypeDescr OpakFolderNodeType;
extern const TNodeTypeDescr GlazingNodeType;
extern const TNodeTypeDescr AdjGlazingNodeType;
extern const TNodeTypeDescr BoundaryFolderNodeType;
extern const TNodeTypeDescr SpBTFolderNodeType;
extern const TNodeTypeDescr AdjFolderNodeType;

// The node type of a block keyword (exact, case-sensitive). A keyword outside the table throws
// the reader message "Unknown node-type in file ...".
std::int16_t NodeTypeFromKeyword(const std::string &keyword);

// Copies VariantNodeType for type 7 and PlaceholderNodeType for every other type into `descr`
// and returns it.
TNodeTypeDescr &GetNodeTypeDefaults(std::int16_t nodeType, TNodeTypeDescr &descr);
TNodeTypeDescr GetNodeTypeDefaults(std::int16_t nodeType);

// The prototype for the children of a node of this type, default-constructed; nullptr for a type
// without one or whose element kind is not registered.
std::unique_ptr<TTreeElement> CreateElementForFolderType(std::int16_t nodeType);

// ---- Element kinds register themselves here ----
//
// Each element kind registers, under its node type (7, 50, 100, 106, 200, 201, 204, 205, 600,
// 601, 602), a factory of a default-constructed element (NewOpakElement, NewWindowElement, ...)
// and the reader callback that the descriptor records call (CreateOpakFolder, CreateOpakElement,
// NewVariantFromTemplate, ...). The descriptors' callbacks dispatch through this registry; a
// kind that is not registered is read by a TGenericElement that keeps its block text and writes
// it back unchanged.
using TElementNewFunc = std::function<std::unique_ptr<TTreeElement>()>;
using TElementReadFunc = std::function<std::unique_ptr<TTreeElement>(kv::TreeNode *node)>;

struct TElementKindEntry {
    TElementNewFunc New;
    TElementReadFunc Create;
};

void RegisterElementKind(std::int16_t nodeType, TElementNewFunc newElement,
                         TElementReadFunc create);
void UnregisterElementKind(std::int16_t nodeType);
// nullptr when the kind is not registered.
const TElementKindEntry *FindElementKind(std::int16_t nodeType);

// The block keyword written for a node type ("OPAK_ELEMENT" for 200, ...); "" for an unknown type.
const char *KeywordOfNodeType(std::int16_t nodeType);

// ---- The kinds the loader reads itself ----
//
// The project (NT_Project) and the variants (NT_Variant) are read by the project loader at the
// top of a file; their rooms give it these hooks as the program starts. They stay when a kind is
// unregistered: a project is read with variants even where the variant's blocks are pasted as
// generic text.
struct TLoadKindHooks {
    // A default element of the kind (the new project's lines, the project's prototype).
    TElementNewFunc New;
    // Project: the header lines after NAME and EXPND into the root's element.
    TElementReadFunc ReadHeader;
    // Variant: one block after its BEGIN line, below the reader's top node, adding its own node.
    std::function<void()> ReadNode;
    // Project: run before and after a whole file is read.
    std::function<void()> BeforeLoad;
    std::function<void()> AfterLoad;
    // Keeps what a load may change of the kind's shared state; the returned function gives it
    // back after a failed load.
    std::function<std::function<void()>()> SaveLoadState;
};

void SetLoadKindHooks(std::int16_t nodeType, TLoadKindHooks hooks);
// nullptr when the kind's room gave none.
const TLoadKindHooks *FindLoadKindHooks(std::int16_t nodeType);
