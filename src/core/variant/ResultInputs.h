#pragma once
// A run's results stay valid while what they were computed from stays as it was: the variant's
// branch as the project file holds it and the files a run reads. Windows closed without changes
// and recalculations that change no input then leave them valid.

#include <string>

class TVariantData;

namespace kv {

class TreeNode;

// The variant's inputs as one text to compare: the branch as a save writes it, a decimal number
// in one form, and the files a run reads by name with their size and time. What the tree only
// shows (a branch opened, an element marked for a transfer) and what the run does not read
// (names) is no input.
std::string VariantInputs(TVariantData &variant);

// After a pass: valid results keep the inputs they come from; any other pass drops them.
void NoteResultInputs(TVariantData &variant);

// True while the variant's results are valid and its inputs are still those they come from.
bool ResultsMatchInputs(TVariantData &variant);

// A recalculation of the variant is about to start. While its valid results still come from its
// inputs as they stand, there is nothing to recalculate: true, the results stay and the list
// shows the lines of their run again. Results whose inputs have changed end here, before anything
// could show them as valid; false.
bool KeepResults(TVariantData &variant);
// The same for the variant `node` lies in; false outside a variant.
bool KeepResults(TreeNode *node);

} // namespace kv
