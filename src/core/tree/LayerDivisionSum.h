#pragma once
// The rule on the division counts of a layered element's layers: fewer than three sublayers in
// all are raised (a single layer to 3, otherwise the first two layers to 1 and 2); more than 100
// are reported, since the run's kernel matrix takes no more, and left as typed.
//
// The run applies the rule where it prepares a section (the counts it reads, never the texts
// the element holds), so that every way of running a file runs the same sublayers; an editor
// shows what the rule makes of the counts and stores only what the user changed.
#include <string>
#include <vector>

#include "core/tree/Walls.h"

namespace kv {

struct DivisionSum {
    std::vector<std::string> Counts; // the division texts after the rule
    bool TooMany = false;            // the sum is above 100
};

// `counts`: the division text of every layer in order; a text that is no whole number counts 0.
DivisionSum ApplyDivisionSumRule(std::vector<std::string> counts);

// The rule on the whole counts the run reads, in place; true when it raised any.
bool RaiseDivisionSum(std::vector<long long> &counts);

// What an editor stores of the counts it shows: each section whose shown counts are what the
// rule makes of the counts the element holds gets the held counts back (the run raises them
// alike), so that a window the user changed nothing of stores what the element held. A section
// whose counts the user changed otherwise, or whose layers differ in number, keeps what is shown.
void KeepHeldDivisions(std::vector<TWand> &shown, const std::vector<TWand> &held);

inline constexpr const char *TooManySublayersText =
    " Number of layers or sublayers exceeds maximum of 100 !";

} // namespace kv
