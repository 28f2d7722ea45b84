#pragma once
// A run's results stay valid while what they were computed from stays as it was: the variant's
// branch as the project file holds it and the files a run reads. Windows closed without changes
// and recalculations that change no input then leave them valid.

#include <cstdint>

class TVariantData;

namespace kv {

// A stamp of the variant's inputs; never 0. What the tree shows open or marked is no input.
std::uint64_t VariantInputStamp(TVariantData &variant);

// After a pass: valid results keep the stamp of the inputs they come from; any other pass drops it.
void NoteResultInputs(TVariantData &variant);

// True while the variant's results are valid and its inputs are still those they come from.
bool ResultsMatchInputs(TVariantData &variant);

} // namespace kv
