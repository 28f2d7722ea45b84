/*
 * Carries the data of another ground element, or the sections of a library wall, into an existing
 * ground element. Each transfer tries its copy first, and the copy can refuse. Only after it
 * succeeded is the element recalculated, so a refusal returns false without a recalculation.
 */
#include "core/ground/GroundTransfer.h"

#include "core/libraries/WallLibrary.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/platform/TreeNode.h"
#include "core/tree/LayeredTransfer.h"

bool CopyErdBTKeepingIdentity(TData_ErdBT &target, const TData_ErdBT &source) {
    return CopyLayeredKeepingIdentity(target, source, source.NAME, target.NAME,
                                      [](TData_ErdBT &t, const TData_ErdBT &kept) {
                                          t.NAME = kept.NAME;
                                          t.COMM = kept.COMM;
                                          t.Data = kept.Data;
                                          t.iActBereich = 0;
                                      });
}

bool TransferErdBTData(TData_ErdBT &target, kv::TreeNode *node, const TData_ErdBT &source) {
    if (!CopyErdBTKeepingIdentity(target, source))
        return false;
    RecalculateChangedElement(target, node);
    return true;
}

bool TakeLibraryWallIntoErdBT(TData_ErdBT &element, kv::TreeNode *node, const TWandWDB &entry) {
    if (!TakeWallSections(element.Walls, entry, LibraryWallQuestionForElement()))
        return false;
    element.iActBereich = 0;
    element.ClearMark();
    // Comes last, since the recalculation has to see the new sections and the reset section index.
    RecalculateChangedElement(element, node);
    return true;
}
