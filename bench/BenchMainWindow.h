#pragma once
// The main window the window benchmarks start: as the program shows it on a screen of
// 1920 x 1080, its terms accepted and no template opened, without the timers of a user's session;
// the names of the kinds of window they open; and how long the program lets no event through.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <typeinfo>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <valgrind/callgrind.h>

#include "core/platform/RunState.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
#include "core/tree/TreeElement.h"
#include "gui/MainWindow.h"

// The CPU time the calling thread has used, in ms.
inline double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The longest piece of work between two passes of events (the window thread's CPU time), with
// the part of the run (a WorkPhase) and the unit whose mark ended it. KV_PIECES=ms prints every
// piece of at least that many ms to standard error, with its end on the monotonic clock.
// Under callgrind each piece while `Dumping` is on is dumped on its own, named by `label`
// (run with --instr-atstart=no: the instrumentation starts with the first such piece); the
// largest "summary:" of the dumps of a label is the instructions of its longest piece.
class PieceClock {
public:
    std::string label = "piece";
    // Dumps (under callgrind) the pieces from here on, or no more.
    void Dumping(bool on) {
        if (!RUNNING_ON_VALGRIND || on == dumping_)
            return;
        dumping_ = on;
        if (on) {
            CALLGRIND_START_INSTRUMENTATION;
            CALLGRIND_ZERO_STATS;
        }
    }
    double longestMs = 0;
    int longestPhase = 0, longestUnit = 0;
    // The longest piece of each part (a WorkPhase).
    std::map<int, double> longestOf;
    int unit = 0; // the last unit marked
    // The pieces are counted from here.
    void Start() {
        longestMs = 0;
        longestPhase = longestUnit = 0;
        longestOf.clear();
        if (dumping_)
            CALLGRIND_ZERO_STATS;
        last_ = ThreadCpuMs();
        lastPass_ = last_ - passBegan_;
    }
    // A pass of events begins: the piece before it ends.
    void PassBegins() {
        if (last_ < 0)
            return;
        const double piece = ThreadCpuMs() - last_;
        const int phase = static_cast<int>(kv::CurrentWorkPhase());
        if (piece > longestMs) {
            longestMs = piece;
            longestPhase = phase;
            longestUnit = unit;
        }
        longestOf[phase] = std::max(longestOf[phase], piece);
        static const double shown = qEnvironmentVariableIsSet("KV_PIECES")
                                        ? qEnvironmentVariable("KV_PIECES").toDouble()
                                        : -1;
        if (shown >= 0 && piece >= shown) {
            // Its end on the monotonic clock, where `perf record -k CLOCK_MONOTONIC` finds it.
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            fprintf(stderr, "piece %.1f ms  phase %d unit %d  ends %.6f  after a pass of %.1f ms\n",
                    piece, phase, unit,
                    static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9,
                    lastPass_);
        }
        if (dumping_)
            CALLGRIND_DUMP_STATS_AT(label.c_str());
        passBegan_ = ThreadCpuMs();
    }
    // The pass ended: the next piece begins.
    void PassEnded() {
        if (dumping_)
            CALLGRIND_ZERO_STATS;
        last_ = ThreadCpuMs();
        lastPass_ = last_ - passBegan_;
    }
    // The work returned: what it did after its last pass is a piece as well.
    void End() {
        PassBegins();
        last_ = -1;
    }

private:
    double last_ = -1;
    // The window thread's CPU time in the last pass of events.
    double passBegan_ = 0, lastPass_ = 0;
    bool dumping_ = false;
};

// Scripted boxes; the run's event pumping and, with a main window, its gauge are the program's own;
// the run's pieces timed.
class LiveUi : public kv::ScriptedUiPort {
public:
    TMainForm *form = nullptr;
    PieceClock pieces;
    // Called with each mark of a run's progress (a benchmark's STOP in the middle).
    std::function<void(int done, int total)> progressed;
    // Called with the part of the run at each mark of its progress.
    std::function<void(kv::WorkPhase phase)> marked;
    void processEvents() override {
        ++ProcessEventsCalls;
        pieces.PassBegins();
        QCoreApplication::processEvents();
        pieces.PassEnded();
    }
    void ShowRunProgress(int done, int total) override {
        pieces.unit = done;
        if (form)
            form->ShowRunProgress(done, total);
        if (progressed && kv::CurrentWorkPhase() == kv::WorkPhase::Hours)
            progressed(done, total);
        if (marked)
            marked(kv::CurrentWorkPhase());
    }
    void ShowWorkProgress(int done, int total) override { ShowRunProgress(done, total); }
};

inline std::unique_ptr<TMainForm> ShownMainWindow(MemorySettingsStore &store) {
    store.Write("ACPT", "1");
    store.Write("OPEN_TEMPLATE", "0");
    TMainForm::Options o;
    o.startTimers = false;
    auto form = std::make_unique<TMainForm>(store, o);
    form->resize(1920, 1080);
    form->show();
    return form;
}

// The element's class name, which names its kind of window.
inline std::string KindName(const TTreeElement &e) {
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return kind;
}

// The window thread's time in the system's calls so far, in ms.
inline double ThreadSystemMsNow() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_stime.tv_usec) / 1e3;
}

