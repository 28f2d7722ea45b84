/*
 * Copies one window's data over the marked windows of the same folder. The folder is found two
 * levels above a window's node and its windows two levels below it, so the starting window is
 * visited too. Each marked, unlocked window gets the data and its open editor is reloaded; the
 * element states are refreshed once, after the last copy.
 */
#include "core/window/WindowTransfer.h"

#include <functional>

#include "core/platform/UiPort.h"
#include "core/project/ProjectElement.h"

namespace {

void ForEachFolderWindow(kv::TreeNode *windowNode, const std::function<void(TBTWindow &)> &f) {
    kv::TreeNode *parent = windowNode ? windowNode->Parent() : nullptr;
    kv::TreeNode *folder = parent ? parent->Parent() : nullptr;
    if (!folder)
        return;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        kv::TreeNode *element = folder->Item(i);
        for (std::size_t j = 0; j < element->Count(); ++j)
            if (auto *w = dynamic_cast<TBTWindow *>(NodeElement(element->Item(j))))
                f(*w);
    }
}

} // namespace

void TransferWindowData(TBTWindow &target, const TBTWindow &source) {
    // The whole object is assigned first and the target's own fields are then put back, so a field
    // added to the class is transferred unless it is also restored here.
    const TBTWindow kept = target;
    target = source;
    target.NAME = kept.NAME;
    target.COMM = kept.COMM;
    target.AREA = kept.AREA;
    target.ORIENT = kept.ORIENT;
    target.SLOPE = kept.SLOPE;
    target.DEG_ORIENT = kept.DEG_ORIENT;
    target.DEG_SLOPE = kept.DEG_SLOPE;
    target.OwnNode = kept.OwnNode;
    target.Editor = kept.Editor;
    // The target's lock is its own: a transfer never locks or unlocks an element.
    target.Flags = kept.Flags;
    target.ImageIndex = kept.ImageIndex;
    target.SelectedIndex = kept.SelectedIndex;
    target.Data.Name = kept.Data.Name;
    if (kv::ProjectTree *tree = kv::CurrentProjectTree())
        tree->SetModified(true);
}

bool AnyWindowMarked(kv::TreeNode *windowNode) {
    bool any = false;
    ForEachFolderWindow(windowNode, [&](TBTWindow &w) { any = any || w.IsMarked(); });
    return any;
}

int TransferToMarkedWindows(const TBTWindow &source, kv::TreeNode *windowNode) {
    int count = 0;
    const TBTWindow copy = source; // the source may be one of the targets
    ForEachFolderWindow(windowNode, [&](TBTWindow &w) {
        if (!w.IsMarked())
            return;
        // Counting comes before the lock test: with three marked windows, all locked, nothing is
        // written, yet the result is 3 and no error box appears.
        ++count;
        if (w.IsAnyLock())
            return;
        TransferWindowData(w, copy);
        if (IWindowEditor *editor = w.OpenEditor()) {
            editor->LoadFromElement(w);
            editor->UpdateForm();
        }
    });
    if (count == 0) {
        kv::CurrentUi().MessageBox("ERROR", "No element selected !", kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
        return 0;
    }
    // Inputs and numbers change together: the whole tree is recalculated and every variant
    // updated.
    RefreshElementStates();
    return count;
}
