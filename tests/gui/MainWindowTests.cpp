#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "../WorkClocks.h"
#include "EventLoopWatch.h"
#include "MainTestFixture.h"
#include "SourceFilesKept.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/run/ElementKinds.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/NodeTypes.h"
#include "gui/DocumentViewer.h"
#include "gui/MainWindow.h"
#include "gui/ProjectForm.h"
#include "gui/QtSettingsStore.h"
#include "gui/QtUiPort.h"
#include "gui/StartForm.h"
#include "gui/TreeWindow.h"

int main(int argc, char **argv) {
    // The windows are shown offscreen; a screen of a size named for the platform (a laptop's,
    // as "offscreen:configfile=...") stays, and so does a display asked for by name ("xcb", a
    // virtual frame buffer's), to see what a display server does with the input.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.startsWith("offscreen") && platform != "xcb")
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Qt's painter splits a large fill into bands for the threads of the global pool. ctest runs
    // a test process on every core, so the bands gain nothing and their hand-offs (a wake-up and
    // a wait per band) cost a tenth of a window walk's time; one pool thread paints the same
    // pixels.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    // The library folders (the default climate among them) lie below the source folder.
    kv::RecordStartFolder(KV_SOURCE_DIR);
    RegisterAllElementKinds();
    RegisterProjectForm();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new worktime::StillClockThroughout);
    ::testing::UnitTest::GetInstance()->listeners().Append(new worktime::EveryLetThroughAtThePace);
    eventloopwatch::WatchTheEventLoop();
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new maintest::SourceFilesKept(KV_SOURCE_DIR));
    return RUN_ALL_TESTS();
}

using maintest::MainFixture;

TEST(MainWindow, ShowsTitleAndMdiArea) {
    MemorySettingsStore store;
    TMainForm::Options o;
    o.startTimers = false;
    TMainForm form(store, o);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Kalvendor-MORAVEL");
    EXPECT_NE(form.findChild<QMdiArea *>("mdiArea"), nullptr);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(form.TreeWindow(), nullptr);
}

TEST(MainWindow, ProgressGaugeFollowsTheRunThroughThePort) {
    MemorySettingsStore store;
    TMainForm::Options o;
    o.startTimers = false;
    TMainForm form(store, o);
    form.show();
    QtUiPort ui(&form);
    ui.SetProgressSink([&form](int done, int total) { form.ShowRunProgress(done, total); });
    auto *gauge = form.findChild<QProgressBar *>("gauge_Progress");
    ASSERT_NE(gauge, nullptr);
    EXPECT_FALSE(gauge->isVisible());
    ui.ShowRunProgress(24, 8760);
    QApplication::processEvents();
    EXPECT_TRUE(gauge->isVisible());
    EXPECT_EQ(gauge->maximum(), 8760);
    EXPECT_EQ(gauge->value(), 24);
    ui.ShowRunProgress(0, 0);
    QApplication::processEvents();
    EXPECT_FALSE(gauge->isVisible());
}

// The note says why the manual did not open, with its path: missing, or no viewer for it.
TEST(MainWindow, AManualThatDoesNotOpenIsNamedInANote) {
    QTemporaryDir dir;
    const std::filesystem::path saved = StartFolder;
    StartFolder = dir.path().toStdString();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.path().toUtf8()); // no viewer on it
    const QString manual = dir.filePath("Help/Manual.pdf");
    kv::ScriptedUiPort ui;
    TMainForm::OpenManual();
    QDir(dir.path()).mkpath("Help");
    QFile(manual).open(QIODevice::WriteOnly);
    TMainForm::OpenManual();
    StartFolder = saved;
    qputenv("PATH", path);
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Title, "NOTE");
    EXPECT_EQ(ui.Boxes[0].Text, "File <Manual.pdf> not found !\n\n" + manual.toStdString());
    EXPECT_EQ(ui.Boxes[1].Text.rfind("No viewer could be started for the file <Manual.pdf>:\n\n" +
                                         manual.toStdString(),
                                     0),
              0u);
}

