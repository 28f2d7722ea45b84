// A user acting while a run lets the events through: offscreen through the main window as the
// program builds it, every action that would change, replace or free what the run reads is queued
// at a let-through of each part of a run, in the same batch as STOP and without it, each through
// its own button or menu. The program lives on, every action is refused while the run has not
// returned, and a START afterwards gives what a clean run gives.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "../WorkClocks.h"
#include "EveryWindowWalk.h"
#include "core/engine/Report.h"
#include "core/libraries/WallLibrary.h"
#include "core/platform/RunState.h"
#include "core/zone/ZoneElement.h"
#include "gui/QtUiPort.h"
#include "gui/ScheduleDialog.h"
#include "gui/libraries/EquationForm.h"
#include "gui/results/ResultChart.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/ScheduleGrid.h"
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
    // A project (template 6 unless given: walls, windows, a partition and ground elements in two
    // zones) over January's first week.
    QString WeekProject(const QString &name, const QString &source = Template(6)) {
        QFile in(source);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray text = in.readAll();
        text.replace("STOPD     = 30", "STOPD     = 6").replace("STOPM     = 11", "STOPM     = 0");
        const QString file = dir.filePath(name);
        WriteFile(file, text);
        return file;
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
            // The wall's name typed and refused during the last round's run is dropped when the
            // open asks about it, not saved into the file opened.
            port.DefaultAnswer = kv::MsgAnswer::No;
            ASSERT_TRUE(form->OpenProjectFile(WeekProject("run.kvd"))) << where;
            port.DefaultAnswer = kv::MsgAnswer::Ok;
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

// Every kind of editor the tree opens, with a change typed into a field of its first page, closed
// by its window's X: during a run (in its hours, and in the storing after STOP) it stays open with
// the run's box and keeps the change, which OK takes over once the run has returned; idle it asks,
// and Cancel keeps it open, No drops the change and Yes takes it over. Unchanged, every window but
// the variant's, which shows the run, closes during a run without a word.
TEST_F(ActionsDuringARun, EveryEditorClosedByItsXKeepsWhatWasTypedDuringARunAndAsksWhenIdle) {
    struct Typing {
        const char *field;
        QString duringRun, idle;
    };
    // The kinds, each with a field of its first page and two values to type into it; the humidity
    // window, which shows its calculation switched off, offers nothing to change.
    const std::map<std::string, Typing> typing = {
        {"TForm_Humid", {nullptr, {}, {}}},
        {"TFormProject", {"editName", "Project typed in a run", "Project typed idle"}},
        {"TFormVariant", {"editName", "Variant typed in a run", "Variant typed idle"}},
        {"TForm_Zone", {"edit_Name", "Zone typed in a run", "Zone typed idle"}},
        {"TFormVarBTtrans", {"editName", "Window typed in a run", "Window typed idle"}},
        {"TFormVarBTopak", {"editBTName", "Wall typed in a run", "Wall typed idle"}},
        {"TForm_ErdBT", {"edit_Name", "Ground typed in a run", "Ground typed idle"}},
        {"TForm_InnenBT", {"editBTName", "Inner typed in a run", "Inner typed idle"}},
        {"TFormBTAdj", {"editComm", "Partition typed in a run", "Partition typed idle"}},
        {"TFormWinAdj", {"editName", "Door typed in a run", "Door typed idle"}},
        {"TForm_IGain", {"edit_IgainCon", "3.21", "4.32"}},
        {"TForm_WB", {"edit_WB", "0.07", "0.09"}},
        {"TForm_Luftw", {"edit_n", "0.37", "0.43"}},
    };
    struct Moment {
        WorkPhase part;
        bool stop, typed;
    };
    const Moment moments[] = {{WorkPhase::Hours, false, true},
                              {WorkPhase::Storing, true, true},
                              {WorkPhase::Hours, false, false}};
    struct Opened {
        kv::TreeNode *node;
        QPointer<TEditorBase> editor;
        std::string kind;
        bool typed;
    };
    // As the user types: the field's text replaced by key presses.
    const auto type = [](QLineEdit *field, const QString &text) {
        field->selectAll();
        field->insert(text);
    };
    // The text of the kind's field in the element's editor, opened anew.
    const auto shownAnew = [&](Opened &o) {
        if (o.editor)
            o.editor->Close();
        Flush();
        o.editor = OpenEditor(o.node);
        return o.editor ? C<QLineEdit>(o.editor, typing.at(o.kind).field)->text() : QString();
    };
    std::set<std::string> met;
    // The zone loads come from the project whose loads hold constant values, typed over here.
    for (const QString &source : {QString(KV_TEST_DATA) + "/variant/everykind.kvd", Template(1)}) {
        // This project's editors of the kinds no earlier project had: their places in the tree.
        std::vector<std::size_t> places;
        for (const Moment &m : moments) {
            const std::string where = QFileInfo(source).fileName().toStdString() + ", " +
                                      kv::WorkPhaseName(m.part) + (m.stop ? " after STOP" : "") +
                                      (m.typed ? ", typed" : ", unchanged");
            LetThroughPort port;
            port.form = form.get();
            ASSERT_TRUE(form->OpenProjectFile(WeekProject("close.kvd", source))) << where;
            const std::vector<kv::TreeNode *> nodes = Tree()->Tree().AllNodes();
            if (&m == moments)
                for (std::size_t i = 0; i < nodes.size(); ++i) {
                    const TTreeElement *element = NodeElement(nodes[i]);
                    if (!element || !element->HasEditor)
                        continue;
                    if (TEditorBase *editor = OpenEditor(nodes[i])) {
                        if (met.insert(editor->objectName().toStdString()).second)
                            places.push_back(i);
                        editor->Close();
                        Flush();
                    }
                }
            std::vector<Opened> open;
            for (const std::size_t i : places) {
                TEditorBase *editor = OpenEditor(nodes[i]);
                ASSERT_NE(editor, nullptr) << where << ": " << nodes[i]->Text();
                const std::string kind = editor->objectName().toStdString();
                ASSERT_TRUE(typing.count(kind)) << kind;
                const Typing &t = typing.at(kind);
                open.push_back({nodes[i], editor, kind, m.typed && t.field});
                if (!open.back().typed)
                    continue;
                auto *field = C<QLineEdit>(editor, t.field);
                ASSERT_TRUE(field->isVisible()) << where << ": " << kind;
                type(field, t.duringRun);
                EXPECT_TRUE(editor->IsModified()) << where << ": " << kind;
            }
            // What each X showed, closed while the run had not returned.
            std::map<std::string, std::vector<std::string>> said;
            port.fireIn = m.part;
            if (m.stop)
                port.batch.push_back([this] { Click("btn_StopSim"); });
            port.batch.push_back([&] {
                EXPECT_TRUE(kv::RunBusy()) << where;
                for (Opened &o : open) {
                    const std::size_t before = port.Boxes.size();
                    o.editor->SubWindow()->close();
                    for (std::size_t b = before; b < port.Boxes.size(); ++b)
                        said[o.kind].push_back(port.Boxes[b].Text);
                }
            });
            // START goes on although the windows hold changes.
            port.DefaultAnswer = kv::MsgAnswer::Yes;
            Start();
            Flush();
            ASSERT_TRUE(port.fired) << where;
            EXPECT_FALSE(kv::RunBusy()) << where;
            for (Opened &o : open) {
                const std::string at = where + ": " + o.kind;
                const bool kept = o.typed || o.kind == "TFormVariant";
                EXPECT_EQ(said[o.kind], kept ? std::vector<std::string>{kv::TextOptionDuringRun}
                                             : std::vector<std::string>{})
                    << at;
                ASSERT_EQ(!o.editor.isNull(), kept) << at;
                if (!o.typed)
                    continue;
                const Typing &t = typing.at(o.kind);
                EXPECT_EQ(dynamic_cast<TEditorBase *>(NodeElement(o.node)->Editor), o.editor.data())
                    << at;
                EXPECT_EQ(C<QLineEdit>(o.editor, t.field)->text(), t.duringRun) << at;
                EXPECT_TRUE(o.editor->IsModified()) << at;
                port.Clear();
                C<QPushButton>(o.editor, "btnUebernehmen")->click();
                EXPECT_EQ(port.Texts(), std::vector<std::string>{}) << at;
                EXPECT_FALSE(o.editor->IsModified()) << at;
                EXPECT_EQ(shownAnew(o), t.duringRun) << at;
            }
            // Idle, once for each project: the question, and what each answer does.
            for (Opened &o : open) {
                if (m.stop || !o.typed)
                    continue;
                const std::string at = where + ", idle: " + o.kind;
                const Typing &t = typing.at(o.kind);
                for (const kv::MsgAnswer answer :
                     {kv::MsgAnswer::Cancel, kv::MsgAnswer::No, kv::MsgAnswer::Yes}) {
                    if (!o.editor)
                        shownAnew(o);
                    ASSERT_FALSE(o.editor.isNull()) << at;
                    type(C<QLineEdit>(o.editor, t.field), t.idle);
                    port.Clear();
                    port.Script({answer});
                    o.editor->SubWindow()->close();
                    Flush();
                    ASSERT_EQ(port.Boxes.size(), 1u) << at << " " << static_cast<int>(answer);
                    EXPECT_EQ(port.Boxes[0].Buttons, kv::MsgButtons::YesNoCancel) << at;
                    EXPECT_NE(port.Boxes[0].Text.find("has been changed."), std::string::npos)
                        << at;
                    EXPECT_EQ(o.editor.isNull(), answer != kv::MsgAnswer::Cancel) << at;
                    if (answer == kv::MsgAnswer::Cancel)
                        EXPECT_EQ(C<QLineEdit>(o.editor, t.field)->text(), t.idle) << at;
                    else
                        EXPECT_EQ(shownAnew(o), answer == kv::MsgAnswer::Yes ? t.idle : t.duringRun)
                            << at;
                }
            }
            for (Opened &o : open)
                if (o.editor)
                    o.editor->Close();
            Flush();
        }
    }
    EXPECT_EQ(met.size(), typing.size());
}

// What a user puts into a control of an editor: a field's text typed, an item of a list picked, a
// box ticked or unticked.
struct PutInput {
    const char *kind, *control = nullptr;
    QString text = {};
    int item = -1, ticked = -1;
};

// What the control shows of such an input: the field's text, the list's item, the box's state.
std::string ShownInput(QWidget *editor, const PutInput &in) {
    if (in.item >= 0)
        return ActionsDuringARun::C<QComboBox>(editor, in.control)->currentText().toStdString();
    if (in.ticked >= 0)
        return ActionsDuringARun::C<QCheckBox>(editor, in.control)->isChecked() ? "ticked"
                                                                                : "unticked";
    return ActionsDuringARun::C<QLineEdit>(editor, in.control)->text().toStdString();
}

// Brings the page that holds `control` to the front of each page control above it.
void ShowPageOf(QWidget *control) {
    for (QWidget *w = control; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto *pages = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
            pages && pages->indexOf(w) >= 0)
            pages->setCurrentWidget(w);
    }
    ActionsDuringARun::Flush();
}

