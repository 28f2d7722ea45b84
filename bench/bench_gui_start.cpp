// The toolbar's START on a variant of many rooms in the main window, timed as a user feels it: how
// long the program answers no event while the run works, and what the variant window's live chart
// adds to a run.
//
//   bench_gui_start [--benchmark_filter=...]
//   KV_ZONES=20 bench_gui_start          (another number of rooms than 200)
//   KV_GRAB=/tmp/pictures bench_gui_start   (the main window at the start of each part of a run)
//
// BM_StartSilence/1, /3, /8: template 1, 3 or 8 made N rooms, START with no window open. A timer
// of 20 ms runs beside the run; `silence_ms` is its longest gap (the longest stretch in which the
// program let no event through), `silence_cpu_ms` the window thread's longest CPU time between
// two ticks, `silence_phase` and `silence_cpu_phase` the part of the run (a WorkPhase) whose mark
// ended each, `piece_cpu_ms` the longest CPU time between two passes of the run's events with the
// part (`piece_phase`) and the unit (`piece_unit`) whose mark ended it, `ticks` how often it fired,
// `wall_s` and `cpu_s` the run's time and `peak_MB` the process's peak resident memory.
// BM_StartVariantWindow/0 and /1: template 8 made N rooms, START with the variant window closed and
// open (its gauge and live chart drawn while the run goes). Each benchmark starts a main window of
// its own and runs once; the projects are made as scale_project makes them, into a temporary
// folder. Boxes a run would show are answered by script and printed to standard error.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <sys/resource.h>

#include "../tools/ScaleProject.h"
#include "core/platform/Globals.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
#include "core/variant/VariantElement.h"
#include "gui/EditorBase.h"
#include "gui/MainWindow.h"
#include "gui/ProgramWindows.h"
#include "gui/TreeWindow.h"

namespace {

int Rooms() {
    const QByteArray n = qgetenv("KV_ZONES");
    return n.isEmpty() ? 200 : n.toInt();
}

// Template `number` with its first zone `rooms` times, made once.
QString RoomsOf(int number, int rooms) {
    static QTemporaryDir folder;
    static std::map<std::pair<int, int>, QString> made;
    auto it = made.find({number, rooms});
    if (it != made.end())
        return it->second;
    const QString file = folder.filePath(QString("t%1_%2.kvd").arg(number).arg(rooms));
    if (kv::scale::Make("--zones", rooms,
                        std::string(KV_SOURCE_DIR) + "/Templates/template" +
                            std::to_string(number) + ".kvd",
                        file.toStdString()) != 0)
        return {};
    return made[{number, rooms}] = file;
}

// The main window grabbed at the first unit of each part of the run.
class GrabbingUi : public LiveUi {
public:
    void ShowWorkProgress(int done, int total) override {
        ShowRunProgress(done, total);
        // KV_GRAB=folder: the main window as the first unit of each part of the run shows it.
        const QByteArray grab = qgetenv("KV_GRAB");
        if (form && done == 1 && !grab.isEmpty())
            form->grab().save(QString("%1/start-%2.png").arg(QString(grab)).arg(++grabs));
    }
    int grabs = 0;
};

struct Program {
    MemorySettingsStore store;
    std::unique_ptr<TMainForm> form;
    GrabbingUi ui;
    explicit Program(const QString &file) {
        form = ShownMainWindow(store);
        ui.form = form.get();
        QApplication::processEvents();
        if (file.isEmpty() || !form->OpenProjectFile(file))
            std::cerr << "cannot open " << file.toStdString() << "\n";
        QApplication::processEvents();
    }
    ~Program() {
        form->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        for (const auto &b : ui.Boxes)
            std::cerr << b.Title << ": " << b.Text << "\n";
    }
    kv::TreeNode *Variant() { return form->TreeWindow()->Tree().GetFirstNode()->Item(0); }
};

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

__attribute__((noinline)) void MeasuredStart(QAbstractButton *start, PieceClock &pieces) {
    start->click();
    pieces.End();
    QApplication::processEvents();
}

// START from the toolbar with the variant selected; the run's figures as counters.
void Start(Program &p, benchmark::State &state) {
    p.form->TreeWindow()->SelectNode(p.Variant());
    QApplication::processEvents();
    auto *start = p.form->findChild<QAbstractButton *>("btn_StartSim");
    Silence silence;
    QElapsedTimer wall;
    double cpu = 0;
    for (auto _ : state) {
        silence.Start();
        p.ui.pieces.Start();
        wall.start();
        const double cpu0 = CpuSeconds();
        MeasuredStart(start, p.ui.pieces);
        cpu = CpuSeconds() - cpu0;
        silence.Stop();
    }
    const S_Variant_Data &d = FindVariantData(p.Variant())->VarData;
    state.counters["valid"] = d.ResultsValid == 1;
    state.counters["Qh_kWh"] = static_cast<double>(d.HeatingEnergy) / 1000;
    state.counters["wall_s"] = static_cast<double>(wall.elapsed()) / 1000;
    state.counters["cpu_s"] = cpu;
    state.counters["silence_ms"] = silence.LongestMs();
    state.counters["silence_cpu_ms"] = silence.LongestCpuMs();
    state.counters["silence_phase"] = silence.Phase();
    state.counters["silence_cpu_phase"] = silence.CpuPhase();
    state.counters["piece_cpu_ms"] = p.ui.pieces.longestMs;
    state.counters["piece_phase"] = p.ui.pieces.longestPhase;
    state.counters["piece_unit"] = p.ui.pieces.longestUnit;
    state.counters["ticks"] = silence.Ticks();
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MB"] = static_cast<double>(use.ru_maxrss) / 1024;
}

// The argument is the template made N rooms.
void BM_StartSilence(benchmark::State &state) {
    Program p(RoomsOf(static_cast<int>(state.range(0)), Rooms()));
    Start(p, state);
}
BENCHMARK(BM_StartSilence)
    ->Arg(1)
    ->Arg(3)
    ->Arg(8)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

// Arg 1: the variant window open (at its first size) over the run, arg 0: no window open.
void BM_StartVariantWindow(benchmark::State &state) {
    Program p(RoomsOf(8, Rooms()));
    if (state.range(0) != 0) {
        p.form->TreeWindow()->Commands().OpenNodeDialog(p.Variant());
        QApplication::processEvents();
        if (!dynamic_cast<TEditorBase *>(FindVariantData(p.Variant())->Editor)) {
            state.SkipWithError("no variant window");
            return;
        }
    }
    Start(p, state);
}
BENCHMARK(BM_StartVariantWindow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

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
