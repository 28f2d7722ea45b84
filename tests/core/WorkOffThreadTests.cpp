// Work done off the window thread comes back as if the caller had done it (its value, its
// exception), the windows get their turn at the pace while it goes on, and the caller's frame, whose
// data the worker reads, is never left before the worker has returned.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../WorkClocks.h"
#include "core/base/WorkClock.h"
#include "core/platform/RunState.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/WorkOffThread.h"

namespace {

using namespace std::chrono_literals;

// A worker's wait for the test to let it go on. The bound is only a guard against a test that
// would hang: a program that lets nothing through while the worker waits fails the assertions.
struct Gate {
    std::promise<void> opened;
    std::shared_future<void> open = opened.get_future().share();
    bool WaitOpen() const { return open.wait_for(60s) == std::future_status::ready; }
    void Open() {
        if (open.wait_for(0s) != std::future_status::ready)
            opened.set_value();
    }
};

// The port of the windows: each let-through notes what it met and then does `atLetThrough`.
struct NotingPort : kv::ScriptedUiPort {
    struct Met {
        bool workHeld, stateSetAside, workerReturned;
    };
    std::vector<Met> met;
    const bool *stateOfTheWork = nullptr;
    const std::atomic<bool> *workerReturned = nullptr;
    std::function<void()> atLetThrough;
    void processEvents() override {
        kv::ScriptedUiPort::processEvents();
        met.push_back({kv::WorkBusy(), stateOfTheWork && !*stateOfTheWork,
                       workerReturned && workerReturned->load()});
        if (atLetThrough)
            atLetThrough();
    }
};

TEST(WorkOffThread, TheFunctionsValueOrExceptionComesBackToTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn = caller;
    // A value that can only be moved.
    const std::unique_ptr<std::string> made = kv::WorkOffThread([&ranOn] {
        ranOn = std::this_thread::get_id();
        return std::make_unique<std::string>("written");
    });
    ASSERT_TRUE(made);
    EXPECT_EQ(*made, "written");
    EXPECT_NE(ranOn, caller);
    int done = 0;
    kv::WorkOffThread([&done] { done = 3; });
    EXPECT_EQ(done, 3);

    const struct {
        const char *thrown;
        std::function<int()> job;
    } cases[] = {
        {"out of memory", []() -> int { throw std::bad_alloc(); }},
        {"the disk went away", []() -> int { throw std::runtime_error("the disk went away"); }},
        {"no exception class", []() -> int { throw 42; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.thrown);
        std::string caught = "nothing";
        try {
            kv::WorkOffThread(c.job);
        } catch (const std::bad_alloc &) {
            caught = "out of memory";
        } catch (const std::runtime_error &e) {
            caught = e.what();
        } catch (int) {
            caught = "no exception class";
        }
        EXPECT_EQ(caught, c.thrown);
    }
}

// Within pieced work the windows get their turn while the worker is at work, each time with the
// work holding the program and its state set aside; outside it the caller only waits.
TEST(WorkOffThread, TheWindowsGetTheirTurnAtThePaceWhileTheWorkerWorks) {
    // Every look at the clock ends a piece.
    const worktime::ClockInstalled clock(kv::WorkPieceTime);
    NotingPort port;
    Gate gate;
    std::atomic<bool> returned = false;
    port.workerReturned = &returned;
    bool saving = true;
    port.stateOfTheWork = &saving;
    // The worker goes on only once the windows had their turn three times.
    port.atLetThrough = [&] {
        if (port.met.size() == 3)
            gate.Open();
    };
    const auto job = [&gate, &returned] {
        const bool opened = gate.WaitOpen();
        returned = true;
        return opened;
    };
    {
        const kv::EventsBetweenPieces pieces;
        const kv::EventsSetAside aside([&saving] {
            const bool was = std::exchange(saving, false);
            return [&saving, was] { saving = was; };
        });
        EXPECT_TRUE(kv::WorkOffThread(job));
        EXPECT_TRUE(saving);
    }
    ASSERT_GE(port.met.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("let-through " + std::to_string(i));
        EXPECT_TRUE(port.met[i].workHeld);
        EXPECT_TRUE(port.met[i].stateSetAside);
        EXPECT_FALSE(port.met[i].workerReturned);
    }
    EXPECT_FALSE(kv::WorkBusy());

    // Outside pieced work the same worker runs while nothing is let through.
    port.met.clear();
    Gate outside;
    outside.Open();
    EXPECT_TRUE(kv::WorkOffThread([&outside] { return outside.WaitOpen(); }));
    EXPECT_TRUE(port.met.empty());
}

// An event let through that throws leaves the caller only once the worker has returned: the
// worker reads the caller's data to its end.
TEST(WorkOffThread, AnEventThatThrowsLeavesTheCallerOnlyAfterTheWorker) {
    const worktime::ClockInstalled clock(kv::WorkPieceTime);
    NotingPort port;
    Gate gate;
    port.atLetThrough = [&gate] {
        gate.Open();
        throw std::runtime_error("an event failed");
    };
    std::atomic<bool> finished = false;
    std::string caught;
    try {
        const kv::EventsBetweenPieces pieces;
        const std::string bytes(1 << 20, 'x');
        kv::WorkOffThread([&gate, &bytes, &finished] {
            gate.WaitOpen();
            // Still reading the caller's bytes well after the event failed.
            std::this_thread::sleep_for(20ms);
            std::size_t xs = 0;
            for (const char c : bytes)
                xs += c == 'x';
            finished = xs == bytes.size();
        });
    } catch (const std::runtime_error &e) {
        caught = e.what();
        EXPECT_TRUE(finished.load());
    }
    EXPECT_EQ(caught, "an event failed");
    EXPECT_EQ(port.met.size(), 1u);
    EXPECT_FALSE(kv::WorkBusy());
}

} // namespace
