/*
 * Translates between block keywords and node type codes, and holds the constant descriptors
 * together with two registries filled at run time. A descriptor stores only plain function
 * pointers; when one is called, it looks its type up in the element-kind registry and hands the
 * node to the registered reader or to a generic element. A kind can therefore be registered or
 * removed at any time without touching the constants. The loader hooks sit in a map of their own,
 * so removing an element kind leaves them in place.
 */
#include "core/tree/NodeTypes.h"

#include <map>

#include "core/tree/GenericElement.h"
#include "core/tree/Reader.h"
#include "core/tree/TreeElement.h"

namespace {

// Built on the first call, so a registration made during static initialisation works whatever
// order the source files are initialised in. Map nodes do not move, so a pointer to one entry
// survives the insertion of others.
std::map<std::int16_t, TElementKindEntry> &Kinds() {
    static std::map<std::int16_t, TElementKindEntry> kinds;
    return kinds;
}

// The descriptors' callbacks: the registered kind reads its block, or a generic element keeps it.
template <std::int16_t Type> std::unique_ptr<TTreeElement> CreateOfKind(kv::TreeNode *node) {
    const TElementKindEntry *kind = FindElementKind(Type);
    // An entry may exist with an empty Create, and calling an empty std::function throws; such a
    // kind goes the generic way too.
    if (kind && kind->Create)
        return kind->Create(node);
    return CreateGenericElement(Type, node);
}

struct KeywordEntry {
    const char *Keyword;
    std::int16_t Type;
};

// In the order the lookup compares them.
constexpr KeywordEntry KeywordTable[] = {
    {"PROJECT", 6},
    {"VARIANT", 7},
    {"NODE_ZONE", 50},
    {"NODE_ERGZONE", 108},
    {"OPAK_FOLDER", 100},
    {"OPAK_ELEMENT", 200},
    {"ADJOPAK_FOLDER", 600},
    {"ADJOPAK_ELEMENT", 601},
    {"ADJTRANS_ELEMENT", 602},
    {"BOUNDARY_FOLDER", 106},
    {"BOUNDARY_ELEMENT", 204},
    {"Internal_ELEMENT", 205},
    {"VERGLAS_FOLDER", 101},
    {"TRANS_ELEMENT", 201},
    {"VARIANT_INTGAIN", 102},
    {"VARIANT_HUMID", 103},
    {"OBJ_WALL", 700},
    {"OBJ_WAND_INNEN", 701},
    {"OBJ_WETTERDATEN", 702},
    {"OBJ_WALL_CONSTRUCT", 703},
};

} // namespace

// clang-format off
const TNodeTypeDescr PlaceholderNodeType = {
    5, "???", nullptr, 0, 0, 0, 0, 0, "###", nullptr, 0, 0};
const TNodeTypeDescr ProjectNodeType = {
    1, "???", nullptr, 0, 0, 0, 0, 7, "VARIANT", &CreateOfKind<NT_Variant>, 0, 0};
const TNodeTypeDescr VariantNodeType = {
    7, "VARIANT", nullptr, 1, 0, 1, 1, 1, "###", nullptr, 0, 0};
const TNodeTypeDescr OpakFolderNodeType = {
    100, "OPAK_FOLDER", &CreateOfKind<NT_OpakFolder>, 1, 1, 3, 3,
    200, "OPAK_ELEMENT", &CreateOfKind<NT_OpakElement>, 4, 4};
const TNodeTypeDescr GlazingNodeType = {
    101, "VERGLAS_FOLDER", nullptr, 1, 1, 0, 0,
    201, "TRANS_ELEMENT", &CreateOfKind<NT_Window>, 5, 5};
// Shares type 101 and its keyword with GlazingNodeType; only the child differs (602 instead of
// 201), so the type code alone does not tell the two records apart.
const TNodeTypeDescr AdjGlazingNodeType = {
    101, "VERGLAS_FOLDER", nullptr, 1, 1, 0, 0,
    602, "ADJTRANS_ELEMENT", &CreateOfKind<NT_AdjWindow>, 5, 5};
const TNodeTypeDescr BoundaryFolderNodeType = {
    106, "BOUNDARY_FOLDER", &CreateOfKind<NT_BoundaryFolder>, 1, 1, 6, 6,
    204, "BOUNDARY_ELEMENT", &CreateOfKind<NT_BoundaryElement>, 7, 7};
const TNodeTypeDescr SpBTFolderNodeType = {
    107, "SpBT_FOLDER", nullptr, 1, 1, 8, 8,
    205, "Internal_ELEMENT", &CreateOfKind<NT_InnerElement>, 9, 9};
