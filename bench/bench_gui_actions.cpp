// What a user does with a large building besides opening it, each action as the user feels it:
// template 1, 3 or 8 made 200 or 500 rooms is opened, its variant selected and run with the
// toolbar's START, then the variant window opened, the report shown and exported, a room's window
// opened and a change in it taken over with OK, the project saved under a new name and saved
// again, a new project made, the building opened again and the program quit; and template 3 made
// 2,000 rooms opened once (BM_OpenLarge).
//
// BM_RunActions walks the runs of the same buildings: START over the first week (STOPD 6,
// STOPM 0) with no window open, with the variant window open and with a room's window open beside
// it; the same week in steps of a minute (TSTEP 4), opened anew, with both windows open, and New
// after that run; START over the year with no window, with the variant window, with both
// windows, STOP in the middle of a run with both windows (`stop_hours_ms`: from the STOP's click
// to the run's first mark past its hours; `stop_return_ms`: to the run's return, its results shown
// in the windows; `stop_silence_ms`: the longest silence after the click), New after a
// year's run, and quit after a year's run.
//
//   cmake --build build -j4 --target bench_gui_actions
//   build/bench_gui_actions                                       # every action, every building
//   build/bench_gui_actions --benchmark_filter='BM_RunActions/template:3/zones:200'
//   build/bench_gui_actions --benchmark_filter=BM_RunActions --benchmark_format=json
//
// For each action `<action>_piece_ms` is the window thread's longest CPU time between two passes of
// the events the action lets through, `<action>_silence_ms` the longest stretch in which a 20 ms
// timer beside it did not tick (the heartbeat: its own work, the system's calls and a busy
// machine's waits alike), `<action>_system_ms` the window thread's time in the system's
// calls over the whole action (the pages a give-back returns, most of it); BM_RunActions adds
// `<action>_silence_system_ms`, the window thread's time in the system's calls within that
// longest silence. An action that frees a
// project goes on until the memory it freed went back to the system: the give-back's pieces
// between the events are pieces of the action.
// KV_LAST_ACTION=name ends the walk after that action.
// KV_PIECES=ms and KV_SILENCES=ms print each piece and each silence of at least that many ms, with
// its end on the monotonic clock (for `perf record -k CLOCK_MONOTONIC`).
// Under `valgrind --tool=callgrind --instr-atstart=no` with
// KV_PIECE_DUMPS set each piece is a dump named after its action (KV_PIECE_DUMPS=name,... only
// those of the actions named): the largest "summary:" of an
// action's dumps is the instructions of its longest piece.
// The projects are made as scale_project makes them, into a temporary folder; boxes are answered
// "No" (nothing is saved unasked) and printed to standard error.
#include <benchmark/benchmark.h>

#include "BenchMainWindow.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <sys/resource.h>

#include "../tools/ScaleProject.h"
#include "core/base/HeapGiveBack.h"
#include "core/platform/Globals.h"
#include "core/platform/SettingsStore.h"
#include "core/tree/TreeElement.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/EditorBase.h"
#include "gui/MainWindow.h"
#include "gui/ProgramWindows.h"
#include "gui/TreeWindow.h"
#include "gui/variant/VariantForm.h"

namespace {

QTemporaryDir &Folder() {
    static QTemporaryDir folder;
    return folder;
}

// Template `templateNumber` made `zones` rooms, once.
QString ScaledProject(int templateNumber, int zones) {
    static std::map<std::pair<int, int>, QString> made;
    const auto key = std::make_pair(templateNumber, zones);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    const QString file = Folder().filePath(QString("t%1_%2.kvd").arg(templateNumber).arg(zones));
    if (kv::scale::Make("--zones", zones,
                        std::string(KV_SOURCE_DIR) + "/Templates/template" +
                            std::to_string(templateNumber) + ".kvd",
                        file.toStdString()) != 0)
        return {};
    return made[key] = file;
}

// The same building with its period set to the first week, once; with `minutes`, in steps of a
// minute (60 an hour).
QString ScaledWeekProject(int templateNumber, int zones, bool minutes = false) {
    static std::map<std::tuple<int, int, bool>, QString> made;
    const auto key = std::make_tuple(templateNumber, zones, minutes);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    const QString year = ScaledProject(templateNumber, zones);
    if (year.isEmpty())
        return {};
    QFile in(year);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = in.readAll();
    const int period = text.count("STOPD     = 30") + text.count("STOPM     = 11");
    text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
    const bool stepped = !minutes || text.count("TSTEP     = 0") == 1;
    if (minutes)
        text.replace("TSTEP     = 0", "TSTEP     = 4");
    const QString file = Folder().filePath(QString("t%1_%2_week%3.kvd")
                                               .arg(templateNumber)
                                               .arg(zones)
                                               .arg(minutes ? "_minutes" : ""));
    QFile out(file);
    if (period != 2 || !stepped || !out.open(QIODevice::WriteOnly) ||
        out.write(text) != text.size())
        return {};
    return made[key] = file;
}

// The time the calling thread has spent in the system's calls, in ms.
double ThreadSystemMs() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_stime.tv_sec) * 1e3 +
           static_cast<double>(u.ru_stime.tv_usec) / 1e3;
}

