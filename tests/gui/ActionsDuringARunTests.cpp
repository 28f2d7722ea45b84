// A user acting while a run lets the events through: offscreen through the main window as the
// program builds it, every action that would change, replace or free what the run reads is queued
// at a let-through of each part of a run, in the same batch as STOP and without it, each through
// its own button or menu. The program lives on, every action is refused while the run has not
// returned, and a START afterwards gives what a clean run gives.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "EveryWindowWalk.h"
#include "core/base/WorkPace.h"
#include "core/libraries/WallLibrary.h"
#include "core/platform/RunState.h"
#include "core/zone/ZoneElement.h"
#include "gui/QtUiPort.h"
#include "gui/results/ResultChart.h"
#include "gui/results/ResultPage.h"
#include "gui/window/WindowForm.h"
#include "gui/zone/ZoneForm.h"

namespace {

using kv::WorkPhase;

// The port of the program: boxes answered by script, the main window's gauge drawn, and the
// events let through for real. At the first let-through of `fireIn` it hands the batch to Qt's
// queue, where the events it lets through next find it.
struct LetThroughPort : kv::ScriptedUiPort {
    TMainForm *form = nullptr;
    WorkPhase fireIn = WorkPhase::None;
    std::vector<std::function<void()>> batch;
    bool fired = false;
    void processEvents() override {
        kv::ScriptedUiPort::processEvents();
        if (!fired && fireIn != WorkPhase::None && kv::CurrentWorkPhase() == fireIn) {
            fired = true;
            for (const auto &step : batch)
                QTimer::singleShot(0, form, step);
        }
        QtUiPort::LetEventsThrough();
    }
    void ShowRunProgress(int done, int total) override {
        kv::ScriptedUiPort::ShowRunProgress(done, total);
        if (form)
            form->ShowRunProgress(done, total);
    }
    void ShowWorkProgress(int done, int total) override { ShowRunProgress(done, total); }
};

struct ActionsDuringARun : windowwalk::EveryWindow {
    // Template 6 (walls, windows, a partition and ground elements in two zones) over January's
    // first week.
    QString WeekProject(const QString &name) {
        QFile in(Template(6));
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
        const QString file = dir.filePath(name);
        WriteFile(file, text);
        return file;
    }
    template <class Kind> kv::TreeNode *First() {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (dynamic_cast<Kind *>(NodeElement(n)))
                return n;
        ADD_FAILURE() << "no such element";
        return nullptr;
    }
    template <class Kind> void MarkAll() {
        for (kv::TreeNode *n : Tree()->Tree().AllNodes())
            if (auto *e = dynamic_cast<Kind *>(NodeElement(n)))
                e->SetMark();
    }
    TEditorBase *OpenEditor(kv::TreeNode *node) {
        Tree()->Commands().OpenNodeDialog(node);
        Flush();
        return dynamic_cast<TEditorBase *>(NodeElement(node)->Editor);
    }
    kv::TreeNode *Variant() { return Tree()->Tree().GetFirstNode()->Item(0); }
    void Start() {
        Tree()->SelectNode(Variant());
        Click("btn_StartSim");
        Flush();
    }
    // What a run left: the project as its file holds it and the variant's energies.
    std::vector<std::string> Outcome() {
        std::vector<std::string> out = Tree()->Commands().ProjectLines();
        const TVariantData *v = FindVariantData(Variant());
        out.push_back("heating " + std::to_string(static_cast<double>(v->VarData.HeatingEnergy)) +
                      " cooling " + std::to_string(static_cast<double>(v->VarData.CoolingEnergy)) +
                      " valid " + std::to_string(v->VarData.ResultsValid));
        return out;
    }
    // The first line where two outcomes differ, or "" when they are the same.
    static std::string FirstDifference(const std::vector<std::string> &a,
                                       const std::vector<std::string> &b) {
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const std::string x = i < a.size() ? a[i] : "(none)";
            const std::string y = i < b.size() ? b[i] : "(none)";
            if (x != y)
                return "line " + std::to_string(i + 1) + ": \"" + x + "\" against \"" + y + "\"";
        }
        return "";
    }

