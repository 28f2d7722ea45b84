/*
 * Turns the sublayer temperatures stored by a run into a line of points from face 1 to face 2,
 * using the step count to refuse a step that is not stored throughout.
 */
#include "core/opaque/LayerProfile.h"

#include <algorithm>

#include "core/opaque/OpaqueHourResults.h"

namespace kv {

std::size_t ProfileSteps(const S_Var_WandBereich &section) {
    if (section.SubLayers.empty())
        return 0;
    // The shortest series sets the count, so `TStore[step]` exists in every sublayer for a step
    // below it.
    std::size_t n = section.SubLayers.front().TStore.size();
    for (const S_Var_BereichSubSchicht &s : section.SubLayers)
        n = std::min(n, s.TStore.size());
    return n;
}

std::vector<LayerProfilePoint> SectionProfile(const S_Var_WandBereich &section, Real face1,
                                              Real face2, std::size_t step) {
    const auto &subs = section.SubLayers;
    if (subs.empty() || step >= ProfileSteps(section))
        return {};
    // Two sublayers of 0.1 m give five points, at x = 0, 0.05, 0.1, 0.15 and 0.2.
    std::vector<LayerProfilePoint> pts;
    pts.push_back({0, face1});
    Real x = 0;
    for (std::size_t j = 0; j < subs.size(); ++j) {
        const S_Var_BereichSubSchicht &s = subs[j];
        x += s.dx;
        pts.push_back({x - s.dx / 2, s.TStore[step]});
        if (j + 1 < subs.size()) {
            const S_Var_BereichSubSchicht &n = subs[j + 1];
            pts.push_back({x, OpakProfileBoundary(s.TStore[step], n.TStore[step], s.dx,
                                                  s.Conductivity, n.dx, n.Conductivity)});
        }
    }
    pts.push_back({x, face2});
    return pts;
}

} // namespace kv
