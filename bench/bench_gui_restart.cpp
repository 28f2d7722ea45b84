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
// windows show the results.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/base/WorkPace.h"
#include "core/platform/Globals.h"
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

// The program's own port; only its boxes are answered here, as a user would answer them, and the
// run's pieces timed.
class AnsweringUi : public QtUiPort {
public:
    using QtUiPort::QtUiPort;
    PieceClock pieces;
    void processEvents() override {
        pieces.PassBegins();
        QtUiPort::processEvents();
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

struct Program {
    MemorySettingsStore store;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<AnsweringUi> ui;
    QElapsedTimer clock;
    double firstZoneMs = -1;
    // `steps` an hour; 0 keeps the project's own; `gauge` false hands the progress to nothing.
    Program(int steps, bool gauge) {
        form = ShownMainWindow(store);
        ui = std::make_unique<AnsweringUi>(form.get());
        if (gauge)
            ui->SetProgressSink([this](int done, int total) {
                ui->pieces.unit = done;
                if (firstZoneMs < 0 && kv::CurrentWorkPhase() == kv::WorkPhase::Preparing)
                    firstZoneMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
                form->ShowRunProgress(done, total);
            });
        kv::SetUiPort(ui.get());
        QApplication::processEvents();
        Open(steps);
    }
    // The project (template 1 unless KV_PROJECT names another) opened (again), at `steps` steps
    // an hour, its variant selected.
    void Open(int steps) {
        const QString asked = qEnvironmentVariable("KV_PROJECT");
        const QString file =
            asked.isEmpty() ? QString(KV_SOURCE_DIR) + "/Templates/template1.kvd" : asked;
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
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const auto &k) { return k.first == kind; }))
            kinds.emplace_back(kind, node);
    }
    Silence silence;
    for (auto _ : state)
        for (const auto &[kind, node] : kinds) {
            p.OpenEditors({node});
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
