// Projects of a real building's size in the main window, as a user meets them: opening a variant
// of 10, 50, 200 or 500 rooms and a project of 1,200 variants, a changed OK in a zone window of the
// 200-room variant (before and after a run), the toolbar's START on it, without a window open
// and with one window of each kind left open, the zone window opened after a START of 200 rooms
// made from templates 1, 3 and 8 with each of its pages and views shown, a click on a room in
// the tree of 10, 200 and 500 rooms, and, for templates 1, 3 and 8 made 200 and 500 rooms, the
// longest piece and silence of Save As and Save, and of New, Open and the window's close after a
// START (the memory given back included).
//
//   bench_gui_project [--benchmark_filter=...]
//
// The projects are made from template 1 as scale_project makes them, into a temporary folder;
// the building of rooms with a partition between neighbours from template 6 (scale_project
// --adjacent), beside the same rooms with the template's one partition.
// Each benchmark starts a main window of its own and runs once: under
// `valgrind --tool=callgrind` a filter that selects one benchmark gives its whole-process
// instructions, and `--toggle-collect='*Measured*'` the measured action's alone.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sys/resource.h>
#include <vector>

#include "../tools/ScaleProject.h"
#include "core/base/HeapGiveBack.h"
#include "core/platform/Globals.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/platform/SettingsStore.h"
#include "core/run/ElementKinds.h"
#include "core/run/RunVariant.h"
#include "core/shell/ShellProject.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/EditorBase.h"
#include "gui/MainWindow.h"
#include "gui/ProgramWindows.h"
#include "gui/TreeWindow.h"