    struct Action {
        std::string name;
        std::function<void()> act;
    };
    // Opens the week's project, opens the windows the actions use, marks every element a
    // transfer may reach and puts a wall on the node clipboard: the same for the clean run.
    std::vector<Action> Prepare(LetThroughPort &port) {
        store.Write(kv::SetWallLibPath, std::string(KV_SOURCE_DIR) + "/Lib/Wall_Lib/");
        MarkAll<TBTopak>();
        MarkAll<TBTWindow>();
        MarkAll<TBTadj>();
        MarkAll<TData_ErdBT>();
        kv::TreeNode *wall = First<TBTopak>();
        Tree()->SelectNode(wall);
        Click("btn_Copy");
        TEditorBase *variantWindow = OpenEditor(Variant());
        TEditorBase *zoneWindow = OpenEditor(First<TData_Zone>());
        TEditorBase *windowEditor = OpenEditor(First<TBTWindow>());
        TEditorBase *partition = OpenEditor(First<TBTadj>());
        TEditorBase *ground = OpenEditor(First<TData_ErdBT>());
        TEditorBase *wallEditor = OpenEditor(wall);
        C<QPushButton>(wallEditor, "btn_WDB")->click();
        Flush();
        Tform_WDB *library = Tform_WDB::Instance();
        EXPECT_NE(library, nullptr);
        if (library)
            C<QPushButton>(library, "panel_Btn2")->click();
        Flush();
        const QString other = WeekProject("other.kvd");
        auto button = [](QWidget *w, const char *name) {
            return [w, name] { C<QAbstractButton>(w, name)->click(); };
        };
        auto tree = [this](const char *name) { return [this, name] { Click(name); }; };
        auto menu = [this](const char *name) {
            return [this, name] {
                Tree()->SelectNode(First<TBTopak>());
                Tree()->findChild<QAction *>(name)->trigger();
            };
        };
        return {
            {"close the program", [this] { form->close(); }},
            {"New", [this] { Click("btn_New"); }},
            {"Open",
             [this, &port, other] {
                 port.ScriptFiles({other.toStdString()});
                 Click("bt_Open");
             }},
            {"Save As over the open file",
             [this, &port] {
                 port.ScriptFiles({Tree()->FileName.toStdString()});
                 Click("btn_SaveAs");
             }},
            {"close the tree",
             [this] { qobject_cast<QMdiSubWindow *>(Tree()->parentWidget())->close(); }},
            {"tree Delete", tree("btn_Delete")},
            {"tree Insert copy", tree("btn_Insert")},
            {"tree Add Node", tree("btn_AddNode")},
            {"tree Cut", menu("mnu_Cut")},
            {"tree Duplicate", menu("mnu_Duplicate")},
            {"tree Lock", menu("mnu_Lock")},
            {"tree Mark", menu("mnu_Mark")},
            {"wall OK",
             [wallEditor] {
                 C<QLineEdit>(wallEditor, "editBTName")->setText("Typed during the run");
                 C<QPushButton>(wallEditor, "btnUebernehmen")->click();
             }},
            {"wall >>", button(wallEditor, "btnUebernehmenAll")},
            {"window >>", button(windowEditor, "btnUebernehmenAll")},
            {"partition >>", button(partition, "btnUebernehmenAll")},
            {"ground >>", button(ground, "btnUebernehmenAll")},
            {"wall library LIB ---> FORM", button(library, "panel_Btn6")},
            {"wall library LIB ---> FORMS", button(library, "panel_Btn8")},
            {"zone OK", button(zoneWindow, "btnUebernehmen")},
            {"variant OK", button(variantWindow, "btnUebernehmen")},
            {"variant START", button(variantWindow, "sbtn_Calc")},
            {"variant New external file", button(variantWindow, "btn_NewExtFile")},
            {"variant Load external file",
             [variantWindow, &port, other] {
                 port.ScriptFiles({other.toStdString()});
                 C<QPushButton>(variantWindow, "btn_LoadExtFile")->click();
             }},
            {"variant Remove external file", button(variantWindow, "btn_DelExtFile")},
            {"variant climate file", button(variantWindow, "button_TRY")},
            {"START", [this] { Click("btn_StartSim"); }},
        };
    }
};

const WorkPhase Parts[] = {WorkPhase::Preparing, WorkPhase::Reserving, WorkPhase::Irradiance,
                           WorkPhase::Hours,     WorkPhase::Storing,   WorkPhase::Updating};

