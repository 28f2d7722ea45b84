#pragma once
// The summary page's element balance: the heat each external opaque element, window, boundary
// element and the zone's thermal bridges lost while the zone was heated, and the solar radiation
// the windows transmitted in total and into heated periods, summed over the last run.
#include <functional>
#include <string>
#include <vector>

#include "core/base/Real.h"
#include "core/report/ElementTable.h"

namespace kv {

class TreeNode;

// One bar group: the three series' values [kWh] and the colour kind of its loss bar
// (ElementRowKind::None for the thermal bridges).
struct BalancePoint {
    std::string Label;
    Real Itrans = 0, SolGain = 0, Qtrans = 0;
    ElementRowKind Kind = ElementRowKind::None;
};

struct ElementBalanceResult {
    bool Valid = false; // false: no valid results, nothing computed
    int Hours = 0;      // the hours the balance covers
    std::vector<BalancePoint> Points;
};

// Walks every time step of the last run of the variant on `variantNode`. `perHour`, when given,
// hears each hour index once before its steps (the page's gauge and its event processing).
ElementBalanceResult ComputeElementBalance(TreeNode *variantNode,
                                           const std::function<void(int)> &perHour = {});

} // namespace kv