// Puts the input in as the user does, on the control's page; what the control then shows.
std::string Put(QWidget *editor, const PutInput &in) {
    ShowPageOf(ActionsDuringARun::C<QWidget>(editor, in.control));
    if (in.item >= 0) {
        auto *list = ActionsDuringARun::C<QComboBox>(editor, in.control);
        EXPECT_TRUE(list->isVisible() && list->isEnabled()) << in.kind << " " << in.control;
        list->setCurrentIndex(in.item);
    } else if (in.ticked >= 0) {
        auto *box = ActionsDuringARun::C<QCheckBox>(editor, in.control);
        EXPECT_TRUE(box->isVisible() && box->isEnabled()) << in.kind << " " << in.control;
        if (box->isChecked() != (in.ticked == 1))
            box->click();
    } else {
        auto *field = ActionsDuringARun::C<QLineEdit>(editor, in.control);
        EXPECT_TRUE(field->isVisible() && field->isEnabled()) << in.kind << " " << in.control;
        field->selectAll();
        field->insert(in.text);
    }
    return ShownInput(editor, in);
}

// Template 1 (a zone evaluated after DIN 4108-2, its air change and gains in their DIN 4108-2
// modes) over a week, with an external data file: its environment temperature and its window's
// shading read from columns of the file, the window at a fixed angle of incidence. Showing a run,
// the variant window and the window editor fill those controls from their elements.
QString FileProject(ActionsDuringARun &test, const QString &name) {
    QStringList ext = {"Tenv\tFc\tRs", "[C]\t[-]\t[-]"};
    for (int h = 0; h < 8760; ++h)
        ext << QString("%1\t%2\t0.30")
                   .arg(10 + 10 * std::sin(2 * M_PI * h / 8760), 0, 'f', 2)
                   .arg(0.5 + 0.2 * std::sin(2 * M_PI * h / 24), 0, 'f', 2);
    const QString extFile = test.dir.filePath("hours.ext");
    test.WriteFile(extFile, ext.join("\r\n").toLatin1() + "\r\n");
    QFile in(test.WeekProject(name, test.Template(1)));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    in.close();
    for (const auto &[from, to] : std::vector<std::pair<QByteArray, QByteArray>>{
             {"EXT_FILE  = ", "EXT_FILE  = " + extFile.toLatin1()},
             {"CALCTAMB  = 0", "CALCTAMB  = 1"},
             {"TAMB_FILE = -1", "TAMB_FILE = 0"},
             {"FIX_AI= 0", "FIX_AI= 1"},
             {"DEG_AI= 0", "DEG_AI= 30"},
             {"CHO_FS= 4", "CHO_FS= 3"},
             {"COLFILE = 0\r\n            COLFILE_RE = 0",
              "COLFILE = 1\r\n            COLFILE_RE = 2"}}) {
        EXPECT_EQ(text.count(from), 1) << from.toStdString();
        text.replace(from, to);
    }
    const QString file = test.dir.filePath(name);
    test.WriteFile(file, text);
    return file;
}