TEST_F(ActionsDuringARun, EveryChangeIsRefusedUntilTheRunHasReturnedWithOrWithoutStop) {
    std::vector<std::string> clean;
    {
        LetThroughPort port;
        port.form = form.get();
        ASSERT_TRUE(form->OpenProjectFile(WeekProject("clean.kvd")));
        Prepare(port);
        Start();
        Start();
        clean = Outcome();
        ASSERT_NE(clean.back().find("valid 1"), std::string::npos) << clean.back();
    }
    for (const bool stop : {true, false}) {
        for (const WorkPhase part : Parts) {
            const std::string where =
                std::string(kv::WorkPhaseName(part)) + (stop ? ", with STOP" : ", without STOP");
            LetThroughPort port;
            port.form = form.get();
            ASSERT_TRUE(form->OpenProjectFile(WeekProject("run.kvd"))) << where;
            const std::vector<Action> actions = Prepare(port);
            // What each action was answered while the run had not returned; an action done after
            // the run would find no run.
            std::map<std::string, std::string> answers;
            bool busyThroughout = true;
            port.fireIn = part;
            if (stop)
                port.batch.push_back([this] { Click("btn_StopSim"); });
            for (const Action &a : actions)
                port.batch.push_back([&port, &answers, &busyThroughout, a] {
                    busyThroughout = busyThroughout && kv::RunBusy();
                    const std::size_t before = port.Boxes.size();
                    a.act();
                    answers[a.name] =
                        port.Boxes.size() > before ? port.Boxes[before].Text : "(no box)";
                });
            Start();
            port.Files.clear();
            ASSERT_TRUE(port.fired) << where;
            ASSERT_TRUE(form->isVisible()) << where;
            ASSERT_NE(Tree(), nullptr) << where;
            EXPECT_TRUE(busyThroughout) << where;
            EXPECT_FALSE(kv::RunBusy()) << where;
            for (const Action &a : actions) {
                const std::string &said = answers[a.name];
                const bool projectCommand =
                    a.name == "close the program" || a.name == "New" || a.name == "Open" ||
                    a.name == "Save As over the open file" || a.name == "close the tree";
                const std::string expected =
                    projectCommand      ? kv::TextNotDuringRun
                    : a.name == "START" ? "(no box)" // the button is off while a run goes on
                    : a.name == "variant START" ? " Option not possible! Simulation still running!"
                                                : kv::TextOptionDuringRun;
                EXPECT_EQ(said, expected) << where << ": " << a.name;
            }
            // A START after it gives what the clean run gave, the project unchanged; what was
            // typed and refused during the run is left in its window, and the run is to go on.
            port.fireIn = WorkPhase::None;
            port.DefaultAnswer = kv::MsgAnswer::Yes;
            Start();
            EXPECT_EQ(FirstDifference(Outcome(), clean), "") << where;
        }
    }
}

// The open windows of a zone show a run's results one at a time, each letting the user's events
// through after it: a zone window and a window editor over a year of minutes take a tenth of a
// second or more each, and the program was silent for their sum.
TEST_F(ActionsDuringARun, EveryOpenWindowLetsTheEventsThroughAfterShowingTheResults) {
    struct CountingPort : LetThroughPort {
        int updating = 0;
        void processEvents() override {
            LetThroughPort::processEvents();
            updating += kv::CurrentWorkPhase() == WorkPhase::Updating;
        }
    };
    ASSERT_TRUE(form->OpenProjectFile(WeekProject("windows.kvd")));
    const auto lettingThrough = [this] {
        CountingPort port;
        port.form = form.get();
        Start();
        EXPECT_EQ(FindVariantData(Variant())->VarData.ResultsValid, 1);
        return port.updating;
    };
    const int without = lettingThrough();
    OpenEditor(First<TData_Zone>());
    OpenEditor(First<TBTWindow>());
    EXPECT_GE(lettingThrough(), without + 2);
}

// Counts the passes of the events while the open windows show a run's results.
struct CountingUpdates : LetThroughPort {
    int updating = 0;
    void processEvents() override {
        LetThroughPort::processEvents();
        updating += kv::CurrentWorkPhase() == WorkPhase::Updating;
    }
};

