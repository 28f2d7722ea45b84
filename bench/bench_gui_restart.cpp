// START again, through the main window as the program builds it: its Qt port with the gauge as
// main() sets it (the boxes a run would show are answered and printed to standard error).
//
//   bench_gui_restart [--benchmark_filter=...]
//   KV_STEPS=1 bench_gui_restart          (another step count than 60 an hour for the restarts)
//   KV_PROJECT=file.kvd bench_gui_restart (another project than template 1)
//
// BM_SecondStart: template 1 at KV_STEPS steps an hour started twice, nothing changed between.
// `peak1_MB` and `peak2_MB` are the peak resident memory of each START (the peak is reset between
// them), `vm_peak1_MB` the virtual peak after the first (run the benchmark under `ulimit -v` a
// quarter above it: both STARTs give valid results, `valid1` and `valid2`), `first_zone1_ms` and
// `first_zone2_ms` how long each START was silent before its first zone was prepared.
// BM_StartAfterOpeningAgain: the same with the project opened again between the STARTs.
// BM_StartGauge/0 and /1: template 1 as shipped (one zone, hourly), its progress handed to
// nothing and drawn by the main window's gauge; `cpu_s` the START's CPU time (run under callgrind
// with one of them for instructions). BM_StartWindowEditor: template 1 at KV_STEPS steps an hour
// with the window editor open over the run; `silence_ms` the longest stretch in which the program
// let no event through, `silence_cpu_ms` the window thread's longest CPU time between two events,
// `silence_phase` the part of the run (a WorkPhase) whose mark ended the longest stretch, `wall_s`
// the run's time, `piece_cpu_ms` the longest CPU time between two passes of the run's events and
// `piece_phase` the part of the run whose mark ended it (KV_PIECES=ms prints the pieces of at least
// ms). BM_StartTwiceWithWindowsOpen: the first zone's
// window and the first window element's editor open, START twice; each START's silence, time and
// peak. BM_StartWithEachWindowOpen: each kind of element window open alone over a START (run with
// KV_PROJECT=Templates/template6.kvd for every kind); `<kind>_ms` the longest piece while the
// windows show the results (under callgrind --instr-atstart=no with KV_PIECE_DUMPS set, each
// piece of the run's storing and updating parts is a dump named by the kind; KV_KIND=TData_ErdBT
// opens that kind alone).
//
// Of a project of many rooms (template 1 made KV_ZONES rooms, 200 unless said, as scale_project
// makes it; KV_PROJECT names another project):
// BM_ResidentAfterNew: `resident_open_MB` what the program holds resident with the project just
// opened, `peak_MB` the START's peak, `resident_new_MB` what it holds after File | New and
// `new_ms` how long New held the program (`new_silence_ms` the longest stretch without an event
// in the second from New on, `new_system_ms` the window thread's system time then),
// `resident_reopened_MB` after the project is opened again and `peak2_MB` the peak of a second
// START then (`valid2`). BM_OpenAfterStart: the same for template 2 opened right after the START.
// BM_GiveBackAfterNew: the give-back after File | New alone (see MeasuredGiveBack).
// Each with argument 0 (the memory given back at once, as before) and 1 (between the events); run
// each alone for a fresh program's figures. KV_TEMPLATE=n scales template n instead of 1.
// BM_StopInPart/N: STOP pressed at the first unit of part N of the START (1 preparing, 2
// reserving, 3 irradiance, 4 warm-up, 5 hours, 6 storing, 7 updating); `stop_silence_ms` the
// longest stretch without an event from the STOP to the START's end, `stop_ms` that time,
// `silence_ms` the longest of the whole START, `stopped` whether STOP was pressed in that part
// (a project without warm-up days has none); `gap_after_stop_ms` the longest stretch between two
// units of the run after the STOP and `gap_after_stop_part` the part whose unit ended it (0: the
// stretch after the run's last unit, to the START's end). Run each part alone
// (--benchmark_filter=BM_StopInPart/3/) for the figures of a freshly started program: the memory
// an earlier benchmark left to the process is ready where a fresh program's is not.
// BM_ReservationOfThreeStarts/0 and /1: the project (KV_PROJECT, template 1 unless said) at
// KV_STEPS steps an hour started three times, with no window open and with the first zone's
// window and the first window element's editor open; `reserve1_ms` .. `reserve3_ms` how long each
// START's reservation held the program (from the last unit of the preparation to the first of the
// next part) and `peak1_MB` .. `peak3_MB` each START's peak.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include "../tools/ScaleProject.h"