// Every kind of editor the tree opens, with input put into its controls (a field typed, an item
// picked, a box ticked; the zone's set point and the loads in their DIN 4108-2 modes among them)
// and a run started in the tree or in the variant window, answered Yes or No where some windows
// hold changes, or stopped in any part: once the run has returned every control shows what was
// put in and its window still counts as changed (the variant window's START took its own over),
// and OK then takes it over. Showing a run fills no input control of a window holding changes
// (the window's angle of incidence and shading columns, the variant's environment column are
// filled from their elements only in a window without).
TEST_F(ActionsDuringARun, EveryEditorKeepsWhatWasPutIntoItAcrossARunUntilOK) {
    // The inputs by project, written anew for each way (the project before is saved over its own
    // file); the humidity window shows its calculation switched off and offers nothing to change.
    const auto everyKind = [this](const QString &name) {
        return WeekProject(name, QString(KV_TEST_DATA) + "/variant/everykind.kvd");
    };
    const std::vector<std::pair<std::function<QString(const QString &)>, std::vector<PutInput>>>
        inputs = {
            {[this](const QString &name) { return FileProject(*this, name); },
             {{"TFormProject", "editName", "Project kept"},
              {"TFormVariant", "combo_extFileTamb", {}, 1},
              {"TForm_Zone", "edit_Tzh", "21.5"},
              {"TFormVarBTopak", "editBTName", "Wall kept"},
              {"TFormVarBTtrans", "edit_ai", "35"},
              {"TFormVarBTtrans", "combo_extFileFe", {}, 2},
              {"TFormVarBTtrans", "combo_extFileRe", {}, 0},
              {"TForm_InnenBT", "editBTName", "Inner kept"},
              {"TForm_WB", "edit_WB", "0.07"},
              {"TForm_Luftw", "chk_Nachtluft", {}, -1, 0},
              {"TForm_IGain", "combo_Qi", {}, 0},
              {"TForm_IGain", "edit_IgainCon", "95.5"},
              {"TForm_Humid", nullptr}}},
            {everyKind,
             {{"TForm_ErdBT", "edit_Name", "Ground kept"},
              {"TFormBTAdj", "editComm", "Partition kept"},
              {"TFormWinAdj", "editName", "Door kept"}}},
        };
    struct Way {
        const char *name;
        bool inVariantWindow;
        kv::MsgAnswer answer;
        WorkPhase stopIn;
    };
    const Way ways[] = {
        {"START in the tree", false, kv::MsgAnswer::Yes, WorkPhase::None},
        {"START in the tree answered No", false, kv::MsgAnswer::No, WorkPhase::None},
        {"START in the variant window", true, kv::MsgAnswer::Yes, WorkPhase::None},
        {"STOP while the zones are prepared", false, kv::MsgAnswer::Yes, WorkPhase::Preparing},
        {"STOP in the hours", false, kv::MsgAnswer::Yes, WorkPhase::Hours},
        {"STOP in the variant window while storing", true, kv::MsgAnswer::Yes, WorkPhase::Storing},
        {"STOP while the windows show the results", false, kv::MsgAnswer::Yes, WorkPhase::Updating},
    };
    std::set<std::string> kinds;
    for (std::size_t p = 0; p < inputs.size(); ++p)
        for (const Way &way : ways) {
            const auto &write = inputs[p].first;
            const std::vector<PutInput> &puts = inputs[p].second;
            const QString project = write(QString("inputs%1-%2.kvd").arg(p).arg(&way - ways));
            const std::string where = QFileInfo(project).fileName().toStdString() + ", " + way.name;
            LetThroughPort port;
            port.form = form.get();
            ASSERT_TRUE(form->OpenProjectFile(project)) << where;
            const auto named = [&puts](const std::string &kind, bool withControl) {
                return std::any_of(puts.begin(), puts.end(), [&](const PutInput &in) {
                    return kind == in.kind && (in.control || !withControl);
                });
            };
            // One window of each kind of the inputs, opened from the tree, and the variant window
            // for the run's buttons; an element kind has one kind of window.
            std::map<std::string, std::pair<kv::TreeNode *, QPointer<TEditorBase>>> open;
            std::set<std::string> elementKinds;
            for (kv::TreeNode *node : Tree()->Tree().AllNodes()) {
                const TTreeElement *element = NodeElement(node);
                if (!element || !element->HasEditor ||
                    !elementKinds.insert(typeid(*element).name()).second)
                    continue;
                TEditorBase *editor = OpenEditor(node);
                if (!editor)
                    continue;
                const std::string kind = editor->objectName().toStdString();
                if (kind == "TFormVariant" || named(kind, false))
                    open[kind] = {node, editor};
                else
                    editor->Close();
                Flush();
            }
            ASSERT_TRUE(open.count("TFormVariant")) << where;
            std::vector<std::string> shown;
            for (const PutInput &in : puts) {
                kinds.insert(in.kind);
                ASSERT_TRUE(open.count(in.kind)) << where << ": " << in.kind;
                TEditorBase *editor = open[in.kind].second;
                shown.push_back(in.control ? Put(editor, in) : std::string());
                Flush();
                if (in.control) {
                    EXPECT_TRUE(editor->IsModified()) << where << ": " << in.kind;
                }
            }
            port.Clear();
            port.DefaultAnswer = way.answer;
            TEditorBase *variantWindow = open["TFormVariant"].second;
            if (way.stopIn != WorkPhase::None) {
                port.fireIn = way.stopIn;
                port.batch.push_back([this, &way, variantWindow] {
                    if (way.inVariantWindow)
                        C<QPushButton>(variantWindow, "sbtn_Stop")->click();
                    else
                        Click("btn_StopSim");
                });
            }
            if (way.inVariantWindow) {
                C<QPushButton>(variantWindow, "sbtn_Calc")->click();
                Flush();
            } else {
                Start();
            }
            EXPECT_FALSE(kv::RunBusy()) << where;
            EXPECT_EQ(port.fired, way.stopIn != WorkPhase::None) << where;
            // A STOP while the zones are prepared ends the run before it asks.
            if (way.stopIn != WorkPhase::Preparing) {
                EXPECT_EQ(port.Texts().empty() ? "" : port.Texts().front(),
                          std::string(kv::TextFormsNotAccepted))
                    << where;
            }
            for (std::size_t i = 0; i < puts.size(); ++i) {
                const PutInput &in = puts[i];
                if (!in.control)
                    continue;
                const std::string at = where + ": " + in.kind + " " + in.control;
                const QPointer<TEditorBase> &editor = open[in.kind].second;
                ASSERT_FALSE(editor.isNull()) << at;
                EXPECT_EQ(ShownInput(editor, in), shown[i]) << at;
                const bool takenOver = way.inVariantWindow && editor == variantWindow;
                EXPECT_EQ(editor->IsModified(), !takenOver) << at;
            }
            // OK takes each window's input over: opened anew, the window shows it.
            for (auto &[kind, opened] : open) {
                auto &[node, editor] = opened;
                if (!named(kind, true))
                    continue;
                const std::string at = where + ", OK: " + kind;
                port.Clear();
                C<QPushButton>(editor, "btnUebernehmen")->click();
                Flush();
                EXPECT_EQ(port.Texts(), std::vector<std::string>{}) << at;
                EXPECT_FALSE(editor->IsModified()) << at;
                editor->Close();
                Flush();
                editor = OpenEditor(node);
                ASSERT_FALSE(editor.isNull()) << at;
                for (std::size_t i = 0; i < puts.size(); ++i) {
                    if (puts[i].control && kind == puts[i].kind) {
                        EXPECT_EQ(ShownInput(editor, puts[i]), shown[i])
                            << at << " " << puts[i].control;
                    }
                }
            }
            for (auto &[kind, opened] : open)
                if (opened.second)
                    opened.second->Close();
            Flush();
        }
    EXPECT_EQ(kinds.size(), 13u);
}

