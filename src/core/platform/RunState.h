#pragma once
// One owner of whether a run or update pass is going on. A run lets the user's events through
// while it works, so every action that changes, replaces or frees what a pass reads asks this
// state, through the gate below, whether it may act now. STOP only asks the pass to end: the
// program stays busy until the pass has returned (its hours, the storing of its results and the
// refresh of the windows included), and only then may the project change again.
#include <string_view>

namespace kv {

// The box of every action refused while a pass runs.
inline constexpr const char *TextOptionDuringRun = " Option not possible during simulation run !";
// The main window's close, New and Open say it so.
inline constexpr const char *TextNotDuringRun = " Not possible during simulation run !";

enum class RunState { Idle, Running, StopRequested };

RunState CurrentRunState();
// A pass is going on (running, or asked to stop and not yet returned).
bool RunBusy();
// STOP: a running pass is asked to end after its current piece of work. Nothing when idle.
void RequestRunStop();
// STOP was pressed during this pass.
bool RunStopRequested();

// Holds the program busy while it lives: a pass (and the work around it that a START does)
// holds one from its first step to its last. Nested holders keep the outermost's state; the
// program is idle again, and a STOP forgotten, when the outermost ends.
class RunOwnership {
public:
    RunOwnership();
    ~RunOwnership();
    RunOwnership(const RunOwnership &) = delete;
    RunOwnership &operator=(const RunOwnership &) = delete;
};

// The gate of every change to the project: while a pass is going on it shows the error box with
// `text` and answers true (the caller then does nothing); otherwise false.
bool RefusedDuringRun(std::string_view text = TextOptionDuringRun);

} // namespace kv
