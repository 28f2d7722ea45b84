/*
 * Translates a prepared section into kernel layers that carry their own tempering data, with gains
 * related to the element's area.
 */
#include "core/opaque/LayeredLayers.h"

#include <algorithm>

std::vector<kv::LayerSpec> LayerSpecsOf(const S_Var_WandBereich &s, Real area) {
    std::vector<kv::LayerSpec> out;
    // The clamp keeps the index inside `Layers` when LayerCount disagrees with it.
    const int layers = std::clamp(s.LayerCount, 0, static_cast<int>(s.Layers.size()));
    // Without a positive area the gains pass undivided, instead of being divided by zero.
    const Real perArea = area > 0 ? area : 1;
    for (int j = 0; j < layers; ++j) {
        const S_Var_BereichSchicht &l = s.Layers[static_cast<std::size_t>(j)];
        kv::LayerSpec layer;
        layer.thickness = l.d;
        layer.conductivity = l.Conductivity;
        layer.density = l.Density;
        layer.capacity = l.Capacity;
        layer.divisions = l.ndx;
        switch (l.TLay) {
        case OpakLayerTempered:
            layer.kind = kv::NodeKind::Tempered;
            break;
        case OpakLayerPhaseChange:
            layer.kind = kv::NodeKind::PhaseChange;
            break;
        case OpakLayerMassless:
            layer.kind = kv::NodeKind::Massless;
            break;
        default:
            layer.kind = kv::NodeKind::Ordinary;
            break;
        }
        layer.tempering.heatingSetPoint = l.Tset_H;
        // Negative gains count as 0; a Gain_H of 500 over 10 m2 gives a heating power of 50. The
        // cooling power follows the same rule and also stays positive.
        layer.tempering.heatingPower = std::max<Real>(l.Gain_H, 0) / perArea;
        layer.tempering.coolingSetPoint = l.Tset_C;
        layer.tempering.coolingPower = std::max<Real>(l.Gain_C, 0) / perArea;
        layer.phaseChange.latentHeat = l.PCM_L * 1000; // kJ/kg to J/kg
        layer.phaseChange.meltingRange = l.PCM_dT;
        layer.phaseChange.meltingTemperature = l.PCM_Tm;
        out.push_back(layer);
    }
    return out;
}
