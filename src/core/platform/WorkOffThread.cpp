#include "core/platform/WorkOffThread.h"

#include <chrono>
#include <exception>
#include <future>
#include <new>
#include <system_error>
#include <thread>

#include "core/platform/RunState.h"

namespace kv {

namespace {
// Short beside a piece of work (WorkPieceTime): the job's end is seen soon after it, and a
// let-through that falls due waits no longer than this.
constexpr std::chrono::milliseconds WaitBetweenLooks{2};

// Joins the worker as the wait ends, however it ends.
struct JoinedAtTheEnd {
    std::thread &worker;
    ~JoinedAtTheEnd() { worker.join(); }
};
} // namespace

void WaitForWorkOffThread(const std::function<void()> &job) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker;
    try {
        worker = std::thread([&job, &done] {
            try {
                job();
                done.set_value();
            } catch (...) {
                done.set_exception(std::current_exception());
            }
        });
    } catch (const std::system_error &) {
        // No thread to be had (the system's limit of threads, or no room for another stack):
        // the job is done here in one piece, as a short wait of the windows beats no work done.
        job();
        return;
    } catch (const std::bad_alloc &) {
        job();
        return;
    }
    // An event let through may throw: the job reads what the caller keeps for it until it
    // returns, so the caller's frame is left only after the join.
    const JoinedAtTheEnd joined{worker};
    // The piece before the job (the bytes made) may be used up already: the windows get their
    // turn at once, not only after the first wait.
    PieceOfWorkDone();
    while (finished.wait_for(WaitBetweenLooks) != std::future_status::ready)
        PieceOfWorkDone();
    finished.get();
}

} // namespace kv
