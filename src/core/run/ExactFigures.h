#pragma once
// Every zone figure a variant's last run left, to 21 digits, with a digest of every result series
// in its zones' and their elements' records: two runs, of two builds or two ways through the
// program, compare bit for bit by their texts.

#include <string>

class TVariantData;

namespace kv {

// The variant's unlocked zones in tree order (the zones a run steps), each with its figures and
// its elements' digests, then its elements between zones once. No times, no messages.
std::string ExactFigures(TVariantData &variant);

} // namespace kv