// A port that hands a second batch to Qt's queue at the first let-through of a later part.
struct TwoPartsPort : LetThroughPort {
    WorkPhase thenIn = WorkPhase::None;
    std::vector<std::function<void()>> then;
    bool thenFired = false;
    void processEvents() override {
        if (!thenFired && thenIn != WorkPhase::None && kv::CurrentWorkPhase() == thenIn) {
            thenFired = true;
            for (const auto &step : then)
                QTimer::singleShot(0, form, step);
        }
        LetThroughPort::processEvents();
    }
};

// Template 1 over a week, its south wall given a second section: "Second section", area "1.0",
// its first layer 1300 kg/m³ dense.
QString SectionsProject(ActionsDuringARun &test, const QString &name) {
    QFile in(test.WeekProject(name, test.Template(1)));
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray text = in.readAll();
    in.close();
    const QByteArray begin = "          BEGIN OBJ_WALL\r\n", end = "          END OBJ_WALL\r\n";
    const qsizetype from = text.indexOf(begin), to = text.indexOf(end, from) + end.size();
    QByteArray second = text.mid(from, to - from);
    EXPECT_EQ(second.count("NAME = External wall south"), 1);
    second.replace("NAME = External wall south", "NAME = Second section")
        .replace("AREA = 5.0*2.6", "AREA = 1.0")
        .replace("without aggregate,   0.01,   1200,", "without aggregate,   0.01,   1300,");
    text.insert(to, second);
    const QString file = test.dir.filePath(name);
    test.WriteFile(file, text);
    return file;
}

