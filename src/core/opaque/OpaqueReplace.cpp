/*
 * Swaps one layer material for another throughout a variant. The old and new layer texts, the
 * target variant and the mode flag are shared state, which must be set before an element is
 * refreshed. Each element then checks that it belongs to that variant, rewrites its matching
 * layers, marks the variant's results as outdated and recalculates its numbers. The request stays
 * pending until it is ended explicitly, so several elements can apply it in turn.
 */
#include "core/opaque/OpaqueReplace.h"

#include <optional>
#include <set>

#include "core/base/Numbers.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/Globals.h"
#include "core/platform/TreeNode.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"

namespace kv {

namespace {

// The layer list shows every number with 15 significant digits, and the old layer comes from
// that list; comparing at the list's precision lets a listed layer always find its source.
bool SameListedNumber(const std::string &a, const std::string &b) {
    // Texts are compared as numbers, so "0.1" equals "0.10". A text that does not parse matches
    // nothing, not even an identical text.
    const std::optional<Real> x = ParseReal(a), y = ParseReal(b);
    return x && y && FormatGeneral(*x) == FormatGeneral(*y);
}

} // namespace

void PrepareLayerReplacement(const TreeNode *variantNode, const LayerTexts &o,
                             const LayerTexts &n) {
    MainShared &s = Shared();
    s.lb_old_Layername = o[0];
    s.lb_old_d = o[1];
    s.lb_old_lam = o[2];
    s.lb_old_rho = o[3];
    s.lb_old_c = o[4];
    s.lb_new_Layername = n[0];
    s.lb_new_d = n[1];
    s.lb_new_lam = n[2];
    s.lb_new_rho = n[3];
    s.lb_new_c = n[4];
    s.LayerReplaceVariant = variantNode;
    // Without a variant the mode stays off, although the layer texts have been stored.
    LayerReplaceMode = variantNode != nullptr;
}

void EndLayerReplacement() {
    LayerReplaceMode = false;
    Shared().LayerReplaceVariant = nullptr;
}

bool LayerReplacementApplies(TreeNode *elementNode) {
    if (!LayerReplaceMode || !elementNode)
        return false;
    const TreeNode *variant = FindVariantNode(elementNode);
    return variant && variant == Shared().LayerReplaceVariant;
}

bool MatchesOldLayer(const std::string &name, const std::string &d, const std::string &lam,
                     const std::string &rho, const std::string &c) {
    const MainShared &s = Shared();
    return name == s.lb_old_Layername && SameListedNumber(d, s.lb_old_d) &&
           SameListedNumber(lam, s.lb_old_lam) && SameListedNumber(rho, s.lb_old_rho) &&
           SameListedNumber(c, s.lb_old_c);
}

bool ReplaceLayersInWalls(std::vector<TWand> &walls) {
    const MainShared &s = Shared();
    // Holds layer indexes, not sections: one match anywhere marks that index for all sections.
    std::set<std::size_t> replacedIndexes;
    for (TWand &wall : walls)
        for (std::size_t i = 0; i < wall.Layers.size(); ++i) {
            TSchicht &layer = wall.Layers[i];
            if (!MatchesOldLayer(layer.Name, layer.d, layer.Conductivity, layer.Density,
                                 layer.Capacity))
                continue;
            layer.Name = s.lb_new_Layername;
            layer.d = s.lb_new_d;
            layer.Conductivity = s.lb_new_lam;
            layer.Density = s.lb_new_rho;
            layer.Capacity = s.lb_new_c;
            replacedIndexes.insert(i);
        }
    // This waits until the search is over, because a new thickness set earlier could stop a later
    // section's layer from matching. If layer 1 matches in section 0 only and the thickness goes
    // from 0.10 to 0.16, layer 1 of section 1 also gets 0.16 but keeps its own material.
    for (std::size_t i : replacedIndexes)
        for (TWand &wall : walls)
            if (i < wall.Layers.size())
                wall.Layers[i].d = s.lb_new_d;
    return !replacedIndexes.empty();
}

void LayerReplacementDone(TreeNode *elementNode) {
    if (!elementNode)
        return;
    if (TVariantData *variant = FindVariantData(elementNode))
        variant->VarData.ResultsValid = 0;
    if (ProjectTree *tree = elementNode->Tree())
        tree->SetModified(true);
}

} // namespace kv

void TBTopak::ReplaceLayerMaterial(TVariantData *variant, int) {
    ClearProgramLock();
    if (kv::LayerReplacementApplies(OwnNode) && kv::ReplaceLayersInWalls(Walls)) {
        // The numbers follow the new inputs at once.
        kv::LayerReplacementDone(OwnNode);
        // The caller may pass no variant; it is then looked up from the element's own node. If
        // none is found, only the numeric data are converted.
        if (!variant)
            variant = FindVariantData(OwnNode);
        if (variant) {
            Calculate(OwnNode);
        } else {
            try {
                UpdateNumericData();
            } catch (const OpakConversionError &) {
                // The next recalculation reports it.
            }
        }
    }
    // Runs whether or not a layer was replaced, so the record follows the element's setting at
    // each call.
    Data.SaveLayerTemps = SaveSchichtTemp == 1 ? 1 : 0;
}