#include "core/base/HeapGiveBack.h"
#include "core/base/HugePageHeap.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/SettingsStore.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantRecord.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/EditorBase.h"
#include "gui/MainWindow.h"
#include "gui/ProgramWindows.h"
#include "gui/QtUiPort.h"
#include "gui/TreeWindow.h"

namespace {

int Steps() {
    const QByteArray n = qgetenv("KV_STEPS");
    return n.isEmpty() ? 60 : n.toInt();
}

int Rooms() {
    const QByteArray n = qgetenv("KV_ZONES");
    return n.isEmpty() ? 200 : n.toInt();
}

// The template KV_TEMPLATE names (1 unless said).
int TemplateNumber() {
    const QByteArray n = qgetenv("KV_TEMPLATE");
    return n.isEmpty() ? 1 : n.toInt();
}

// The project KV_PROJECT names, else the template (TemplateNumber) made `rooms` rooms (made
// once), else the template itself.
QString ProjectFile(int rooms) {
    const QString asked = qEnvironmentVariable("KV_PROJECT");
    const QString shipped =
        QString(KV_SOURCE_DIR) + QString("/Templates/template%1.kvd").arg(TemplateNumber());
    if (!asked.isEmpty())
        return asked;
    if (rooms <= 1)
        return shipped;
    static QTemporaryDir folder;
    static std::map<int, QString> made;
    if (auto it = made.find(rooms); it != made.end())
        return it->second;
    const QString file = folder.filePath(QString("t%1_%2.kvd").arg(TemplateNumber()).arg(rooms));
    if (kv::scale::Make("--zones", rooms, shipped.toStdString(), file.toStdString()) != 0)
        return {};
    return made[rooms] = file;
}

// The program's own port; only its boxes are answered here, as a user would answer them, and the
// run's pieces timed.
class AnsweringUi : public QtUiPort {
public:
    using QtUiPort::QtUiPort;
    PieceClock pieces;
    void processEvents() override {
        pieces.PassBegins();
        QtUiPort::processEvents();
        // KV_PIECE_DUMPS: under callgrind the pieces of the run's last parts, where the open
        // windows show its results, are dumped each on its own.
        static const bool dumps = qEnvironmentVariableIsSet("KV_PIECE_DUMPS");
        pieces.Dumping(dumps && kv::CurrentWorkPhase() >= kv::WorkPhase::Storing);
        pieces.PassEnded();
    }
    kv::MsgAnswer MessageBox(const std::string &title, const std::string &text, kv::MsgIcon,
                             kv::MsgButtons buttons) override {
        std::cerr << title << ": " << text << "\n";
        return buttons == kv::MsgButtons::YesNo || buttons == kv::MsgButtons::YesNoCancel
                   ? kv::MsgAnswer::Yes
                   : kv::MsgAnswer::Ok;
    }
};

// A figure of /proc/self/status, in MB.
double StatusMB(const char *key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(std::string(key).size())) / 1024;
    return 0;
}

