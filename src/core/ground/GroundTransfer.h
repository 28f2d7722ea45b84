#pragma once
// Transfers into ground elements: the data of another ground element (the marked elements of a
// zone) and a wall of the wall library. Each target keeps its identity and is recalculated.
#include "core/ground/GroundElement.h"

class TWandWDB;

// The copy keeping the target's name, comment, section areas and identity; section 1 becomes
// current. A different number of sections is refused with its box.
bool CopyErdBTKeepingIdentity(TData_ErdBT &target, const TData_ErdBT &source);
// The copy into an element of the tree: the project is marked modified and the element
// recalculated.
bool TransferErdBTData(TData_ErdBT &target, kv::TreeNode *node, const TData_ErdBT &source);
// A library wall into an element without an open editor (its transfer mark is cleared).
bool TakeLibraryWallIntoErdBT(TData_ErdBT &element, kv::TreeNode *node, const TWandWDB &entry);
