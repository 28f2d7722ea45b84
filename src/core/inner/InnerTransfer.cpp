/*
 * Moves wall data into an inner element, either from another inner element or from a wall library
 * entry. Both routes change the element first and recalculate it last, and a refused copy returns
 * false before any recalculation.
 */
#include "core/inner/InnerTransfer.h"

#include "core/libraries/WallLibrary.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/platform/TreeNode.h"
#include "core/tree/LayeredTransfer.h"

bool CopyInnenBTKeepingIdentity(TData_InnenBT &target, const TData_InnenBT &source) {
    return CopyLayeredKeepingIdentity(target, source, source.Name, target.Name,
                                      [](TData_InnenBT &t, const TData_InnenBT &kept) {
                                          t.Name = kept.Name;
                                          t.Comment = kept.Comment;
                                          // The old record comes back too, so its numbers do not
                                          // match the copied inputs until the caller recalculates.
                                          t.SimData = kept.SimData;
                                          t.Range = 0;
                                      });
}

bool TransferInnenBTData(TData_InnenBT &target, kv::TreeNode *node, const TData_InnenBT &source) {
    if (!CopyInnenBTKeepingIdentity(target, source))
        return false;
    RecalculateChangedElement(target, node);
    return true;
}

bool TakeLibraryWallIntoInnenBT(TData_InnenBT &element, kv::TreeNode *node, const TWandWDB &entry) {
    if (!TakeFirstWallSection(element.Walls, entry, "Element = " + element.Name,
                              kv::MsgIcon::Warning))
        return false;
    // The new wall may have replaced what was selected, so the selection returns to the first
    // section.
    element.Range = 0;
    element.ClearMark();
    RecalculateChangedElement(element, node);
    return true;
}