// The build typesets the manual beside the program, not into the start folder the program runs
// in: it opens from there when the start folder holds none, and one the start folder holds comes
// first. A viewer on the path stands in for the user's: it writes down what it was given.
TEST(MainWindow, TheManualOpensFromTheStartFolderElseBesideTheProgram) {
    QTemporaryDir dir;
    for (const char *folder : {"start", "program", "bin"})
        QDir(dir.path()).mkpath(folder);
    const QString opened = dir.filePath("opened");
    QFile viewer(dir.filePath("bin/okular"));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.toUtf8() + "'\n");
    viewer.close();
    viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath("bin").toUtf8());
    const std::filesystem::path saved = StartFolder;
    StartFolder = dir.filePath("start").toStdString();
    ProgramFolder() = dir.filePath("program");
    const QString inStart = dir.filePath("start/Help/Manual.pdf");
    const QString besideProgram = dir.filePath("program/Help/Manual.pdf");
    const struct {
        bool inStart, besideProgram;
        QString opened; // empty: the note names the start folder's
    } cases[] = {{false, false, {}},
                 {false, true, besideProgram},
                 {true, true, inStart},
                 {true, false, inStart}};
    for (const auto &c : cases) {
        for (const auto &[file, there] :
             {std::pair{inStart, c.inStart}, {besideProgram, c.besideProgram}}) {
            QDir().mkpath(QFileInfo(file).path());
            if (there)
                QFile(file).open(QIODevice::WriteOnly);
            else
                QFile::remove(file);
        }
        QFile::remove(opened);
        kv::ScriptedUiPort ui;
        TMainForm::OpenManual();
        if (c.opened.isEmpty()) {
            ASSERT_EQ(ui.Boxes.size(), 1u);
            EXPECT_EQ(ui.Boxes[0].Text,
                      "File <Manual.pdf> not found !\n\n" + inStart.toStdString());
            continue;
        }
        EXPECT_TRUE(ui.Boxes.empty()) << c.opened.toStdString();
        // The viewer ends once it wrote.
        while (DocumentViewerProcessId() != 0)
            QCoreApplication::processEvents();
        QFile written(opened);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.opened.toStdString();
        EXPECT_EQ(QString::fromUtf8(written.readAll()), c.opened);
    }
    ProgramFolder().clear();
    StartFolder = saved;
    qputenv("PATH", path);
}

// The update notes open on the first tick only after a change of version, never on a first start;
// a viewer on the path stands in for the user's.
TEST(MainWindow, UpdateNotesOpenOnlyAfterAVersionChange) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Help");
    QDir(dir.path()).mkpath("bin");
    QFile(dir.filePath("Help/UpdateInfo.pdf")).open(QIODevice::WriteOnly);
    QFile viewer(dir.filePath("bin/okular"));
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.write("#!/bin/sh\nexec sleep 30\n");
    viewer.close();
    viewer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", dir.filePath("bin").toUtf8());
    const std::filesystem::path saved = StartFolder;
    StartFolder = dir.path().toStdString();
    const struct {
        const char *stored; // nullptr: a first start
        bool opened;
    } cases[] = {{nullptr, false}, {"40903", true}, {"40904", false}};
    for (const auto &c : cases) {
        kv::ScriptedUiPort ui;
        MemorySettingsStore store;
        store.Write("ACPT", "1");
        store.Write("OPEN_TEMPLATE", "0");
        if (c.stored)
            store.Write("VERSION", c.stored);
        TMainForm::Options o;
        o.startTimers = false;
        TMainForm form(store, o);
        form.FirstTick();
        EXPECT_EQ(DocumentViewerProcessId() != 0, c.opened) << (c.stored ? c.stored : "none");
        EXPECT_EQ(store.ReadString("VERSION"), "40904");
        EXPECT_TRUE(ui.Boxes.empty());
        CloseDocumentViewer();
    }
    StartFolder = saved;
    qputenv("PATH", path);
}

TEST(MainWindow, FirstRunWritesTheDefaultSettings) {
    MemorySettingsStore store;
    TMainForm::Options o;
    o.startTimers = false;
    TMainForm form(store, o);
    EXPECT_EQ(store.ReadString("BGCOLOR"), "16513015");
    EXPECT_EQ(store.ReadString("prjtree_left"), "50");
    EXPECT_EQ(store.ReadString("prjtree_top"), "50");
    EXPECT_EQ(store.ReadString("prjtree_width"), "380");
    EXPECT_EQ(store.ReadString("prjtree_height"), "500");
    EXPECT_FALSE(store.ReadString("WallLibPath").empty());
    EXPECT_FALSE(store.ReadString("LayerLibPath").empty());
    EXPECT_FALSE(form.StoredVersionWasOlder());
    store.Write("OPEN_TEMPLATE", "0");
    form.FirstTick();
    EXPECT_EQ(store.ReadString("VERSION"), "40904");
}