// Types into a cell of a layer grid as the user does: its in-place editor, closed with Enter.
void TypeLayerCell(TLayerGrid *grid, int row, int column, const QString &text) {
    ShowPageOf(grid);
    grid->setCurrentCell(row, column);
    grid->editItem(grid->item(row, column));
    QLineEdit *cell = nullptr;
    for (QLineEdit *e : grid->findChildren<QLineEdit *>())
        if (e->isVisible())
            cell = e;
    ASSERT_NE(cell, nullptr);
    cell->selectAll();
    QTest::keyClicks(cell, text);
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->item(row, column)->text().toStdString(), text.toStdString());
}

// An editor that shows one of several records of its element fills its controls anew, without
// their handlers, when another record is picked. A wall of two sections, the first one's area
// and a cell of its layers typed, a run started and the second section picked while it goes on,
// in its hours or in the storing after a STOP: the second section shows its own values, and
// after OK each section holds its own, the first the typed ones. Nothing but the user and the
// window itself writes the fields, so nothing writes the first one's input into the second's.
TEST_F(ActionsDuringARun, EachSectionOfAWallKeepsItsOwnInputWhenAnotherIsPickedDuringARun) {
    constexpr int DensityRow = 4;
    struct Way {
        const char *name;
        WorkPhase stopIn, pickIn;
    };
    const Way ways[] = {
        {"picked in the hours", WorkPhase::None, WorkPhase::Hours},
        {"picked in the storing after STOP", WorkPhase::Hours, WorkPhase::Storing},
    };
    for (const Way &way : ways) {
        TwoPartsPort port;
        port.form = form.get();
        ASSERT_TRUE(form->OpenProjectFile(
            SectionsProject(*this, QString("sections%1.kvd").arg(&way - ways))))
            << way.name;
        kv::TreeNode *node = First<TBTopak>();
        auto *element = dynamic_cast<TBTopak *>(NodeElement(node));
        ASSERT_EQ(element->Walls.size(), 2u) << way.name;
        QPointer<TEditorBase> editor = OpenEditor(node);
        auto *wall = dynamic_cast<TFormVarBTopak *>(editor.data());
        ASSERT_NE(wall, nullptr) << way.name;
        auto *sections = C<QComboBox>(wall, "comboBereich");
        auto *area = C<QLineEdit>(wall, "editBereichA");
        ASSERT_EQ(sections->currentIndex(), 0) << way.name;
        ShowPageOf(area);
        area->selectAll();
        area->insert("7.0*2.6");
        TypeLayerCell(wall->Grid(), DensityRow, 1, "1250");
        ASSERT_TRUE(wall->IsModified()) << way.name;

        port.DefaultAnswer = kv::MsgAnswer::Yes;
        const auto pick = [&sections] { sections->setCurrentIndex(1); };
        if (way.stopIn != WorkPhase::None) {
            port.fireIn = way.stopIn;
            port.batch.push_back([this] { Click("btn_StopSim"); });
            port.thenIn = way.pickIn;
            port.then.push_back(pick);
        } else {
            port.fireIn = way.pickIn;
            port.batch.push_back(pick);
        }
        Start();
        ASSERT_TRUE(port.fired) << way.name;
        ASSERT_TRUE(way.stopIn == WorkPhase::None || port.thenFired) << way.name;
        ASSERT_FALSE(editor.isNull()) << way.name;
        EXPECT_EQ(sections->currentIndex(), 1) << way.name;
        EXPECT_EQ(area->text().toStdString(), "1.0") << way.name;
        EXPECT_EQ(wall->Grid()->item(DensityRow, 1)->text().toStdString(), "1300") << way.name;
        EXPECT_TRUE(wall->IsModified()) << way.name;

        port.Clear();
        C<QPushButton>(wall, "btnUebernehmen")->click();
        Flush();
        EXPECT_EQ(port.Texts(), std::vector<std::string>{}) << way.name;
        ASSERT_EQ(element->Walls.size(), 2u) << way.name;
        EXPECT_EQ(element->Walls[0].AREA, "7.0*2.6") << way.name;
        EXPECT_EQ(element->Walls[0].Layers[0].Density, "1250") << way.name;
        EXPECT_EQ(element->Walls[1].AREA, "1.0") << way.name;
        EXPECT_EQ(element->Walls[1].Layers[0].Density, "1300") << way.name;
        editor->Close();
        Flush();
    }
}

