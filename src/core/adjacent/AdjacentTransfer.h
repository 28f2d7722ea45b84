#pragma once
// Transfers into elements between zones: the data of another one (the marked elements of the
// folder) and a wall of the wall library. Each target keeps its identity and is recalculated.
#include "core/adjacent/AdjacentElement.h"

class TWandWDB;

// The copy keeping the target's name, comment, zones, orientation, slope, section areas and
// identity; section 1 becomes current. A different number of sections is refused with its box.
bool CopyBTadjKeepingIdentity(TBTadj &target, const TBTadj &source);
// The copy into an element of the tree: the project is marked modified and the element
// recalculated.
bool TransferBTadjData(TBTadj &target, kv::TreeNode *node, const TBTadj &source);
// A library wall into an element without an open editor (its transfer mark is cleared).
bool TakeLibraryWallIntoBTadj(TBTadj &element, kv::TreeNode *node, const TWandWDB &entry);
