/*
 * Translates a prepared section into kernel layers and, for tempered layers, one heat source entry
 * per node. Both outputs are filled in one pass over the layers, because a source finds its node
 * by the divisions of the layers before it. Sublayer series prepared earlier replace constant
 * gains where a file column is named.
 */
#include "core/opaque/LayeredEngine.h"

#include <algorithm>

void LayeredSectionRun(const S_Var_WandBereich &s, std::vector<kv::LayerSpec> &layers,
                       std::vector<kv::TemperedNode> &tempered) {
    layers.clear();
    tempered.clear();
    const int count = std::clamp(s.LayerCount, 0, static_cast<int>(s.Layers.size()));
    layers.reserve(static_cast<std::size_t>(count));
    std::size_t node = 0;
    for (int j = 0; j < count; ++j) {
        const S_Var_BereichSchicht &l = s.Layers[static_cast<std::size_t>(j)];
        kv::LayerSpec layer;
        layer.thickness = l.d;
        layer.conductivity = l.Conductivity;
        layer.density = l.Density;
        layer.capacity = l.Capacity;
        layer.divisions = l.ndx;
        switch (l.TLay) {
        case OpakLayerPhaseChange:
            layer.kind = kv::NodeKind::PhaseChange;
            break;
        case OpakLayerMassless:
            layer.kind = kv::NodeKind::Massless;
            break;
        default: // a tempered layer's gains are node sources
            layer.kind = kv::NodeKind::Ordinary;
            break;
        }
        layer.phaseChange.latentHeat = l.PCM_L * 1000; // kJ/kg to J/kg
        layer.phaseChange.meltingRange = l.PCM_dT;
        layer.phaseChange.meltingTemperature = l.PCM_Tm;
        layers.push_back(layer);
        // A layer without divisions still counts as one node, which also keeps the gain shares
        // below from dividing by zero.
        const int divisions = std::max(1, l.ndx);
        if (l.TLay == OpakLayerTempered) {
            for (int k = 0; k < divisions; ++k) {
                // After a layer of 3 divisions, a tempered layer of 2 takes nodes 3 and 4, and a
                // Gain_H of 100 gives each 50.
                const std::size_t at = node + static_cast<std::size_t>(k);
                kv::TemperedNode t;
                t.Node = at;
                t.HeatingSetPoint = l.Tset_H;
                t.CoolingSetPoint = l.Tset_C;
                t.HeatingW = l.Gain_H / divisions;
                t.CoolingW = l.Gain_C / divisions;
                // Without a matching sublayer the node keeps its constant gains.
                if (at < s.SubLayers.size()) {
                    const S_Var_BereichSubSchicht &sub = s.SubLayers[at];
                    if (l.ColExtFile_H > 0)
                        t.HeatingHourly = sub.GainFile_H;
                    if (l.ColExtFile_C > 0)
                        t.CoolingHourly = sub.GainFile_C;
                }
                tempered.push_back(t);
            }
        }
        node += static_cast<std::size_t>(divisions);
    }
}
