#pragma once
// A run's results stay valid while what they were computed from stays as it was: the variant's
// branch as the project file holds it and the files a run reads. Windows closed without changes
// and recalculations that change no input then leave them valid.

#include <cstdint>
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
// The same with the inputs as a run noted them before its hours (VariantInputs then).
void NoteResultInputs(TVariantData &variant, std::string inputs);
// After a pass whose results nothing will compare with the inputs (a headless run): none are
// kept, and a recalculation of the variant ends its results.
void ForgetResultInputs(TVariantData &variant);

// True while the variant's results are valid and its inputs are still those they come from.
bool ResultsMatchInputs(TVariantData &variant);

// A recalculation of the variant is about to start. While its valid results still come from its
// inputs as they stand, there is nothing to recalculate: true, the results stay and the list
// shows the lines of their run again. Results whose inputs have changed end here, before anything
// could show them as valid; false.
bool KeepResults(TVariantData &variant);
// The same for the variant `node` lies in; false outside a variant.
bool KeepResults(TreeNode *node);

// One commit of inputs with the recalculations it sets off (an editor's OK, the tree's notice
// that an element's children changed). Its steps ask KeepResults one after the other (the
// element, its folder, the variant, the update pass); while it lasts, a variant whose results
// were found to come from its inputs as they stand is not compared again: building the inputs
// costs a save of the variant. Commits nest; the outermost one ends what was found.
class InputCommit {
public:
    InputCommit();
    ~InputCommit();
    InputCommit(const InputCommit &) = delete;
    InputCommit &operator=(const InputCommit &) = delete;
};
// Data taken over into an element: within a commit, what was found before is compared again.
void InputsTakenOver();

// How often the variants' inputs have been built so far (for benchmarks and tests).
std::uint64_t InputBuilds();

} // namespace kv
