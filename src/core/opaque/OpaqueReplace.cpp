#include "core/opaque/OpaqueReplace.h"

#include <optional>
#include <set>

#include "core/base/Numbers.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/Globals.h"
#include "core/variant/VariantElement.h"

TLayerReplaceValues LayerReplaceValues;

namespace {

// Numbers are compared after conversion, exactly; a text that is no number matches nothing.
bool SameNumber(const std::string &a, const std::string &b) {
    const std::optional<Real> x = kv::ParseReal(a), y = kv::ParseReal(b);
    return x && y && *x == *y;
}

bool Matches(const TSchicht &layer, const TLayerReplaceValues &v) {
    return layer.Name == v.lb_old_Layername && SameNumber(layer.d, v.lb_old_d) &&
           SameNumber(layer.Conductivity, v.lb_old_lam) &&
           SameNumber(layer.Density, v.lb_old_rho) && SameNumber(layer.Capacity, v.lb_old_c);
}

} // namespace

void TBTopak::ReplaceLayerMaterial(TVariantData *variant, int) {
    ClearProgramLock();
    if (LayerReplaceMode) {
        const TLayerReplaceValues &v = LayerReplaceValues;
        // Every section is searched; the sections share one thickness per layer index, so a
        // replaced thickness goes to that index in every section.
        std::set<std::size_t> replacedIndexes;
        for (TWand &wall : Walls)
            for (std::size_t i = 0; i < wall.Layers.size(); ++i) {
                TSchicht &layer = wall.Layers[i];
                if (!Matches(layer, v))
                    continue;
                layer.Name = v.lb_new_Layername;
                layer.d = v.lb_new_d;
                layer.Conductivity = v.lb_new_lam;
                layer.Density = v.lb_new_rho;
                layer.Capacity = v.lb_new_c;
                replacedIndexes.insert(i);
            }
        for (std::size_t i : replacedIndexes)
            for (TWand &wall : Walls)
                if (i < wall.Layers.size())
                    wall.Layers[i].d = v.lb_new_d;
        if (!replacedIndexes.empty()) {
            // The numbers follow the new inputs at once: the element is recalculated when it
            // stands in a variant, and the variant's results no longer hold.
            if (!variant && OwnNode)
                variant = FindVariantData(OwnNode);
            if (variant)
                variant->VarData.ResultsValid = 0;
            if (OwnNode && variant) {
                Calculate(OwnNode);
            } else {
                try {
                    UpdateNumericData();
                } catch (const OpakConversionError &) {
                    // The next recalculation reports it.
                }
            }
        }
    }
    Data.SaveLayerTemps = SaveSchichtTemp == 1 ? 1 : 0;
}