// What a window shows of a run's results: the texts of its labels and tables, the rows of its
// result tables, and of each result chart the ranges of its axes and the names and points of its
// shown lines.
std::vector<std::string> ShownResults(QWidget *editor) {
    std::vector<std::string> out;
    for (QLabel *l : editor->findChildren<QLabel *>())
        out.push_back(l->objectName().toStdString() + ": " + l->text().toStdString());
    for (QTableWidget *t : editor->findChildren<QTableWidget *>())
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (QTableWidgetItem *item = t->item(r, c))
                    out.push_back(t->objectName().toStdString() + ": " +
                                  item->text().toStdString());
    for (QTableView *v : editor->findChildren<QTableView *>())
        if (auto *m = qobject_cast<TResultTableModel *>(v->model()))
            out.push_back(v->objectName().toStdString() + " rows " + std::to_string(m->rowCount()));
    const auto number = [](double v) { return QString::number(v, 'g', 17).toStdString(); };
    for (TResultChart *c : editor->findChildren<TResultChart *>()) {
        const std::string name = c->objectName().toStdString();
        out.push_back(name + " time " + number(c->RangeFrom()) + " " + number(c->RangeTo()));
        for (const auto side : {TResultChart::Side::Left, TResultChart::Side::Right})
            out.push_back(name + " axis " + number(c->AxisMin(side)) + " " +
                          number(c->AxisMax(side)));
        for (int i = 0; i < c->SeriesCount(); ++i) {
            if (!c->SeriesShown(i))
                continue;
            std::string line = name + " line " + c->Line(i)->name().toStdString() + ":";
            for (const QPointF &p : c->Line(i)->points())
                line += " " + number(p.x()) + "," + number(p.y());
            out.push_back(line);
        }
    }
    return out;
}

// Template 6 over its first fifty-one days at one-minute steps: more steps than the windows walk
// in one piece.
QString MinutesProject(ActionsDuringARun &test) {
    QFile in(test.Template(6));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    text.replace("STOPD     = 30", "STOPD     = 19")
        .replace("STOPM     = 11", "STOPM     = 1")
        .replace("TSTEP     = 0", "TSTEP     = 4");
    const QString file = test.dir.filePath("minutes.kvd");
    test.WriteFile(file, text);
    return file;
}

// Notes how often the events were let through while the zone window's refresh was under way (its
// "Evaluating results ..." shown), and at the first such time hands `atFirst` to Qt's queue.
struct RefreshPiecesPort : LetThroughPort {
    QPointer<QWidget> evaluating;
    int whileEvaluating = 0;
    std::function<void()> atFirst;
    void processEvents() override {
        if (kv::CurrentWorkPhase() == WorkPhase::Updating && evaluating &&
            !evaluating->isHidden()) {
            if (whileEvaluating++ == 0 && atFirst)
                QTimer::singleShot(0, form, atFirst);
        }
        LetThroughPort::processEvents();
    }
};

// A zone window and a window editor open over a run of many steps show its results in pieces,
// letting the user's events through between them; once the run is over each shows what a whole
// refresh of it shows.
TEST_F(ActionsDuringARun, OpenWindowsShowARunsResultsInPiecesThatEndAsAWholeRefreshEnds) {
    ASSERT_TRUE(form->OpenProjectFile(MinutesProject(*this)));
    auto *zone = dynamic_cast<TForm_Zone *>(OpenEditor(First<TData_Zone>()));
    auto *window = dynamic_cast<TFormVarBTtrans *>(OpenEditor(First<TBTWindow>()));
    ASSERT_TRUE(zone && window);
    RefreshPiecesPort port;
    port.form = form.get();
    port.evaluating = zone->findChild<QWidget *>("panel_Recalculation");
    Start();
    ASSERT_EQ(FindVariantData(Variant())->VarData.ResultsValid, 1);
    EXPECT_GE(port.whileEvaluating, 3);
    EXPECT_TRUE(port.evaluating->isHidden());
    const std::vector<std::string> zonePieced = ShownResults(zone),
                                   windowPieced = ShownResults(window);
    const auto lines = [](const std::vector<std::string> &shown) {
        return std::count_if(shown.begin(), shown.end(), [](const std::string &s) {
            return s.rfind("transGraph line ", 0) == 0 && s.size() > 1000;
        });
    };
    EXPECT_EQ(lines(zonePieced), 4);   // Te, Tz, Qh, Qc
    EXPECT_EQ(lines(windowPieced), 4); // Itrans, Qsi, Tz, Te
    zone->ShowGeneralSummary();
    window->ShowResults();
    Flush();
    EXPECT_EQ(ShownResults(zone), zonePieced);
    EXPECT_EQ(ShownResults(window), windowPieced);
}