struct Program {
    MemorySettingsStore store;
    std::unique_ptr<TMainForm> form;
    LiveUi ui;
    Program() {
        kv::SetUiPort(&ui);
        ui.DefaultAnswer = kv::MsgAnswer::No;
        form = ShownMainWindow(store);
        ui.form = form.get();
        QApplication::processEvents();
    }
    ~Program() {
        if (form)
            form->mdiArea()->closeAllSubWindows();
        form.reset();
        kv::SetUiPort(nullptr);
    }
    // Set once the action KV_LAST_ACTION names was measured: the actions after it are left out.
    bool past = false;
    kv::TreeNode *Variant() {
        TFElementeTree *tree = form ? form->TreeWindow() : nullptr;
        kv::TreeNode *project = tree ? tree->Tree().GetFirstNode() : nullptr;
        return project && project->Count() > 0 ? project->Item(0) : nullptr;
    }
    kv::TreeNode *FirstZone() {
        TFElementeTree *tree = form ? form->TreeWindow() : nullptr;
        if (tree)
            for (kv::TreeNode *n : tree->Tree().AllNodes())
                if (dynamic_cast<TData_Zone *>(NodeElement(n)))
                    return n;
        return nullptr;
    }
    TFormVariant *VariantWindow() {
        kv::TreeNode *v = Variant();
        TVariantData *d = v ? FindVariantData(v) : nullptr;
        return d ? dynamic_cast<TFormVariant *>(static_cast<TEditorBase *>(d->Editor)) : nullptr;
    }
};

// One action measured under its name: its longest piece and its longest silence.
__attribute__((noinline)) void Measured(benchmark::State &state, Program &p,
                                        const std::string &name,
                                        const std::function<void()> &action,
                                        bool silenceSystem = false) {
    static const std::string last = qEnvironmentVariable("KV_LAST_ACTION").toStdString();
    if (p.past)
        return;
    p.past = name == last;
    // KV_PIECE_DUMPS=name,name,... dumps only the pieces of those actions.
    static const QStringList only =
        qEnvironmentVariable("KV_PIECE_DUMPS").split(',', Qt::SkipEmptyParts);
    const bool dumps = qEnvironmentVariableIsSet("KV_PIECE_DUMPS") &&
                       (only.isEmpty() || only.contains(QString::fromStdString(name)));
    // The pieces KV_PIECES prints follow the name of their action.
    if (qEnvironmentVariableIsSet("KV_PIECES"))
        std::cerr << "== " << name << "\n";
    Silence silence;
    const double systemBefore = ThreadSystemMs();
    p.ui.pieces.label = name;
    p.ui.pieces.Dumping(dumps);
    silence.Start();
    p.ui.pieces.Start();
    action();
    // What the action left to the event loop (the deletion of a window it closed) runs once the
    // loop has the events again: a piece of its own.
    p.ui.pieces.PassBegins();
    QApplication::processEvents();
    p.ui.pieces.PassEnded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    // The give-back of a freed project's memory runs between the events, a piece at a time.
    while (kv::FreeHeapGoingBack()) {
        p.ui.pieces.PassBegins();
        QApplication::processEvents();
        p.ui.pieces.PassEnded();
    }
    p.ui.pieces.End();
    silence.Stop();
    p.ui.pieces.Dumping(false);
    state.counters[name + "_piece_ms"] = p.ui.pieces.longestMs;
    state.counters[name + "_silence_ms"] = silence.LongestMs();
    state.counters[name + "_system_ms"] = ThreadSystemMs() - systemBefore;
    if (silenceSystem)
        state.counters[name + "_silence_system_ms"] = silence.LongestSystemMs();
}