// The resident peak starts again from what is resident now.
void ResetResidentPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// The system time the calling thread has used, in ms.
double ThreadSystemMs() {
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return static_cast<double>(use.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(use.ru_stime.tv_usec) / 1e3;
}

struct Program {
    MemorySettingsStore store;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<AnsweringUi> ui;
    QElapsedTimer clock;
    double firstZoneMs = -1;
    // The project's file: template 1 made `rooms` rooms unless KV_PROJECT names another.
    QString file;
    // Each mark of the run's progress, after the gauge drew it: its part and the time since START.
    std::function<void(kv::WorkPhase phase, int done, double ms)> onMark;
    // `steps` an hour; 0 keeps the project's own; `gauge` false hands the progress to nothing.
    Program(int steps, bool gauge, int rooms = 1) : file(ProjectFile(rooms)) {
        form = ShownMainWindow(store);
        ui = std::make_unique<AnsweringUi>(form.get());
        if (gauge)
            ui->SetProgressSink([this](int done, int total) {
                ui->pieces.unit = done;
                const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                if (firstZoneMs < 0 && kv::CurrentWorkPhase() == kv::WorkPhase::Preparing)
                    firstZoneMs = ms;
                form->ShowRunProgress(done, total);
                if (onMark && total > 0)
                    onMark(kv::CurrentWorkPhase(), done, ms);
            });
        kv::SetUiPort(ui.get());
        QApplication::processEvents();
        Open(steps);
    }
    // The project opened (again), at `steps` steps an hour (0: its own), its variant selected.
    void Open(int steps) {
        if (!form->OpenProjectFile(file))
            std::cerr << "cannot open " << file.toStdString() << "\n";
        QApplication::processEvents();
        if (steps > 0)
            FindVariantData(Variant())->TSTEP = TimeStepChoiceOf(steps);
        form->TreeWindow()->SelectNode(Variant());
        QApplication::processEvents();
    }
    ~Program() {
        form->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        kv::SetUiPort(nullptr);
    }
    kv::TreeNode *Variant() { return form->TreeWindow()->Tree().GetFirstNode()->Item(0); }
    // The project's nodes whose element is a Kind, in the tree's order.
    template <class Kind> std::vector<kv::TreeNode *> Nodes() {
        std::vector<kv::TreeNode *> nodes;
        for (kv::TreeNode *node : form->TreeWindow()->Tree().AllNodes())
            if (dynamic_cast<Kind *>(NodeElement(node)))
                nodes.push_back(node);
        return nodes;
    }
    // The editors of `nodes` opened, the variant selected again for START.
    void OpenEditors(std::initializer_list<kv::TreeNode *> nodes) {
        for (kv::TreeNode *node : nodes) {
            form->TreeWindow()->Commands().OpenNodeDialog(node);
            QApplication::processEvents();
        }
        form->TreeWindow()->SelectNode(Variant());
        QApplication::processEvents();
    }
    // START with `silence` listening; the run's wall seconds.
    double TimedStart(Silence &silence) {
        QElapsedTimer wall;
        silence.Start();
        ui->pieces.Start();
        wall.start();
        Start();
        silence.Stop();
        return static_cast<double>(wall.elapsed()) / 1000;
    }
    bool Valid() { return FindVariantData(Variant())->VarData.ResultsValid == 1; }
    // START from the toolbar; its CPU seconds.
    double Start() {
        firstZoneMs = -1;
        auto *start = form->findChild<QAbstractButton *>("btn_StartSim");
        const double cpu0 = CpuSeconds();
        clock.start();
        start->click();
        ui->pieces.End();
        QApplication::processEvents();
        return CpuSeconds() - cpu0;
    }
};

void BM_SecondStart(benchmark::State &state) {
    Program p(Steps(), true);
    for (auto _ : state) {
        ResetResidentPeak();
        p.Start();
        state.counters["peak1_MB"] = StatusMB("VmHWM:");
        state.counters["vm_peak1_MB"] = StatusMB("VmPeak:");
        state.counters["valid1"] = p.Valid();
        state.counters["first_zone1_ms"] = p.firstZoneMs;
        ResetResidentPeak();
        p.Start();
        state.counters["peak2_MB"] = StatusMB("VmHWM:");
        state.counters["valid2"] = p.Valid();
        state.counters["first_zone2_ms"] = p.firstZoneMs;
    }
}
BENCHMARK(BM_SecondStart)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The same, the project opened again between the STARTs (as a user opens the file anew):
// `resident_reopened_MB` what the process holds resident once the project is open again.
void BM_StartAfterOpeningAgain(benchmark::State &state) {
    Program p(Steps(), true);
    for (auto _ : state) {
        ResetResidentPeak();
        p.Start();
        state.counters["peak1_MB"] = StatusMB("VmHWM:");
        p.Open(Steps());
        state.counters["resident_reopened_MB"] = StatusMB("VmRSS:");
        ResetResidentPeak();
        p.Start();
        state.counters["peak2_MB"] = StatusMB("VmHWM:");
        state.counters["valid2"] = p.Valid();
    }
}
BENCHMARK(BM_StartAfterOpeningAgain)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// Arg 0: the progress handed to nothing; arg 1: drawn by the main window's gauge.
void BM_StartGauge(benchmark::State &state) {
    Program p(0, state.range(0) != 0);
    double cpu = 0;
    for (auto _ : state)
        cpu = p.Start();
    state.counters["cpu_s"] = cpu;
    state.counters["valid"] = p.Valid();
}
BENCHMARK(BM_StartGauge)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_StartWindowEditor(benchmark::State &state) {
    Program p(Steps(), true);
    const std::vector<kv::TreeNode *> windows = p.Nodes<TBTWindow>();
    if (windows.empty()) {
        state.SkipWithError("no window in the project");
        return;
    }
    p.OpenEditors({windows.back()});
    Silence silence;
    double wall = 0;
    for (auto _ : state)
        wall = p.TimedStart(silence);
    state.counters["silence_ms"] = silence.LongestMs();
    state.counters["silence_cpu_ms"] = silence.LongestCpuMs();
    state.counters["silence_phase"] = silence.Phase();
    state.counters["piece_cpu_ms"] = p.ui->pieces.longestMs;
    state.counters["piece_phase"] = p.ui->pieces.longestPhase;
    state.counters["wall_s"] = wall;
    state.counters["valid"] = p.Valid();
}
BENCHMARK(BM_StartWindowEditor)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_StartTwiceWithWindowsOpen(benchmark::State &state) {
    Program p(Steps(), true);
    const std::vector<kv::TreeNode *> zones = p.Nodes<TData_Zone>(), windows = p.Nodes<TBTWindow>();
    if (zones.empty() || windows.empty()) {
        state.SkipWithError("no zone or no window in the project");
        return;
    }
    p.OpenEditors({zones.front(), windows.front()});
    Silence silence;
    for (auto _ : state) {
        for (const char *k : {"1", "2"}) {
            ResetResidentPeak();
            state.counters[std::string("wall") + k + "_s"] = p.TimedStart(silence);
            state.counters[std::string("silence") + k + "_ms"] = silence.LongestMs();
            state.counters[std::string("silence_cpu") + k + "_ms"] = silence.LongestCpuMs();
            state.counters[std::string("silence_phase") + k] = silence.Phase();
            state.counters[std::string("silence_cpu_phase") + k] = silence.CpuPhase();
            state.counters[std::string("piece_cpu") + k + "_ms"] = p.ui->pieces.longestMs;
            state.counters[std::string("piece_phase") + k] = p.ui->pieces.longestPhase;
            state.counters[std::string("peak") + k + "_MB"] = StatusMB("VmHWM:");
            state.counters[std::string("valid") + k] = p.Valid();
        }
    }
}
BENCHMARK(BM_StartTwiceWithWindowsOpen)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The project closed right after its START by `close` (File | New, or File | Open of another
// project), and a second of the user's time after it, or longer until the closed project's memory
// went back to the system; for `valgrind --tool=callgrind --instr-atstart=no
// --toggle-collect='*MeasuredClose*'`.
__attribute__((noinline)) void MeasuredClose(const std::function<void()> &close,
                                             const QElapsedTimer &release) {
    // Under `--instr-atstart=no` the START runs uninstrumented.
    CALLGRIND_START_INSTRUMENTATION;
    close();
    // A loaded machine may take longer than the second to give the memory back.
    while ((release.elapsed() < 1000 || kv::FreeHeapGoingBack()) && release.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    CALLGRIND_STOP_INSTRUMENTATION;
}

// The project of many rooms started, then closed by `close`: `<name>_ms` how long the command
// held the program, `<name>_silence_ms` the longest stretch without an event in the second from
// it on (`<name>_silence_cpu_ms` the window thread's longest CPU time in such a stretch, what a
// loaded machine stretches less), `<name>_given_back_ms` when the memory had gone back (1000 if
// within the second), `<name>_system_ms` the window thread's system time until then
// (`<name>_command_system_ms` in the command itself), `resident_<name>_MB` what the program holds
// resident after it. Argument 0 gives the memory back at once, as the program did before it gave it
// back between the events (argument 1, as it does).
void StartThenClose(benchmark::State &state, Program &p, const std::string &name,
                    const std::function<void()> &close) {
    if (state.range(0) == 0)
        kv::SetHeapGiveBackDriver({});
    state.counters["resident_open_MB"] = StatusMB("VmRSS:");
    ResetResidentPeak();
    p.Start();
    state.counters["peak_MB"] = StatusMB("VmHWM:");
    state.counters["valid"] = p.Valid();
    // Left unsaved, as a user leaves what he only ran.
    p.form->TreeWindow()->Commands().SetModified(false);
    QElapsedTimer release;
    Silence silence;
    silence.Start();
    const double system0 = ThreadSystemMs();
    release.start();
    MeasuredClose(
        [&] {
            close();
            state.counters[name + "_ms"] = static_cast<double>(release.nsecsElapsed()) / 1e6;
            state.counters[name + "_command_system_ms"] = ThreadSystemMs() - system0;
        },
        release);
    silence.Stop();
    state.counters[name + "_given_back_ms"] = static_cast<double>(release.elapsed());
    state.counters[name + "_system_ms"] = ThreadSystemMs() - system0;
    state.counters[name + "_silence_ms"] = silence.LongestMs();
    state.counters[name + "_silence_cpu_ms"] = silence.LongestCpuMs();
    state.counters["resident_" + name + "_MB"] = StatusMB("VmRSS:");
}

void BM_ResidentAfterNew(benchmark::State &state) {
    Program p(0, true, Rooms());
    for (auto _ : state) {
        StartThenClose(state, p, "new",
                       [&] { p.form->findChild<QAbstractButton *>("btn_New")->click(); });
        p.Open(0);
        state.counters["resident_reopened_MB"] = StatusMB("VmRSS:");
        ResetResidentPeak();
        p.Start();
        state.counters["peak2_MB"] = StatusMB("VmHWM:");
        state.counters["valid2"] = p.Valid();
    }
}
BENCHMARK(BM_ResidentAfterNew)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// The thread's CPU time (user and system), in ms.
double ThreadCpuMs() {
    rusage use{};
    getrusage(RUSAGE_THREAD, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// The give-back of the memory File | New closes after the START of the project of many rooms,
// with nothing else between its pieces; for `strace -e trace=madvise,brk,munmap,write` (the
// give-back lies between the two writes of "give-back" to standard error; under valgrind the heap
// cannot grow as it does without, and the give-back does not take its path). `giveback_cpu_ms`
// the window thread's CPU time of the give-back (user and system), `piece_cpu_ms` the longest
// piece's, `pieces` their count; argument 0 gives the memory back in one trim, as without a
// window, 1 in pieces between the events (KV_GIVEBACK_PIECES prints each piece's CPU time).
__attribute__((noinline)) void MeasuredGiveBack(benchmark::State &state, bool pieces) {
    // KV_MALLOC_INFO: the allocator's free blocks before, by size.
    if (qEnvironmentVariableIsSet("KV_MALLOC_INFO"))
        malloc_info(0, stderr);
    std::cerr << "give-back\n";
    double longest = 0;
    int count = 0;
    const double cpu0 = ThreadCpuMs();
    if (!pieces)
        kv::GiveBackFreeHeap();
    for (bool more = pieces; more; ++count) {
        const double piece0 = ThreadCpuMs();
        more = kv::GiveBackFreeHeapPiece();
        longest = std::max(longest, ThreadCpuMs() - piece0);
        if (pieces && qEnvironmentVariableIsSet("KV_GIVEBACK_PIECES"))
            std::cerr << "piece " << count << ": " << ThreadCpuMs() - piece0 << " ms\n";
    }
    state.counters["giveback_cpu_ms"] = ThreadCpuMs() - cpu0;
    std::cerr << "give-back\n";
    state.counters["piece_cpu_ms"] = longest;
    state.counters["pieces"] = count;
}

void BM_GiveBackAfterNew(benchmark::State &state) {
    Program p(0, true, Rooms());
    for (auto _ : state) {
        p.Start();
        p.form->TreeWindow()->Commands().SetModified(false);
        // The pieces are taken here, one after the other, instead of between the window's events.
        bool begun = false;
        kv::SetHeapGiveBackDriver([&] { begun = true; });
        p.form->findChild<QAbstractButton *>("btn_New")->click();
        if (state.range(0) != 0 && !begun)
            state.SkipWithError("the memory went back at once");
        state.counters["resident_before_MB"] = StatusMB("VmRSS:");
        MeasuredGiveBack(state, state.range(0) != 0);
        state.counters["resident_new_MB"] = StatusMB("VmRSS:");
        kv::SetHeapGiveBackDriver({});
    }
}
BENCHMARK(BM_GiveBackAfterNew)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Another project (template 2 as shipped) opened right after the START of the project of many
// rooms; the figures as BM_ResidentAfterNew's, named `open_other`.
void BM_OpenAfterStart(benchmark::State &state) {
    Program p(0, true, Rooms());
    const QString other = QString(KV_SOURCE_DIR) + "/Templates/template2.kvd";
    for (auto _ : state)
        StartThenClose(state, p, "open_other", [&] {
            if (!p.form->OpenProjectFile(other))
                state.SkipWithError("cannot open template 2");
        });
}
BENCHMARK(BM_OpenAfterStart)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_StopInPart(benchmark::State &state) {
    Program p(0, true, Rooms());
    const auto part = static_cast<kv::WorkPhase>(state.range(0));
    auto *stop = p.form->findChild<QAbstractButton *>("btn_StopSim");
    Silence silence;
    QElapsedTimer sinceStop;
    bool stopped = false;
    // After the STOP: the longest stretch between two marks and the part of the mark ending it.
    double lastMarkMs = -1, longestGapMs = 0;
    kv::WorkPhase longestGapPart = kv::WorkPhase::None;
    // Pressed as a user presses it: the click waits for the run to let the events through.
    p.onMark = [&](kv::WorkPhase phase, int, double ms) {
        if (sinceStop.isValid()) {
            if (lastMarkMs >= 0 && ms - lastMarkMs > longestGapMs) {
                longestGapMs = ms - lastMarkMs;
                longestGapPart = phase;
            }
            lastMarkMs = ms;
        }
        if (phase != part || stopped)
            return;
        stopped = true;
        QTimer::singleShot(0, stop, [&] {
            silence.Start();
            sinceStop.start();
            stop->click();
        });
    };
    Silence whole;
    for (auto _ : state)
        p.TimedStart(whole);
    silence.Stop();
    // The stretch from the run's last unit to the START's end belongs to no part.
    const double endMs = static_cast<double>(p.clock.nsecsElapsed()) / 1e6;
    if (lastMarkMs >= 0 && endMs - lastMarkMs > longestGapMs) {
        longestGapMs = endMs - lastMarkMs;
        longestGapPart = kv::WorkPhase::None;
    }
    state.counters["stopped"] = stopped;
    state.counters["stop_silence_ms"] = stopped ? silence.LongestMs() : 0;
    state.counters["stop_ms"] = stopped ? static_cast<double>(sinceStop.elapsed()) : 0;
    state.counters["silence_ms"] = whole.LongestMs();
    state.counters["gap_after_stop_ms"] = longestGapMs;
    state.counters["gap_after_stop_part"] = static_cast<double>(longestGapPart);
    state.counters["valid"] = p.Valid();
}
BENCHMARK(BM_StopInPart)
    ->DenseRange(static_cast<int>(kv::WorkPhase::Preparing),
                 static_cast<int>(kv::WorkPhase::Updating))
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_ReservationOfThreeStarts(benchmark::State &state) {
    Program p(Steps(), true);
    if (state.range(0) != 0) {
        const std::vector<kv::TreeNode *> zones = p.Nodes<TData_Zone>(),
                                          windows = p.Nodes<TBTWindow>();
        if (zones.empty() || windows.empty()) {
            state.SkipWithError("no zone or no window in the project");
            return;
        }
        p.OpenEditors({zones.front(), windows.front()});
    }
    // The reservation lies between the last mark of the preparation and the first of a later part.
    double preparedMs = 0, reserveMs = 0;
    p.onMark = [&](kv::WorkPhase phase, int, double ms) {
        if (phase == kv::WorkPhase::Preparing)
            preparedMs = ms;
        else if (phase > kv::WorkPhase::Reserving && reserveMs == 0)
            reserveMs = ms - preparedMs;
    };
    for (auto _ : state) {
        for (const char *k : {"1", "2", "3"}) {
            preparedMs = reserveMs = 0;
            ResetResidentPeak();
            p.Start();
            state.counters[std::string("reserve") + k + "_ms"] = reserveMs;
            state.counters[std::string("peak") + k + "_MB"] = StatusMB("VmHWM:");
            state.counters[std::string("valid") + k] = p.Valid();
        }
    }
}
BENCHMARK(BM_ReservationOfThreeStarts)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Each kind of element window of the first zone (and of the variant's elements between zones)
// open alone over a START: `<kind>_ms` the longest CPU time between two passes of the events
// while the open windows show the run's results.
void BM_StartWithEachWindowOpen(benchmark::State &state) {
    Program p(Steps(), true);
    std::vector<std::pair<std::string, kv::TreeNode *>> kinds;
    for (kv::TreeNode *node : p.form->TreeWindow()->Tree().AllNodes()) {
        TTreeElement *e = NodeElement(node);
        if (!e || !e->HasEditor || dynamic_cast<TVariantData *>(e))
            continue;
        const std::string kind = KindName(*e);
        if (const QByteArray only = qgetenv("KV_KIND"); !only.isEmpty() && kind != only.data())
            continue;
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const auto &k) { return k.first == kind; }))
            kinds.emplace_back(kind, node);
    }
    Silence silence;
    for (auto _ : state)
        for (const auto &[kind, node] : kinds) {
            p.OpenEditors({node});
            p.ui->pieces.label = kind;
            p.TimedStart(silence);
            state.counters[kind + "_ms"] =
                p.ui->pieces.longestOf[static_cast<int>(kv::WorkPhase::Updating)];
            if (TTreeElement *e = NodeElement(node); e && e->Editor)
                e->Editor->Close();
            QApplication::processEvents();
        }
}
BENCHMARK(BM_StartWithEachWindowOpen)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

// The first window of each kind open together over one START (run under callgrind for what each
// kind's refresh costs); `silence_ms` and `piece_cpu_ms` as above.
void BM_StartWithEveryWindowOpen(benchmark::State &state) {
    Program p(Steps(), true);
    std::vector<std::string> kinds;
    std::vector<kv::TreeNode *> nodes;
    for (kv::TreeNode *node : p.form->TreeWindow()->Tree().AllNodes()) {
        TTreeElement *e = NodeElement(node);
        if (!e || !e->HasEditor || dynamic_cast<TVariantData *>(e))
            continue;
        if (std::find(kinds.begin(), kinds.end(), KindName(*e)) == kinds.end()) {
            kinds.push_back(KindName(*e));
            nodes.push_back(node);
        }
    }
    for (kv::TreeNode *node : nodes)
        p.OpenEditors({node});
    Silence silence;
    for (auto _ : state)
        state.counters["wall_s"] = p.TimedStart(silence);
    state.counters["silence_ms"] = silence.LongestMs();
    state.counters["piece_cpu_ms"] = p.ui->pieces.longestMs;
    state.counters["piece_phase"] = p.ui->pieces.longestPhase;
}
BENCHMARK(BM_StartWithEveryWindowOpen)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kv::RecordStartFolder(KV_SOURCE_DIR);
    RegisterProgramWindows();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