TEST_F(MainFixture, NewShowsTheDefaultProjectInTheTreeWindow) {
    Click("btn_New");
    ASSERT_NE(Tree(), nullptr);
    QTreeWidget *tv = Tree()->findChild<QTreeWidget *>("TV");
    ASSERT_NE(tv, nullptr);
    ASSERT_EQ(tv->topLevelItemCount(), 1);
    EXPECT_EQ(tv->topLevelItem(0)->text(0), "Project");
    EXPECT_EQ(tv->topLevelItem(0)->child(0)->text(0), "Building / Variant");
    EXPECT_EQ(Tree()->windowTitle(), "Project.kvd");
    EXPECT_FALSE(Tree()->Commands().Modified());
    EXPECT_TRUE(ui.Boxes.empty());
}

TEST_F(MainFixture, CopyAndInsertThroughTheTreeWindowsControls) {
    Click("btn_New");
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Copy");
    // The system clipboard gets the node clipboard's blocks as text.
    EXPECT_TRUE(QApplication::clipboard()->text().contains("BEGIN VARIANT"));
    EXPECT_EQ(QApplication::clipboard()->text().count("\r\n") + 1,
              static_cast<int>(Tree()->Commands().Clipboard().Lines.size()));
    Tree()->SelectNode(root);
    Trigger("mnu_Insert");
    ASSERT_EQ(root->Count(), 2u);
    QTreeWidget *tv = Tree()->TV;
    ASSERT_EQ(tv->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(tv->topLevelItem(0)->child(1)->text(0).startsWith("Building / Variant("));
    EXPECT_TRUE(Tree()->Commands().Modified());
    EXPECT_TRUE(form->btn_Save->isVisible());
}

TEST_F(MainFixture, SaveAsThenReopenFromTheRecentListGivesTheSameTree) {
    Click("btn_New");
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    Tree()->SelectNode(root->Item(0));
    Click("btn_AddNode"); // no prototype below a variant yet: nothing happens
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Duplicate");
    Tree()->SelectNode(root->Item(1));
    Trigger("mnu_Lock");
    const std::vector<std::string> before = TreeTexts();
    const QString file = dir.filePath("house.kvd");
    ui.ScriptFiles({file.toStdString()});
    Click("btn_SaveAs");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(Tree()->Commands().Modified());
    EXPECT_EQ(Tree()->windowTitle(), "house.kvd");
    EXPECT_EQ(store.ReadString("MRU1"), QFileInfo(file).absoluteFilePath().toStdString());

    Click("btn_New"); // the project was saved: no question
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
    EXPECT_EQ(Tree()->Tree().GetFirstNode()->Count(), 1u);

    Trigger("mnu_Recent1");
    EXPECT_EQ(TreeTexts(), before);
    EXPECT_EQ(Tree()->windowTitle(), "house.kvd");
    EXPECT_EQ(Tree()->Tree().GetFirstNode()->Item(1)->ImageIndex(), 15); // still locked
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{});
}

TEST_F(MainFixture, OpenAsksForTheFileAndAFailedLoadWithoutAProjectLeavesNone) {
    const QString bad = dir.filePath("bad.kvd");
    WriteFile(bad, "BEGIN SOMETHING\r\n");
    ui.ScriptFiles({bad.toStdString()});
    Click("bt_Open");
    ASSERT_EQ(ui.FileChoices.size(), 1u);
    EXPECT_EQ(Tree(), nullptr);
    EXPECT_TRUE(form->mdiArea()->subWindowList().isEmpty());
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Title, "ERROR: Open Project");
    EXPECT_EQ(kv::CurrentProjectTree(), nullptr);
}

TEST_F(MainFixture, NewOnAModifiedProjectAsksSaveProject) {
    Click("btn_New");
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    Tree()->SelectNode(root->Item(0));
    Trigger("mnu_Duplicate");
    ui.Script({kv::MsgAnswer::Cancel});
    Click("btn_New");
    ASSERT_EQ(ui.Boxes.size(), 1u);
    EXPECT_EQ(ui.Boxes[0].Text, "Save Project ?");
    EXPECT_EQ(Tree()->Tree().GetFirstNode()->Count(), 2u); // kept
    ui.Script({kv::MsgAnswer::No});
    Click("btn_New");
    EXPECT_EQ(Tree()->Tree().GetFirstNode()->Count(), 1u); // discarded
}