// The project of the benchmark's template and room count; empty, the benchmark skipped, when it
// was not made.
QString ScaledProjectOf(benchmark::State &state) {
    const QString file =
        ScaledProject(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (file.isEmpty())
        state.SkipWithError("the project was not made");
    return file;
}

void BM_Actions(benchmark::State &state) {
    const QString file = ScaledProjectOf(state);
    if (file.isEmpty())
        return;
    const QString saved =
        Folder().filePath(QString("saved_%1_%2.kvd").arg(state.range(0)).arg(state.range(1)));
    for (auto _ : state) {
        Program p;
        bool opened = false;
        Measured(state, p, "open", [&] { opened = p.form->OpenProjectFile(file); });
        if (!opened || !p.Variant()) {
            state.SkipWithError("the project did not open");
            return;
        }
        // A click on the variant shows its check, a pass over every zone; START is a click of its
        // own.
        Measured(state, p, "select", [&] { p.form->TreeWindow()->SelectNode(p.Variant()); });
        Measured(state, p, "start",
                 [&] { p.form->findChild<QAbstractButton *>("btn_StartSim")->click(); });
        Measured(state, p, "variant_window",
                 [&] { p.form->TreeWindow()->Commands().OpenNodeDialog(p.Variant()); });
        if (TFormVariant *w = p.VariantWindow()) {
            Measured(state, p, "report", [&] {
                w->PageControl1->setCurrentWidget(w->findChild<QWidget *>("ts_Report"));
                if (auto *b = w->findChild<QPushButton *>("bt_Report3"))
                    b->click();
            });
            const QString exported = Folder().filePath("report.txt");
            QFile::remove(exported);
            p.ui.ScriptFiles({exported.toStdString()});
            Measured(state, p, "export", [&] {
                if (auto *a = w->findChild<QAction *>("ExportReport"))
                    a->trigger();
            });
        } else if (!p.past) {
            state.SkipWithError("no variant window");
        }
        QFile::remove(saved);
        // A room's window opened, its name changed and taken over with OK: the variant's update
        // pass, and the variant window's element table and report made anew.
        if (kv::TreeNode *zone = p.FirstZone()) {
            Measured(state, p, "zone_window",
                     [&] { p.form->TreeWindow()->Commands().OpenNodeDialog(zone); });
            auto *editor = dynamic_cast<TEditorBase *>(NodeElement(zone)->Editor);
            auto *name = editor ? editor->findChild<QLineEdit *>("edit_Name") : nullptr;
            if (name) {
                name->setText(name->text() + "x");
                Measured(state, p, "zone_ok", [&] {
                    if (auto *ok = editor->findChild<QPushButton *>("btnUebernehmen"))
                        ok->click();
                });
            }
        }
        Measured(state, p, "save_as", [&] { p.form->SaveProjectAs(saved); });
        Measured(state, p, "save", [&] { p.form->SaveProject(); });
        Measured(state, p, "new", [&] { p.form->CreateNewProject(); });
        Measured(state, p, "open_again", [&] { p.form->OpenProjectFile(file); });
        Measured(state, p, "quit", [&] {
            p.form->close();
            p.form.reset();
        });
        for (const auto &b : p.ui.Boxes)
            std::cerr << b.Title << ": " << b.Text << "\n";
    }
}
BENCHMARK(BM_Actions)
    ->ArgsProduct({{1, 3, 8}, {200, 500}})
    ->ArgNames({"template", "zones"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// START, STOP, New and quit around runs of a week and of the year, with and without windows open.
void BM_RunActions(benchmark::State &state) {
    const QString year = ScaledProjectOf(state);
    const QString week = ScaledWeekProject(static_cast<int>(state.range(0)),
                                           static_cast<int>(state.range(1)));
    const QString weekOfMinutes = ScaledWeekProject(static_cast<int>(state.range(0)),
                                                    static_cast<int>(state.range(1)), true);
    if (year.isEmpty())
        return;
    if (week.isEmpty() || weekOfMinutes.isEmpty()) {
        state.SkipWithError("the week's project was not made");
        return;
    }
    for (auto _ : state) {
        Program p;
        const auto measured = [&](const std::string &name, const std::function<void()> &action) {
            Measured(state, p, name, action, true);
        };
        const auto start = [&] {
            p.form->findChild<QAbstractButton *>("btn_StartSim")->click();
        };
        const auto opened = [&](const QString &file, const std::string &name) {
            if (p.past)
                return false;
            bool ok = false;
            Measured(state, p, name, [&] { ok = p.form->OpenProjectFile(file); });
            if (!ok || !p.Variant()) {
                state.SkipWithError("the project did not open");
                return false;
            }
            Measured(state, p, name + "_select",
                     [&] { p.form->TreeWindow()->SelectNode(p.Variant()); });
            return true;
        };
        const auto variantWindow = [&](const std::string &name) {
            Measured(state, p, name,
                     [&] { p.form->TreeWindow()->Commands().OpenNodeDialog(p.Variant()); });
        };
        const auto zoneWindow = [&](const std::string &name) {
            if (kv::TreeNode *zone = p.FirstZone())
                Measured(state, p, name,
                         [&] { p.form->TreeWindow()->Commands().OpenNodeDialog(zone); });
        };
        // The tree window's selection back on the variant, where START runs it.
        const auto selectVariant = [&] { p.form->TreeWindow()->SelectNode(p.Variant()); };

        // A week.
        if (!opened(week, "open_week"))
            continue;
        measured("start_week", start);
        variantWindow("variant_window_week");
        selectVariant();
        measured("start_week_variant", start);
        zoneWindow("zone_window_week");
        selectVariant();
        measured("start_week_windows", start);

        // The week in steps of a minute, both windows open.
        if (!opened(weekOfMinutes, "open_week_minutes"))
            continue;
        variantWindow("variant_window_week_minutes");
        zoneWindow("zone_window_week_minutes");
        selectVariant();
        measured("start_week_minutes_windows", start);
        measured("new_after_week", [&] { p.form->CreateNewProject(); });

        // The year.
        if (!opened(year, "open_year"))
            continue;
        measured("start_year", start);
        variantWindow("variant_window_year");
        selectVariant();
        measured("start_year_variant", start);
        zoneWindow("zone_window_year");
        selectVariant();
        // STOP clicked, as the user clicks it, once the run is half through its hours.
        QElapsedTimer sinceStop;
        Silence afterStop;
        bool stopped = false;
        p.ui.progressed = [&](int done, int total) {
            if (stopped || done < total / 2)
                return;
            stopped = true;
            QTimer::singleShot(0, p.form.get(), [&] {
                sinceStop.start();
                afterStop.Start();
                p.form->findChild<QAbstractButton *>("btn_StopSim")->click();
            });
        };
        // The run has stopped once its marks are past its hours.
        double stopHours = -1;
        p.ui.marked = [&](kv::WorkPhase phase) {
            if (sinceStop.isValid() && stopHours < 0 && phase != kv::WorkPhase::Hours)
                stopHours = static_cast<double>(sinceStop.elapsed());
        };
        const bool stopMeasured = !p.past;
        double stopReturn = -1;
        measured("start_stopped", [&] {
            start();
            if (sinceStop.isValid()) {
                stopReturn = static_cast<double>(sinceStop.elapsed());
                afterStop.Stop();
            }
        });
        p.ui.progressed = {};
        p.ui.marked = {};
        if (stopMeasured) {
            state.counters["stop_hours_ms"] = stopHours;
            state.counters["stop_return_ms"] = stopReturn;
            state.counters["stop_silence_ms"] = stopReturn < 0 ? -1.0 : afterStop.LongestMs();
        }
        selectVariant();
        measured("start_year_windows", start);
        measured("new_after_year", [&] { p.form->CreateNewProject(); });

        if (!opened(year, "open_year_again"))
            continue;
        measured("start_year_again", start);
        measured("quit_after_year", [&] {
            p.form->close();
            p.form.reset();
        });
        for (const auto &b : p.ui.Boxes)
            std::cerr << b.Title << ": " << b.Text << "\n";
    }
}
BENCHMARK(BM_RunActions)
    ->ArgsProduct({{1, 3, 8}, {200, 500}})
    ->ArgNames({"template", "zones"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// A very large building opened once: its read, decode and hash in pieces like the rest.
void BM_OpenLarge(benchmark::State &state) {
    const QString file = ScaledProjectOf(state);
    if (file.isEmpty())
        return;
    for (auto _ : state) {
        Program p;
        bool opened = false;
        Measured(state, p, "open", [&] { opened = p.form->OpenProjectFile(file); });
        if (!opened)
            state.SkipWithError("the project did not open");
    }
}
BENCHMARK(BM_OpenLarge)
    ->Args({3, 2000})
    ->ArgNames({"template", "zones"})
    ->Unit(benchmark::kSecond)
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
