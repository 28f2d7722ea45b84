#pragma once
// The rule on the division counts of a layered element's layers: fewer than three sublayers in
// all are raised (a single layer to 3, otherwise the first two layers to 1 and 2); more than 100
// are reported, since the run's kernel matrix takes no more, and left as typed.
#include <string>
#include <vector>

namespace kv {

struct DivisionSum {
    std::vector<std::string> Counts; // the division texts after the rule
    bool TooMany = false;            // the sum is above 100
};

// `counts`: the division text of every layer in order; a text that is no whole number counts 0.
DivisionSum ApplyDivisionSumRule(std::vector<std::string> counts);

inline constexpr const char *TooManySublayersText =
    " Number of layers or sublayers exceeds maximum of 100 !";

} // namespace kv