namespace {

QTemporaryDir &Folder() {
    static QTemporaryDir folder;
    return folder;
}

// The project of `n` rooms ("--zones", "--adjacent") or variants ("--variants") made from the
// template, once; one room of template 1 is the template itself.
QString ScaledProject(const std::string &mode, int n, int templateNumber = 1) {
    if (mode == "--zones" && n == 1 && templateNumber == 1)
        return QString(KV_SOURCE_DIR) + "/Templates/template1.kvd";
    static std::map<std::string, QString> made;
    const std::string key = mode + std::to_string(n) + "_" + std::to_string(templateNumber);
    auto it = made.find(key);
    if (it != made.end())
        return it->second;
    const QString file = Folder().filePath(QString::fromStdString(key.substr(2) + ".kvd"));
    if (kv::scale::Make(mode, n,
                        std::string(KV_SOURCE_DIR) + "/Templates/template" +
                            std::to_string(templateNumber) + ".kvd",
                        file.toStdString()) != 0)
        return {};
    return made[key] = file;
}

struct Program {
    MemorySettingsStore store;
    std::unique_ptr<TMainForm> form;
    LiveUi ui;
    Program() {
        kv::SetUiPort(&ui);
        form = ShownMainWindow(store);
        QApplication::processEvents();
    }
    ~Program() {
        form->mdiArea()->closeAllSubWindows();
        form.reset();
        kv::SetUiPort(nullptr);
    }
    kv::TreeNode *Variant() { return form->TreeWindow()->Tree().GetFirstNode()->Item(0); }
};

__attribute__((noinline)) bool MeasuredOpen(Program &p, const QString &file) {
    const bool opened = p.form->OpenProjectFile(file);
    QApplication::processEvents();
    return opened;
}

void Open(benchmark::State &state, const std::string &mode, int templateNumber = 1) {
    const QString file = ScaledProject(mode, static_cast<int>(state.range(0)), templateNumber);
    Program p;
    for (auto _ : state)
        if (!MeasuredOpen(p, file))
            state.SkipWithError("the project did not open");
}

void BM_OpenZones(benchmark::State &state) { Open(state, "--zones"); }
BENCHMARK(BM_OpenZones)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// File | Open of template 1, 3 or 8 made 200 or 500 rooms (and of template 3 made 2,000) in a
// freshly started program, as a user
// feels it: `silence_ms` the longest stretch in which a 20 ms timer beside it did not tick,
// `silence_cpu_ms` the window thread's longest CPU time between two ticks, `piece_cpu_ms` the
// longest CPU time between two passes of the events the open itself lets through, `wall_ms` the
// whole open. Under callgrind --instr-atstart=no with KV_PIECE_DUMPS set each piece is a dump
// named "open": the largest is the instructions of the longest piece.
void BM_OpenSilence(benchmark::State &state) {
    const QString file = ScaledProject("--zones", static_cast<int>(state.range(1)),
                                       static_cast<int>(state.range(0)));
    static const bool dumps = qEnvironmentVariableIsSet("KV_PIECE_DUMPS");
    Program p;
    Silence silence;
    QElapsedTimer wall;
    for (auto _ : state) {
        p.ui.pieces.label = "open";
        p.ui.pieces.Dumping(dumps);
        silence.Start();
        p.ui.pieces.Start();
        wall.start();
        if (!MeasuredOpen(p, file))
            state.SkipWithError("the project did not open");
        p.ui.pieces.End();
        p.ui.pieces.Dumping(false);
        silence.Stop();
    }
    state.counters["wall_ms"] = static_cast<double>(wall.elapsed());
    state.counters["silence_ms"] = silence.LongestMs();
    state.counters["silence_cpu_ms"] = silence.LongestCpuMs();
    state.counters["piece_cpu_ms"] = p.ui.pieces.longestMs;
}
BENCHMARK(BM_OpenSilence)
    ->ArgsProduct({{1, 3, 8}, {200, 500}})
    ->Args({3, 2000})
    ->ArgNames({"template", "zones"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_OpenVariants(benchmark::State &state) { Open(state, "--variants"); }
BENCHMARK(BM_OpenVariants)->Arg(1200)->Unit(benchmark::kSecond)->Iterations(1);

// Template 6's basement N times with a partition between neighbours, and with the one partition.
void BM_OpenPartitions(benchmark::State &state) { Open(state, "--adjacent", 6); }
BENCHMARK(BM_OpenPartitions)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

void BM_OpenOnePartition(benchmark::State &state) { Open(state, "--zones", 6); }
BENCHMARK(BM_OpenOnePartition)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

__attribute__((noinline)) void MeasuredClick(QAbstractButton *button) {
    button->click();
    QApplication::processEvents();
}

// The project of the benchmark's number of rooms, opened in the main window; a skip when it does
// not open.
bool OpenRooms(Program &p, benchmark::State &state) {
    if (p.form->OpenProjectFile(ScaledProject("--zones", static_cast<int>(state.range(0)))))
        return true;
    state.SkipWithError("the project did not open");
    return false;
}

// The first element of a kind ("TData_Zone") in the tree, opened in its window; the window or
// null.
QWidget *OpenFirst(Program &p, const std::string &kind) {
    kv::TreeNode *node = nullptr;
    for (kv::TreeNode *n : p.form->TreeWindow()->Tree().AllNodes())
        if (TTreeElement *e = NodeElement(n); !node && e && e->HasEditor && KindName(*e) == kind)
            node = n;
    if (!node)
        return nullptr;
    p.form->TreeWindow()->Commands().OpenNodeDialog(node);
    QApplication::processEvents();
    return p.form->mdiArea()->activeSubWindow() ? p.form->mdiArea()->activeSubWindow()->widget()
                                                : nullptr;
}

// T-init of the first room changed in its window and taken over with OK.
void ZoneOk(benchmark::State &state, bool afterRun) {
    Program p;
    if (!OpenRooms(p, state))
        return;
    kv::TreeNode *variant = p.Variant();
    if (afterRun) {
        p.form->TreeWindow()->SelectNode(variant);
        p.form->findChild<QAbstractButton *>("btn_StartSim")->click();
    }
    QWidget *window = OpenFirst(p, "TData_Zone");
    auto *tinit = window ? window->findChild<QLineEdit *>("edit_Tinit") : nullptr;
    auto *ok = window ? window->findChild<QPushButton *>("btnUebernehmen") : nullptr;
    if (!tinit || !ok) {
        state.SkipWithError("no zone window");
        return;
    }
    const bool validBefore = FindVariantData(variant)->VarData.ResultsValid == 1;
    for (auto _ : state) {
        tinit->setText("21.5");
        MeasuredClick(ok);
    }
    state.counters["valid_before"] = validBefore;
    state.counters["valid_after"] = FindVariantData(variant)->VarData.ResultsValid == 1;
}

void BM_ZoneOkChanged(benchmark::State &state) { ZoneOk(state, false); }
BENCHMARK(BM_ZoneOkChanged)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ZoneOkChangedAfterRun(benchmark::State &state) { ZoneOk(state, true); }
BENCHMARK(BM_ZoneOkChangedAfterRun)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

// The toolbar's START on the variant, measured; `peak_MB` is the process' peak resident memory
// after it.
void StartVariant(Program &p, benchmark::State &state) {
    p.form->TreeWindow()->SelectNode(p.Variant());
    auto *start = p.form->findChild<QAbstractButton *>("btn_StartSim");
    for (auto _ : state)
        MeasuredClick(start);
    state.counters["valid"] = FindVariantData(p.Variant())->VarData.ResultsValid == 1;
    struct rusage use {};
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MB"] = static_cast<double>(use.ru_maxrss) / 1024;
}

// The toolbar's START with the variant selected and no window open.
void BM_StartFromToolbar(benchmark::State &state) {
    Program p;
    if (!OpenRooms(p, state))
        return;
    StartVariant(p, state);
    state.counters["Qh_kWh"] =
        static_cast<double>(FindVariantData(p.Variant())->VarData.HeatingEnergy) / 1000;
}
BENCHMARK(BM_StartFromToolbar)->Arg(1)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

// The toolbar's START with the window of the first element of a kind left open, nothing changed
// in it: the window shows the new run.
void StartWithWindow(benchmark::State &state, const std::string &kind) {
    Program p;
    if (!OpenRooms(p, state))
        return;
    if (!OpenFirst(p, kind)) {
        state.SkipWithError("no window of that kind");
        return;
    }
    StartVariant(p, state);
}

void BM_StartWithZoneWindow(benchmark::State &state) { StartWithWindow(state, "TData_Zone"); }
BENCHMARK(BM_StartWithZoneWindow)->Arg(1)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

// Template 6 (house with a heated basement: walls, windows, ground and inner elements, a partition)
// made N rooms and run at 60 steps an hour with the first room's window and the first wall's
// editor left open. 20 rooms run (their series fill some gigabytes); 200 would need about 40 GB
// and are refused before the run touches its series: `boxes` counts what the user was told.
void BM_StartAtMinuteStepsWithWindows(benchmark::State &state) {
    Program p;
    if (!p.form->OpenProjectFile(ScaledProject("--zones", static_cast<int>(state.range(0)), 6))) {
        state.SkipWithError("the project did not open");
        return;
    }
    FindVariantData(p.Variant())->TSTEP = TimeStepChoiceOf(60);
    if (!OpenFirst(p, "TData_Zone") || !OpenFirst(p, "TBTopak")) {
        state.SkipWithError("no zone window or wall editor");
        return;
    }
    StartVariant(p, state);
    state.counters["boxes"] = static_cast<double>(p.ui.Boxes.size());
}
BENCHMARK(BM_StartAtMinuteStepsWithWindows)
    ->Arg(20)
    ->Arg(200)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The variant window opened after a run, each of its pages shown in turn.
__attribute__((noinline)) void MeasuredVariantWindow(Program &p) {
    p.form->TreeWindow()->Commands().OpenNodeDialog(p.Variant());
    QApplication::processEvents();
    QWidget *window = p.form->mdiArea()->activeSubWindow()
                          ? p.form->mdiArea()->activeSubWindow()->widget()
                          : nullptr;
    auto *pages = window ? window->findChild<QTabWidget *>("PageControl1") : nullptr;
    if (!pages)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QApplication::processEvents();
        window->grab();
    }
}

void BM_VariantWindowAfterRun(benchmark::State &state) {
    Program p;
    if (!OpenRooms(p, state))
        return;
    p.form->TreeWindow()->SelectNode(p.Variant());
    p.form->findChild<QAbstractButton *>("btn_StartSim")->click();
    for (auto _ : state)
        MeasuredVariantWindow(p);
}
BENCHMARK(BM_VariantWindowAfterRun)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

// An action and the passes of events after it: the longest piece of work between two passes
// (the window thread's CPU time, in ms), each piece dumped under callgrind named `label`
// (KV_PIECE_DUMPS set).
double LongestPiece(Program &p, const std::string &label, const std::function<void()> &action) {
    static const bool dumps = qEnvironmentVariableIsSet("KV_PIECE_DUMPS");
    PieceClock &pieces = p.ui.pieces;
    pieces.label = label;
    pieces.Dumping(dumps);
    pieces.Start();
    action();
    // The passes that draw what the action showed, and whatever it left for later.
    for (int pass = 0; pass < 4; ++pass)
        p.ui.processEvents();
    pieces.End();
    pieces.Dumping(false);
    return pieces.longestMs;
}

// An action as a user feels it: the longest piece of work between two passes of events (the
// window thread's CPU time; each piece dumped under callgrind named `label` with KV_PIECE_DUMPS
// set) into `<label>_piece_ms` and the longest stretch in which a 20 ms timer beside it did not
// tick into `<label>_silence_ms`. The passes after it run until the memory the action freed has
// gone back to the system, as the program's own loop would run them.
void MeasureAction(Program &p, benchmark::State &state, const std::string &label,
                   const std::function<void()> &action) {
    Silence silence;
    silence.Start();
    state.counters[label + "_piece_ms"] = LongestPiece(p, label, [&] {
        action();
        for (int pass = 0; pass < 100000 && kv::FreeHeapGoingBack(); ++pass)
            p.ui.processEvents();
    });
    silence.Stop();
    state.counters[label + "_silence_ms"] = silence.LongestMs();
}

// The project of template `templateNumber` made `zones` rooms, opened; with `run` the toolbar's
// START on its variant after. False (and the benchmark skipped) when it does not open or run.
bool OpenAndRun(Program &p, benchmark::State &state, int templateNumber, int zones, bool run) {
    if (!p.form->OpenProjectFile(ScaledProject("--zones", zones, templateNumber))) {
        state.SkipWithError("the project did not open");
        return false;
    }
    if (run) {
        p.form->TreeWindow()->SelectNode(p.Variant());
        p.form->findChild<QAbstractButton *>("btn_StartSim")->click();
        QApplication::processEvents();
        if (FindVariantData(p.Variant())->VarData.ResultsValid != 1) {
            state.SkipWithError("the run gave no results");
            return false;
        }
    }
    p.form->TreeWindow()->Commands().SetModified(false);
    p.ui.Clear();
    return true;
}

// File | Save As of the project of template N made 200 or 500 rooms to a new file, then File |
// Save over it (`saveas_*` and `save_*`, see MeasureAction).
void BM_SaveSilence(benchmark::State &state) {
    Program p;
    if (!OpenAndRun(p, state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    false))
        return;
    const QString file = Folder().filePath(QString("saved_%1_%2.kvd")
                                               .arg(state.range(0))
                                               .arg(state.range(1)));
    for (auto _ : state) {
        MeasureAction(p, state, "saveas", [&] { p.form->SaveProjectAs(file); });
        p.form->TreeWindow()->Commands().SetModified(true);
        MeasureAction(p, state, "save", [&] { p.form->SaveProject(); });
    }
    state.counters["boxes"] = static_cast<double>(p.ui.Boxes.size());
}
BENCHMARK(BM_SaveSilence)
    ->ArgsProduct({{1, 3, 8}, {200, 500}})
    ->ArgNames({"template", "zones"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// After a START of the project of template N made 200 or 500 rooms: File | New (`new_*`), File |
// Open of the same project (`open_*`), each with the give-back of the memory it closed, and the
// main window's close (`quit_*`), each after a START of its own (see MeasureAction).
void BM_AfterARun(benchmark::State &state) {
    const int templateNumber = static_cast<int>(state.range(0));
    const int zones = static_cast<int>(state.range(1));
    Program p;
    for (auto _ : state) {
        if (!OpenAndRun(p, state, templateNumber, zones, true))
            return;
        MeasureAction(p, state, "new", [&] { p.form->CreateNewProject(); });
        if (!OpenAndRun(p, state, templateNumber, zones, true))
            return;
        MeasureAction(p, state, "open", [&] {
            p.form->OpenProjectFile(ScaledProject("--zones", zones, templateNumber));
        });
        if (!OpenAndRun(p, state, templateNumber, zones, true))
            return;
        p.form->TreeWindow()->Commands().SetModified(false);
        MeasureAction(p, state, "quit", [&] { p.form->close(); });
    }
}
BENCHMARK(BM_AfterARun)
    ->ArgsProduct({{1, 3, 8}, {200, 500}})
    ->ArgNames({"template", "zones"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// The zone window of the first room opened after a START of the 200 rooms made from template N,
// then each of its pages and each view of its results page shown: `open_ms` the longest piece of
// work between two passes of events from the opening on, `page<i>_ms` and `view<i>_ms` those of
// each page and view (the window thread's CPU time: on a shared machine the instructions of the
// pieces are the figure to trust; run under callgrind --instr-atstart=no with KV_PIECE_DUMPS set:
// each piece a dump named "open", "page<i>", "view<i>").
void BM_ZoneWindowAfterRun(benchmark::State &state) {
    Program p;
    const int templateNumber = static_cast<int>(state.range(0));
    if (!p.form->OpenProjectFile(ScaledProject("--zones", 200, templateNumber))) {
        state.SkipWithError("the project did not open");
        return;
    }
    kv::TreeNode *zone = nullptr;
    for (kv::TreeNode *n : p.form->TreeWindow()->Tree().AllNodes())
        if (!zone && dynamic_cast<TData_Zone *>(NodeElement(n)))
            zone = n;
    p.form->TreeWindow()->SelectNode(p.Variant());
    p.form->findChild<QAbstractButton *>("btn_StartSim")->click();
    QApplication::processEvents();
    p.ui.Clear();
    if (!zone || FindVariantData(p.Variant())->VarData.ResultsValid != 1) {
        state.SkipWithError("no zone or no results");
        return;
    }
    for (auto _ : state) {
        state.counters["open_ms"] =
            LongestPiece(p, "open", [&] { p.form->TreeWindow()->Commands().OpenNodeDialog(zone); });
        auto *window = dynamic_cast<TEditorBase *>(NodeElement(zone)->Editor);
        auto *pages = window ? window->findChild<QTabWidget *>("PageControl1") : nullptr;
        if (!pages) {
            state.SkipWithError("no zone window");
            return;
        }
        QWidget *results = nullptr;
        for (int i = 0; i < pages->count(); ++i) {
            state.counters["page" + std::to_string(i) + "_ms"] =
                LongestPiece(p, "page" + std::to_string(i), [&] { pages->setCurrentIndex(i); });
            if (pages->widget(i)->findChild<QAbstractButton *>("bt_Result1"))
                results = pages->widget(i);
        }
        if (results)
            pages->setCurrentWidget(results);
        QApplication::processEvents();
        for (int v = 1; v <= 7; ++v) {
            const std::string name = "bt_Result" + std::to_string(v);
            auto *button = window->findChild<QAbstractButton *>(QString::fromStdString(name));
            if (button && button->isVisible() && button->isEnabled())
                state.counters["view" + std::to_string(v) + "_ms"] =
                    LongestPiece(p, "view" + std::to_string(v), [&] { button->click(); });
        }
    }
    state.counters["boxes"] = static_cast<double>(p.ui.Boxes.size());
}
BENCHMARK(BM_ZoneWindowAfterRun)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kSecond)->Iterations(1);

// A click in the tree: the rooms of the variant selected one after the other, the first one
// selected before (the pass of the selection that first meets the variant is not measured).
__attribute__((noinline)) void MeasuredTreeClick(TFElementeTree *tree, QTreeWidgetItem *item) {
    tree->TV->setCurrentItem(item);
    QApplication::processEvents();
}

void BM_TreeClick(benchmark::State &state) {
    Program p;
    if (!OpenRooms(p, state))
        return;
    TFElementeTree *tree = p.form->TreeWindow();
    std::vector<QTreeWidgetItem *> rooms;
    for (kv::TreeNode *n : tree->Tree().AllNodes())
        if (dynamic_cast<TData_Zone *>(NodeElement(n)))
            rooms.push_back(tree->ItemOf(n));
    if (rooms.size() < 2) {
        state.SkipWithError("fewer than two rooms");
        return;
    }
    tree->TV->setCurrentItem(rooms[0]);
    QApplication::processEvents();
    std::size_t next = 1;
    for (auto _ : state) {
        MeasuredTreeClick(tree, rooms[next]);
        next = next + 1 < rooms.size() ? next + 1 : 0;
    }
    state.counters["lines"] = static_cast<double>(tree->Commands().Messages().Lines().size());
}
BENCHMARK(BM_TreeClick)->Arg(10)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kv::RecordStartFolder(KV_SOURCE_DIR);
    RegisterProgramWindows();
    // START with each other kind of window of template 1 left open.
    {
        Program p;
        std::set<std::string> kinds;
        if (p.form->OpenProjectFile(ScaledProject("--zones", 1)))
            for (kv::TreeNode *n : p.form->TreeWindow()->Tree().AllNodes())
                if (TTreeElement *e = NodeElement(n); e && e->HasEditor)
                    kinds.insert(KindName(*e));
        kinds.erase("TData_Zone");
        for (const std::string &kind : kinds)
            benchmark::RegisterBenchmark(
                ("BM_StartWithWindow/" + kind).c_str(),
                [kind](benchmark::State &state) { StartWithWindow(state, kind); })
                ->Arg(1)
                ->Unit(benchmark::kSecond)
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
