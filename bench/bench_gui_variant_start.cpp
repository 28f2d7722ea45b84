// A year's run of a template where users start it, in wall time with a live event loop: START in
// the open variant window (its gauge and live chart drawn while the run lets events through), the
// toolbar's START with no variant window open, which draws only the main window's gauge, and the
// run entry alone as the headless runner calls it.
//
//   bench_gui_variant_start [--benchmark_filter=...]       (template 2 by default)
//   KV_TEMPLATE=5 bench_gui_variant_start
//
// Boxes a run would show are answered by script and printed to standard error.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <iostream>
#include <memory>

#include "core/platform/Globals.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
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
        const QByteArray which = qgetenv("KV_TEMPLATE");
        const QString file = QString(KV_SOURCE_DIR) + "/Templates/template" +
                             (which.isEmpty() ? QString("2") : QString(which)) + ".kvd";
        if (!form->OpenProjectFile(file))
            std::cerr << "cannot open " << file.toStdString() << "\n";
    }
    kv::TreeNode *Variant() { return form->TreeWindow()->Tree().GetFirstNode()->Item(0); }
    TFormVariant *OpenWindow() {
        form->TreeWindow()->Commands().OpenNodeDialog(Variant());
        return dynamic_cast<TFormVariant *>(static_cast<TEditorBase *>(
            dynamic_cast<TEditorBase *>(FindVariantData(Variant())->Editor)));
    }
    void CloseWindows() {
        form->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
    void Report(benchmark::State &state) {
        const S_Variant_Data &d = FindVariantData(Variant())->VarData;
        state.counters["Qh_kWh"] = static_cast<double>(d.HeatingEnergy) / 1000;
        state.counters["Qc_kWh"] = static_cast<double>(d.CoolingEnergy) / 1000;
        for (const auto &b : ui.Boxes)
            std::cerr << b.Title << ": " << b.Text << "\n";
        ui.Clear();
    }
};

// Made on first use, gone before the application object.
std::unique_ptr<Program> program;
Program &TheProgram() {
    if (!program)
        program = std::make_unique<Program>();
    return *program;
}

void BM_StartInVariantWindow(benchmark::State &state) {
    Program &p = TheProgram();
    p.CloseWindows();
    TFormVariant *w = p.OpenWindow();
    if (!w) {
        state.SkipWithError("no variant window");
        return;
    }
    if (QMdiSubWindow *sub = w->SubWindow())
        sub->resize(716, 528);
    QApplication::processEvents();
    for (auto _ : state)
        w->sbtn_Calc->click();
    p.Report(state);
    p.CloseWindows();
}
BENCHMARK(BM_StartInVariantWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_StartFromToolbar(benchmark::State &state) {
    Program &p = TheProgram();
    p.CloseWindows();
    p.form->TreeWindow()->SelectNode(p.Variant());
    auto *start = p.form->findChild<QAbstractButton *>("btn_StartSim");
    for (auto _ : state)
        start->click();
    p.Report(state);
}
BENCHMARK(BM_StartFromToolbar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The run entry on the same variant with no window and no events: what the headless runner does.
void BM_HeadlessRun(benchmark::State &state) {
    Program &p = TheProgram();
    p.CloseWindows();
    kv::ScriptedUiPort quiet; // no events let through, no gauge
    TVariantData &variant = *FindVariantData(p.Variant());
    for (auto _ : state) {
        kv::VariantRunTarget target(variant);
        kv::RunVariantSimulation(target, true);
    }
    p.Report(state);
}
BENCHMARK(BM_HeadlessRun)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
