/*
 * Applies the sublayer rule to whole numbers and carries the result back to the division texts.
 * The text form parses, hands over to the whole-number form and rewrites what changed; restoring
 * held counts runs the held texts through that same form.
 */
#include "core/tree/LayerDivisionSum.h"

#include "core/base/Numbers.h"

namespace kv {

namespace {

long long Sum(const std::vector<long long> &counts) {
    long long sum = 0;
    for (long long c : counts)
        sum += c;
    return sum;
}

std::vector<long long> WholeCounts(const std::vector<std::string> &counts) {
    std::vector<long long> whole;
    whole.reserve(counts.size());
    for (const std::string &c : counts)
        whole.push_back(ParseInt(c).value_or(0));
    return whole;
}

std::vector<std::string> DivisionTexts(const TWand &wall) {
    std::vector<std::string> counts;
    counts.reserve(wall.Layers.size());
    for (const TSchicht &l : wall.Layers)
        counts.push_back(l.ndx);
    return counts;
}

} // namespace

bool RaiseDivisionSum(std::vector<long long> &counts) {
    // Counts 0, 1, 1 sum to 2 and become 1, 2, 1: layers from the third on keep their counts.
    if (counts.empty() || Sum(counts) >= 3)
        return false;
    if (counts.size() == 1) {
        counts[0] = 3;
    } else {
        counts[0] = 1;
        counts[1] = 2;
    }
    return true;
}

DivisionSum ApplyDivisionSumRule(std::vector<std::string> counts) {
    std::vector<long long> whole = WholeCounts(counts);
    DivisionSum out;
    out.TooMany = Sum(whole) > 100;
    const std::vector<long long> before = whole;
    // Only entries whose number changed are rewritten, so the other texts keep their spelling,
    // even one that is no number.
    if (RaiseDivisionSum(whole))
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (whole[i] != before[i])
                counts[i] = std::to_string(whole[i]);
    out.Counts = std::move(counts);
    return out;
}

void KeepHeldDivisions(std::vector<TWand> &shown, const std::vector<TWand> &held) {
    for (std::size_t s = 0; s < shown.size() && s < held.size(); ++s) {
        std::vector<TSchicht> &layers = shown[s].Layers;
        const std::vector<TSchicht> &kept = held[s].Layers;
        if (layers.size() != kept.size())
            continue;
        const std::vector<std::string> was = DivisionTexts(held[s]);
        // The texts must match exactly: held 1, 1 gives 1, 2, so shown 1, 2 goes back to 1, 1,
        // while shown 1, 3 stays.
        if (ApplyDivisionSumRule(was).Counts != DivisionTexts(shown[s]))
            continue;
        for (std::size_t j = 0; j < layers.size(); ++j)
            layers[j].ndx = was[j];
    }
}

} // namespace kv
