/*
 * Both transfers bring foreign data into an element between zones, and recalculate the element in
 * the tree only once the copying helper has accepted the source. Data from another element passes
 * through CopyBTadjKeepingIdentity, while a library wall replaces only the sections.
 */
#include "core/adjacent/AdjacentTransfer.h"

#include "core/libraries/WallLibrary.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/platform/TreeNode.h"
#include "core/tree/LayeredTransfer.h"

bool CopyBTadjKeepingIdentity(TBTadj &target, const TBTadj &source) {
    // The lambda puts the target's own values back over the copied ones. A member of TBTadj that
    // belongs to the target's identity needs a line here, or it takes the source's value.
    return CopyLayeredKeepingIdentity(target, source, source.NAME, target.NAME,
                                      [](TBTadj &t, const TBTadj &kept) {
                                          t.NAME = kept.NAME;
                                          t.COMM = kept.COMM;
                                          t.ORIENT = kept.ORIENT;
                                          t.SLOPE = kept.SLOPE;
                                          // The zones and their names stay together.
                                          t.ZONE1 = kept.ZONE1;
                                          t.ZONE2 = kept.ZONE2;
                                          t.IDZ_1 = kept.IDZ_1;
                                          t.IDZ_2 = kept.IDZ_2;
                                          t.NAMEZ1 = kept.NAMEZ1;
                                          t.NAMEZ2 = kept.NAMEZ2;
                                          t.Data = kept.Data;
                                          t.iBereich = 0;
                                      });
}

bool TransferBTadjData(TBTadj &target, kv::TreeNode *node, const TBTadj &source) {
    if (!CopyBTadjKeepingIdentity(target, source))
        return false;
    RecalculateChangedElement(target, node);
    return true;
}

bool TakeLibraryWallIntoBTadj(TBTadj &element, kv::TreeNode *node, const TWandWDB &entry) {
    // A refusal returns before the current section, the mark and the calculated values are
    // touched.
    if (!TakeWallSections(element.Walls, entry, LibraryWallQuestionForElement()))
        return false;
    element.iBereich = 0;
    element.ClearMark();
    RecalculateChangedElement(element, node);
    return true;
}