// Every other kind of element window whose hourly chart fits itself to a run's series does so in
// pieces when it shows a run's results, the events let through between them, and ends as a whole
// refresh of it ends.
TEST_F(ActionsDuringARun, EveryWindowFitsItsHourlyChartInPiecesThatEndAsAWholeRefreshEnds) {
    ASSERT_TRUE(form->OpenProjectFile(MinutesProject(*this)));
    std::vector<std::string> kinds;
    std::vector<kv::TreeNode *> nodes;
    for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
        TTreeElement *e = NodeElement(node);
        if (!e || !e->HasEditor || dynamic_cast<TVariantData *>(e) ||
            dynamic_cast<TData_Zone *>(e) || dynamic_cast<TBTWindow *>(e))
            continue;
        const std::string kind = typeid(*e).name();
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
            kinds.push_back(kind);
            nodes.push_back(node);
        }
    }
    ASSERT_GE(nodes.size(), 6u); // walls, ground, partitions, elements between zones, loads
    const auto passes = [this] {
        CountingUpdates port;
        port.form = form.get();
        Start();
        EXPECT_EQ(FindVariantData(Variant())->VarData.ResultsValid, 1);
        return port.updating;
    };
    const int without = passes();
    std::vector<TEditorBase *> editors;
    for (std::size_t i = 0; i < nodes.size();)
        if (TEditorBase *editor = OpenEditor(nodes[i])) {
            editors.push_back(editor);
            ++i;
        } else {
            nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
            kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // The windows with an hourly chart, over 73,441 steps: more than one piece of a walk.
    int walking = 0;
    for (TEditorBase *editor : editors)
        walking += !editor->findChildren<TResultChart *>().empty();
    ASSERT_GE(walking, 5);
    // Each walking window lets the events through once more at least: between its walk's pieces.
    EXPECT_GE(passes(), without + static_cast<int>(editors.size()) + walking);
    for (std::size_t i = 0; i < editors.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        const std::vector<std::string> pieced = ShownResults(editors[i]);
        NodeElement(nodes[i])->Editor->RefreshData();
        Flush();
        EXPECT_EQ(ShownResults(editors[i]), pieced);
    }
}

// A window closed while its refresh goes on in pieces is left: the run ends as any run does, the
// other window shows the whole results, and the next START gives what the first gave.
TEST_F(ActionsDuringARun, AWindowClosedBetweenThePiecesOfItsRefreshIsLeft) {
    ASSERT_TRUE(form->OpenProjectFile(MinutesProject(*this)));
    kv::TreeNode *zoneNode = First<TData_Zone>();
    TEditorBase *zone = OpenEditor(zoneNode);
    auto *window = dynamic_cast<TFormVarBTtrans *>(OpenEditor(First<TBTWindow>()));
    ASSERT_TRUE(zone && window);
    RefreshPiecesPort port;
    port.form = form.get();
    port.evaluating = zone->findChild<QWidget *>("panel_Recalculation");
    QPointer<QMdiSubWindow> frame = zone->SubWindow();
    port.atFirst = [frame] {
        if (frame)
            frame->close();
    };
    Start();
    ASSERT_GE(port.whileEvaluating, 1);
    Flush();
    EXPECT_EQ(NodeElement(zoneNode)->Editor, nullptr);
    EXPECT_EQ(FindVariantData(Variant())->VarData.ResultsValid, 1);
    const std::vector<std::string> outcome = Outcome(), pieced = ShownResults(window);
    window->ShowResults();
    EXPECT_EQ(ShownResults(window), pieced);
    port.evaluating = nullptr;
    Start();
    EXPECT_EQ(FirstDifference(Outcome(), outcome), "");
}

} // namespace
