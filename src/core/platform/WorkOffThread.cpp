#include "core/platform/WorkOffThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <new>
#include <stop_token>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "core/platform/RunState.h"

namespace kv {

namespace {
// Short beside a piece of work (WorkPieceTime): the job's end is seen soon after it, and a
// let-through that falls due waits no longer than this.
constexpr std::chrono::milliseconds WaitBetweenLooks{2};

// One worker for the program's life, started at its first job. A thread per job would leave its
// memory arena to the allocator's free list as it ended, and the window thread's first refused
// allocation (a run too large for the memory) would move the window thread onto that arena for
// good, away from the heap the runs' series are advised and given back in (HugePageHeap.h).
// A worker that lives on keeps its arena to itself.
class Worker {
public:
    Worker() : thread_([this](std::stop_token stop) { Run(stop); }) {}

    std::future<void> Post(std::packaged_task<void()> job) {
        std::future<void> finished = job.get_future();
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        ready_.notify_one();
        return finished;
    }

private:
    void Run(std::stop_token stop) {
        std::unique_lock lock(mutex_);
        while (ready_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
            std::packaged_task<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            // Its exception goes to the job's future.
            job();
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable_any ready_;
    std::deque<std::packaged_task<void()>> jobs_;
    std::jthread thread_; // declared last: started once the rest is made
};

// The worker of this process: a child forked from the program has none of its parent's threads,
// and starts its own. Never destroyed: the program may end while a job of an event waits.
Worker &TheWorker() {
    static Worker *worker = nullptr;
    static pid_t startedIn = 0;
    if (!worker || startedIn != ::getpid()) {
        worker = new Worker;
        startedIn = ::getpid();
    }
    return *worker;
}

// Waits for the job as the caller's frame is left, however it is left.
struct WaitedAtTheEnd {
    std::future<void> &finished;
    ~WaitedAtTheEnd() {
        if (finished.valid())
            finished.wait();
    }
};
} // namespace

void WaitForWorkOffThread(const std::function<void()> &job) {
    std::future<void> finished;
    try {
        finished = TheWorker().Post(std::packaged_task<void()>([&job] { job(); }));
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
    // returns, so the caller's frame is left only after the job's end.
    const WaitedAtTheEnd waited{finished};
    // The piece before the job (the bytes made) may be used up already: the windows get their
    // turn at once, not only after the first wait.
    PieceOfWorkDone();
    while (finished.wait_for(WaitBetweenLooks) != std::future_status::ready)
        PieceOfWorkDone();
    finished.get();
}

} // namespace kv
