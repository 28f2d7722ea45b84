#pragma once
// Transfers into inner elements: the data of another inner element (the marked elements of a
// zone) and a wall of the wall library. Each target keeps its identity and is recalculated.
#include "core/inner/InnerElement.h"

class TWandWDB;

// The copy keeping the target's name, comment, section areas and identity; section 1 becomes
// current. A different number of sections is refused with its box.
bool CopyInnenBTKeepingIdentity(TData_InnenBT &target, const TData_InnenBT &source);
// The copy into an element of the tree: the project is marked modified and the element
// recalculated.
bool TransferInnenBTData(TData_InnenBT &target, kv::TreeNode *node, const TData_InnenBT &source);
// A library wall into an element without an open editor (its transfer mark is cleared).
bool TakeLibraryWallIntoInnenBT(TData_InnenBT &element, kv::TreeNode *node, const TWandWDB &entry);