// What a window lent out (the schedule-line dialog, the calculator) goes back only with a close
// that was accepted: closed by its X during a run, or idle with Cancel, the window keeps both
// serving it; with No both go with the window.
TEST_F(ActionsDuringARun, AWindowKeepsItsScheduleDialogAndCalculatorUntilItsCloseIsAccepted) {
    const auto lend = [](TEditorBase *editor) {
        if (auto *zone = dynamic_cast<TForm_Zone *>(editor)) {
            C<QCheckBox>(zone, "chk_CL")->setChecked(true);
            C<QCheckBox>(zone, "chk_TTC")->setChecked(false);
            TScheduleGrid *grid = zone->Grid(ZoneScheduleKind::Cooling);
            if (grid->LineCount() == 0)
                grid->Item("AddLine")->trigger();
            grid->SetSelected(0);
            grid->DialogAction()->trigger();
            zone->findChild<QAction *>("ItemEQ_AN")->trigger();
        } else if (auto *window = dynamic_cast<TFormVarBTtrans *>(editor)) {
            window->findChild<QAction *>("TTMenuNewRight")->trigger();
            window->SelectedScheduleLine = 0;
            window->findChild<QAction *>("Schedule1")->trigger();
            window->findChild<QAction *>("ItemEQ")->trigger();
        }
        Flush();
    };
    const auto servedBy = [](TEditorBase *editor) {
        const Tform_schedule *schedule = Tform_schedule::Instance();
        const Tform_equation *calculator = Tform_equation::Instance();
        return std::pair(schedule && schedule->isVisible() &&
                             schedule->CallingForm() ==
                                 dynamic_cast<ScheduleDialogTarget *>(editor),
                         calculator && calculator->isVisible() && calculator->Owner() == editor);
    };
    ASSERT_TRUE(form->OpenProjectFile(WeekProject("lent.kvd")));
    for (kv::TreeNode *node : {First<TData_Zone>(), First<TBTWindow>()}) {
        QPointer<TEditorBase> editor = OpenEditor(node);
        ASSERT_FALSE(editor.isNull());
        const std::string kind = editor->objectName().toStdString();
        lend(editor);
        ASSERT_TRUE(editor->IsModified()) << kind;
        ASSERT_EQ(servedBy(editor), std::pair(true, true)) << kind;
        {
            LetThroughPort port;
            port.form = form.get();
            port.fireIn = WorkPhase::Hours;
            port.batch.push_back([&] {
                port.Clear();
                editor->SubWindow()->close();
                EXPECT_EQ(port.Texts(), std::vector<std::string>{kv::TextOptionDuringRun}) << kind;
                EXPECT_EQ(servedBy(editor), std::pair(true, true)) << kind << " during the run";
            });
            port.DefaultAnswer = kv::MsgAnswer::Yes;
            Start();
            ASSERT_TRUE(port.fired) << kind;
        }
        for (const kv::MsgAnswer answer : {kv::MsgAnswer::Cancel, kv::MsgAnswer::No}) {
            ASSERT_FALSE(editor.isNull()) << kind;
            ui.Clear();
            ui.Script({answer});
            editor->SubWindow()->close();
            Flush();
            EXPECT_EQ(ui.Boxes.size(), 1u) << kind;
            const bool closed = answer == kv::MsgAnswer::No;
            EXPECT_EQ(editor.isNull(), closed) << kind;
            EXPECT_EQ(Tform_schedule::Instance() && Tform_schedule::Instance()->isVisible(),
                      !closed)
                << kind;
            EXPECT_EQ(Tform_equation::Instance() && Tform_equation::Instance()->isVisible(),
                      !closed)
                << kind;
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

// A zone window opened over a long run's results fills itself in pieces, the program's events
// let through between them, and shows what a whole refresh of the same results shows.
TEST_F(ActionsDuringARun, AZoneWindowOpenedOverALongRunFillsInPiecesThatEndAsAWholeRefreshEnds) {
    ASSERT_TRUE(form->OpenProjectFile(MinutesProject(*this)));
    Start();
    ASSERT_EQ(FindVariantData(Variant())->VarData.ResultsValid, 1);
    LetThroughPort port;
    port.form = form.get();
    kv::TreeNode *node = First<TData_Zone>();
    {
        // Each piece takes a piece's time: the pace lets the events through between the pieces
        // of the walk of 73,441 steps.
        const worktime::ClockInstalled clock(kv::WorkPieceTime);
        Tree()->Commands().OpenNodeDialog(node);
    }
    EXPECT_GE(port.ProcessEventsCalls, 2);
    Flush();
    auto *zone = dynamic_cast<TForm_Zone *>(NodeElement(node)->Editor);
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->findChild<QWidget *>("panel_Recalculation")->isHidden());
    const std::vector<std::string> pieced = ShownResults(zone);
    zone->ShowGeneralSummary();
    Flush();
    EXPECT_EQ(ShownResults(zone), pieced);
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

// A quit delivered to the program ends in the application's exit, which every event loop started
// after it obeys at once until the application's own loop runs again: one short run of that loop
// leaves the tests after these an application whose loops wait for their events.
struct QuitDuringARun : ActionsDuringARun {
    void TearDown() override {
        ActionsDuringARun::TearDown();
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
};

// Notes whether a run held the program when each quit reached the application.
struct QuitsMet : QObject {
    std::vector<bool> duringRun;
    bool eventFilter(QObject *watched, QEvent *e) override {
        if (watched == QCoreApplication::instance() && e->type() == QEvent::Quit)
            duringRun.push_back(kv::RunBusy());
        return false;
    }
};

// The port of the program, noting the last hour a run's hours reached, of how many.
struct HoursNotedPort : LetThroughPort {
    int hoursDone = 0, hoursTotal = 0;
    void ShowRunProgress(int done, int total) override {
        LetThroughPort::ShowRunProgress(done, total);
        if (kv::CurrentWorkPhase() == WorkPhase::Hours) {
            hoursDone = done;
            hoursTotal = total;
        }
    }
};

// The application's quit (the desktop's, the session's end) delivered as an event at the first
// let-through of each part of a run is held, not refused: the run is asked to stop and ends where
// it is, before its last hour when the quit came before the hours' end; then the quit comes again,
// once, and closes the program without a refusal.
TEST_F(QuitDuringARun, AQuitDuringARunStopsTheRunAndThenEndsTheProgram) {
    const QString week = WeekProject("quit.kvd");
    for (const WorkPhase part : Parts) {
        const std::string where = kv::WorkPhaseName(part);
        form.reset();
        MainFixture::SetUp();
        ASSERT_TRUE(form->OpenProjectFile(week)) << where;
        HoursNotedPort port;
        port.form = form.get();
        port.fireIn = part;
        port.batch.push_back([] {
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
        });
        QuitsMet quits;
        QCoreApplication::instance()->installEventFilter(&quits);
        Start();
        for (int i = 0; i < 4; ++i)
            Flush();
        QCoreApplication::instance()->removeEventFilter(&quits);
        ASSERT_TRUE(port.fired) << where;
        EXPECT_EQ(quits.duringRun, (std::vector<bool>{true, false})) << where;
        for (const kv::ScriptedUiPort::Box &b : port.Boxes)
            EXPECT_TRUE(b.Text != kv::TextNotDuringRun && b.Text != kv::TextOptionDuringRun)
                << where << ": refused with \"" << b.Text << "\"";
        if (part == WorkPhase::Storing || part == WorkPhase::Updating) {
            EXPECT_GT(port.hoursTotal, 0) << where;
            EXPECT_EQ(port.hoursDone, port.hoursTotal) << where;
        } else {
            EXPECT_TRUE(port.hoursTotal == 0 || port.hoursDone < port.hoursTotal)
                << where << ": " << port.hoursDone << " of " << port.hoursTotal << " hours";
        }
        EXPECT_FALSE(form->isVisible()) << where;
        EXPECT_EQ(Tree(), nullptr) << where;
    }
}

} // namespace
