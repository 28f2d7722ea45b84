/*
 * Walks the element tree below a zone for the simulation driver, once to gather what a run needs
 * and once to redraw results. Both walks use the same two nested helpers: the outer one visits the
 * opaque elements in the zone's first folder, the inner one the windows below one of them.
 * Gathering hands out pointers into the live elements and tells each window whether its wall has
 * refused input.
 */
#include "core/opaque/OpaqueHooks.h"

#include <functional>

#include "core/base/SeriesCopy.h"
#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueHourlySeries.h"
#include "core/platform/FatalAssert.h"
#include "core/window/WindowElement.h"

namespace {
constexpr const char *OpaqueHooksModule = "SrcApp\\UVarBTopak";

// A node without an element, or with one of another kind, ends in the assertion, so the folder may
// hold opaque elements only.
TBTopak &OpakAt(kv::TreeNode *node) {
    auto *element = dynamic_cast<TBTopak *>(NodeElement(node));
    if (!element)
        kv::FatalAssert("opakBT", OpaqueHooksModule, 0);
    return *element;
}

// Calls `act` with each opaque element of the zone's first folder and its node.
template <class Act> void ForEachOpak(kv::TreeNode *zoneNode, Act act) {
    kv::TreeNode *folder = zoneNode ? zoneNode->GetFirstChild() : nullptr;
    if (!folder)
        return;
    for (std::size_t i = 0; i < folder->Count(); ++i) {
        kv::TreeNode *node = folder->Item(i);
        act(node, OpakAt(node));
    }
}

// Calls `act` with each window element below an opaque element's node.
template <class Act> void ForEachWindowOf(kv::TreeNode *opakNode, Act act) {
    for (std::size_t w = 0; w < opakNode->Count(); ++w) {
        TTreeElement *window = NodeElement(opakNode->Item(w));
        if (!window)
            kv::FatalAssert("transBT", OpaqueHooksModule, 0);
        act(*window);
    }
}

// The record's hourly series and its sublayers' temperatures: the checks and totals read none.
void ForEachRunSeries(S_Var_BT_opak &r, const std::function<void(std::vector<Real> &)> &fn) {
    OpakHourlySeries{}(r, fn);
    for (S_Var_WandBereich &section : r.Sections)
        for (S_Var_BereichSubSchicht &s : section.SubLayers)
            fn(s.TStore);
}
} // namespace

void CollectOpakElements(std::vector<S_Var_BT_opak> &elementCopies,
                         std::vector<S_Var_BT_opak *> &elementPointers, kv::TreeNode *zoneNode,
                         std::vector<TTreeElement *> &windows) {
    ForEachOpak(zoneNode, [&](kv::TreeNode *node, TBTopak &element) {
        // Leaving here also skips the element's windows, whatever their own lock state.
        if (element.IsAnyLock())
            return;
        // Pointer and copy are appended together, so vectors that start at equal length keep equal
        // indices for the same element. The pointer is good only while the element exists.
        elementPointers.push_back(&element.Data);
        elementCopies.push_back(kv::CopyWithoutSeries(element.Data, ForEachRunSeries));
        ForEachWindowOf(node, [&](TTreeElement &window) {
            if (auto *w = dynamic_cast<TBTWindow *>(&window)) {
                const bool refused = !element.Data.InvalidInput.empty();
                // Set before the window's own lock is tested, so locked windows are updated too. A
                // wall without invalid input writes an empty text, which removes the mark of an
                // earlier refusal.
                w->Data.RefusedWall = refused ? element.NAME : std::string();
                if (refused)
                    w->Data.Name = w->NAME;
            }
            if (!window.IsAnyLock())
                windows.push_back(&window);
        });
    });
}

void RefreshOpakResultForms(kv::TreeNode *zoneNode, TVariantData *) {
    ForEachOpak(zoneNode, [](kv::TreeNode *node, TBTopak &element) {
        if (IOpakEditor *editor = element.OpenEditor())
            editor->ShowResults();
        // Only the results: reloading the inputs would drop what the user has not taken over.
        ForEachWindowOf(node, [](TTreeElement &window) {
            // Casting a null Editor gives null, so windows without an editor are passed over.
            if (auto *editor = dynamic_cast<IWindowEditor *>(window.Editor))
                editor->ShowResults();
        });
    });
}