// The heartbeat of the window thread: the longest gap between the ticks of a 20 ms timer while it
// runs, whatever held the thread (its own instructions, the system's calls it made, a machine too
// busy to give it the processor); beside it the window thread's time in the system's calls within
// that gap, its longest CPU time between two ticks (what a loaded machine stretches less) and the
// part of a run whose mark ended each (a WorkPhase, 0 outside a run's marks).
class Silence {
public:
    Silence() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        longest_ = 0;
        longestCpu_ = 0;
        phase_ = cpuPhase_ = 0;
        ticks_ = 0;
        longestSystem_ = 0;
        clock_.start();
        cpu_ = ThreadCpuMs();
        system_ = ThreadSystemMsNow();
        timer_.start();
    }
    void Stop() {
        Tick();
        timer_.stop();
    }
    double LongestMs() const { return static_cast<double>(longest_); }
    // The window thread's time in the system's calls within the longest gap.
    double LongestSystemMs() const { return longestSystem_; }
    double LongestCpuMs() const { return longestCpu_; }
    int Phase() const { return phase_; }
    int CpuPhase() const { return cpuPhase_; }
    int Ticks() const { return ticks_; }

private:
    void Tick() {
        const qint64 gap = clock_.restart();
        const double now = ThreadCpuMs();
        const double system = ThreadSystemMsNow();
        if (gap > longest_) {
            phase_ = static_cast<int>(kv::CurrentWorkPhase());
            longestSystem_ = system - system_;
        }
        // KV_SILENCES=ms prints every silence of at least that many ms, with its end on the
        // monotonic clock, where `perf record -k CLOCK_MONOTONIC` finds what filled it.
        static const double shown = qEnvironmentVariableIsSet("KV_SILENCES")
                                        ? qEnvironmentVariable("KV_SILENCES").toDouble()
                                        : -1;
        if (shown >= 0 && static_cast<double>(gap) >= shown) {
            timespec end{};
            clock_gettime(CLOCK_MONOTONIC, &end);
            fprintf(stderr, "silence %lld ms  system %.1f ms  phase %d  ends %.6f\n",
                    static_cast<long long>(gap), system - system_,
                    static_cast<int>(kv::CurrentWorkPhase()),
                    static_cast<double>(end.tv_sec) + static_cast<double>(end.tv_nsec) / 1e9);
        }
        system_ = system;
        if (now - cpu_ > longestCpu_)
            cpuPhase_ = static_cast<int>(kv::CurrentWorkPhase());
        longest_ = std::max(longest_, gap);
        longestCpu_ = std::max(longestCpu_, now - cpu_);
        cpu_ = now;
        ++ticks_;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    double cpu_ = 0, longestCpu_ = 0;
    double system_ = 0, longestSystem_ = 0;
    int phase_ = 0, cpuPhase_ = 0;
    int ticks_ = 0;
};
