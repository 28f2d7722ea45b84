#pragma once
// Replacement of one layer material in a whole variant. The summary page of the variant window
// puts the old and the new layer into kv::Shared() with PrepareLayerReplacement; every layered
// element of that variant applies it when it is next refreshed or pasted.
#include <array>
#include <string>
#include <vector>

class TWand;

namespace kv {

class TreeNode;

// Name, thickness, conductivity, density and capacity as texts.
using LayerTexts = std::array<std::string, 5>;

// Sets the old and the new layer, the variant they apply to and LayerReplaceMode.
void PrepareLayerReplacement(const TreeNode *variantNode, const LayerTexts &oldLayer,
                             const LayerTexts &newLayer);
// Clears LayerReplaceMode and the variant.
void EndLayerReplacement();

// True when a replacement is pending for the variant that holds `elementNode`.
bool LayerReplacementApplies(TreeNode *elementNode);

// True when the layer's texts are the old layer: the name exactly, the four numbers equal after
// rounding to the 15 significant digits the variant's layer list shows them with.
bool MatchesOldLayer(const std::string &name, const std::string &d, const std::string &lam,
                     const std::string &rho, const std::string &c);

// Replaces every matching layer of every section by the new layer; a layer index whose layer was
// replaced takes the new thickness in every section, so the sections keep one thickness per
// index. True when anything changed. The caller checks LayerReplacementApplies first.
bool ReplaceLayersInWalls(std::vector<TWand> &walls);

// After a replacement changed an element: the variant's results no longer hold and the project
// is modified. The element's own recalculation is left to the caller.
void LayerReplacementDone(TreeNode *elementNode);

} // namespace kv
