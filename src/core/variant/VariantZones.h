#pragma once
#include "core/project/ProjectElement.h"
#include "core/tree/GenericElement.h"

// A zone whose own element kind is not installed: it keeps its NODE_ZONE block (own lines and
// child blocks) exactly as read and writes it back, with the EXPND, FLAGS and NAME lines taken
// from the node, so every project round-trips.
class TGenericZoneElement : public TGenericElement, public IZoneIdentity {
public:
    std::string ZoneIdText() const override;
    TGenericZoneElement() : TGenericElement(50, false) {}
    void WriteToList(kv::TreeNode *node, TTextList &list, int depth) override;
    using TTreeElement::WriteToList;
};

// Reads one NODE_ZONE block below the node on top of the reader's stack as a generic zone.
void ReadGenericZoneBlock();
