// Every window of a run of case 600 at 1 and at 60 steps an hour, opened from the tree of the main
// window as a user opens it, each of its pages shown and drawn: the result views of a long run must
// open within a few times of the hourly run's and hold memory bounded by the data.
//
//   bench_gui_long_run [--benchmark_filter=...]
//   KV_STEPS=60 bench_gui_long_run       (one step count only, for a profile of that run)
//   KV_GRAB=/tmp/pages KV_SIZE=716x528 bench_gui_long_run   (pictures of the pages at a size)
//   KV_PROJECT=Templates/template2.kvd bench_gui_long_run   (another project than case 600)
//
// Each BM_EveryPage opens one window (named by its element), shows every page of its page
// controls and on each every view its view buttons switch to, and closes it again; `MB` is the
// resident memory the open window added. Each BM_OpenWindow opens one window from the tree and
// draws its first page, what a user waits for after a run (`--toggle-collect='*MeasuredOpen*'`).
// BM_ComfortCategory changes the zone window's DIN EN 15251 category, which evaluates anew.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <unistd.h>
#include <vector>

#include "core/platform/Globals.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
#include "core/run/RunVariant.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantRecord.h"
#include "gui/EditorBase.h"
#include "gui/MainWindow.h"
#include "gui/ProgramWindows.h"
#include "gui/TreeWindow.h"