const TNodeTypeDescr AdjFolderNodeType = {
    600, "ADJOPAK_FOLDER", &CreateOfKind<NT_AdjFolder>, 1, 1, 13, 13,
    601, "ADJOPAK_ELEMENT", &CreateOfKind<NT_AdjElement>, 14, 14};
// clang-format on

std::int16_t NodeTypeFromKeyword(const std::string &keyword) {
    // A linear search with exact comparison: "VARIANT" gives 7, "Variant" falls through to the
    // throw.
    for (const auto &entry : KeywordTable)
        if (keyword == entry.Keyword)
            return entry.Type;
    throw ReaderError(kv::ReaderFrame("Unknown node-type in file ") + "  (" + keyword + ")");
}

TNodeTypeDescr &GetNodeTypeDefaults(std::int16_t nodeType, TNodeTypeDescr &descr) {
    descr = nodeType == NT_Variant ? VariantNodeType : PlaceholderNodeType;
    return descr;
}

TNodeTypeDescr GetNodeTypeDefaults(std::int16_t nodeType) {
    TNodeTypeDescr descr;
    // The overload returns a reference to the local, and the by-value return type copies the
    // record before the local goes.
    return GetNodeTypeDefaults(nodeType, descr);
}

// Maps a parent type to the kind of its children, then asks the registry for a default element.
// Elements can be parents as well: 200 leads to 201 and 601 to 602, just as folder 100 leads to
// 200.
std::unique_ptr<TTreeElement> CreateElementForFolderType(std::int16_t nodeType) {
    std::int16_t kind = 0;
    switch (nodeType) {
    case NT_OpakFolder:
        kind = NT_OpakElement;
        break;
    case NT_Glazing:
    case NT_OpakElement:
        kind = NT_Window;
        break;
    case NT_BoundaryFolder:
        kind = NT_BoundaryElement;
        break;
    case NT_SpBTFolder:
        kind = NT_InnerElement;
        break;
    case NT_AdjFolder:
        kind = NT_AdjElement;
        break;
    case NT_AdjElement:
        kind = NT_AdjWindow;
        break;
    default:
        return nullptr;
    }
    const TElementKindEntry *entry = FindElementKind(kind);
    if (!entry || !entry->New)
        return nullptr;
    return entry->New();
}

void RegisterElementKind(std::int16_t nodeType, TElementNewFunc newElement,
                         TElementReadFunc create) {
    // A second registration of the same type replaces both functions in place, so pointers found
    // earlier then see the new ones.
    Kinds()[nodeType] = {std::move(newElement), std::move(create)};
}

// Ends the validity of pointers FindElementKind gave for this type; an unregistered type changes
// nothing.
void UnregisterElementKind(std::int16_t nodeType) { Kinds().erase(nodeType); }

namespace {

std::map<std::int16_t, TLoadKindHooks> &LoadKinds() {
    static std::map<std::int16_t, TLoadKindHooks> kinds;
    return kinds;
}

} // namespace

void SetLoadKindHooks(std::int16_t nodeType, TLoadKindHooks hooks) {
    // Replaces the whole record: a hook left empty in a later call is empty afterwards, not kept
    // from the earlier one.
    LoadKinds()[nodeType] = std::move(hooks);
}

const TLoadKindHooks *FindLoadKindHooks(std::int16_t nodeType) {
    auto it = LoadKinds().find(nodeType);
    return it == LoadKinds().end() ? nullptr : &it->second;
}

const TElementKindEntry *FindElementKind(std::int16_t nodeType) {
    auto it = Kinds().find(nodeType);
    return it == Kinds().end() ? nullptr : &it->second;
}

const char *KeywordOfNodeType(std::int16_t nodeType) {
    // These five are answered before the table is searched, so this is not the inverse of
    // NodeTypeFromKeyword: the table reads "VARIANT_INTGAIN" as 102, while 102 is answered here
    // with "NODE_IGain".
    switch (nodeType) {
    case NT_IGain:
        return "NODE_IGain";
    case NT_Humid:
        return "NODE_Humid";
    case NT_Infiltration:
        return "NODE_INFILTRATION";
    case NT_ThermalBridges:
        return "NODE_TB";
    case NT_SpBTFolder:
        return "NODE_SpBT";
    default:
        break;
    }
    for (const auto &entry : KeywordTable)
        if (entry.Type == nodeType)
            return entry.Keyword;
    return "";
}
