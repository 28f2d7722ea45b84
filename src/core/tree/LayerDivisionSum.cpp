#include "core/tree/LayerDivisionSum.h"

#include "core/base/Numbers.h"

namespace kv {

DivisionSum ApplyDivisionSumRule(std::vector<std::string> counts) {
    long long sum = 0;
    for (const std::string &c : counts)
        if (const auto n = ParseInt(c))
            sum += *n;
    DivisionSum out;
    if (sum < 3 && counts.size() == 1) {
        counts[0] = "3";
    } else if (sum < 3 && counts.size() > 1) {
        counts[0] = "1";
        counts[1] = "2";
    }
    out.TooMany = sum > 100;
    out.Counts = std::move(counts);
    return out;
}

} // namespace kv
