#pragma once
// Work that needs no window and touches nothing of the project (the bytes of a file written and
// flushed to the disk, their hash) runs on the program's worker thread, while the window thread
// waits for it at the pace of long work: between short waits it ends a piece (PieceOfWorkDone),
// so the windows repaint and the timers run as they do between the pieces of a read. Whatever
// lets the events through must hold the program's work (EventsBetweenPieces, with the state a
// command may not meet set aside), as around any pieced work: the events then meet the project as
// it was, and a command given meanwhile waits for the work's end. Where a piece's end lets nothing
// through (no such scope, a run that paces itself, or within the events let through) the caller
// simply waits.
//
// The function's result, or its exception (std::bad_alloc among them), comes back to the caller
// as if it had called the function itself. The caller returns, or an exception leaves it (one
// thrown by an event let through), only once the function has returned: what it reads by
// reference lives until then. Jobs given while one runs (from an event let through) run after it,
// in their order. Where no thread can be started the function runs on the caller's thread.
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace kv {

// The one mechanism under WorkOffThread: `job` runs on the worker thread while the caller waits
// letting the events through at the pace; `job`'s exception is thrown here. Called from the
// window thread, as the pace is its own.
void WaitForWorkOffThread(const std::function<void()> &job);

template <class Function> std::invoke_result_t<Function &> WorkOffThread(Function &&function) {
    using Result = std::invoke_result_t<Function &>;
    if constexpr (std::is_void_v<Result>) {
        WaitForWorkOffThread([&function] { function(); });
    } else {
        std::optional<Result> result;
        WaitForWorkOffThread([&function, &result] { result.emplace(function()); });
        return std::move(*result);
    }
}

} // namespace kv