TEST_F(MainFixture, ProjectCommandsAreRefusedDuringARun) {
    Click("btn_New");
    {
        const kv::RunOwnership pass;
        Click("btn_New");
        Click("btn_SaveAs");
    }
    ASSERT_EQ(ui.Boxes.size(), 2u);
    EXPECT_EQ(ui.Boxes[0].Text, " Not possible during simulation run !");
    EXPECT_TRUE(ui.FileChoices.empty());
}

TEST_F(MainFixture, StartPressesRunAndShowsTheRunningState) {
    Click("btn_New");
    std::vector<bool> seen;
    kv::SetRunEntryHook([&](kv::TreeNode *, bool run) {
        if (run) {
            seen.push_back(form->btn_StopSim->isEnabled());
            EXPECT_EQ(form->lb_SimMessage->text(), " SIMULATION RUNNING...");
            EXPECT_EQ(Tree()->Btn_Run->text(), "STOP");
        }
    });
    Tree()->SelectNode(Tree()->Tree().GetFirstNode()->Item(0));
    Click("btn_StartSim");
    kv::SetRunEntryHook({});
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_EQ(Tree()->Btn_Run->text(), "RUN");
    EXPECT_TRUE(form->lb_SimMessage->text().isEmpty());
    EXPECT_FALSE(form->btn_StopSim->isEnabled());
}

// The tool bar lays its buttons out by their entries: Save shows while the project holds changes
// and stays away once they are kept or dropped, whenever the bar is laid out again.
TEST_F(MainFixture, TheToolBarsSaveShowsOnlyWhileTheProjectHoldsChanges) {
    Click("btn_New");
    for (const bool modified : {false, true, false}) {
        Tree()->Commands().SetModified(modified);
        QApplication::processEvents();
        EXPECT_EQ(form->btn_Save->isVisible(), modified);
    }
}

TEST_F(MainFixture, StatusPanelShowsTheSelectedVariant) {
    Click("btn_New");
    Tree()->SelectNode(Tree()->Tree().GetFirstNode()->Item(0));
    EXPECT_EQ(form->lb_Errors->text().left(9), " Errors: ");
    EXPECT_EQ(form->lb_Result->text(), "New simulation required");
    EXPECT_TRUE(form->lb_Climate->text().contains("TRY Deutschland.try") ||
                form->lb_Climate->text() == " No climate file loaded !!!");
    Tree()->SelectNode(Tree()->Tree().GetFirstNode());
    EXPECT_TRUE(form->lb_Result->text().isEmpty());
}

