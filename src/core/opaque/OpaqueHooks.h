#pragma once
// What the simulation driver asks of a zone's external opaque elements.
#include <vector>

#include "core/opaque/OpaqueRecord.h"
#include "core/tree/TreeElement.h"

class TVariantData;

// Appends the records of the zone's unlocked opaque elements (pointer and a copy without the
// result and hourly series, which the checks and totals do not read) and the elements
// of their unlocked windows. The zone's folder of opaque elements is its first child. Nothing is
// cleared; the caller clears the vectors.
void CollectOpakElements(std::vector<S_Var_BT_opak> &elementCopies,
                         std::vector<S_Var_BT_opak *> &elementPointers, kv::TreeNode *zoneNode,
                         std::vector<TTreeElement *> &windows);

// Lets every open editor of the zone's opaque elements (locked ones included) redraw its results.
void RefreshOpakResultForms(kv::TreeNode *zoneNode, TVariantData *variant);
