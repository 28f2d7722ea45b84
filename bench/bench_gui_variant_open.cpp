// The variant window as a user opens it, each step one piece of the window thread (no events are
// let through inside it): the first window of the program run, its region map page shown, and the
// window opened again after the toolbar's START, with the zone results to show.
//
//   bench_gui_variant_open                           (template 1)
//   KV_PROJECT=OUT.kvd bench_gui_variant_open        (e.g. scale_project --zones 200 ...)
//   valgrind --tool=callgrind --instr-atstart=no bench_gui_variant_open
//
// Each step is timed in CPU time of the window thread (cpu_ms), in wall time (wall_ms) and by its
// longest piece between let-throughs (piece_ms); under callgrind each piece is dumped on its own,
// named by the step: the largest "summary:" of a step's dumps is its longest piece.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <iostream>
#include <memory>

#include "core/platform/Globals.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/variant/VariantElement.h"
#include "gui/EditorBase.h"
#include "gui/MainWindow.h"
#include "gui/ProjectForm.h"
#include "gui/TreeWindow.h"
#include "gui/variant/VariantForm.h"

namespace {

struct Program {
    MemorySettingsStore store;
    std::unique_ptr<TMainForm> form;
    LiveUi ui;
    Program() {
        form = ShownMainWindow(store);
        ui.form = form.get();
        const QByteArray which = qgetenv("KV_PROJECT");
        const QString file = which.isEmpty() ? QString(KV_SOURCE_DIR) + "/Templates/template1.kvd"
                                             : QString::fromLocal8Bit(which);
        if (!form->OpenProjectFile(file))
            std::cerr << "cannot open " << file.toStdString() << "\n";
        QApplication::processEvents();
    }
    kv::TreeNode *Variant() { return form->TreeWindow()->Tree().GetFirstNode()->Item(0); }
    TFormVariant *Window() {
        return dynamic_cast<TFormVariant *>(static_cast<TEditorBase *>(
            dynamic_cast<TEditorBase *>(FindVariantData(Variant())->Editor)));
    }
    void CloseWindows() {
        form->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
};

std::unique_ptr<Program> program;
Program &TheProgram() {
    if (!program)
        program = std::make_unique<Program>();
    return *program;
}

// One step: its window-thread CPU time, wall time and its longest piece between two passes of
// events (piece_ms); under callgrind each piece is dumped, named by the step.
void Step(benchmark::State &state, const char *name, const std::function<void()> &step) {
    double cpu = 0, wall = 0;
    PieceClock &pieces = TheProgram().ui.pieces;
    for (auto _ : state) {
        pieces.label = name;
        pieces.Dumping(true);
        QElapsedTimer clock;
        clock.start();
        const double before = ThreadCpuMs();
        pieces.Start();
        step();
        pieces.End();
        cpu = ThreadCpuMs() - before;
        wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        pieces.Dumping(false);
        if (RUNNING_ON_VALGRIND)
            CALLGRIND_STOP_INSTRUMENTATION;
    }
    state.counters["cpu_ms"] = cpu;
    state.counters["wall_ms"] = wall;
    state.counters["piece_ms"] = pieces.longestMs;
}

// The first variant window of the program run, built and shown.
void BM_FirstVariantWindow(benchmark::State &state) {
    Program &p = TheProgram();
    Step(state, "open_first", [&] {
        p.form->TreeWindow()->Commands().OpenNodeDialog(p.Variant());
        QApplication::processEvents();
    });
}
BENCHMARK(BM_FirstVariantWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The climate page turned to with its region maps, the first time in the program run.
void BM_RegionMapShown(benchmark::State &state) {
    Program &p = TheProgram();
    TFormVariant *w = p.Window();
    if (!w) {
        state.SkipWithError("no variant window");
        return;
    }
    auto *map = w->findChild<QAbstractButton *>("btn_ClimateMap");
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    Step(state, "map_first", [&] {
        pages->setCurrentIndex(1); // the climate page
        map->click();
        QApplication::processEvents();
    });
}
BENCHMARK(BM_RegionMapShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The window opened again after the toolbar's START: it shows the run's zone results.
void BM_VariantWindowAfterRun(benchmark::State &state) {
    Program &p = TheProgram();
    p.CloseWindows();
    p.form->TreeWindow()->SelectNode(p.Variant());
    p.form->findChild<QAbstractButton *>("btn_StartSim")->click();
    QApplication::processEvents();
    for (const auto &b : p.ui.Boxes)
        std::cerr << b.Title << ": " << b.Text << "\n";
    p.ui.Clear();
    state.counters["valid"] = FindVariantData(p.Variant())->VarData.ResultsValid == 1;
    Step(state, "open_after_run", [&] {
        p.form->TreeWindow()->Commands().OpenNodeDialog(p.Variant());
        QApplication::processEvents();
    });
}
BENCHMARK(BM_VariantWindowAfterRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kv::RecordStartFolder(KV_SOURCE_DIR);
    RegisterAllElementKinds();
    RegisterProjectForm();
    RegisterVariantForm();
    kv::InstallRunEntry();
    kv::SetRunEntryHook(
        [](kv::TreeNode *variant, bool run) { CallRunVariantSimulation(variant, run); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    program.reset();
    return 0;
}