// The keys are in the program after every way a project opens (the start window's template,
// recent project and new project, Open, a recent file of the menu, New): in the project's tree,
// whatever had them before. A box of the program gives them back where they were: after each
// refusal, answered by Enter in the program's own box, the tree has them again.
TEST_F(MainFixture, TheKeysAreInTheProgramAfterEveryOpenAndEveryBox) {
    const QString shipped = QString(KV_SOURCE_DIR) + "/Templates/template1.kvd";
    const QString project = dir.filePath("house.kvd");
    ASSERT_TRUE(QFile::copy(shipped, project));
    ASSERT_TRUE(QFile::copy(shipped, QDir(dir.filePath("Templates")).filePath("template1.kvd")));
    const auto keysInTheTree = [&](const std::string &how) {
        QApplication::processEvents();
        ASSERT_NE(Tree(), nullptr) << how;
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(focus, Tree()->TV)
            << how << ": the keys are at " << (focus ? focus->objectName().toStdString() : "none");
    };
    const auto keysNowhere = [] {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
    };
    // The start window, answered by a click as the user gives it.
    const auto fromStartWindow = [&](const std::function<void(StartForm *)> &choose) {
        QTimer::singleShot(0, [&] {
            auto *start = qobject_cast<StartForm *>(QApplication::activeModalWidget());
            ASSERT_NE(start, nullptr);
            choose(start);
            // A choice not taken leaves the window open: closed, the test fails below rather
            // than wait.
            if (start->isVisible())
                start->reject();
        });
        Trigger("mnu_StartForm");
    };
    fromStartWindow([](StartForm *start) { start->btn_Template[0]->click(); });
    keysInTheTree("a template from the start window");
    keysNowhere();
    ui.ScriptFiles({project.toStdString()});
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    keysInTheTree("Ctrl+O");
    keysNowhere();
    fromStartWindow([](StartForm *start) {
        start->list_Recent->setCurrentRow(0);
        start->btn_OpenRecent->click();
    });
    keysInTheTree("a recent project from the start window");
    keysNowhere();
    fromStartWindow([](StartForm *start) { start->btn_NewProject->click(); });
    keysInTheTree("a new project from the start window");
    keysNowhere();
    form->mnu_Recent[0]->trigger();
    keysInTheTree("a recent file");
    keysNowhere();
    QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
    keysInTheTree("Ctrl+N");
    ASSERT_TRUE(ui.Boxes.empty()) << ui.Texts().front();

    ASSERT_TRUE(form->OpenProjectFile(project));
    kv::TreeNode *root = Tree()->Tree().GetFirstNode();
    kv::TreeNode *zone = nullptr;
    for (kv::TreeNode *n : Tree()->Tree().AllNodes())
        if (n->Data() && n->Data()->NodeType == NT_Zone && !zone)
            zone = n;
    ASSERT_NE(zone, nullptr);
    Tree()->SelectNode(zone);
    Trigger("mnu_Lock");
    // From here the program's own boxes, each answered by Enter.
    QtUiPort port(form.get());
    kv::SetUiPort(&port);
    struct PortBack {
        kv::ScriptedUiPort &scripted;
        ~PortBack() { kv::SetUiPort(&scripted); }
    } back{ui};
    std::vector<std::string> boxes;
    QPointer<QMessageBox> answered;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The user answers the box that has come up: active, its default button set.
        if (!box || !box->isVisible() || QApplication::activeWindow() != box)
            return;
        if (box != answered)
            boxes.push_back(box->text().toStdString());
        answered = box;
        QTest::keyClick(box, Qt::Key_Return);
    });
    answer.start(0);
    const struct {
        const char *refusal;
        std::function<void()> give;
        const char *box;
    } refusals[] = {
        {"START on the project's node",
         [&] {
             Tree()->SelectNode(root);
             Click("btn_StartSim");
         },
         kv::TextNoValidRunNode},
        {"Insert with nothing copied",
         [&] {
             Tree()->SelectNode(root);
             Click("btn_Insert");
         },
         kv::TextCannotInsertHere},
        {"Return on a locked node",
         [&] {
             Tree()->SelectNode(zone);
             QTest::keyClick(Tree()->TV, Qt::Key_Return);
         },
         kv::TextNodeLocked},
    };
    for (const auto &row : refusals) {
        boxes.clear();
        answered = nullptr;
        Tree()->TV->setFocus(Qt::MouseFocusReason);
        keysInTheTree(std::string("before ") + row.refusal);
        row.give();
        ASSERT_EQ(boxes.size(), 1u) << row.refusal << ": " << testing::PrintToString(boxes);
        EXPECT_EQ(boxes[0], QString(row.box).toStdString()) << row.refusal;
        keysInTheTree(std::string("after ") + row.refusal);
    }
}

TEST(MainWindowSettings, TreeWindowPlacementSurvivesARestart) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("settings.ini");
    kv::ScriptedUiPort ui;
    {
        QtSettingsStore store(ini);
        store.Write("ACPT", "1");
        TMainForm::Options o;
        o.startTimers = false;
        TMainForm form(store, o);
        form.show();
        // Maximised, as the program shows it, before the project opens in its area.
        QApplication::processEvents();
        ASSERT_TRUE(form.CreateNewProject());
        form.findChild<QMdiSubWindow *>("sub_ElementeTree")->setGeometry(70, 80, 400, 520);
        form.close();
    }
    QtSettingsStore store(ini);
    EXPECT_EQ(store.ReadInt("prjtree_left", 0), 70);
    EXPECT_EQ(store.ReadInt("prjtree_width", 0), 400);
    TMainForm::Options o;
    o.startTimers = false;
    TMainForm form(store, o);
    form.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.CreateNewProject());
    const QRect g = form.findChild<QMdiSubWindow *>("sub_ElementeTree")->geometry();
    EXPECT_EQ(g, QRect(70, 80, 400, 520));
}
