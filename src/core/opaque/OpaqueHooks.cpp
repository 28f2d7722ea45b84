#include "core/opaque/OpaqueHooks.h"

#include "core/opaque/OpaqueElement.h"
#include "core/platform/FatalAssert.h"
#include "core/window/WindowElement.h"

namespace {
constexpr const char *Module = "SrcApp\\UVarBTopak";

TBTopak &OpakAt(kv::TreeNode *node) {
    auto *element = dynamic_cast<TBTopak *>(NodeElement(node));
    if (!element)
        kv::FatalAssert("opakBT", Module, 0);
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
            kv::FatalAssert("transBT", Module, 0);
        act(*window);
    }
}

// The record's series of results and of hours: what the checks and totals never read.
template <class Fn> void ForEachHourlySeries(S_Var_BT_opak &r, Fn fn) {
    for (auto *v : {&r.FproSeries, &r.QAbsSiSeries, &r.TSurfaceSiSeries, &r.TSurfaceSeSeries,
                    &r.QLayerSeries, &r.HceHourly, &r.IrrBeam, &r.IrrDiffuse, &r.ShadingFactor})
        fn(*v);
    for (S_Var_WandBereich &section : r.Sections)
        for (S_Var_BereichSubSchicht &s : section.SubLayers)
            fn(s.TStore);
}

// A copy of the record without its hourly series: the series stay with the own record alone.
S_Var_BT_opak CopyWithoutSeries(S_Var_BT_opak &own) {
    std::vector<std::vector<Real>> kept;
    ForEachHourlySeries(own, [&kept](std::vector<Real> &v) { kept.push_back(std::move(v)); });
    S_Var_BT_opak copy = own;
    std::size_t at = 0;
    ForEachHourlySeries(own, [&kept, &at](std::vector<Real> &v) { v = std::move(kept[at++]); });
    return copy;
}
} // namespace

void CollectOpakElements(std::vector<S_Var_BT_opak> &elementCopies,
                         std::vector<S_Var_BT_opak *> &elementPointers, kv::TreeNode *zoneNode,
                         std::vector<TTreeElement *> &windows) {
    ForEachOpak(zoneNode, [&](kv::TreeNode *node, TBTopak &element) {
        if (element.IsAnyLock())
            return;
        elementPointers.push_back(&element.Data);
        elementCopies.push_back(CopyWithoutSeries(element.Data));
        ForEachWindowOf(node, [&](TTreeElement &window) {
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
            if (auto *editor = dynamic_cast<IWindowEditor *>(window.Editor))
                editor->ShowResults();
        });
    });
}