namespace {

double ResidentMB() {
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

void Flush() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Case 600 open in a main window of 1920 x 1080 and run at `steps` steps an hour.
struct Program {
    MemorySettingsStore store;
    kv::ScriptedUiPort ui;
    std::unique_ptr<TMainForm> form;
    bool ran = false;
    explicit Program(int steps) {
        form = ShownMainWindow(store);
        const QString file = qEnvironmentVariable(
            "KV_PROJECT", QString(KV_SOURCE_DIR) + "/validation/standard-140/case600.kvd");
        if (!form->OpenProjectFile(file)) {
            std::cerr << "cannot open " << file.toStdString() << "\n";
            return;
        }
        kv::TreeNode *variant = form->TreeWindow()->Tree().GetFirstNode()->Item(0);
        FindVariantData(variant)->TSTEP = TimeStepChoiceOf(steps);
        form->TreeWindow()->SelectNode(variant);
        if (auto *start = form->findChild<QAbstractButton *>("btn_StartSim"))
            start->click();
        ran = FindVariantData(variant)->VarData.ResultsValid == 1;
        for (const auto &b : ui.Boxes)
            std::cerr << b.Title << ": " << b.Text << "\n";
        ui.Clear();
        Flush();
    }
    // The first node of each element with a window, by the name of its editor's class.
    std::map<std::string, kv::TreeNode *> Windows() {
        std::map<std::string, kv::TreeNode *> nodes;
        for (kv::TreeNode *node : form->TreeWindow()->Tree().AllNodes())
            if (TTreeElement *e = NodeElement(node); e && e->HasEditor)
                nodes.emplace(KindName(*e), node);
        return nodes;
    }
};

std::map<int, std::unique_ptr<Program>> programs;

// KV_GRAB=DIR saves a picture of every page shown into DIR, for a look at what a long run draws;
// KV_SIZE=WxH gives the window that size first.
const QString pictures = qEnvironmentVariable("KV_GRAB");
const QSize size = [] {
    const QStringList wh = qEnvironmentVariable("KV_SIZE").split('x');
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}();

// The buttons that switch a page between its result views.
const QRegularExpression
    ViewButton("^(bt_(Result|Glaser|Report)\\d|btn_Climate(Map|Chart|Grid|Sum)|btn_GraphExtFile)$");

void OpenEveryPage(benchmark::State &state, int steps, kv::TreeNode *node) {
    Program &p = *programs.at(steps);
    if (!p.ran) {
        state.SkipWithError("the run did not give results");
        return;
    }
    TTreeElement *element = NodeElement(node);
    for (auto _ : state) {
        const double before = ResidentMB();
        p.form->TreeWindow()->Commands().OpenNodeDialog(node);
        Flush();
        if (auto *editor = dynamic_cast<TEditorBase *>(element->Editor)) {
            if (QMdiSubWindow *sub = editor->SubWindow(); sub && !size.isEmpty())
                sub->resize(size);
            Flush();
            for (QTabWidget *tabs : editor->findChildren<QTabWidget *>())
                for (int i = 0; i < tabs->count(); ++i) {
                    tabs->setCurrentIndex(i);
                    Flush();
                    // Each view its view buttons switch to, drawn.
                    std::vector<QAbstractButton *> views{nullptr};
                    for (QAbstractButton *b : tabs->widget(i)->findChildren<QAbstractButton *>())
                        if (ViewButton.match(b->objectName()).hasMatch() && b->isVisible() &&
                            b->isEnabled())
                            views.push_back(b);
                    for (QAbstractButton *b : views) {
                        if (b)
                            b->click();
                        Flush();
                        const QPixmap picture = editor->grab();
                        if (!pictures.isEmpty())
                            picture.save(QString("%1/%2-%3-%4-%5%6.png")
                                             .arg(pictures, editor->objectName())
                                             .arg(steps)
                                             .arg(tabs->objectName())
                                             .arg(i)
                                             .arg(b ? "-" + b->objectName() : QString()));
                    }
                }
        }
        state.counters["MB"] = ResidentMB() - before;
        element->CloseForm();
        Flush();
        p.ui.Clear();
    }
}

// The measured action alone, for `valgrind --tool=callgrind --toggle-collect='*Measured*'`.
__attribute__((noinline)) void MeasuredChoice(QComboBox *list, int index) {
    list->setCurrentIndex(index);
    Flush();
}

__attribute__((noinline)) void MeasuredOpen(kv::TreeCommands &commands, kv::TreeNode *node) {
    commands.OpenNodeDialog(node);
    Flush();
}

// A window opened and its first page drawn, what a user waits for after a run: the views of
// other pages are drawn when they are shown.
void OpenWindow(benchmark::State &state, int steps, kv::TreeNode *node) {
    Program &p = *programs.at(steps);
    if (!p.ran) {
        state.SkipWithError("the run did not give results");
        return;
    }
    TTreeElement *element = NodeElement(node);
    for (auto _ : state) {
        const double before = ResidentMB();
        MeasuredOpen(p.form->TreeWindow()->Commands(), node);
        state.counters["MB"] = ResidentMB() - before;
        state.PauseTiming();
        element->CloseForm();
        Flush();
        p.ui.Clear();
        state.ResumeTiming();
    }
}

// A change of the zone window's DIN EN 15251 category, which re-evaluates the results the window
// shows: the window is opened before the clock starts.
void ChangeComfortCategory(benchmark::State &state, int steps, kv::TreeNode *zone) {
    Program &p = *programs.at(steps);
    TTreeElement *element = NodeElement(zone);
    p.form->TreeWindow()->Commands().OpenNodeDialog(zone);
    Flush();
    auto *editor = dynamic_cast<TEditorBase *>(element->Editor);
    auto *category = editor ? editor->findChild<QComboBox *>("combo_DINCategory_HP") : nullptr;
    if (!category) {
        state.SkipWithError("no category list");
        return;
    }
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % category->count();
        MeasuredChoice(category, index);
    }
    element->CloseForm();
    Flush();
    p.ui.Clear();
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The case's climate and sky files are made by the build beside its validation run.
    // (Another project takes the program's own climate files.)
    const QString folder = qEnvironmentVariableIsSet("KV_PROJECT")
                               ? QString(KV_SOURCE_DIR)
                               : QString(KV_BUILD_DIR) + "/validation";
    QDir::setCurrent(folder);
    kv::RecordStartFolder(folder.toStdString());
    RegisterProgramWindows();
    const QByteArray only = qgetenv("KV_STEPS");
    for (int steps : {1, 60}) {
        if (!only.isEmpty() && only.toInt() != steps)
            continue;
        programs[steps] = std::make_unique<Program>(steps);
        for (const auto &[name, node] : programs[steps]->Windows()) {
            kv::TreeNode *n = node;
            benchmark::RegisterBenchmark(
                ("BM_EveryPage/" + name + "/steps:" + std::to_string(steps)).c_str(),
                [steps, n](benchmark::State &state) { OpenEveryPage(state, steps, n); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
            benchmark::RegisterBenchmark(
                ("BM_OpenWindow/" + name + "/steps:" + std::to_string(steps)).c_str(),
                [steps, n](benchmark::State &state) { OpenWindow(state, steps, n); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            if (name == "TData_Zone") {
                benchmark::RegisterBenchmark(
                    ("BM_ComfortCategory/steps:" + std::to_string(steps)).c_str(),
                    [steps, n](benchmark::State &state) { ChangeComfortCategory(state, steps, n); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(3);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    programs.clear();
    UnregisterProgramWindows();
    return 0;
}
